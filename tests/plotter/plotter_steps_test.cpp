// The plotter's steps run on their own, for ranges and intervals other than
// the built-in ones: sampling, the placement of each axis for values on one
// or both sides of zero, tick spacing, label exponents, and where the tick
// loops and the exponent labels put their marks. The program's file is
// linked into this test (plotter_program.hpp says how), with its drawing
// calls recorded instead of drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "graphics.hpp"
#include "plotter_program.hpp"

namespace {

// What the drawing steps asked for, with the colour and line style in force.
struct Drawn {
  std::string name;
  std::vector<int> args;
  std::string text;
  int colour;
  std::uint16_t style;
};
std::vector<Drawn> drawn;
int colour_in_force = 15;
std::uint16_t style_in_force = 0;

}  // namespace

// The graphics calls of the program, recorded instead of drawn: these tests link the
// console services and the program, not the graphics platform.
namespace vga16 {

void SetColor(int color) {
  colour_in_force = color;
}
void SetLineStyle(std::uint16_t style, std::uint16_t, std::uint16_t) {
  style_in_force = style;
}
void Line(int x1, int y1, int x2, int y2) {
  drawn.push_back({"Line", {x1, y1, x2, y2}, "", colour_in_force, style_in_force});
}
void OutTextXY(int x, int y, std::string_view cp866) {
  drawn.push_back({"OutTextXY", {x, y}, std::string(cp866), colour_in_force, style_in_force});
}
void PutPixel(int x, int y, int color) {
  drawn.push_back({"PutPixel", {x, y, color}, "", color, style_in_force});
}
// The start-up and the main block are not among the steps tested here.
void InitGraph(std::int16_t&, std::int16_t&, std::string_view) {
  ADD_FAILURE() << "InitGraph is no step of these tests";
}
void SetTextStyle(std::uint16_t, std::uint16_t, std::uint16_t) {
  ADD_FAILURE() << "SetTextStyle is no step of these tests";
}

}  // namespace vga16

