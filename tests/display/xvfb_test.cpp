// Windows under a real X server (Xvfb): the stripes sample's picture as the
// X server shows it at the chosen scale, keys sent through the server
// (xdotool), the window closed the way a window manager closes it, and the
// screenshot and recording keys; a text program's window, which shows its
// text screen and gives it keys as a key script would.
#include <gtest/gtest.h>

#include "support/files.hpp"
#include "support/process.hpp"

// After the test framework and the test support: Xlib's macros (None, Bool, ...) would clash with
// it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>

#include "console/console_parts.hpp"
#include "device/palette.hpp"
#include "display/text_frame.hpp"
#include "display/window_title.hpp"
#include "display_support.hpp"

namespace vga16 {
namespace {

using testing::Colour;
using testing::Process;

// Points of the stripes sample's final picture and the colours they show:
// stripe 0 shows the blue background, the others their colour, and the
// white square lies over stripes 2 and 3.
struct ExpectedPoint {
  int x, y;
  Colour colour;
};

std::vector<ExpectedPoint> final_stripes() {
  std::vector<ExpectedPoint> points;
  for (int i = 0; i < 16; ++i) {
    const Rgb& c = kPalette[i == 0 ? 1 : i];
    points.push_back({i * 40 + 20, 300, {c.r, c.g, c.b}});
    points.push_back({i * 40, 479, {c.r, c.g, c.b}});
  }
  points.push_back({100, 100, {255, 255, 255}});
  points.push_back({139, 139, {255, 255, 255}});
  points.push_back({99, 100, {kPalette[2].r, kPalette[2].g, kPalette[2].b}});
  return points;
}

template <typename ColourAt>
std::string mismatches(ColourAt colour_at) {
  std::string out;
  for (const auto& p : final_stripes()) {
    Colour c = colour_at(p.x, p.y);
    if (c != p.colour) {
      char line[96];
      std::snprintf(line, sizeof line, " (%d,%d) shows %d,%d,%d;", p.x, p.y, c[0], c[1], c[2]);
      out += line;
    }
  }
  return out;
}

// The first n lines of a text (all of it when it has fewer).
std::string first_lines(const std::string& text, int n) {
  std::size_t end = 0;
  for (int i = 0; i < n && end != std::string::npos; ++i) {
    end = text.find('\n', end);
    if (end != std::string::npos) ++end;
  }
  return end == std::string::npos ? text : text.substr(0, end);
}

// The text screen a VGA16_CONSOLE dump and its attribute file hold, with the
// cursor at (cursor_x, cursor_y).
console::TextScreen screen_from_dump(const std::string& text, const std::string& attributes,
                                     int cursor_x, int cursor_y) {
  console::TextScreen screen;
  std::istringstream lines(text), attribute_lines(attributes);
  std::string line, attribute_line;
  for (int row = 1; row <= console::kRows; ++row) {
    std::getline(lines, line);
    std::getline(attribute_lines, attribute_line);
    const std::string cells = console::cp866_from_utf8(line);
    for (int column = 1; column <= console::kColumns; ++column) {
      const auto attr = static_cast<std::uint8_t>(std::stoi(
          attribute_line.substr(static_cast<std::size_t>(column - 1) * 2, 2), nullptr, 16));
      const auto byte = static_cast<std::uint8_t>(
          column <= static_cast<int>(cells.size()) ? cells[column - 1] : ' ');
      // A one-cell window: a blank there is cleared in its attribute, which
      // scrolls nothing even in the last cell of the screen.
      screen.set_window(column, row, column, row);
      if (byte == ' ') {
        screen.clear_to_line_end(attr);
      } else {
        EXPECT_FALSE(column == console::kColumns && row == console::kRows)
            << "the last cell holds a character, which put would scroll away";
        screen.set_window(1, 1, console::kColumns, console::kRows);
        screen.goto_xy(column, row);
        screen.put(byte, attr);
      }
    }
  }
  screen.set_window(1, 1, console::kColumns, console::kRows);
  screen.goto_xy(cursor_x, cursor_y);
  return screen;
}

class XServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string xvfb = testing::on_path("Xvfb");
    if (xvfb.empty()) return;
    // Xvfb writes its display number on standard output once it accepts clients.
    server_ = std::make_unique<Process>(testing::Launch{
        .program = xvfb,
        .args = {"-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"},
        .in = testing::Stream::dev_null,
        .err = testing::Stream::dev_null,
        .ends_with_test = true});
    const std::size_t end = server_->wait_for_output("\n", 0, 10000);
    if (end == std::string::npos) return;
    name_ = ":" + server_->out().substr(0, end);
    // A window may go between listing it and asking for its name: such an
    // error is no reason to end the test program, which Xlib's default does.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    display_ = XOpenDisplay(name_.c_str());
  }
  static void TearDownTestSuite() {
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
    if (server_) {
      server_->signal(SIGTERM);
      server_->finish(10);
    }
    server_.reset();
  }
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no X server could be started (Xvfb from Debian's xvfb)";
    dir_ = testing::temp_dir("xvfb");
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  std::map<std::string, std::string> settings(std::map<std::string, std::string> more) {
    more["DISPLAY"] = name_;
    more["VGA16_SPEED"] = "fast";
    more["VGA16_SCALE"] = "2";
    return more;
  }

  // The viewable top-level window titled `title`.
  static std::optional<::Window> find_window(const std::string& program, double timeout_s) {
    const std::string title = window_title(program);
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<int>(timeout_s * 1000));
    while (std::chrono::steady_clock::now() < deadline) {
      ::Window root_back, parent, *children = nullptr;
      unsigned count = 0;
      XQueryTree(display_, DefaultRootWindow(display_), &root_back, &parent, &children, &count);
      std::optional<::Window> found;
      for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes a{};
        if (XFetchName(display_, children[i], &name) && name) {
          if (std::string(name) == title && XGetWindowAttributes(display_, children[i], &a) &&
              a.map_state == IsViewable)
            found = children[i];
          XFree(name);
        }
      }
      if (children) XFree(children);
      if (found) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }

