// Hand-made screens for the displays' tests: a surface with the colour its
// value 0 shows, as SetBkColor sets it on the standard palette, and the
// colours a frame of it shows.
#pragma once

#include <cstdint>

#include "device/palette.hpp"
#include "display/frame.hpp"
#include "surface/surface.hpp"

namespace vga16::testing {

struct BackgroundScreen : Surface {
  std::uint8_t background = 0;
};

inline Colours colours_on(std::uint8_t background) {
  Colours colours = kPalette;
  colours[0] = kPalette[background & 15];
  return colours;
}

}  // namespace vga16::testing
