// The modes of driver 9 and their pages: what each mode reports, drawing
// clipped at its lines, a page drawn but not shown, switching modes, and the
// arguments refused or ignored.
#include <cmath>
#include <functional>
#include <vector>

#include "device/frame.hpp"
#include "device_fixture.hpp"
#include "display/displays.hpp"
#include "services/runtime.hpp"

namespace vga16 {
namespace {

using testing::DeviceTest;

// Initialises driver 9 in the mode given.
class ModesTest : public DeviceTest {
 protected:
  std::int16_t init_mode(std::int16_t mode) {
    const auto root = testing::drive_with_data("modes");
    made_.push_back(root);
    runtime().settings.drives['C'] = root.string();
    std::int16_t driver = VGA;
    InitGraph(driver, mode, "c:\\bp\\bgi");
    return GraphResult();
  }
};

TEST_F(ModesTest, EachModeHasItsLinesPagesAndName) {
  struct ModeCase {
    std::int16_t mode;
    int max_y, pages;
    const char* name;
  } cases[] = {{VGALo, 199, 4, "640 x 200 VGA"},
               {VGAMed, 349, 2, "640 x 350 VGA"},
               {VGAHi, 479, 1, "640 x 480 VGA"}};
  for (const auto& c : cases) {
    ASSERT_EQ(init_mode(c.mode), grOk) << c.name;
    EXPECT_EQ(GetGraphMode(), c.mode);
    EXPECT_EQ(GetMaxX(), 639);
    EXPECT_EQ(GetMaxY(), c.max_y) << c.name;
    EXPECT_EQ(GetModeName(c.mode), c.name);
    EXPECT_EQ(peek_frame().lines, c.max_y + 1) << c.name;
    // A line down the whole screen stops at the mode's last line.
    SetColor(5);
    Line(7, -10, 7, 1000);
    EXPECT_EQ(GetPixel(7, c.max_y), 5) << c.name;
    EXPECT_EQ(GetPixel(7, c.max_y + 1), 0) << c.name << ": below the mode's lines";
    Bar(0, 0, 3, 2000);
    EXPECT_EQ(GetPixel(0, c.max_y + 1), 0) << c.name;
    // Pages 0 to pages - 1 each take their own drawing; the next page is
    // ignored, so the drawing after it goes to the last page.
    for (int p = 0; p < c.pages; ++p) {
      SetActivePage(static_cast<std::uint16_t>(p));
      PutPixel(20 + p, 20, 9);
    }
    SetActivePage(static_cast<std::uint16_t>(c.pages));
    PutPixel(30, 20, 10);
    for (int p = 0; p < c.pages; ++p) {
      SetActivePage(static_cast<std::uint16_t>(p));
      for (int q = 0; q < c.pages; ++q)
        EXPECT_EQ(GetPixel(20 + q, 20), q == p ? 9 : 0) << c.name << " page " << p << ", " << q;
      EXPECT_EQ(GetPixel(30, 20), p == c.pages - 1 ? 10 : 0) << c.name << " page " << p;
    }
    EXPECT_EQ(GraphResult(), grOk) << "an absent page is no error";
  }
  EXPECT_EQ(GetModeName(3), "");
  EXPECT_EQ(GetMaxMode(), 2);
  EXPECT_EQ(GetDriverName(), "EGAVGA");
  std::int16_t lo = 7, hi = 7;
  GetModeRange(VGA, lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 2);
  GetModeRange(3, lo, hi);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, -1);
}

TEST_F(ModesTest, TheViewportAndTheAspectOfCirclesFollowTheMode) {
  struct ModeCase {
    std::int16_t mode;
    int last_line;
    std::uint16_t x_aspect;  // round(10000 * 4/3 * lines / 640)
    int y_radius;            // of a circle of radius 20: round(20 * x_aspect / 10000)
  } cases[] = {{VGALo, 199, 4167, 8}, {VGAMed, 349, 7292, 15}, {VGAHi, 479, 10000, 20}};
  for (const auto& c : cases) {
    ASSERT_EQ(init_mode(VGAHi), grOk);
    SetAspectRatio(3, 5);
    SetViewPort(10, 10, 20, 20, true);
    SetGraphMode(c.mode);
    ViewPortType v{};
    GetViewSettings(v);
    EXPECT_EQ(std::vector<int>({v.X1, v.Y1, v.X2, v.Y2, v.Clip}),
              std::vector<int>({0, 0, 639, c.last_line, 1}))
        << "mode " << c.mode;
    std::uint16_t x = 0, y = 0;
    GetAspectRatio(x, y);
    EXPECT_EQ(x, c.x_aspect) << "mode " << c.mode;
    EXPECT_EQ(y, 10000) << "mode " << c.mode;
    SetColor(12);
    Circle(100, 100, 20);
    int rows = 0;
    for (int yy = 0; yy <= c.last_line; ++yy) rows += GetPixel(100, yy) == 12 ? 1 : 0;
    int top = 0;
    while (GetPixel(100, top) != 12) ++top;
    EXPECT_EQ(100 - top, c.y_radius) << "mode " << c.mode << ": the circle's top";
    EXPECT_EQ(rows, 2) << "its top and bottom on the centre's column";
    // A viewport reaching the mode's last line is taken, one past it refused.
    SetViewPort(0, 0, 639, c.last_line, true);
    EXPECT_EQ(GraphResult(), grOk) << "mode " << c.mode;
    SetViewPort(0, 0, 639, c.last_line + 1, true);
    EXPECT_EQ(GraphResult(), grError) << "mode " << c.mode;
    GraphDefaults();
    GetAspectRatio(x, y);
    EXPECT_EQ(x, c.x_aspect) << "GraphDefaults keeps the mode's aspect, mode " << c.mode;
  }
}

TEST_F(ModesTest, DetectionPicksTheHighModeOrFindsNoHardware) {
  std::int16_t driver = 0, mode = 0;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHi);
  runtime().settings.video = VideoMode::none;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, -2);
  EXPECT_EQ(mode, 0);
}

