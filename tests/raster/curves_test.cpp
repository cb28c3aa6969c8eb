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
using testing::count_value;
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

// A pen with no bit of its pattern set draws no outline: what these show is
// the inside alone.
const Pen kNoOutline{15, 0x0000, 1};

struct PolygonCase {
  const char* name;
  std::vector<Point> points;      // from (kCx, kCy)
  std::vector<std::string> rows;  // the 9 x 7 region at (kCx, kCy)
  long written;  // the count returned: a pixel where two spans meet is written twice
};

// Row y crosses the edges with min(y0, y1) <= y < max(y0, y1); the
// crossings, sorted, are taken in pairs, and each pair fills ceil(left) to
// floor(right).
const PolygonCase kPolygons[] = {
    {"triangle: the top edge's row is filled, the bottom vertex's is not",
     {{0, 0}, {8, 0}, {0, 4}},
     {"#########", "#######..", "#####....", "###......", ".........", ".........", "........."},
     24},
    {"fractions on the right round down: x = 0, 5/3, 10/3",
     {{0, 0}, {5, 3}, {0, 3}},
     {"#........", "##.......", "####.....", ".........", ".........", ".........", "........."},
     7},
    {"fractions on the left round up: x = 8, 19/3, 14/3",
     {{8, 0}, {8, 3}, {3, 3}},
     {"........#", ".......##", ".....####", ".........", ".........", ".........", "........."},
     7},
    {"edges that cross change places: a bow tie, even-odd; row 2 is two spans meeting at x = 3",
     {{0, 0}, {6, 4}, {6, 0}, {0, 4}},
     {"#.....#..", "##...##..", "#######..", "##...##..", ".........", ".........", "........."},
     18},
    {"edges that end part-way down: a notch from the top",
     {{0, 0}, {4, 3}, {8, 0}, {8, 6}, {0, 6}},
     {"#.......#", "##.....##", "###...###", "#########", "#########", "#########", "........."},
     39},
    {"edges that begin part-way down: a notch from the bottom; row 3 is two spans meeting",
     {{0, 0}, {8, 0}, {8, 6}, {4, 3}, {0, 6}},
     {"#########", "#########", "#########", "#########", "###...###", "##.....##", "........."},
     47},
};

TEST(FilledShapes, FillPolygonFillsBetweenPairsOfCrossings) {
  for (const PolygonCase& c : kPolygons) {
    auto s = blank_surface();
    std::vector<Point> points;
    for (const Point& q : c.points) points.push_back({kCx + q.x, kCy + q.y});
    const long written = PolygonFiller().fill(*s, points, 4, kNoOutline);
    EXPECT_EQ(picture(*s, kCx, kCy, 9, 7), c.rows) << c.name;
    long inside = 0;
    int x1 = kScreenWidth, y1 = kScreenHeight, x2 = -1, y2 = -1;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x)
        if (c.rows[y][x] == '#') {
          ++inside;
          x1 = std::min(x1, kCx + x);
          y1 = std::min(y1, kCy + y);
          x2 = std::max(x2, kCx + x);
          y2 = std::max(y2, kCy + y);
        }
    EXPECT_EQ(count_value(*s, 4), inside) << c.name << ": nothing outside the region";
    EXPECT_EQ(written, c.written) << c.name;
    EXPECT_EQ(s->changed.x1, x1) << c.name;
    EXPECT_EQ(s->changed.y1, y1) << c.name;
    EXPECT_EQ(s->changed.x2, x2) << c.name;
    EXPECT_EQ(s->changed.y2, y2) << c.name;
  }
}

TEST(FilledShapes, FillPolygonWritesSpansOfEveryLengthAtEveryAlignment) {
  // Row y of the triangle (x0, 0), (x0 + 480, 480), (x0, 480) is x0 .. x0 + y:
  // every length from 1 to 480 pixels, from 16 starting columns, over a
  // picture that shows any pixel written beside a span.
  auto s = blank_surface();
  for (int x0 = 0; x0 < 16; ++x0) {
    bar(*s, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 9);
    const Point points[] = {{x0, 0}, {x0 + 480, 480}, {x0, 480}};
    EXPECT_EQ(PolygonFiller().fill(*s, points, 4, kNoOutline), 480L * 481 / 2) << x0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        ASSERT_EQ(s->row(y)[x], x >= x0 && x <= x0 + y ? 4 : 9)
            << "from column " << x0 << ": " << x << ", " << y;
  }
}

