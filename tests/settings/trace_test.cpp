// The call trace file: "<clock> <Name> <argument> ... [= <result> ...]",
// the clock with three decimals, arguments in their written forms, and the
// file whole or absent.
#include "trace/trace.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <string>

#include "support/files.hpp"

namespace vga16 {
namespace {

namespace fs = std::filesystem;

TEST(Trace, WritesOneLinePerCallInItsFormat) {
  const auto dir = testing::temp_dir("trace");
  const auto path = (dir / "calls.txt").string();
  Trace t;
  std::string why;
  ASSERT_TRUE(t.open(path, &why)) << why;
  // Each trace_ helper puts a space before its value, so arguments join with a plain + and need no
  // separators.
  t.line(5070, "Line", trace_int(1) + trace_int(-2) + trace_int(639) + trace_int(479));
  // The fourth parameter is the result text, written after " =". The clock is rounded rather than
  // cut: 12.3456 gives 12.346.
  t.line(12.3456, "Random", trace_int(115), trace_int(99));
  t.line(0.0004, "KeyPressed", "", trace_bool(false));
  t.line(100, "GetTime", "", trace_int(12) + trace_int(30) + trace_int(5) + trace_int(50));
  // A large clock stays in fixed notation; quotes and backslashes gain a backslash, and the three
  // high bytes come out as Cyrillic letters.
  t.line(1e7 + 0.5, "OutTextXY", trace_int(1) + trace_int(2) + trace_text("a\"b\\c \x8F\xE0\xA8"));
  // Control bytes become \x and two hex digits, so a newline inside the text cannot split one call
  // over two lines.
  t.line(4, "OutTextXY", trace_text("one\ntwo\r\x1B[2J"));
  t.line(3, "Delay", trace_real(0.1) + trace_real(2.5) + trace_real(1e21) + trace_real(-0.0));
  EXPECT_FALSE(fs::exists(path)) << "the trace appears only when it is whole";
  ASSERT_TRUE(t.finish(&why)) << why;
  EXPECT_EQ(testing::read_file(path),
            "5070.000 Line 1 -2 639 479\n"
            "12.346 Random 115 = 99\n"
            "0.000 KeyPressed = false\n"
            "100.000 GetTime = 12 30 5 50\n"
            "10000000.500 OutTextXY 1 2 \"a\\\"b\\\\c При\"\n"
            "4.000 OutTextXY \"one\\x0Atwo\\x0D\\x1B[2J\"\n"
            "3.000 Delay 0.1 2.5 1e+21 -0\n");
  // Nothing else is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

TEST(Trace, RealsReadBackExactly) {
  for (double v : {0.1, 1.0 / 3, 3.14159265358979323846, 1e-300, 123456789.125, -2.5e-7,
                   std::numeric_limits<double>::max()}) {
    const std::string text = trace_real(v);
    ASSERT_EQ(text[0], ' ');
    // Exact equality, with no tolerance: the text must carry enough digits, up to 17 significant
    // ones, to give back the same double. substr(1) drops the leading space.
    EXPECT_EQ(std::stod(text.substr(1)), v) << text;
  }
}

TEST(Trace, AFileThatCannotBeMadeIsReported) {
  Trace t;
  std::string why;
  EXPECT_FALSE(t.open("/no/such/dir/calls.txt", &why));
  EXPECT_NE(why.find("/no/such/dir/calls.txt"), std::string::npos) << why;
  // A failed open leaves the trace off, besides returning false and naming the path in why.
  EXPECT_FALSE(t.on());
}

}  // namespace
}  // namespace vga16
