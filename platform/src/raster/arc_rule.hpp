// Arcs as ranges of whole-degree angles, and the one rule that says which
// directions from the centre an arc keeps. The arcs' outlines ask it about
// their pixels' parametric angles, the pie slices' insides about their
// pixels' angles, so that a pie's inside and its arc agree on every
// boundary pixel.
#pragma once

#include <cmath>

namespace vga16::raster::detail {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
// Angles closer than this (in degrees) count as equal: a pixel exactly on a
// boundary ray belongs to the arc despite rounding in atan2.
constexpr double kAngleSlack = 1e-7;
// A vector (x, y) whose cross product with a boundary line's direction is
// within this times |x| + |y| lies too near the line for the sign of the
// product to be sure: the angle decides. Beyond it the vector's angle
// differs from the line's by far more than rounding and the slack.
constexpr double kSideMargin = 1e-6;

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
    kept_cells_ = find_kept_cells();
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
    const double margin = kSideMargin * (std::abs(x) + std::abs(y));
    if (std::abs(cs) > margin && std::abs(ce) > margin) {
      const int cell = (cs > 0 ? 1 : 0) + (ce > 0 ? 2 : 0);
      return {true, ((kept_cells_ >> cell) & 1) != 0, cell};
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
  // Which cells of side (bit cell) the arc keeps, the vector lying on
  // neither line: cell 1 has the start line's cross product positive and
  // the end line's negative, cell 2 the other way round.
  int find_kept_cells() const {
    const double length = range_.length;
    if (length == 0) return 0;                      // only vectors on the ray itself
    if (length < 180) return 1 << 1;                // after the start and before the end
    if (length == 180) return (1 << 1) | (1 << 3);  // after the start
    return 0xF & ~(1 << 2);  // all but the part from the end round to the start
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
  int kept_cells_ = 0;
};

}  // namespace vga16::raster::detail
