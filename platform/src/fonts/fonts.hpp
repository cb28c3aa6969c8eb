// The fonts of OutTextXY: the built-in 8 x 8 bitmap font (all 256 CP866
// codes) and the stroked fonts read from .CHR files (TRIP, LITT, TSCR), and
// drawing a CP866 text in either at a given size.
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

// Draws a CP866 text with its top-left at (x, y), horizontally. font null
// means the 8 x 8 font (each pixel a size x size block, 8 * size pixels a
// character); a stroked font is scaled to the height its file gives for the
// size, sizes above 4 drawn as 4. Strokes are solid one-pixel lines in
// color. Returns the pixels written.
long draw_text(const raster::Target& t, int x, int y, std::string_view cp866,
               const StrokeFont* font, int size, std::uint8_t color);

// Width in pixels that draw_text advances over the text.
int text_width(std::string_view cp866, const StrokeFont* font, int size);

}  // namespace vga16::fonts
