// The window: where the picture goes in it, what its keys mean, its events
// (through SDL's offscreen driver, no X server needed), how runs choose a
// window, the pacing of a run, and the names of captures.
#include "display/window.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "display/capture_name.hpp"
#include "display/window_geometry.hpp"
#include "display/window_keys.hpp"
#include "display_support.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "support/test_name.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vga16 {
namespace {

// Case names for ctest: a size as WIDTHxHEIGHT, a key as SDL names it with
// its modifiers, in letters, digits and underscores only.
std::string size_name(int w, int h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

std::string key_name(SDL_Keycode key, std::uint16_t modifiers) {
  std::string name;
  if (modifiers & KMOD_NUM) name += "NumLock_";
  if (modifiers & KMOD_CTRL) name += "Ctrl_";
  if (modifiers & KMOD_ALT) name += "Alt_";
  if (modifiers & KMOD_SHIFT) name += "Shift_";
  return name + testing::test_name(SDL_GetKeyName(key));
}

struct FitCase {
  int out_w, out_h;
  PictureRect expected;
};

class FitPicture : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitPicture, KeepsTheAspectAtTheLargestWholeScaleWithBordersAround) {
  EXPECT_EQ(fit_picture(GetParam().out_w, GetParam().out_h), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FitPicture,
    ::testing::Values(FitCase{640, 480, {0, 0, 640, 480}},        // one to one
                      FitCase{1280, 960, {0, 0, 1280, 960}},      // exactly twice
                      FitCase{1300, 1000, {10, 20, 1280, 960}},   // twice, borders all round
                      FitCase{1920, 1080, {320, 60, 1280, 960}},  // the height decides
                      FitCase{2000, 500, {680, 10, 640, 480}},    // wide: pillar borders
                      FitCase{320, 480, {0, 120, 320, 240}},      // below one to one: shrinks
                      FitCase{640, 240, {160, 0, 320, 240}}),
    [](const auto& case_info) { return size_name(case_info.param.out_w, case_info.param.out_h); });

// A mode of 200 or 350 lines on the screen's 480 rows: the rows each line
// takes, worked out from row r showing line r * lines / 480.
TEST(StretchedRows, EachLineTakesItsNearestRowsAndTheLinesFillTheScreen) {
  struct Case {
    int lines, from, to;
    PixelRun rows;
  } cases[] = {
      {200, 0, 0, {0, 3}},       {200, 1, 1, {3, 2}},       {200, 2, 2, {5, 3}},
      {200, 3, 4, {8, 4}},       {200, 199, 199, {478, 2}}, {200, 0, 199, {0, 480}},
      {350, 0, 0, {0, 2}},       {350, 1, 1, {2, 1}},       {350, 2, 2, {3, 2}},
      {350, 349, 349, {479, 1}}, {350, 100, 102, {138, 4}}, {350, 0, 349, {0, 480}},
      {480, 7, 9, {7, 3}},       {480, 479, 479, {479, 1}},
  };
  for (const auto& c : cases) {
    const PixelRun run = stretched_rows(c.from, c.to, c.lines);
    EXPECT_EQ(run.first, c.rows.first) << c.lines << " lines, " << c.from << ".." << c.to;
    EXPECT_EQ(run.count, c.rows.count) << c.lines << " lines, " << c.from << ".." << c.to;
    for (int r = run.first; r < run.first + run.count; ++r) {
      EXPECT_GE(stretched_line(r, c.lines), c.from) << "row " << r;
      EXPECT_LE(stretched_line(r, c.lines), c.to) << "row " << r;
    }
  }
  // Every line shows, on 2 or 3 rows of 200 lines and 1 or 2 of 350, in order.
  for (int lines : {200, 350}) {
    int row = 0;
    for (int line = 0; line < lines; ++line) {
      const PixelRun run = stretched_rows(line, line, lines);
      EXPECT_EQ(run.first, row) << lines << " lines, line " << line;
      EXPECT_GE(run.count, lines == 200 ? 2 : 1) << lines << " lines, line " << line;
      EXPECT_LE(run.count, lines == 200 ? 3 : 2) << lines << " lines, line " << line;
      row += run.count;
    }
    EXPECT_EQ(row, kScreenHeight) << lines << " lines";
  }
}

struct ScaleCase {
  int usable_w, usable_h, expected;
};

class StartingScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(StartingScale, IsTheLargestThatFitsWithATitleBar) {
  EXPECT_EQ(starting_scale(GetParam().usable_w, GetParam().usable_h), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Desktops, StartingScale,
                         ::testing::Values(ScaleCase{1920, 1050, 2}, ScaleCase{1024, 768, 1},
                                           ScaleCase{800, 500, 1}, ScaleCase{3840, 2160, 4},
                                           ScaleCase{1280, 1024, 2}, ScaleCase{1280, 1000, 1}),
                         [](const auto& case_info) {
                           return size_name(case_info.param.usable_w, case_info.param.usable_h);
                         });

struct KeyCase {
  SDL_Keycode key;
  std::uint16_t modifiers;
  std::vector<int> codes;
};

class WindowKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeys, GiveTheProgramItsKeyCodes) {
  KeyCodes k = window_key_codes(GetParam().key, GetParam().modifiers);
  EXPECT_EQ(std::vector<int>(k.code, k.code + k.count), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeys,
    ::testing::Values(KeyCase{SDLK_RETURN, 0, {13}}, KeyCase{SDLK_KP_ENTER, KMOD_NUM, {13}},
                      KeyCase{SDLK_BACKSPACE, 0, {8}}, KeyCase{SDLK_ESCAPE, 0, {27}},
                      KeyCase{SDLK_TAB, 0, {9}}, KeyCase{SDLK_TAB, KMOD_LSHIFT, {0, 15}},
                      KeyCase{SDLK_UP, 0, {0, 72}}, KeyCase{SDLK_DOWN, 0, {0, 80}},
                      KeyCase{SDLK_LEFT, 0, {0, 75}}, KeyCase{SDLK_RIGHT, 0, {0, 77}},
                      KeyCase{SDLK_HOME, 0, {0, 71}}, KeyCase{SDLK_END, 0, {0, 79}},
                      KeyCase{SDLK_PAGEUP, 0, {0, 73}}, KeyCase{SDLK_PAGEDOWN, 0, {0, 81}},
                      KeyCase{SDLK_INSERT, 0, {0, 82}}, KeyCase{SDLK_DELETE, 0, {0, 83}},
                      KeyCase{SDLK_F1, 0, {0, 59}}, KeyCase{SDLK_F10, 0, {0, 68}},
                      KeyCase{SDLK_KP_8, 0, {0, 72}},    // the keypad without Num Lock
                      KeyCase{SDLK_KP_8, KMOD_NUM, {}},  // with it: a digit, as text
                      KeyCase{SDLK_c, KMOD_LCTRL, {3}},  // Ctrl+C is a key, not a signal
                      KeyCase{SDLK_a, 0, {}},            // letters come as text
                      KeyCase{SDLK_SPACE, 0, {}},        // so does Space
                      KeyCase{SDLK_F11, 0, {}}, KeyCase{SDLK_LSHIFT, KMOD_LSHIFT, {}}),
    [](const auto& case_info) { return key_name(case_info.param.key, case_info.param.modifiers); });

struct CommandCase {
  SDL_Keycode key;
  std::uint16_t modifiers;
  WindowCommand expected;
};

class WindowCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(WindowCommands, AreTakenByTheWindow) {
  EXPECT_EQ(window_command(GetParam().key, GetParam().modifiers), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowCommands,
    ::testing::Values(CommandCase{SDLK_F11, 0, WindowCommand::toggle_full_screen},
                      CommandCase{SDLK_RETURN, KMOD_LALT, WindowCommand::toggle_full_screen},
                      CommandCase{SDLK_F12, 0, WindowCommand::screenshot},
                      CommandCase{SDLK_F12, KMOD_RCTRL, WindowCommand::toggle_recording},
                      CommandCase{SDLK_RETURN, 0, WindowCommand::none},
                      CommandCase{SDLK_F10, 0, WindowCommand::none}),
    [](const auto& case_info) { return key_name(case_info.param.key, case_info.param.modifiers); });

// ---- Events of a window, through SDL's offscreen driver --------------------------

class OffscreenWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::string why;
    window_ = Window::open("window_test", 1, false, &why);
    ASSERT_TRUE(window_) << why;
    window_->handle_events([](std::uint8_t) {});  // what opening the window queued
  }
  void TearDown() override {
    window_.reset();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
  }
  static void press(SDL_Keycode key, std::uint16_t modifiers = 0, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = modifiers;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
  }
  static void type(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
  }
  WindowEvents handle() {
    keys_.clear();
    return window_->handle_events([this](std::uint8_t k) { keys_.push_back(k); });
  }

#if defined(__SANITIZE_ADDRESS__)
  // What SDL and its drivers keep to the end of the process is theirs.
  __lsan::ScopedDisabler sdl_allocations_;
#endif
  std::unique_ptr<Window> window_;
  std::vector<int> keys_;
};

TEST_F(OffscreenWindow, KeysAndTextBecomeCodesInTheOrderTyped) {
  press(SDLK_UP);
  type("q");
  type("\xD0\xB6");  // Cyrillic zhe, 0xA6 in code page 866
  press(SDLK_RETURN);
  press(SDLK_RIGHT, 0, /*repeat=*/true);  // a held key repeats
  WindowEvents e = handle();
  EXPECT_EQ(keys_, (std::vector<int>{0, 72, 'q', 0xA6, 13, 0, 77}));
  EXPECT_FALSE(e.closed || e.screenshot || e.toggle_recording);
}

TEST_F(OffscreenWindow, CommandKeysDoNotReachTheProgram) {
  press(SDLK_F12);
  EXPECT_TRUE(handle().screenshot);
  press(SDLK_F12, KMOD_LCTRL);
  EXPECT_TRUE(handle().toggle_recording);
  press(SDLK_F12, 0, /*repeat=*/true);  // holding F12 takes one screenshot
  EXPECT_FALSE(handle().screenshot);
  EXPECT_TRUE(keys_.empty());
}

TEST_F(OffscreenWindow, ClosingIsReported) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_TRUE(handle().closed);
}

// ---- Runs -------------------------------------------------------------------------

struct NoDisplayCase {
  const char* name;
  std::map<std::string, std::string> settings;
  const char* note_start;  // the one note's text, around SDL's reason when there is one
  const char* note_end;
};

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, RunsHeadlessWithOneNote) {
  auto dir = testing::temp_dir("nodisplay");
  auto env = GetParam().settings;
  env["VGA16_SPEED"] = "fast";
  env["VGA16_KEYS"] = "@1s x";
  env["VGA16_SNAPSHOT"] = (dir / "end.png").string();
  auto r = testing::run_program("stripes", env, "", 30);  // no WAYLAND_DISPLAY
  EXPECT_EQ(r.exit_code, 0) << r.err;
  std::string start = std::string("vga16: ") + GetParam().note_start;
  std::string end = std::string(GetParam().note_end) + "\n";
  EXPECT_EQ(r.err.substr(0, start.size()), start) << r.err;
  EXPECT_TRUE(r.err.size() >= end.size() && r.err.substr(r.err.size() - end.size()) == end)
      << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "end.png"));
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, NoDisplay,
    ::testing::Values(NoDisplayCase{"automatic",
                                    {},
                                    "no display can be opened: running headless "
                                    "(VGA16_RECORD=run.gif records the run, "
                                    "VGA16_SNAPSHOT=end.png keeps the last picture)",
                                    ""},
                      NoDisplayCase{"automatic_without_an_x_server",
                                    {{"DISPLAY", ":9999"}},
                                    "no display can be opened: running headless (",
                                    ")"},
                      NoDisplayCase{"window_insisted",
                                    {{"VGA16_VIDEO", "window"}, {"SDL_VIDEODRIVER", "nonesuch"}},
                                    "VGA16_VIDEO=window: no window can be opened (",
                                    "): running headless"},
                      NoDisplayCase{"window_without_an_x_server",
                                    {{"VGA16_VIDEO", "window"}, {"DISPLAY", ":9999"}},
                                    "VGA16_VIDEO=window: no window can be opened (",
                                    "): running headless"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

struct PacingCase {
  const char* name;
  const char* video;
  testing::Stream input;
  const char* keys;  // a key script, or nothing
  // The clock time the run stops at: 3 s for a paced run. A virtual run gets
  // 30 s, most of it a wait for a key that costs it no real time, so that its
  // drawing (slow under the sanitizers on a loaded two-core machine) stays a
  // small part of the clock.
  int until_s;
  // Real time over clock time: a paced run lasts its clock (more only where the
  // machine cannot keep up: the sanitizers' window on two loaded cores took
  // 2.3 times its clock); a virtual one far less.
  double lowest_ratio, highest_ratio;
  // Processor time over real time. A paced run that waited busily would take
  // all of it; its drawing takes a third under the sanitizers on a loaded
  // machine, so the bound for a sleeping run leaves room for that.
  double highest_cpu_share;
};

class Pacing : public ::testing::TestWithParam<PacingCase> {};

// A window, or keys from a terminal, pace the run in real time; a headless
// run whose keys come from a script (on a terminal too) or from input that is
// not a terminal is virtual. Either way the recording shows the run's
// clock, and a paced run sleeps while it waits.
TEST_P(Pacing, ARunLastsItsClockWhenAPersonWatchesOrTypes) {
  const PacingCase& c = GetParam();
  auto dir = testing::temp_dir("pacing");
  // A second of Delay, about a second of drawing under the period costs, then
  // a wait for a key that never comes, up to the stop time.
  std::map<std::string, std::string> env = {{"VGA16_VIDEO", c.video},
                                            {"SDL_VIDEODRIVER", "offscreen"},
                                            {"SDL_RENDER_DRIVER", "software"},
                                            {"VGA16_SPEED", "period"},
                                            {"VGA16_UNTIL", std::to_string(c.until_s) + "s"},
                                            {"VGA16_RECORD", (dir / "run.gif").string()}};
  if (*c.keys) env["VGA16_KEYS"] = c.keys;
  testing::Process run({.program = "stripes", .env = env, .in = c.input, .cwd = dir});
  ASSERT_EQ(run.wait(15), 0) << run.err();
  EXPECT_NE(run.err().find("stopped at " + std::to_string(c.until_s * 1000) + ".000 ms"),
            std::string::npos)
      << run.err();
  double ratio = run.real_seconds() / c.until_s;
  EXPECT_GE(ratio, c.lowest_ratio) << run.err();
  EXPECT_LE(ratio, c.highest_ratio) << run.err();
  EXPECT_LE(run.cpu_seconds(), c.highest_cpu_share * run.real_seconds())
      << run.cpu_seconds() << " s of processor time in " << run.real_seconds() << " s";
  EXPECT_EQ(testing::read_gif(dir / "run.gif").total_delay_cs(), c.until_s * 100 + 100);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Pacing,
    ::testing::Values(
        PacingCase{"window", "window", testing::Stream::dev_null, "", 3, 0.97, 4.0, 1.0},
        PacingCase{"headless", "headless", testing::Stream::dev_null, "", 30, 0.0, 0.3, 1.0},
        PacingCase{"headless_keys_from_a_terminal", "headless", testing::Stream::terminal, "", 3,
                   0.97, 1.8, 0.6},
        PacingCase{"headless_key_script_on_a_terminal", "headless", testing::Stream::terminal,
                   "@50s x", 30, 0.0, 0.3, 1.0}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(WindowedRun, AUsedUpKeyScriptEndsTheWaitForAKeyAsWithoutAWindow) {
  auto dir = testing::temp_dir("scripted");
  testing::Process run({.program = "stripes",
                        .env = {{"VGA16_VIDEO", "window"},
                                {"SDL_VIDEODRIVER", "offscreen"},
                                {"SDL_RENDER_DRIVER", "software"},
                                {"VGA16_SPEED", "fast"},
                                {"VGA16_KEYS", "@0"}},
                        .in = testing::Stream::dev_null,
                        .cwd = dir});
  ASSERT_EQ(run.wait(10), 0) << run.err();
  EXPECT_EQ(run.err(), "vga16: input ended while the program waits for a key\n");
  std::filesystem::remove_all(dir);
}

struct StandardInputCase {
  const char* name;
  testing::Stream input;
  const char* typed;  // typed after a second, or nothing
};

class StandardInputWithAWindow : public ::testing::TestWithParam<StandardInputCase> {};

// With a window the run never waits on standard input: a silent pipe does not
// hold up the clock (the run reaches its stop time), and keys typed in the
// terminal reach the program as the window's would.
TEST_P(StandardInputWithAWindow, NeitherHoldsUpTheRunNorLosesTerminalKeys) {
  auto dir = testing::temp_dir("stdin-window");
  testing::Process run({.program = "stripes",
                        .env = {{"VGA16_VIDEO", "window"},
                                {"SDL_VIDEODRIVER", "offscreen"},
                                {"SDL_RENDER_DRIVER", "software"},
                                {"VGA16_SPEED", "fast"},
                                {"VGA16_UNTIL", "4s"}},
                        .in = GetParam().input,
                        .cwd = dir});
  if (*GetParam().typed) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    run.type(GetParam().typed);
  }
  ASSERT_EQ(run.wait(10), 0) << run.err();
  bool stopped = run.err().find("stopped at 4000.000 ms") != std::string::npos;
  EXPECT_EQ(stopped, !*GetParam().typed) << run.err();
  if (*GetParam().typed) {
    EXPECT_LT(run.real_seconds(), 3.5) << "the key typed at 1 s did not end it";
  }
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, StandardInputWithAWindow,
    ::testing::Values(StandardInputCase{"silent_pipe", testing::Stream::open_pipe, ""},
                      StandardInputCase{"terminal_key", testing::Stream::terminal, "x"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// ---- Capture names ------------------------------------------------------------------

TEST(CaptureName, NamesTheProgramAndTheLocalTimeAndAvoidsTakenNames) {
  auto dir = testing::temp_dir("capture");
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  setenv("TZ", "UTC", 1);
  tzset();
  std::time_t when = 1798598096;  // 2026-12-30 02:34:56 UTC
  EXPECT_EQ(capture_name("", "wallclock", when, ".png"), "wallclock-20261230-023456.png");
  std::ofstream("wallclock-20261230-023456.png") << "taken";
  EXPECT_EQ(capture_name("", "wallclock", when, ".png"), "wallclock-20261230-023456-2.png");
  std::ofstream("wallclock-20261230-023456-2.png") << "taken";
  EXPECT_EQ(capture_name("", "wallclock", when, ".png"), "wallclock-20261230-023456-3.png");
  EXPECT_EQ(capture_name("", "wallclock", when, ".gif"), "wallclock-20261230-023456.gif");
  // In a directory of their own, where names are taken or free by what it holds.
  std::filesystem::create_directory("out");
  EXPECT_EQ(capture_name("out", "wallclock", when, ".png"), "out/wallclock-20261230-023456.png");
  std::ofstream("out/wallclock-20261230-023456.png") << "taken";
  EXPECT_EQ(capture_name("out", "wallclock", when, ".png"), "out/wallclock-20261230-023456-2.png");
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vga16
