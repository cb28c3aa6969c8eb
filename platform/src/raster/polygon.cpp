// Filled polygons.
//
// The inside is filled first, scanline by scanline with the even-odd rule:
// row y crosses an edge when y lies in [min(y0, y1), max(y0, y1)) of a
// non-horizontal edge, and between each pair of crossings (sorted by x) the
// pixels whose centres lie inside, ceil(left) to floor(right), are filled as
// one span. Then the outline is drawn with the pen through every point and
// back to the first, so the border covers the inside's boundary pixels.
//
// The rows are walked top to bottom over the clip's rows only, with a
// table of the edges that cross the current row: an edge joins it at its
// first visible row and leaves after its last, and its exact crossing is
// stepped from row to row with integer arithmetic, no division per row. The
// table changes only at the rows where an edge joins or leaves, so the rows
// between are walked as one run. In a run the table is kept sorted by
// crossing, which from one row to the next changes only where edges cross,
// so re-sorting it is a pass of insertion sort; a run of two edges (every
// run of a convex polygon) just takes the smaller crossing first.
//
// The edges sit in buffers of kMaxPolygonPoints allocated once; a polygon
// with more points is neither filled nor outlined.
#include <algorithm>

#include "raster/line_drawing.hpp"
#include "raster/plotter.hpp"
#include "raster/raster.hpp"
#include "raster/row_fill.hpp"

namespace vga16::raster {

using detail::Plotter;

namespace {

using i128 = __int128;

// floor(n / d) for d > 0.
template <class Int>
Int floor_div(Int n, Int d) {
  Int q = n / d;
  if (q * d > n) --q;
  return q;
}

}  // namespace

// A non-horizontal edge while it crosses the rows first..last - 1 (already
// cut to the clip). Its crossing with the current row is at
// x + r / rise exactly, 0 <= r < rise; the next row's is step_x + step_r /
// rise further. With |x| below 2^34 and r, step_r below rise < 2^33 no sum
// overflows.
struct detail::PolygonEdge {
  long long x, r, step_x, step_r, rise;
  int first, last;
};

// An edge crossing the current row, by its crossing's key.
struct detail::ActiveEdge {
  int key;
  PolygonEdge* edge;
};

namespace {

using Edge = detail::PolygonEdge;
using Active = detail::ActiveEdge;

// A point in surface coordinates.
struct At {
  long long x, y;
};

// The edge from a to b, rows cut to the clip's; false when it crosses no
// row of the clip.
bool make_edge(const At& a, const At& b, const Rect& clip, Edge& e) {
  if (a.y == b.y) return false;
  long long run = b.x - a.x, rise = b.y - a.y;
  if (rise < 0) {
    run = -run;
    rise = -rise;
  }
  const long long lo = std::max<long long>(std::min(a.y, b.y), clip.y1);
  const long long hi = std::min<long long>(std::max(a.y, b.y), clip.y2 + 1LL);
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
// clip, plus 1 when x has a fraction, so that equal floors put the whole x
// first (the clamp keeps the order and the spans' visible parts). The span
// between two crossings is (key + 1) / 2 .. key / 2, rounded down: ceil of
// the left x to floor of the right one.
int crossing_key(const Edge& e, const Rect& clip) {
  const long long floor_x = std::clamp<long long>(e.x, clip.x1 - 2LL, clip.x2 + 1LL);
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

// pts translated to surface coordinates.
At at(const Point& p, const Point& origin) {
  return {static_cast<long long>(p.x) + origin.x, static_cast<long long>(p.y) + origin.y};
}

void fill_inside(Plotter& p, std::span<const Point> pts, const Point& origin, const Fill& fill,
                 Edge* edges, Active* active) {
  const std::size_t n = pts.size();
  if (n < 3) return;
  const Rect& clip = p.clip();
  std::size_t edge_count = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (make_edge(at(pts[i], origin), at(pts[i + 1 == n ? 0 : i + 1], origin), clip,
                  edges[edge_count]))
      ++edge_count;
  if (edge_count == 0) return;
  std::sort(edges, edges + edge_count,
            [](const Edge& a, const Edge& b) { return a.first < b.first; });

  // The edges crossing the current row, sorted by their crossings' keys.
  std::size_t active_count = 0, next = 0;
  Surface& s = p.surface();
  long written = 0;
  int x1 = clip.x2 + 1, y1 = clip.y2 + 1, x2 = -1, y2 = -1;
  auto span = [&](int y, int left_key, int right_key) {
    const int left = std::max((left_key + 1) >> 1, clip.x1);
    const int right = std::min(right_key >> 1, clip.x2);
    if (left > right) return;
    detail::fill_span(s.row(y), left, right, y, fill);
    written += right - left + 1;
    x1 = std::min(x1, left);
    x2 = std::max(x2, right);
    y1 = std::min(y1, y);
    y2 = y;
  };
  const int end = clip.y2 + 1;
  int y = edges[0].first;
  while (y < end) {
    while (next < edge_count && edges[next].first == y)
      active[active_count++].edge = &edges[next++];
    // The rows y .. until - 1 are crossed by the same edges.
    int until = next < edge_count ? edges[next].first : end;
    for (std::size_t i = 0; i < active_count; ++i) until = std::min(until, active[i].edge->last);
    if (active_count == 2) {
      Edge& a = *active[0].edge;
      Edge& b = *active[1].edge;
      for (; y < until; ++y) {
        const int ka = crossing_key(a, clip), kb = crossing_key(b, clip);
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
          const int key = crossing_key(*e, clip);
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

PolygonFiller::PolygonFiller() : edges_(kMaxPolygonPoints), active_(kMaxPolygonPoints) {}
PolygonFiller::~PolygonFiller() = default;

long PolygonFiller::fill(const Target& t, std::span<const Point> points, const Fill& fill,
                         const Pen& pen) {
  if (points.empty() || points.size() > kMaxPolygonPoints) return 0;
  Plotter p(t);
  fill_inside(p, points, t.origin, fill, edges_.data(), active_.data());
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const At a = at(points[i], t.origin), b = at(points[(i + 1) % n], t.origin);
    detail::draw_line(p, a.x, a.y, b.x, b.y, pen);
  }
  return p.finish();
}

}  // namespace vga16::raster
