// The fonts of the text operations: the built-in 8 x 8 bitmap font (all
// 256 CP866 codes) and the stroked fonts read from .CHR files, and drawing
// and measuring a CP866 text in either, at a size, across or turned.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "raster/raster.hpp"
#include "surface/surface.hpp"

namespace vga16::fonts {

// Row 0 first; bit 7 is the leftmost pixel.
extern const std::uint8_t kFont8x8[256][8];

// A stroked font parsed from our .CHR format.
class StrokeFont;

struct StrokeFontDeleter {
  void operator()(const StrokeFont* f) const;
};
using StrokeFontPtr = std::unique_ptr<const StrokeFont, StrokeFontDeleter>;

// Parses a .CHR file's bytes. Never crashes on any input: a file that is not
// a valid font gives nullptr and the reason in *why.
StrokeFontPtr parse_stroke_font(std::span<const std::uint8_t> bytes, std::string* why);

// The size a stroked font is drawn at when the text size is 0: its size-4
// metrics scaled by mult_x / div_x along the text and mult_y / div_y
// across it. Divisors are at least 1.
struct UserSize {
  int mult_x = 1, div_x = 1, mult_y = 1, div_y = 1;
};

// How a text is drawn. size 1-10 (below 1 counts as 1, above 10 as 10):
// the 8 x 8 font's pixels become size x size blocks; a stroked font is drawn
// at the height its file gives for sizes 1-4 and at size / 4 times its
// size-4 height above. size 0 is the user size for a stroked font and size 1
// for the 8 x 8 font. A vertical text runs upward, each glyph turned 90
// degrees counter-clockwise.
struct TextStyle {
  const StrokeFont* font = nullptr;  // null: the 8 x 8 font
  int size = 1;
  UserSize user{};
  bool vertical = false;
};

// Draws a CP866 text in its box: the box's top-left corner is (x, y); it is
// text_width wide and text_height high, or, vertical, text_height wide and
// text_width high, with the text starting at its bottom. A stroked font's
// cap line runs along the box's top edge (its left edge, turned). Strokes
// are solid one-pixel lines in color. Returns the pixels written.
long draw_text(const raster::Target& t, int x, int y, std::string_view cp866,
               const TextStyle& style, std::uint8_t color);

// The box of a text before any turn: the width it advances over, and its
// height (8 x 8 font: 8 x size; stroked: capital height plus descent).
int text_width(std::string_view cp866, const TextStyle& style);
int text_height(const TextStyle& style);

// The same, horizontal, in a font and a numbered size.
inline long draw_text(const raster::Target& t, int x, int y, std::string_view cp866,
                      const StrokeFont* font, int size, std::uint8_t color) {
  return draw_text(t, x, y, cp866, TextStyle{font, size}, color);
}
inline int text_width(std::string_view cp866, const StrokeFont* font, int size) {
  return text_width(cp866, TextStyle{font, size});
}

}  // namespace vga16::fonts
