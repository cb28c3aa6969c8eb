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
  // Shrunk by 4, a curve narrower or lower than the screen and its margin
  // cannot hold both of its far corners: a corner lies outside it.
  if (2 * (a - 4) <= kScreenWidth + 3 || 2 * (b - 4) <= kScreenHeight + 3) return false;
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

// A pixel of the walk: its number in the walk and its place in the quarter.
struct WalkPixel {
  long long index, u, v;
};

// Where the images of quadrants 0 to 3 (bit k of a mask) go. put(mask, u,
// v, steep) writes the images of the quarter pixel (u, v) in the quadrants
// of mask; run(p, c, k, first, last, n) is told of each run of n pixels
// first..last written in quadrant k; finish(p, c, images) ends the drawing,
// images being how many images were written.
//
// Into the surface, one pixel each, when the whole curve lies in the clip:
// a run is monotone in both directions, so its ends bound it.
class ThinWriter {
 public:
  ThinWriter(Plotter& p, const Curve& c, std::uint8_t color)
      : centre_(p.surface().pixels.data() + c.cy * kScreenWidth + c.cx), color_(color) {}
  void put(unsigned mask, long long u, long long v, bool) {
    // Read once: the stores could alias the writer.
    const std::uint8_t color = color_;
    std::uint8_t* const centre = centre_;
    std::uint8_t* const above = centre - v * kScreenWidth;
    std::uint8_t* const below = centre + v * kScreenWidth;
    if (mask & 1) above[u] = color;
    if (mask & 2) above[-u] = color;
    if (mask & 4) below[-u] = color;
    if (mask & 8) below[u] = color;
  }
  static void run(Plotter& p, const Curve& c, int k, const WalkPixel& first, const WalkPixel& last,
                  long long n) {
    const long long xa = c.cx + sign_u(k) * first.u, xb = c.cx + sign_u(k) * last.u;
    const long long ya = c.cy + sign_v(k) * first.v, yb = c.cy + sign_v(k) * last.v;
    p.wrote(static_cast<int>(std::min(xa, xb)), static_cast<int>(std::min(ya, yb)),
            static_cast<int>(std::max(xa, xb)), static_cast<int>(std::max(ya, yb)), n);
  }
  void finish(Plotter&, const Curve&, long) const {}

 private:
  std::uint8_t* centre_;
  std::uint8_t color_;
};

// Into the surface, three pixels each (a flat pixel widened vertically, a
// steep one horizontally), when the whole band lies in the clip; boxed
// pixel by pixel.
class ThickWriter {
 public:
  ThickWriter(Plotter& p, const Curve& c, std::uint8_t color)
      : centre_(p.surface().pixels.data() + c.cy * kScreenWidth + c.cx), color_(color) {}
  void put(unsigned mask, long long u, long long v, bool steep) {
    const long long across = steep ? 1 : kScreenWidth;  // a thick pixel's neighbours
    const long long ox = steep ? 1 : 0, oy = 1 - ox;
    for (int k = 0; k < 4; ++k) {
      if ((mask >> k & 1) == 0) continue;
      const long long du = sign_u(k) * u, dv = sign_v(k) * v;
      std::uint8_t* const at = centre_ + dv * kScreenWidth + du;
      at[-across] = color_;
      at[0] = color_;
      at[across] = color_;
      x1_ = std::min(x1_, du - ox);
      x2_ = std::max(x2_, du + ox);
      y1_ = std::min(y1_, dv - oy);
      y2_ = std::max(y2_, dv + oy);
    }
  }
  static void run(Plotter&, const Curve&, int, const WalkPixel&, const WalkPixel&, long long) {}
  void finish(Plotter& p, const Curve& c, long images) const {
    p.wrote(static_cast<int>(c.cx + x1_), static_cast<int>(c.cy + y1_),
            static_cast<int>(c.cx + x2_), static_cast<int>(c.cy + y2_), 3 * images);
  }

