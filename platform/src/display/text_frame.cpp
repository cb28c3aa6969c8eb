/*
 * Renders a text screen into a buffer of colour values, cell by cell, then lays the cursor over
 * the cells and blanks the rows below the text. The blink phases come from the clock time alone,
 * so equal times give equal pictures.
 */
#include "display/text_frame.hpp"

#include <cmath>
#include <cstring>

#include "device/palette.hpp"
#include "fonts/fonts.hpp"

namespace vga16 {

namespace {

constexpr double kTextFrameMs = 1000.0 / 70.0;

// Whether the phase that shows for `frames` text frames and hides for as
// many is in its shown half at t_ms.
bool shown_half(double t_ms, int frames) {
  // Numbers the half periods from 0, the even ones shown. At 300 ms, 16 frames (228.6 ms) give
  // half 1, hidden, while 8 frames (114.3 ms) give half 2, shown.
  const double half = std::floor(t_ms / (frames * kTextFrameMs));
  return std::fmod(half, 2.0) == 0.0;
}

}  // namespace

TextPhase text_phase_at(double t_ms) {
  return {.blink_shown = shown_half(t_ms, 16), .cursor_shown = shown_half(t_ms, 8)};
}

Frame draw_text_frame(const console::TextScreen& screen, TextPhase phase, std::uint8_t* pixels) {
  const int cell_width = kScreenWidth / screen.columns();
  const int cell_height = kTextFrameLines / screen.rows();
  // Screen pixels per glyph pixel. More than 80 columns or 50 rows would make one of these 0, and
  // the divisions below would fail.
  const int across = cell_width / 8, down = cell_height / 8;
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int column = 1; column <= screen.columns(); ++column) {
      const std::uint8_t attr = screen.attribute_at(column, row);
      // Bit 7 is the blink flag, so backgrounds stay within 0 to 7: 0x9E is 14 on 1, blinking.
      const std::uint8_t foreground = attr & 15, background = (attr >> 4) & 7;
      const bool hidden = (attr & 0x80) && !phase.blink_shown;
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
  if (phase.cursor_shown) {
    const int column = screen.cursor_x(), row = screen.cursor_y();
    const std::uint8_t foreground = screen.attribute_at(column, row) & 15;
    const int top = (row - 1) * cell_height + 7 * down - 1;
    for (int y = top; y < top + 2; ++y)
      std::memset(pixels + y * kScreenWidth + (column - 1) * cell_width, foreground,
                  static_cast<std::size_t>(cell_width));
  }
  // The returned frame marks the full screen height as changed, so these rows must not keep old
  // values.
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
