// Graphics calls with coordinates and radii at the ends of the int range,
// as the graphics interface accepts them: each returns promptly (what it
// draws is clipped to the screen, and a curve far larger than the screen
// has at most a few screens' worth of pixels on it). Each call runs in a
// child process that an alarm stops after a few seconds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "device/device_fixture.hpp"
#include "graphics.hpp"

namespace vga16 {
namespace {

using testing::DeviceTest;

// A table of named closures feeds one parameterized test, which opens the device and then runs a
// closure in a child process. Only a closure that returns lets the child reach exit code 0, so a
// hang ended by the alarm and a crash both fail the test. Line styles, viewports and fonts that a
// closure sets end with its child, so entries can't affect one another.
struct FarCall {
  // Becomes the test name's suffix: letters, digits and underscores only, unique in the table.
  const char* name;
  std::function<void()> call;
};

// Circle_far_off_the_screen ends just short of the screen: its rightmost x is INT_MIN + INT_MAX =
// -1.
const std::vector<FarCall> kFarCalls = {
    {"Circle_of_radius_INT_MAX_on_the_screen", [] { Circle(320, 240, INT_MAX); }},
    {"Circle_of_radius_2_to_the_30", [] { Circle(320, 240, 1 << 30); }},
    {"Circle_far_off_the_screen", [] { Circle(INT_MIN, INT_MAX, INT_MAX); }},
    {"Arc_of_radius_INT_MAX", [] { Arc(320, 240, 0, 90, INT_MAX); }},
    {"Ellipse_of_radii_INT_MAX", [] { Ellipse(320, 240, 0, 360, INT_MAX, INT_MAX); }},
    {"Ellipse_flat_and_wide", [] { Ellipse(320, 240, 0, 360, INT_MAX, 1); }},
    {"Ellipse_of_height_0_and_width_INT_MAX", [] { Ellipse(320, 240, 0, 360, INT_MAX, 0); }},
    {"Ellipse_of_width_0_and_height_INT_MAX", [] { Ellipse(320, 240, 0, 360, 0, INT_MAX); }},
    {"FillEllipse_of_height_0", [] { FillEllipse(320, 240, INT_MAX, 0); }},
    {"PieSlice_of_radius_INT_MIN", [] { PieSlice(320, 240, 0, 360, INT_MIN); }},
    {"PieSlice_of_radius_INT_MAX", [] { PieSlice(320, 240, 10, 350, INT_MAX); }},
    {"FillEllipse_of_radii_INT_MAX", [] { FillEllipse(320, 240, INT_MAX, INT_MAX); }},
    {"Line_corner_to_corner_of_the_int_range", [] { Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
    {"thick_Rectangle_of_the_int_range",
     [] {
       SetLineStyle(DottedLn, 0, ThickWidth);
       // Each side spans INT_MAX - INT_MIN = 2^32 - 1, which an int can't hold.
       Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
     }},
    {"Bar_of_the_int_range", [] { Bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
    {"FillPoly_with_corners_of_the_int_range",
     [] {
       // Four x, y pairs. Each side is 65535 long, more than an int16 holds.
       const std::int16_t points[] = {-32768, -32768, 32767, -32768, 32767, 32767, -32768, 32767};
       FillPoly(4, std::span<const std::int16_t>(points));
     }},
    {"OutTextXY_far_left", [] { OutTextXY(INT_MIN, 10, std::string(255, 'W')); }},
    {"Sector_of_radii_INT_MAX", [] { Sector(320, 240, 10, 350, INT_MAX, INT_MAX); }},
    {"Sector_of_large_coprime_radii", [] { Sector(320, 240, 10, 350, 1 << 20, (1 << 20) - 1); }},
    {"Sector_flat_and_wide", [] { Sector(320, 240, 170, 10, 1 << 20, 3); }},
    {"Bar3D_of_the_int_range_and_depth_INT_MAX",
     [] { Bar3D(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, true); }},
    {"DrawPoly_through_corners_of_the_int16_range",
     [] {
       // The first segment, y = x, crosses the screen; the last, x + y = -1, passes just outside
       // its top left corner.
       const std::int16_t points[] = {-32768, -32768, 32767, 32767, 32767, -32768, -32768, 32767};
       DrawPoly(4, std::span<const std::int16_t>(points));
     }},
    {"LineRel_from_far_off_by_INT_MAX",
     [] {
       MoveTo(INT_MAX, INT_MIN);
       // The exact end is x = 2^32 - 2, y = -1, so x leaves the int range.
       LineRel(INT_MAX, INT_MAX);
       LineRel(INT_MIN, INT_MIN);
     }},
    {"Circle_of_radius_INT_MAX_in_a_one_pixel_viewport",
     [] {
       SetViewPort(639, 479, 639, 479, true);
       Circle(INT_MIN, INT_MIN, INT_MAX);
       // Coordinates are relative to the viewport, so the fill starts on its single pixel.
       FloodFill(0, 0, 15);
     }},
    {"OutTextXY_turned_and_centred_on_the_lowest_row",
     [] {
       SetTextStyle(TriplexFont, VertDir, 10);
       SetTextJustify(CenterText, CenterText);
       OutTextXY(320, INT_MAX, std::string(255, 'W'));
     }},
    {"OutTextXY_at_the_largest_user_size",
     [] {
       SetTextStyle(TriplexFont, HorizDir, UserCharSize);
       // The text is 255 * 65535 = 16711425 times as wide as one unscaled W.
       SetUserCharSize(65535, 1, 65535, 1);
       OutTextXY(0, 0, std::string(255, 'W'));
     }},
    {"OutText_moving_on_past_the_int_range",
     [] {
       SetTextStyle(DefaultFont, HorizDir, 10);
       MoveTo(INT_MAX - 1, 0);
       OutText(std::string(255, 'W'));
       // Starts where the first text left the current position, which had only one pixel of int
       // range ahead of it.
       OutText(std::string(255, 'W'));
     }},
    {"GetImage_of_the_int_range",
     [] {
       // Far too small for 2^32 columns and rows: a copy that took the coordinates unchecked would
       // overrun it.
       std::vector<std::uint8_t> buffer(70000);
       GetImage(INT_MIN, INT_MIN, INT_MAX, INT_MAX, buffer);
     }},
};

class FarCoordinates : public DeviceTest, public ::testing::WithParamInterface<FarCall> {};

TEST_P(FarCoordinates, ReturnsPromptly) {
  // The child re-executes the test binary and runs this test again from its start, so it opens its
  // own device.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_EQ(init_ok(), grOk);
  // std::_Exit skips destructors and exit handlers, hence the explicit removal of temporary
  // directories. The empty pattern accepts any error output.
  EXPECT_EXIT(
      {
        alarm(5);
        GetParam().call();
        testing::TempDirs::made().remove_now();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "")
      << GetParam().name << " did not return within 5 seconds";
}

INSTANTIATE_TEST_SUITE_P(Table, FarCoordinates, ::testing::ValuesIn(kFarCalls),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace vga16
