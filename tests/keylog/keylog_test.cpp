// Key logs of live runs and their replays: a run typed at a terminal or played
// in a window (keys sent through an X server with xdotool), logged with
// VGA16_KEYLOG and traced, then run again by `vga16 replay` from the log
// alone, gives the same trace byte for byte and the same last picture; the
// log is completed however the run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "display/window_title.hpp"
#include "support/files.hpp"
#include "support/process.hpp"

// After the test framework and the test support: Xlib's macros (None, Bool, ...) would clash with
// them.
#include <X11/Xlib.h>

namespace vga16 {
namespace {

using testing::Launch;
using testing::Process;
using testing::read_file;
using testing::RunResult;
using testing::Stream;

void pause_s(double seconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
}

// The keys of a log, its times and first line left out: "Space Right*2 Enter".
std::string logged_keys(const std::string& log) {
  std::istringstream in(log.substr(log.find('\n') + 1));
  std::string word, keys;
  while (in >> word)
    if (word[0] != '@') keys += (keys.empty() ? "" : " ") + word;
  return keys;
}

std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

class KeyLog : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::temp_dir("keylog"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The live run's outputs, as settings.
  testing::Environment live_outputs(testing::Environment more) const {
    more["VGA16_KEYLOG"] = (dir_ / "run.keys").string();
    more["VGA16_TRACE"] = (dir_ / "live.txt").string();
    more["VGA16_SNAPSHOT"] = (dir_ / "live.png").string();
    return more;
  }

  // `vga16 replay` of the live run's log, headless, with a trace and a snapshot.
  RunResult replay() const {
    return testing::run_program(
        "vga16", {}, "", 120,
        {"replay", (dir_ / "run.keys").string(), "--trace", (dir_ / "replay.txt").string(),
         "--snapshot", (dir_ / "replay.png").string()});
  }

  // The replay gives the live run's trace and picture.
  void expect_replay_is_the_run() const {
    const RunResult r = replay();
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string live = read_file(dir_ / "live.txt");
    ASSERT_FALSE(live.empty());
    EXPECT_TRUE(live == read_file(dir_ / "replay.txt"))
        << "the replay's trace differs from the run's; the log:\n"
        << read_file(dir_ / "run.keys");
    EXPECT_TRUE(read_file(dir_ / "live.png") == read_file(dir_ / "replay.png"));
  }

  // Nothing half-written is left beside the outputs.
  void expect_no_temporary_files() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
  }

  std::filesystem::path dir_;
};

// hoops typed at a terminal: the title, the instructions, a walk to the right
// and back a step, the shot, the last key.
TEST_F(KeyLog, ATerminalRunReplaysToTheSameTraceAndPicture) {
  Process run(testing::on_terminal(
      Launch{.program = "hoops", .env = live_outputs({{"VGA16_VIDEO", "headless"}})}));
  ASSERT_TRUE(run.wait_for_raw_mode());
  const struct {
    double after_s;
    const char* bytes;
  } typing[] = {{0.8, " "},      {0.4, " "},      {0.3, "\x1b[C"}, {0.1, "\x1b[C"},
                {0.1, "\x1b[C"}, {0.1, "\x1b[D"}, {0.4, "\r"},     {5.5, "x"}};
  for (const auto& t : typing) {
    pause_s(t.after_s);
    run.type(t.bytes);
  }
  ASSERT_EQ(run.wait(30), 0) << run.err();
  const std::string log = read_file(dir_ / "run.keys");
  EXPECT_EQ(logged_keys(log), "Space Space Right Right Right Left Enter x") << log;
  EXPECT_NE(first_line(log).find("# vga16 key log: hoops VGA16_TIME="), std::string::npos) << log;
  expect_replay_is_the_run();
}

// SIGTERM in the middle of heartshot's aim: the log is complete, whole and in
// place, and its replay stops where the run was stopped.
TEST_F(KeyLog, TheLogIsCompletedAfterSigtermInALiveRun) {
  Process run(testing::on_terminal(
      Launch{.program = "heartshot", .env = live_outputs({{"VGA16_VIDEO", "headless"}})}));
  ASSERT_TRUE(run.wait_for_raw_mode());
  pause_s(0.8);
  run.type(" ");
  pause_s(1.2);
  run.signal(SIGTERM);
  ASSERT_EQ(run.wait(30), 128 + SIGTERM) << run.err();
  const std::string log = read_file(dir_ / "run.keys");
  EXPECT_EQ(logged_keys(log), "Space") << log;
  EXPECT_NE(first_line(log).find(" VGA16_UNTIL="), std::string::npos) << log;
  expect_no_temporary_files();
  expect_replay_is_the_run();
}

// Keys typed ahead on a pipe and a run-time error: the log holds them, names
// no stop (the input ended as the log's does), and replays to the same end.
TEST_F(KeyLog, ARunTimeErrorCompletesTheLog) {
  const RunResult live = testing::run_program(
      "wallclock", live_outputs({{"VGA16_VIDEO", "headless"}, {"VGA16_TIME", "12:34:56.78"}}),
      "12 x\n");
  ASSERT_EQ(live.exit_code, 106) << live.err;
  const std::string log = read_file(dir_ / "run.keys");
  EXPECT_EQ(first_line(log),
            "# vga16 key log: wallclock VGA16_TIME=12:34:56.78 VGA16_SPEED=period");
  EXPECT_EQ(logged_keys(log), "1 2 Space x Enter") << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '@'), 1) << "all typed ahead, at one time:\n" << log;
  const RunResult again = replay();
  EXPECT_EQ(again.exit_code, 106) << again.err;
  EXPECT_TRUE(read_file(dir_ / "live.txt") == read_file(dir_ / "replay.txt"));
}

