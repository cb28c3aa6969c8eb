// Conversion of console tokens to integers and reals.
#include <charconv>
#include <cmath>

#include "console/console_parts.hpp"

namespace vga16::console {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::int16_t low_16_bits(std::uint32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

}  // namespace

std::optional<std::int16_t> parse_integer(std::string_view token) {
  if (token.empty()) return std::nullopt;
  if (token[0] == '$') {
    // Hexadecimal: a 32-bit pattern, so "$FFFFFFFF" is -1.
    if (token.size() == 1) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : token.substr(1)) {
      const int digit = hex_value(c);
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return low_16_bits(static_cast<std::uint32_t>(value));
  }
  bool negative = false;
  if (token[0] == '+' || token[0] == '-') {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  if (token.empty()) return std::nullopt;
  // Decimal: within the signed 32-bit range.
  const std::uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
  std::uint64_t value = 0;
  for (char c : token) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit) return std::nullopt;
  }
  const std::uint32_t bits = static_cast<std::uint32_t>(value);
  return low_16_bits(negative ? 0u - bits : bits);
}

std::optional<double> parse_real(std::string_view token) {
  // [sign] digits [. digits] [e|E [sign] digits], with at least one digit
  // before or after the point: "5.", ".5" and "1e3" are numbers.
  std::size_t pos = 0;
  const bool negative = pos < token.size() && token[pos] == '-';
  if (pos < token.size() && (token[pos] == '+' || token[pos] == '-')) ++pos;
  const std::size_t mantissa_start = pos;
  std::size_t digits = 0;
  // Decimal position of the leading nonzero digit, counted so that it is
  // positive for values of 1 and above: it tells overflow from underflow.
  long magnitude = 0;
  bool seen_nonzero = false;
  bool after_point = false;
  for (; pos < token.size(); ++pos) {
    const char c = token[pos];
    if (c == '.' && !after_point) {
      after_point = true;
      continue;
    }
    if (!is_digit(c)) break;
    ++digits;
    if (!seen_nonzero && c != '0') seen_nonzero = true;
    if (seen_nonzero && !after_point) ++magnitude;
    if (!seen_nonzero && after_point) --magnitude;
  }
  if (digits == 0) return std::nullopt;
  long exponent = 0;
  if (pos < token.size() && (token[pos] == 'e' || token[pos] == 'E')) {
    ++pos;
    bool exponent_negative = false;
    if (pos < token.size() && (token[pos] == '+' || token[pos] == '-')) {
      exponent_negative = token[pos] == '-';
      ++pos;
    }
    const std::size_t exponent_start = pos;
    for (; pos < token.size() && is_digit(token[pos]); ++pos)
      if (exponent < 100000) exponent = exponent * 10 + (token[pos] - '0');
    if (pos == exponent_start) return std::nullopt;
    if (exponent_negative) exponent = -exponent;
  }
  if (pos != token.size()) return std::nullopt;
  if (!seen_nonzero) return negative ? -0.0 : 0.0;

  const std::string_view unsigned_text = token.substr(mantissa_start);
  double value = 0;
  const auto [end, error] =
      std::from_chars(unsigned_text.data(), unsigned_text.data() + unsigned_text.size(), value);
  if (error == std::errc::result_out_of_range) {
    if (magnitude + exponent > 0) return std::nullopt;  // too large for a double
    value = 0;                                          // too small: zero
  } else if (error != std::errc{} || end != unsigned_text.data() + unsigned_text.size() ||
             !std::isfinite(value)) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace vga16::console
