// The console's colours, text windows and text modes, on the run's text
// screen and its terminal.
#include "console.hpp"
#include "services/runtime.hpp"
#include "trace/trace.hpp"

namespace vga16 {

namespace {

// The attribute at start, which NormVideo brings back.
constexpr std::uint8_t kStartAttribute = console::kNormalAttribute;

void trace_plain(std::string_view name) {
  if (tracing()) trace_call(name, "");
}

}  // namespace

// The screen's own cells are cleared first, since draw_window_rows takes what it draws from them.
// Output that is not a terminal gets a plain clear_screen, whatever window is set.
void clear_window() {
  Runtime& r = runtime();
  r.screen.clear(TextAttr);
  if (!r.stdout_terminal) {
    r.writer->clear_screen();
    return;
  }
  if (r.screen.whole_window()) {
    // The terminal clears in its own colours; cells of another colour are
    // drawn over it.
    r.writer->reset_attribute();
    r.writer->clear_screen();
    if (TextAttr == console::kNormalAttribute) return;
  }
  draw_window_rows(r.screen.window().top);
}

// Keeps the background (bits 4 to 6) and takes bit 7 from the colour along with the low four bits,
// so a colour below 128 clears bit 7. With TextAttr 0x1F, colour 0x8E gives 0x9E.
void TextColor(int color) {
  if (tracing()) trace_call("TextColor", trace_int(color));
  TextAttr = static_cast<std::uint8_t>((TextAttr & 0x70) | (color & 0x8F));
}

// Only the low three bits count: colour 9 acts as 1 and turns 0x07 into 0x17. Bit 7 and the
// foreground stay.
void TextBackground(int color) {
  if (tracing()) trace_call("TextBackground", trace_int(color));
  TextAttr = static_cast<std::uint8_t>((TextAttr & 0x8F) | ((color & 7) << 4));
}

void HighVideo() {
  trace_plain("HighVideo");
  TextAttr = static_cast<std::uint8_t>(TextAttr | 8);
}

void LowVideo() {
  trace_plain("LowVideo");
  TextAttr = static_cast<std::uint8_t>(TextAttr & ~8);
}

void NormVideo() {
  trace_plain("NormVideo");
  TextAttr = kStartAttribute;
}

// When set_window returns false the terminal's cursor stays put; otherwise it follows the
// screen's.
void Window(int x1, int y1, int x2, int y2) {
  Runtime& r = runtime();
  if (tracing())
    trace_call("Window", trace_int(x1) + trace_int(y1) + trace_int(x2) + trace_int(y2));
  if (r.screen.set_window(x1, y1, x2, y2))
    r.writer->move_to(r.screen.cursor_x(), r.screen.cursor_y());
}

std::uint8_t WhereX() {
  const auto x = static_cast<std::uint8_t>(runtime().screen.where_x());
  if (tracing()) trace_call("WhereX", "", trace_int(x));
  return x;
}

std::uint8_t WhereY() {
  const auto y = static_cast<std::uint8_t>(runtime().screen.where_y());
  if (tracing()) trace_call("WhereY", "", trace_int(y));
  return y;
}

void ClrEol() {
  Runtime& r = runtime();
  trace_plain("ClrEol");
  r.screen.clear_to_line_end(TextAttr);
  const int y = r.screen.cursor_y();
  r.writer->draw_cells(r.screen, y, y, r.screen.cursor_x(), r.screen.window().right);
}

// Rows above the cursor do not change, so only those from its row to the window's bottom are
// redrawn.
void InsLine() {
  Runtime& r = runtime();
  trace_plain("InsLine");
  r.screen.insert_line(TextAttr);
  draw_window_rows(r.screen.cursor_y());
}

void DelLine() {
  Runtime& r = runtime();
  trace_plain("DelLine");
  r.screen.delete_line(TextAttr);
  draw_window_rows(r.screen.cursor_y());
}

void TextMode(int mode) {
  Runtime& r = runtime();
  if (tracing()) trace_call("TextMode", trace_int(mode));
  const int shape = mode & 0xFF;
  // Refused modes, negative ones included, leave the size, LastMode and the cells untouched,
  // though the call is already traced.
  if (shape > C80 || (mode & ~(0xFF | Font8x8)) != 0) return;
  // The size must be set before clear_window, which draws by the screen's current window.
  r.screen.set_size(shape <= C40 ? 40 : 80, mode & Font8x8 ? 50 : 25, TextAttr);
  LastMode = static_cast<std::uint16_t>(mode);
  clear_window();
}

}  // namespace vga16