struct PieCase {
  const char* name;
  int cx, cy, start, end, radius;
  int y_radius = -1;  // a slice of the ellipse of radii radius, y_radius; the circle's when -1
  int down() const { return y_radius < 0 ? radius : y_radius; }
};

// Wedges of every shape: reflex, thin, through 0 and 180 degrees, on the
// axes and diagonals, a half turn; centres near a corner and off the screen,
// where the boundary rays cross the rows outside the screen; and a radius
// far beyond the screen.
const PieCase kPies[] = {
    {"reflex", 320, 240, 30, 300, 60},
    {"first octant", 320, 240, 0, 45, 60},
    {"through 180", 320, 240, 100, 260, 60},
    {"below only", 320, 240, 200, 340, 60},
    {"through 0", 320, 240, 350, 10, 60},
    {"half on the axis", 320, 240, 90, 270, 60},
    {"half on diagonals", 320, 240, 45, 225, 60},
    {"three quarters", 320, 240, 270, 180, 60},
    {"sliver", 320, 240, 5, 6, 60},
    {"corner", 10, 470, 120, 300, 100},
    {"centre left of the screen", -60, 240, -50, 50, 200},
    {"centre right of the screen", 700, 100, 150, 210, 300},
    {"huge radius", 320, 100240, 90, 91, 100200},
};

// The inside of a pie slice is the part of the disc within the arc's
// angles: every pixel well inside both (more than 2 pixels from the curve
// and from the two boundary rays, where outline and radii are drawn) has the
// fill colour, and every pixel well outside the wedge is left alone.
TEST(FilledShapes, PieSliceFillsTheDiscWithinItsAngles) {
  constexpr std::uint8_t kFill = 4;
  constexpr double kMargin = 2.0;
  const double degree = std::acos(-1.0) / 180;
  for (const PieCase& c : kPies) {
    auto s = blank_surface();
    pie_slice(*s, c.cx, c.cy, c.start, c.end, c.radius, kFill, kThin);
    const double length = ((c.end - c.start) % 360 + 360) % 360;
    // Distance of (x, y) from the nearer boundary ray (a half line).
    const double ray_x[2] = {std::cos(c.start * degree), std::cos(c.end * degree)};
    const double ray_y[2] = {std::sin(c.start * degree), std::sin(c.end * degree)};
    auto from_rays = [&](double x, double y) {
      double d = std::hypot(x, y);
      for (int i = 0; i < 2; ++i)
        if (x * ray_x[i] + y * ray_y[i] > 0) d = std::min(d, std::abs(x * ray_y[i] - y * ray_x[i]));
      return d;
    };
    long inside = 0, outside = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const double dx = x - c.cx, dy_up = c.cy - y;  // counter-clockwise, y up
        if (from_rays(dx, dy_up) <= kMargin) continue;
        double offset = std::atan2(dy_up, dx) / degree - c.start;
        offset = std::fmod(std::fmod(offset, 360.0) + 360.0, 360.0);
        const double distance = std::hypot(dx, dy_up);
        if (offset < length && distance < c.radius - kMargin) {
          ++inside;
          ASSERT_EQ(s->row(y)[x], kFill) << c.name << ": inside at " << x << ", " << y;
        } else if (offset > length || distance > c.radius + kMargin) {
          ++outside;
          ASSERT_EQ(s->row(y)[x], 0) << c.name << ": outside at " << x << ", " << y;
        }
      }
    // Each case has pixels of both kinds on the screen (the sliver's wedge is
    // too thin to hold any well inside).
    EXPECT_GT(outside, 0) << c.name;
    if (length > 1) {
      EXPECT_GT(inside, 0) << c.name;
    }
  }
}

