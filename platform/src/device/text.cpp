// Text: the text style, with the stroked fonts loaded from the driver
// directory on first use, and drawing a text.
#include <algorithm>
#include <array>

#include "device/call.hpp"
#include "device/device.hpp"
#include "files/bgi_files.hpp"
#include "graphics.hpp"

namespace vga16 {

namespace {

constexpr std::array<const char*, 11> kFontFiles = {"",         "TRIP.CHR", "LITT.CHR", "SANS.CHR",
                                                    "GOTH.CHR", "SCRI.CHR", "SIMP.CHR", "TSCR.CHR",
                                                    "LCOM.CHR", "EURO.CHR", "BOLD.CHR"};

// The result code of making a font usable: the 8 x 8 font always is; a
// stroked one is loaded from the driver directory the first time.
std::int16_t load_font(Device& d, std::uint16_t font) {
  if (font == DefaultFont) return grOk;
  if (font >= kFontFiles.size()) return grInvalidFontNum;
  if (d.stroke_fonts[font]) return grOk;
  int code = 0;
  d.stroke_fonts[font] = files::load_stroke_font(d.driver_dir, kFontFiles[font], &code);
  return d.stroke_fonts[font] ? grOk : static_cast<std::int16_t>(code);
}

}  // namespace

void SetTextStyle(std::uint16_t font, std::uint16_t direction, std::uint16_t size) {
  Call call("SetTextStyle");
  Device& d = call.device;
  if (std::int16_t code = load_font(d, font); code == grOk) {
    d.state.font = font;
    d.state.text_size = static_cast<std::uint16_t>(std::clamp<int>(size, 1, 10));
  } else {
    // A font that cannot be used leaves the 8 x 8 font at size 1.
    d.result = code;
    d.state.font = DefaultFont;
    d.state.text_size = 1;
  }
  call.end({font, direction, size});
}

void OutTextXY(int x, int y, std::string_view cp866) {
  Call call("OutTextXY");
  Device& d = call.device;
  const fonts::StrokeFont* font =
      d.state.font == DefaultFont ? nullptr : d.stroke_fonts[d.state.font].get();
  call.end({x, y, cp866},
           Charge{Work::outline, fonts::draw_text(d.target(), x, y, cp866, font, d.state.text_size,
                                                  d.state.color)});
}

}  // namespace vga16
