// Filled polygons.
//
// The inside is filled first, scanline by scanline with the even-odd rule:
// row y crosses an edge when y lies in [min(y0, y1), max(y0, y1)) of a
// non-horizontal edge, and between each pair of crossings (sorted by x) the
// pixels whose centres lie inside, ceil(left) to floor(right), are filled as
// one span. Then the outline is drawn with the pen through every point and
// back to the first, so the border covers the inside's boundary pixels.
//
// The rows are walked top to bottom over the screen's rows only, with a
// table of the edges that cross the current row: an edge joins it at its
// first visible row and leaves after its last, and its exact crossing is
// stepped from row to row with integer arithmetic, no division per row. The
// table changes only at the rows where an edge joins or leaves, so the rows
// between are walked as one run. In a run the table is kept sorted by
// crossing, which from one row to the next changes only where edges cross,
// so re-sorting it is a pass of insertion sort; a run of two edges (every
// run of a convex polygon) just takes the smaller crossing first.
//
// The edges sit in fixed buffers of kMaxPolygonPoints: a polygon with more
// points is outlined but not filled.
#include <algorithm>

#include "raster/line_drawing.hpp"
#include "raster/plotter.hpp"
#include "raster/raster.hpp"
#include "raster/row_fill.hpp"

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

// A non-horizontal edge while it crosses the rows first..last - 1 (already
// cut to the screen). Its crossing with the current row is at
// x + r / rise exactly, 0 <= r < rise; the next row's is step_x + step_r /
// rise further. With |x| below 2^34 and r, step_r below rise <= 2^32 no sum
// overflows.
struct Edge {
  long long x, r, step_x, step_r, rise;
  int first, last;
};

// The edge from a to b, rows cut to [0, kScreenHeight); false when it
// crosses no row of the screen.
bool make_edge(const Point& a, const Point& b, Edge& e) {
  if (a.y == b.y) return false;
  long long run = static_cast<long long>(b.x) - a.x, rise = static_cast<long long>(b.y) - a.y;
  if (rise < 0) {
    run = -run;
    rise = -rise;
  }
  const long long lo = std::max<long long>(std::min(a.y, b.y), 0);
  const long long hi = std::min<long long>(std::max(a.y, b.y), kScreenHeight);
  if (lo >= hi) return false;
  // The crossing of row lo: a.x + (lo - a.y) * run / rise, |lo - a.y| <= rise.
  const long long dy = lo - a.y;
  constexpr long long kNarrow = 1LL << 31;  // below it the product fits in 63 bits
  long long q;
  if (run > -kNarrow && run < kNarrow && rise < kNarrow) {
    const long long num = dy * run;
    q = floor_div(num, rise);
    e.r = num - q * rise;
  } else {
    const i128 num = static_cast<i128>(dy) * run;
    const i128 wide_q = floor_div<i128>(num, rise);
    q = static_cast<long long>(wide_q);
    e.r = static_cast<long long>(num - wide_q * rise);
  }
  e.x = a.x + q;
  e.step_x = floor_div(run, rise);
  e.step_r = run - e.step_x * rise;
  e.rise = rise;
  e.first = static_cast<int>(lo);
  e.last = static_cast<int>(hi);
  return true;
}

// The order of the crossings: twice floor(x) clamped just outside the
// screen, plus 1 when x has a fraction, so that equal floors put the whole x
// first (the clamp keeps the order and the spans' visible parts). The span
// between two crossings is (key + 1) / 2 .. key / 2, rounded down: ceil of
// the left x to floor of the right one.
int crossing_key(const Edge& e) {
  const long long floor_x = std::clamp<long long>(e.x, -2, kScreenWidth + 1);
  return static_cast<int>(2 * floor_x) + (e.r != 0 ? 1 : 0);
}

void step(Edge& e) {
  e.x += e.step_x;
  e.r += e.step_r;
  if (e.r >= e.rise) {
    e.r -= e.rise;
    ++e.x;
  }
}

void fill_inside(Plotter& p, std::span<const Point> pts, std::uint8_t fill) {
  const std::size_t n = pts.size();
  if (n < 3 || n > kMaxPolygonPoints) return;
  Edge edges[kMaxPolygonPoints];
  std::size_t edge_count = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (make_edge(pts[i], pts[i + 1 == n ? 0 : i + 1], edges[edge_count])) ++edge_count;
  if (edge_count == 0) return;
  std::sort(edges, edges + edge_count,
            [](const Edge& a, const Edge& b) { return a.first < b.first; });

  // The edges crossing the current row, sorted by their crossings' keys.
  struct Active {
    int key;
    Edge* edge;
  };
  Active active[kMaxPolygonPoints];
  std::size_t active_count = 0, next = 0;
  Surface& s = p.surface();
  long written = 0;
  int x1 = kScreenWidth, y1 = kScreenHeight, x2 = -1, y2 = -1;
  auto span = [&](int y, int left_key, int right_key) {
    const int left = std::max((left_key + 1) >> 1, 0);
    const int right = std::min(right_key >> 1, kScreenWidth - 1);
    if (left > right) return;
    detail::fill_run(s.row(y) + left, static_cast<std::size_t>(right - left + 1), fill);
    written += right - left + 1;
    x1 = std::min(x1, left);
    x2 = std::max(x2, right);
    y1 = std::min(y1, y);
    y2 = y;
  };
  int y = edges[0].first;
  while (y < kScreenHeight) {
    while (next < edge_count && edges[next].first == y)
      active[active_count++].edge = &edges[next++];
    // The rows y .. until - 1 are crossed by the same edges.
    int until = next < edge_count ? edges[next].first : kScreenHeight;
    for (std::size_t i = 0; i < active_count; ++i) until = std::min(until, active[i].edge->last);
    if (active_count == 2) {
      Edge& a = *active[0].edge;
      Edge& b = *active[1].edge;
      for (; y < until; ++y) {
        const int ka = crossing_key(a), kb = crossing_key(b);
        step(a);
        step(b);
        span(y, std::min(ka, kb), std::max(ka, kb));
      }
    } else {
      for (; y < until; ++y) {
        // Take the crossings, step the edges on to the next row and sort
        // them in by key (insertion sort: the order mostly holds from the
        // row before).
        for (std::size_t i = 0; i < active_count; ++i) {
          Edge* const e = active[i].edge;
          const int key = crossing_key(*e);
          step(*e);
          std::size_t j = i;
          for (; j > 0 && active[j - 1].key > key; --j) active[j] = active[j - 1];
          active[j] = {key, e};
        }
        for (std::size_t i = 0; i + 1 < active_count; i += 2)
          span(y, active[i].key, active[i + 1].key);
      }
    }
    // Drop the edges that end here; with none left, go on to the next one's
    // first row.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < active_count; ++i)
      if (active[i].edge->last > y) active[kept++] = active[i];
    active_count = kept;
    if (active_count == 0) {
      if (next == edge_count) break;
      y = edges[next].first;
    }
  }
  p.wrote(x1, y1, x2, y2, written);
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
