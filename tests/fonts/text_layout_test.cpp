// A text's box at every kind of size (numbered, beyond 4, the user size) in
// the 8 x 8 font and a stroked one, and texts turned 90 degrees.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "fonts/fonts.hpp"
#include "fonts/stroke_font.hpp"
#include "raster/raster.hpp"
#include "surface/surface.hpp"

namespace vga16::fonts {
namespace {

StrokeFontPtr parse_text(const std::string& text) {
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  std::string why;
  auto font = parse_stroke_font(bytes, &why);
  EXPECT_TRUE(font) << why;
  return font;
}

// 21 units from the cap line to the baseline; g reaches 7 below it.
const std::string kDescendingFont =
    "VGA16 stroke font\n"
    "version 1\n"
    "name DESC\n"
    "height 21\n"
    "sizes 10 20 30 40\n"
    "glyphs 4\n"
    "glyph 65 10 1\n"
    "2 0 0 10 21\n"
    "glyph 66 8 2\n"
    "3 0 0 0 21 8 21\n"
    "1 4 10\n"
    "glyph 103 9 1\n"
    "2 0 10 9 28\n"
    "glyph 200 5 0\n"
    "end\n";

TEST(TextBox, WidthAndHeightAtEveryKindOfSize) {
  auto font = parse_text(kDescendingFont);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->descent, 7);
  const UserSize one{}, wide{3, 2, 1, 2};
  struct SizeCase {
    bool stroked;
    int size;
    UserSize user;
    int width, height;  // of "Ag": 19 units wide, 28 high
  } cases[] = {
      // The 8 x 8 font: 8 x size per character; the user size is size 1.
      {false, 1, one, 16, 8},
      {false, 10, one, 160, 80},
      {false, 0, wide, 16, 8},
      {false, 11, one, 160, 80},
      // Sizes 1-4 from the file: 19 * 10 / 21 = 9.05, 28 * 10 / 21 = 13.3.
      {true, 1, one, 9, 13},
      {true, 4, one, 36, 53},  // 36.2, 53.3
      // Above 4: size / 4 times size 4. 19 * 200 / 84 = 45.2, 28 * 200 / 84 = 66.7.
      {true, 5, one, 45, 67},
      {true, 8, one, 72, 107},   // 72.4, 106.7
      {true, 10, one, 90, 133},  // 90.5, 133.3
      {true, 11, one, 90, 133},
      {true, -3, one, 9, 13},
      // The user size: size 4's metrics times 3/2 across, 1/2 down.
      {true, 0, one, 36, 53},
      {true, 0, wide, 54, 27},  // 19 * 120 / 42 = 54.3, 28 * 40 / 42 = 26.7
  };
  for (const SizeCase& c : cases) {
    const TextStyle style{c.stroked ? font.get() : nullptr, c.size, c.user};
    EXPECT_EQ(text_width("Ag", style), c.width) << c.stroked << " size " << c.size;
    EXPECT_EQ(text_height(style), c.height) << c.stroked << " size " << c.size;
    // Turning a text changes where it goes, not its box.
    TextStyle turned = style;
    turned.vertical = true;
    EXPECT_EQ(text_width("Ag", turned), c.width);
    EXPECT_EQ(text_height(turned), c.height);
  }
}

TEST(TurnedText, EachBitmapGlyphTurnsCounterClockwiseAndTheTextRunsUpward) {
  auto s = std::make_unique<Surface>();
  raster::bar(*s, 0, 0, 100, 100, 2);
  // "A" then 0x80 at size 2: a box 16 wide and 32 high from (10, 5); A's
  // cell is the lower half (rows 21-36), 0x80's the upper one (rows 5-20).
  draw_text(*s, 10, 5, "A\x80", TextStyle{nullptr, 2, {}, true}, 14);
  for (int code : {int{'A'}, 0x80}) {
    const int bottom = code == 'A' ? 36 : 20;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        // Row r of the glyph becomes the column pair 10 + 2r; its column c
        // the row pair ending at bottom - 2c.
        const bool on = kFont8x8[code][r] & (0x80 >> c);
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            ASSERT_EQ(raster::get_pixel(*s, 10 + 2 * r + dx, bottom - 2 * c - dy), on ? 14 : 2)
                << "code " << code << " row " << r << " column " << c;
      }
  }
  // Nothing outside the box.
  for (int y = 0; y <= 100; ++y)
    for (int x = 0; x <= 100; ++x)
      if (x < 10 || x > 25 || y < 5 || y > 36) {
        ASSERT_EQ(raster::get_pixel(*s, x, y), 2) << x << ", " << y;
      }
}

TEST(TurnedText, StrokesTurnAboutTheBoxWithTheCapLineOnItsLeft) {
  auto font = parse_text(kDescendingFont);
  ASSERT_TRUE(font);
  const raster::Pen pen{15, raster::kSolidPattern, 1};
  // "BA" at size 2 (20 pixels for 21 units) is 17 wide: turned at (100, 50)
  // its box is rows 50-66. A point u along the text and v down from the
  // cap line lands at (100 + v, 66 - u): B's corner (0, 21) at (120, 66),
  // its foot's end (8, 21) at (120, 58), its dot (4, 10) at (110, 62); A
  // from pen position 8 (u 8) to (18, 21) (u 17, v 20).
  auto drawn = std::make_unique<Surface>(), expected = std::make_unique<Surface>();
  draw_text(*drawn, 100, 50, "BA", TextStyle{font.get(), 2, {}, true}, 15);
  raster::line(*expected, 100, 66, 120, 66, pen);
  raster::line(*expected, 120, 66, 120, 58, pen);
  raster::line(*expected, 110, 62, 110, 62, pen);
  raster::line(*expected, 100, 58, 120, 49, pen);
  EXPECT_EQ(drawn->pixels, expected->pixels);
}

TEST(TurnedText, FarOffTextsDrawNothingAndLongOnesStopAtTheEdge) {
  auto font = parse_text(kDescendingFont);
  ASSERT_TRUE(font);
  auto s = std::make_unique<Surface>();
  const std::string text(255, 'A');
  for (const StrokeFont* f : {static_cast<const StrokeFont*>(nullptr), font.get()}) {
    const TextStyle style{f, 10, {}, true};
    for (int x : {INT_MIN, -100000, 700, INT_MAX})
      for (int y : {INT_MIN, -100000, 500, INT_MAX})
        EXPECT_EQ(draw_text(*s, x, y, text, style, 15), 0) << x << ", " << y;
    // A box from row 400 far down: the text starts below the screen and its
    // last glyphs, at the box's top, land on it.
    EXPECT_GT(draw_text(*s, 100, 400, text, style, 15), 0);
  }
}

}  // namespace
}  // namespace vga16::fonts
