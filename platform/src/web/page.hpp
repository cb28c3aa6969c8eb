// What the page around a web program offers it: the functions of
// web/src/library.js, which hand the screen, the text screen and the end of
// the run and the speaker's tones to the page's player and bring its keys
// and settings in.
#pragma once

#include <cstdint>

extern "C" {

// Shows the canvas (graphics mode) or the console panel (text mode).
void vga16_page_show_graphics(int graphics);
// Copies the rectangle (x, y, w, h) of a 640 x 480 RGBA picture to the canvas.
void vga16_page_present(const std::uint8_t* rgba, int x, int y, int w, int h);
// The text screen of columns x rows cells: each row's cells as a line of
// UTF-8, each row's attributes as a line of two hexadecimal digits a cell,
// and the cursor (1-based).
void vga16_page_show_console(const char* utf8, const char* attributes, int columns, int rows,
                             int cursor_x, int cursor_y);
// The next key the page has queued, or -1: a Unicode code point for a typed
// character, or kPageKeyByte plus a key code byte for the other keys.
int vga16_page_next_key();
// The run has ended with this exit code.
void vga16_page_ended(int exit_code);
// The page's settings as "NAME=value" lines into buf (at most size bytes,
// NUL-terminated); gives the length they need.
int vga16_page_settings(char* buf, int size);

// The speaker: a square wave of hz hertz (0: silence) from the run's clock
// time t_ms on; times never decrease.
void vga16_page_tone(int hz, double t_ms);

// An output file the run wrote (the setting that named it, the file's name,
// its bytes), for the page to offer once the run has ended.
void vga16_page_output(const char* setting, const char* name, const std::uint8_t* bytes, int size);
}

namespace vga16::web {

// Above every code point: a key code byte (13, 0 and 72 for Up, ...).
inline constexpr int kPageKeyByte = 0x110000;

}  // namespace vga16::web
