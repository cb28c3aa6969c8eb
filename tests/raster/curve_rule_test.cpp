// Arcs and pie slices against the rule that defines them, over many random
// cases. The reference here decides every pixel by its angle, one by one,
// and writes through a clipping plotter: a curve pixel is drawn when the
// arc's rule keeps its parametric angle (or, when it keeps none, the one
// nearest the start is), the ends are the kept pixels of least and greatest
// offset from the start (of equal offsets the first in the walk), a pie's
// inside is each pixel of the disc whose angle the rule keeps, and the
// centre. The drawing itself decides whole stretches of the walk between
// the places where it crosses the boundary lines, writes straight into the
// surface when the curve lies on it, and ends the walk early; it must draw,
// count, box and report exactly what the reference does.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>

#include "pixels.hpp"
#include "raster/arc_rule.hpp"
#include "raster/line_drawing.hpp"
#include "raster/plotter.hpp"
#include "raster/quarter_walk.hpp"

namespace vga16::raster {
namespace {

using detail::ArcRule;
using detail::kDegree;
using detail::Plotter;
using testing::blank_surface;

struct Curve {
  long long cx, cy, a, b;
};

// The parametric angle of the image in quadrant k (0 upper right, then
// counter-clockwise) of the quarter pixel (u, v).
double angle_of(const Curve& c, int k, long long u, long long v) {
  double t;
  if (c.b == 0)
    t = std::acos(std::min(1.0, static_cast<double>(u) / c.a)) / kDegree;
  else if (c.a == 0)
    t = std::asin(std::min(1.0, static_cast<double>(v) / c.b)) / kDegree;
  else
    t = std::atan2(static_cast<double>(v) * c.a, static_cast<double>(u) * c.b) / kDegree;
  return detail::angle_in_quadrant(k, t);
}

// Every curve pixel with its image in each quadrant that has one: the axis
// pixels are not mirrored onto themselves, except on a flat ellipse.
template <class Each>
void each_image(const Curve& c, Each&& each) {
  const bool flat = c.a == 0 || c.b == 0;
  long long index = 0;
  detail::walk_quarter(c.a, c.b, [&](long long u, long long v, bool steep) {
    const bool has[4] = {true, u != 0 || flat, (u != 0 && v != 0) || flat, v != 0 || flat};
    for (int k = 0; k < 4; ++k)
      if (has[k])
        each(c.cx + (k == 0 || k == 3 ? u : -u), c.cy + (k <= 1 ? -v : v), steep,
             angle_of(c, k, u, v), index);
    ++index;
    return true;
  });
}

void plot(Plotter& p, long long x, long long y, bool steep, const Pen& pen) {
  if (pen.thickness != 3) {
    p.pixel(x, y, pen.color);
  } else if (steep) {
    p.span(x - 1, x + 1, y, pen.color);
  } else {
    for (long long dy : {-1, 0, 1}) p.pixel(x, y + dy, pen.color);
  }
}

long long clamp_int(long long v) {
  return std::clamp<long long>(v, INT_MIN, INT_MAX);
}

// The curve's pixels that the rule keeps, one by one, and its ends.
void reference_arc(Plotter& p, const Curve& c, const detail::ArcRange& range, const Pen& pen,
                   ArcEnds& ends) {
  if (c.a == 0 && c.b == 0) {
    plot(p, c.cx, c.cy, false, pen);
    ends = {static_cast<int>(c.cx), static_cast<int>(c.cy), static_cast<int>(c.cx),
            static_cast<int>(c.cy)};
    return;
  }
  const ArcRule rule(range);
  double first = 1e9, last = -1e9, nearest = 1e9;
  long long fx = 0, fy = 0, lx = 0, ly = 0, nx = 0, ny = 0;
  bool any = false, nearest_steep = false;
  each_image(c, [&](long long x, long long y, bool steep, double angle, long long) {
    const double off = rule.offset(angle);
    if (std::min(off, 360.0 - off) < nearest) {
      nearest = std::min(off, 360.0 - off);
      nx = x;
      ny = y;
      nearest_steep = steep;
    }
    if (!rule.keeps_angle(angle)) return;
    any = true;
    plot(p, x, y, steep, pen);
    // Images come in walk order, so a strict comparison keeps the first of
    // equal offsets.
    if (off < first) {
      first = off;
      fx = x;
      fy = y;
    }
    if (off > last) {
      last = off;
      lx = x;
      ly = y;
    }
  });
  if (!any) {
    plot(p, nx, ny, nearest_steep, pen);
    fx = lx = nx;
    fy = ly = ny;
  }
  if (range.whole) {
    lx = fx;
    ly = fy;
  }
  ends = {static_cast<int>(clamp_int(fx)), static_cast<int>(clamp_int(fy)),
          static_cast<int>(clamp_int(lx)), static_cast<int>(clamp_int(ly))};
}

// A pie slice: the ellipse's inside where the rule keeps the pixel's
// parametric angle, that of (dx b, dy a) (and the centre), then the arc and
// the two radii to its ends.
void reference_pie(Plotter& p, const Curve& c, const detail::ArcRange& range, std::uint8_t fill,
                   const Pen& pen, ArcEnds& ends) {
  const ArcRule rule(range);
  long long last_row = -1;
  detail::walk_quarter(c.a, c.b, [&](long long u, long long v, bool) {
    if (c.a == 0 || v == last_row) return true;  // each row's first pixel is its innermost
    last_row = v;
    if (v == c.b) return true;
    for (int side = 0; side < (v == 0 ? 1 : 2); ++side) {
      const long long dy = side == 0 ? v : -v;  // the row above the centre, then the one below
      const long long y = c.cy - dy;
      if (y < 0 || y >= kScreenHeight) continue;
      for (long long dx = std::max(-u + 1, -c.cx); dx <= u - 1 && c.cx + dx < kScreenWidth; ++dx) {
        const double x = static_cast<double>(dx * c.b), yy = static_cast<double>(dy * c.a);
        const int k = yy >= 0 ? (x >= 0 ? 0 : 1) : (x < 0 ? 2 : 3);
        const double angle =
            detail::angle_in_quadrant(k, std::atan2(std::abs(yy), std::abs(x)) / kDegree);
        if ((dx == 0 && dy == 0) || rule.keeps_angle(angle)) p.pixel(c.cx + dx, y, fill);
      }
    }
    return true;
  });
  reference_arc(p, c, range, pen, ends);
  if (range.whole) return;
  Pen solid = pen;
  solid.pattern = kSolidPattern;
  detail::draw_line(p, c.cx, c.cy, ends.x_start, ends.y_start, solid);
  detail::draw_line(p, c.cx, c.cy, ends.x_end, ends.y_end, solid);
}

struct Case {
  int cx, cy, start, end, rx, ry, thickness;
};

Case random_case(std::mt19937& r, int max_radius) {
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(r() % (hi - lo + 1)); };
  Case c{};
  c.cx = pick(-100, 740);
  c.cy = pick(-100, 580);
  // Many small curves, where pixels are few degrees apart; some flat ones;
  // some larger than one chunk of the walk.
  switch (pick(0, 5)) {
    case 0:
      c.rx = pick(0, 8);
      c.ry = pick(0, 8);
      break;
    case 1:
      c.rx = pick(0, max_radius);
      c.ry = pick(0, 3);
      break;
    case 2:
      c.rx = c.ry = pick(0, max_radius);
      break;
    default:
      c.rx = pick(0, max_radius);
      c.ry = pick(0, max_radius);
  }
  // Rays on multiples of 45 degrees pass through pixels; equal ends draw
  // one pixel, whole turns the whole curve.
  c.start = pick(0, 2) == 0 ? 45 * pick(-16, 16) : pick(-720, 720);
  c.end = pick(0, 2) == 0 ? 45 * pick(-16, 16) : pick(-720, 720);
  if (pick(0, 9) == 0) c.end = c.start + pick(-1, 1);
  if (pick(0, 9) == 0) c.end = c.start + 360 * pick(1, 2);
  c.thickness = pick(0, 2) == 0 ? 3 : 1;
  return c;
}

::testing::AssertionResult same(const Surface& got, long got_count, const ArcEnds& got_ends,
                                const Surface& want, long want_count, const ArcEnds& want_ends) {
  if (got.pixels != want.pixels) return ::testing::AssertionFailure() << "pixels differ";
  if (got_count != want_count)
    return ::testing::AssertionFailure() << "count " << got_count << ", want " << want_count;
  const ChangedRect &g = got.changed, &w = want.changed;
  if (g.x1 != w.x1 || g.y1 != w.y1 || g.x2 != w.x2 || g.y2 != w.y2)
    return ::testing::AssertionFailure()
           << "changed " << g.x1 << "," << g.y1 << " - " << g.x2 << "," << g.y2 << ", want " << w.x1
           << "," << w.y1 << " - " << w.x2 << "," << w.y2;
  if (got_ends.x_start != want_ends.x_start || got_ends.y_start != want_ends.y_start ||
      got_ends.x_end != want_ends.x_end || got_ends.y_end != want_ends.y_end)
    return ::testing::AssertionFailure()
           << "ends " << got_ends.x_start << "," << got_ends.y_start << " - " << got_ends.x_end
           << "," << got_ends.y_end << ", want " << want_ends.x_start << "," << want_ends.y_start
           << " - " << want_ends.x_end << "," << want_ends.y_end;
  return ::testing::AssertionSuccess();
}

// One arc drawn by ellipse_arc into got and by the reference rule into want, both cleared
// first; the arc's pixel count is given for the cases that must draw something.
::testing::AssertionResult arc_as_rule(const Case& c, Surface& got, Surface& want,
                                       long* got_count = nullptr) {
  const Pen pen{15, kSolidPattern, c.thickness};
  clear(got);
  got.changed.clear();
  ArcEnds got_ends{};
  const long count = ellipse_arc(got, c.cx, c.cy, c.start, c.end, c.rx, c.ry, pen, &got_ends);
  if (got_count) *got_count = count;
  clear(want);
  want.changed.clear();
  ArcEnds want_ends{};
  long want_count;
  {
    Plotter p(want);
    reference_arc(p, {c.cx, c.cy, c.rx, c.ry}, detail::arc_range(c.start, c.end), pen, want_ends);
    want_count = p.finish();
  }
  return same(got, count, got_ends, want, want_count, want_ends);
}

TEST(CurveRule, ArcsAndEllipsesDrawExactlyTheKeptPixelsAndReportTheirEnds) {
  std::mt19937 r(19);
  auto got = blank_surface(), want = blank_surface();
  for (int i = 0; i < 4000; ++i) {
    const Case c = random_case(r, i < 3200 ? 300 : 1500);
    ASSERT_TRUE(arc_as_rule(c, *got, *want))
        << "case " << i << ": centre " << c.cx << ", " << c.cy << ", radii " << c.rx << ", " << c.ry
        << ", " << c.start << " to " << c.end << ", thickness " << c.thickness;
  }
}

// Where a boundary ray meets a curve at a shallow angle (a long flat or
// tall thin ellipse, a ray a degree off an axis), the walk runs beside the
// ray's line for many pixels before it crosses; rays on the axes and on
// the diagonals pass through pixels.
TEST(CurveRule, ArcsCrossingTheirBoundaryLinesAtShallowAnglesKeepExactlyTheRulesPixels) {
  const Case cases[] = {
      {320, 240, 1, 179, 600, 3, 1},    {320, 240, 359, 181, 600, 3, 1},
      {320, 420, 89, 91, 3, 400, 1},    {320, 240, 91, 89, 3, 400, 3},
      {320, 240, 0, 1, 300, 200, 1},    {-380, 300, 45, 46, 1000, 20, 1},
      {300, 900, 44, 45, 20, 1000, 1},  {320, 240, 180, 270, 639, 1, 1},
      {320, 240, 90, 180, 1, 479, 1},   {320, 240, 0, 90, 230, 230, 1},
      {320, 240, 135, 45, 230, 230, 3}, {100, 100, 225, 315, 90, 90, 1},
      {320, 240, 10, 350, 2000, 5, 1},  {320, 240, 269, 271, 400, 2, 1},
  };
  auto got = blank_surface(), want = blank_surface();
  for (const Case& c : cases) {
    long got_count = 0;
    EXPECT_TRUE(arc_as_rule(c, *got, *want, &got_count))
        << "radii " << c.rx << ", " << c.ry << ", " << c.start << " to " << c.end << ", thickness "
        << c.thickness;
    EXPECT_GT(got_count, 0) << "radii " << c.rx << ", " << c.ry << ": draws nothing on the screen";
  }
}

// Each case as a slice of the circle of radius rx and of the ellipse of
// radii rx, ry.
TEST(CurveRule, PieSlicesFillExactlyTheKeptPixelsOfTheDiscOrEllipse) {
  std::mt19937 r(20);
  auto got = blank_surface(), want = blank_surface();
  for (int i = 0; i < 600; ++i) {
    const Case c = random_case(r, 200);
    const Pen pen{15, kSolidPattern, c.thickness};
    for (const int ry : {c.rx, c.ry}) {
      clear(*got);
      got->changed.clear();
      ArcEnds got_ends{};
      const long got_count =
          ry == c.rx ? pie_slice(*got, c.cx, c.cy, c.start, c.end, c.rx, 4, pen, &got_ends)
                     : pie_slice(*got, c.cx, c.cy, c.start, c.end, c.rx, ry, 4, pen, &got_ends);
      clear(*want);
      want->changed.clear();
      ArcEnds want_ends{};
      long want_count;
      {
        Plotter p(*want);
        reference_pie(p, {c.cx, c.cy, c.rx, ry}, detail::arc_range(c.start, c.end), 4, pen,
                      want_ends);
        want_count = p.finish();
      }
      ASSERT_TRUE(same(*got, got_count, got_ends, *want, want_count, want_ends))
          << "case " << i << ": centre " << c.cx << ", " << c.cy << ", radii " << c.rx << ", " << ry
          << ", " << c.start << " to " << c.end << ", thickness " << c.thickness;
    }
  }
}

}  // namespace
}  // namespace vga16::raster
