// Coordinates far off the screen, through the 16-bit range and beyond:
// every operation clips exactly what lies on the screen, never wraps a far
// coordinate onto it and never crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "pixels.hpp"

namespace vga16::raster {
namespace {

using testing::blank_surface;
using testing::count_value;
using testing::PointSet;
using testing::set_pixels;

const Pen kThin{15, kSolidPattern, 1};

TEST(Clipping, LinesBetweenFarPointsDrawExactlyTheirVisiblePart) {
  struct FarLine {
    const char* name;
    int x1, y1, x2, y2;
    PointSet (*expected)();
  } cases[] = {
      {"16-bit diagonal", -32768, -32768, 32767, 32767,
       [] {
         PointSet p;
         for (int i = 0; i < kScreenHeight; ++i) p.insert({i, i});
         return p;
       }},
      {"int-range row", INT_MIN, 7, INT_MAX, 7,
       [] {
         PointSet p;
         for (int x = 0; x < kScreenWidth; ++x) p.insert({x, 7});
         return p;
       }},
      {"int-range column", 639, INT_MAX, 639, INT_MIN,
       [] {
         PointSet p;
         for (int y = 0; y < kScreenHeight; ++y) p.insert({639, y});
         return p;
       }},
      // slope 1/1000: y = (x + 100000) / 1000 rounded; y 100 at x 0, 101
      // from x 500 (an exact half rounds to the smaller row).
      {"long shallow line", -100000, 0, 900000, 1000,
       [] {
         PointSet p;
         for (int x = 0; x < kScreenWidth; ++x) p.insert({x, x <= 500 ? 100 : 101});
         return p;
       }},
      {"wholly above", -40000, -1, 40000, -1, [] { return PointSet{}; }},
      {"wholly left, steep", -1, -40000, -5, 40000, [] { return PointSet{}; }},
      {"past a corner", 700, -100, -100, 700,
       [] {
         PointSet p;  // x + y = 600
         for (int x = 121; x <= 600; ++x) p.insert({x, 600 - x});
         return p;
       }},
  };
  for (const auto& c : cases) {
    for (int thickness : {1}) {
      auto s = blank_surface();
      line(*s, c.x1, c.y1, c.x2, c.y2, Pen{15, kSolidPattern, thickness});
      EXPECT_EQ(set_pixels(*s), c.expected()) << c.name;
    }
  }
}

TEST(Clipping, AShapeAcrossAnEdgeDrawsTheOnScreenPixelsOfTheWholeShape) {
  // The same shape moved wholly onto the screen shows all of it; moved back,
  // its pixels that fall on the screen are what the clipped shape must draw
  // (the pixel rules depend only on offsets between whole coordinates).
  struct Shape {
    const char* name;
    void (*draw)(Surface&, int dx, int dy, std::mt19937& params);
  } shapes[] = {
      {"line",
       [](Surface& s, int dx, int dy, std::mt19937& r) {
         const int t = r() % 2 ? 3 : 1;
         const std::uint16_t pattern = r() % 3 ? kSolidPattern : kDottedPattern;
         const int x1 = static_cast<int>(r() % 121) - 60, y1 = static_cast<int>(r() % 121) - 60;
         const int x2 = static_cast<int>(r() % 121) - 60, y2 = static_cast<int>(r() % 121) - 60;
         line(s, x1 + dx, y1 + dy, x2 + dx, y2 + dy, Pen{15, pattern, t});
       }},
      {"arc",
       [](Surface& s, int dx, int dy, std::mt19937& r) {
         const int t = r() % 2 ? 3 : 1;
         const int start = static_cast<int>(r() % 720) - 360,
                   end = static_cast<int>(r() % 720) - 360;
         const int rx = static_cast<int>(r() % 70), ry = static_cast<int>(r() % 70);
         ellipse_arc(s, dx, dy, start, end, rx, ry, Pen{15, kSolidPattern, t});
       }},
      {"pie slice",
       [](Surface& s, int dx, int dy, std::mt19937& r) {
         const int start = static_cast<int>(r() % 360), end = static_cast<int>(r() % 360);
         pie_slice(s, dx, dy, start, end, static_cast<int>(r() % 70), 4, Pen{15, kSolidPattern, 1});
       }},
      {"filled ellipse",
       [](Surface& s, int dx, int dy, std::mt19937& r) {
         const int rx = static_cast<int>(r() % 70), ry = static_cast<int>(r() % 70);
         fill_ellipse(s, dx, dy, rx, ry, 4, Pen{15, kSolidPattern, r() % 2 ? 3 : 1});
       }},
      {"polygon",
       [](Surface& s, int dx, int dy, std::mt19937& r) {
         Point points[6];
         const std::size_t n = 3 + r() % 4;
         for (std::size_t k = 0; k < n; ++k)
           points[k] = {static_cast<int>(r() % 121) - 60 + dx,
                        static_cast<int>(r() % 121) - 60 + dy};
         PolygonFiller().fill(s, std::span<const Point>(points, n), 4,
                              Pen{15, kSolidPattern, r() % 2 ? 3 : 1});
       }},
      {"bar",
       [](Surface& s, int dx, int dy, std::mt19937& r) {
         const int x1 = static_cast<int>(r() % 121) - 60, y1 = static_cast<int>(r() % 121) - 60;
         const int x2 = static_cast<int>(r() % 121) - 60, y2 = static_cast<int>(r() % 121) - 60;
         bar(s, x1 + dx, y1 + dy, x2 + dx, y2 + dy, 4);
       }},
  };
  const Point anchors[] = {{0, 0},   {639, 0}, {0, 479},   {639, 479},
                           {320, 0}, {0, 240}, {639, 240}, {320, 479}};
  auto clipped = blank_surface(), whole = blank_surface(), expected = blank_surface();
  for (const Shape& shape : shapes)
    for (int i = 0; i < 160; ++i) {
      const Point a = anchors[i % 8];
      const unsigned seed = static_cast<unsigned>(i * 31 + 7);
      clear(*clipped);
      clear(*whole);
      std::mt19937 first(seed), second(seed);
      shape.draw(*clipped, a.x, a.y, first);
      shape.draw(*whole, 320, 240, second);
      // The whole shape moved back by (a.x - 320, a.y - 240), cut to the screen.
      clear(*expected);
      const int shift_x = a.x - 320, shift_y = a.y - 240;
      const int xa = std::max(0, shift_x), xb = std::min(kScreenWidth, kScreenWidth + shift_x);
      for (int y = std::max(0, shift_y); y < std::min(kScreenHeight, kScreenHeight + shift_y); ++y)
        std::copy(whole->row(y - shift_y) + (xa - shift_x),
                  whole->row(y - shift_y) + (xb - shift_x), expected->row(y) + xa);
      const bool same = clipped->pixels == expected->pixels;
      ASSERT_TRUE(same) << shape.name << " at " << a.x << ", " << a.y << ", case " << i;
    }
}

const int kFar[] = {INT_MIN, -2000000000, -70000, -32768, 32767, 70000, 2000000000, INT_MAX};

TEST(Clipping, SmallShapesAtFarCentresDrawNothing) {
  FloodFiller filler;
  auto s = blank_surface();
  constexpr std::uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  for (int a : kFar)
    for (int b : kFar) {
      EXPECT_EQ(rectangle(*s, a, b, a, b, Pen{15, kDottedPattern, 3}), 0);
      EXPECT_EQ(ellipse_arc(*s, a, b, 0, 360, 100, 100, Pen{15, kSolidPattern, 3}), 0);
      EXPECT_EQ(ellipse_arc(*s, a, b, 45, 200, 30000, 5, kThin), 0);
      EXPECT_EQ(pie_slice(*s, a, b, 10, 300, 1000, 3, kThin), 0);
      EXPECT_EQ(fill_ellipse(*s, a, b, 50, 70, 3, kThin), 0);
      EXPECT_EQ(put_pixel(*s, a, b, 15), 0);
      EXPECT_EQ(filler.fill(*s, a, b, 15, 4), 0);
      EXPECT_EQ(glyph8x8(*s, a, b, kSolid, 4, 15), 0);
      EXPECT_EQ(bar(*s, a, b, a + (a < 0 ? 100 : -100), b + (b < 0 ? 100 : -100), 15), 0);
    }
  EXPECT_EQ(count_value(*s, 0), long{kScreenWidth} * kScreenHeight);
}

TEST(Clipping, LinesAndBarsBetweenFarPointsStayOnTheirIdealShape) {
  auto s = blank_surface();
  for (int a : kFar)
    for (int b : kFar) {
      clear(*s);
      line(*s, a, b, b, a, kThin);
      // Every pixel lies within a pixel of the ideal line through the ends.
      const double x1 = a, y1 = b, x2 = b, y2 = a;
      const double length = std::hypot(x2 - x1, y2 - y1);
      for (const auto& [x, y] : set_pixels(*s)) {
        const double distance =
            length == 0 ? std::hypot(x - x1, y - y1)
                        : std::abs((x2 - x1) * (y1 - y) - (x1 - x) * (y2 - y1)) / length;
        ASSERT_LE(distance, 1.0) << "line " << a << ", " << b << " - " << b << ", " << a
                                 << ": pixel " << x << ", " << y;
      }
      clear(*s);
      const long long w = std::max(0LL, std::min<long long>(std::max(a, b), 639) -
                                            std::max<long long>(std::min(a, b), 0) + 1);
      const long long h = std::max(0LL, std::min<long long>(std::max(a, b), 479) -
                                            std::max<long long>(std::min(a, b), 0) + 1);
      EXPECT_EQ(bar(*s, a, a, b, b, 5), w * h) << a << ", " << b;
      EXPECT_EQ(count_value(*s, 5), w * h) << a << ", " << b;
    }
}

TEST(Clipping, HugeShapesAroundTheScreenDrawOnlyTheirVisiblePart) {
  auto s = blank_surface();
  EXPECT_EQ(bar(*s, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 5), long{kScreenWidth} * kScreenHeight);
  EXPECT_EQ(count_value(*s, 5), long{kScreenWidth} * kScreenHeight);

  clear(*s);
  const Point covering[] = {{-100000, -100000}, {100000, -100000}, {0, 100000}};
  PolygonFiller().fill(*s, covering, 6, kThin);
  EXPECT_EQ(count_value(*s, 6), long{kScreenWidth} * kScreenHeight);

  // A circle around the whole screen shows nothing; a 16-bit radius one
  // whose edge crosses the screen shows a curve within a pixel of it.
  clear(*s);
  ellipse_arc(*s, 320, 240, 0, 360, 30000, 30000, kThin);
  fill_ellipse(*s, 320, 240, 30000, 30000, 0, kThin);
  EXPECT_EQ(count_value(*s, 15), 0);
  clear(*s);
  ellipse_arc(*s, 320, 240 + 32000, 0, 360, 32000, 32000, kThin);
  const PointSet drawn = set_pixels(*s);
  EXPECT_GE(drawn.size(), std::size_t{kScreenWidth});
  for (const auto& [x, y] : drawn) {
    const double d = std::hypot(x - 320.0, y - (240.0 + 32000));
    ASSERT_NEAR(d, 32000, 1.0) << x << ", " << y;
  }
  EXPECT_NE(get_pixel(*s, 320, 240), 0);
}

TEST(Clipping, PolygonEdgeBetweenFarPointsCrossesEachRowExactly) {
  // The edge from a to b crosses row y at x = 100 + 2 y + y / 999 999 999: a
  // whole x on row 0 and just past one on every row below, so the fill's
  // left end is 100 on row 0 and 101 + 2 y below. The product of its run and
  // row 0's distance from a needs more than the 53 bits of a double: any
  // rounding of it moves the left end of row 0 or of the rows just below.
  // The third point puts the rest of the triangle far to the right. Each
  // pixel is checked by the side of the edge it lies on:
  // (x - ax) rise >= (y - ay) run, exactly.
  constexpr Point a{-1'999'999'899, -999'999'999};
  constexpr Point b{2'000'000'099, 999'999'999};  // a + (3 999 999 998, 1 999 999 998)
  const Point points[] = {a, b, {INT_MAX, a.y}};
  auto s = blank_surface();
  const long written = PolygonFiller().fill(*s, points, 4, Pen{15, 0x0000, 1});
  using i128 = __int128;
  const i128 run = i128{b.x} - a.x, rise = i128{b.y} - a.y;
  long inside = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool right_of_edge = (i128{x} - a.x) * rise >= (i128{y} - a.y) * run;
      inside += right_of_edge;
      ASSERT_EQ(get_pixel(*s, x, y), right_of_edge ? 4 : 0) << x << ", " << y;
    }
  EXPECT_EQ(written, inside);
}

TEST(FilledShapes, APolygonIsFilledUpToThePointLimitAndNotDrawnAboveIt) {
  // A square with each corner given many times fills as the square does
  // (its outline's repeated corners are written again: only the inside's
  // count is compared).
  const Point corners[] = {{10, 10}, {200, 10}, {200, 120}, {10, 120}};
  for (const Pen& pen : {Pen{15}, Pen{15, 0x0000, 1}}) {
    auto square = blank_surface();
    const long square_n = PolygonFiller().fill(*square, corners, 4, pen);
    for (const std::size_t n : {std::size_t{600}, kMaxPolygonPoints, kMaxPolygonPoints + 1}) {
      std::vector<Point> points;
      for (std::size_t i = 0; i < n; ++i) points.push_back(corners[i * 4 / n]);
      auto s = blank_surface();
      const long written = PolygonFiller().fill(*s, points, 4, pen);
      if (n <= kMaxPolygonPoints) {
        EXPECT_EQ(s->pixels, square->pixels) << n;
        if (pen.pattern == 0) {
          EXPECT_EQ(written, square_n) << n;
        }
      } else {
        EXPECT_EQ(written, 0);
        EXPECT_EQ(count_value(*s, 0), kScreenWidth * kScreenHeight);
        EXPECT_TRUE(s->changed.empty());
      }
    }
  }
}

TEST(Clipping, PixelsOffTheScreenAreNotWrappedOntoIt) {
  auto s = blank_surface();
  const Point off[] = {{640, 0},   {-1, 0},        {0, 480},    {0, -1},      {640 + 65536, 0},
                       {65536, 0}, {0, 65536 + 5}, {-65536, 3}, {INT_MAX, 0}, {0, INT_MIN}};
  for (const Point& p : off) {
    EXPECT_EQ(put_pixel(*s, p.x, p.y, 15), 0) << p.x << ", " << p.y;
    EXPECT_EQ(get_pixel(*s, p.x, p.y), 0);
  }
  EXPECT_EQ(count_value(*s, 15), 0);
}

}  // namespace
}  // namespace vga16::raster