namespace {

// The range of a function over an interval, sampled as finely as the program does.
template <class F>
void SampledRange(F fn, double left, double right, double& low, double& high) {
  low = high = fn(left);
  const double step = (std::fabs(left) + std::fabs(right)) / 70000;
  for (double v = left; v <= right; v += step) {
    low = std::min(low, fn(v));
    high = std::max(high, fn(v));
  }
}

// Places, spaces and labels as the main block does before it draws.
void PrepareAxes(double left, double right, double low, double high) {
  xLeft = left;
  xRight = right;
  yMin = low;
  yMax = high;
  PlaceScales();
  ChooseTickSpacing();
  ChooseLabelExponents();
  SetOffsetsAndGridFlags();
}

// Runs the drawing steps up to the curve and returns what they drew.
std::vector<Drawn> DrawAxes() {
  drawn.clear();
  colour_in_force = 15;
  style_in_force = 0;
  DrawXTicksRight();
  DrawXTicksLeft();
  DrawYTicksBelow();
  DrawYTicksAbove();
  DrawAxesAndExponents();
  return drawn;
}

std::vector<Drawn> Texts(const std::vector<Drawn>& d, int colour) {
  std::vector<Drawn> out;
  for (const auto& e : d)
    if (e.name == "OutTextXY" && e.colour == colour) out.push_back(e);
  return out;
}

TEST(PlotterSampling, CosineOverTheBuiltInInterval) {
  xLeft = -7.0;
  xRight = 7.0;
  SampleRange();
  EXPECT_DOUBLE_EQ(sampleStep, 0.0002);
  // A sample lies close enough to 0 for cos to give 1; none hits ±π exactly.
  EXPECT_EQ(yMax, 1.0);
  EXPECT_GT(yMin, -1.0);
  EXPECT_LT(yMin, -0.99999999);
  PlaceScales();
  EXPECT_GT(scaleY, 160.0);
  EXPECT_LT(scaleY, 160.0001);
  EXPECT_EQ(axisRow, 236);
  EXPECT_DOUBLE_EQ(scaleX, 520.0 / 14.0);
  EXPECT_EQ(axisCol, 310);
}

TEST(PlotterScales, EachDirectionPlacesItsAxisByTheSidesOfZeroItCovers) {
  struct Case {
    const char* name;
    double low, high;  // values, for y; the interval, for x
    double span, scale;
    int axis_row, axis_col;
  };
  const Case cases[] = {
      {"both sides", -0.5, 1.5, 2, 160, 395 - 80, 570 - 390},
      {"wholly above zero", 0.5, 2, 2, 195, 460, 27},
      {"from zero up", 0, 4, 4, 97.5, 460, 27},
      {"wholly below zero", -4, -1, 4, 97.5, 30, 600},
      {"up to zero", -2, 0, 2, 195, 30, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same numbers serve as the y range and as the x interval.
    xLeft = c.low;
    xRight = c.high;
    yMin = c.low;
    yMax = c.high;
    PlaceScales();
    EXPECT_DOUBLE_EQ(spanY, c.span);
    EXPECT_DOUBLE_EQ(scaleY, c.scale);
    EXPECT_EQ(axisRow, c.axis_row);
    EXPECT_DOUBLE_EQ(spanX, c.span);
    // The x scales are 520 (both sides) or 500 over the span.
    EXPECT_DOUBLE_EQ(scaleX, (c.low < 0 && c.high > 0 ? 520 : 500) / c.span);
    EXPECT_EQ(axisCol, c.axis_col);
  }
}

TEST(PlotterTicks, SpacingIsOneFiveOrTenTimesAPowerOfTen) {
  struct Case {
    double span, tick;
  };
  const Case cases[] = {
      {14, 1},    {2, 0.1}, {10, 1},   {100, 10},  // 10 and 100 stay as they are
      {24.9, 1},  {25, 5},  {74.9, 5}, {75, 10},   // 25 and 75 snap up
      {2.5, 0.5}, {7.5, 1}, {250, 50}, {750, 100}, {1000, 100}, {0.3, 0.05}, {101, 10}, {9.9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("span " + std::to_string(c.span));
    spanX = c.span;
    spanY = c.span;
    ChooseTickSpacing();
    EXPECT_DOUBLE_EQ(tickX, c.tick);
    EXPECT_DOUBLE_EQ(tickY, c.tick);
  }
}

TEST(PlotterLabels, ExponentBoundsDifferForXAndY) {
  struct Case {
    double tick;
    double factor_x;
    int exponent_x;
    double factor_y;
    int exponent_y;
  };
  const Case cases[] = {
      {1, 1, 0, 0.1, 1},         // y labels 0.1, 0.2, ...
      {1.0 / 10, 1, 0, 10, -1},  // y labels 1.0, 2.0, ...
      {0.5, 1, 0, 1, 0},        {5, 0.1, 1, 0.1, 1},    {10, 0.1, 1, 0.01, 2},
      {100, 0.01, 2, 0.001, 3}, {0.05, 10, -1, 10, -1}, {1.0 / 100, 10, -1, 100, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tick " + std::to_string(c.tick));
    tickX = c.tick;
    tickY = c.tick;
    ChooseLabelExponents();
    EXPECT_DOUBLE_EQ(labelFactorX, c.factor_x);
    EXPECT_EQ(exponentX, c.exponent_x);
    EXPECT_DOUBLE_EQ(labelFactorY, c.factor_y);
    EXPECT_EQ(exponentY, c.exponent_y);
  }
}

TEST(PlotterLayout, ARangeWhollyAboveZeroPutsTheXAxisLow) {
  double low, high;
  SampledRange([](double v) { return 2 + std::sin(v); }, -7, 7, low, high);
  ASSERT_GT(low, 0);
  PrepareAxes(-7, 7, low, high);
  EXPECT_EQ(axisRow, 460);
  EXPECT_EQ(xLabelDy, -23);
  EXPECT_EQ(gridDown, 0);
  EXPECT_EQ(gridUp, 1);
  const auto d = DrawAxes();

  // x tick labels 23 pixels above the axis.
  const auto x_labels = Texts(d, 4);
  ASSERT_FALSE(x_labels.empty());
  for (const auto& t : x_labels) EXPECT_EQ(t.args[1], 437) << t.text;
  // The loop below the axis still draws a tick, with a negative label, at
  // least 15 pixels below the axis.
  const auto y_labels = Texts(d, 11);
  int below = 0;
  for (const auto& t : y_labels) {
    if (t.args[1] <= axisRow) continue;
    ++below;
    EXPECT_EQ(t.text.front(), '-') << t.text;
    EXPECT_GE(t.args[1], 475) << t.text;
  }
  EXPECT_GE(below, 1);
  // Vertical grid lines stop at the axis row below, one tick above yMax above.
  const int top = static_cast<int>(460 - high * scaleY - tickY * scaleY);
  int grid_lines = 0;
  for (const auto& e : d) {
    if (e.name != "Line" || e.style != 1 || e.args[0] != e.args[2]) continue;
    ++grid_lines;
    EXPECT_EQ(e.args[1], top);
    EXPECT_EQ(e.args[3], 460);
  }
  EXPECT_GT(grid_lines, 0);
  // "X" and "*10^" 11 above the axis, the exponent 12 above.
  const auto exponents = Texts(d, 9);
  ASSERT_EQ(exponents.size(), 6u);
  EXPECT_EQ(exponents[0].text, "X");
  EXPECT_EQ(exponents[0].args, (std::vector<int>{lastRightCol - 25, 449}));
  EXPECT_EQ(exponents[1].args, (std::vector<int>{lastRightCol - 17, 449}));
  EXPECT_EQ(exponents[2].args, (std::vector<int>{lastRightCol + 7, 448}));
}

TEST(PlotterLayout, AnIntervalWhollyRightOfZeroPutsTheYAxisLeft) {
  double low, high;
  SampledRange([](double v) { return std::cos(v); }, 1, 9, low, high);
  PrepareAxes(1, 9, low, high);
  EXPECT_EQ(axisCol, 27);
  EXPECT_EQ(yLabelDx, -10);
  EXPECT_EQ(gridLeft, 0);
  const auto d = DrawAxes();

  // y tick labels 10 pixels right of the axis.
  const auto y_labels = Texts(d, 11);
  ASSERT_FALSE(y_labels.empty());
  for (const auto& t : y_labels) EXPECT_EQ(t.args[0], 37) << t.text;
  // No x tick left of the axis; horizontal grid lines start at the axis.
  for (const auto& t : Texts(d, 4)) EXPECT_GT(t.args[0], 27) << t.text;
  int grid_lines = 0;
  for (const auto& e : d) {
    if (e.name != "Line" || e.style != 1 || e.args[1] != e.args[3]) continue;
    ++grid_lines;
    EXPECT_EQ(e.args[0], 27);
  }
  EXPECT_GT(grid_lines, 0);
  // "Y", "*10^" and the exponent at columns 51, 58 and 84.
  const auto exponents = Texts(d, 9);
  ASSERT_EQ(exponents.size(), 6u);
  EXPECT_EQ(exponents[3].text, "Y");
  EXPECT_EQ(exponents[3].args[0], 51);
  EXPECT_EQ(exponents[4].text, "*10^");
  EXPECT_EQ(exponents[4].args[0], 58);
  EXPECT_EQ(exponents[5].args[0], 84);
}

}  // namespace
