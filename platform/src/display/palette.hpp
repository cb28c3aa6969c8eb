// The colours the 16 colour values show.
#pragma once

#include <array>
#include <cstdint>

namespace vga16 {

// The members stand in the order r, g, b, and the brace initialisers of the table below rely on
// that order.
struct Rgb {
  std::uint8_t r, g, b;
};

// The index is the colour value: bit 0 adds 170 to blue, bit 1 to green, bit 2 to red, and bit 3
// adds 85 to all three. Value 12 is thus {255, 85, 85}. Value 6 departs from the sum, with green
// 85 instead of 170.
inline constexpr std::array<Rgb, 16> kPalette = {{{0, 0, 0},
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

}  // namespace vga16
