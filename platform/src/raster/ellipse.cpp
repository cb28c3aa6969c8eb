// Elliptic outlines and arcs, filled ellipses and pie slices.
//
// The curve is the midpoint curve of walk_quadrant mirrored into the four
// quarters, each pixel once. An angle is the parametric angle: the point of
// angle t is (cx + rx cos t, cy - ry sin t), counter-clockwise from 3
// o'clock with screen y down, so that an ellipse's arc ends where a program
// computes them with sin and cos. An arc is the set of curve pixels whose
// angle lies within it (pixels on a boundary ray included); as the curve is
// 8-connected and its pixels are ordered by angle, that set is one
// 8-connected piece, and its first and last pixel close it with a chord.
// An arc too short to hold any curve pixel, or one with start = end (not a
// whole turn), draws the one curve pixel nearest its start angle.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "raster/ellipse_walk.hpp"
#include "raster/line_drawing.hpp"
#include "raster/plotter.hpp"
#include "raster/raster.hpp"

namespace vga16::raster {
namespace {

using detail::Plotter;

constexpr double kDegree = 3.14159265358979323846 / 180.0;
// Angles closer than this (in degrees) count as equal: a pixel exactly on a
// boundary ray belongs to the arc despite rounding in atan2.
constexpr double kAngleSlack = 1e-7;

struct ArcRange {
  bool whole = true;
  double start = 0;   // degrees, [0, 360)
  double length = 0;  // degrees, [0, 360); 0 is a single point
};

ArcRange arc_range(int start_deg, int end_deg) {
  const long long diff = static_cast<long long>(end_deg) - start_deg;
  ArcRange r;
  if (diff > 0 && diff % 360 == 0) return r;
  r.whole = false;
  const long long s = ((start_deg % 360) + 360) % 360;
  const long long e = ((end_deg % 360) + 360) % 360;
  r.start = static_cast<double>(s);
  r.length = static_cast<double>(((e - s) % 360 + 360) % 360);
  return r;
}

// Offset of angle t (degrees) counter-clockwise from the arc's start, in
// [0, 360), with angles a hair below the start counted as the start.
double offset_from_start(const ArcRange& r, double t) {
  double off = t - r.start;
  while (off < 0) off += 360.0;
  while (off >= 360.0) off -= 360.0;
  if (off > 360.0 - kAngleSlack) off = 0;
  return off;
}

bool in_arc(const ArcRange& r, double t) {
  return r.whole || offset_from_start(r, t) <= r.length + kAngleSlack;
}

int saturate(long long v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Parametric angle, in degrees within [0, 90], of the quarter-frame pixel
// (u, v) of the ellipse with radii a, b (not both 0).
double quarter_angle(long long u, long long v, long long a, long long b) {
  if (b == 0) return std::acos(std::min(1.0, static_cast<double>(u) / a)) / kDegree;
  if (a == 0) return std::asin(std::min(1.0, static_cast<double>(v) / b)) / kDegree;
  return std::atan2(static_cast<double>(v) * a, static_cast<double>(u) * b) / kDegree;
}

// True when no pixel of the curve (or its thick band) can be on the screen:
// its bounding box misses the screen, or the screen lies well inside it.
bool curve_off_screen(long long cx, long long cy, long long a, long long b) {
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

// The four mirror images of quarter pixel (u, v): screen offsets and angles.
// Each image once: the axis pixels are not mirrored onto themselves, except
// for a flat ellipse (a segment), whose pixels lie on both halves. each gets
// (du, dv, angle), angle() giving the image's angle, computed at most once
// per quarter pixel and only when asked for.
template <class Each>
void mirror_lazy(long long u, long long v, long long a, long long b, Each&& each) {
  double t1 = -1;
  auto quarter = [&] {
    if (t1 < 0) t1 = quarter_angle(u, v, a, b);
    return t1;
  };
  const bool degenerate = a == 0 || b == 0;
  each(u, -v, [&] { return quarter(); });
  if (u != 0 || degenerate) each(-u, -v, [&] { return 180.0 - quarter(); });
  if ((u != 0 && v != 0) || degenerate) each(-u, v, [&] { return 180.0 + quarter(); });
  if (v != 0 || degenerate) each(u, v, [&] { return quarter() == 0.0 ? 0.0 : 360.0 - quarter(); });
}

template <class Each>
void mirror(long long u, long long v, long long a, long long b, bool want_angle, Each&& each) {
  mirror_lazy(u, v, a, b, [&](long long du, long long dv, auto&& angle) {
    each(du, dv, want_angle ? angle() : 0.0);
  });
}

// Which side of an arc's boundary lines a curve pixel lies on, from cross
// products with the start and end rays in the frame of the parametric
// angle, where that is certain: a pixel within delta of either line (or of
// the rays opposite) is "near", and only its angle is computed.
class ArcSides {
 public:
  enum Side { inside, outside, near };
  ArcSides(const ArcRange& r, long long a, long long b)
      : length_(r.length),
        delta_deg_(std::min(0.3, 4.0 / static_cast<double>(std::min(a, b))) / kDegree),
        cos_s_(std::cos(r.start * kDegree)),
        sin_s_(std::sin(r.start * kDegree)),
        cos_e_(std::cos((r.start + r.length) * kDegree)),
        sin_e_(std::sin((r.start + r.length) * kDegree)),
        sin_delta2_(std::pow(std::sin(delta_deg_ * kDegree), 2)),
        a_(static_cast<double>(a)),
        b_(static_cast<double>(b)) {}
  double delta_deg() const { return delta_deg_; }
  // Quarter k of the curve (angles 90 k to 90 k + 90, the screen quarter
  // given by quarter_of): wholly outside the arc, wholly inside and more
  // than delta from its ends, or neither ("near": each pixel is sided).
  Side quarter(int k, const ArcRange& r) const {
    auto mod360 = [](double x) {
      x = std::fmod(x, 360.0);
      return x < 0 ? x + 360.0 : x;
    };
    constexpr double kMargin = 1.0;  // degrees, far beyond any rounding
    const double q0 = 90.0 * k - kMargin, q_len = 90.0 + 2 * kMargin;
    const double a0 = r.start - kMargin, a_len = r.length + 2 * kMargin;
    if (mod360(q0 - a0) > a_len && mod360(a0 - q0) > q_len) return outside;
    const double inner = delta_deg_ + kMargin;
    if (mod360(90.0 * k - inner - r.start) + 90.0 + 2 * inner <= r.length) return inside;
    return near;
  }
  // The quarter of the image at screen offset (du, dv); pixels on an axis
  // go to a quarter whose closed range holds their angle.
  static int quarter_of(long long du, long long dv) {
    return dv <= 0 ? (du >= 0 ? 0 : 1) : (du < 0 ? 2 : 3);
  }
  // The image at screen offset (du, dv) of the curve's centre.
  Side side(long long du, long long dv) const {
    const double px = static_cast<double>(du) * b_, py = static_cast<double>(-dv) * a_;
    const double cs = cos_s_ * py - sin_s_ * px, ce = cos_e_ * py - sin_e_ * px;
    const double limit = sin_delta2_ * (px * px + py * py);
    if (cs * cs <= limit || ce * ce <= limit) return near;
    bool in;
    if (length_ == 0)
      in = false;  // only pixels on the ray itself, which are near
    else if (length_ < 180)
      in = cs > 0 && ce < 0;
    else if (length_ == 180)
      in = cs > 0;
    else
      in = !(cs < 0 && ce > 0);  // outside: the part from the end round to the start
    return in ? inside : outside;
  }

 private:
  double length_, delta_deg_, cos_s_, sin_s_, cos_e_, sin_e_, sin_delta2_, a_, b_;
};

// A whole outline whose pixels (thick band included) all lie on the screen:
// the same pixels as plot_curve_pixel puts, stored without clipping. The box
// is symmetric about the centre (the axis pixels (0, b) and (a, 0) are drawn
// and mirrored), so the quarter's reach gives it.
// Returns the smallest u of the pixels on the axis v = 0.
long long draw_visible_outline(Plotter& p, long long cx, long long cy, long long a, long long b,
                               const Pen& pen) {
  std::uint8_t* const pixels = p.surface().pixels.data();
  const std::uint8_t c = pen.color;
  const bool thick = pen.thickness == 3;
  long long reach_u = 0, reach_v = 0, axis_u = a;
  long n = 0;
  detail::walk_quadrant(a, b, [&](long long u, long long v, bool steep) {
    const long long across = thick && steep ? 1 : 0, along = thick && !steep ? 1 : 0;
    reach_u = std::max(reach_u, u + across);
    reach_v = std::max(reach_v, v + along);
    if (v == 0) axis_u = std::min(axis_u, u);
    mirror(u, v, a, b, false, [&](long long du, long long dv, double) {
      std::uint8_t* at = pixels + (cy + dv) * kScreenWidth + (cx + du);
      if (along) {
        at[-kScreenWidth] = c;
        at[0] = c;
        at[kScreenWidth] = c;
        n += 3;
      } else if (across) {
        at[-1] = c;
        at[0] = c;
        at[1] = c;
        n += 3;
      } else {
        at[0] = c;
        ++n;
      }
    });
  });
  p.wrote(static_cast<int>(cx - reach_u), static_cast<int>(cy - reach_v),
          static_cast<int>(cx + reach_u), static_cast<int>(cy + reach_v), n);
  return axis_u;
}

// Draws the curve (or the arc of it) and reports its end pixels.
void draw_curve(Plotter& p, long long cx, long long cy, long long a, long long b,
                const ArcRange& range, const Pen& pen, ArcEnds* ends) {
  if (a == 0 && b == 0) {
    plot_curve_pixel(p, cx, cy, false, pen);
    if (ends) *ends = {saturate(cx), saturate(cy), saturate(cx), saturate(cy)};
    return;
  }
  const bool off_screen = curve_off_screen(cx, cy, a, b);
  if (range.whole && (ends == nullptr || (a > 0 && b > 0 && !off_screen))) {
    // A whole outline starts and ends at its first pixel of angle 0: the
    // first on the axis v = 0 in the walk's order (the walk ends on that
    // axis; no pixel off it comes within the angle slack of 0).
    long long axis_u = a;
    const long long margin = pen.thickness == 3 ? 1 : 0;
    if (off_screen) return;  // only without ends, as tested above
    if (a > 0 && b > 0 && cx - a - margin >= 0 && cx + a + margin < kScreenWidth &&
        cy - b - margin >= 0 && cy + b + margin < kScreenHeight) {
      axis_u = draw_visible_outline(p, cx, cy, a, b, pen);
    } else {
      detail::walk_quadrant(a, b, [&](long long u, long long v, bool steep) {
        if (v == 0) axis_u = std::min(axis_u, u);
        mirror(u, v, a, b, false, [&](long long du, long long dv, double) {
          plot_curve_pixel(p, cx + du, cy + dv, steep, pen);
        });
      });
    }
    if (ends) *ends = {saturate(cx + axis_u), saturate(cy), saturate(cx + axis_u), saturate(cy)};
    return;
  }
  if (off_screen) {
    // Nothing to draw: the ends are the ideal points, rounded.
    const double s = range.start * kDegree;
    const double e = range.whole ? s : (range.start + range.length) * kDegree;
    if (ends)
      *ends = {saturate(std::llround(cx + a * std::cos(s))),
               saturate(std::llround(cy - b * std::sin(s))),
               saturate(std::llround(cx + a * std::cos(e))),
               saturate(std::llround(cy - b * std::sin(e)))};
    return;
  }
  // With angles: find the first and last pixel of the arc on the way.
  double first_off = 1e9, last_off = -1e9, nearest = 1e9;
  long long fx = cx, fy = cy, lx = cx, ly = cy, nx = cx, ny = cy;
  bool nearest_steep = false, any = false;
  // One pixel of known angle t: the nearest to the start, and if it is on
  // the arc, drawn (when draw) and the first and last by angle.
  auto track = [&](long long x, long long y, bool steep, double t, bool draw) {
    const double off = offset_from_start(range, t);
    const double dist = std::min(off, 360.0 - off);
    if (dist < nearest) {
      nearest = dist;
      nx = x;
      ny = y;
      nearest_steep = steep;
    }
    if (!(range.whole || off <= range.length + kAngleSlack)) return;
    any = true;
    if (draw) plot_curve_pixel(p, x, y, steep, pen);
    if (off < first_off) {
      first_off = off;
      fx = x;
      fy = y;
    }
    if (off > last_off) {
      last_off = off;
      lx = x;
      ly = y;
    }
  };
  auto exact_pass = [&](bool draw) {
    detail::walk_quadrant(a, b, [&](long long u, long long v, bool steep) {
      mirror(u, v, a, b, true, [&](long long du, long long dv, double t) {
        track(cx + du, cy + dv, steep, t, draw);
      });
    });
  };
  if (range.whole || a == 0 || b == 0) {
    exact_pass(true);
  } else {
    // Angles only near the boundary lines; elsewhere the side decides. The
    // first and last pixel are near the boundaries, unless the arc holds
    // none near them: then one more pass finds them by angle, drawing nothing.
    const ArcSides sides(range, a, b);
    const ArcSides::Side quarters[4] = {sides.quarter(0, range), sides.quarter(1, range),
                                        sides.quarter(2, range), sides.quarter(3, range)};
    bool far_inside = false;
    detail::walk_quadrant(a, b, [&](long long u, long long v, bool steep) {
      mirror_lazy(u, v, a, b, [&](long long du, long long dv, auto&& angle) {
        const ArcSides::Side quarter = quarters[ArcSides::quarter_of(du, dv)];
        if (quarter == ArcSides::outside) return;
        switch (quarter == ArcSides::inside ? ArcSides::inside : sides.side(du, dv)) {
          case ArcSides::near:
            track(cx + du, cy + dv, steep, angle(), true);
            break;
          case ArcSides::inside:
            far_inside = true;
            plot_curve_pixel(p, cx + du, cy + dv, steep, pen);
            break;
          case ArcSides::outside:
            break;
        }
      });
    });
    const double margin = sides.delta_deg() / 2;
    const bool ends_known =
        any && (!far_inside || (first_off < margin && last_off > range.length - margin));
    if (!ends_known) {
      any = false;
      first_off = 1e9;
      last_off = -1e9;
      nearest = 1e9;
      exact_pass(false);
    }
  }
  if (!any) {
    plot_curve_pixel(p, nx, ny, nearest_steep, pen);
    fx = lx = nx;
    fy = ly = ny;
  }
  // A whole outline starts and ends at the same pixel.
  if (range.whole) {
    lx = fx;
    ly = fy;
  }
  if (ends) *ends = {saturate(fx), saturate(fy), saturate(lx), saturate(ly)};
}

bool radii_drawable(int rx, int ry) {
  return rx >= 0 && ry >= 0 && rx <= detail::kMaxRadius && ry <= detail::kMaxRadius;
}

// Spans stored straight into the surface (they are clipped already), counted
// and boxed, and handed to the plotter in one piece when done.
class DirectSpans {
 public:
  explicit DirectSpans(Plotter& p) : p_(p), pixels_(p.surface().pixels.data()) {}
  DirectSpans(const DirectSpans&) = delete;
  DirectSpans& operator=(const DirectSpans&) = delete;
  ~DirectSpans() { p_.wrote(x1_, y1_, x2_, y2_, n_); }

  // Pixels xa..xb (xa <= xb) of row y, all on the screen.
  void span(long long xa, long long xb, long long y, std::uint8_t c) {
    std::memset(pixels_ + y * kScreenWidth + xa, c, static_cast<std::size_t>(xb - xa + 1));
    n_ += xb - xa + 1;
    x1_ = std::min(x1_, static_cast<int>(xa));
    x2_ = std::max(x2_, static_cast<int>(xb));
    y1_ = std::min(y1_, static_cast<int>(y));
    y2_ = std::max(y2_, static_cast<int>(y));
  }

 private:
  Plotter& p_;
  std::uint8_t* pixels_;
  long n_ = 0;
  int x1_ = kScreenWidth, y1_ = kScreenHeight, x2_ = -1, y2_ = -1;
};

// The pixels of a pie slice's inside: those whose angle, seen from the
// centre, lies within the arc (by in_arc, so with the same slack as the
// arc's own pixels), and the centre itself. Along a row above or below the
// centre this changes only where the row crosses a boundary ray, from kept
// to not or back, so a row is whole spans between those crossings; only the
// pixels within the angle slack's reach of a crossing are decided one by
// one. On the centre's row the centre divides it instead.
class PieWedge {
 public:
  PieWedge(const ArcRange& r, long long radius) : range_(r) {
    // Left of every crossing a row runs towards 180 degrees: from below
    // above the centre, from above below it. Boundaries are whole degrees,
    // so just short of 180 is kept as 179.5 is, just past it as 180.5.
    above_.left_kept = in_arc(r, 179.5);
    below_.left_kept = in_arc(r, 180.5);
    const long long start = std::llround(r.start);
    set_ray(rays_[0], start, radius);
    set_ray(rays_[1], start + std::llround(r.length), radius);
    for (int i = 0; i < 2; ++i) {
      if (rays_[i].s > 0) above_.rays[above_.count++] = i;
      if (rays_[i].s < 0) below_.rays[below_.count++] = i;
    }
  }

  // Fills the kept pixels xa..xb (on the screen, xa <= xb) of row y, dy_up
  // rows above the centre cx, as whole spans.
  void fill_row(DirectSpans& out, long long cx, long long y, long long dy_up, long long xa,
                long long xb, std::uint8_t fill) const {
    const long long lo = xa - cx, hi = xb - cx;
    const Half& half = dy_up > 0 ? above_ : below_;
    if (dy_up != 0 && half.count == 0) {  // no ray crosses: the row is one stretch
      if (half.left_kept) out.span(xa, xb, y, fill);
      return;
    }
    // Where the row crosses a ray, the pixels lo_i..hi_i (none when hi_i =
    // lo_i - 1, the crossing then lying between lo_i - 1 and lo_i), clipped
    // to the row, are decided one by one.
    struct Window {
      long long lo, hi;
      bool on_ray;  // its one pixel lies on a lattice ray
    } win[2];
    int windows = 0;
    if (dy_up == 0) {
      win[windows++] = {std::clamp(0LL, lo, hi + 1), std::clamp(0LL, lo - 1, hi), false};
    } else {
      const double row_lo = static_cast<double>(lo), row_hi = static_cast<double>(hi);
      for (int i = 0; i < half.count; ++i) {
        const Ray& ray = rays_[half.rays[i]];
        const double cross = ray.cot * static_cast<double>(dy_up);
        win[windows++] = {ceil_of(std::clamp(cross - ray.reach, row_lo, row_hi + 1)),
                          floor_of(std::clamp(cross + ray.reach, row_lo - 1, row_hi)), ray.lattice};
      }
      if (windows == 2 && win[1].lo < win[0].lo) std::swap(win[0], win[1]);
    }
    // The pixels from dx on are all kept or all not, up to the next piece.
    long long run = -1;  // screen x of the open span's first pixel, if any
    auto piece = [&](long long dx, bool in) {
      if (in) {
        if (run < 0) run = cx + dx;
      } else if (run >= 0) {
        out.span(run, cx + dx - 1, y, fill);
        run = -1;
      }
    };
    // A stretch between windows is kept as the one left of all crossings,
    // switched by each ray crossed on the way.
    bool kept = half.left_kept;
    int crossed = 0;
    auto stretch = [&](long long dx) {
      kept = dy_up == 0 ? keeps(dx, 0) : kept != (crossed % 2 == 1);
      crossed = 0;
      piece(dx, kept);
    };
    long long x = lo;
    for (int i = 0; i < windows; ++i) {
      if (x < win[i].lo) {
        stretch(x);
        x = win[i].lo;
      }
      for (; x <= win[i].hi; ++x) piece(x, win[i].on_ray || keeps(x, dy_up));
      ++crossed;
    }
    if (x <= hi) stretch(x);
    if (run >= 0) out.span(run, xb, y, fill);
  }

 private:
  // A boundary ray from the centre: its direction (c, s), and how far from
  // its crossing with a row (in pixels) a pixel of the inside can lie and
  // still be within the angle slack of the ray. A lattice ray (a multiple
  // of 45 degrees) passes through pixels; its c and s are then 0 or of equal
  // size, so that c y - s x is exactly 0 on its line and nowhere else, and
  // its crossings are whole pixels, which lie on the ray.
  struct Ray {
    double c = 1, s = 0, cot = 0, reach = 0;
    bool lattice = false;
  };
  // The rays that cross the rows above (or below) the centre, and whether
  // such a row's pixels left of every crossing are kept.
  struct Half {
    int count = 0;
    int rays[2] = {};
    bool left_kept = false;
  };

  // Floor and ceiling of v, which lies within the screen's reach of the
  // centre (any int plus a little), far inside the range of long long.
  static long long floor_of(double v) {
    const long long t = static_cast<long long>(v);
    return static_cast<double>(t) > v ? t - 1 : t;
  }
  static long long ceil_of(double v) {
    const long long t = static_cast<long long>(v);
    return static_cast<double>(t) < v ? t + 1 : t;
  }

  static void set_ray(Ray& ray, long long deg, long long radius) {
    deg %= 360;
    constexpr double h = 0.70710678118654752440;  // the sine of 45 degrees
    constexpr double kLattice[8][2] = {{1, 0},  {h, h},   {0, 1},  {-h, h},
                                       {-1, 0}, {-h, -h}, {0, -1}, {h, -h}};
    ray.lattice = deg % 45 == 0;
    if (ray.lattice) {
      ray.c = kLattice[deg / 45][0];
      ray.s = kLattice[deg / 45][1];
    } else {
      ray.c = std::cos(static_cast<double>(deg) * kDegree);
      ray.s = std::sin(static_cast<double>(deg) * kDegree);
    }
    if (ray.s == 0) return;
    ray.cot = ray.c / ray.s;
    // A pixel of the inside is less than 2 radius + 2 from the centre; at a
    // distance h along the row from the crossing it is h |s| from the ray's
    // line, so beyond the reach its angle differs from the ray's by more
    // than the slack. The 1e-3 pixel covers the rounding of the crossing.
    // (Below 1 pixel for every drawable radius, so that a lattice ray's
    // window is its one pixel on the ray.)
    ray.reach =
        kAngleSlack * kDegree * static_cast<double>(2 * radius + 2) / std::abs(ray.s) + 1e-3;
  }

  // Whether the slice keeps the pixel (dx, dy_up) from the centre: by the
  // sides of the two boundary lines where the pixel is clearly off both
  // (far beyond any rounding and the angle slack), else by its angle.
  bool keeps(long long dx, long long dy_up) const {
    if (dx == 0 && dy_up == 0) return true;
    const double x = static_cast<double>(dx), y = static_cast<double>(dy_up);
    const double cs = rays_[0].c * y - rays_[0].s * x, ce = rays_[1].c * y - rays_[1].s * x;
    const double margin = 1e-6 * (std::abs(x) + std::abs(y));
    if (std::abs(cs) > margin && std::abs(ce) > margin) {
      const double length = range_.length;
      if (length == 0) return false;  // only pixels on the ray itself
      if (length < 180) return cs > 0 && ce < 0;
      if (length == 180) return cs > 0;
      return !(cs < 0 && ce > 0);  // outside: the part from the end round to the start
    }
    // A pixel exactly on a boundary ray has the boundary's own angle, which
    // the arc holds.
    for (int i = 0; i < 2; ++i)
      if ((i == 0 ? cs : ce) == 0 && rays_[i].lattice && rays_[i].c * x + rays_[i].s * y > 0)
        return true;
    const double t = std::atan2(y, x) / kDegree;
    return in_arc(range_, t < 0 ? t + 360.0 : t);
  }

  ArcRange range_;
  Ray rays_[2];
  Half above_, below_;
};

// The whole inside: each row is one span.
struct KeepAll {};

// Fills, row by row, the pixels strictly inside the curve: each row whole
// with KeepAll, else through fill_row(y, dy_up, xa, xb), which gets each row
// on the screen, dy_up rows above the centre, with its inside's pixels
// xa..xb clipped to the screen.
template <class FillRow>
void fill_inside(Plotter& p, long long cx, long long cy, long long a, long long b,
                 std::uint8_t fill, FillRow&& fill_row) {
  if (a == 0 || b == 0) return;  // a point or a segment has no inside
  if (cx + a < 0 || cx - a >= kScreenWidth || cy + b < 0 || cy - b >= kScreenHeight) return;
  long long last_row = -1;
  auto row = [&](long long y, long long dy_up, long long half) {
    if (y < 0 || y >= kScreenHeight || half <= 0) return;
    if constexpr (std::is_same_v<std::decay_t<FillRow>, KeepAll>) {
      p.span(cx - half + 1, cx + half - 1, y, fill);
    } else {
      const long long xa = std::max<long long>(cx - half + 1, 0);
      const long long xb = std::min<long long>(cx + half - 1, kScreenWidth - 1);
      if (xa <= xb) fill_row(y, dy_up, xa, xb);
    }
  };
  detail::walk_quadrant(a, b, [&](long long u, long long v, bool) {
    if (v == last_row) return;  // the first pixel of a row is its innermost
    last_row = v;
    if (v == b) return;  // the top row has nothing inside
    row(cy - v, v, u);
    if (v != 0) row(cy + v, -v, u);
  });
}

}  // namespace

long ellipse_arc(Surface& s, int cx, int cy, int start_deg, int end_deg, int rx, int ry,
                 const Pen& pen, ArcEnds* ends) {
  Plotter p(s);
  if (!radii_drawable(rx, ry)) {
    if (ends) *ends = {cx, cy, cx, cy};
    return 0;
  }
  draw_curve(p, cx, cy, rx, ry, arc_range(start_deg, end_deg), pen, ends);
  return p.finish();
}

long fill_ellipse(Surface& s, int cx, int cy, int rx, int ry, std::uint8_t fill, const Pen& pen) {
  Plotter p(s);
  if (!radii_drawable(rx, ry)) return 0;
  fill_inside(p, cx, cy, rx, ry, fill, KeepAll{});
  draw_curve(p, cx, cy, rx, ry, ArcRange{}, pen, nullptr);
  return p.finish();
}

long pie_slice(Surface& s, int cx, int cy, int start_deg, int end_deg, int radius,
               std::uint8_t fill, const Pen& pen, ArcEnds* ends) {
  Plotter p(s);
  ArcEnds local{};
  ArcEnds& e = ends ? *ends : local;
  if (!radii_drawable(radius, radius)) {
    e = {cx, cy, cx, cy};
    return 0;
  }
  const ArcRange range = arc_range(start_deg, end_deg);
  if (range.whole) {
    fill_inside(p, cx, cy, radius, radius, fill, KeepAll{});
  } else {
    const PieWedge wedge(range, radius);
    DirectSpans out(p);
    fill_inside(p, cx, cy, radius, radius, fill,
                [&](long long y, long long dy_up, long long xa, long long xb) {
                  wedge.fill_row(out, cx, y, dy_up, xa, xb, fill);
                });
  }
  draw_curve(p, cx, cy, radius, radius, range, pen, &e);
  if (!range.whole) {
    Pen solid = pen;
    solid.pattern = kSolidPattern;
    detail::draw_line(p, cx, cy, e.x_start, e.y_start, solid);
    detail::draw_line(p, cx, cy, e.x_end, e.y_end, solid);
  }
  return p.finish();
}

}  // namespace vga16::raster
