// The inside of a pie slice, row by row: whole spans between the rows'
// crossings with the two boundary rays, the pixels next to a crossing
// decided by their angle.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "raster/arc_angles.hpp"
#include "raster/plotter.hpp"
#include "raster/quarter_curve.hpp"
#include "raster/row_fill.hpp"

namespace vga16::raster::detail {

// Spans stored straight into the surface (they are clipped already), counted
// and boxed, and handed to the plotter in one piece when done.
class DirectSpans {
 public:
  explicit DirectSpans(Plotter& p) : p_(p), pixels_(p.surface().pixels.data()) {}
  DirectSpans(const DirectSpans&) = delete;
  DirectSpans& operator=(const DirectSpans&) = delete;
  ~DirectSpans() { p_.wrote(x1_, y1_, x2_, y2_, n_); }

  // Pixels xa..xb (xa <= xb) of row y, all on the screen.
  void span(long long xa, long long xb, long long y, const Fill& f) {
    detail::fill_span(pixels_ + y * kScreenWidth, static_cast<int>(xa), static_cast<int>(xb),
                      static_cast<int>(y), f);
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
                long long xb, const Fill& fill) const {
    if (dy_up == 0 ||
        !fill_simple_row(out, dy_up > 0 ? above_ : below_, cx, y, dy_up, xa, xb, fill))
      fill_row_in_pieces(out, cx, y, dy_up, xa, xb, fill);
  }

  // The rows of fill_inside for a curve whose whole quarter q holds, each
  // row from the first pixel of q on it (its innermost). The rows of a half
  // where the wedge keeps nothing are left out. The simple rows' spans are
  // boxed and counted in one DirectSpans of this loop alone, so that it
  // stays in registers; each other row has its own.
  void fill_rows(Plotter& p, const detail::QuarterCurve& q, long long cx, long long cy,
                 const Fill& fill) const {
    DirectSpans out(p);
    const Rect& clip = p.clip();
    for (const int sign : {1, -1}) {
      const Half& half = sign > 0 ? above_ : below_;
      if (half.count == 0 && !half.left_kept) continue;
      for (int i = 1; i < q.axis; ++i) {
        if (q.v[i] == q.v[i - 1]) continue;  // the first pixel of a row is its innermost
        const long long dy_up = sign * q.v[i], y = cy - dy_up, half_width = q.u[i];
        if (y < clip.y1 || y > clip.y2 || half_width <= 0) continue;
        const long long xa = std::max<long long>(cx - half_width + 1, clip.x1);
        const long long xb = std::min<long long>(cx + half_width - 1, clip.x2);
        if (xa <= xb && !fill_simple_row(out, half, cx, y, dy_up, xa, xb, fill)) {
          DirectSpans row(p);
          fill_row_in_pieces(row, cx, y, dy_up, xa, xb, fill);
        }
      }
    }
    const long long half_width = q.u[q.axis];
    if (cy < clip.y1 || cy > clip.y2 || half_width <= 0) return;
    const long long xa = std::max<long long>(cx - half_width + 1, clip.x1);
    const long long xb = std::min<long long>(cx + half_width - 1, clip.x2);
    if (xa <= xb) {
      DirectSpans row(p);
      fill_row_in_pieces(row, cx, cy, 0, xa, xb, fill);
    }
  }

 private:
  struct Half;

  // fill_row for a row off the centre's in half, when each window is empty
  // or the one pixel of a lattice ray (which is kept) and the windows are
  // apart: the kept pixels are then the stretches kept with the windows'
  // pixels next to them. False, writing nothing, for any other row.
  [[gnu::always_inline]] bool fill_simple_row(DirectSpans& out, const Half& half, long long cx,
                                              long long y, long long dy_up, long long xa,
                                              long long xb, const Fill& fill) const {
    if (half.count == 0) {  // no ray crosses: the row is one stretch
      if (half.left_kept) out.span(xa, xb, y, fill);
      return true;
    }
    const long long lo = xa - cx, hi = xb - cx;
    const Window first = window(rays_[half.rays[0]], dy_up, lo, hi);
    if (!first.simple()) return false;
    if (half.count == 1) {
      if (half.left_kept) {
        if (first.hi >= lo) out.span(xa, cx + first.hi, y, fill);
      } else if (first.lo <= hi) {
        out.span(cx + first.lo, xb, y, fill);
      }
      return true;
    }
    const Window second = window(rays_[half.rays[1]], dy_up, lo, hi);
    const Window& l = second.lo < first.lo ? second : first;
    const Window& r = second.lo < first.lo ? first : second;
    if (!second.simple() || l.hi >= r.lo) return false;
    if (half.left_kept) {
      if (l.hi >= lo) out.span(xa, cx + l.hi, y, fill);
      if (r.lo <= hi) out.span(cx + r.lo, xb, y, fill);
    } else if (l.lo <= r.hi) {
      out.span(cx + l.lo, cx + r.hi, y, fill);
    }
    return true;
  }

