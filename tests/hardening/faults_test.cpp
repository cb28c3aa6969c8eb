// Faults during a run on a terminal: Ctrl+C, SIGTERM and the other stop
// signals, a run-time error, and drawing without a device. Each leaves the
// terminal in the mode it had, and every output file complete and valid (the
// PNG decodes with libpng, the GIF with giflib) or absent; never a temporary
// file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "console/block_run.hpp"
#include "graphics.hpp"
#include "hardening/output_checks.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "support/test_name.hpp"

namespace vga16::testing {
namespace {

namespace fs = std::filesystem;

enum class Fault { ctrl_c, ctrl_c_twice, signal, hang_up, runtime_error };

struct FaultCase {
  const char* name;
  const char* program;
  std::string typed;  // typed first (after the program's first output)
  int wait_ms;        // then this long
  Fault fault;
  int sig;  // for Fault::signal
  int exit_code;
  bool files_expected;  // a graphics screen existed: snapshot and recording are written
  bool empty_drive = false;
};

const std::vector<FaultCase> kFaultCases = {
    // pebble draws its scene and waits for a key.
    {"Ctrl+C while waiting for a key", "pebble", "", 1500, Fault::ctrl_c, 0, 130, true},
    {"SIGTERM while waiting for a key", "pebble", "", 1500, Fault::signal, SIGTERM, 143, true},
    {"SIGHUP while waiting for a key", "pebble", "", 1500, Fault::signal, SIGHUP, 129, true},
    {"SIGQUIT while waiting for a key", "pebble", "", 1500, Fault::signal, SIGQUIT, 131, true},
    // saucer animates until a key: the fault comes in the middle of drawing.
    {"Ctrl+C in the middle of an animation", "saucer", "", 700, Fault::ctrl_c, 0, 130, true},
    {"SIGTERM in the middle of an animation", "saucer", "", 700, Fault::signal, SIGTERM, 143, true},
    // The terminal's window is closed.
    {"the terminal hangs up while waiting for a key", "pebble", "", 1500, Fault::hang_up, 0, 129,
     true},
    {"the terminal hangs up in the middle of an animation", "saucer", "", 700, Fault::hang_up, 0,
     129, true},
    // A person who presses Ctrl+C twice in quick succession: the second
    // comes while the run completes its files.
    {"Ctrl+C twice in the middle of an animation", "saucer", "", 700, Fault::ctrl_c_twice, 0, 130,
     true},
    // hopper reads a speed and a jump count before any graphics.
    {"Ctrl+C while a number is typed", "hopper", "12", 500, Fault::ctrl_c, 0, 130, false},
    {"SIGTERM while a number is typed", "hopper", "12", 500, Fault::signal, SIGTERM, 143, false},
    // Speed 0 and 0 jumps: 65536 jumps without a single wait, and under
    // VGA16_SPEED=fast the clock is charged nothing for them.
    {"Ctrl+C while drawing without waits at fast speed", "hopper", "0\r0\r", 1000, Fault::ctrl_c, 0,
     130, true},
    {"SIGTERM while drawing without waits at fast speed", "hopper", "0\r0\r", 1000, Fault::signal,
     SIGTERM, 143, true},
    {"a run-time error from a typed entry", "hopper", "abc\r", 0, Fault::runtime_error, 0, 106,
     false},
    {"SIGTERM while the figure skips", "hopper", "5\r4\r", 800, Fault::signal, SIGTERM, 143, true},
    {"drawing without a device", "pebble", "", 0, Fault::runtime_error, 0, 1, false, true},
};

class TerminalFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TerminalFault, LeavesTheTerminalSaneAndTheFilesWholeOrAbsent) {
  const FaultCase& c = GetParam();
  const fs::path dir = temp_dir("fault");
  const fs::path shot = dir / "s.png", movie = dir / "r.gif", console = dir / "c.txt";
  std::map<std::string, std::string> env = {{"VGA16_VIDEO", "headless"},
                                            {"VGA16_SPEED", "fast"},
                                            {"VGA16_SNAPSHOT", shot.string()},
                                            {"VGA16_RECORD", movie.string()},
                                            {"VGA16_CONSOLE", console.string()}};
  if (c.empty_drive) env["VGA16_DRIVE_C"] = dir.string();
  Process run(on_terminal({.program = c.program, .env = env}));
  if (!c.typed.empty()) {
    ASSERT_NE(run.wait_for_output("\xD0\x97", 0, 10000), std::string::npos)
        << run.out();  // "З" of the prompt
    for (char key : c.typed) {
      run.type(std::string(1, key));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(c.wait_ms));
  if (c.fault == Fault::ctrl_c) run.type("\x03");
  if (c.fault == Fault::ctrl_c_twice) {
    run.type("\x03");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    run.type("\x03");
  }
  if (c.fault == Fault::signal) run.signal(c.sig);
  if (c.fault == Fault::hang_up) run.hang_up();
  const RunResult r = run.finish(15);
  const int code = r.exit_code;
  ASSERT_FALSE(r.timed_out) << r.out;
  if (c.fault == Fault::hang_up) {
    // The terminal's end of input may reach the program before SIGHUP does:
    // then the run ends as input ended, with exit code 0. A terminal that
    // hung up has no mode left to restore.
    EXPECT_TRUE(code == c.exit_code || code == 0) << code << ": " << r.out;
  } else {
    EXPECT_EQ(code, c.exit_code) << r.out;
    EXPECT_TRUE(run.terminal_mode_restored());
  }

  std::string why;
  if (c.files_expected) {
    ASSERT_TRUE(fs::exists(shot)) << r.out;
    EXPECT_TRUE(png_decodes(shot, &why)) << why;
    ASSERT_TRUE(fs::exists(movie)) << r.out;
    EXPECT_TRUE(gif_decodes(movie, &why)) << why;
  } else {
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_FALSE(fs::exists(movie));
  }
  // The console file is written on every way out.
  ASSERT_TRUE(fs::exists(console));
  const std::string screen = read_file(console);
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25) << screen;
  if (c.fault == Fault::runtime_error && c.exit_code != 1) {
    EXPECT_NE(screen.find("Runtime error " + std::to_string(c.exit_code)), std::string::npos)
        << screen;
  }
  EXPECT_TRUE(partial_files(dir).empty());
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalFault, ::testing::ValuesIn(kFaultCases),
                         vga16::testing::NamedCase());

// The same ways out while the program's text is coloured: the terminal gets
// its own colours back (the last SGR sequence written is the reset), and the
// terminal's mode too.
struct ColouredFault {
  const char* name;
  std::function<void(Process&)> strike;  // after the coloured text is on the terminal
  void (*after)();                       // what the program does next
  int exit_code;
};

void wait_for_a_number() {
  std::int16_t v;
  Read(v);
}

const std::vector<ColouredFault> kColouredFaults = {
    {"Ctrl+C", [](Process& p) { p.type("\x03"); }, wait_for_a_number, 130},
    {"SIGTERM", [](Process& p) { p.signal(SIGTERM); }, wait_for_a_number, 143},
    {"SIGHUP", [](Process& p) { p.signal(SIGHUP); }, wait_for_a_number, 129},
    {"a run-time error", [](Process& p) { p.type("x\r"); }, wait_for_a_number, 106},
    {"the end of the block", [](Process& p) { p.type("7\r"); }, wait_for_a_number, 0},
    {"Halt", [](Process& p) { p.type("k"); },
     [] {
       ReadKey();
       Halt(3);
     },
     3},
    {"drawing without a device", [](Process& p) { p.type("k"); },
     [] {
       ReadKey();
       Line(0, 0, 10, 10);
     },
     1},
};

class ColouredTerminalFault : public ::testing::TestWithParam<ColouredFault> {};

TEST_P(ColouredTerminalFault, GivesTheTerminalItsOwnColoursBack) {
  const ColouredFault& c = GetParam();
  Process run(terminal_block({{"VGA16_VIDEO", "headless"}, {"VGA16_SPEED", "fast"}}, [&] {
    TextColor(Yellow + Blink);
    TextBackground(Red);
    Write("coloured");
    c.after();
  }));
  ASSERT_TRUE(run.wait_for_raw_mode());
  ASSERT_NE(run.wait_for_output("coloured", 0, 10000), std::string::npos) << run.out();
  c.strike(run);
  const RunResult r = run.finish(15);
  ASSERT_FALSE(r.timed_out) << r.out;
  EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
  EXPECT_TRUE(run.terminal_mode_restored());
  const std::string out = run.out();
  const std::size_t coloured = out.find("\x1b[0;93;41;5mcoloured");
  ASSERT_NE(coloured, std::string::npos) << out;
  const std::size_t last = out.rfind("\x1b[");
  ASSERT_GT(last, coloured) << out;
  EXPECT_EQ(out.compare(last, 4, "\x1b[0m"), 0) << out;
}

INSTANTIATE_TEST_SUITE_P(Table, ColouredTerminalFault, ::testing::ValuesIn(kColouredFaults),
                         vga16::testing::NamedCase());

// A program stuck outside the platform, ended at once by a later signal,
// never reaches the way out that resets the colours: the abrupt exit gives
// the terminal its own colours back itself.
TEST(ColouredTerminalFault, AStuckProgramEndedAtOnceGivesTheColoursBackToo) {
  Process run(terminal_block({{"VGA16_VIDEO", "headless"}, {"VGA16_SPEED", "fast"}}, [] {
    TextBackground(Green);
    WriteLn("coloured");  // a line end on a terminal writes the line out
    KeyPressed();
    for (volatile bool stuck = true; stuck;) {
    }
  }));
  ASSERT_TRUE(run.wait_for_raw_mode());
  ASSERT_NE(run.wait_for_output("coloured", 0, 10000), std::string::npos) << run.out();
  run.signal(SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  run.signal(SIGINT);
  const RunResult r = run.finish(10);
  EXPECT_EQ(r.exit_code, 128 + SIGINT) << r.out;
  EXPECT_TRUE(run.terminal_mode_restored());
  const std::string out = run.out();
  const std::size_t coloured = out.find("\x1b[0;37;42mcoloured");
  ASSERT_NE(coloured, std::string::npos) << out;
  const std::size_t last = out.rfind("\x1b[");
  ASSERT_GT(last, coloured) << out;
  EXPECT_EQ(out.compare(last, 4, "\x1b[0m"), 0) << out;
}

}  // namespace
}  // namespace vga16::testing
