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

// The console's text screen as the displays show it in text mode: drawn
// afresh at each look in the blink phases of the clock's time, its changed
// rectangle the rows whose picture differs from the one shown before, so
// that a still text screen costs the displays nothing and a blinking cursor
// only its own rows.
struct TextPicture {
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> drawn{}, shown{};
  bool showing = false;  // shown holds the picture the displays were last given
};

TextPicture& text_picture() {
  static TextPicture picture;
  return picture;
}

ChangedRect changed_rows(const std::uint8_t* drawn, const std::uint8_t* shown) {
  ChangedRect changed;
  auto differs = [&](int y) {
    return std::memcmp(drawn + y * kScreenWidth, shown + y * kScreenWidth, kScreenWidth) != 0;
  };
  int first = 0, last = kTextFrameLines - 1;
  while (first <= last && !differs(first)) ++first;
  while (last > first && !differs(last)) --last;
  if (first <= last) changed.add(0, first, kScreenWidth - 1, last);
  return changed;
}

Frame text_frame(bool take) {
  TextPicture& t = text_picture();
  const Runtime& r = runtime();
  Frame frame = draw_text_frame(r.screen, text_phase_at(r.clock.now()), t.drawn.data());
  if (t.showing) frame.changed = changed_rows(t.drawn.data(), t.shown.data());
  if (take) {
    t.shown = t.drawn;
    t.showing = true;
  }
  return frame;
}

}  // namespace

// While the text mode's mark is set (RestoreCrtMode, or a text program's
// window) the displays show the console's text screen in the 8 x 8 glyphs;
// otherwise the visual page through the palette.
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