  // fill_row piece by piece.
  void fill_row_in_pieces(DirectSpans& out, long long cx, long long y, long long dy_up,
                          long long xa, long long xb, const Fill& fill) const {
    const long long lo = xa - cx, hi = xb - cx;
    RowSpans row(out, cx, y, fill);
    if (dy_up == 0) {
      // The centre divides its row: each side is one stretch, kept as its
      // pixel next to the centre is.
      row.piece(lo, std::min(hi, -1LL), lo < 0 && keeps(lo, 0));
      row.piece(std::max(lo, 0LL), std::min(hi, 0LL), true);
      const long long right = std::max(lo, 1LL);
      row.piece(right, hi, right <= hi && keeps(right, 0));
      row.finish();
      return;
    }
    // Off the centre's row only rows that some ray crosses come here: the
    // others are simple.
    const Half& half = dy_up > 0 ? above_ : below_;
    // A stretch between windows is kept as the one left of all crossings,
    // switched by each ray crossed on the way.
    const bool left = half.left_kept;
    Window first = window(rays_[half.rays[0]], dy_up, lo, hi), second{};
    if (half.count == 2) {
      second = window(rays_[half.rays[1]], dy_up, lo, hi);
      if (second.lo < first.lo) std::swap(first, second);
    }
    row.piece(lo, first.lo - 1, left);
    long long x = decide(row, first, first.lo, dy_up);
    if (half.count == 1) {
      row.piece(x, hi, !left);
    } else {
      row.piece(x, second.lo - 1, !left);
      x = decide(row, second, std::max(x, second.lo), dy_up);
      row.piece(x, hi, left);
    }
    row.finish();
  }

  // Where a row crosses a ray, the pixels lo..hi (none when hi = lo - 1, the
  // crossing then lying between lo - 1 and lo), clipped to the row, are
  // decided one by one.
  struct Window {
    long long lo, hi;
    bool on_ray;  // its one pixel lies on a lattice ray
    // No pixel, or the one pixel of a lattice ray.
    bool simple() const { return hi < lo || (hi == lo && on_ray); }
  };

  // One row's spans from pieces given left to right, in pixels from the
  // centre: touching kept pieces make one span.
  class RowSpans {
   public:
    RowSpans(DirectSpans& out, long long cx, long long y, const Fill& fill)
        : out_(out), cx_(cx), y_(y), fill_(fill) {}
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
      if (open_) out_.span(cx_ + start_, cx_ + end_, y_, fill_);
      open_ = false;
    }

   private:
    DirectSpans& out_;
    long long cx_, y_;
    const Fill& fill_;
    bool open_ = false;
    long long start_ = 0, end_ = 0;
  };

  // A boundary ray from the centre: its direction (c, s), and how far from
  // its crossing with a row (in pixels) a pixel of the inside can lie and
  // still be within the angle slack of the ray. A lattice ray (a multiple
  // of 45 degrees) passes through pixels; its c and s are then 0 or of equal
  // size, so that c y - s x is exactly 0 on its line and nowhere else, and
  // its crossings are whole pixels, which lie on the ray.
  struct Ray {
    double c = 1, s = 0, cot = 0, reach = 0;
    bool lattice = false;
    long long lattice_cot = 0;  // cot of a lattice ray crossing rows: -1, 0 or 1
  };
  // The rays that cross the rows above (or below) the centre, and whether
  // such a row's pixels left of every crossing are kept.
  struct Half {
    int count = 0;
    int rays[2] = {};
    bool left_kept = false;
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
    ray.lattice_cot = static_cast<long long>(ray.cot);
    // A pixel of the inside is less than 2 radius + 2 from the centre; at a
    // distance h along the row from the crossing it is h |s| from the ray's
    // line, so beyond the reach its angle differs from the ray's by more
    // than the slack. The 1e-3 pixel covers the rounding of the crossing.
    // (Below 1 pixel for every drawable radius, so that a lattice ray's
    // window is its one pixel on the ray.)
    ray.reach =
        kAngleSlack * kDegree * static_cast<double>(2 * radius + 2) / std::abs(ray.s) + 1e-3;
  }

  // The window of the ray's crossing with the row dy_up (not 0) whose
  // pixels lo..hi it crosses.
  static Window window(const Ray& ray, long long dy_up, long long lo, long long hi) {
    if (ray.lattice) {
      // The crossing is the whole pixel on the ray and the reach is below a
      // pixel: the window is that pixel, in whole numbers.
      const long long cross = ray.lattice_cot * dy_up;
      return {std::clamp(cross, lo, hi + 1), std::clamp(cross, lo - 1, hi), true};
    }
    const double cross = ray.cot * static_cast<double>(dy_up);
    return {std::clamp(ceil_of(cross - ray.reach), lo, hi + 1),
            std::clamp(floor_of(cross + ray.reach), lo - 1, hi), false};
  }

  // Decides the pixels from..w.hi of a window one by one; returns the pixel
  // after the last one decided.
  long long decide(RowSpans& row, const Window& w, long long from, long long dy_up) const {
    for (; from <= w.hi; ++from) row.piece(from, from, w.on_ray || keeps(from, dy_up));
    return from;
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

}  // namespace vga16::raster::detail
