// The console's pure parts: the 80 x 25 text screen, number formatting and
// parsing, the line reader, the terminal renderer, decoding of terminal key
// bytes, and the key script parser. Nothing here reads the clock, the
// environment or a file descriptor; the console services glue them to the
// keyboard and the outputs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vga16::console {

inline constexpr int kColumns = 80;  // the widest screen
inline constexpr int kRows = 25;     // the rows of the screen at start
inline constexpr int kMaxRows = 50;  // the 8 x 8 font's screen
// Light grey on black: the attribute at start.
inline constexpr std::uint8_t kNormalAttribute = 0x07;

// A rectangle of cells, 1-based screen columns and rows, inclusive.
struct TextWindow {
  int left, top, right, bottom;
};

// The text screen, as CP866 bytes each with its attribute (foreground in
// bits 0-3, background in 4-6, blink in 7), with its size (40 or 80
// columns, 25 or 50 rows), the window that output keeps to, and its cursor
// (0-based screen cells inside).
class TextScreen {
 public:
  TextScreen();
  // A new size: the whole screen becomes the window, cleared in attr.
  void set_size(int columns, int rows, std::uint8_t attr);
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // The window: false (and nothing changed) for corners off the screen or in
  // the wrong order; otherwise the cursor goes to its top left.
  bool set_window(int x1, int y1, int x2, int y2);
  const TextWindow& window() const { return window_; }
  bool whole_window() const;
  // The window's cells: blanks in attr, the cursor at its top left.
  void clear(std::uint8_t attr = kNormalAttribute);
  // Column x, row y of the window, from 1; false (and no move) outside it.
  bool goto_xy(int x, int y);
  // Writes one byte at the cursor: CR to the window's first column, LF down
  // a row (scrolling the window at its bottom), BS one column left (not past
  // the window's first column), BEL nothing; other bytes are shown in attr
  // and advance the cursor, wrapping at the window's right edge. True when
  // the window scrolled; lines scrolled in are blanks in attr.
  bool put(std::uint8_t byte, std::uint8_t attr = kNormalAttribute);
  bool line_end(std::uint8_t attr = kNormalAttribute);  // CR LF
  // From the cursor to the window's right edge: blanks in attr.
  void clear_to_line_end(std::uint8_t attr);
  // A blank line in attr at the cursor's row, the window's rows below moving
  // down (its last row is lost); and the cursor's row taken out, the rows
  // below moving up over it and a blank row in attr at the bottom.
  void insert_line(std::uint8_t attr);
  void delete_line(std::uint8_t attr);
  std::uint8_t at(int column, int row) const;            // 1-based screen cells
  std::uint8_t attribute_at(int column, int row) const;  // 1-based screen cells
  // The cursor in screen cells, and inside the window (from 1).
  int cursor_x() const { return cx_ + 1; }
  int cursor_y() const { return cy_ + 1; }
  int where_x() const { return cx_ - window_.left + 2; }
  int where_y() const { return cy_ - window_.top + 2; }
  // The screen's rows as UTF-8, trailing blanks removed, each ending in '\n'.
  std::string to_utf8() const;
  // The attributes: a line a row, two upper-case hexadecimal digits a cell.
  std::string attributes_hex() const;
  // One row's first `columns` cells as UTF-8 (1-based row), and the length
  // of the row without its trailing blanks.
  std::string row_utf8(int row, int columns) const;
  int row_length(int row) const;
  // One cell's character as UTF-8 (1-based).
  std::string cell_utf8(int column, int row) const;

 private:
  void scroll_up(int top, std::uint8_t attr);    // 0-based row: window rows from it move up
  void scroll_down(int top, std::uint8_t attr);  // 0-based row: window rows from it move down
  void blank(int row, int from, int to, std::uint8_t attr);  // 0-based, inclusive
  std::uint8_t cells_[kMaxRows][kColumns];
  std::uint8_t attrs_[kMaxRows][kColumns];
  int columns_ = kColumns, rows_ = kRows;
  TextWindow window_{1, 1, kColumns, kRows};
  int cx_ = 0, cy_ = 0;
};

// UTF-8 of CP866 bytes (control bytes pass unchanged).
std::string utf8_from_cp866(std::string_view cp866);
// CP866 of UTF-8 text; characters the code page lacks become '?'.
std::string cp866_from_utf8(std::string_view utf8);

// "-12" right-aligned in at least width characters.
std::string format_int(long long value, int width);
// Fixed notation with `decimals` decimals (no point when 0), "-" before
// negatives, rounded to the nearest, right-aligned in at least width.
std::string format_real(double value, int width, int decimals);