TEST_F(ModesTest, APageDrawnButNotShownStaysOutOfTheFrameUntilItIsShown) {
  ASSERT_EQ(init_mode(VGAMed), grOk);
  SetColor(2);
  Line(0, 0, 9, 0);  // page 0
  take_frame();
  SetActivePage(1);
  SetColor(4);
  Line(0, 5, 9, 5);
  EXPECT_EQ(GetPixel(3, 5), 4) << "reading goes to the active page";
  EXPECT_EQ(GetPixel(3, 0), 0);
  Frame shown = take_frame();
  EXPECT_EQ(shown.row(0)[3], 2) << "the screen still shows page 0";
  EXPECT_EQ(shown.row(5)[3], 0);
  EXPECT_TRUE(shown.changed.empty()) << "nothing the screen shows changed";
  SetVisualPage(1);
  shown = take_frame();
  EXPECT_EQ(shown.row(5)[3], 4);
  EXPECT_EQ(shown.row(0)[3], 0);
  EXPECT_EQ(shown.lines, 350);
  EXPECT_EQ(shown.changed.y1, 0) << "a page newly shown is shown whole";
  EXPECT_EQ(shown.changed.y2, kScreenHeight - 1);
  EXPECT_EQ(shown.changed.x2, kScreenWidth - 1);
  // The snapshot shows the visual page at the mode's size.
  SetActivePage(0);
  const auto dir = testing::temp_dir("pages-snapshot");
  made_.push_back(dir);
  std::string why;
  ASSERT_TRUE(write_snapshot(peek_frame(), (dir / "s.png").string(), &why)) << why;
  const auto snap = testing::read_snapshot(dir / "s.png");
  EXPECT_EQ(snap.width, 640);
  EXPECT_EQ(snap.height, 350);
  EXPECT_EQ(snap.at(3, 5), 4);
  EXPECT_EQ(snap.at(3, 0), 0);
}

TEST_F(ModesTest, SetGraphModeClearsEveryPageAndSetsEverySettingBack) {
  ASSERT_EQ(init_mode(VGALo), grOk);
  for (std::uint16_t p = 0; p < 4; ++p) {
    SetActivePage(p);
    PutPixel(1, 1, 7);
  }
  SetVisualPage(3);
  SetColor(3);
  SetPalette(2, 63);
  SetBkColor(4);
  MoveTo(30, 40);
  SetGraphMode(VGAMed);
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(GetGraphMode(), VGAMed);
  EXPECT_EQ(GetMaxY(), 349);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetBkColor(), 0);
  EXPECT_EQ(peek_frame().colours[2], (Rgb{0, 170, 0}));
  for (std::uint16_t p = 0; p < 2; ++p) {
    SetActivePage(p);
    EXPECT_EQ(GetPixel(1, 1), 0) << "page " << p;
  }
  EXPECT_EQ(device().pages[3].pixels[641], 0) << "every page cleared, those of other modes too";
  EXPECT_EQ(device().visual_page, 0);
  // And back to the 480-line mode, where the pages of 350 lines are gone.
  SetGraphMode(VGAHi);
  SetActivePage(1);
  PutPixel(2, 2, 6);
  EXPECT_EQ(GetPixel(2, 2), 6) << "page 0: the only one";
  EXPECT_EQ(peek_frame().row(2)[2], 6);
}

TEST_F(ModesTest, RestoreCrtModeShowsTheTextScreenUntilSetGraphMode) {
  ASSERT_EQ(init_mode(VGAHi), grOk);
  PutPixel(5, 5, 3);
  RestoreCrtMode();
  EXPECT_TRUE(device().text_shown);
  EXPECT_TRUE(device().initialised) << "the device stays open";
  SetGraphMode(VGAMed);
  EXPECT_FALSE(device().text_shown);
  EXPECT_EQ(GetPixel(5, 5), 0) << "graphics again, cleared";
  RestoreCrtMode();
  std::int16_t driver = VGA, mode = VGAHi;
  InitGraph(driver, mode, "c:\\bp\\bgi");
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_FALSE(device().text_shown);
}

