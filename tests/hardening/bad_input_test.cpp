// Bad input from the person at the console and from the run's settings:
// each ends the run the documented way (a run-time error, or exit code 2
// with a one-line message naming the setting) and never with a crash, a
// hang or a half-written file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "hardening/output_checks.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "support/test_name.hpp"

namespace vga16::testing {
namespace {

namespace fs = std::filesystem;

int line_count(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// ---- Console input -------------------------------------------------------------

struct ConsoleCase {
  const char* name;
  const char* program;
  std::string input;
  int exit_code;
  const char* output;  // a text the console output holds
};

// randmin reads an integer (the step count), then two reals; hopper two
// integers.
const std::vector<ConsoleCase> kConsoleCases = {
    {"letters for an integer", "randmin", "abc\n", 106, "Runtime error 106 at "},
    {"letters for a real", "randmin", "500\nx1\n", 106, "Runtime error 106 at "},
    {"a number with letters after it", "hopper", "12abc\n", 106, "Runtime error 106 at "},
    {"a sign alone", "hopper", "-\n", 106, "Runtime error 106 at "},
    {"a $ alone", "hopper", "$\n", 106, "Runtime error 106 at "},
    {"a real for an integer", "hopper", "2.5\n", 106, "Runtime error 106 at "},
    {"no input at all", "randmin", "", 100, "Runtime error 100 at "},
    {"blank lines only", "randmin", "\n   \n\t\n", 100, "Runtime error 100 at "},
    {"input ending in the middle of the reads", "randmin", "500\n-1.2\n", 100,
     "Runtime error 100 at "},
    {"an overlong line of digits", "randmin", std::string(10000, '7') + "\n", 106,
     "Runtime error 106 at "},
    // Bytes that are not UTF-8 make no key: a line of them is an empty line.
    {"binary bytes that make no character", "randmin", std::string("\x01\xfe\xff\x80\x7f\n", 6),
     100, "Runtime error 100 at "},
    {"binary bytes around letters", "randmin", std::string("\xff\x02xy\xfe\n", 6), 106,
     "Runtime error 106 at "},
    {"2^32, beyond 32 bits", "hopper", "4294967296\n", 106, "Runtime error 106 at "},
    {"2^31, beyond the signed 32 bits", "hopper", "2147483648\n", 106, "Runtime error 106 at "},
    {"-2^31 - 1", "hopper", "-2147483649\n", 106, "Runtime error 106 at "},
    {"nine hex digits", "hopper", "$100000000\n", 106, "Runtime error 106 at "},
    {"forty digits", "hopper", "9999999999999999999999999999999999999999\n", 106,
     "Runtime error 106 at "},
    {"a real beyond a double", "randmin", "500\n1e999\n", 106, "Runtime error 106 at "},
    // Within 32 bits: read, the low 16 bits kept, the program goes on to its
    // end (input then ends while it waits for a key: exit code 0).
    {"2^31 - 1 is read", "randmin", "2147483647\n-1.2\n1\n", 0, "x2->"},
    {"$FFFFFFFF is read", "randmin", "$FFFFFFFF\n-1.2\n1\n", 0, "x2->"},
    {"-2^31 is read", "randmin", "-2147483648\n-1.2\n1\n", 0, "x2->"},
};

class ConsoleInput : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleInput, EndsTheDocumentedWay) {
  const ConsoleCase& c = GetParam();
  const RunResult r =
      run_program(c.program, {{"VGA16_VIDEO", "headless"}, {"VGA16_SPEED", "fast"}}, c.input, 60);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
  EXPECT_NE(r.out.find(c.output), std::string::npos) << r.out;
  if (c.exit_code == 0) {
    EXPECT_EQ(r.out.find("Runtime error"), std::string::npos) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ConsoleInput, ::testing::ValuesIn(kConsoleCases),
                         vga16::testing::NamedCase());

// ---- Standard input and output that are closed or broken ----------------------

struct StreamCase {
  const char* name;
  const char* program;
  Stream in, out;
  std::string input;
  int exit_code;
};

// gridmin prints its search and waits for a key; randmin reads first, after
// its prompt. A closed standard output is /dev/null to the run; one that
// refuses a write is run-time error 101 at that write.
const std::vector<StreamCase> kStreamCases = {
    {"standard input closed", "randmin", Stream::closed, Stream::pipe, "", 100},
    {"standard input a pipe whose writer is gone", "randmin", Stream::broken_pipe, Stream::pipe, "",
     100},
    {"standard output closed", "gridmin", Stream::pipe, Stream::closed, "", 0},
    {"standard output a pipe nobody reads", "gridmin", Stream::pipe, Stream::broken_pipe, "", 101},
    {"standard output a full disk", "gridmin", Stream::pipe, Stream::dev_full, "", 101},
    {"standard output closed with a run-time error", "randmin", Stream::pipe, Stream::closed,
     "abc\n", 106},
    {"standard output a pipe nobody reads before a run-time error", "randmin", Stream::pipe,
     Stream::broken_pipe, "abc\n", 101},
    {"standard output a full disk before a run-time error", "randmin", Stream::pipe,
     Stream::dev_full, "abc\n", 101},
};

class BrokenStreams : public ::testing::TestWithParam<StreamCase> {};

// The run ends with its exit code, and the console file still holds every
// line the program wrote (what standard output could not take is the only
// loss). A write error says so on standard error, with the run-time error.
TEST_P(BrokenStreams, LoseNothingElse) {
  const StreamCase& c = GetParam();
  const fs::path dir = temp_dir("streams");
  const fs::path console = dir / "console.txt";
  const RunResult r = run({.program = c.program,
                           .env = {{"VGA16_VIDEO", "headless"},
                                   {"VGA16_SPEED", "fast"},
                                   {"VGA16_CONSOLE", console.string()}},
                           .input = c.input,
                           .in = c.in,
                           .out = c.out,
                           .timeout_s = 60});
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
  ASSERT_TRUE(fs::exists(console)) << r.err;
  const std::string screen = read_file(console);
  if (std::string(c.program) == "gridmin") {
    EXPECT_NE(screen.find("min f="), std::string::npos) << screen;
  }
  if (c.exit_code != 0) {
    EXPECT_NE(screen.find("Runtime error " + std::to_string(c.exit_code)), std::string::npos)
        << screen;
  }
  if (c.exit_code == 101) {
    EXPECT_NE(r.err.find("standard output cannot be written: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Runtime error 101 at "), std::string::npos) << r.err;
  } else {
    EXPECT_EQ(r.err.find("Runtime error"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(partial_files(dir).empty());
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenStreams, ::testing::ValuesIn(kStreamCases),
                         vga16::testing::NamedCase());

// ---- Settings ------------------------------------------------------------------

struct SettingCase {
  const char* variable;
  std::string value;
};

// Every setting with values that do not parse. "@DIR" in a value stands for
// a fresh directory of the test's own.
const std::vector<SettingCase> kBadSettings = {
    {"VGA16_VIDEO", "tv"},
    {"VGA16_VIDEO", ""},
    {"VGA16_VIDEO", "Headless"},
    {"VGA16_SPEED", "0"},
    {"VGA16_SPEED", "-1"},
    {"VGA16_SPEED", "abc"},
    {"VGA16_SPEED", ""},
    {"VGA16_SPEED", "nan"},
    {"VGA16_SPEED", "inf"},
    {"VGA16_SPEED", "1e400"},
    {"VGA16_SPEED", "2x"},
    {"VGA16_SPEED", "0.000000000000000000000000000001"},
    {"VGA16_SPEED", "1000001"},
    {"VGA16_TIME", "24:00:00"},
    {"VGA16_TIME", "12:60:00"},
    {"VGA16_TIME", "12:30:60"},
    {"VGA16_TIME", "12:30"},
    {"VGA16_TIME", "12:30:00.100"},
    {"VGA16_TIME", "-1:30:00"},
    {"VGA16_TIME", "noon"},
    {"VGA16_TIME", ""},
    {"VGA16_UNTIL", "-5"},
    {"VGA16_UNTIL", "5min"},
    {"VGA16_UNTIL", ""},
    {"VGA16_UNTIL", "1e999"},
    {"VGA16_UNTIL", "s"},
    {"VGA16_UNTIL", "99999999999999999999"},
    {"VGA16_UNTIL", "100000000000s"},
    {"VGA16_KEYS", "@5s @4s"},
    {"VGA16_KEYS", "@100000000000s x"},
    {"VGA16_KEYS", "F11"},
    {"VGA16_KEYS", "\"open"},
    {"VGA16_KEYS", "x*0"},
    {"VGA16_KEYS", "Enter*100001"},
    {"VGA16_KEYS", "\"\\n\""},
    {"VGA16_KEYS", "\xff\xfe"},
    {"VGA16_SNAPSHOT", "x.gif"},
    {"VGA16_SNAPSHOT", ""},
    {"VGA16_SNAPSHOT", "@DIR/missing/x.png"},
    {"VGA16_SNAPSHOT", "@DIR"},
    {"VGA16_RECORD", "x.png"},
    {"VGA16_RECORD", "@DIR/missing/x.gif"},
    {"VGA16_TRACE", "@DIR/missing/trace.txt"},
    {"VGA16_TRACE", ""},
    {"VGA16_CONSOLE", "@DIR/missing/console.txt"},
    {"VGA16_CONSOLE", "@DIR"},
    {"VGA16_SCALE", "0"},
    {"VGA16_SCALE", "9"},
    {"VGA16_SCALE", "2.5"},
    {"VGA16_SCALE", "x"},
    {"VGA16_DRIVE_C", "@DIR/missing"},
    {"VGA16_DRIVE_C", ""},
    {"VGA16_DRIVE_D", "@DIR/a-file"},  // a file, not a directory
    {"VGA16_DRIVE_1", "@DIR"},
    {"VGA16_CAPTURE_DIR", "@DIR/missing"},
    {"VGA16_DRIVE_", "@DIR"},
    {"VGA16_BOGUS", "1"},
    {"VGA16_video", "headless"},
    {"VGA16_SPED", "2"},
};

class BadSetting : public ::testing::TestWithParam<SettingCase> {};

// Exit code 2, one line on standard error naming the variable, nothing on
// standard output and no file written (not even the snapshot asked for).
TEST_P(BadSetting, StopsBeforeTheProgramRuns) {
  const SettingCase& c = GetParam();
  const fs::path dir = temp_dir("setting");
  std::string value = c.value;
  if (auto at = value.find("@DIR"); at != std::string::npos) value.replace(at, 4, dir.string());
  std::map<std::string, std::string> env = {{"VGA16_VIDEO", "headless"},
                                            {"VGA16_KEYS", "@1s Space"},
                                            {"VGA16_SNAPSHOT", (dir / "snapshot.png").string()}};
  env[c.variable] = value;
  std::ofstream(dir / "a-file") << "a file";
  const RunResult r = run_program("pebble", env, "", 30);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 2) << r.err;
  EXPECT_NE(r.err.find(c.variable), std::string::npos) << r.err;
  EXPECT_EQ(line_count(r.err), 1) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(dir / "snapshot.png"));
  EXPECT_TRUE(partial_files(dir).empty());
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Table, BadSetting, ::testing::ValuesIn(kBadSettings),
                         [](const auto& test_case) {
                           return vga16::testing::test_name(std::string(test_case.param.variable) +
                                                            "_" + test_case.param.value) +
                                  "_" + std::to_string(test_case.index);
                         });

// A value with a line end, a terminal control sequence (C0 or C1), bytes
// that are not UTF-8 or a hundred kilobytes in it: the message stays one
// short line and sends no control bytes to the terminal.
TEST(BadSettingMessage, ShowsControlCharactersEscapedAndLongValuesCut) {
  const std::vector<std::string> values = {"12:00:00\nX",
                                           "\x1b[2J",
                                           "5\rs",
                                           "\xC2\x9B"
                                           "2J",
                                           "\xFF\xFE",
                                           std::string(100000, '1')};
  for (const std::string& value : values) {
    const RunResult r = run_program("pebble", {{"VGA16_VIDEO", "headless"}, {"VGA16_TIME", value}});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(line_count(r.err), 1) << r.err;
    EXPECT_LT(r.err.size(), 300u);
    EXPECT_EQ(r.err.find_first_of("\x1b\r\xFF\xFE"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("\xC2\x9B"), std::string::npos) << r.err;
  }
}

// Mistakes that leave the run as it would be without them get one line each
// on standard error, and the run goes on: a setting's name in lower case (not
// read), words after the program's name (the programs read none).
TEST(IgnoredInput, IsNotedOnceAndTheRunGoesOn) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::vector<std::string> args;
    std::vector<std::string> notes;
  };
  const std::map<std::string, std::string> run = {{"VGA16_VIDEO", "headless"},
                                                  {"VGA16_KEYS", "@1s Space"}};
  auto with = [&](std::map<std::string, std::string> more) {
    more.insert(run.begin(), run.end());
    return more;
  };
  const Case cases[] = {
      {"a lower-case setting",
       with({{"vga16_until", "5ms"}}),
       {},
       {"vga16: vga16_until is not read: setting names are upper case (VGA16_UNTIL)\n"}},
      {"--help",
       run,
       {"--help"},
       {"vga16: pebble reads no arguments and ignores \"--help\": a run is chosen with the "
        "VGA16_ variables (Settings in README.md; vga16 run --help)\n"}},
      {"both, and words with controls",
       with({{"Vga16_Speed", "fast"}}),
       {"-x", "\x1b[2J"},
       {"vga16: Vga16_Speed is not read: setting names are upper case (VGA16_SPEED)\n",
        "vga16: pebble reads no arguments and ignores \"-x \\x1B[2J\": "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = run_program("pebble", c.env, "", 60, c.args);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The run went its whole way: past 5 ms, to the key at 1 s.
    EXPECT_EQ(r.err.find("stopped at"), std::string::npos) << r.err;
    std::size_t at = 0;
    for (const std::string& note : c.notes) {
      at = r.err.find(note, at);
      ASSERT_NE(at, std::string::npos) << note << " in " << r.err;
      EXPECT_EQ(r.err.find(note, at + 1), std::string::npos) << r.err;
    }
  }
}

// Two outputs that name one file would write over each other (a trace
// inside the snapshot's PNG, a console screen over the trace): the run is
// refused before it starts, whichever way the file is written.
TEST(BadSettingOutputs, TwoOutputsNamingOneFileAreRefused) {
  const fs::path dir = temp_dir("same-file");
  struct Pair {
    const char *first, *second, *file, *second_file;
  } pairs[] = {
      {"VGA16_SNAPSHOT", "VGA16_TRACE", "same.png", "same.png"},
      {"VGA16_CONSOLE", "VGA16_TRACE", "same.txt", "same.txt"},
      {"VGA16_RECORD", "VGA16_CONSOLE", "same.gif", "./same.gif"},
      {"VGA16_TRACE", "VGA16_CONSOLE", "same.txt", "sub/../same.txt"},
  };
  fs::create_directories(dir / "sub");
  for (const Pair& p : pairs) {
    const RunResult r = run_program("pebble", {{"VGA16_VIDEO", "headless"},
                                               {"VGA16_KEYS", "@1s Space"},
                                               {p.first, (dir / p.file).string()},
                                               {p.second, (dir / p.second_file).string()}});
    EXPECT_EQ(r.exit_code, 2) << p.first << " and " << p.second << ": " << r.err;
    EXPECT_EQ(line_count(r.err), 1) << r.err;
    EXPECT_FALSE(fs::exists(dir / p.file)) << p.first << " and " << p.second;
    fs::remove(dir / p.file);
  }
  fs::remove_all(dir);
}

// A key script of a few kilobytes that presses hundreds of millions of keys
// must not exhaust the memory: it is refused (exit code 2, the message naming
// VGA16_KEYS) or it runs. Under a 1 GiB limit of address space (not with the
// address sanitizer, which reserves far more).
TEST(BadSettingMemory, AHugeRepeatedKeyScriptStaysWithinMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a limit of address space does not work with the address sanitizer";
#else
  std::string script;
  for (int i = 0; i < 400; ++i) script += "Up*100000 ";  // 80 million key codes
  const RunResult r = run({.program = "pebble",
                           .env = {{"VGA16_VIDEO", "headless"}, {"VGA16_KEYS", script}},
                           .address_space_mb = 1024,
                           .timeout_s = 60});
  ASSERT_FALSE(r.timed_out);
  EXPECT_TRUE(r.exit_code == 0 ||
              (r.exit_code == 2 && r.err.find("VGA16_KEYS") != std::string::npos))
      << "exit code " << r.exit_code << ": " << r.err;
#endif
}

}  // namespace
}  // namespace vga16::testing
