// Console output as a terminal shows it (control sequences, UTF-8, SGR
// colours) or as a plain text stream for a file or pipe.
//
// A plain stream has no cursor to move: clearing the screen and moving the
// cursor end the current line when text stands on it, so that what follows
// starts on a line of its own, and write nothing otherwise.
#include <algorithm>
#include <cstdio>
#include <string>

#include "console/console_parts.hpp"

namespace vga16::console {

std::string sgr_sequence(std::uint8_t attr) {
  if (attr == kNormalAttribute) return "\x1b[0m";
  // The text colours' order (blue first) against the terminal's (red first).
  static constexpr int kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int foreground = attr & 15, background = (attr >> 4) & 7;
  std::string out = "\x1b[0;";
  out += std::to_string((foreground & 8 ? 90 : 30) + kTerminalColour[foreground & 7]);
  out += ';';
  out += std::to_string(40 + kTerminalColour[background]);
  if (attr & 0x80) out += ";5";
  out += 'm';
  return out;
}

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

void TerminalWriter::attribute(std::uint8_t attr) {
  if (!terminal_ || attr == shown_) return;
  shown_ = attr;
  sink_(sgr_sequence(attr));
}

void TerminalWriter::reset_attribute() {
  attribute(kNormalAttribute);
}

void TerminalWriter::draw_cells(const TextScreen& screen, int top, int bottom, int from, int to) {
  if (!terminal_) return;
  for (int row = top; row <= bottom; ++row) {
    move_to(from, row);
    for (int column = from; column <= to; ++column) {
      attribute(screen.attribute_at(column, row));
      sink_(screen.cell_utf8(column, row));
    }
  }
  move_to(screen.cursor_x(), screen.cursor_y());
}

void TerminalWriter::redraw(const TextScreen& screen) {
  if (!terminal_) return;
  if (!placed_) {
    // Output that only ran on: the line being written (a prompt, what is
    // typed after it) again at the start of the cursor's line.
    const std::uint8_t attr = shown_;
    reset_attribute();
    sink_("\r\x1b[K");
    for (int column = 1; column < screen.cursor_x(); ++column) {
      attribute(screen.attribute_at(column, screen.cursor_y()));
      sink_(screen.cell_utf8(column, screen.cursor_y()));
    }
    attribute(attr);
    return;
  }
  // The screen is cleared in the terminal's own colours; a row is drawn up
  // to its last cell that shows something: a character, or a colour of its own.
  const std::uint8_t attr = shown_;
  reset_attribute();
  clear_screen();
  for (int row = 1; row <= screen.rows(); ++row) {
    int length = screen.columns();
    while (length > 0 && screen.at(length, row) == ' ' &&
           screen.attribute_at(length, row) == kNormalAttribute)
      --length;
    length = std::max(length, screen.row_length(row));
    if (length == 0) continue;
    move_to(1, row);
    for (int column = 1; column <= length; ++column) {
      attribute(screen.attribute_at(column, row));
      sink_(screen.cell_utf8(column, row));
    }
  }
  attribute(attr);
  move_to(screen.cursor_x(), screen.cursor_y());
}

}  // namespace vga16::console
