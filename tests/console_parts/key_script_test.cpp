/*
 * Runs key scripts through parse_key_script and compares the timed key codes, or the error
 * message, with literal tables. The helper parsed folds success and failure into one string, so
 * the tables of valid and of bad scripts can both compare plain text. Where exact times matter,
 * the tests look at the ScriptKey values themselves, because the text form rounds them. The
 * KeyScriptText tests go the other way: key_script_text writes keys out, and one test parses that
 * text again and expects the same keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock/clock_grid.hpp"
#include "console/console_parts.hpp"

namespace vga16::console {
namespace {

// Keys as "time:code" items, for compact comparison.
std::string describe(const std::vector<ScriptKey>& keys) {
  // An empty key list gives an empty string, which is what scripts without keys, such as "#" or
  // two quotes with nothing between them, are compared with.
  std::string out;
  for (const ScriptKey& k : keys) {
    if (!out.empty()) out += ' ';
    char time[32];
    // %g keeps six significant digits: 2000.25 survives, but 1234.567891 would print as 1234.57.
    // Tests of finer times therefore compare time_ms directly.
    std::snprintf(time, sizeof time, "%g", k.time_ms);
    out += time;
    out += ':';
    out += std::to_string(k.code);
  }
  return out;
}

// A key list starts with a digit or is empty, so the "error: " prefix can't be mistaken for one. A
// script that yields no keys still counts as parsed and gives "", not an error.
std::string parsed(std::string_view script) {
  std::string error;
  const auto keys = parse_key_script(script, &error);
  if (!keys) return "error: " + error;
  return describe(*keys);
}

// The expected keys are in the form describe writes. An extended key takes two items, 0 and then
// its scan code, so Up at time 0 reads "0:0 0:72".
struct ValidCase {
  const char* script;
  const char* keys;
};

// A time token holds for every key after it until the next one. A bare number and "ms" both mean
// milliseconds, while "s" multiplies by 1000, so "@5.5s" gives 5500.
TEST(KeyScript, ValidScripts) {
  // Some characters change meaning with their place. In "**2" the first star is the key and the
  // second starts the count, giving code 42 twice, while a lone "*", "@" or "%" is just that key.
  // A "#" opens a comment only at the start of a token, so "a#b" in quotes keeps it.
  const ValidCase cases[] = {
      {"", ""},
      {"  \t\n ", ""},
      {"@0 \"12 30 45\" Enter @5s Space @5.5s Right*3 Enter",
       "0:49 0:50 0:32 0:51 0:48 0:32 0:52 0:53 0:13 5000:32 5500:0 5500:77 5500:0 5500:77 "
       "5500:0 5500:77 5500:13"},
      {"Enter Esc Space Tab Backspace", "0:13 0:27 0:32 0:9 0:8"},
      {"Up Down Left Right Home End", "0:0 0:72 0:0 0:80 0:0 0:75 0:0 0:77 0:0 0:71 0:0 0:79"},
      {"PgUp PgDn Ins Del", "0:0 0:73 0:0 0:81 0:0 0:82 0:0 0:83"},
      {"F1 F2 F9 F10", "0:0 0:59 0:0 0:60 0:0 0:67 0:0 0:68"},
      {"x K 5 ~", "0:120 0:75 0:53 0:126"},
      {"x*3", "0:120 0:120 0:120"},
      {"Enter*2", "0:13 0:13"},
      {"**2 * @ @*2", "0:42 0:42 0:42 0:64 0:64 0:64"},
      {"Ж ё*2", "0:134 0:241 0:241"},
      {"\"Да, нет\"", "0:132 0:160 0:44 0:32 0:173 0:165 0:226"},
      {R"("a\"b\\c")", "0:97 0:34 0:98 0:92 0:99"},
      {"\"\"", ""},
      {"\\", "0:92"},
      {"@250 a @250ms b @1.5s c @2000.25 d", "250:97 250:98 1500:99 2000.25:100"},
      {"@0 @0 a", "0:97"},
      {"# a comment line\n@0 x # to the end of the line\n@5 y", "0:120 5:121"},
      {"#", ""},
      {"a #b\tc\r\nd", "0:97 0:100"},
      {"%E0 %00 %48 %0d*2 %ff %7F", "0:224 0:0 0:72 0:13 0:13 0:255 0:127"},
      {"% %*2", "0:37 0:37 0:37"},
      {"\"#\" \"a#b\" %23", "0:35 0:97 0:35 0:98 0:35"},
  };
  for (const ValidCase& c : cases) {
    EXPECT_EQ(parsed(c.script), c.keys) << c.script;
  }
}

// Times finer than a millisecond land on the clock's grid of whole
// nanoseconds, where the clock reaches them exactly.
TEST(KeyScript, FineTimesLandOnTheClocksGrid) {
  // One nanosecond is 0.000001 ms. "@0.0000004" is 0.4 ns and rounds down to 0, "@0.0000006" is
  // 0.6 ns and rounds up to one step, and "@2.0000000004s" is 2000.0000004 ms, which falls back to
  // 2000.
  const struct {
    const char* script;
    double time_ms;
  } cases[] = {{"@1234.567891 a", 1234.567891},  {"@0.000001 a", 0.000001},
               {"@1.2345678s a", 1234.5678},     {"@0.0000004 a", 0},
               {"@0.0000006 a", 0.000001},       {"@8639999999.999999 a", 8639999999.999999},
               {"@2.0000000004s a", 2000.000000}};
  for (const auto& c : cases) {
    std::string error;
    const auto keys = parse_key_script(c.script, &error);
    ASSERT_TRUE(keys.has_value()) << c.script << ": " << error;
    ASSERT_EQ(keys->size(), 1u) << c.script;
    // The comparison is exact on purpose: the parsed time must be the very double that the literal
    // gives, with no tolerance.
    EXPECT_EQ((*keys)[0].time_ms, c.time_ms) << c.script;
  }
}

// Left is two codes, so 100000 repeats make 200000 keys, and the last pair sits at indexes 199998
// and 199999.
TEST(KeyScript, LargestRepeatCount) {
  std::string error;
  const auto keys = parse_key_script("@1s Left*100000", &error);
  ASSERT_TRUE(keys.has_value()) << error;
  ASSERT_EQ(keys->size(), 200000u);
  EXPECT_EQ((*keys)[199998].code, 0);
  EXPECT_EQ((*keys)[199999].code, 75);
  EXPECT_EQ((*keys)[199999].time_ms, 1000.0);
}

// The message is stored without the "error: " prefix, since one test adds it to match parsed and
// the other compares the parser's own text.
struct ErrorCase {
  const char* script;
  const char* message;
};

// Positions start at 1 and run through blanks, comments and line ends: in "x #c\n Entr" the bad
// token begins at the 7th character. The quoted token is escaped in the message, so a tab shows as
// \x09 and a quote as \".
TEST(KeyScript, ErrorsNameTheTokenAndItsPosition) {
  // The last case is one nanosecond past 100 days, 100 * 86400000 = 8640000000 ms. The test of
  // fine times accepts a script one nanosecond short of it.
  const ErrorCase cases[] = {
      {"a b c Entr", "bad key script token \"Entr\" at position 7"},
      {"enter", "bad key script token \"enter\" at position 1"},
      {"F11", "bad key script token \"F11\" at position 1"},
      {"12", "bad key script token \"12\" at position 1"},
      {"€", "bad key script token \"€\" at position 1"},
      {"Ж Щ€", "bad key script token \"Щ€\" at position 3"},  // positions count characters
      {"*3", "bad key script token \"*3\" at position 1"},
      {"Entr*3", "bad key script token \"Entr*3\" at position 1"},
      {"\"ab\"c", "bad key script token \"\\\"ab\\\"c\" at position 1"},
      {"x \"abc", "unterminated quote in key script token \"\\\"abc\" at position 3"},
      {"\"ab\\\"", "unterminated quote in key script token \"\\\"ab\\\\\\\"\" at position 1"},
      {"\"", "unterminated quote in key script token \"\\\"\" at position 1"},
      {"\"a\\nb\"",
       "bad escape (only \\\" and \\\\) in key script token \"\\\"a\\\\nb\\\"\" at position 1"},
      {"\"a€\"", "character not in code page 866 in key script token \"\\\"a€\\\"\" at position 1"},
      {"\"a\tb\"",
       "control character (use a key name) in key script token \"\\\"a\\x09b\\\"\" at position 1"},
      {"\"\xff\"", "malformed UTF-8 in key script token \"\\\"\\xFF\\\"\" at position 1"},
      {"@2s a @1s", "key script time \"@1s\" at position 7 goes back before 2000 ms"},
      {"@10 @9.5", "key script time \"@9.5\" at position 5 goes back before 10 ms"},
      {"@5x", "bad key script time \"@5x\" at position 1"},
      {"@-1", "bad key script time \"@-1\" at position 1"},
      {"@s", "bad key script time \"@s\" at position 1"},
      {"@5.", "bad key script time \"@5.\" at position 1"},
      {"@.5", "bad key script time \"@.5\" at position 1"},
      {"@1e3", "bad key script time \"@1e3\" at position 1"},
      {"@5 ms", "bad key script token \"ms\" at position 4"},
      {"Enter*0", "bad repeat count (1 to 100000) in key script token \"Enter*0\" at position 1"},
      {"Enter*", "bad repeat count (1 to 100000) in key script token \"Enter*\" at position 1"},
      {"x*100001", "bad repeat count (1 to 100000) in key script token \"x*100001\" at position 1"},
      {"x*-1", "bad repeat count (1 to 100000) in key script token \"x*-1\" at position 1"},
      {"x*+1", "bad repeat count (1 to 100000) in key script token \"x*+1\" at position 1"},
      {"x*2*3", "bad repeat count (1 to 100000) in key script token \"x*2*3\" at position 1"},
      {"**", "bad repeat count (1 to 100000) in key script token \"**\" at position 1"},
      {"Up*99999999999",
       "bad repeat count (1 to 100000) in key script token "
       "\"Up*99999999999\" at position 1"},
      {"%E", "bad key script token \"%E\" at position 1"},
      {"%E0x", "bad key script token \"%E0x\" at position 1"},
      {"a %GG", "bad key code (%00 to %FF) in key script token \"%GG\" at position 3"},
      {"%0G*2", "bad key code (%00 to %FF) in key script token \"%0G*2\" at position 1"},
      {"%E0*0", "bad repeat count (1 to 100000) in key script token \"%E0*0\" at position 1"},
      {"x #c\n Entr", "bad key script token \"Entr\" at position 7"},
      {"@8640000000.000001",
       "key script time \"@8640000000.000001\" at position 1 is beyond "
       "the limit of 100 days (8640000000 ms)"},
  };
  for (const ErrorCase& c : cases)
    EXPECT_EQ(parsed(c.script), std::string("error: ") + c.message) << c.script;
}

// A script read from a file names a token by its line and column.
TEST(KeyScript, ErrorsInAFileGiveTheLineAndColumn) {
  // The column starts again at 1 on each line and counts characters, not bytes: the quoted "Да"
  // and the blank take five columns, so the next token stands in column 6.
  const ErrorCase cases[] = {
      {"a\n  Entr", "bad key script token \"Entr\" at line 2, column 3"},
      {"# header\n@5 a @1 b", "key script time \"@1\" at line 2, column 6 goes back before 5 ms"},
      {"\"Да\" Щ€", "bad key script token \"Щ€\" at line 1, column 6"},
      {"\n\n\n%zz", "bad key code (%00 to %FF) in key script token \"%zz\" at line 4, column 1"},
  };
  for (const ErrorCase& c : cases) {
    std::string error;
    EXPECT_FALSE(parse_key_script(c.script, &error, ScriptPositions::lines).has_value());
    EXPECT_EQ(error, c.message) << c.script;
  }
}

// The text a key log holds: a line per time, names where they say the key,
// repeats folded, and every code read back as it was.
TEST(KeyScriptText, SmallLogAsWritten) {
  // A 0 followed by 72 at the same time becomes Up, and two such pairs fold into "Up*2". The pair
  // 0, 0x85 is written as two hex codes, and so is a 0 with no key after it at its own time. The
  // quote and "#" need hex because they would open a string or a comment when read back.
  const std::vector<ScriptKey> keys = {{0, 13},
                                       {0, 0},
                                       {0, 72},
                                       {0, 0},
                                       {0, 72},
                                       {1.5, 'x'},
                                       {1.5, '"'},
                                       {1.5, '#'},
                                       {1.5, 0x86},
                                       {1.5, 0xB0},
                                       {1.5, 0},
                                       {1.5, 0x85},
                                       {1.5, 0},
                                       {2000.000001, ' '},
                                       {2000.000001, '@'},
                                       {2000.000001, '*'},
                                       {2000.000001, '*'},
                                       {2000.000001, 0}};
  EXPECT_EQ(key_script_text(keys),
            "@0 Enter Up*2\n"
            "@1.5 x %22 %23 Ж %B0 %00 %85 %00\n"
            "@2000.000001 Space @ **2 %00\n");
}

// Times must never fall from one key to the next, because the parser refuses a script that goes
// back in time.
TEST(KeyScriptText, EveryCodeAndTimeReadsBackTheSame) {
  std::vector<ScriptKey> keys;
  double t = 0;
  for (int code = 0; code < 256; ++code) {
    // Snapping to the grid lets the written decimals give back the same double. An unsnapped sum
    // could lie between two nanoseconds and come back changed.
    t = on_clock_grid(t + 0.123457 * code);
    keys.push_back({t, static_cast<std::uint8_t>(code)});
    if (code % 3 == 0) keys.push_back({t, static_cast<std::uint8_t>(code)});  // repeats
    // This 0 has no partner at its own time, since the next code, 201, comes later. The writer
    // must not join the two across the time change.
    if (code == 200) keys.push_back({t, 0});
  }
  // Pairs led by 0, among them Up, Down, F1 and F10, plus 133, which the small log above shows
  // written as hex.
  for (int scan : {72, 80, 59, 68, 133})
    keys.push_back({t, 0}), keys.push_back({t, static_cast<std::uint8_t>(scan)});
  // The limit itself has to be accepted when the text is read back.
  keys.push_back({kClockLimitMs, 'z'});
  const std::string text = key_script_text(keys);
  std::string error;
  const auto back = parse_key_script(text, &error, ScriptPositions::lines);
  ASSERT_TRUE(back.has_value()) << error;
  // This gives a readable difference when codes go wrong; the loop below then checks the times
  // without rounding.
  EXPECT_EQ(describe(*back), describe(keys));
  ASSERT_EQ(back->size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i)
    ASSERT_EQ((*back)[i].time_ms, keys[i].time_ms) << "key " << i << " in\n" << text;
}

// The token has 101 characters. The message keeps the first 60, the opening quote and 59 letters,
// and puts dots for the rest.
TEST(KeyScript, LongTokensAreCutShortInMessages) {
  const std::string token = "\"" + std::string(100, 'a');
  EXPECT_EQ(parsed(token), "error: unterminated quote in key script token \"\\\"" +
                               std::string(59, 'a') + "...\" at position 1");
}

// Without a place for the message, the empty result alone reports the failure.
TEST(KeyScript, NullErrorPointerIsAllowed) {
  EXPECT_FALSE(parse_key_script("Entr", nullptr).has_value());
}

}  // namespace
}  // namespace vga16::console
