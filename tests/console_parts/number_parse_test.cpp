/*
 * Checks parse_integer and parse_real against tables of tokens, where an empty optional marks a
 * token that must be refused as a whole. The integer table covers the cut from 32 to 16 bits, and
 * the real tests cover overflow, underflow and the sign of zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "console/console_parts.hpp"

namespace vga16::console {
namespace {

struct IntegerCase {
  const char* token;
  std::optional<std::int16_t> expected;
};

// The range check comes before the cut to 16 bits. 70000 passes and keeps 70000 - 65536 = 4464,
// and 2147483647 keeps its low 16 bits, all ones, which read as -1. 2147483648 is refused, though
// $FFFFFFFF is accepted, as hex may fill all 32 bits.
TEST(ParseInteger, DecimalAndHexWithin32BitsKeepingLow16) {
  const IntegerCase cases[] = {
      {"12", 12},
      {"+12", 12},
      {"-5", -5},
      {"007", 7},
      {"0", 0},
      {"-0", 0},
      {"32767", 32767},
      {"32768", -32768},
      {"65535", -1},
      {"70000", 4464},
      {"-1", -1},
      {"-70000", -4464},
      {"2147483647", -1},
      {"-2147483648", 0},
      {"$FF", 255},
      {"$ff", 255},
      {"$7FFF", 32767},
      {"$8000", -32768},
      {"$12345", 0x2345},
      {"$FFFFFFFF", -1},
      {"$000000000010", 16},
      {"0000000000002147483647", -1},
      // Not integers.
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"$", std::nullopt},
      {"12a", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"--1", std::nullopt},
      {"+-1", std::nullopt},
      {" 1", std::nullopt},
      {"-$10", std::nullopt},
      {"$G", std::nullopt},
      {"0x10", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"$100000000", std::nullopt},
  };
  for (const IntegerCase& c : cases) EXPECT_EQ(parse_integer(c.token), c.expected) << c.token;
}

struct RealCase {
  const char* token;
  std::optional<double> expected;
};

// The two ends of the range differ: a value too small for a double becomes zero, while one too
// large is refused.
TEST(ParseReal, DecimalNumbersWithFractionAndExponent) {
  const RealCase cases[] = {
      {"1", 1.0},
      {"-1.2", -1.2},
      {"+1.0", 1.0},
      {"1e3", 1000.0},
      {"1E3", 1000.0},
      {"2.5e-2", 0.025},
      {"-3E+2", -300.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"-.5", -0.5},
      {"0.1", 0.1},
      {"007.25", 7.25},
      {"0", 0.0},
      {"1e-400", 0.0},  // too small: zero
      {"0.0000e999999", 0.0},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      // Not reals.
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e3", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"--1", std::nullopt},
      {"+-1", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1..2", std::nullopt},
      {"1,5", std::nullopt},
      {"12a", std::nullopt},
      {"$10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1e400", std::nullopt},  // overflow
      {"-1e99999999999999999999", std::nullopt},
      {"1.8e308", std::nullopt},
  };
  for (const RealCase& c : cases) {
    const std::optional<double> got = parse_real(c.token);
    // This must stop the test on a mismatch, because the line below reads both values.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.token;
    if (got) {
      EXPECT_EQ(*got, *c.expected) << c.token;
    }
  }
}

TEST(ParseReal, KeepsTheSignOfZero) {
  ASSERT_TRUE(parse_real("-0.0").has_value());
  // -0.0 and 0.0 compare equal, so only the sign bit can tell them apart. A negative value that
  // underflows keeps its sign as well.
  EXPECT_TRUE(std::signbit(*parse_real("-0.0")));
  EXPECT_TRUE(std::signbit(*parse_real("-1e-400")));
  EXPECT_FALSE(std::signbit(*parse_real("0")));
}

// 5e-324 gives the smallest positive double, so it must not be turned into zero as 1e-400 is.
TEST(ParseReal, SubnormalsAreKept) {
  ASSERT_TRUE(parse_real("5e-324").has_value());
  EXPECT_GT(*parse_real("5e-324"), 0.0);
}

}  // namespace
}  // namespace vga16::console
