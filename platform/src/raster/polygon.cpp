// Filled polygons.
//
// The inside is filled first, scanline by scanline with the even-odd rule:
// row y crosses an edge when y lies in [min(y0, y1), max(y0, y1)) of a
// non-horizontal edge, and between each pair of crossings (sorted by x) the
// pixels whose centres lie inside, ceil(left) to floor(right), are filled as
// one span. Then the outline is drawn with the pen through every point and
// back to the first, so the border covers the inside's boundary pixels.
//
// The crossings of one row sit in a fixed buffer of kMaxPolygonPoints: a
// polygon with more points is outlined but not filled.
#include <algorithm>

#include "raster/line_drawing.hpp"
#include "raster/plotter.hpp"
#include "raster/raster.hpp"

namespace vga16::raster {
namespace {

using detail::Plotter;
using i128 = __int128;

constexpr std::size_t kMaxPolygonPoints = 512;

// floor(n / d) for d > 0.
template <class Int>
Int floor_div(Int n, Int d) {
  Int q = n / d;
  if (q * d > n) --q;
  return q;
}

// Where a row crosses an edge: floor of the exact x, and whether x has a
// fraction (then ceil = floor + 1). Clamped just outside the screen, which
// keeps the order and the spans' visible parts.
struct Crossing {
  long long floor_x;
  bool fraction;
  bool operator<(const Crossing& o) const {
    return floor_x != o.floor_x ? floor_x < o.floor_x : (!fraction && o.fraction);
  }
};

// A non-horizontal edge from (ax, ay), crossed by the rows lo <= y < hi at
// x = ax + (y - ay) * run / rise, rise > 0. narrow: the product fits in 64
// bits, so the crossing needs no 128-bit division.
struct Edge {
  long long lo, hi, ax, ay, run, rise;
  bool narrow;
  // A narrow edge steps its crossing from row to row without dividing:
  // x = ax + q + r / rise with 0 <= r < rise, from the first row it crosses.
  // (No member initialisers: the fixed array of edges is left unset until used.)
  bool started;
  long long q, r, step_q, step_r;
};

// The crossing of a narrow edge with row y, the rows taken in increasing
// order.
Crossing stepped_crossing(Edge& e, long long y) {
  if (!e.started) {
    const long long num = (y - e.ay) * e.run;
    e.q = floor_div(num, e.rise);
    e.r = num - e.q * e.rise;
    e.step_q = floor_div(e.run, e.rise);
    e.step_r = e.run - e.step_q * e.rise;
    e.started = true;
  } else {
    e.q += e.step_q;
    e.r += e.step_r;
    if (e.r >= e.rise) {
      e.r -= e.rise;
      ++e.q;
    }
  }
  return {std::clamp<long long>(e.ax + e.q, -2, kScreenWidth + 1), e.r != 0};
}

template <class Int>
Crossing crossing(const Edge& e, long long y) {
  const Int num = static_cast<Int>(y - e.ay) * e.run;
  const Int f = floor_div<Int>(num, e.rise);
  const i128 x = e.ax + static_cast<i128>(f);
  return {static_cast<long long>(std::clamp<i128>(x, -2, kScreenWidth + 1)), f * e.rise != num};
}

void fill_inside(Plotter& p, std::span<const Point> pts, std::uint8_t fill) {
  const std::size_t n = pts.size();
  if (n < 3 || n > kMaxPolygonPoints) return;
  long long ymin = pts[0].y, ymax = pts[0].y;
  Edge edges[kMaxPolygonPoints];
  std::size_t edge_count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Point& a = pts[i];
    const Point& b = pts[i + 1 == n ? 0 : i + 1];
    ymin = std::min<long long>(ymin, a.y);
    ymax = std::max<long long>(ymax, a.y);
    if (a.y == b.y) continue;
    const long long run = static_cast<long long>(b.x) - a.x,
                    rise = static_cast<long long>(b.y) - a.y;
    constexpr long long kNarrow = 1LL << 31;  // |y - ay| <= |rise|: the product stays below 2^62
    edges[edge_count++] = {std::min(a.y, b.y),
                           std::max(a.y, b.y),
                           a.x,
                           a.y,
                           rise < 0 ? -run : run,
                           rise < 0 ? -rise : rise,
                           run > -kNarrow && run < kNarrow && rise > -kNarrow && rise < kNarrow,
                           false,
                           0,
                           0,
                           0,
                           0};
  }
  ymin = std::max<long long>(ymin, 0);
  ymax = std::min<long long>(ymax, kScreenHeight - 1);
  Crossing crossings[kMaxPolygonPoints];
  for (long long y = ymin; y <= ymax; ++y) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < edge_count; ++i) {
      Edge& e = edges[i];
      if (y < e.lo || y >= e.hi) continue;
      crossings[count++] = e.narrow ? stepped_crossing(e, y) : crossing<i128>(e, y);
    }
    std::sort(crossings, crossings + count);
    for (std::size_t i = 0; i + 1 < count; i += 2) {
      const long long left = crossings[i].floor_x + (crossings[i].fraction ? 1 : 0);
      const long long right = crossings[i + 1].floor_x;
      if (left <= right) p.span(left, right, y, fill);
    }
  }
}

}  // namespace

long fill_polygon(Surface& s, std::span<const Point> points, std::uint8_t fill, const Pen& pen) {
  Plotter p(s);
  if (points.empty()) return 0;
  fill_inside(p, points, fill);
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % n];
    detail::draw_line(p, a.x, a.y, b.x, b.y, pen);
  }
  return p.finish();
}

}  // namespace vga16::raster