// Exact pies: the inside is the filled disc's (or ellipse's) inside (what
// fill_ellipse fills) limited to the pixels whose angle from the centre
// (parametric on an ellipse: that of (dx b, dy a)) lies within the arc, rays
// included, and the centre; the outline (arc and the two radii to
// its reported ends) is drawn over it. The count is the inside's pixels plus
// the outline's, and the changed rectangle holds both.
const PieCase kExactPies[] = {
    {"first octant: a diagonal ray above the centre", 320, 240, 0, 45, 150},
    {"reflex: rays off the lattice, one above and one below", 320, 240, 30, 300, 150},
    {"both rays above the centre", 320, 240, 20, 70, 150},
    {"both rays below the centre", 320, 240, 200, 340, 150},
    {"reflex, both rays above the centre", 320, 240, 70, 20, 150},
    {"reflex, both rays below the centre", 320, 240, 340, 200, 150},
    {"half turn on the diagonals", 320, 240, 45, 225, 120},
    {"reflex on the diagonals, a ray on a row's last pixel", 320, 240, 135, 45, 149},
    {"upright rays", 320, 240, 90, 270, 100},
    {"through 0", 320, 240, 300, 30, 150},
    {"narrow, beside a diagonal", 320, 240, 44, 46, 200},
    {"small", 320, 240, 30, 300, 3},
    {"centre left of the screen", -60, 240, -50, 50, 200},
    {"centre above the screen", 320, -40, 200, 330, 300},
    {"clipped at the bottom right", 600, 450, 0, 135, 250},
    {"largest radius of the stored quarter", 320, 240, 10, 100, 1023},
    {"one beyond it", 320, 240, 10, 100, 1024},
    {"wide ellipse, reflex", 320, 240, 30, 300, 200, 70},
    {"tall ellipse through 0", 320, 240, 300, 30, 60, 210},
    {"wide ellipse on the diagonals", 320, 240, 45, 225, 150, 50},
    {"radii with a common factor, upright rays", 320, 240, 90, 270, 120, 90},
    {"flat ellipse beside the axis", 320, 240, 170, 200, 250, 4},
    {"ellipse clipped at the top left", 20, 10, 200, 350, 300, 120},
};

TEST(FilledShapes, PieSliceIsTheDiscsInsideWithinItsAnglesUnderItsOutline) {
  constexpr std::uint8_t kFill = 4;
  const long double degree = std::acos(-1.0L) / 180;
  for (const PieCase& c : kExactPies) {
    auto disc = blank_surface();
    fill_ellipse(*disc, c.cx, c.cy, c.radius, c.down(), kFill, kThin);
    auto outline = blank_surface();
    ArcEnds arc_ends{};
    long expected =
        ellipse_arc(*outline, c.cx, c.cy, c.start, c.end, c.radius, c.down(), kThin, &arc_ends);
    expected += line(*outline, c.cx, c.cy, arc_ends.x_start, arc_ends.y_start, kThin);
    expected += line(*outline, c.cx, c.cy, arc_ends.x_end, arc_ends.y_end, kThin);
    ChangedRect box = outline->changed;

    auto s = blank_surface();
    ArcEnds ends{};
    const long written =
        pie_slice(*s, c.cx, c.cy, c.start, c.end, c.radius, c.down(), kFill, kThin, &ends);
    const long double length = ((c.end - c.start) % 360 + 360) % 360;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const long double dx = static_cast<long double>(x - c.cx) * c.down(),
                          dy_up = static_cast<long double>(c.cy - y) * c.radius;
        long double offset = std::atan2(dy_up, dx) / degree - c.start;
        offset = std::fmod(std::fmod(offset, 360.0L) + 360.0L, 360.0L);
        // No pixel this near the screen comes within 1e-9 degrees of a ray
        // it is not on.
        const bool in_angle =
            offset <= length + 1e-9L || offset >= 360 - 1e-9L || (dx == 0 && dy_up == 0);
        const bool inside = disc->row(y)[x] == kFill && in_angle;
        if (inside) {
          ++expected;
          box.add(x, y, x, y);
        }
        const std::uint8_t want = outline->row(y)[x] != 0 ? outline->row(y)[x] : inside ? kFill : 0;
        ASSERT_EQ(s->row(y)[x], want) << c.name << ": at " << x << ", " << y;
      }
    EXPECT_EQ(written, expected) << c.name;
    EXPECT_EQ(s->changed.x1, box.x1) << c.name;
    EXPECT_EQ(s->changed.y1, box.y1) << c.name;
    EXPECT_EQ(s->changed.x2, box.x2) << c.name;
    EXPECT_EQ(s->changed.y2, box.y2) << c.name;
    EXPECT_EQ(ends.x_start, arc_ends.x_start) << c.name;
    EXPECT_EQ(ends.y_start, arc_ends.y_start) << c.name;
    EXPECT_EQ(ends.x_end, arc_ends.x_end) << c.name;
    EXPECT_EQ(ends.y_end, arc_ends.y_end) << c.name;
  }
}

}  // namespace
}  // namespace vga16::raster
