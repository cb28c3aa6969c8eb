// The integer and real output forms: decimal integers and fixed-notation
// reals, right-aligned in a minimum width.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/console_parts.hpp"

namespace vga16::console {

namespace {

// Bounds that keep a careless width or decimals argument from building an
// enormous text. A 16-bit program cannot ask for more than these.
constexpr int kMaxWidth = 32767;
constexpr int kMaxDecimals = 100;

std::string right_aligned(std::string text, int width) {
  width = std::min(width, kMaxWidth);
  if (width > static_cast<int>(text.size())) text.insert(0, width - text.size(), ' ');
  return text;
}

// True when the exact binary value lies exactly halfway between two numbers
// of `decimals` decimals. Such a value has its lowest set bit at 2^-(d+1), so
// scaling by 2^(d+1) gives an odd integer (scaling by a power of two is exact).
bool is_exact_half(double value, int decimals) {
  const double scaled = std::ldexp(value, decimals + 1);
  if (!std::isfinite(scaled) || scaled != std::trunc(scaled)) return false;
  return std::fabs(std::fmod(scaled, 2.0)) == 1.0;
}

std::string fixed(double value, int decimals) {
  const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
  return text;
}

}  // namespace

std::string format_int(long long value, int width) {
  return right_aligned(std::to_string(value), width);
}

std::string format_real(double value, int width, int decimals) {
  if (std::isnan(value)) return right_aligned("NaN", width);
  if (std::isinf(value)) return right_aligned(value < 0 ? "-Inf" : "Inf", width);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  // Zero has no sign, the floating-point negative zero included; every value
  // below zero keeps its minus sign, even when it rounds to zero.
  if (value == 0.0) value = 0.0;
  // The formatter rounds the exact binary value to the nearest, but an exact
  // half goes to the even neighbour; halves go away from zero here, as Round
  // does. The next double outward lies past the half and well before the
  // following one, so it rounds outward.
  if (is_exact_half(value, decimals))
    value = std::nextafter(value, value < 0 ? -HUGE_VAL : HUGE_VAL);
  return right_aligned(fixed(value, decimals), width);
}

}  // namespace vga16::console
