#include "device/frame.hpp"

#include "device/device.hpp"
#include "device/palette.hpp"

namespace vga16 {

Colours frame_colours(std::uint8_t background) {
  Colours colours = kPalette;
  colours[0] = kPalette[background & 15];
  return colours;
}

Frame peek_frame() {
  const Surface& s = device().surface;
  return {s.pixels.data(), frame_colours(s.background), s.changed};
}

Frame take_frame() {
  Frame frame = peek_frame();
  device().surface.changed.clear();
  return frame;
}

}  // namespace vga16
