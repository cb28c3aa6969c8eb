// The text screen as a display shows it: each cell's character in the 8 x 8
// font, in its attribute's colours, on a picture of 640 x 400 (80 x 25:
// glyphs doubled down; 40 x 25: doubled across and down; 80 x 50: as they
// are), with the cursor as an underline in its cell's colour. A pure
// function of the screen and the blink phases, for any display that shows
// the text mode (a text program's window, the screen after RestoreCrtMode).
#pragma once

#include <cstdint>

#include "console/console_parts.hpp"
#include "display/frame.hpp"

namespace vga16 {

// The rows of the frame the text screen fills; those below it are 0.
inline constexpr int kTextFrameLines = 400;

// What blinks: the characters of blinking cells and the cursor.
struct TextPhase {
  bool blink_shown = true;
  bool cursor_shown = false;
};

// The phases at clock time t_ms, as the text mode's 70 frames a second
// make them: blinking characters show for 16 frames and hide for 16, the
// cursor shows for 8 and hides for 8, both shown from the start.
TextPhase text_phase_at(double t_ms);

// Draws `screen` into `pixels` (kScreenWidth x kScreenHeight values, row by
// row) and returns the frame showing them: the standard 16 colours, its
// lines kTextFrameLines, every pixel changed. Blinking cells show their
// character only when phase.blink_shown; the cursor (two pixel rows near the
// bottom of its cell: 13 and 14 of 16, 6 and 7 of 8) only when
// phase.cursor_shown. Writes nothing but `pixels`, allocates nothing.
Frame draw_text_frame(const console::TextScreen& screen, TextPhase phase, std::uint8_t* pixels);

}  // namespace vga16