  struct Capture {
    int width = 0, height = 0;
    std::vector<Colour> pixels;
    Colour at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  };

  static Capture capture(::Window w) {
    Capture c;
    XWindowAttributes a{};
    XGetWindowAttributes(display_, w, &a);
    XImage* image = XGetImage(display_, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return c;
    c.width = a.width;
    c.height = a.height;
    auto channel = [](unsigned long pixel, unsigned long mask) {
      int shift = 0;
      while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
      }
      return static_cast<std::uint8_t>((pixel >> shift) & mask);
    };
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        unsigned long p = XGetPixel(image, x, y);
        c.pixels.push_back({channel(p, image->red_mask), channel(p, image->green_mask),
                            channel(p, image->blue_mask)});
      }
    XDestroyImage(image);
    return c;
  }

  // Waits until the window shows the final picture at scale 2; what it
  // showed last when it never did.
  static std::string wait_for_final_picture(::Window& w, double timeout_s) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<int>(timeout_s * 1000));
    std::string wrong;
    do {
      Capture c = capture(w);
      if (c.width == 0) {
        // Gone: look for the window of that title again.
        if (auto again = find_window("stripes", 0.2)) w = *again;
        wrong = "the window went";
      } else if (c.width != 1280 || c.height != 960) {
        wrong = "window of " + std::to_string(c.width) + " x " + std::to_string(c.height);
      } else {
        // The middle of each screen pixel's 2 x 2 block.
        wrong = mismatches([&](int x, int y) { return c.at(2 * x + 1, 2 * y + 1); });
        if (wrong.empty()) return wrong;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return wrong;
  }

  static int xdotool(::Window w, const std::string& keys) {
    std::string command = "DISPLAY=" + name_ + " xdotool windowfocus --sync " + std::to_string(w) +
                          " key --delay 50 " + keys;
    return testing::run_shell(command, 30).exit_code;
  }

  // What a window manager sends when the window's close button is pressed.
  static void ask_to_close(::Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, w, False, NoEventMask, &e);
    XFlush(display_);
  }

  // Waits until the program's standard output has not grown for 300 ms: it has
  // taken the keys sent and drawn what they change.
  static void wait_until_output_still(Process& run, double timeout_s) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<int>(timeout_s * 1000));
    std::size_t size = run.out().size();
    auto still_since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const std::size_t now = run.out().size();
      if (now != size) {
        size = now;
        still_since = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - still_since >= std::chrono::milliseconds(300)) {
        return;
      }
    }
  }

  std::vector<std::filesystem::path> files_ending(const std::string& extension,
                                                  const std::filesystem::path& in) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(in))
      if (entry.path().extension() == extension) found.push_back(entry.path());
    return found;
  }

  static inline std::unique_ptr<Process> server_;
  static inline std::string name_;
  static inline Display* display_ = nullptr;
  std::filesystem::path dir_;
};

