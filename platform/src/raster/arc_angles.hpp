// Arcs as ranges of whole-degree angles, and whether an angle lies within
// one; shared by the arcs' outlines and the pie slices' insides, so that a
// pie's inside and its arc agree on every boundary pixel.
#pragma once

namespace vga16::raster::detail {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
// Angles closer than this (in degrees) count as equal: a pixel exactly on a
// boundary ray belongs to the arc despite rounding in atan2.
constexpr double kAngleSlack = 1e-7;

struct ArcRange {
  bool whole = true;
  double start = 0;   // degrees, [0, 360)
  double length = 0;  // degrees, [0, 360); 0 is a single point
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

// Offset of angle t (degrees) counter-clockwise from the arc's start, in
// [0, 360), with angles a hair below the start counted as the start.
inline double offset_from_start(const ArcRange& r, double t) {
  double off = mod360(t - r.start);
  if (off > 360.0 - kAngleSlack) off = 0;
  return off;
}

inline bool in_arc(const ArcRange& r, double t) {
  return r.whole || offset_from_start(r, t) <= r.length + kAngleSlack;
}

}  // namespace vga16::raster::detail
