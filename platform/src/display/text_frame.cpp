#include "display/text_frame.hpp"

#include <cstring>

#include "device/palette.hpp"
#include "fonts/fonts.hpp"

namespace vga16 {

Frame draw_text_frame(const console::TextScreen& screen, bool blink_shown, std::uint8_t* pixels) {
  const int cell_width = kScreenWidth / screen.columns();
  const int cell_height = kTextFrameLines / screen.rows();
  const int across = cell_width / 8, down = cell_height / 8;
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int column = 1; column <= screen.columns(); ++column) {
      const std::uint8_t attr = screen.attribute_at(column, row);
      const std::uint8_t foreground = attr & 15, background = (attr >> 4) & 7;
      const bool hidden = (attr & 0x80) && !blink_shown;
      const std::uint8_t* glyph = fonts::kFont8x8[screen.at(column, row)];
      std::uint8_t* cell =
          pixels + (row - 1) * cell_height * kScreenWidth + (column - 1) * cell_width;
      for (int y = 0; y < cell_height; ++y) {
        const std::uint8_t bits = hidden ? 0 : glyph[y / down];
        std::uint8_t* line = cell + y * kScreenWidth;
        for (int x = 0; x < cell_width; ++x)
          line[x] = (bits & (0x80 >> (x / across))) ? foreground : background;
      }
    }
  }
  std::memset(pixels + kTextFrameLines * kScreenWidth, 0,
              static_cast<std::size_t>((kScreenHeight - kTextFrameLines) * kScreenWidth));
  Frame frame;
  frame.pixels = pixels;
  frame.colours = kPalette;
  frame.changed.add(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  frame.lines = kTextFrameLines;
  return frame;
}

}  // namespace vga16