// While the text screen is shown the displays get the console's cells in the 8 x 8 glyphs
// (640 x 400), reported changed only when the text changes; SetGraphMode shows the cleared
// page again.
TEST_F(ModesTest, AfterRestoreCrtModeTheFrameIsTheTextScreenUntilSetGraphMode) {
  ASSERT_EQ(init_mode(VGAHi), grOk);
  PutPixel(3, 3, 14);
  take_frame();
  console::TextScreen& screen = runtime().screen;
  screen.set_size(80, 25, 0x07);
  screen.goto_xy(2, 1);
  screen.put(0xDB, 0x1E);  // a full block, yellow on blue, in column 2 of row 1
  RestoreCrtMode();
  Frame shown = take_frame();
  EXPECT_EQ(shown.lines, 400);
  EXPECT_FALSE(shown.changed.empty());
  // The block fills its 8 x 16 cell in yellow; the cell before it is blank, in black.
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(shown.row(y)[8], 14) << y;
    EXPECT_EQ(shown.row(y)[15], 14) << y;
    EXPECT_EQ(shown.row(y)[0], 0) << y;
  }
  EXPECT_EQ(shown.row(16)[8], 0) << "row 2 is blank";
  EXPECT_EQ(shown.colours[14], (Rgb{255, 255, 85}));
  EXPECT_TRUE(take_frame().changed.empty()) << "a still text screen is not shown again";
  PutPixel(9, 9, 4);
  EXPECT_TRUE(take_frame().changed.empty()) << "drawing goes to the hidden page";
  screen.put('A', 0x07);
  EXPECT_FALSE(take_frame().changed.empty()) << "new text is shown";

  SetGraphMode(VGAHi);
  Frame graphics = take_frame();
  EXPECT_EQ(graphics.lines, 480);
  EXPECT_FALSE(graphics.changed.empty());
  EXPECT_EQ(graphics.row(3)[3], 0) << "graphics again, cleared";
  EXPECT_EQ(graphics.row(0)[8], 0);
}

// The text screen shown follows the clock's blink phases: a cursor that turns
// changes its cell's two rows alone, a blinking cell its cell's rows.
TEST_F(ModesTest, AfterRestoreCrtModeABlinkChangesOnlyTheRowsItTurns) {
  ASSERT_EQ(init_mode(VGAHi), grOk);
  console::TextScreen& screen = runtime().screen;
  screen.set_size(80, 25, 0x07);
  screen.goto_xy(1, 3);
  screen.put(0xDB, 0x8E);  // a blinking full block in row 3
  screen.goto_xy(5, 10);   // the cursor in row 10
  RestoreCrtMode();
  // From the start of a cursor phase of 8 text frames (1000/70 ms each) in
  // which the blinking cells show.
  const double frame_ms = 1000.0 / 70;
  runtime().clock.advance_to(std::ceil(runtime().clock.now() / (32 * frame_ms)) * (32 * frame_ms) +
                             1);
  take_frame();
  runtime().clock.advance(8 * frame_ms);  // the cursor turns
  ChangedRect cursor = take_frame().changed;
  EXPECT_EQ(cursor.y1, 9 * 16 + 13);
  EXPECT_EQ(cursor.y2, 9 * 16 + 14);
  runtime().clock.advance(8 * frame_ms);  // both turn
  ChangedRect both = take_frame().changed;
  EXPECT_EQ(both.y1, 2 * 16);
  EXPECT_EQ(both.y2, 9 * 16 + 14);
  EXPECT_TRUE(take_frame().changed.empty()) << "nothing turned since";
  SetGraphMode(VGAHi);
}

TEST_F(ModesTest, AnInvalidModeIsRefusedWithMinus10AndChangesNothing) {
  ASSERT_EQ(init_mode(VGAMed), grOk);
  SetActivePage(1);
  SetVisualPage(1);
  SetColor(6);
  PutPixel(8, 8, 12);
  SetPalette(1, 7);
  GraphResult();
  const auto pixels = device().pages[1].pixels;
  struct Refused {
    const char* call;
    std::function<void()> run;
    std::int16_t code;
  } cases[] = {
      {"SetGraphMode 3", [] { SetGraphMode(3); }, grInvalidMode},
      {"SetGraphMode -1", [] { SetGraphMode(-1); }, grInvalidMode},
      {"SetActivePage 2", [] { SetActivePage(2); }, grOk},
      {"SetVisualPage 2", [] { SetVisualPage(2); }, grOk},
      {"SetVisualPage 65535", [] { SetVisualPage(65535); }, grOk},
  };
  for (const auto& c : cases) {
    c.run();
    EXPECT_EQ(GraphResult(), c.code) << c.call;
    EXPECT_EQ(GetGraphMode(), VGAMed) << c.call;
    EXPECT_EQ(device().active_page, 1) << c.call;
    EXPECT_EQ(device().visual_page, 1) << c.call;
    EXPECT_EQ(GetColor(), 6) << c.call;
    EXPECT_EQ(device().pages[1].pixels, pixels) << c.call;
    EXPECT_EQ(peek_frame().colours[1], (Rgb{170, 170, 170})) << c.call;
  }
}

}  // namespace
}  // namespace vga16
