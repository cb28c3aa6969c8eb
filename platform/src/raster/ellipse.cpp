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
#include <limits>
#include <type_traits>

#include "raster/arc_angles.hpp"
#include "raster/ellipse_walk.hpp"
#include "raster/line_drawing.hpp"
#include "raster/pie_wedge.hpp"
#include "raster/plotter.hpp"
#include "raster/quarter_curve.hpp"
#include "raster/raster.hpp"

namespace vga16::raster {
namespace {

using detail::arc_range;
using detail::ArcRange;
using detail::DirectSpans;
using detail::in_arc;
using detail::kAngleSlack;
using detail::kDegree;
using detail::mod360;
using detail::offset_from_start;
using detail::PieWedge;
using detail::Plotter;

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

// A whole thick outline whose band all lies on the screen: the same pixels
// as plot_curve_pixel puts, stored without clipping. The box is symmetric
// about the centre (the axis pixels (0, b) and (a, 0) are drawn and
// mirrored), so the quarter's reach gives it.
// Returns the smallest u of the pixels on the axis v = 0.
long long draw_visible_thick_outline(Plotter& p, long long cx, long long cy, long long a,
                                     long long b, std::uint8_t c) {
  std::uint8_t* const pixels = p.surface().pixels.data();
  long long reach_u = 0, reach_v = 0, axis_u = a;
  long n = 0;
  detail::walk_quadrant(a, b, [&](long long u, long long v, bool steep) {
    reach_u = std::max(reach_u, u + (steep ? 1 : 0));
    reach_v = std::max(reach_v, v + (steep ? 0 : 1));
    if (v == 0) axis_u = std::min(axis_u, u);
    mirror(u, v, a, b, false, [&](long long du, long long dv, double) {
      std::uint8_t* at = pixels + (cy + dv) * kScreenWidth + (cx + du);
      if (steep) {
        at[-1] = c;
        at[0] = c;
        at[1] = c;
      } else {
        at[-kScreenWidth] = c;
        at[0] = c;
        at[kScreenWidth] = c;
      }
      n += 3;
    });
  });
  p.wrote(static_cast<int>(cx - reach_u), static_cast<int>(cy - reach_v),
          static_cast<int>(cx + reach_u), static_cast<int>(cy + reach_v), n);
  return axis_u;
}

// A whole thin outline whose pixels all lie on the screen, from the stored
// quarter: each quarter pixel's images go through the two row pointers of
// its rows. The first pixel (0, b) and the pixels on the axis v = 0 have two
// images each, the others four. Returns the smallest u on the axis v = 0.
long long draw_visible_thin_outline(Plotter& p, long long cx, long long cy, long long a,
                                    long long b, std::uint8_t c) {
  detail::QuarterCurve q;
  detail::walk_quarter_into(a, b, q, [](int, int) { return false; });
  std::uint8_t* const centre = p.surface().pixels.data() + cy * kScreenWidth + cx;
  centre[-b * kScreenWidth] = c;
  centre[b * kScreenWidth] = c;
  for (int i = 1; i < q.axis; ++i) {
    const long long row = q.v[i] * kScreenWidth;
    const int u = q.u[i];
    std::uint8_t* const up = centre - row;
    std::uint8_t* const down = centre + row;
    up[u] = c;
    up[-u] = c;
    down[-u] = c;
    down[u] = c;
  }
  for (int i = q.axis; i < q.n; ++i) {
    centre[q.u[i]] = c;
    centre[-q.u[i]] = c;
  }
  const long long reach_u = q.u[q.n - 1];
  p.wrote(static_cast<int>(cx - reach_u), static_cast<int>(cy - b), static_cast<int>(cx + reach_u),
          static_cast<int>(cy + b), 2L * q.n + 2L * q.axis - 2);
  return q.u[q.axis];
}

// The images of the stored quarter in screen quarter k (0 upper right, then
// counter-clockwise): their offsets from the centre are (su u, sv v), and
// image_angle gives their angles from the quarter angle.
struct QuarterImage {
  int su, sv;
  static QuarterImage of(int k) { return {k == 0 || k == 3 ? 1 : -1, k <= 1 ? -1 : 1}; }
};

double image_angle(int k, double t) {
  switch (k) {
    case 0:
      return t;
    case 1:
      return 180.0 - t;
    case 2:
      return 180.0 + t;
    default:
      return 360.0 - t;  // no pixel of the axis v = 0 has an image here
  }
}

// A thin arc of a curve with QuarterCurve::fits, not whole. In each screen
// quarter the images' angles run monotonically with the quarter's index, so
// the arc's pixels there are at most two runs of indices, which change only
// where a boundary ray crosses: the crossing is found by bisection on the
// side of the ray, and a pixel gets its angle only when it lies on the ray
// within rounding. The walk stops once it is past every crossing when the
// arc reaches neither 0 nor 180 degrees. The first and last pixel are ends
// of runs. Returns false, drawing nothing, when the arc holds no curve
// pixel.
bool draw_thin_arc(Plotter& p, long long cx, long long cy, long long a, long long b,
                   const ArcRange& range, std::uint8_t c, ArcEnds* ends,
                   const detail::QuarterCurve* walked) {
  constexpr double kMargin = 1.0;  // degrees, far beyond any rounding
  // A pixel is surely on its side of a ray when its angle differs from the
  // ray's by more than kBand radians: far more than rounding and the angle
  // slack, far less than the angle between neighbouring pixels (above
  // 1e-6 radians for curves that fit). kNudge degrees past a ray is clear
  // of its slack and short of the other ray (whole degrees away, or the
  // same ray).
  constexpr double kBand = 2e-8, kNudge = 1e-5;
  // The quarter angle t where each boundary ray crosses each screen quarter,
  // with its cosine and sine (from the ray's).
  struct Crossing {
    int k;
    double t, ct, st;
  } crossings[8];
  int n_crossings = 0, lowest = 0;
  for (const double ray : {range.start, range.start + range.length}) {
    const double cr = std::cos(ray * kDegree), sr = std::sin(ray * kDegree);
    for (int k = 0; k < 4; ++k) {
      const double d = mod360(ray - 90.0 * k + 180.0) - 180.0;
      if (d < -kMargin || d > 90.0 + kMargin) continue;
      // t is ray, 180 - ray, ray - 180 or 360 - ray.
      const double t = k % 2 == 0 ? d : 90.0 - d;
      crossings[n_crossings] = {k, t, k == 0 || k == 3 ? cr : -cr, k <= 1 ? sr : -sr};
      if (t < crossings[lowest].t) lowest = n_crossings;
      ++n_crossings;
    }
  }
  auto arc_reaches = [&](double angle) {
    return mod360(angle - range.start + kMargin) <= range.length + 2 * kMargin;
  };
  const bool stops = !arc_reaches(0.0) && !arc_reaches(180.0) && crossings[lowest].t > kMargin;

  // A whole quarter walked already serves as well as one that stops: the
  // pixels past the stop are all off the arc and beside no crossing.
  detail::QuarterCurve own;
  const detail::QuarterCurve& q = walked ? *walked : own;
  const double fa = static_cast<double>(a), fb = static_cast<double>(b);
  if (walked == nullptr) {
    if (stops) {
      // Stop where the quarter angle is more than kMargin below the lowest
      // crossing: the cross product with that ray is r sin(angle
      // difference), r at most va + ub.
      const double ct = crossings[lowest].ct, st = crossings[lowest].st;
      constexpr double kSinMargin = 0.017452406437283512;  // sin(kMargin degrees)
      detail::walk_quarter_into(a, b, own, [&](int u, int v) {
        const double va = v * fa, ub = u * fb;
        return va * ct - ub * st < -kSinMargin * (va + ub);
      });
    } else {
      detail::walk_quarter_into(a, b, own, [](int, int) { return false; });
    }
  }

  // Offset from the start of the image of pixel i in quarter k.
  auto offset_at = [&](int k, int i) {
    return offset_from_start(range, image_angle(k, quarter_angle(q.u[i], q.v[i], a, b)));
  };
  const double limit = range.length + kAngleSlack;

  // The arc's pixels: at most two runs per quarter (the tail joins one).
  struct Run {
    int k, from, to;  // indices [from, to) of quarter k
  } runs[16];
  int n_runs = 0;
  // The first pixel has the least offset from the start, the last the
  // greatest; of equal offsets the one met first in the walk (by index,
  // then quarter) counts.
  struct End {
    double off;
    int i, k;
  };
  End first{1e9, 0, 0}, last{-1e9, 0, 0};
  auto earlier = [](const End& x, const End& y) { return x.i < y.i || (x.i == y.i && x.k < y.k); };
  auto consider = [&](int k, int i, double off) {
    const End e{off, i, k};
    if (off < first.off || (off == first.off && earlier(e, first))) first = e;
    if (off > last.off || (off == last.off && earlier(e, last))) last = e;
  };
  // Pixels [from, to) of quarter k, all in the arc or all out, no boundary
  // ray between them: their offsets run monotonically, so only the ends can
  // be first or last. On the axis v = 0 (tail) all have one angle and the
  // first of them counts.
  auto piece = [&](int k, int from, int to, bool in, bool tail) {
    if (!in || from >= to) return;
    if (n_runs > 0 && runs[n_runs - 1].k == k && runs[n_runs - 1].to == from)
      runs[n_runs - 1].to = to;
    else
      runs[n_runs++] = {k, from, to};
    if (ends == nullptr) return;
    consider(k, from, offset_at(k, from));
    if (!tail && to - 1 != from) consider(k, to - 1, offset_at(k, to - 1));
  };

  for (int k = 0; k < 4; ++k) {
    const int lo = k == 0 || k == 3 ? 0 : 1;
    const int hi = k <= 1 ? q.n : std::min(q.axis, q.n);
    // Pixels on the axis v = 0 (quarters 0 and 1 only) all have the angle
    // of the axis; the others' angles differ from pixel to pixel by far more
    // than the band below.
    const int body = std::min(hi, q.axis);
    if (lo < body) {
      // This quarter's crossings: the index where the quarter angle drops
      // below each, found by bisection on the side of the ray, and the at
      // most one pixel beside it so near the ray (within kBand radians) that
      // only its angle can tell its side.
      struct Cut {
        double t;
        int at;
      } cuts[2];
      int n_cuts = 0, near[4], n_near = 0;
      auto add_near = [&](int i) {  // kept in order, each once
        int at = n_near;
        while (at > 0 && near[at - 1] > i) --at;
        if (at > 0 && near[at - 1] == i) return;
        for (int m = n_near; m > at; --m) near[m] = near[m - 1];
        near[at] = i;
        ++n_near;
      };
      for (int j = 0; j < n_crossings; ++j) {
        if (crossings[j].k != k) continue;
        const double t = crossings[j].t;
        int low = lo, high = body;
        if (t > 90.0) {
          high = lo;
        } else if (t < 0.0) {
          low = body;
        } else {
          const double ct = crossings[j].ct, st = crossings[j].st;
          while (low < high) {
            const int mid = low + (high - low) / 2;
            if (q.v[mid] * fa * ct < q.u[mid] * fb * st)
              high = mid;
            else
              low = mid + 1;
          }
          for (const int i : {low - 1, low}) {
            if (i < lo || i >= body) continue;
            const double va = q.v[i] * fa, ub = q.u[i] * fb;
            if (std::abs(va * ct - ub * st) <= kBand * (va + ub)) add_near(i);
          }
        }
        cuts[n_cuts++] = {t, low};
      }
      if (n_cuts == 2 && cuts[1].t > cuts[0].t) std::swap(cuts[0], cuts[1]);
      // Between cuts every pixel clearly on its side is in or out as an
      // angle just inside that stretch.
      int e = 0;
      for (int cell = 0; cell <= n_cuts; ++cell) {
        const int from = cell == 0 ? lo : cuts[cell - 1].at;
        const int to = cell == n_cuts ? body : cuts[cell].at;
        const bool in = n_cuts == 0 ? in_arc(range, 90.0 * k + 45.0)
                        : cell == 0 ? in_arc(range, image_angle(k, cuts[0].t + kNudge))
                                    : in_arc(range, image_angle(k, cuts[cell - 1].t - kNudge));
        int at = from;
        for (; e < n_near && near[e] < to; ++e) {
          const int i = near[e];
          piece(k, at, i, in, false);
          const double off = offset_at(k, i);
          piece(k, i, i + 1, off <= limit, false);
          at = i + 1;
        }
        piece(k, at, to, in, false);
      }
    }
    if (body < hi) piece(k, body, hi, offset_at(k, body) <= limit, true);
  }
  if (n_runs == 0) return false;

  // Draw the runs. Each image of a run is a monotone piece, so its ends
  // bound it.
  const bool visible = p.inside(cx - a, cy - b) && p.inside(cx + a, cy + b);
  if (visible) {
    for (int r = 0; r < n_runs; ++r) {
      const Run& run = runs[r];
      const QuarterImage im = QuarterImage::of(run.k);
      const long long x0 = cx + im.su * q.u[run.from], x1 = cx + im.su * q.u[run.to - 1];
      const long long y0 = cy + im.sv * q.v[run.from], y1 = cy + im.sv * q.v[run.to - 1];
      p.wrote(static_cast<int>(std::min(x0, x1)), static_cast<int>(std::min(y0, y1)),
              static_cast<int>(std::max(x0, x1)), static_cast<int>(std::max(y0, y1)),
              run.to - run.from);
    }
    // Quarters 0 and 1 share the rows above the centre, 3 and 2 those
    // below: where the one run of each covers the same indices, both
    // images go through one row pointer.
    std::uint8_t* const centre = p.surface().pixels.data() + cy * kScreenWidth + cx;
    for (const int right : {0, 3}) {
      const int left = right == 0 ? 1 : 2;
      const long long step_v = QuarterImage::of(right).sv * kScreenWidth;
      int in_right = 0, in_left = 0, from = 0, to = 0;
      for (int r = 0; r < n_runs; ++r) {
        if (runs[r].k == right) ++in_right;
        if (runs[r].k == left) ++in_left;
      }
      if (in_right == 1 && in_left == 1)
        for (int r = 0; r < n_runs; ++r)
          if (runs[r].k == right)
            for (int l = 0; l < n_runs; ++l)
              if (runs[l].k == left) {
                from = std::max(runs[r].from, runs[l].from);
                to = std::min(runs[r].to, runs[l].to);
              }
      if (from >= to) from = to = 0;
      for (int i = from; i < to; ++i) {
        std::uint8_t* const row = centre + q.v[i] * step_v;
        row[q.u[i]] = c;
        row[-q.u[i]] = c;
      }
      // The rest of each run alone.
      for (int r = 0; r < n_runs; ++r) {
        const Run& run = runs[r];
        if (run.k != right && run.k != left) continue;
        const int su = QuarterImage::of(run.k).su;
        for (int i = run.from; i < std::min(run.to, from); ++i)
          centre[q.v[i] * step_v + su * q.u[i]] = c;
        for (int i = std::max(run.from, to); i < run.to; ++i)
          centre[q.v[i] * step_v + su * q.u[i]] = c;
      }
    }
  } else {
    for (int r = 0; r < n_runs; ++r) {
      const Run& run = runs[r];
      const QuarterImage im = QuarterImage::of(run.k);
      for (int i = run.from; i < run.to; ++i) p.pixel(cx + im.su * q.u[i], cy + im.sv * q.v[i], c);
    }
  }
  if (ends == nullptr) return true;
  auto at = [&](const End& e, bool want_x) {
    const QuarterImage im = QuarterImage::of(e.k);
    return saturate(want_x ? cx + im.su * q.u[e.i] : cy + im.sv * q.v[e.i]);
  };
  *ends = {at(first, true), at(first, false), at(last, true), at(last, false)};
  return true;
}

// Draws the curve (or the arc of it) and reports its end pixels. walked,
// when given, is the whole quarter of a curve with QuarterCurve::fits,
// walked already by the caller.
void draw_curve(Plotter& p, long long cx, long long cy, long long a, long long b,
                const ArcRange& range, const Pen& pen, ArcEnds* ends,
                const detail::QuarterCurve* walked = nullptr) {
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
    if (a > 0 && b > 0 && p.inside(cx - a - margin, cy - b - margin) &&
        p.inside(cx + a + margin, cy + b + margin)) {
      axis_u = pen.thickness == 3 ? draw_visible_thick_outline(p, cx, cy, a, b, pen.color)
                                  : draw_visible_thin_outline(p, cx, cy, a, b, pen.color);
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
  if (!range.whole && pen.thickness != 3 && detail::QuarterCurve::fits(a, b) &&
      draw_thin_arc(p, cx, cy, a, b, range, pen.color, ends, walked))
    return;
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

// The whole inside: each row is one span.
struct KeepAll {};

// Fills, row by row, the pixels strictly inside the curve: each row whole
// with KeepAll, else through fill_row(y, dy_up, xa, xb), which gets each row
// on the screen, dy_up rows above the centre, with its inside's pixels
// xa..xb clipped to the screen.
template <class FillRow>
void fill_inside(Plotter& p, long long cx, long long cy, long long a, long long b, const Fill& fill,
                 FillRow&& fill_row) {
  if (a == 0 || b == 0) return;  // a point or a segment has no inside
  if (cx + a < 0 || cx - a >= kScreenWidth || cy + b < 0 || cy - b >= kScreenHeight) return;
  long long last_row = -1;
  const Rect& clip = p.clip();
  auto row = [&](long long y, long long dy_up, long long half) {
    if (y < clip.y1 || y > clip.y2 || half <= 0) return;
    if constexpr (std::is_same_v<std::decay_t<FillRow>, KeepAll>) {
      p.span(cx - half + 1, cx + half - 1, y, fill);
    } else {
      const long long xa = std::max<long long>(cx - half + 1, clip.x1);
      const long long xb = std::min<long long>(cx + half - 1, clip.x2);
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

long ellipse_arc(const Target& t, int cx, int cy, int start_deg, int end_deg, int rx, int ry,
                 const Pen& pen, ArcEnds* ends) {
  Plotter p(t);
  if (!radii_drawable(rx, ry)) {
    if (ends) *ends = {cx, cy, cx, cy};
    return 0;
  }
  const long long x = t.origin.x + static_cast<long long>(cx);
  const long long y = t.origin.y + static_cast<long long>(cy);
  draw_curve(p, x, y, rx, ry, arc_range(start_deg, end_deg), pen, ends);
  if (ends) *ends = relative(*ends, t.origin);
  return p.finish();
}

long fill_ellipse(const Target& t, int cx, int cy, int rx, int ry, const Fill& fill,
                  const Pen& pen) {
  Plotter p(t);
  if (!radii_drawable(rx, ry)) return 0;
  const long long x = t.origin.x + static_cast<long long>(cx);
  const long long y = t.origin.y + static_cast<long long>(cy);
  fill_inside(p, x, y, rx, ry, fill, KeepAll{});
  draw_curve(p, x, y, rx, ry, ArcRange{}, pen, nullptr);
  return p.finish();
}

long pie_slice(const Target& t, int centre_x, int centre_y, int start_deg, int end_deg, int radius,
               const Fill& fill, const Pen& pen, ArcEnds* ends) {
  Plotter p(t);
  ArcEnds local{};
  ArcEnds& e = ends ? *ends : local;
  if (!radii_drawable(radius, radius)) {
    e = {centre_x, centre_y, centre_x, centre_y};
    return 0;
  }
  const long long cx = t.origin.x + static_cast<long long>(centre_x);
  const long long cy = t.origin.y + static_cast<long long>(centre_y);
  const ArcRange range = arc_range(start_deg, end_deg);
  if (range.whole) {
    fill_inside(p, cx, cy, radius, radius, fill, KeepAll{});
    draw_curve(p, cx, cy, radius, radius, range, pen, &e);
    e = relative(e, t.origin);
    return p.finish();
  }
  const PieWedge wedge(range, radius);
  if (detail::QuarterCurve::fits(radius, radius)) {
    // One walk of the quarter for the inside's rows and the arc.
    detail::QuarterCurve q;
    detail::walk_quarter_into(radius, radius, q, [](int, int) { return false; });
    const long long r = radius;
    if (cx + r >= 0 && cx - r < kScreenWidth && cy + r >= 0 && cy - r < kScreenHeight)
      wedge.fill_rows(p, q, cx, cy, fill);
    draw_curve(p, cx, cy, radius, radius, range, pen, &e, &q);
  } else {
    {
      DirectSpans out(p);
      fill_inside(p, cx, cy, radius, radius, fill,
                  [&](long long y, long long dy_up, long long xa, long long xb) {
                    wedge.fill_row(out, cx, y, dy_up, xa, xb, fill);
                  });
    }
    draw_curve(p, cx, cy, radius, radius, range, pen, &e);
  }
  // The radii to the arc's ends, in surface coordinates; always copied.
  Pen solid = pen;
  solid.pattern = kSolidPattern;
  solid.mode = WriteMode::copy;
  detail::draw_line(p, cx, cy, e.x_start, e.y_start, solid);
  detail::draw_line(p, cx, cy, e.x_end, e.y_end, solid);
  e = relative(e, t.origin);
  return p.finish();
}

}  // namespace vga16::raster
