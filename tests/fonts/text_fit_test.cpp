// The stroked fonts' sizes are chosen so that the programs' texts fit where
// the programs draw them: hoops' instruction line on the floor between x 80
// and the right edge, the clocks' numerals and credits inside the face,
// the plotter's axis labels in the room left of the axis.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>

#include "fonts/fonts.hpp"
#include "fonts/stroke_font.hpp"
#include "support/files.hpp"

namespace vga16::fonts {
namespace {

StrokeFontPtr load(const std::string& name) {
  const std::string text =
      testing::read_file(std::filesystem::path(VGA16_DATA_DIR) / "BP/BGI" / (name + ".CHR"));
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  std::string why;
  auto font = parse_stroke_font(bytes, &why);
  EXPECT_TRUE(font) << name << ": " << why;
  return font;
}

struct Box {
  int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
  long pixels = 0;
};

// Draws the text alone and returns the box of its pixels; fails when any
// pixel falls outside the screen (the box would be cut).
Box drawn_box(int x, int y, const std::string& text, const StrokeFont& font, int size) {
  auto s = std::make_unique<Surface>();
  draw_text(*s, x, y, text, &font, size, 15);
  Box b;
  for (int py = 0; py < kScreenHeight; ++py)
    for (int px = 0; px < kScreenWidth; ++px)
      if (s->row(py)[px]) {
        b.x1 = std::min(b.x1, px);
        b.y1 = std::min(b.y1, py);
        b.x2 = std::max(b.x2, px);
        b.y2 = std::max(b.y2, py);
        ++b.pixels;
      }
  return b;
}

TEST(TextFit, HoopsInstructionLineFitsOnTheFloorRightOfX80) {
  auto script = load("TSCR");
  ASSERT_TRUE(script);
  const std::string instruction = "Press \"<\", \">\" to move and press \"Enter\" to shoot";
  ASSERT_EQ(instruction.size(), 49u);
  const Box b = drawn_box(80, 420, instruction, *script, 1);
  ASSERT_GT(b.pixels, 0);
  EXPECT_GE(b.x1, 80);
  EXPECT_LE(b.x2, 639) << "the line runs off the screen";
  EXPECT_LE(80 + text_width(instruction, script.get(), 1), 640);
  // The floor is the cyan bar from row 401 down.
  EXPECT_GE(b.y1, 401);
  EXPECT_LE(b.y2, 479);
  // and it is large enough to read: capitals at least 8 pixels high
  EXPECT_GE(script->size_pixels[0], 8);

  const std::string title = "P r e s s  \"Enter\"";
  const Box t = drawn_box(200, 420, title, *script, 3);
  EXPECT_LE(t.x2, 639);
  EXPECT_LE(t.y2, 479) << "the title runs off the bottom";
}

struct Placed {
  int x, y;
  std::string text;
};

// Every pixel strictly inside the face circle (320, 240) r 200, clear of
// its outline.
void expect_inside_face(const std::vector<Placed>& texts, const StrokeFont& font,
                        const char* program) {
  for (const Placed& p : texts) {
    auto s = std::make_unique<Surface>();
    draw_text(*s, p.x, p.y, p.text, &font, 3, 15);
    double farthest = 0;
    long pixels = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (s->row(y)[x]) {
          farthest = std::max(farthest, std::hypot(x - 320.0, y - 240.0));
          ++pixels;
        }
    EXPECT_GT(pixels, 0) << program << " \"" << p.text << "\"";
    EXPECT_LT(farthest, 198.0) << program << " \"" << p.text << "\" at " << p.x << ", " << p.y
                               << " reaches the face's outline";
  }
}

TEST(TextFit, WallclockNumeralsAndCreditStayInsideTheFace) {
  auto triplex = load("TRIP");
  ASSERT_TRUE(triplex);
  expect_inside_face(
      {{145, 225, "9"}, {480, 225, "3"}, {310, 60, "12"}, {315, 390, "6"}, {270, 280, "KEB-407"}},
      *triplex, "wallclock");
}

TEST(TextFit, ClockNumeralsAndCreditsStayInsideTheFace) {
  auto triplex = load("TRIP");
  ASSERT_TRUE(triplex);
  // Numeral position i (every fifth minute) shows the hour of the previous
  // position, its top-left on the circle of radius 160 around (320, 230).
  const double pi = 3.14159265358979323846;
  std::vector<Placed> texts;
  for (int i = 0; i < 60; i += 5) {
    const double s = pi / 30 * i;
    const int x = static_cast<int>(160 * std::cos(s - pi / 2) + 320);
    const int y = static_cast<int>(160 * std::sin(s - pi / 2) + 230);
    texts.push_back({x, y, std::to_string(i == 0 ? 12 : i / 5)});
  }
  texts.push_back({280, 110, "Ravisk "});
  texts.push_back({290, 215, "and"});
  texts.push_back({280, 320, "Quon"});
  expect_inside_face(texts, *triplex, "clock");
}

TEST(TextFit, PlotterLabelsFitLeftOfTheAxisClearOfItsTicks) {
  auto small = load("LITT");
  ASSERT_TRUE(small);
  // A y label's top-left is 33 pixels left of the axis column, on the row
  // of its tick, which runs from 3 pixels left of the axis to 3 right.
  constexpr int kAxis = 300, kRow = 200;
  for (const char* label : {"-10.0", "-0.5", "10.0", "-5.0", "0.1"}) {
    auto s = std::make_unique<Surface>();
    draw_text(*s, kAxis - 33, kRow, label, small.get(), 4, 15);
    long pixels = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        if (!s->row(y)[x]) continue;
        ++pixels;
        EXPECT_GE(x, kAxis - 33) << label;
        EXPECT_LT(x, kAxis) << label << " reaches the axis";
        const bool touches_tick = x >= kAxis - 4 && y >= kRow - 1 && y <= kRow + 1;
        EXPECT_FALSE(touches_tick) << label << " touches its tick at " << x << ", " << y;
      }
    EXPECT_GT(pixels, 0) << label;
    EXPECT_LE(text_width(label, small.get(), 4), 33) << label;
  }
}

}  // namespace
}  // namespace vga16::fonts
