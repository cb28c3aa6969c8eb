#include "device/frame.hpp"

#include "device/device.hpp"
#include "device/palette.hpp"

namespace vga16 {

Colours frame_colours(const DrawingState& state) {
  return shown_colours(state.palette, state.colour_table);
}

// While RestoreCrtMode's text screen is shown (device().text_shown) the
// frame is still the visual page: the console's text screen is drawn by the
// console's room.
Frame peek_frame() {
  Device& d = device();
  const Surface& s = d.visual();
  return {s.pixels.data(), frame_colours(d.state), s.changed, d.lines()};
}

Frame take_frame() {
  Frame frame = peek_frame();
  device().visual().changed.clear();
  return frame;
}

}  // namespace vga16
