// Elliptic outlines and arcs, filled ellipses and pie slices.
//
// The curve is the quarter of walk_quarter mirrored into the four
// quadrants, each pixel once. An angle is the parametric angle: the point of
// angle t is (cx + rx cos t, cy - ry sin t), counter-clockwise from 3
// o'clock with screen y down, so that an ellipse's arc ends where a program
// computes them with sin and cos. An arc is the set of curve pixels whose
// angle ArcRule keeps (pixels on a boundary ray included); as the curve is
// 8-connected and its pixels are ordered by angle, that set is one
// 8-connected piece, and its first and last pixel close it with a chord.
// An arc too short to hold any curve pixel, or one with start = end (not a
// whole turn), draws the one curve pixel nearest its start angle.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "raster/arc_rule.hpp"
#include "raster/line_drawing.hpp"
#include "raster/plotter.hpp"
#include "raster/quarter_walk.hpp"
#include "raster/raster.hpp"

namespace vga16::raster {
namespace {

using detail::ArcRange;
using detail::ArcRule;
using detail::kDegree;
using detail::Plotter;

int saturate(long long v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// A curve: its centre and radii.
struct Curve {
  long long cx, cy, a, b;
};

// The images of the quarter pixel (u, v) in the four quadrants (0 upper
// right, then counter-clockwise): quadrant k's image lies at the screen
// offset (sign_u(k) u, sign_v(k) v) from the centre.
int sign_u(int k) {
  return k == 0 || k == 3 ? 1 : -1;
}
int sign_v(int k) {
  return k <= 1 ? -1 : 1;
}

// The pixels [lo, hi) of chunk q that have an image in quadrant k, each
// image once: the axis pixels are not mirrored onto themselves, except on
// a flat ellipse (a segment), whose pixels lie on both halves. Those on the
// axis u = 0 begin the walk, those on v = 0 end it. axis is the first of
// the pixels on v = 0 (hi when none is), which all have one angle unless
// the curve is flat.
struct Images {
  int lo, axis, hi;
};
Images images_in(const detail::QuarterChunk& q, int k, bool flat) {
  Images r{0, q.n, q.n};
  if (flat) return r;
  if (k == 1 || k == 2)
    while (r.lo < r.hi && q.u[r.lo] == 0) ++r.lo;
  if (k >= 2)
    while (r.hi > r.lo && q.v[r.hi - 1] == 0) --r.hi;
  r.axis = r.hi;
  while (r.axis > r.lo && q.v[r.axis - 1] == 0) --r.axis;
  return r;
}

// Parametric angle, in degrees within [0, 360), of the image in quadrant k
// of the quarter pixel (u, v).
double curve_angle(const Curve& c, int k, long long u, long long v) {
  double t;
  if (c.a != 0 && c.b != 0 && (u == 0 || v == 0))
    t = u == 0 ? 90.0 : 0.0;  // what atan2 gives on the axes
  else if (c.b == 0)
    t = std::acos(std::min(1.0, static_cast<double>(u) / c.a)) / kDegree;
  else if (c.a == 0)
    t = std::asin(std::min(1.0, static_cast<double>(v) / c.b)) / kDegree;
  else
    t = std::atan2(static_cast<double>(v) * c.a, static_cast<double>(u) * c.b) / kDegree;
  return detail::angle_in_quadrant(k, t);
}

// True when no pixel of the curve (or its thick band) can be on the screen:
// its bounding box misses the screen, or the screen lies well inside it.
bool curve_off_screen(const Curve& c) {
  const long long cx = c.cx, cy = c.cy, a = c.a, b = c.b;
  if (cx + a + 2 < 0 || cx - a - 2 >= kScreenWidth || cy + b + 2 < 0 || cy - b - 2 >= kScreenHeight)
    return true;
  if (a <= 4 || b <= 4) return false;
  const long double ia = a - 4, ib = b - 4;
  for (long long x : {-2LL, kScreenWidth + 1LL})
    for (long long y : {-2LL, kScreenHeight + 1LL}) {
      const long double du = (x - cx) / ia, dv = (y - cy) / ib;
      if (du * du + dv * dv >= 1.0L) return false;
    }
  return true;
}

// One curve pixel in the pen, clipped: a thick pen widens a flat pixel
// vertically, a steep one horizontally.
void plot_curve_pixel(Plotter& p, long long x, long long y, bool steep, const Pen& pen) {
  if (pen.thickness != 3) {
    p.pixel(x, y, pen.color);
  } else if (steep) {
    p.span(x - 1, x + 1, y, pen.color);
  } else {
    p.pixel(x, y - 1, pen.color);
    p.pixel(x, y, pen.color);
    p.pixel(x, y + 1, pen.color);
  }
}

// The first and last pixel of an arc: those of least and greatest offset of
// their angle from the start; of equal offsets, the one met first in the
// walk (by quarter pixel, then quadrant).
class ArcEndsFinder {
 public:
  struct Pixel {
    long long index;  // in the walk
    int k;
    long long u, v;
  };
  void consider(const Pixel& px, double offset) {
    if (offset < first_off_ || (offset == first_off_ && earlier(px, first_))) {
      first_off_ = offset;
      first_ = px;
    }
    if (offset > last_off_ || (offset == last_off_ && earlier(px, last_))) {
      last_off_ = offset;
      last_ = px;
    }
  }
  const Pixel& first() const { return first_; }
  const Pixel& last() const { return last_; }

 private:
  static bool earlier(const Pixel& x, const Pixel& y) {
    return x.index < y.index || (x.index == y.index && x.k < y.k);
  }
  double first_off_ = 1e9, last_off_ = -1e9;
  Pixel first_{}, last_{};
};

// Stores the images in quadrant k of the pixels [from, to) of chunk q, one
// pixel each; centre points at the curve's centre.
template <int kSu, int kSv>
void write_thin_in(std::uint8_t* centre, const detail::QuarterChunk& q, int from, int to,
                   std::uint8_t color) {
  for (int i = from; i < to; ++i) centre[kSv * kScreenWidth * q.v[i] + kSu * q.u[i]] = color;
}
void write_thin(std::uint8_t* centre, const detail::QuarterChunk& q, int k, int from, int to,
                std::uint8_t color) {
  switch (k) {
    case 0:
      return write_thin_in<1, -1>(centre, q, from, to, color);
    case 1:
      return write_thin_in<-1, -1>(centre, q, from, to, color);
    case 2:
      return write_thin_in<-1, 1>(centre, q, from, to, color);
    default:
      return write_thin_in<1, 1>(centre, q, from, to, color);
  }
}
// The images in quadrants 0 and 1 (kSv -1) or 3 and 2 (kSv 1) of the
// pixels [from, to), which share their rows.
template <int kSv>
void write_thin_pair(std::uint8_t* centre, const detail::QuarterChunk& q, int from, int to,
                     std::uint8_t color) {
  for (int i = from; i < to; ++i) {
    // u is read once: the stores could alias it.
    const long long u = q.u[i];
    std::uint8_t* const row = centre + kSv * kScreenWidth * static_cast<long long>(q.v[i]);
    row[u] = color;
    row[-u] = color;
  }
}

// The images in all four quadrants of the pixels [from, to).
void write_thin_quad(std::uint8_t* centre, const detail::QuarterChunk& q, int from, int to,
                     std::uint8_t color) {
  for (int i = from; i < to; ++i) {
    const long long down = kScreenWidth * static_cast<long long>(q.v[i]), u = q.u[i];
    std::uint8_t* const above = centre - down;
    std::uint8_t* const below = centre + down;
    above[u] = color;
    above[-u] = color;
    below[u] = color;
    below[-u] = color;
  }
}

// Counts and boxes the thin images in quadrant k of the pixels [from, to)
// of chunk q, written into the surface: the run is monotone in both
// directions, so its ends bound it.
void account_thin(Plotter& p, const Curve& c, const detail::QuarterChunk& q, int k, int from,
                  int to) {
  const long long xa = c.cx + sign_u(k) * q.u[from], xb = c.cx + sign_u(k) * q.u[to - 1];
  const long long ya = c.cy + sign_v(k) * q.v[from], yb = c.cy + sign_v(k) * q.v[to - 1];
  p.wrote(static_cast<int>(std::min(xa, xb)), static_cast<int>(std::min(ya, yb)),
          static_cast<int>(std::max(xa, xb)), static_cast<int>(std::max(ya, yb)), to - from);
}

// Draws the images in quadrant k of the pixels [from, to) of chunk q.
template <bool kOnScreen>
void draw_run(Plotter& p, const Curve& c, const Pen& pen, const detail::QuarterChunk& q, int k,
              int from, int to) {
  const long long su = sign_u(k), sv = sign_v(k);
  if constexpr (!kOnScreen) {
    for (int i = from; i < to; ++i)
      plot_curve_pixel(p, c.cx + su * q.u[i], c.cy + sv * q.v[i], q.steep[i], pen);
  } else {
    // Straight into the surface, counted and boxed here.
    std::uint8_t* const centre = p.surface().pixels.data() + c.cy * kScreenWidth + c.cx;
    const std::uint8_t color = pen.color;
    if (pen.thickness != 3) {
      write_thin(centre, q, k, from, to, color);
      account_thin(p, c, q, k, from, to);
      return;
    }
    // The box, from the centre.
    long long x1 = kScreenWidth, y1 = kScreenHeight, x2 = -kScreenWidth, y2 = -kScreenHeight;
    for (int i = from; i < to; ++i) {
      const long long du = su * q.u[i], dv = sv * q.v[i];
      const long long across = q.steep[i] ? 1 : kScreenWidth;  // a thick pixel's neighbours
      std::uint8_t* const at = centre + dv * kScreenWidth + du;
      at[-across] = color;
      at[0] = color;
      at[across] = color;
      const long long ox = q.steep[i] ? 1 : 0, oy = 1 - ox;
      x1 = std::min(x1, du - ox);
      x2 = std::max(x2, du + ox);
      y1 = std::min(y1, dv - oy);
      y2 = std::max(y2, dv + oy);
    }
    p.wrote(static_cast<int>(c.cx + x1), static_cast<int>(c.cy + y1), static_cast<int>(c.cx + x2),
            static_cast<int>(c.cy + y2), 3L * (to - from));
  }
}

// Draws the curve's pixels that the rule keeps and reports the first and
// last of them (when ends is given); false, drawing nothing, when the rule
// keeps no pixel.
//
// Along the walk the images in one quadrant run monotonically in angle, so
// they fall into runs, each in one cell of ArcRule::side (a stretch between
// the boundary lines) and all kept or all not, with each pixel whose side
// is unsure between them; the pixels on the axis v = 0, which all have one
// angle, make runs of their own. A run is found by bisection
// from its first pixel, and only its ends can be the first or last pixel:
// only they get their angles computed.
template <bool kOnScreen>
bool draw_kept(Plotter& p, const Curve& c, const ArcRule& rule, const Pen& pen, ArcEnds* ends) {
  const bool flat = c.a == 0 || c.b == 0;
  ArcRule::Quadrant quadrants[4];
  // What u and v are multiplied by for the vector of quadrant k's image:
  // signed radii, so that the products are the same exact doubles.
  double across[4], up[4];
  for (int k = 0; k < 4; ++k) {
    quadrants[k] = rule.quadrant(k);
    across[k] = static_cast<double>(sign_u(k) * c.b);
    up[k] = static_cast<double>(-sign_v(k) * c.a);
  }
  ArcEndsFinder finder;
  bool any = false;
  struct Decision {
    bool sure, kept;
    int cell;
  };
  // The image in quadrant k of pixel i of chunk q.
  auto decide = [&](const detail::QuarterChunk& q, int k, int i) {
    const long long u = q.u[i], v = q.v[i];
    Decision d{true, true, 0};
    if (quadrants[k] == ArcRule::Quadrant::mixed) {
      const ArcRule::Side side =
          rule.side(static_cast<double>(u) * across[k], static_cast<double>(v) * up[k]);
      d = {side.sure,
           side.sure || side.kept ? side.kept : rule.keeps_angle(curve_angle(c, k, u, v)),
           side.cell};
    }
    if (v == 0) d.cell += 4;
    return d;
  };
  auto consider = [&](const detail::QuarterChunk& q, int k, int i) {
    finder.consider({q.first + i, k, q.u[i], q.v[i]},
                    rule.offset(curve_angle(c, k, q.u[i], q.v[i])));
  };
  // The kept runs of the chunk in each quadrant, drawn when the chunk is
  // done. On the screen with a thin pen, where quadrants 0 and 1 (or 3 and
  // 2) hold one run each, the pixels the two have in common are written
  // through one row pointer.
  struct Run {
    int from, to;
  };
  constexpr int kRuns = 8;
  Run runs[4][kRuns];
  int n_runs[4] = {};
  auto draw_runs = [&](const detail::QuarterChunk& q, int k) {
    for (int r = 0; r < n_runs[k]; ++r)
      draw_run<kOnScreen>(p, c, pen, q, k, runs[k][r].from, runs[k][r].to);
    n_runs[k] = 0;
  };
  auto add_run = [&](const detail::QuarterChunk& q, int k, int from, int to) {
    any = true;
    if (n_runs[k] > 0 && runs[k][n_runs[k] - 1].to == from) {
      runs[k][n_runs[k] - 1].to = to;
      return;
    }
    if (n_runs[k] == kRuns) draw_runs(q, k);
    runs[k][n_runs[k]++] = {from, to};
  };
  auto draw_chunk = [&](const detail::QuarterChunk& q) {
    if constexpr (kOnScreen) {
      std::uint8_t* const centre = p.surface().pixels.data() + c.cy * kScreenWidth + c.cx;
      const std::uint8_t color = pen.color;
      // The pixels the two runs of the upper pair (quadrants 0 and 1) and of
      // the lower pair (3 and 2) have in common, and, when both pairs have
      // some, those all four have in common, written through two row
      // pointers.
      Run pair[2];
      bool paired[2];
      for (int h = 0; h < 2; ++h) {
        const int right = h == 0 ? 0 : 3, left = h == 0 ? 1 : 2;
        pair[h] = {0, 0};
        if (pen.thickness != 3 && n_runs[right] == 1 && n_runs[left] == 1)
          pair[h] = {std::max(runs[right][0].from, runs[left][0].from),
                     std::min(runs[right][0].to, runs[left][0].to)};
        paired[h] = pair[h].from < pair[h].to;
      }
      Run all{0, 0};
      if (paired[0] && paired[1])
        all = {std::max(pair[0].from, pair[1].from), std::min(pair[0].to, pair[1].to)};
      if (all.from < all.to) {
        write_thin_quad(centre, q, all.from, all.to, color);
      } else {
        all = {0, 0};
      }
      for (int h = 0; h < 2; ++h) {
        if (!paired[h]) continue;
        const int right = h == 0 ? 0 : 3, left = h == 0 ? 1 : 2;
        // The pair's pixels that the four do not share: before and after
        // theirs, or all of them.
        const Run before{pair[h].from, all.from < all.to ? all.from : pair[h].to};
        const Run after{all.from < all.to ? all.to : pair[h].to, pair[h].to};
        for (const Run& part : {before, after}) {
          if (h == 0)
            write_thin_pair<-1>(centre, q, part.from, part.to, color);
          else
            write_thin_pair<1>(centre, q, part.from, part.to, color);
        }
        for (const int k : {right, left}) {
          const Run run = runs[k][0];
          write_thin(centre, q, k, run.from, pair[h].from, color);
          write_thin(centre, q, k, pair[h].to, run.to, color);
          account_thin(p, c, q, k, run.from, run.to);
          n_runs[k] = 0;
        }
      }
    }
    for (int k = 0; k < 4; ++k) draw_runs(q, k);
  };
  auto quadrant = [&](const detail::QuarterChunk& q, int k) {
    if (quadrants[k] == ArcRule::Quadrant::outside) return;
    const auto [lo, axis, hi] = images_in(q, k, flat);
    if (quadrants[k] == ArcRule::Quadrant::inside) {
      // Kept whole: the pixels off the axis v = 0, then those on it.
      for (const auto& [from, to] : {std::pair{lo, axis}, std::pair{axis, hi}}) {
        if (from == to) continue;
        add_run(q, k, from, to);
        if (ends != nullptr) {
          consider(q, k, from);
          consider(q, k, to - 1);
        }
      }
      return;
    }
    for (int i = lo; i < hi;) {
      const Decision d = decide(q, k, i);
      int end = i + 1;
      if (d.sure) {
        auto same = [&](int m) {
          const Decision e = decide(q, k, m);
          return e.sure && e.cell == d.cell;
        };
        // Pixels i .. good are in the run; bad, if below hi, is not.
        int good = i, bad = hi;
        while (bad - good > 1) {
          const int mid = good + (bad - good) / 2;
          (same(mid) ? good : bad) = mid;
        }
        end = bad;
      }
      if (d.kept) {
        add_run(q, k, i, end);
        if (ends != nullptr) {
          consider(q, k, i);
          if (end - 1 != i) consider(q, k, end - 1);
        }
      }
      i = end;
    }
  };
  // The walk's quarter angle only falls: below the least one the rule can
  // keep, nothing more is kept.
  const double lowest = rule.lowest_quarter_angle() * kDegree;
  const double cos_lowest = std::cos(lowest) * c.a, sin_lowest = std::sin(lowest) * c.b;
  detail::QuarterChunk chunk;
  detail::walk_quarter_chunks(
      c.a, c.b, chunk,
      [&](const detail::QuarterChunk& q) {
        for (int k = 0; k < 4; ++k) quadrant(q, k);
        draw_chunk(q);
      },
      [&](long long u, long long v) {
        return static_cast<double>(v) * cos_lowest >= static_cast<double>(u) * sin_lowest;
      });
  if (!any) return false;
  if (ends == nullptr) return true;
  auto at = [&](const ArcEndsFinder::Pixel& px, bool want_x) {
    return saturate(want_x ? c.cx + sign_u(px.k) * px.u : c.cy + sign_v(px.k) * px.v);
  };
  // A whole outline starts and ends at the same pixel.
  const ArcEndsFinder::Pixel& last_px = rule.range().whole ? finder.first() : finder.last();
  *ends = {at(finder.first(), true), at(finder.first(), false), at(last_px, true),
           at(last_px, false)};
  return true;
}

// Draws the one curve pixel nearest the start angle, the arc's both ends;
// of equal distances the one met first in the walk. In each quadrant the
// angle runs monotonically along the walk, so its distance from the start
// falls until the start is passed and rises after (or the other way round
// about the opposite direction): the nearest pixel ends the quadrant's
// pixels or lies beside where the start is passed, which bisection on the
// side of the start finds. The pixels on the axis v = 0 of a curve that is
// not flat all have one angle: the first of them stands for them.
void draw_nearest(Plotter& p, const Curve& c, const ArcRule& rule, const Pen& pen, ArcEnds* ends) {
  const bool flat = c.a == 0 || c.b == 0;
  struct Nearest {
    double distance = 1e9;
    long long index = 0;
    int k = 0;
    long long x = 0, y = 0;
    bool steep = false;
  } best;
  auto consider = [&](const detail::QuarterChunk& q, int k, int i) {
    const double off = rule.offset(curve_angle(c, k, q.u[i], q.v[i]));
    const double distance = std::min(off, 360.0 - off);
    const long long index = q.first + i;
    if (distance < best.distance ||
        (distance == best.distance && (index < best.index || (index == best.index && k < best.k))))
      best = {distance, index, k, c.cx + sign_u(k) * q.u[i], c.cy + sign_v(k) * q.v[i], q.steep[i]};
  };
  detail::QuarterChunk chunk;
  detail::walk_quarter_chunks(
      c.a, c.b, chunk,
      [&](const detail::QuarterChunk& q) {
        for (int k = 0; k < 4; ++k) {
          const auto [lo, axis, hi] = images_in(q, k, flat);
          if (axis < hi) consider(q, k, axis);
          if (lo == axis) continue;
          // Counter-clockwise of the start by less than a half turn.
          auto after = [&](int i) {
            return rule.offset(curve_angle(c, k, q.u[i], q.v[i])) < 180.0;
          };
          const bool first_after = after(lo);
          int good = lo, bad = axis;
          while (bad - good > 1) {
            const int mid = good + (bad - good) / 2;
            (after(mid) == first_after ? good : bad) = mid;
          }
          consider(q, k, lo);
          consider(q, k, axis - 1);
          for (int i = std::max(lo, bad - 2); i <= std::min(axis - 1, bad + 1); ++i)
            consider(q, k, i);
        }
      },
      [](long long, long long) { return true; });
  plot_curve_pixel(p, best.x, best.y, best.steep, pen);
  if (ends) *ends = {saturate(best.x), saturate(best.y), saturate(best.x), saturate(best.y)};
}

// Draws the curve (or the arc of it) and reports its end pixels.
void draw_curve(Plotter& p, const Curve& c, const ArcRange& range, const Pen& pen, ArcEnds* ends) {
  if (c.a == 0 && c.b == 0) {
    plot_curve_pixel(p, c.cx, c.cy, false, pen);
    if (ends) *ends = {saturate(c.cx), saturate(c.cy), saturate(c.cx), saturate(c.cy)};
    return;
  }
  if (ends == nullptr && curve_off_screen(c)) return;
  const ArcRule rule(range);
  const long long m = pen.thickness == 3 ? 1 : 0;
  const bool on_screen =
      p.inside(c.cx - c.a - m, c.cy - c.b - m) && p.inside(c.cx + c.a + m, c.cy + c.b + m);
  const bool drawn =
      on_screen ? draw_kept<true>(p, c, rule, pen, ends) : draw_kept<false>(p, c, rule, pen, ends);
  if (!drawn) draw_nearest(p, c, rule, pen, ends);
}

// The curve of centre (cx, cy) in the target's coordinates, in the
// surface's.
Curve curve_of(const Target& t, int cx, int cy, int rx, int ry) {
  return {t.origin.x + static_cast<long long>(cx), t.origin.y + static_cast<long long>(cy), rx, ry};
}

// Ends in surface coordinates as the target's.
ArcEnds relative(const ArcEnds& e, const Point& origin) {
  return {saturate(static_cast<long long>(e.x_start) - origin.x),
          saturate(static_cast<long long>(e.y_start) - origin.y),
          saturate(static_cast<long long>(e.x_end) - origin.x),
          saturate(static_cast<long long>(e.y_end) - origin.y)};
}

bool radii_drawable(int rx, int ry) {
  return rx >= 0 && ry >= 0 && rx <= detail::kMaxRadius && ry <= detail::kMaxRadius;
}

// Fills, row by row, the pixels strictly inside the curve, through
// fill_row(y, dy_up, xa, xb), which gets each row on the screen, dy_up rows
// above the centre, with its inside's pixels xa..xb clipped to the screen.
template <class FillRow>
void fill_inside(const Curve& c, FillRow&& fill_row) {
  if (c.a == 0 || c.b == 0) return;  // a point or a segment has no inside
  if (c.cx + c.a < 0 || c.cx - c.a >= kScreenWidth || c.cy + c.b < 0 || c.cy - c.b >= kScreenHeight)
    return;
  long long last_row = -1;
  auto row = [&](long long y, long long dy_up, long long half) {
    if (y < 0 || y >= kScreenHeight || half <= 0) return;
    const long long xa = std::max<long long>(c.cx - half + 1, 0);
    const long long xb = std::min<long long>(c.cx + half - 1, kScreenWidth - 1);
    if (xa <= xb) fill_row(y, dy_up, xa, xb);
  };
  detail::walk_quarter(c.a, c.b, [&](long long u, long long v, bool) {
    if (v == last_row) return true;  // the first pixel of a row is its innermost
    last_row = v;
    if (v == c.b) return true;  // the top row has nothing inside
    row(c.cy - v, v, u);
    if (v != 0) row(c.cy + v, -v, u);
    return true;
  });
}

// The inside of a pie slice: the pixels whose angle, seen from the centre,
// the arc's rule keeps, and the centre itself. On an ellipse of radii a and
// b a pixel's angle is that of its offset stretched to a circle, (dx b, dy a),
// taken with the common factor of a and b divided out, so that a circle's
// pixels are asked about their own offsets, as the ellipse's arc asks about
// its pixels' parametric angles. Along a row above or below
// the centre this changes only where the row crosses a boundary ray, so a
// row is whole stretches between those crossings; only the pixels within
// the angle slack's reach of a crossing (a window) are decided one by one.
// On the centre's row the centre divides it instead.
class PieInside {
 public:
  PieInside(const ArcRule& rule, long long a, long long b)
      : rule_(rule), across_(stretch(b, a, b)), up_(stretch(a, a, b)) {
    // The stretched offset of an inside pixel is shorter than this (a
    // circle's 2 radius + 2), and this over across_ is at most 3 a + 1.
    const double longest = static_cast<double>(a + 1) * across_ + static_cast<double>(b + 1) * up_;
    // Left of every crossing a row runs towards 180 degrees: from below
    // above the centre, from above below it. Boundaries are whole degrees,
    // so just short of 180 is kept as 179.5 is, just past it as 180.5.
    above_.left_kept = rule.keeps_angle(179.5);
    below_.left_kept = rule.keeps_angle(180.5);
    for (int i = 0; i < 2; ++i) {
      const ArcRule::Ray& ray = rule.ray(i);
      if (ray.s == 0) continue;  // along the centre's row
      Half& half = ray.s > 0 ? above_ : below_;
      Crossing& x = half.rays[half.count++];
      x.cot = ray.c / ray.s * up_ / across_;
      // A pixel of the inside is stretched to less than longest from the
      // centre; at a distance h along the row from the crossing it is
      // stretched to h across |s| from the ray's line, so beyond the reach
      // its angle differs from the ray's by more than the slack. The 1e-3
      // pixel covers the rounding of the crossing. (Below 1 pixel for every
      // drawable pair of radii, so that a lattice ray's window is its one
      // pixel on the ray.)
      x.reach = detail::kAngleSlack * kDegree * longest / (std::abs(ray.s) * across_) + 1e-3;
    }
  }

  // Fills the kept pixels xa..xb (on the screen, xa <= xb) of row y, dy_up
  // rows above the centre cx.
  void fill_row(Plotter& p, long long cx, long long y, long long dy_up, long long xa, long long xb,
                const Fill& fill) const {
    const long long lo = xa - cx, hi = xb - cx;
    Window windows[2];
    int n = 0;
    bool kept;  // the stretch left of the windows
    if (dy_up == 0) {
      windows[n++] = {std::clamp(0LL, lo, hi + 1), std::clamp(0LL, lo - 1, hi)};
      kept = lo < 0 && keeps(lo, 0);
    } else {
      const Half& half = dy_up > 0 ? above_ : below_;
      if (half.count == 0 && !half.left_kept) return;  // a half the slice keeps nothing of
      for (int i = 0; i < half.count; ++i) windows[n++] = window(half.rays[i], dy_up, lo, hi);
      if (n == 2 && windows[1].lo < windows[0].lo) std::swap(windows[0], windows[1]);
      kept = half.left_kept;
    }
    RowSpans row(p, cx, y, fill);
    long long x = lo;
    for (int i = 0; i < n; ++i) {
      const Window& w = windows[i];
      row.piece(x, w.lo - 1, kept);
      for (x = std::max(x, w.lo); x <= w.hi; ++x) row.piece(x, x, keeps(x, dy_up));
      // Past a crossing the other side of its ray; on the centre's row the
      // side right of the centre.
      kept = dy_up == 0 ? (x <= hi && keeps(x, 0)) : !kept;
    }
    row.piece(x, hi, kept);
    row.finish();
  }

 private:
  // Where a row crosses a ray, the pixels lo..hi (none when hi = lo - 1, the
  // crossing then lying between lo - 1 and lo), clipped to the row.
  struct Window {
    long long lo, hi;
  };
  struct Crossing {
    double cot = 0, reach = 0;
  };
  // The rays that cross the rows above (or below) the centre, and whether
  // such a row's pixels left of every crossing are kept.
  struct Half {
    int count = 0;
    Crossing rays[2];
    bool left_kept = false;
  };

  // One row's spans from pieces given left to right, in pixels from the
  // centre: touching kept pieces make one span.
  class RowSpans {
   public:
    RowSpans(Plotter& p, long long cx, long long y, const Fill& fill)
        : p_(p), cx_(cx), y_(y), fill_(fill) {}
    // Pixels from..to (none when to < from), all kept or all not.
    void piece(long long from, long long to, bool in) {
      if (to < from) return;
      if (in) {
        if (!open_) start_ = from;
        open_ = true;
        end_ = to;
      } else {
        finish();
      }
    }
    void finish() {
      if (open_) p_.span(cx_ + start_, cx_ + end_, y_, fill_);
      open_ = false;
    }

   private:
    Plotter& p_;
    long long cx_, y_;
    const Fill& fill_;
    bool open_ = false;
    long long start_ = 0, end_ = 0;
  };

  // Floor and ceiling of v, a crossing of a row and a ray: the rays are
  // whole degrees, at least 1 degree off the rows, so v lies within 58
  // times the largest radius of the centre, far inside the range of long
  // long.
  static long long floor_of(double v) {
    const long long t = static_cast<long long>(v);
    return static_cast<double>(t) > v ? t - 1 : t;
  }
  static long long ceil_of(double v) {
    const long long t = static_cast<long long>(v);
    return static_cast<double>(t) < v ? t + 1 : t;
  }

  static Window window(const Crossing& ray, long long dy_up, long long lo, long long hi) {
    const double cross = ray.cot * static_cast<double>(dy_up);
    return {std::clamp(ceil_of(cross - ray.reach), lo, hi + 1),
            std::clamp(floor_of(cross + ray.reach), lo - 1, hi)};
  }

  // r with the common factor of the radii divided out (a point has none).
  static double stretch(long long r, long long a, long long b) {
    const long long g = std::gcd(a, b);
    return static_cast<double>(g == 0 ? 1 : r / g);
  }

  bool keeps(long long dx, long long dy_up) const {
    if (dx == 0 && dy_up == 0) return true;
    const double x = static_cast<double>(dx) * across_, y = static_cast<double>(dy_up) * up_;
    return rule_.keeps(x, y, [&] {
      const int k = y >= 0 ? (x >= 0 ? 0 : 1) : (x < 0 ? 2 : 3);
      return detail::angle_in_quadrant(k, std::atan2(std::abs(y), std::abs(x)) / kDegree);
    });
  }

  const ArcRule& rule_;
  double across_, up_;  // what a pixel's offset is stretched by
  Half above_, below_;
};

}  // namespace

long ellipse_arc(const Target& t, int cx, int cy, int start_deg, int end_deg, int rx, int ry,
                 const Pen& pen, ArcEnds* ends) {
  Plotter p(t);
  if (!radii_drawable(rx, ry)) {
    if (ends) *ends = {cx, cy, cx, cy};
    return 0;
  }
  draw_curve(p, curve_of(t, cx, cy, rx, ry), detail::arc_range(start_deg, end_deg), pen, ends);
  if (ends) *ends = relative(*ends, t.origin);
  return p.finish();
}

long fill_ellipse(const Target& t, int cx, int cy, int rx, int ry, const Fill& fill,
                  const Pen& pen) {
  Plotter p(t);
  if (!radii_drawable(rx, ry)) return 0;
  const Curve c = curve_of(t, cx, cy, rx, ry);
  fill_inside(c,
              [&](long long y, long long, long long xa, long long xb) { p.span(xa, xb, y, fill); });
  draw_curve(p, c, ArcRange{}, pen, nullptr);
  return p.finish();
}

long pie_slice(const Target& t, int cx, int cy, int start_deg, int end_deg, int rx, int ry,
               const Fill& fill, const Pen& pen, ArcEnds* ends) {
  Plotter p(t);
  ArcEnds local{};
  ArcEnds& e = ends ? *ends : local;
  if (!radii_drawable(rx, ry)) {
    e = {cx, cy, cx, cy};
    return 0;
  }
  const Curve c = curve_of(t, cx, cy, rx, ry);
  const ArcRange range = detail::arc_range(start_deg, end_deg);
  if (range.whole) {
    fill_inside(
        c, [&](long long y, long long, long long xa, long long xb) { p.span(xa, xb, y, fill); });
    draw_curve(p, c, range, pen, &e);
    e = relative(e, t.origin);
    return p.finish();
  }
  const ArcRule rule(range);
  const PieInside inside(rule, c.a, c.b);
  fill_inside(c, [&](long long y, long long dy_up, long long xa, long long xb) {
    inside.fill_row(p, c.cx, y, dy_up, xa, xb, fill);
  });
  draw_curve(p, c, range, pen, &e);
  // The radii to the arc's ends, in surface coordinates; always copied.
  Pen solid = pen;
  solid.pattern = kSolidPattern;
  solid.mode = WriteMode::copy;
  detail::draw_line(p, c.cx, c.cy, e.x_start, e.y_start, solid);
  detail::draw_line(p, c.cx, c.cy, e.x_end, e.y_end, solid);
  e = relative(e, t.origin);
  return p.finish();
}

}  // namespace vga16::raster
