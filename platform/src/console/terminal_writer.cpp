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
    sink_("\x1b[H\x1b[2J");
  } else if (line_open_) {
    line_end();
  }
}

void TerminalWriter::move_to(int x, int y) {
  if (terminal_) {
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

}  // namespace vga16::console