TEST_F(XServer, ShowsThePictureAtTheChosenScaleAndClosesAtCloseGraph) {
  Process run(
      {.program = "stripes", .env = settings({}), .in = testing::Stream::dev_null, .cwd = dir_});
  auto w = find_window("stripes", 10);
  ASSERT_TRUE(w) << "no window titled stripes appeared: " << run.err();
  std::string wrong = wait_for_final_picture(*w, 5);
  EXPECT_EQ(wrong, "");
  // The key ends the wait; CloseGraph closes the window, and the program goes
  // on for half a second without it.
  ASSERT_EQ(xdotool(*w, "x"), 0) << "xdotool could not send a key (Debian's xdotool)";
  auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (find_window("stripes", 0.05) && std::chrono::steady_clock::now() < gone) {
  }
  EXPECT_FALSE(find_window("stripes", 0.05)) << "the window stayed after CloseGraph";
  EXPECT_EQ(run.wait(0), -1) << "the program had ended already";
  EXPECT_EQ(run.wait(5), 0) << run.err();
  EXPECT_EQ(run.err(), "");
}

TEST_F(XServer, AResizedWindowShowsTheLargestWholeScaleCentredInBlack) {
  Process run(
      {.program = "stripes", .env = settings({}), .in = testing::Stream::dev_null, .cwd = dir_});
  auto w = find_window("stripes", 10);
  ASSERT_TRUE(w) << "no window titled stripes appeared: " << run.err();
  EXPECT_EQ(wait_for_final_picture(*w, 5), "");
  // 1500 x 800 holds the picture once: at (430, 160), black around it.
  XMoveResizeWindow(display_, *w, 0, 0, 1500, 800);  // all of it on the screen, to be read
  XFlush(display_);
  std::string wrong;
  for (int tries = 0; tries < 100; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Capture c = capture(*w);
    if (c.width != 1500 || c.height != 800) {
      wrong = "window of " + std::to_string(c.width) + " x " + std::to_string(c.height);
      continue;
    }
    wrong = mismatches([&](int x, int y) { return c.at(430 + x, 160 + y); });
    for (auto [x, y] : {std::pair{429, 400}, {1070, 400}, {700, 159}, {700, 640}, {0, 0}})
      if (c.at(x, y) != Colour{0, 0, 0})
        wrong += " border at " + std::to_string(x) + "," + std::to_string(y) + " is not black;";
    if (wrong.empty()) break;
  }
  EXPECT_EQ(wrong, "");
  ASSERT_EQ(xdotool(*w, "x"), 0);
  EXPECT_EQ(run.wait(5), 0) << run.err();
}

TEST_F(XServer, ClosingTheWindowEndsTheRunWithACompleteRecording) {
  Process run({.program = "stripes",
               .env = settings({{"VGA16_RECORD", "run.gif"}}),
               .in = testing::Stream::dev_null,
               .cwd = dir_});
  auto w = find_window("stripes", 10);
  ASSERT_TRUE(w) << "no window titled stripes appeared: " << run.err();
  EXPECT_EQ(wait_for_final_picture(*w, 5), "");
  ask_to_close(*w);
  ASSERT_EQ(run.wait(5), 0) << run.err();
  EXPECT_EQ(run.err(), "vga16: the window was closed\n");
  auto gif = testing::read_gif(dir_ / "run.gif");
  ASSERT_FALSE(gif.frames.empty());
  EXPECT_GE(gif.frames.back().delay_cs, 100);
  auto picture = gif.picture_after(gif.frames.size());
  EXPECT_EQ(mismatches([&](int x, int y) { return picture[y * 640 + x]; }), "");
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".partial"), std::string::npos) << e.path();
}