 private:
  std::uint8_t* centre_;
  std::uint8_t color_;
  long long x1_ = kScreenWidth, y1_ = kScreenHeight, x2_ = -kScreenWidth, y2_ = -kScreenHeight;
};

// Through the clipping plotter, which counts and boxes what it writes.
class ClippedWriter {
 public:
  ClippedWriter(Plotter& p, const Curve& c, const Pen& pen) : p_(&p), c_(c), pen_(pen) {}
  void put(unsigned mask, long long u, long long v, bool steep) {
    for (int k = 0; k < 4; ++k)
      if (mask >> k & 1)
        plot_curve_pixel(*p_, c_.cx + sign_u(k) * u, c_.cy + sign_v(k) * v, steep, pen_);
  }
  static void run(Plotter&, const Curve&, int, const WalkPixel&, const WalkPixel&, long long) {}
  void finish(Plotter&, const Curve&, long) const {}

 private:
  Plotter* p_;
  Curve c_;
  Pen pen_;
};

// Where the walk crosses one of the arc's boundary lines. In a quadrant the
// line passes through, the cross product of ArcRule::side for the image of
// the quarter pixel (u, v) is, up to its sign, a v |c| - b u |s|, of the
// same doubles: it only falls along the walk, and its sign changes once. A
// pixel is clearly before the crossing when v before_v > u before_u, clearly
// past it when v past_v < u past_u; in between (within twice side's margin)
// its images are decided one by one. In the quadrants the line does not
// pass through the product is a v |c| + b u |s|, which is larger.
struct Crossing {
  double before_v, before_u, past_v, past_u;
  bool before(long long u, long long v) const {
    return static_cast<double>(v) * before_v > static_cast<double>(u) * before_u;
  }
  bool past(long long u, long long v) const {
    return static_cast<double>(v) * past_v < static_cast<double>(u) * past_u;
  }
};

// The walk of the arc's pixels, stretch by stretch (see draw_kept). The
// walk's loop keeps in registers only what every pixel needs: the
// stretch's mask and how many pixels may follow before the next special
// one. It hands the special pixels to special(), out of line, which keeps
// here what the rest of the drawing needs. Every pixel where a stretch ends
// comes after a special pixel: a stretch's last pixel is known without
// the loop keeping it.
class KeptWalk {
 public:
  KeptWalk(Plotter& p, const Curve& c, const ArcRule& rule, bool want_ends)
      : p_(p), c_(c), rule_(rule), want_ends_(want_ends), flat_(c.a == 0 || c.b == 0) {
    for (int k = 0; k < 4; ++k) {
      across_[k] = static_cast<double>(sign_u(k) * c.b);
      up_[k] = static_cast<double>(-sign_v(k) * c.a);
    }
    if (rule.range().whole) return;
    constexpr double kSlack = 2 * detail::kSideMargin;
    const double a = static_cast<double>(c.a), b = static_cast<double>(c.b);
    for (int i = 0; i < 2; ++i) {
      const double ac = std::abs(rule.ray(i).c), as = std::abs(rule.ray(i).s);
      crossings_[n_crossings_++] = {a * (ac - kSlack), b * (as + kSlack), a * (ac + kSlack),
                                    b * (as - kSlack)};
    }
    // The walk meets the line further from the horizontal axis first.
    if (std::abs(rule.ray(1).s) * std::abs(rule.ray(0).c) >
        std::abs(rule.ray(0).s) * std::abs(rule.ray(1).c))
      std::swap(crossings_[0], crossings_[1]);
  }

  // The walk's next special pixel (u, v). Afterwards mask() is the
  // stretch's, draw() the quadrants to draw this pixel in, and go() false
  // when the walk ends here; returns how many pixels after it the stretch's
  // mask draws before the next special one.
  template <class Writer>
  [[gnu::noinline]] long long special(long long u, long long v) {
    const WalkPixel px{next_index_, u, v};
    last_ = previous_;  // where a stretch ending here ends
    previous_ = px;
    const long long follow = take<Writer>(px);
    next_index_ = px.index + 1 + follow;
    return follow;
  }

