// std::from_chars and std::to_chars for double, which the C++ library of
// Debian's emscripten (libc++ 14) lacks. Forced into the web build of the
// few platform files that use them. from_chars reads the same decimal forms
// through strtod (whose ERANGE is result_out_of_range); to_chars gives the
// shortest text that reads back as the same double, fixed or scientific,
// whichever is shorter (fixed on a tie), as the standard's plain form does.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  const std::string text(first, last);  // strtod needs the end marked
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &end);
  const auto taken = end - text.c_str();
  if (taken == 0) return {first, errc::invalid_argument};
  if (errno == ERANGE) return {first + taken, errc::result_out_of_range};
  value = parsed;
  return {first + taken, errc{}};
}

namespace vga16_web_charconv {

// The shortest "%.<p><kind>" text of value that reads back as value.
inline int shortest(char* out, int size, double value, char kind, int max_precision) {
  char format[8] = {'%', '.', '*', kind, 0};
  for (int precision = 0; precision <= max_precision; ++precision) {
    int n = std::snprintf(out, static_cast<std::size_t>(size), format, precision, value);
    if (n < 0 || n >= size) return -1;
    if (std::strtod(out, nullptr) == value) return n;
  }
  return -1;
}

}  // namespace vga16_web_charconv

inline to_chars_result to_chars(char* first, char* last, double value) {
  char scientific[64], fixed[400];
  int s = vga16_web_charconv::shortest(scientific, sizeof scientific, value, 'e', 17);
  int f = vga16_web_charconv::shortest(fixed, sizeof fixed, value, 'f', 340);
  const char* best = f >= 0 && (s < 0 || f <= s) ? fixed : scientific;
  const int n = best == fixed ? f : s;
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, best, static_cast<std::size_t>(n));
  return {first + n, errc{}};
}

}  // namespace std

#endif
