// Arcs as ranges of whole-degree angles, and the one rule that says which
// directions from the centre an arc keeps. The arcs' outlines ask it about
// their pixels' parametric angles, the pie slices' insides about their
// pixels' angles, so that a pie's inside and its arc agree on every
// boundary pixel.
#pragma once

#include <algorithm>
#include <cmath>

namespace vga16::raster::detail {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
// Angles closer than this (in degrees) count as equal: a pixel exactly on a
// boundary ray belongs to the arc despite rounding in atan2.
constexpr double kAngleSlack = 1e-7;

struct ArcRange {
  bool whole = true;
  double start = 0;   // degrees, [0, 360)
  double length = 0;  // degrees, [0, 360); 0 is a single direction
};

inline ArcRange arc_range(int start_deg, int end_deg) {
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

// x within [-720, 1080) brought into [0, 360).
inline double mod360(double x) {
  while (x < 0) x += 360.0;
  while (x >= 360.0) x -= 360.0;
  return x;
}

// The angle, in degrees within [0, 360), of a direction given by its
// angle t within [0, 90] in the first quadrant and the quadrant it lies in
// (0 upper right, then counter-clockwise).
inline double angle_in_quadrant(int quadrant, double t) {
  switch (quadrant) {
    case 0:
      return t;
    case 1:
      return 180.0 - t;
    case 2:
      return 180.0 + t;
    default:
      return t == 0.0 ? 0.0 : 360.0 - t;
  }
}

// Which directions an arc keeps: those whose angle lies within it, its
// boundary rays included (within kAngleSlack). A direction is given as a
// vector (x, y), y up, and its angle, which is only computed when the vector
// lies too near a boundary line for the sides of those lines to be sure.
class ArcRule {
 public:
  explicit ArcRule(const ArcRange& r) : range_(r) {
    set_ray(rays_[0], r.start);
    set_ray(rays_[1], r.start + r.length);
    for (int k = 0; k < 4; ++k) quadrants_[k] = find_quadrant(k);
    lowest_ = find_lowest_quarter_angle();
  }

  const ArcRange& range() const { return range_; }

  // Offset of angle t (degrees) counter-clockwise from the arc's start, in
  // [0, 360), with angles a hair below the start counted as the start.
  double offset(double t) const {
    double off = mod360(t - range_.start);
    if (off > 360.0 - kAngleSlack) off = 0;
    return off;
  }
  bool keeps_angle(double t) const {
    return range_.whole || offset(t) <= range_.length + kAngleSlack;
  }

  // Where the vector (x, y) lies with respect to the two boundary lines:
  // kept or not, and which of the stretches between the lines holds it
  // (cell 0 to 3), when the sides are sure; otherwise unsure. A vector
  // exactly on a boundary ray that is a multiple of 45 degrees is on the
  // ray, and kept. An arc that is whole keeps every vector, in cell 0.
  struct Side {
    bool sure, kept;
    int cell;  // when sure
  };
  Side side(double x, double y) const {
    if (range_.whole) return {true, true, 0};
    const double cs = rays_[0].c * y - rays_[0].s * x, ce = rays_[1].c * y - rays_[1].s * x;
    // Beyond this the angle differs from the line's by far more than
    // rounding and the slack.
    const double margin = 1e-6 * (std::abs(x) + std::abs(y));
    if (std::abs(cs) > margin && std::abs(ce) > margin) {
      const double length = range_.length;
      bool kept;
      if (length == 0)
        kept = false;  // only vectors on the ray itself
      else if (length < 180)
        kept = cs > 0 && ce < 0;
      else if (length == 180)
        kept = cs > 0;
      else
        kept = !(cs < 0 && ce > 0);  // outside: the part from the end round to the start
      return {true, kept, (cs > 0 ? 1 : 0) + (ce > 0 ? 2 : 0)};
    }
    for (int i = 0; i < 2; ++i)
      if ((i == 0 ? cs : ce) == 0 && rays_[i].lattice && rays_[i].c * x + rays_[i].s * y > 0)
        return {false, true, 0};
    return {false, false, 0};
  }
  // side's answer, or when it is unsure the one the angle gives: the
  // angle of (x, y) as angle(), computed only then.
  template <class Angle>
  bool keeps(double x, double y, Angle&& angle) const {
    const Side s = side(x, y);
    if (s.sure || s.kept) return s.kept;
    return keeps_angle(angle());
  }

  // Whether quadrant k of the directions (0 upper right, then
  // counter-clockwise, each with the axes at its ends) lies wholly outside
  // the arc, or wholly inside it well away from its ends.
  enum class Quadrant { outside, inside, mixed };
  Quadrant quadrant(int k) const { return quadrants_[k]; }

  // The least angle within its quadrant (from the horizontal axis, within
  // [0, 90]) that a direction the arc keeps can have, less a margin: 0 when
  // the arc reaches the horizontal axis in a quadrant it keeps any of.
  double lowest_quarter_angle() const { return lowest_; }

  // A boundary ray: its direction (c, s). A ray on a multiple of 45
  // degrees (a lattice ray) passes through pixels; its c and s are then 0
  // or of equal size, so that c y - s x is exactly 0 on its line and
  // nowhere else.
  struct Ray {
    double c = 1, s = 0;
    bool lattice = false;
  };
  const Ray& ray(int i) const { return rays_[i]; }

 private:
  Quadrant find_quadrant(int k) const {
    if (range_.whole) return Quadrant::inside;
    constexpr double kMargin = 1.0;  // degrees, far beyond any rounding
    const double q0 = 90.0 * k - kMargin, q_len = 90.0 + 2 * kMargin;
    const double a0 = range_.start - kMargin, a_len = range_.length + 2 * kMargin;
    if (mod360(q0 - a0) > a_len && mod360(a0 - q0) > q_len) return Quadrant::outside;
    if (mod360(q0 - range_.start) + q_len <= range_.length) return Quadrant::inside;
    return Quadrant::mixed;
  }

  double find_lowest_quarter_angle() const {
    if (range_.whole) return 0;
    constexpr double kMargin = 1.0;  // degrees, far beyond any rounding
    double lowest = 90.0;
    for (int k = 0; k < 4; ++k) {
      if (quadrants_[k] == Quadrant::outside) continue;
      const double axis = k == 0 ? 0.0 : k == 3 ? 360.0 : 180.0;  // where the quarter angle is 0
      if (mod360(axis - range_.start + kMargin) <= range_.length + 2 * kMargin) return 0;
      for (const double ray : {range_.start, range_.start + range_.length}) {
        const double d = mod360(ray - 90.0 * k + 180.0) - 180.0;
        if (d < -kMargin || d > 90.0 + kMargin) continue;
        lowest = std::min(lowest, k % 2 == 0 ? d : 90.0 - d);
      }
    }
    return std::max(0.0, lowest - kMargin);
  }

  static void set_ray(Ray& ray, double deg) {
    const long long d = std::llround(deg) % 360;
    constexpr double h = 0.70710678118654752440;  // the sine of 45 degrees
    constexpr double kLattice[8][2] = {{1, 0},  {h, h},   {0, 1},  {-h, h},
                                       {-1, 0}, {-h, -h}, {0, -1}, {h, -h}};
    ray.lattice = d % 45 == 0;
    if (ray.lattice) {
      ray.c = kLattice[d / 45][0];
      ray.s = kLattice[d / 45][1];
    } else {
      ray.c = std::cos(static_cast<double>(d) * kDegree);
      ray.s = std::sin(static_cast<double>(d) * kDegree);
    }
  }

  ArcRange range_;
  Ray rays_[2];
  Quadrant quadrants_[4];
  double lowest_;
};

}  // namespace vga16::raster::detail
