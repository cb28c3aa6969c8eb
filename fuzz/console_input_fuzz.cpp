// Console input on arbitrary key streams: a LineReader fed the input's bytes
// as keys (with -1 once they are used up), asked for tokens and for ReadLn
// in an order the input chooses, and every token converted as an integer
// and as a real.
//
// Checks: a token is never empty, holds no blank or line end and is part of
// the line that the echo showed the user; parse_integer agrees with an
// independent conversion (std::from_chars); a decimal integer and the same
// token read as a real give the same low 16 bits; a real is never NaN or
// infinite.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_parts.hpp"
#include "fuzz_input.hpp"

namespace {

using vga16::console::LineReader;
using vga16::fuzz::FuzzInput;

void expect(bool ok, const char* what, std::string_view token) {
  if (!ok) {
    std::fprintf(stderr, "console input fuzz: %s (token \"%.*s\")\n", what,
                 static_cast<int>(token.size()), token.data());
    std::abort();
  }
}

// The integer conversion, written again in another way: a sign or "$",
// then std::from_chars over the digits in 64 bits, range checked.
std::optional<std::int16_t> reference_integer(std::string_view t) {
  if (t.empty()) return std::nullopt;
  unsigned long long magnitude = 0;
  bool negative = false;
  int base = 10;
  if (t[0] == '$') {
    base = 16;
    t.remove_prefix(1);
  } else if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return std::nullopt;
  for (char c : t) {
    const bool hex_letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!(c >= '0' && c <= '9') && !(base == 16 && hex_letter)) return std::nullopt;
  }
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), magnitude, base);
  if (error != std::errc{} || end != t.data() + t.size()) return std::nullopt;
  std::uint32_t bits = 0;
  if (base == 16) {
    if (magnitude > 0xFFFFFFFFull) return std::nullopt;
    bits = static_cast<std::uint32_t>(magnitude);
  } else {
    if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return std::nullopt;
    const long long value = negative ? -static_cast<long long>(magnitude) : magnitude;
    bits = static_cast<std::uint32_t>(value);
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits & 0xFFFF));
}

bool is_decimal_integer(std::string_view t) {
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

void check_conversions(std::string_view token) {
  const auto integer = vga16::console::parse_integer(token);
  const auto expected = reference_integer(token);
  expect(integer.has_value() == expected.has_value(), "parse_integer accepts what it should",
         token);
  if (integer) expect(*integer == *expected, "parse_integer gives the right value", token);

  const auto real = vga16::console::parse_real(token);
  if (real) expect(std::isfinite(*real), "a real read is finite", token);
  if (integer && token[0] != '$') {
    expect(real.has_value(), "a decimal integer is also a real", token);
    const auto low = static_cast<std::int16_t>(
        static_cast<std::uint16_t>(static_cast<std::uint32_t>(static_cast<long long>(*real))));
    expect(low == *integer, "an integer read as a real keeps its value", token);
  }
  if (!integer && is_decimal_integer(token)) {
    // Beyond 32 bits: not an integer, still a real.
    expect(real.has_value(), "a long decimal integer is a real", token);
  }
}

// What the user sees of the line being typed, built from the echo alone.
class EchoedLine {
 public:
  void echo(std::uint8_t byte) {
    if (byte == 13) {
      shown_ = current_;
      current_.clear();
    } else if (byte == 8) {
      if (current_.empty()) std::abort();  // an erase with nothing to erase
      current_.pop_back();
    } else {
      current_ += static_cast<char>(byte);
    }
  }
  // The line the reader holds: the one ended by Enter, or the one cut off
  // by the end of input.
  const std::string& line() const { return current_.empty() ? shown_ : current_; }

 private:
  std::string current_, shown_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the reads: bit i set means ReadLn at step i.
  const std::uint8_t plan = data[0];
  FuzzInput keys(data + 1, size - 1);
  EchoedLine shown;
  LineReader reader([&keys]() -> int { return keys.empty() ? -1 : keys.byte(); },
                    [&shown](std::uint8_t byte) { shown.echo(byte); });

  for (int step = 0; step < 4096; ++step) {
    if (plan & (1u << (step % 8))) {
      if (!reader.skip_line()) break;
      continue;
    }
    const auto token = reader.read_token();
    if (!token) break;
    expect(!token->empty(), "a token is not empty", *token);
    expect(token->find_first_of(" \t\r") == std::string::npos, "a token holds no blank", *token);
    expect(token->size() <= 127, "a token fits a line", *token);
    expect(shown.line().find(*token) != std::string::npos, "a token is part of the echoed line",
           *token);
    check_conversions(*token);
  }
  // Every token on its own, as the raw bytes give it.
  check_conversions(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
