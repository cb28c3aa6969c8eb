// The text screen as a display shows it: each cell's character in the 8 x 8
// font, in its attribute's colours, on a picture of 640 x 400 (80 x 25:
// glyphs doubled down; 40 x 25: doubled across and down; 80 x 50: as they
// are). A pure function of the screen, for any display that shows the text
// mode (a text program's window, the screen after RestoreCrtMode).
#pragma once

#include <cstdint>

#include "console/console_parts.hpp"
#include "display/frame.hpp"

namespace vga16 {

// The rows of the frame the text screen fills; those below it are 0.
inline constexpr int kTextFrameLines = 400;

// Draws `screen` into `pixels` (kScreenWidth x kScreenHeight values, row by
// row) and returns the frame showing them: the standard 16 colours, its
// lines kTextFrameLines, every pixel changed. Blinking cells show their
// character only when blink_shown. Writes nothing but `pixels`, allocates
// nothing.
Frame draw_text_frame(const console::TextScreen& screen, bool blink_shown, std::uint8_t* pixels);

}  // namespace vga16
