#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/console_parts.hpp"

namespace vga16::console {
namespace {

struct RealCase {
  double value;
  int width;
  int decimals;
  const char* expected;
};

TEST(FormatReal, FixedNotationRoundedAndRightAligned) {
  const RealCase cases[] = {
      // The search programs' report forms.
      {5.0336, 3, 2, "5.03"},
      {4.04, 3, 7, "4.0400000"},
      {-1.0, 3, 5, "-1.00000"},
      {1.2, 3, 5, "1.20000"},
      {3.3696, 3, 7, "3.3696000"},
      {22.95, 7, 2, "  22.95"},
      {24.2, 7, 2, "  24.20"},
      {12345.678, 7, 2, "12345.68"},  // wider than the field
      {1.0, 1, 2, "1.00"},
      {0.0, 2, 2, "0.00"},
      // No point without decimals.
      {-1.0, 0, 0, "-1"},
      {45.0, 0, 0, "45"},
      {45.0, 5, 0, "   45"},
      {7.6, 0, 0, "8"},
      {-7.6, 0, 0, "-8"},
      // Rounding of the exact binary value: 2.675 is stored a little below.
      {2.675, 0, 2, "2.67"},
      {1.005, 0, 2, "1.00"},
      {0.3, 0, 20, "0.29999999999999998890"},
      // Exact binary halves go away from zero.
      {0.5, 0, 0, "1"},
      {2.5, 0, 0, "3"},
      {-2.5, 0, 0, "-3"},
      {0.125, 0, 2, "0.13"},
      {-0.125, 0, 2, "-0.13"},
      {1.5, 0, 0, "2"},
      {0.375, 0, 2, "0.38"},
      {4503599627370497.0, 0, 0, "4503599627370497"},  // odd integer, not a half
      // Out-of-range arguments.
      {1.25, -4, -3, "1"},
      {std::nan(""), 5, 2, "  NaN"},
      {std::numeric_limits<double>::infinity(), 0, 2, "Inf"},
      {-std::numeric_limits<double>::infinity(), 6, 2, "  -Inf"},
  };
  for (const RealCase& c : cases)
    EXPECT_EQ(format_real(c.value, c.width, c.decimals), c.expected)
        << c.value << ":" << c.width << ":" << c.decimals;
}

// Every value below zero keeps its minus sign, however small, also when it
// rounds to zero; zero itself has none, negative zero included.
TEST(FormatReal, SignNearZero) {
  const RealCase cases[] = {
      {-0.4, 0, 0, "-0"},
      {-0.004, 6, 2, " -0.00"},
      {-5.551115123125783e-17, 3, 5, "-0.00000"},  // -1.2 with 0.2 added six times
      {-std::numeric_limits<double>::denorm_min(), 0, 3, "-0.000"},
      {-0.5, 0, 0, "-1"},
      {-0.006, 0, 2, "-0.01"},
      {5.551115123125783e-17, 3, 5, "0.00000"},
      {0.0, 0, 0, "0"},
      {0.0, 6, 2, "  0.00"},
      {-0.0, 0, 0, "0"},
      {-0.0, 0, 1, "0.0"},
      {-0.0, 6, 2, "  0.00"},
  };
  for (const RealCase& c : cases)
    EXPECT_EQ(format_real(c.value, c.width, c.decimals), c.expected)
        << c.value << ":" << c.width << ":" << c.decimals;
}

TEST(FormatReal, HugeValuesAreWrittenInFull) {
  const std::string text = format_real(1e300, 3, 2);
  ASSERT_EQ(text.size(), 301u + 3u);
  EXPECT_EQ(text.substr(0, 4), "1000");
  EXPECT_EQ(text.substr(text.size() - 3), ".00");
  EXPECT_EQ(format_real(-std::numeric_limits<double>::max(), 0, 100).size(), 1u + 309u + 101u);
  EXPECT_EQ(format_real(std::numeric_limits<double>::denorm_min(), 0, 1000).size(), 2u + 100u);
  EXPECT_EQ(format_real(1.0, 100000, 0).size(), 32767u);
}

struct IntCase {
  long long value;
  int width;
  const char* expected;
};

TEST(FormatInt, DecimalRightAligned) {
  const IntCase cases[] = {
      {3, 0, "3"},         {1, 4, "   1"},
      {-12, 5, "  -12"},   {-12, 1, "-12"},
      {32767, 4, "32767"}, {-32768, -1, "-32768"},
      {0, 3, "  0"},       {-9223372036854775807LL - 1, 0, "-9223372036854775808"},
  };
  for (const IntCase& c : cases)
    EXPECT_EQ(format_int(c.value, c.width), c.expected) << c.value << ":" << c.width;
}

}  // namespace
}  // namespace vga16::console
