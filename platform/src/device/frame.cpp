#include "device/frame.hpp"

#include <array>
#include <cstring>

#include "device/device.hpp"
#include "device/palette.hpp"
#include "display/text_frame.hpp"
#include "services/runtime.hpp"

namespace vga16 {

Colours frame_colours(const DrawingState& state) {
  return shown_colours(state.palette, state.colour_table);
}

namespace {

// The console's text screen as RestoreCrtMode shows it: drawn afresh at each
// look and reported changed only when its picture differs from the one shown
// before, so that a still text screen costs the displays nothing.
struct TextPicture {
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> drawn{}, shown{};
  bool showing = false;  // shown holds the picture the displays were last given
};

TextPicture& text_picture() {
  static TextPicture picture;
  return picture;
}

Frame text_frame(bool take) {
  TextPicture& t = text_picture();
  Frame frame = draw_text_frame(runtime().screen, true, t.drawn.data());
  const bool same = t.showing && t.drawn == t.shown;
  if (same) frame.changed.clear();
  if (take) {
    t.shown = t.drawn;
    t.showing = true;
  }
  return frame;
}

}  // namespace

// While RestoreCrtMode's mark is set the displays show the console's text
// screen in the 8 x 8 glyphs; otherwise the visual page through the palette.
Frame peek_frame() {
  Device& d = device();
  if (d.text_shown) return text_frame(false);
  text_picture().showing = false;
  const Surface& s = d.visual();
  return {s.pixels.data(), frame_colours(d.state), s.changed, d.lines()};
}

Frame take_frame() {
  Device& d = device();
  if (d.text_shown) return text_frame(true);
  Frame frame = peek_frame();
  d.visual().changed.clear();
  return frame;
}

}  // namespace vga16
