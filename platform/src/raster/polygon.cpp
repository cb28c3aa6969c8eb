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
i128 floor_div(i128 n, i128 d) {
  i128 q = n / d;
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

void fill_inside(Plotter& p, std::span<const Point> pts, std::uint8_t fill) {
  const std::size_t n = pts.size();
  if (n < 3 || n > kMaxPolygonPoints) return;
  long long ymin = pts[0].y, ymax = pts[0].y;
  for (const Point& q : pts) {
    ymin = std::min<long long>(ymin, q.y);
    ymax = std::max<long long>(ymax, q.y);
  }
  ymin = std::max<long long>(ymin, 0);
  ymax = std::min<long long>(ymax, kScreenHeight - 1);
  Crossing crossings[kMaxPolygonPoints];
  for (long long y = ymin; y <= ymax; ++y) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const Point& a = pts[i];
      const Point& b = pts[(i + 1) % n];
      if (a.y == b.y) continue;
      const long long lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
      if (y < lo || y >= hi) continue;
      // x = a.x + (y - a.y) (b.x - a.x) / (b.y - a.y)
      i128 num = static_cast<i128>(y - a.y) * (static_cast<long long>(b.x) - a.x);
      i128 den = static_cast<long long>(b.y) - a.y;
      if (den < 0) {
        num = -num;
        den = -den;
      }
      const i128 f = floor_div(num, den);
      const bool frac = f * den != num;
      const i128 x = a.x + f;
      const long long clamped = static_cast<long long>(std::clamp<i128>(x, -2, kScreenWidth + 1));
      crossings[count++] = {clamped, frac};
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
