// More shapes: open and closed polylines, elliptic pie slices, 3-D bars,
// and circles kept round by the aspect ratio.
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/aspect.hpp"
#include "device/device.hpp"
#include "device_fixture.hpp"

namespace vga16 {
namespace {

using testing::DeviceTest;
using testing::screen;

// One hex digit a pixel and one string a row, from (0, 0). F is the default colour 15, and the
// blank margin shows any stray pixel around the square.
const std::vector<std::string> kOpen = {
    "0000000", "0FFFFF0", "00000F0", "00000F0", "0FFFFF0", "0000000",
};
const std::vector<std::string> kClosed = {
    "0000000", "0FFFFF0", "0F000F0", "0F000F0", "0FFFFF0", "0000000",
};
const std::vector<std::string> kBlank(6, "0000000");

TEST_F(DeviceTest, DrawPolyDrawsTheOpenPolylineClosedOnlyWhenItsLastPointIsItsFirst) {
  ASSERT_EQ(init_ok(), grOk);
  // The fifth point repeats the first, so handing over four or five of them chooses between the
  // open and the closed figure.
  const std::vector<PointType> square = {{1, 1}, {5, 1}, {5, 4}, {1, 4}, {1, 1}};
  struct PolyCase {
    const char* what;
    int n;
    // Kept apart from n so that either can be the larger: n 9 with 4 points must stop at the 4 and
    // draw three sides, while n 4 with 5 points must leave the last side out.
    std::size_t given;  // points handed over
    std::vector<std::string> picture;
  } cases[] = {
      {"three sides", 4, 4, kOpen},
      {"back to the first point", 5, 5, kClosed},
      {"n beyond the points given", 9, 4, kOpen},
      {"n below the points given", 4, 5, kOpen},
      {"no points", 0, 5, kBlank},
      {"negative n", -3, 5, kBlank},
      {"one point", 1, 5, {"0000000", "0F00000", "0000000", "0000000", "0000000", "0000000"}},
  };
  for (const PolyCase& c : cases) {
    const std::span<const PointType> points(square.data(), c.given);
    ClearDevice();
    // A position away from the square, so that drawing which moved it along the sides would end
    // elsewhere and be caught.
    MoveTo(30, 40);
    DrawPoly(c.n, points);
    EXPECT_EQ(screen(0, 0, 7, 6), c.picture) << c.what;
    EXPECT_EQ(GetX(), 30) << c.what << ": the position does not move";
    // The list of coordinates draws the same.
    std::vector<std::int16_t> coordinates;
    // Flattens the points to X, Y pairs. The n passed below still counts points, not coordinates,
    // so 4 means eight numbers.
    for (const PointType& p : points) coordinates.insert(coordinates.end(), {p.X, p.Y});
    ClearDevice();
    DrawPoly(c.n, std::span<const std::int16_t>(coordinates));
    EXPECT_EQ(screen(0, 0, 7, 6), c.picture) << c.what << " from coordinates";
  }
}

TEST_F(DeviceTest, DrawPolyDrawsEachSideAsALineInTheLineStyle) {
  ASSERT_EQ(init_ok(), grOk);
  // Holds both shallow and steep sides, and ends where it began.
  const PointType zigzag[] = {{20, 30}, {200, 60}, {90, 220}, {400, 100}, {20, 30}};
  SetColor(13);
  for (const std::uint16_t style : {SolidLn, DottedLn, DashedLn})
    for (const std::uint16_t thickness : {NormWidth, ThickWidth}) {
      SetLineStyle(style, 0, thickness);
      ClearDevice();
      // Five points make four sides. Each is a Line of its own, so the dash pattern must begin in
      // DrawPoly's sides just as it does in separate lines.
      for (int i = 0; i + 1 < 5; ++i)
        Line(zigzag[i].X, zigzag[i].Y, zigzag[i + 1].X, zigzag[i + 1].Y);
      // A copy, since the page itself is cleared and drawn on again before the comparison.
      const auto lines = std::make_unique<Surface>(device().active());
      ClearDevice();
      DrawPoly(5, std::span<const PointType>(zigzag));
      EXPECT_EQ(device().active().pixels, lines->pixels) << style << " " << thickness;
    }
}

TEST_F(DeviceTest, SectorIsAnEllipticPieSliceReportingItsEnds) {
  ASSERT_EQ(init_ok(), grOk);
  SetColor(15);
  SetFillStyle(SolidFill, 4);
  // The arguments are the centre, the start and end angles, then the x and y radii. Angles turn
  // anticlockwise while y grows downwards, so 90 degrees lies at 150 - 20 = 130.
  Sector(200, 150, 0, 90, 60, 20);
  ArcCoordsType a{};
  GetArcCoords(a);
  EXPECT_EQ(a.X, 200);
  EXPECT_EQ(a.Y, 150);
  EXPECT_EQ(a.XStart, 260);  // angle 0: the end of the x radius
  EXPECT_EQ(a.YStart, 150);
  EXPECT_EQ(a.XEnd, 200);  // angle 90: the end of the y radius
  EXPECT_EQ(a.YEnd, 130);
  // Offsets 30 and 8 give (30/60)² + (8/20)² = 0.41, below 1 and so inside. Further down, offsets
  // 30 and 30 give 2.5, outside, though a circle of radius 60 would hold them.
  EXPECT_EQ(GetPixel(230, 142), 4) << "inside the quarter";
  EXPECT_EQ(GetPixel(230, 150), 15) << "on the radius along 0 degrees";
  EXPECT_EQ(GetPixel(200, 140), 15) << "on the radius along 90 degrees";
  EXPECT_EQ(GetPixel(230, 120), 0) << "within 60 of the centre but outside the ellipse";
  EXPECT_EQ(GetPixel(170, 142), 0) << "in the quarter the slice leaves out";
  EXPECT_EQ(GetPixel(230, 158), 0);
  // Equal radii: a PieSlice's pixels and ends.
  ClearDevice();
  Sector(300, 250, 30, 300, 70, 70);
  const auto sector = std::make_unique<Surface>(device().active());
  // The ends must be read before PieSlice draws, as they describe the latest arc. The two shapes
  // can match because the aspect ratio here is 1 to 1, which leaves PieSlice's y radius at 70.
  GetArcCoords(a);
  ClearDevice();
  PieSlice(300, 250, 30, 300, 70);
  ArcCoordsType b{};
  GetArcCoords(b);
  EXPECT_EQ(device().active().pixels, sector->pixels);
  EXPECT_EQ(a.XStart, b.XStart);
  EXPECT_EQ(a.YStart, b.YStart);
  EXPECT_EQ(a.XEnd, b.XEnd);
  EXPECT_EQ(a.YEnd, b.YEnd);
}

// The front x 2..6, y 4..8 in colour E with its inside in 2; the back up
// and to the right by the depth.
TEST_F(DeviceTest, Bar3DFillsTheFrontsInsideOutlinesItAndDrawsTheSideAndTop) {
  ASSERT_EQ(init_ok(), grOk);
  // Rows y 4 to 9 of the window, which starts at y 1; with_back puts the three rows above them.
  const std::vector<std::string> front = {
      "0EEEEE000", "0E222E000", "0E222E000", "0E222E000", "0EEEEE000", "000000000",
  };
  // Takes the rows by value, so the insertion grows its own copy into the full nine rows.
  auto with_back = [&](std::vector<std::string> back) {
    back.insert(back.end(), front.begin(), front.end());
    return back;
  };
  struct BarCase {
    const char* what;
    // The back is the front moved by (depth, -depth): with depth 2 the corner (6, 4) goes to (8,
    // 2). A bar from x 2 to 3 is all outline, as its inside would run from 3 to 2.
    int x1, y1, x2, y2, depth;
    bool top;
    std::vector<std::string> picture;  // x 1..9, y 1..9
  } cases[] = {
      {"side and top",
       2,
       4,
       6,
       8,
       2,
       true,
       {"000000000", "000EEEEE0", "00E000EE0", "0EEEEE0E0", "0E222E0E0", "0E222E0E0", "0E222EE00",
        "0EEEEE000", "000000000"}},
      {"corners the other way round",
       6,
       8,
       2,
       4,
       2,
       true,
       {"000000000", "000EEEEE0", "00E000EE0", "0EEEEE0E0", "0E222E0E0", "0E222E0E0", "0E222EE00",
        "0EEEEE000", "000000000"}},
      {"side only",
       2,
       4,
       6,
       8,
       2,
       false,
       {"000000000", "0000000E0", "000000EE0", "0EEEEE0E0", "0E222E0E0", "0E222E0E0", "0E222EE00",
        "0EEEEE000", "000000000"}},
      {"no depth: an outlined bar", 2, 4, 6, 8, 0, true,
       with_back({"000000000", "000000000", "000000000"})},
      {"a negative depth draws no back", 2, 4, 6, 8, -2, true,
       with_back({"000000000", "000000000", "000000000"})},
      {"two wide: no inside",
       2,
       4,
       3,
       8,
       0,
       false,
       {"000000000", "000000000", "000000000", "0EE000000", "0EE000000", "0EE000000", "0EE000000",
        "0EE000000", "000000000"}},
  };
  SetColor(14);
  SetFillStyle(SolidFill, 2);
  for (const BarCase& c : cases) {
    ClearDevice();
    Bar3D(c.x1, c.y1, c.x2, c.y2, c.depth, c.top);
    EXPECT_EQ(screen(1, 1, 9, 9), c.picture) << c.what;
  }
}

TEST_F(DeviceTest, TheAspectRatioSetsTheYRadiusOfCirclesArcsAndPieSlices) {
  ASSERT_EQ(init_ok(), grOk);
  std::uint16_t x_asp = 0, y_asp = 0;
  GetAspectRatio(x_asp, y_asp);
  EXPECT_EQ(x_asp, 10000);
  EXPECT_EQ(y_asp, 10000);
  SetFillStyle(SolidFill, 6);
  // At 7292 / 10000: 20 down 15 (14.58), 40 down 29 (29.17), 25 down 18
  // (18.23). Each drawn with the aspect and as the ellipse it makes.
  struct AspectCase {
    const char* what;
    // The second call gets its y radius already scaled by hand. FillEllipse of 25 and 24 and
    // Ellipse of 30 and 30 keep their radii, so those pairs are the same call twice.
    std::function<void()> with_aspect, as_ellipse;
  } cases[] = {
      {"Circle", [] { Circle(100, 100, 20); }, [] { Ellipse(100, 100, 0, 360, 20, 15); }},
      {"Arc", [] { Arc(100, 100, 30, 200, 40); }, [] { Ellipse(100, 100, 30, 200, 40, 29); }},
      {"PieSlice", [] { PieSlice(100, 100, 30, 200, 40); },
       [] { Sector(100, 100, 30, 200, 40, 29); }},
      {"FillEllipse of equal radii", [] { FillEllipse(100, 100, 25, 25); },
       [] { FillEllipse(100, 100, 25, 18); }},
      {"FillEllipse of other radii", [] { FillEllipse(100, 100, 25, 24); },
       [] { FillEllipse(100, 100, 25, 24); }},
      {"Ellipse", [] { Ellipse(100, 100, 0, 360, 30, 30); },
       [] { Ellipse(100, 100, 0, 360, 30, 30); }},
  };
  for (const AspectCase& c : cases) {
    // Back to 1 to 1 for the reference, since the case before left 7292 in force and a FillEllipse
    // of equal radii would be scaled by it.
    SetAspectRatio(10000, 10000);
    ClearDevice();
    c.as_ellipse();
    ArcCoordsType want{};
    GetArcCoords(want);
    const auto ellipse = std::make_unique<Surface>(device().active());
    SetAspectRatio(7292, 10000);
    ClearDevice();
    c.with_aspect();
    ArcCoordsType got{};
    GetArcCoords(got);
    EXPECT_EQ(device().active().pixels, ellipse->pixels) << c.what;
    // The reported ends must use the scaled radius too: the Arc's start at 30 degrees lies about
    // 14.5 above the centre, not 20. The x ends do not depend on the ratio.
    EXPECT_EQ(got.YStart, want.YStart) << c.what;
    EXPECT_EQ(got.YEnd, want.YEnd) << c.what;
  }
  GetAspectRatio(x_asp, y_asp);
  EXPECT_EQ(x_asp, 7292);
  EXPECT_EQ(y_asp, 10000);
}

TEST(Aspect, TheDefaultFollowsTheLinesAndTheYRadiusIsRoundedHalvesAwayFromZero) {
  EXPECT_EQ(default_x_aspect(480), 10000);
  // The lines as a share of 480, times 10000, rounded to the nearest: 350 / 480 * 10000.
  EXPECT_EQ(default_x_aspect(350), 7292);  // 7291.67
  EXPECT_EQ(default_x_aspect(200), 4167);  // 4166.67
  struct RadiusCase {
    int radius;
    std::uint16_t x_asp, y_asp;
    int down;
  } cases[] = {
      {20, 7292, 10000, 15},
      {2, 7500, 10000, 2},  // 1.5
      {-2, 7500, 10000, -2},
      {1, 4999, 10000, 0},
      {100, 10000, 10000, 100},
      {7, 3, 2, 11},  // 10.5, an odd y aspect
      {2, 1, 3, 1},
      {1, 1, 3, 0},
      {0, 65535, 1, 0},
      {INT_MAX, 65535, 1, INT_MAX},
      {INT_MIN, 65535, 1, INT_MIN},
      {INT_MIN, 9, 9, INT_MIN},
      {INT_MAX, 1, 65535, 32768},  // 32768.49999
  };
  // The extreme rows need a product wider than 32 bits, as INT_MAX * 65535 is about 1.4e14, and a
  // result held to the int range. INT_MAX / 65535 leaves the remainder 32767, just under half, so
  // it rounds down to 32768; single precision would see 32768.5 and give 32769.
  for (const RadiusCase& c : cases)
    EXPECT_EQ(circle_y_radius(c.radius, c.x_asp, c.y_asp), c.down)
        << c.radius << " * " << c.x_asp << " / " << c.y_asp;
}

}  // namespace
}  // namespace vga16