TEST_F(XServer, F12SavesAScreenshotAndCtrlF12ARecordingInTheCaptureDirectory) {
  const auto captures = dir_ / "captures";
  std::filesystem::create_directory(captures);
  Process run({.program = "stripes",
               .env = settings({{"VGA16_CAPTURE_DIR", captures.string()}}),
               .in = testing::Stream::dev_null,
               .cwd = dir_});
  auto w = find_window("stripes", 10);
  ASSERT_TRUE(w) << "no window titled stripes appeared: " << run.err();
  EXPECT_EQ(wait_for_final_picture(*w, 5), "");
  ASSERT_EQ(xdotool(*w, "F12 ctrl+F12"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(xdotool(*w, "ctrl+F12"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Neither key reached the program: its ReadKey still waits.
  ASSERT_EQ(run.wait(0), -1) << run.err();
  ASSERT_EQ(xdotool(*w, "x"), 0);
  ASSERT_EQ(run.wait(5), 0) << run.err();
  std::string err = run.err();
  EXPECT_NE(err.find("vga16: screenshot saved to " + captures.string() + "/stripes-"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("vga16: recording saved to " + captures.string() + "/stripes-"),
            std::string::npos)
      << err;
  // Nothing in the current directory.
  EXPECT_TRUE(files_ending(".png", dir_).empty());
  EXPECT_TRUE(files_ending(".gif", dir_).empty());
  auto screenshots = files_ending(".png", captures);
  ASSERT_EQ(screenshots.size(), 1u) << err;
  auto shot = testing::read_snapshot(screenshots[0]);
  EXPECT_EQ(mismatches([&](int x, int y) { return shot.palette[shot.at(x, y)]; }), "");
  auto recordings = files_ending(".gif", captures);
  ASSERT_EQ(recordings.size(), 1u) << err;
  auto gif = testing::read_gif(recordings[0]);
  auto picture = gif.picture_after(gif.frames.size());
  EXPECT_EQ(mismatches([&](int x, int y) { return picture[y * 640 + x]; }), "");
}

// A text program run with VGA16_VIDEO=window: its window shows the text screen,
// and keys typed there reach ReadKey and the line reader (with its echo) as the
// same keys by key script reach them headless; standard output gets the same
// bytes. textwin's screen is compared whole, and its screenshot with the text
// screen drawn by draw_text_frame; randmin seeds its random numbers from the
// time of day, so only the first lines of its standard output are compared:
// its prompts and the echo of what was typed.
TEST_F(XServer, ATextProgramsWindowShowsItsTextScreenAndTakesItsKeys) {
  struct Case {
    const char* program;
    const char* typed;   // xdotool's keys, before the screenshot
    const char* last;    // the key that ends the run
    const char* script;  // the same keys, headless
    const char* script_last;
    int lines;  // standard output's first lines compared; 0: all of it, the screen and the
                // screenshot too
  };
  const Case cases[] = {
      {"textwin", "Down Down Up Down", "Return", "Down Down Up Down", "Enter", 0},
      {"randmin", "5 0 0 Return minus 1 period 2 Return 1 Return", "space",
       "\"500\" Enter \"-1.2\" Enter \"1\" Enter", "Space", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const auto captures = dir_ / c.program;
    std::filesystem::create_directory(captures);
    const auto console = [&](const char* name) { return (captures / name).string(); };
    // Headless: the screen as the typed keys leave it (input then ends), and at the end.
    const auto before = testing::run_program(c.program, {{"VGA16_VIDEO", "headless"},
                                                         {"VGA16_KEYS", c.script},
                                                         {"VGA16_CONSOLE", console("before.txt")}});
    ASSERT_EQ(before.exit_code, 0) << before.err;
    const auto after = testing::run_program(
        c.program, {{"VGA16_VIDEO", "headless"},
                    {"VGA16_KEYS", std::string(c.script) + " " + c.script_last},
                    {"VGA16_CONSOLE", console("after.txt")}});
    ASSERT_EQ(after.exit_code, 0) << after.err;

    Process run({.program = c.program,
                 .env = settings({{"VGA16_VIDEO", "window"},
                                  {"VGA16_CONSOLE", console("window.txt")},
                                  {"VGA16_CAPTURE_DIR", captures.string()}}),
                 .in = testing::Stream::dev_null,
                 .cwd = dir_});
    auto w = find_window(c.program, 10);
    ASSERT_TRUE(w) << "no window titled " << c.program << " appeared: " << run.err();
    ASSERT_EQ(xdotool(*w, c.typed), 0) << "xdotool could not send keys (Debian's xdotool)";
    wait_until_output_still(run, 10);
    ASSERT_EQ(xdotool(*w, "F12"), 0);
    auto shot_taken = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (run.err().find("screenshot saved") == std::string::npos &&
           std::chrono::steady_clock::now() < shot_taken)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(run.wait(0), -1) << "F12 is no key of the program: " << run.err();
    ASSERT_EQ(xdotool(*w, c.last), 0);
    ASSERT_EQ(run.wait(10), 0) << run.err();

    const std::string shown = testing::read_file(console("window.txt"));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 25);
    auto screenshots = files_ending(".png", captures);
    ASSERT_EQ(screenshots.size(), 1u) << run.err();
    const auto shot = testing::read_snapshot(screenshots[0]);
    ASSERT_EQ(shot.width, kScreenWidth);
    ASSERT_EQ(shot.height, kTextFrameLines);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(shot.palette[i], (Colour{kPalette[i].r, kPalette[i].g, kPalette[i].b})) << i;
    if (c.lines > 0) {
      EXPECT_EQ(first_lines(run.out(), c.lines), first_lines(after.out, c.lines));
      continue;
    }
    EXPECT_EQ(run.out(), after.out);
    EXPECT_EQ(shown, testing::read_file(console("after.txt")));
    EXPECT_EQ(testing::read_file(console("window.txt.attr")),
              testing::read_file(console("after.txt.attr")));
    // textwin waits with the cursor after the last item of its menu, " Выход" in
    // the window from column 31 on row 12; the screenshot shows it in either phase.
    const console::TextScreen screen =
        screen_from_dump(testing::read_file(console("before.txt")),
                         testing::read_file(console("before.txt.attr")), 37, 12);
    std::vector<std::uint8_t> drawn(kScreenWidth * kScreenHeight);
    bool matches = false;
    for (bool cursor : {false, true}) {
      draw_text_frame(screen, {.blink_shown = true, .cursor_shown = cursor}, drawn.data());
      bool same = true;
      for (int y = 0; y < kTextFrameLines && same; ++y)
        for (int x = 0; x < kScreenWidth && same; ++x)
          same = shot.at(x, y) == drawn[static_cast<std::size_t>(y) * kScreenWidth + x];
      matches = matches || same;
    }
    EXPECT_TRUE(matches) << "the screenshot is not the text screen drawn";
  }
}

// Closing a text program's window ends the run as closing a graphics program's
// does: exit 0, one note, every output whole and in place.
TEST_F(XServer, ClosingATextProgramsWindowEndsTheRunWithItsOutputsWhole) {
  Process run({.program = "textwin",
               .env = settings({{"VGA16_VIDEO", "window"},
                                {"VGA16_CONSOLE", (dir_ / "screen.txt").string()},
                                {"VGA16_TRACE", (dir_ / "trace.txt").string()},
                                {"VGA16_KEYLOG", (dir_ / "run.keys").string()}}),
               .in = testing::Stream::dev_null,
               .cwd = dir_});
  auto w = find_window("textwin", 10);
  ASSERT_TRUE(w) << "no window titled textwin appeared: " << run.err();
  ASSERT_EQ(xdotool(*w, "Down"), 0);
  wait_until_output_still(run, 10);
  ask_to_close(*w);
  ASSERT_EQ(run.wait(10), 0) << run.err();
  EXPECT_EQ(run.err(), "vga16: the window was closed\n");
  const std::string attributes = testing::read_file(dir_ / "screen.txt.attr");
  ASSERT_EQ(attributes.size(), 25u * 161u);
  EXPECT_EQ(attributes.substr(9 * 161 + 29 * 2, 4), "1B70") << "the bar on the second item";
  EXPECT_EQ(std::count(attributes.begin(), attributes.end(), '\n'), 25);
  const std::string trace = testing::read_file(dir_ / "trace.txt");
  EXPECT_NE(trace.find(" ReadKey = 80\n"), std::string::npos) << "Down's scan code";
  EXPECT_EQ(trace.back(), '\n');
  EXPECT_NE(testing::read_file(dir_ / "run.keys").find("Down"), std::string::npos);
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".partial"), std::string::npos) << e.path();
}

// Without VGA16_VIDEO=window a text program shows no window, a display or
// not: a key script's clock stays virtual, where a window would pace it
// (twenty seconds of it here), and nothing is said.
TEST_F(XServer, ATextProgramOpensNoWindowUnlessAskedTo) {
  auto started = std::chrono::steady_clock::now();
  const auto r = testing::run_program("textwin", settings({{"VGA16_KEYS", "@20s Esc"}}), "", 60);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_LT(seconds, 10) << "the run was paced, as a window paces it";
}

}  // namespace
}  // namespace vga16
