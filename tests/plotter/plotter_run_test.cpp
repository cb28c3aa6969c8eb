// plotter run headless on its built-in cos x over -7 ... 7: the ticks, labels
// and dotted grid lines of both axes, the axes and the exponent labels, and
// the curve drawn last, read from the trace and the final picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/headless_run.hpp"

namespace vga16::testing {
namespace {

// A drawing call with the colour and line style in force when it was made.
struct Drawing {
  TraceCall call;
  std::vector<int> ints;
  std::string text;
  int colour;
  int style;
};

struct PlotterRun {
  RunResult result;
  std::vector<TraceCall> trace;
  std::vector<Drawing> drawings;
  Snapshot picture;
};

const PlotterRun& BuiltInRun() {
  static const PlotterRun run = [] {
    const ProgramRun headless = run_headless("plotter", "@0 x");
    PlotterRun r{headless.result, headless.trace, {}, headless.picture()};
    int colour = 15, style = 0;
    for (const TraceCall& c : r.trace) {
      if (c.name == "SetColor") colour = std::stoi(c.args.at(0));
      if (c.name == "SetLineStyle") style = std::stoi(c.args.at(0));
      if (c.name != "Line" && c.name != "OutTextXY" && c.name != "PutPixel") continue;
      Drawing d{c, {}, "", colour, style};
      for (const auto& a : c.args) {
        if (a.front() == '"') {
          d.text = a.substr(1, a.size() - 2);
        } else {
          d.ints.push_back(std::stoi(a));
        }
      }
      r.drawings.push_back(d);
    }
    return r;
  }();
  return run;
}

std::vector<Drawing> Select(const std::string& name, int colour) {
  std::vector<Drawing> out;
  for (const auto& d : BuiltInRun().drawings)
    if (d.call.name == name && d.colour == colour) out.push_back(d);
  return out;
}

// The tenths printed as the labels show them: "1.0" ... for 1 ... 7.
std::string Label(int value) {
  return std::to_string(value) + ".0";
}

const std::vector<int> kRightCols = {347, 384, 421, 458, 495, 532, 570};
const std::vector<int> kLeftCols = {272, 235, 198, 161, 124, 87, 50};

std::vector<int> Rows(int first, int step) {
  std::vector<int> rows;
  for (int k = 0; k < 10; ++k) rows.push_back(first + k * step);
  return rows;
}

TEST(PlotterBuiltIn, XTicksWithRedLabelsAndDottedGridLines) {
  const auto& run = BuiltInRun();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  std::vector<int> cols = kRightCols;
  cols.insert(cols.end(), kLeftCols.begin(), kLeftCols.end());

  std::vector<std::vector<int>> ticks, grid;
  for (const auto& d : Select("Line", 15))
    if (d.ints[0] == d.ints[2] && d.ints[1] == 233) ticks.push_back(d.ints);
  for (const auto& d : Select("Line", 5))
    if (d.ints[0] == d.ints[2]) {
      EXPECT_EQ(d.style, 1) << d.call.line;
      grid.push_back(d.ints);
    }
  auto labels = Select("OutTextXY", 4);
  ASSERT_EQ(ticks.size(), cols.size());
  ASSERT_EQ(grid.size(), cols.size());
  ASSERT_EQ(labels.size(), cols.size());
  for (std::size_t i = 0; i < cols.size(); ++i) {
    const int c = cols[i];
    const bool right = i < kRightCols.size();
    const int value = right ? static_cast<int>(i) + 1 : -static_cast<int>(i - 6);
    SCOPED_TRACE("column " + std::to_string(c));
    EXPECT_EQ(ticks[i], (std::vector<int>{c, 233, c, 239}));
    EXPECT_EQ(grid[i], (std::vector<int>{c, 59, c, 411}));
    EXPECT_EQ(labels[i].ints, (std::vector<int>{c - (right ? 5 : 10), 256}));
    EXPECT_EQ(labels[i].text, Label(value));
  }
}

TEST(PlotterBuiltIn, YTicksWithLightCyanLabelsAndDottedGridLines) {
  const auto& run = BuiltInRun();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  std::vector<int> rows = Rows(252, 16);
  const auto above = Rows(219, -16);
  rows.insert(rows.end(), above.begin(), above.end());

  std::vector<std::vector<int>> ticks, grid;
  for (const auto& d : Select("Line", 15))
    if (d.ints[1] == d.ints[3] && d.ints[0] == 307) ticks.push_back(d.ints);
  for (const auto& d : Select("Line", 5))
    if (d.ints[1] == d.ints[3]) {
      EXPECT_EQ(d.style, 1) << d.call.line;
      grid.push_back(d.ints);
    }
  auto labels = Select("OutTextXY", 11);
  ASSERT_EQ(ticks.size(), rows.size());
  ASSERT_EQ(grid.size(), rows.size());
  ASSERT_EQ(labels.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = rows[i];
    const int tenths = static_cast<int>(i % 10) + 1;
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_EQ(ticks[i], (std::vector<int>{307, r, 313, r}));
    EXPECT_EQ(grid[i], (std::vector<int>{12, r, 607, r}));
    EXPECT_EQ(labels[i].ints, (std::vector<int>{277, r}));
    EXPECT_EQ(labels[i].text, (i < 10 ? "-" : "") + Label(tenths));
  }
}

TEST(PlotterBuiltIn, AxesOverTheGridThenExponentLabels) {
  const auto& run = BuiltInRun();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  const auto& d = run.drawings;
  // The two axes come after every tick and grid line, in white, solid.
  std::size_t last_grid = 0, x_axis = 0, y_axis = 0;
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (d[i].colour == 5) last_grid = i;
    if (d[i].call.name == "Line" && d[i].ints == std::vector<int>{45, 236, 580, 236}) x_axis = i;
    if (d[i].call.name == "Line" && d[i].ints == std::vector<int>{310, 396, 310, 65}) y_axis = i;
  }
  ASSERT_GT(x_axis, last_grid);
  ASSERT_EQ(y_axis, x_axis + 1);
  for (std::size_t i : {x_axis, y_axis}) {
    EXPECT_EQ(d[i].colour, 15);
    EXPECT_EQ(d[i].style, 0);
  }
  struct Text {
    int x, y;
    const char* text;
  };
  const Text expected[] = {{545, 246, "X"}, {553, 246, "*10^"}, {577, 246, "0"},
                           {261, 64, "Y"},  {268, 64, "*10^"},  {294, 64, "-1"}};
  auto exponents = Select("OutTextXY", 9);
  ASSERT_EQ(exponents.size(), std::size(expected));
  for (std::size_t i = 0; i < exponents.size(); ++i) {
    EXPECT_EQ(exponents[i].ints, (std::vector<int>{expected[i].x, expected[i].y}));
    EXPECT_EQ(exponents[i].text, expected[i].text);
  }
}

TEST(PlotterBuiltIn, CurveOfYellowPointsLastThenAKeyAndNoClose) {
  const auto& run = BuiltInRun();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  const auto& d = run.drawings;
  std::size_t first_point = d.size();
  for (std::size_t i = 0; i < d.size(); ++i)
    if (d[i].call.name == "PutPixel") {
      first_point = i;
      break;
    }
  ASSERT_LT(first_point, d.size());
  // Nothing but points after the first point; about 70 000 of them, left to
  // right without gaps, all yellow.
  int points = 0;
  for (std::size_t i = first_point; i < d.size(); ++i) {
    ASSERT_EQ(d[i].call.name, "PutPixel") << d[i].call.line;
    ASSERT_EQ(d[i].ints[2], 14) << d[i].call.line;
    if (i > first_point) {
      const auto& before = d[i - 1].ints;
      ASSERT_GE(d[i].ints[0], before[0]) << d[i].call.line;
      ASSERT_LE(d[i].ints[0] - before[0], 1) << d[i].call.line;
      ASSERT_LE(std::abs(d[i].ints[1] - before[1]), 1) << d[i].call.line;
    }
    ++points;
  }
  EXPECT_GE(points, 69999);
  EXPECT_LE(points, 70001);
  EXPECT_EQ(d[first_point].ints[0], 50);
  EXPECT_EQ(d.back().ints[0], 570);
  // The run ends on the key, with the graphics device left open.
  EXPECT_EQ(run.trace.back().name, "ReadKey");
  EXPECT_TRUE(calls_named(run.trace, "CloseGraph").empty());
  // The font: small, horizontal, size 4.
  auto styles = calls_named(run.trace, "SetTextStyle");
  ASSERT_EQ(styles.size(), 1u);
  EXPECT_EQ(styles[0].args, (std::vector<std::string>{"2", "0", "4"}));
}

TEST(PlotterBuiltIn, PictureOfAxesGridCurveAndLabels) {
  const auto& run = BuiltInRun();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  const Snapshot& s = run.picture;
  // The x axis from column 45 to 580, the y axis from row 65 to 396; the
  // curve crosses them in yellow.
  for (int x = 45; x <= 580; ++x) EXPECT_TRUE(s.at(x, 236) == 15 || s.at(x, 236) == 14) << x;
  EXPECT_NE(s.at(44, 236), 15);
  EXPECT_NE(s.at(581, 236), 15);
  for (int y = 65; y <= 396; ++y) EXPECT_TRUE(s.at(310, y) == 15 || s.at(310, y) == 14) << y;
  EXPECT_NE(s.at(310, 64), 15);
  EXPECT_NE(s.at(310, 397), 15);
  // cos 0 = 1 at the top of the range, cos ±π at the bottom.
  EXPECT_EQ(s.at(310, 76), 14);
  EXPECT_EQ(s.at(193, 396), 14);
  EXPECT_EQ(s.at(427, 396), 14);

  // A vertical grid line is dotted from row 59 to row 411 and no further.
  int top = 480, bottom = -1, on = 0;
  for (int y = 0; y < 480; ++y)
    if (s.at(384, y) == 5) {
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      ++on;
    }
  EXPECT_GE(top, 59);
  EXPECT_LE(top, 62);
  EXPECT_LE(bottom, 411);
  EXPECT_GE(bottom, 408);
  EXPECT_LT(on, 411 - 59 + 1);  // dotted, not solid

  // Every y label lies within the 33 columns left of the y axis, the widest
  // ("-10.0") included.
  int label_pixels = 0;
  for (int y = 70; y < 420; ++y)
    for (int x = 0; x < 640; ++x)
      if (s.at(x, y) == 11) {
        ++label_pixels;
        EXPECT_GE(x, 277) << x << "," << y;
        EXPECT_LT(x, 310) << x << "," << y;
      }
  EXPECT_GT(label_pixels, 0);
  int widest = -1;
  for (int y = 396; y < 412; ++y)
    for (int x = 277; x < 310; ++x)
      if (s.at(x, y) == 11) widest = std::max(widest, x);
  EXPECT_GT(widest, 300);  // "-10.0" reaches close to the axis
}

}  // namespace
}  // namespace vga16::testing
