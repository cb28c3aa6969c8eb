// The aspect ratio of circles: a circle of radius r is drawn r pixels
// across and r * x_aspect / y_aspect pixels down, so that it looks round on
// a screen whose pixels are not square.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vga16 {

inline constexpr std::uint16_t kAspectUnit = 10000;

// The x aspect of a 640-pixel-wide screen of so many lines shown at 4 : 3
// (y aspect kAspectUnit), rounded: 10000 for 480 lines, 7292 for 350, 4167
// for 200.
constexpr std::uint16_t default_x_aspect(int lines) {
  const long long scaled = 4LL * kAspectUnit * lines;  // over 3 * 640
  return static_cast<std::uint16_t>((scaled + 960) / 1920);
}

// A circle's radius down: radius * x_aspect / y_aspect rounded, halves away
// from zero, within int; the radius itself when the two are equal. y_aspect
// is never 0.
constexpr int circle_y_radius(int radius, std::uint16_t x_aspect, std::uint16_t y_aspect) {
  if (x_aspect == y_aspect) return radius;
  const long long p = static_cast<long long>(radius) * x_aspect;
  const long long r = p >= 0 ? (p + y_aspect / 2) / y_aspect : -((-p + y_aspect / 2) / y_aspect);
  return static_cast<int>(std::clamp<long long>(r, INT_MIN, INT_MAX));
}

}  // namespace vga16
