// Console output as a terminal shows it (control sequences, UTF-8) or as a
// plain text stream for a file or pipe.
//
// A plain stream has no cursor to move: clearing the screen and moving the
// cursor end the current line when text stands on it, so that what follows
// starts on a line of its own, and write nothing otherwise.
#include <cstdio>

#include "console/console_parts.hpp"

namespace vga16::console {

TerminalWriter::TerminalWriter(std::function<void(std::string_view)> sink, bool is_terminal)
    : sink_(std::move(sink)), terminal_(is_terminal) {}

void TerminalWriter::clear_screen() {
  if (terminal_) {
    placed_ = true;
    sink_("\x1b[H\x1b[2J");
  } else if (line_open_) {
    line_end();
  }
}

void TerminalWriter::move_to(int x, int y) {
  if (terminal_) {
    placed_ = true;
    char sequence[32];
    const int length = std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", y, x);
    sink_(std::string_view(sequence, static_cast<std::size_t>(length)));
  } else if (line_open_) {
    line_end();
  }
}

void TerminalWriter::text(std::string_view cp866) {
  if (cp866.empty()) return;
  sink_(utf8_from_cp866(cp866));
  const char last = cp866.back();
  line_open_ = last != '\n' && last != '\r';
}

void TerminalWriter::line_end() {
  sink_(terminal_ ? "\r\n" : "\n");
  line_open_ = false;
}

void TerminalWriter::backspace() {
  sink_("\b \b");
}

void TerminalWriter::redraw(const TextScreen& screen) {
  if (!terminal_) return;
  if (!placed_) {
    // Output that only ran on: the line being written (a prompt, what is
    // typed after it) again at the start of the cursor's line.
    sink_("\r\x1b[K");
    sink_(screen.row_utf8(screen.cursor_y(), screen.cursor_x() - 1));
    return;
  }
  clear_screen();
  for (int row = 1; row <= kRows; ++row) {
    const int length = screen.row_length(row);
    if (length == 0) continue;
    move_to(1, row);
    sink_(screen.row_utf8(row, length));
  }
  move_to(screen.cursor_x(), screen.cursor_y());
}

}  // namespace vga16::console
