// How the colour values reach the screen: each value 0-15 names a palette
// entry, each entry holds an EGA colour number 0-63 (bits rgbRGB: bit 5 red
// low, 4 green low, 3 blue low, 2 red high, 1 green high, 0 blue high), and
// each colour number names a register of the colour table, 6-bit red, green
// and blue. The defaults show the standard colours of the VGA's 16-colour
// mode (kPalette).
#pragma once

#include <array>
#include <cstdint>

#include "display/frame.hpp"

namespace vga16 {

inline constexpr Colours kPalette = {{{0, 0, 0},
                                      {0, 0, 170},
                                      {0, 170, 0},
                                      {0, 170, 170},
                                      {170, 0, 0},
                                      {170, 0, 170},
                                      {170, 85, 0},
                                      {170, 170, 170},
                                      {85, 85, 85},
                                      {85, 85, 255},
                                      {85, 255, 85},
                                      {85, 255, 255},
                                      {255, 85, 85},
                                      {255, 85, 255},
                                      {255, 255, 85},
                                      {255, 255, 255}}};

// The colour number each value shows at start: brown is 20, the bright ones
// 56 up.
using PaletteEntries = std::array<std::uint8_t, 16>;
inline constexpr PaletteEntries kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                   56, 57, 58, 59, 60, 61, 62, 63};

// One register of the colour table: 6 bits each.
struct ColourRegister {
  std::uint8_t r, g, b;
  bool operator==(const ColourRegister&) const = default;
};
using ColourTable = std::array<ColourRegister, 64>;

// The EGA colours: two thirds for a high bit, one third for a low one.
constexpr ColourTable default_colour_table() {
  ColourTable table{};
  for (int n = 0; n < 64; ++n) {
    auto level = [n](int high, int low) {
      return static_cast<std::uint8_t>(42 * ((n >> high) & 1) + 21 * ((n >> low) & 1));
    };
    table[n] = {level(2, 5), level(1, 4), level(0, 3)};
  }
  return table;
}
inline constexpr ColourTable kDefaultColourTable = default_colour_table();

// A register as the screen shows it: each 6-bit level scaled to 8 bits,
// rounded.
constexpr Rgb shown_colour(const ColourRegister& c) {
  auto eight = [](std::uint8_t six) { return static_cast<std::uint8_t>((six * 255 + 31) / 63); };
  return {eight(c.r), eight(c.g), eight(c.b)};
}

// The colours the 16 values show through a palette and a colour table.
constexpr Colours shown_colours(const PaletteEntries& palette, const ColourTable& table) {
  Colours colours{};
  for (int v = 0; v < 16; ++v) colours[v] = shown_colour(table[palette[v] & 63]);
  return colours;
}

static_assert(shown_colours(kDefaultPalette, kDefaultColourTable) == kPalette);

}  // namespace vga16