  // Ends the stretch still open after the walk, whose last pixel (on the
  // axis v = 0) was special.
  template <class Writer>
  void finish() {
    last_ = previous_;
    close<Writer>(previous_.index + 1);
  }

  unsigned mask() const { return mask_; }
  unsigned draw() const { return draw_; }
  bool go() const { return go_; }
  bool any() const { return any_; }
  long images() const { return images_; }
  const ArcEndsFinder& finder() const { return finder_; }

 private:
  void open(unsigned mask, const WalkPixel& px) {
    open_ = true;
    first_ = px;
    mask_ = mask;
  }

  // Ends the stretch open before pixel number end, whose last pixel is last_.
  template <class Writer>
  void close(long long end) {
    if (!open_) return;
    open_ = false;
    const long long n = end - first_.index;
    if (n <= 0 || mask_ == 0) return;
    any_ = true;
    for (int k = 0; k < 4; ++k) {
      if ((mask_ >> k & 1) == 0) continue;
      images_ += n;
      Writer::run(p_, c_, k, first_, last_, n);
      if (want_ends_) {
        consider(first_, k);
        if (last_.index != first_.index) consider(last_, k);
      }
    }
  }

  // px decided by itself, in a stretch of its own.
  template <class Writer>
  unsigned alone(const WalkPixel& px) {
    close<Writer>(px.index);
    const unsigned m = decided(px);
    open(m, px);
    last_ = px;
    close<Writer>(px.index + 1);
    return m;
  }

  // special() for px, which comes right after last_ when a stretch ends
  // at it.
  template <class Writer>
  long long take(const WalkPixel& px) {
    if (flat_ || px.index == 0) {
      draw_ = alone<Writer>(px);
      return 0;
    }
    if (px.v == 0) {
      // The axis v = 0: one stretch, all of one angle.
      if (!on_axis_) {
        close<Writer>(px.index);
        on_axis_ = true;
        open(decided(px), px);
      }
      draw_ = mask_;
      return 0;
    }
    if (next_ < n_crossings_ && !crossings_[next_].before(px.u, px.v)) {
      close<Writer>(px.index);
      while (next_ < n_crossings_ && crossings_[next_].past(px.u, px.v)) ++next_;
      if (next_ < n_crossings_ && !crossings_[next_].before(px.u, px.v)) {
        draw_ = alone<Writer>(px);
        return 0;
      }
    }
    if (!open_) {
      unsigned m;
      if (!sure_mask(px, m)) {
        draw_ = alone<Writer>(px);
        return 0;
      }
      if (m == 0 && next_ == n_crossings_) {
        go_ = false;  // nothing more is kept
        return 0;
      }
      open(m, px);
    }
    draw_ = mask_;
    return follow(px);
  }

  // How many pixels may follow px in its stretch, so that the one after
  // them is still in it, before the next crossing and above the axis v = 0:
  // a step lowers v by at most 1, and v before_v - u before_u by at most
  // |before_v| + |before_u|.
  long long follow(const WalkPixel& px) const {
    long long n = px.v - 2;
    if (next_ < n_crossings_) {
      const Crossing& x = crossings_[next_];
      const double room =
          static_cast<double>(px.v) * x.before_v - static_cast<double>(px.u) * x.before_u;
      const double steps = room / (std::abs(x.before_v) + std::abs(x.before_u));
      if (steps < static_cast<double>(n + 2)) n = static_cast<long long>(steps) - 2;
    }
    return std::max(n, 0LL);
  }

  void consider(const WalkPixel& px, int k) {
    finder_.consider({px.index, k, px.u, px.v}, rule_.offset(curve_angle(c_, k, px.u, px.v)));
  }

  ArcRule::Side side(const WalkPixel& px, int k) const {
    return rule_.side(static_cast<double>(px.u) * across_[k], static_cast<double>(px.v) * up_[k]);
  }