// Runs in a window under Xvfb, played with xdotool.
class KeyLogInAWindow : public KeyLog {
 protected:
  static void SetUpTestSuite() {
    const std::string xvfb = testing::on_path("Xvfb");
    if (xvfb.empty() || testing::on_path("xdotool").empty()) return;
    server_ = std::make_unique<Process>(
        Launch{.program = xvfb,
               .args = {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
               .in = Stream::dev_null,
               .err = Stream::dev_null,
               .ends_with_test = true});
    const std::size_t end = server_->wait_for_output("\n", 0, 10000);
    if (end != std::string::npos) display_ = ":" + server_->out().substr(0, end);
  }
  static void TearDownTestSuite() {
    if (server_) {
      server_->signal(SIGTERM);
      server_->finish(10);
    }
    server_.reset();
  }
  void SetUp() override {
    if (display_.empty()) GTEST_SKIP() << "needs Xvfb and xdotool (Debian's xvfb, xdotool)";
    KeyLog::SetUp();
  }

  // Starts the program in a window and gives its X window's id.
  std::string start(const std::string& program) {
    run_ = std::make_unique<Process>(
        Launch{.program = program,
               .env = live_outputs({{"DISPLAY", display_},
                                    {"VGA16_VIDEO", "window"},
                                    {"VGA16_SCALE", "1"},
                                    {"VGA16_CAPTURE_DIR", dir_.string()}}),
               .in = Stream::dev_null});
    const RunResult found = testing::run_shell(
        "DISPLAY=" + display_ + " xdotool search --sync --onlyvisible --name '^" +
            window_title(program) + "$' | head -1",
        30);
    std::string id = found.out.substr(0, found.out.find('\n'));
    if (!id.empty())
      testing::run_shell("DISPLAY=" + display_ + " xdotool windowfocus --sync " + id, 30);
    return id;
  }
  // What a window manager sends when the window's close button is pressed.
  void ask_to_close(const std::string& id) {
    Display* x = XOpenDisplay(display_.c_str());
    ASSERT_NE(x, nullptr);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = std::stoul(id);
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, e.xclient.window, False, NoEventMask, &e);
    XCloseDisplay(x);
  }
  int keys(const std::string& xdotool_keys, int delay_ms) {
    return testing::run_shell("DISPLAY=" + display_ + " xdotool key --delay " +
                                  std::to_string(delay_ms) + " " + xdotool_keys,
                              60)
        .exit_code;
  }

  static inline std::unique_ptr<Process> server_;
  static inline std::string display_;
  std::unique_ptr<Process> run_;
};

TEST_F(KeyLogInAWindow, HoopsWalkedAndShotReplaysToTheSameTraceAndPicture) {
  ASSERT_FALSE(start("hoops").empty()) << "no window";
  pause_s(0.5);
  ASSERT_EQ(keys("space", 0), 0);
  pause_s(0.4);
  ASSERT_EQ(keys("space", 0), 0);
  pause_s(0.3);
  ASSERT_EQ(keys("Right Right Right Right Right Right Right Right Left", 60), 0);
  pause_s(0.4);
  ASSERT_EQ(keys("Return", 0), 0);
  pause_s(5.5);
  ASSERT_EQ(keys("F12 space", 100), 0);  // a screenshot is no key of the program
  ASSERT_EQ(run_->wait(30), 0) << run_->err();
  EXPECT_NE(run_->err().find("screenshot saved to"), std::string::npos) << run_->err();
  const std::string log = read_file(dir_ / "run.keys");
  EXPECT_EQ(logged_keys(log),
            "Space Space Right Right Right Right Right Right Right Right Left "
            "Enter Space")
      << log;
  expect_replay_is_the_run();
}

// heartshot's heart hops by dice thrown from the time of day: the logged
// start time makes the replay throw the same.
TEST_F(KeyLogInAWindow, HeartshotReplaysWithItsStartTime) {
  ASSERT_FALSE(start("heartshot").empty()) << "no window";
  pause_s(0.5);
  ASSERT_EQ(keys("space", 0), 0);
  pause_s(1.5);
  ASSERT_EQ(keys("space", 0), 0);
  pause_s(3);
  ASSERT_EQ(keys("Return", 0), 0);
  ASSERT_EQ(run_->wait(60), 0) << run_->err();
  const std::string log = read_file(dir_ / "run.keys");
  EXPECT_EQ(logged_keys(log), "Space Space Enter") << log;
  const std::string live = read_file(dir_ / "live.txt");
  EXPECT_NE(live.find(" Randomize"), std::string::npos);
  expect_replay_is_the_run();
}

// Closed in the middle of the walk: the log is complete and replays up to
// the clock time of the closing.
TEST_F(KeyLogInAWindow, ClosingTheWindowCompletesTheLog) {
  const std::string id = start("hoops");
  ASSERT_FALSE(id.empty()) << "no window";
  pause_s(0.5);
  ASSERT_EQ(keys("space space Right Right", 200), 0);
  pause_s(0.5);
  ask_to_close(id);
  ASSERT_EQ(run_->wait(30), 0) << run_->err();
  EXPECT_NE(run_->err().find("the window was closed"), std::string::npos) << run_->err();
  const std::string log = read_file(dir_ / "run.keys");
  EXPECT_EQ(logged_keys(log), "Space Space Right Right") << log;
  EXPECT_NE(first_line(log).find(" VGA16_UNTIL="), std::string::npos) << log;
  expect_no_temporary_files();
  expect_replay_is_the_run();
}

}  // namespace
}  // namespace vga16
