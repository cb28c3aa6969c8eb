// Circles, arcs and ellipses: hand-worked small circles, the angle rules of
// arcs (counter-clockwise from 3 o'clock, through 0 degrees, whole turns),
// the ends an arc reports, thick curves and the filled shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "pixels.hpp"

namespace vga16::raster {
namespace {

using testing::blank_surface;
using testing::picture;
using testing::set_pixels;

constexpr int kCx = 50, kCy = 50;
const Pen kThin{15, kSolidPattern, 1};

struct CircleCase {
  int radius;
  std::vector<std::string> rows;  // the (2r + 1) square around the centre
};

// Each octant takes the pixel nearest the ideal circle: for r = 5 the
// columns 0..3 have heights sqrt(25 - x^2) = 5, 4.9, 4.6, 4 and the rows
// 0..2 widths 5, 4.9, 4.6.
const CircleCase kCircles[] = {
    {1, {".#.", "#.#", ".#."}},
    {2, {".###.", "#...#", "#...#", "#...#", ".###."}},
    {3, {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}},
    {4,
     {"...###...", "..#...#..", ".#.....#.", "#.......#", "#.......#", "#.......#", ".#.....#.",
      "..#...#..", "...###..."}},
    {5,
     {"...#####...", "..#.....#..", ".#.......#.", "#.........#", "#.........#", "#.........#",
      "#.........#", "#.........#", ".#.......#.", "..#.....#..", "...#####..."}},
};

TEST(Circle, SmallRadiiHaveTheirHandWorkedPixels) {
  for (const CircleCase& c : kCircles) {
    auto s = blank_surface();
    ellipse_arc(*s, kCx, kCy, 0, 360, c.radius, c.radius, kThin);
    const int side = 2 * c.radius + 1;
    EXPECT_EQ(picture(*s, kCx - c.radius, kCy - c.radius, side, side), c.rows)
        << "radius " << c.radius;
    // and nothing outside that square
    std::size_t count = 0;
    for (const auto& row : c.rows) count += std::count(row.begin(), row.end(), '#');
    EXPECT_EQ(set_pixels(*s).size(), count) << "radius " << c.radius;
  }
}

TEST(Circle, ZeroRadiusIsTheCentrePixel) {
  auto s = blank_surface();
  ellipse_arc(*s, kCx, kCy, 0, 360, 0, 0, kThin);
  EXPECT_EQ(set_pixels(*s), (testing::PointSet{{kCx, kCy}}));
}

// The angle of pixel (x, y) around the centre, counter-clockwise from 3
// o'clock on the screen (y grows downwards), in [0, 360).
double angle_of(int x, int y) {
  double a = std::atan2(-(y - kCy), x - kCx) * 180.0 / 3.14159265358979323846;
  return a < 0 ? a + 360.0 : a;
}

struct ArcCase {
  const char* name;
  int start, end;
  double from, length;  // the pixels' angles lie in [from, from + length] (mod 360)
};

const ArcCase kArcs[] = {
    {"360 to 180 is the upper half", 360, 180, 0, 180},
    {"150 to 10 runs through 0", 150, 10, 150, 220},
    {"315 to 45 crosses 0", 315, 45, 315, 90},
    {"-90 to 0 is the lower right quarter", -90, 0, 270, 90},
    {"450 to 540 is the upper left quarter", 450, 540, 90, 90},
    {"45 to 135 reaches neither axis end", 45, 135, 45, 90},
    {"200 to 340 stays below the centre", 200, 340, 200, 140},
    {"0 to 360 is whole", 0, 360, 0, 360},
    {"90 to 810 is whole", 90, 810, 0, 360},
};

TEST(Arc, RunsCounterClockwiseFromStartToEndModulo360) {
  constexpr int r = 30;
  for (const ArcCase& c : kArcs) {
    auto s = blank_surface(), whole = blank_surface();
    ellipse_arc(*s, kCx, kCy, c.start, c.end, r, r, kThin);
    ellipse_arc(*whole, kCx, kCy, 0, 360, r, r, kThin);
    // Every pixel of the arc is a circle pixel within the range, and every
    // circle pixel clearly inside the range is drawn.
    for (int y = 0; y < 2 * kCy + 1; ++y)
      for (int x = 0; x < 2 * kCx + 1; ++x) {
        double off = std::fmod(angle_of(x, y) - c.from + 720.0, 360.0);
        const bool on_circle = get_pixel(*whole, x, y) != 0;
        const bool drawn = get_pixel(*s, x, y) != 0;
        if (drawn) {
          EXPECT_TRUE(on_circle) << c.name << " at (" << x << ", " << y << ")";
          EXPECT_TRUE(c.length >= 360 || off <= c.length + 2 || off >= 358)
              << c.name << ": pixel at angle " << angle_of(x, y);
        } else if (on_circle && off > 2 && off < c.length - 2) {
          ADD_FAILURE() << c.name << ": missing the pixel at angle " << angle_of(x, y);
        }
      }
  }
}

TEST(Arc, ThroughZeroDegreesHasTheHandWorkedPixels) {
  // The r = 5 circle's pixels at angles within 315..45: x = 5 for y offsets
  // -2..2 (0, +-11.3, +-21.8 degrees) and (4, +-3) at +-36.9; (3, +-4) lies
  // at +-53.1 and is left out.
  auto s = blank_surface();
  ellipse_arc(*s, kCx, kCy, 315, 45, 5, 5, kThin);
  EXPECT_EQ(picture(*s, kCx + 2, kCy - 4, 4, 9), (std::vector<std::string>{
                                                     "....",
                                                     "..#.",
                                                     "...#",
                                                     "...#",
                                                     "...#",
                                                     "...#",
                                                     "...#",
                                                     "..#.",
                                                     "....",
                                                 }));
  EXPECT_EQ(set_pixels(*s).size(), 7u);
}

TEST(Arc, PixelsExactlyOnItsRaysBelongToIt) {
  // The r = 7 circle's quarter is (0, 7) (1, 7) (2, 7) (3, 6) (4, 6) (5, 5)
  // (6, 4) ...; (5, 5) lies exactly on 45 degrees and its mirror image on
  // 135, so both are drawn, and they are the arc's ends.
  auto s = blank_surface();
  ArcEnds ends{};
  ellipse_arc(*s, kCx, kCy, 45, 135, 7, 7, kThin, &ends);
  EXPECT_EQ(picture(*s, kCx - 5, kCy - 7, 11, 3), (std::vector<std::string>{
                                                      "...#####...",
                                                      ".##.....##.",
                                                      "#.........#",
                                                  }));
  EXPECT_EQ(set_pixels(*s).size(), 11u);
  EXPECT_EQ(ends.x_start, kCx + 5);
  EXPECT_EQ(ends.y_start, kCy - 5);
  EXPECT_EQ(ends.x_end, kCx - 5);
  EXPECT_EQ(ends.y_end, kCy - 5);
}

TEST(Arc, ReportsItsFirstAndLastPixel) {
  struct EndsCase {
    int start, end, radius;
  } cases[] = {{150, 10, 40},  {360, 180, 25}, {0, 90, 60},   {30, 300, 7},
               {-45, 45, 100}, {45, 135, 230}, {200, 340, 50}};
  for (const auto& c : cases) {
    auto s = blank_surface();
    ArcEnds ends{};
    ellipse_arc(*s, 320, 240, c.start, c.end, c.radius, c.radius, kThin, &ends);
    const double a = c.start * 3.14159265358979323846 / 180,
                 b = c.end * 3.14159265358979323846 / 180;
    EXPECT_NEAR(ends.x_start, 320 + c.radius * std::cos(a), 1.0) << c.start << ".." << c.end;
    EXPECT_NEAR(ends.y_start, 240 - c.radius * std::sin(a), 1.0) << c.start << ".." << c.end;
    EXPECT_NEAR(ends.x_end, 320 + c.radius * std::cos(b), 1.0) << c.start << ".." << c.end;
    EXPECT_NEAR(ends.y_end, 240 - c.radius * std::sin(b), 1.0) << c.start << ".." << c.end;
    // The ends are pixels of the arc itself.
    EXPECT_NE(get_pixel(*s, ends.x_start, ends.y_start), 0);
    EXPECT_NE(get_pixel(*s, ends.x_end, ends.y_end), 0);
  }
}

TEST(Ellipse, FollowsTheIdealCurveAndItsAxes) {
  struct Radii {
    int rx, ry;
  } cases[] = {{1, 3}, {7, 2}, {20, 8}, {60, 150}, {200, 30}, {3, 0}, {0, 4}};
  for (const auto& c : cases) {
    auto s = blank_surface();
    ellipse_arc(*s, 320, 240, 0, 360, c.rx, c.ry, kThin);
    // The four axis ends are drawn, nothing lies outside the bounding box,
    // and every pixel lies within a pixel of the ideal curve.
    EXPECT_NE(get_pixel(*s, 320 + c.rx, 240), 0) << c.rx << "x" << c.ry;
    EXPECT_NE(get_pixel(*s, 320 - c.rx, 240), 0) << c.rx << "x" << c.ry;
    EXPECT_NE(get_pixel(*s, 320, 240 - c.ry), 0) << c.rx << "x" << c.ry;
    EXPECT_NE(get_pixel(*s, 320, 240 + c.ry), 0) << c.rx << "x" << c.ry;
    for (const auto& [x, y] : set_pixels(*s, 320, 240)) {
      ASSERT_LE(std::abs(x), c.rx);
      ASSERT_LE(std::abs(y), c.ry);
      if (c.rx == 0 || c.ry == 0) continue;
      // The curve passes within one pixel: some point of the 3 x 3 block
      // around the pixel lies on each side of the ellipse (or on it).
      bool inside = false, outside = false;
      for (double ddx : {-1.0, 0.0, 1.0})
        for (double ddy : {-1.0, 0.0, 1.0}) {
          const double u = (x + ddx) / c.rx, v = (y + ddy) / c.ry;
          (u * u + v * v <= 1.0 ? inside : outside) = true;
        }
      ASSERT_TRUE(inside && outside) << c.rx << "x" << c.ry << " pixel " << x << ", " << y;
    }
  }
}

TEST(Curves, ThickOutlinesCoverTheThinOneAndItsNeighbours) {
  struct Shape {
    const char* name;
    int start, end, rx, ry;
  } shapes[] = {{"circle", 0, 360, 20, 20}, {"ellipse", 0, 360, 40, 15}, {"arc", 45, 225, 30, 30}};
  for (const auto& sh : shapes) {
    auto thin = blank_surface(), thick = blank_surface();
    ellipse_arc(*thin, 320, 240, sh.start, sh.end, sh.rx, sh.ry, kThin);
    ellipse_arc(*thick, 320, 240, sh.start, sh.end, sh.rx, sh.ry, Pen{15, kSolidPattern, 3});
    for (const auto& [x, y] : set_pixels(*thin))
      ASSERT_NE(get_pixel(*thick, x, y), 0) << sh.name << " at " << x << ", " << y;
    // A pixel inside and outside the thin outline on the top (the arc
    // includes 90 degrees).
    EXPECT_NE(get_pixel(*thick, 320, 240 - sh.ry - 1), 0) << sh.name;
    EXPECT_NE(get_pixel(*thick, 320, 240 - sh.ry + 1), 0) << sh.name;
    EXPECT_GT(set_pixels(*thick).size(), 2 * set_pixels(*thin).size()) << sh.name;
  }
}

TEST(FilledShapes, FillEllipseFillsInsideItsOutline) {
  auto s = blank_surface();
  fill_ellipse(*s, kCx, kCy, 4, 2, 3, Pen{15, kSolidPattern, 1});
  // The outline in 15 (values shown as digits), the inside in 3.
  std::vector<std::string> rows;
  for (int y = kCy - 3; y <= kCy + 3; ++y) {
    std::string row;
    for (int x = kCx - 5; x <= kCx + 5; ++x) {
      const int v = get_pixel(*s, x, y);
      row += v == 0 ? '.' : v == 15 ? 'o' : static_cast<char>('0' + v);
    }
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "...........",
                      "...ooooo...",
                      "..o33333o..",
                      ".o3333333o.",
                      "..o33333o..",
                      "...ooooo...",
                      "...........",
                  }));
}

TEST(FilledShapes, PieSliceIsArcTwoRadiiAndTheInsideBetween) {
  auto s = blank_surface();
  ArcEnds ends{};
  pie_slice(*s, 320, 240, 0, 90, 30, 4, Pen{15, kSolidPattern, 1}, &ends);
  EXPECT_EQ(get_pixel(*s, 330, 230), 4);  // inside the quarter
  EXPECT_EQ(get_pixel(*s, 310, 230), 0);  // the next quarter
  EXPECT_EQ(get_pixel(*s, 330, 250), 0);  // the quarter below
  for (int i = 0; i <= 30; ++i) {
    EXPECT_EQ(get_pixel(*s, 320 + i, 240), 15) << "radius along 0 degrees";
    EXPECT_EQ(get_pixel(*s, 320, 240 - i), 15) << "radius along 90 degrees";
  }
  EXPECT_EQ(ends.x_start, 350);
  EXPECT_EQ(ends.y_start, 240);
  EXPECT_EQ(ends.x_end, 320);
  EXPECT_EQ(ends.y_end, 210);
}

}  // namespace
}  // namespace vga16::raster