// An optional sign and decimal digits, or "$" and hex digits, within 32 bits;
// the low 16 bits kept. nullopt when the token is not such a number.
std::optional<std::int16_t> parse_integer(std::string_view token);
// A decimal number with optional sign, fraction and exponent.
std::optional<double> parse_real(std::string_view token);

// The console's input: the unread rest of the line last collected, and the
// collection of a new line with echo and Backspace editing.
class LineReader {
 public:
  // next_key gives the next key code (0-255), or -1 when input has ended.
  // echo shows a CP866 byte on the console (13 is echoed as a line end, 8 as
  // erasing the last character).
  LineReader(std::function<int()> next_key, std::function<void(std::uint8_t)> echo);

  // The next blank-separated token, collecting lines as needed: skips blanks
  // and line ends first. nullopt when input ended before a token began.
  std::optional<std::string> read_token();
  // ReadLn: consume the rest of the pending line including its end, or, when
  // nothing is pending, collect a line and drop it. False when input ended
  // before an Enter ended the line collected.
  bool skip_line();

 private:
  bool collect_line();
  std::function<int()> next_key_;
  std::function<void(std::uint8_t)> echo_;
  std::string pending_;  // unread bytes of the current line, ending in '\r'
  std::size_t pos_ = 0;
  bool ended_by_enter_ = false;  // false: the end of input cut the current line
};

// Renders console output on a terminal (control sequences, UTF-8, colours
// as SGR sequences) or as a plain text stream, which carries no control
// sequences at all.
class TerminalWriter {
 public:
  TerminalWriter(std::function<void(std::string_view)> sink, bool is_terminal);
  void clear_screen();
  void move_to(int x, int y);  // 1-based, already checked
  void text(std::string_view cp866);
  void line_end();
  void backspace();  // the echo of an erased character
  // The attribute of what is written next: an SGR sequence on a terminal
  // when it differs from the one in force there; nothing on a plain stream.
  void attribute(std::uint8_t attr);
  // The terminal's own colours again, when others are in force.
  void reset_attribute();
  bool coloured() const { return shown_ != kNormalAttribute; }
  // Draws cells from..to (1-based, inclusive) of rows top..bottom of the
  // screen in their attributes, then puts the cursor where the screen has
  // it. Nothing on a plain stream.
  void draw_cells(const TextScreen& screen, int top, int bottom, int from, int to);
  // Draws the screen again on a terminal whose picture was written over: the
  // whole screen once output has been placed on it (a clear, a cursor move,
  // cells drawn), otherwise the cursor's line up to the cursor. Nothing on a
  // plain stream.
  void redraw(const TextScreen& screen);

 private:
  std::function<void(std::string_view)> sink_;
  bool terminal_;
  bool line_open_ = false;                 // text written since the last line end (plain stream)
  bool placed_ = false;                    // a clear or a cursor move was written (terminal)
  std::uint8_t shown_ = kNormalAttribute;  // the attribute in force on the terminal
};

// The SGR sequence that shows an attribute on a terminal: the nearest of its
// 16 colours, blink as blink; light grey on black as the terminal's own
// colours.
std::string sgr_sequence(std::uint8_t attr);

// Turns the bytes a terminal sends into key codes: UTF-8 Cyrillic to CP866,
// CR or LF to 13, DEL to 8, escape sequences of arrows, Home, End, PgUp,
// PgDn, Ins, Del and F1-F10 to 0 and the scan code. A lone ESC becomes 27
// when flush() is called (no more bytes came soon after it).
class KeyDecoder {
 public:
  void feed(std::string_view bytes, std::vector<std::uint8_t>& keys);
  void flush(std::vector<std::uint8_t>& keys);
  bool pending() const { return !partial_.empty(); }

 private:
  std::string partial_;
};

// A key of a key script: pressed when the run's clock reaches time_ms.
struct ScriptKey {
  double time_ms;
  std::uint8_t code;
};
// How a message gives a token's position: the 1-based character offset
// (a script given inline), or its line and column (a script in a file).
enum class ScriptPositions { characters, lines };
// Parses a key script. On error returns nullopt and a message naming the
// token and its position.
std::optional<std::vector<ScriptKey>> parse_key_script(
    std::string_view script, std::string* error,
    ScriptPositions positions = ScriptPositions::characters);
// The key script that presses these keys at their times, as parse_key_script
// reads it back: one line per time, "@<ms>" then the keys (names where a
// name says it, one character where that reads back the same, %HH
// otherwise). Times are on the clock's grid.
std::string key_script_text(const std::vector<ScriptKey>& keys);

}  // namespace vga16::console
