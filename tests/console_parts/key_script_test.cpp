#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_parts.hpp"

namespace vga16::console {
namespace {

// Keys as "time:code" items, for compact comparison.
std::string describe(const std::vector<ScriptKey>& keys) {
  std::string out;
  for (const ScriptKey& k : keys) {
    if (!out.empty()) out += ' ';
    char time[32];
    std::snprintf(time, sizeof time, "%g", k.time_ms);
    out += time;
    out += ':';
    out += std::to_string(k.code);
  }
  return out;
}

std::string parsed(std::string_view script) {
  std::string error;
  const auto keys = parse_key_script(script, &error);
  if (!keys) return "error: " + error;
  return describe(*keys);
}

struct ValidCase {
  const char* script;
  const char* keys;
};

TEST(KeyScript, ValidScripts) {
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
  };
  for (const ValidCase& c : cases) {
    EXPECT_EQ(parsed(c.script), c.keys) << c.script;
  }
}

TEST(KeyScript, LargestRepeatCount) {
  std::string error;
  const auto keys = parse_key_script("@1s Left*100000", &error);
  ASSERT_TRUE(keys.has_value()) << error;
  ASSERT_EQ(keys->size(), 200000u);
  EXPECT_EQ((*keys)[199998].code, 0);
  EXPECT_EQ((*keys)[199999].code, 75);
  EXPECT_EQ((*keys)[199999].time_ms, 1000.0);
}

struct ErrorCase {
  const char* script;
  const char* message;
};

TEST(KeyScript, ErrorsNameTheTokenAndItsPosition) {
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
  };
  for (const ErrorCase& c : cases)
    EXPECT_EQ(parsed(c.script), std::string("error: ") + c.message) << c.script;
}

TEST(KeyScript, LongTokensAreCutShortInMessages) {
  const std::string token = "\"" + std::string(100, 'a');
  EXPECT_EQ(parsed(token), "error: unterminated quote in key script token \"\\\"" +
                               std::string(59, 'a') + "...\" at position 1");
}

TEST(KeyScript, NullErrorPointerIsAllowed) {
  EXPECT_FALSE(parse_key_script("Entr", nullptr).has_value());
}

}  // namespace
}  // namespace vga16::console
