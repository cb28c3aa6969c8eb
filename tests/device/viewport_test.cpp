// The viewport and the current position: every operation counted from the
// viewport's corner and cut at its edges when it clips, the position moved
// by distances, clearing the viewport and the screen, and the corners that
// are refused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/device.hpp"
#include "device_fixture.hpp"

namespace vga16 {
namespace {

using testing::DeviceTest;
using testing::screen;

// Compares the clip flag as well as the corners, so a viewport kept in place but with the wrong
// clipping counts as different.
bool same_view(const ViewPortType& a, const ViewPortType& b) {
  return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2 && a.Clip == b.Clip;
}

TEST_F(DeviceTest, ALineCrossingAClippingViewportIsCutAtItsEdgesAndCountedFromItsCorner) {
  ASSERT_EQ(init_ok(), grOk);
  // In the strings that screen returns, each pixel is one hexadecimal digit, so colour 12 appears
  // as C.
  SetColor(12);
  // The viewport is columns 4..9 and rows 2..4 of the screen.
  SetViewPort(4, 2, 9, 4, true);
  Line(-3, 1, 12, 1);   // across it, row 3 of the screen
  Line(2, -2, 2, 5);    // down through it, column 6
  // On the screen this runs from (0, 1) to (14, 8), one row down for every two columns. It passes
  // row 3 at columns 4 and 5, already covered by the level line, and row 4 at columns 6 and 7,
  // which gives the CC there.
  Line(-4, -1, 10, 6);  // a slope from outside to outside
  EXPECT_EQ(screen(0, 0, 14, 7), (std::vector<std::string>{
                                     "00000000000000",
                                     "00000000000000",
                                     "000000C0000000",
                                     "0000CCCCCC0000",
                                     "000000CC000000",
                                     "00000000000000",
                                     "00000000000000",
                                 }));
  // Without clipping only the screen cuts it; the corner still counts.
  ClearDevice();
  SetViewPort(4, 2, 9, 4, false);
  // The same line now covers columns 1 to 16 of row 3, past both sides of the viewport.
  Line(-3, 1, 12, 1);
  Line(-6, -2, -6, 6);  // left of the screen: nothing
  EXPECT_EQ(screen(0, 3, 17, 1), (std::vector<std::string>{"0CCCCCCCCCCCCCCCC"}));
  // Column 0 must stay empty: a line at screen column -2 may not be pushed onto the edge.
  EXPECT_EQ(screen(0, 0, 1, 9), (std::vector<std::string>(9, "0")));
}

// Each operation drawn through a clipping viewport writes what the same
// operation, moved by the viewport's corner, writes on the whole screen,
// cut to the viewport's rectangle, and nothing outside it.
TEST_F(DeviceTest, EveryOperationIsCountedFromTheViewportsCornerAndCutAtItsEdges) {
  ASSERT_EQ(init_ok(), grOk);
  SetFillStyle(SolidFill, 0);
  Bar(0, 0, 60, 60);
  SetColor(9);
  const PointType shape[] = {{-10, 5}, {40, -8}, {70, 50}, {5, 45}};
  // The image is made once, on the screen with no offset, before any case runs. Its single pixel
  // of colour 14 makes it uneven, so a shifted copy would show. The traces left on the screen are
  // wiped by the ClearDevice in the loop.
  ImageBuffer image(ImageSize(0, 0, 9, 5));
  SetFillStyle(SolidFill, 6);
  Bar(0, 0, 9, 5);
  PutPixel(3, 3, 14);
  GetImage(0, 0, 9, 5, image);
  // The offset dx, dy stands in for the viewport's corner: the reference picture passes the
  // corner, the tested one passes 0, 0. std::function is needed because some of the lambdas
  // capture shape and image, by reference.
  struct Operation {
    const char* name;
    std::function<void(int dx, int dy)> draw;
  } operations[] = {
      {"Line", [](int dx, int dy) { Line(dx - 20, dy + 10, dx + 150, dy + 40); }},
      {"LineTo and LineRel",
       [](int dx, int dy) {
         // MoveTo and LineTo take positions and so need the offset; LineRel takes a distance and
         // must not get it.
         MoveTo(dx + 5, dy - 30);
         LineTo(dx + 60, dy + 80);
         LineRel(-90, -20);
       }},
      {"Rectangle", [](int dx, int dy) { Rectangle(dx - 5, dy + 3, dx + 30, dy + 200); }},
      {"Circle", [](int dx, int dy) { Circle(dx + 10, dy + 20, 35); }},
      {"Arc", [](int dx, int dy) { Arc(dx + 50, dy + 20, 30, 250, 40); }},
      {"Ellipse", [](int dx, int dy) { Ellipse(dx + 40, dy + 40, 0, 360, 70, 30); }},
      {"PieSlice", [](int dx, int dy) { PieSlice(dx + 30, dy + 30, 100, 20, 45); }},
      {"Sector", [](int dx, int dy) { Sector(dx + 30, dy + 10, 200, 120, 80, 30); }},
      {"FillEllipse", [](int dx, int dy) { FillEllipse(dx + 5, dy + 50, 40, 25); }},
      {"FillPoly",
       [&](int dx, int dy) {
         // The points are moved in a copy, since shape is shared by both polygon cases and by all
         // repeats.
         std::vector<PointType> moved(std::begin(shape), std::end(shape));
         for (PointType& p : moved)
           p = {static_cast<std::int16_t>(p.X + dx), static_cast<std::int16_t>(p.Y + dy)};
         FillPoly(4, std::span<const PointType>(moved));
       }},
      {"DrawPoly",
       [&](int dx, int dy) {
         std::vector<PointType> moved(std::begin(shape), std::end(shape));
         for (PointType& p : moved)
           p = {static_cast<std::int16_t>(p.X + dx), static_cast<std::int16_t>(p.Y + dy)};
         DrawPoly(4, std::span<const PointType>(moved));
       }},
      {"Bar", [](int dx, int dy) { Bar(dx - 8, dy + 12, dx + 25, dy + 300); }},
      {"Bar3D", [](int dx, int dy) { Bar3D(dx + 10, dy + 20, dx + 30, dy + 60, 15, true); }},
      {"PutPixel",
       [](int dx, int dy) {
         // The first pixel is the viewport's corner, the second is the last one inside the first
         // viewport (100 + 47 = 147, 80 + 33 = 113), and the third lies one column left of it and
         // must vanish.
         PutPixel(dx, dy, 11);
         PutPixel(dx + 47, dy + 33, 11);
         PutPixel(dx - 1, dy + 3, 11);
       }},
      {"OutTextXY", [](int dx, int dy) { OutTextXY(dx - 4, dy + 10, "Viewport"); }},
      {"PutImage", [&](int dx, int dy) { PutImage(dx + 12, dy + 7, image, NormalPut); }},
      {"FloodFill",
       [](int dx, int dy) {
         // The outline is drawn in colour 9, the border colour of the fill. Its top and left sides
         // lie outside the viewport, so in the clipped run the fill must stop at the viewport's
         // edges there.
         Rectangle(dx - 20, dy - 20, dx + 30, dy + 25);
         FloodFill(dx + 2, dy + 2, 9);
       }},
  };
  // Corners off the top left and near the bottom right of the screen.
  const ViewPortType views[] = {{100, 80, 147, 113, true}, {580, 430, 639, 479, true}};
  for (const ViewPortType& v : views)
    for (const Operation& op : operations) {
      // The previous round left a small viewport behind; the reference has to be drawn on the
      // whole screen.
      SetViewPort(0, 0, 639, 479, true);
      ClearDevice();
      op.draw(v.X1, v.Y1);
      // This must be a copy, because the page itself is cleared and drawn on again for the
      // comparison.
      const auto whole = std::make_unique<Surface>(device().active());
      ClearDevice();
      SetViewPort(v.X1, v.Y1, v.X2, v.Y2, true);
      op.draw(0, 0);
      ASSERT_EQ(GraphResult(), grOk) << op.name;
      long inside = 0;
      for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
          const bool in = x >= v.X1 && x <= v.X2 && y >= v.Y1 && y <= v.Y2;
          const std::uint8_t want = in ? whole->row(y)[x] : 0;
          // Counts the coloured pixels expected inside the viewport. Without it, an operation that
          // draws nothing in both runs would pass.
          inside += in && want != 0;
          // ASSERT leaves the test at the first wrong pixel instead of reporting each one of a
          // misplaced picture.
          ASSERT_EQ(device().active().row(y)[x], want) << op.name << " at " << x << ", " << y;
        }
      EXPECT_GT(inside, 0) << op.name << ": the case draws nothing in the viewport";
    }
}

TEST_F(DeviceTest, AFloodFillStaysInsideAClippingViewport) {
  ASSERT_EQ(init_ok(), grOk);
  SetColor(15);
  Rectangle(10, 10, 30, 20);  // on the whole screen
  SetFillStyle(SolidFill, 4);
  // The viewport lies wholly inside the rectangle, so no border pixel is within reach and only
  // clipping can stop the fill.
  SetViewPort(15, 12, 19, 14, true);
  FloodFill(2, 1, 15);  // screen (17, 13)
  // The area read is one pixel larger than the viewport on each side, so a fill that leaks by one
  // shows.
  EXPECT_EQ(screen(14, 11, 7, 5), (std::vector<std::string>{
                                      "0000000",
                                      "0444440",
                                      "0444440",
                                      "0444440",
                                      "0000000",
                                  }));
  // A seed outside the viewport fills nothing, even inside the rectangle.
  FloodFill(8, 1, 15);
  // This is screen pixel (23, 13). GetPixel also reads outside the viewport, so the 0 means that
  // nothing was filled, not that the pixel is hidden.
  EXPECT_EQ(GetPixel(8, 1), 0);
  // Without clipping the fill reaches the rectangle's border, over the
  // pixels filled before.
  SetViewPort(15, 12, 19, 14, false);
  // A new colour tells this fill from the one before. The older pixels of colour 4 don't stop it,
  // because only the border colour 15 does.
  SetFillStyle(SolidFill, 2);
  FloodFill(8, 1, 15);
  // The rectangle spans columns 10 to 30, 21 pixels, with one column of background on each side.
  // Inside its border 19 columns and 9 rows are left to fill.
  const std::string border = "0" + std::string(21, 'F') + "0";
  const std::string inside = "0F" + std::string(19, '2') + "F0";
  EXPECT_EQ(screen(9, 10, 23, 11),
            (std::vector<std::string>{border, inside, inside, inside, inside, inside, inside,
                                      inside, inside, inside, border}));
}

TEST_F(DeviceTest, PutImageKeepsItsEdgeRuleAtTheViewportsEdgesWhenItClipsAndTheScreensOtherwise) {
  ASSERT_EQ(init_ok(), grOk);
  SetFillStyle(SolidFill, 9);
  Bar(0, 0, 3, 2);
  ImageBuffer image(ImageSize(0, 0, 3, 2));
  GetImage(0, 0, 3, 2, image);
  // The image is 4 x 3, so 12 means all of it was drawn and 8 that two rows were. When clipping,
  // an image that starts left of or above the viewport, or ends right of it, is dropped whole; one
  // that runs over the bottom is merely cut.
  struct PutCase {
    int x, y;
    bool clip;
    long shown;  // pixels of colour 9 inside the 40 x 40 square at (40, 30)
  } cases[] = {
      {0, 0, true, 12},    // at the viewport's corner
      {-1, 0, true, 0},    // begins left of it
      {0, -1, true, 0},    // begins above it
      {7, 0, true, 0},     // ends right of it: the viewport is 10 wide
      {6, 0, true, 12},    // ends at its right edge
      {0, 5, true, 8},     // cut at its bottom: 2 of the 3 rows
      {-1, 0, false, 12},  // on the screen, left of the viewport
      {7, -3, false, 12},  // right of and above it
      {0, 5, false, 12},   // below its bottom
  };
  for (const PutCase& c : cases) {
    SetViewPort(0, 0, 639, 479, true);
    ClearDevice();
    // Ten columns and seven rows: at x = 6 the image ends in column 9, the last, and at x = 7 in
    // column 10. At y = 5 it would need rows 5 to 7, and row 7 is outside.
    SetViewPort(50, 40, 59, 46, c.clip);
    PutImage(c.x, c.y, image, NormalPut);
    long shown = 0;
    // The square reaches beyond the viewport on all sides and holds the unclipped cases
    // completely, so pixels drawn outside are counted too.
    for (int y = 30; y < 70; ++y)
      for (int x = 40; x < 80; ++x) shown += device().active().row(y)[x] == 9;
    EXPECT_EQ(shown, c.shown) << c.x << ", " << c.y << (c.clip ? " clipped" : "");
  }
  // Off the screen's right edge with clipping off: nothing.
  SetViewPort(630, 0, 639, 10, false);
  // The image would cover columns 637 to 640, one past the screen's last. The pixel checked next
  // is column 638, which a cut image would have coloured.
  PutImage(7, 0, image, NormalPut);
  EXPECT_EQ(GetPixel(8, 1), 0);
}

TEST_F(DeviceTest, PixelsAndImagesAreReadThroughTheViewportNotHiddenByItAndOffTheScreenAre0) {
  ASSERT_EQ(init_ok(), grOk);
  // Three neighbours of different colours, one on each side of the column that becomes the
  // viewport's left edge, so a read that is off by one gives a wrong colour.
  PutPixel(599, 400, 5);
  PutPixel(600, 400, 7);
  PutPixel(601, 400, 3);
  SetViewPort(600, 400, 639, 479, true);
  EXPECT_EQ(GetPixel(0, 0), 7);
  EXPECT_EQ(GetPixel(-1, 0), 5) << "left of the viewport, still read";
  EXPECT_EQ(GetPixel(50, 0), 0) << "right of the screen";
  EXPECT_EQ(GetPixel(0, 80), 0) << "below the screen";
  ImageBuffer image(ImageSize(-1, 0, 1, 0));
  GetImage(-1, 0, 1, 0, image);
  EXPECT_EQ(GraphResult(), grOk);
  // Pixel data starts at index 4, two pixels to a byte with the left one in the high half: 5 and 7
  // share the first byte. The third pixel stands alone in the next, whose low half is 0.
  EXPECT_EQ(image[4], 5 << 4 | 7);
  EXPECT_EQ(image[5], 3 << 4);
}

TEST_F(DeviceTest, ThePositionIsCountedFromTheViewportAndMovedByLineRelLineToAndMoveRel) {
  ASSERT_EQ(init_ok(), grOk);
  // A position away from 0 makes the reset by SetViewPort visible.
  MoveTo(100, 100);
  SetViewPort(10, 20, 60, 70, true);
  EXPECT_EQ(GetX(), 0) << "a new viewport puts the position at its corner";
  EXPECT_EQ(GetY(), 0);
  SetColor(14);
  MoveRel(3, 4);
  EXPECT_EQ(GetX(), 3);
  EXPECT_EQ(GetY(), 4);
  LineRel(4, 0);  // screen (13, 24) to (17, 24)
  EXPECT_EQ(GetX(), 7);
  EXPECT_EQ(GetY(), 4);
  LineRel(0, -2);
  LineTo(5, 0);
  EXPECT_EQ(GetX(), 5);
  EXPECT_EQ(GetY(), 0);
  Line(0, 6, 2, 6);  // Line does not move it
  // This overload takes the coordinates as a flat list, two points here: (0, 8) and (1, 8). Like
  // Line, DrawPoly leaves the position where it was.
  DrawPoly(2, std::span<const std::int16_t>(std::vector<std::int16_t>{0, 8, 1, 8}));
  EXPECT_EQ(GetX(), 5);
  EXPECT_EQ(GetY(), 0);
  // The area starts one pixel up and left of the viewport's corner, so a point x, y of the
  // viewport is column x + 1 and row y + 1 of this picture.
  EXPECT_EQ(screen(9, 19, 10, 10), (std::vector<std::string>{
                                       "0000000000",
                                       "000000E000",
                                       "0000000E00",
                                       "00000000E0",
                                       "00000000E0",
                                       "0000EEEEE0",
                                       "0000000000",
                                       "0EEE000000",
                                       "0000000000",
                                       "0EE0000000",
                                   }));
  // A position far off stays far off instead of wrapping.
  MoveTo(2147483600, -2147483600);
  // 2147483600 + 1000 does not fit in 32 bits, so the sum must stop at 2147483647, and the
  // vertical one at the lowest value. LineRel then pushes against the same limit again.
  MoveRel(1000, -1000);
  LineRel(1000, 0);
  // GetX and GetY return 16-bit values, so they report the nearest limit while the state keeps the
  // full position.
  EXPECT_EQ(GetX(), 32767);
  EXPECT_EQ(GetY(), -32768);
  EXPECT_EQ(device().state.x, 2147483647);
  EXPECT_EQ(device().state.y, -2147483647 - 1);
}

TEST_F(DeviceTest, ClearViewPortEmptiesTheViewportAndClearDeviceTheScreenKeepingTheViewport) {
  ASSERT_EQ(init_ok(), grOk);
  SetFillStyle(SolidFill, 3);
  Bar(0, 0, 20, 10);
  // Clearing must cover the same rectangle whether or not the viewport clips.
  for (const bool clip : {true, false}) {
    // Without going back to the whole screen, the second round's Bar would be counted from the
    // small viewport's corner and cut by it.
    SetViewPort(0, 0, 639, 479, true);
    Bar(0, 0, 20, 10);
    SetViewPort(5, 2, 9, 4, clip);
    MoveTo(7, 7);
    ClearViewPort();
    EXPECT_EQ(GetX(), 0);
    EXPECT_EQ(GetY(), 0);
    // Columns 3 to 11 and rows 1 to 5 are read, so a ring of colour 3 around the cleared 5 x 3
    // pixels shows that nothing beyond them was touched.
    EXPECT_EQ(screen(3, 1, 9, 5), (std::vector<std::string>{
                                      "333333333",
                                      "330000033",
                                      "330000033",
                                      "330000033",
                                      "333333333",
                                  }))
        << clip;
  }
  MoveTo(7, 7);
  ClearDevice();
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  // Counted from the viewport's corner (5, 2), this is screen pixel (0, 0), and the next one is
  // (20, 10): opposite corners of the bar, both outside the viewport.
  EXPECT_EQ(GetPixel(-5, -2), 0) << "the whole screen is cleared";
  EXPECT_EQ(GetPixel(15, 8), 0);
  ViewPortType v{};
  GetViewSettings(v);
  // The loop's last round set the viewport without clipping, and ClearDevice must leave that flag
  // alone too.
  EXPECT_TRUE(same_view(v, {5, 2, 9, 4, false}));
}

TEST_F(DeviceTest, InitGraphSetsTheWholeScreenClippedAndTheDefaultAspect) {
  ASSERT_EQ(init_ok(), grOk);
  // Neither the viewport nor the aspect matches the defaults, so the second start has to replace
  // both.
  SetViewPort(5, 6, 100, 200, false);
  SetAspectRatio(7292, 10000);
  ASSERT_EQ(init_ok(), grOk);
  ViewPortType v{};
  GetViewSettings(v);
  EXPECT_TRUE(same_view(v, {0, 0, 639, 479, true}));
  std::uint16_t x_asp = 0, y_asp = 0;
  GetAspectRatio(x_asp, y_asp);
  EXPECT_EQ(x_asp, 10000);
  EXPECT_EQ(y_asp, 10000);
}

TEST_F(DeviceTest, RefusedViewportsAndAspectsSetGrErrorAndChangeNothing) {
  ASSERT_EQ(init_ok(), grOk);
  // The view kept is not the start one, so a refused call that falls back to the whole screen
  // would be noticed.
  const ViewPortType kept{20, 30, 200, 300, false};
  struct Refused {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"x1 > x2", [] { SetViewPort(50, 10, 49, 20, true); }},
      {"y1 > y2", [] { SetViewPort(10, 21, 20, 20, true); }},
      {"x1 left of the screen", [] { SetViewPort(-1, 0, 10, 10, true); }},
      {"y1 above the screen", [] { SetViewPort(0, -1, 10, 10, true); }},
      {"x2 right of the screen", [] { SetViewPort(0, 0, 640, 10, true); }},
      {"y2 below the screen", [] { SetViewPort(0, 0, 10, 480, true); }},
      {"far off", [] { SetViewPort(-2147483647 - 1, 0, 2147483647, 10, false); }},
      {"x aspect 0", [] { SetAspectRatio(0, 10000); }},
      {"y aspect 0", [] { SetAspectRatio(10000, 0); }},
  };
  for (const Refused& c : cases) {
    // The state is set up anew for each case, so one failure does not spoil the next. MoveTo has
    // to follow SetViewPort, which moves the position to the corner.
    SetViewPort(kept.X1, kept.Y1, kept.X2, kept.Y2, kept.Clip);
    SetAspectRatio(7292, 10000);
    MoveTo(3, 4);
    ASSERT_EQ(GraphResult(), grOk);
    c.call();
    EXPECT_EQ(GraphResult(), grError) << c.what;
    ViewPortType v{};
    GetViewSettings(v);
    EXPECT_TRUE(same_view(v, kept)) << c.what;
    EXPECT_EQ(GetX(), 3) << c.what;
    EXPECT_EQ(GetY(), 4) << c.what;
    std::uint16_t x_asp = 0, y_asp = 0;
    GetAspectRatio(x_asp, y_asp);
    EXPECT_EQ(x_asp, 7292) << c.what;
    EXPECT_EQ(y_asp, 10000) << c.what;
  }
  // The edges themselves are accepted: the whole screen and one pixel.
  SetViewPort(0, 0, 639, 479, true);
  EXPECT_EQ(GraphResult(), grOk);
  // Equal corners are a valid viewport of one pixel; a first corner is refused only when it is
  // greater than the second.
  SetViewPort(639, 479, 639, 479, true);
  EXPECT_EQ(GraphResult(), grOk);
  PutPixel(0, 0, 6);
  // This would be screen column 640, outside both the viewport and the screen, so it must leave no
  // trace.
  PutPixel(1, 0, 6);
  // The viewport goes back to the whole screen so that the coordinates read below are the screen's
  // own.
  SetViewPort(0, 0, 639, 479, true);
  EXPECT_EQ(GetPixel(639, 479), 6);
  EXPECT_EQ(GetPixel(638, 479), 0);
}

}  // namespace
}  // namespace vga16
