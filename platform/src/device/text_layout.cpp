// Text layout: the justification, the user size, measuring a text and
// drawing it in its box at a point or at the current position.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "device/call.hpp"
#include "device/device.hpp"
#include "fonts/fonts.hpp"
#include "graphics.hpp"

namespace vga16 {

namespace {

fonts::TextStyle text_style(const Device& d) {
  const DrawingState& s = d.state;
  return {s.font == DefaultFont ? nullptr : d.stroke_fonts[s.font].get(), s.text_size,
          fonts::UserSize{s.user_mult_x, s.user_div_x, s.user_mult_y, s.user_div_y},
          s.text_direction == VertDir};
}

std::uint16_t as_word(int v) {
  return static_cast<std::uint16_t>(std::clamp(v, 0, 65535));
}

// Where the box's corner goes for a justification: at p (left or top), half
// the box before it (centre), or the whole box before it.
long long justified(long long p, int extent, std::uint16_t how, std::uint16_t before_all) {
  if (how == CenterText) return p - extent / 2;
  return how == before_all ? p - extent : p;
}

// Draws s with the justification in force at (x, y); the pixels written.
// *width is the text's width before any turn.
long draw_justified(Device& d, int x, int y, std::string_view s, int* width) {
  const fonts::TextStyle style = text_style(d);
  *width = fonts::text_width(s, style);
  const int height = fonts::text_height(style);
  const bool vertical = style.vertical;
  const long long left = justified(x, vertical ? height : *width, d.state.text_horiz, RightText);
  const long long top = justified(y, vertical ? *width : height, d.state.text_vert, BottomText);
  auto in_range = [](long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
  };
  return fonts::draw_text(d.target(), in_range(left), in_range(top), s, style, d.state.color);
}

}  // namespace

void SetTextJustify(std::uint16_t horiz, std::uint16_t vert) {
  Call call("SetTextJustify");
  Device& d = call.device;
  if (horiz > RightText || vert > TopText) {
    d.result = grError;
  } else {
    d.state.text_horiz = horiz;
    d.state.text_vert = vert;
  }
  call.end({horiz, vert});
}

void SetUserCharSize(std::uint16_t mult_x, std::uint16_t div_x, std::uint16_t mult_y,
                     std::uint16_t div_y) {
  Call call("SetUserCharSize");
  Device& d = call.device;
  if (div_x == 0 || div_y == 0) {
    d.result = grError;
  } else {
    d.state.user_mult_x = mult_x;
    d.state.user_div_x = div_x;
    d.state.user_mult_y = mult_y;
    d.state.user_div_y = div_y;
    d.state.text_size = UserCharSize;
  }
  call.end({mult_x, div_x, mult_y, div_y});
}

void GetTextSettings(TextSettingsType& settings) {
  Call call("GetTextSettings");
  const DrawingState& s = call.device.state;
  settings = {s.font, s.text_direction, s.text_size, s.text_horiz, s.text_vert};
  call.end({}, Returns{settings.Font, settings.Direction, settings.CharSize, settings.Horiz,
                       settings.Vert});
}

std::uint16_t TextWidth(std::string_view cp866) {
  Call call("TextWidth");
  const std::uint16_t w = as_word(fonts::text_width(cp866, text_style(call.device)));
  call.end({cp866}, Returns{w});
  return w;
}

std::uint16_t TextHeight(std::string_view cp866) {
  Call call("TextHeight");
  const std::uint16_t h = as_word(fonts::text_height(text_style(call.device)));
  call.end({cp866}, Returns{h});
  return h;
}

void OutTextXY(int x, int y, std::string_view cp866) {
  Call call("OutTextXY");
  int width = 0;
  const long pixels = draw_justified(call.device, x, y, cp866, &width);
  call.end({x, y, cp866}, Charge{Work::outline, pixels});
}

void OutText(std::string_view cp866) {
  Call call("OutText");
  Device& d = call.device;
  int width = 0;
  const long pixels = draw_justified(d, d.state.x, d.state.y, cp866, &width);
  if (d.state.text_direction == HorizDir && d.state.text_horiz == LeftText)
    d.state.x =
        static_cast<int>(std::min<long long>(static_cast<long long>(d.state.x) + width, INT_MAX));
  call.end({cp866}, Charge{Work::outline, pixels});
}

}  // namespace vga16