  // The quadrants whose image of px the rule keeps, each decided by itself:
  // by side() when it is sure, by the angle otherwise. The axis pixels have
  // no image mirrored onto themselves, except on a flat curve.
  unsigned decided(const WalkPixel& px) const {
    const bool has[4] = {true, px.u != 0 || flat_, (px.u != 0 && px.v != 0) || flat_,
                         px.v != 0 || flat_};
    unsigned m = 0;
    for (int k = 0; k < 4; ++k) {
      if (!has[k]) continue;
      const ArcRule::Side s = side(px, k);
      const bool kept =
          s.sure || s.kept ? s.kept : rule_.keeps_angle(curve_angle(c_, k, px.u, px.v));
      m |= (kept ? 1u : 0u) << k;
    }
    return m;
  }

  // The quadrants of a stretch from its first pixel, off the axes; false
  // when a side is not sure.
  bool sure_mask(const WalkPixel& px, unsigned& m) const {
    m = 0;
    for (int k = 0; k < 4; ++k) {
      const ArcRule::Side s = side(px, k);
      if (!s.sure) return false;
      m |= (s.kept ? 1u : 0u) << k;
    }
    return true;
  }

  Plotter& p_;
  const Curve& c_;
  const ArcRule& rule_;
  const bool want_ends_, flat_;
  double across_[4], up_[4];  // signed radii: quadrant k's image of (u, v) is (u across, v up)
  Crossing crossings_[2];
  int n_crossings_ = 0;
  int next_ = 0;  // the first crossing not yet passed
  bool open_ = false, on_axis_ = false, go_ = true, any_ = false;
  unsigned mask_ = 0, draw_ = 0;
  WalkPixel first_{}, last_{};    // of the open stretch
  WalkPixel previous_{-1, 0, 0};  // the last special pixel
  long long next_index_ = 0;      // the next special pixel's number
  long images_ = 0;
  ArcEndsFinder finder_;
};

// Draws the curve's pixels that the rule keeps and reports the first and
// last of them (when ends is given); false, drawing nothing, when the rule
// keeps no pixel.
//
// The walk meets the two boundary lines at most once each (the angle of a
// quadrant's images runs monotonically along it, and a line passes through
// two opposite quadrants at the same quarter angle), so between the
// crossings each quadrant's images lie in one cell of ArcRule::side: a
// stretch of the walk is kept or not in each quadrant as a whole, decided
// at its first pixel, and written as it is walked. Only pixels near a
// crossing, the first pixel (on the axis u = 0) and a flat curve's pixels
// are decided one by one; the pixels on the axis v = 0, which all have one
// angle, make a stretch of their own. Only a stretch's first and last pixels
// can be the arc's ends: only they get their angles computed. Past both
// crossings, a stretch that keeps nothing ends the walk.
template <class Writer>
bool draw_kept(Plotter& p, const Curve& c, const ArcRule& rule, Writer w, ArcEnds* ends) {
  KeptWalk walk(p, c, rule, ends != nullptr);
  unsigned mask = 0;
  long long follow = 0;  // pixels before the next special one
  detail::walk_quarter(c.a, c.b, [&](long long u, long long v, bool steep) {
    unsigned draw = mask;
    if (follow == 0) {
      follow = walk.special<Writer>(u, v);
      if (!walk.go()) return false;
      mask = walk.mask();
      draw = walk.draw();
    } else {
      --follow;
    }
    w.put(draw, u, v, steep);
    return true;
  });
  walk.finish<Writer>();
  w.finish(p, c, walk.images());
  if (!walk.any()) return false;
  if (ends == nullptr) return true;
  const ArcEndsFinder& finder = walk.finder();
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
  bool drawn;
  if (!on_screen) {
    drawn = draw_kept(p, c, rule, ClippedWriter(p, c, pen), ends);
  } else if (pen.thickness == 3) {
    drawn = draw_kept(p, c, rule, ThickWriter(p, c, pen.color), ends);
  } else {
    drawn = draw_kept(p, c, rule, ThinWriter(p, c, pen.color), ends);
  }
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
