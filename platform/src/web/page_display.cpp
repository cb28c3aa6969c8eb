#include "web/page_display.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "clock/clock.hpp"
#include "device/frame.hpp"
#include "display/displays.hpp"
#include "display/window_geometry.hpp"
#include "services/runtime.hpp"
#include "web/page.hpp"
#include "web/page_keys.hpp"
#include "web/yield.hpp"

namespace vga16 {
namespace {

// RGBA bytes in memory order, as the canvas takes them.
constexpr std::uint32_t rgba_word(Rgb c) {
  return 0xFF000000u | (std::uint32_t{c.b} << 16) | (std::uint32_t{c.g} << 8) | c.r;
}

struct PageScreen {
  std::array<std::uint32_t, kScreenWidth * kScreenHeight> rgba{};
  Colours shown_colours{};                // of the frame last shown
  std::array<std::uint32_t, 16> words{};  // those colours as RGBA
  bool shown_any = false;                 // a frame shown since the canvas opened
  int lines = kScreenHeight;              // of the frame last shown
  bool graphics = false;
  bool ever_graphics = false;  // the canvas has shown graphics at least once
  std::string console_shown;
  int cursor_x = 0, cursor_y = 0;
};

PageScreen& page_screen() {
  static PageScreen p;
  return p;
}

// Converts what changed in the frame and hands it to the canvas: all of it
// when the canvas has just opened, the colours changed or the mode did. A
// mode of fewer lines is stretched to the canvas's 480 rows, as the window
// shows it.
void present_graphics(const Frame& frame) {
  PageScreen& p = page_screen();
  ChangedRect r = frame.changed;
  if (!p.shown_any || frame.colours != p.shown_colours || frame.lines != p.lines) {
    p.shown_colours = frame.colours;
    for (std::size_t i = 0; i < p.words.size(); ++i) p.words[i] = rgba_word(frame.colours[i]);
    p.shown_any = true;
    p.lines = frame.lines;
    r.add_all();
  }
  r.y2 = std::min(r.y2, frame.lines - 1);
  if (r.empty()) return;
  const PixelRun rows = stretched_rows(r.y1, r.y2, frame.lines);
  if (rows.count == 0) return;
  for (int y = rows.first; y < rows.first + rows.count; ++y) {
    const std::uint8_t* from = frame.row(stretched_line(y, frame.lines)) + r.x1;
    std::uint32_t* to = p.rgba.data() + y * kScreenWidth + r.x1;
    for (int x = r.x1; x <= r.x2; ++x) *to++ = p.words[*from++ & 15];
  }
  vga16_page_present(reinterpret_cast<const std::uint8_t*>(p.rgba.data()), r.x1, rows.first,
                     r.x2 - r.x1 + 1, rows.count);
}

void present_console() {
  PageScreen& p = page_screen();
  const console::TextScreen& screen = runtime().screen;
  std::string text = screen.to_utf8();
  if (text == p.console_shown && screen.cursor_x() == p.cursor_x && screen.cursor_y() == p.cursor_y)
    return;
  p.console_shown = std::move(text);
  p.cursor_x = screen.cursor_x();
  p.cursor_y = screen.cursor_y();
  vga16_page_show_console(p.console_shown.c_str(), p.cursor_x, p.cursor_y);
}

void refresh() {
  if (page_screen().graphics) {
    present_graphics(take_frame());
  } else {
    present_console();
  }
}

void on_clock(double from_ms, double to_ms) {
  if (next_refresh_after(from_ms) <= to_ms) {
    refresh();
    web::take_page_keys(runtime().keyboard);
  }
  web::yield_if_overdue();
}

void show(bool graphics) {
  PageScreen& p = page_screen();
  p.graphics = graphics;
  vga16_page_show_graphics(graphics ? 1 : 0);
  if (graphics) {
    p.shown_any = false;
    p.ever_graphics = true;
  } else {
    p.console_shown.clear();
    p.cursor_x = 0;
  }
  refresh();
}

}  // namespace

// The graphics device opens and closes the page's canvas.
void start_displays() {
  show(true);
}
void stop_displays() {
  show(false);
}

namespace web {

void start_page() {
  Runtime& r = runtime();
  r.keyboard.set_window_shown(true);
  r.clock.set_paced(true);
  r.clock.set_listener(on_clock);
  r.keep_alive = [] { take_page_keys(runtime().keyboard); };
  show(false);
}

void end_page(int exit_code) {
  runtime().keep_alive = nullptr;
  // A program that closed the device and left the text screen blank ends
  // on its last picture, as its snapshot does.
  const bool blank = runtime().screen.to_utf8().find_first_not_of(" \n") == std::string::npos;
  if (!page_screen().graphics && page_screen().ever_graphics && blank) {
    show(true);
  } else {
    refresh();
  }
  vga16_page_ended(exit_code);
}

}  // namespace web
}  // namespace vga16
