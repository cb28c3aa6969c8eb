// The text screen: cells of CP866 bytes with their attributes, the window
// that output keeps to, and the cursor.
#include <algorithm>
#include <cstring>

#include "console/console_parts.hpp"
#include "console/utf8.hpp"
#include "cp866.hpp"

namespace vga16::console {

namespace {

constexpr std::uint8_t kBlank = ' ';

// What the display shows for the control bytes 1-31 and 127 when they stand
// in a cell: the glyphs of the text mode's character set. Byte 0 shows blank.
constexpr char32_t kControlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t kGlyph127 = 0x2302;

// Control bytes stay raw in the cells, so their glyphs come from the tables above and the rest
// from the CP866 conversion. A cell holding byte 1 gives U+263A.
char32_t shown_glyph(std::uint8_t byte) {
  if (byte < 32) return kControlGlyphs[byte];
  if (byte == 127) return kGlyph127;
  return UnicodeFromCp866(byte);
}

}  // namespace

TextScreen::TextScreen() {
  set_size(kColumns, kRows, kNormalAttribute);
}

// Sizes are clamped to the arrays, so 0 columns becomes 1 and later indexing stays in range. The
// memsets also reach cells outside the new size; the window must be set before clear(), which
// works only inside it.
void TextScreen::set_size(int columns, int rows, std::uint8_t attr) {
  columns_ = std::clamp(columns, 1, kColumns);
  rows_ = std::clamp(rows, 1, kMaxRows);
  std::memset(cells_, kBlank, sizeof cells_);
  std::memset(attrs_, attr, sizeof attrs_);
  window_ = {1, 1, columns_, rows_};
  clear(attr);
}

// Coordinates count from 1 and include both ends, while cx_ and cy_ are screen indices from 0. A
// refused window leaves the old window and cursor in place.
bool TextScreen::set_window(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > columns_ || y2 > rows_ || x1 > x2 || y1 > y2) return false;
  window_ = {x1, y1, x2, y2};
  cx_ = x1 - 1;
  cy_ = y1 - 1;
  return true;
}

bool TextScreen::whole_window() const {
  return window_.left == 1 && window_.top == 1 && window_.right == columns_ &&
         window_.bottom == rows_;
}

// Indices count from 0 and `to` is included. Nothing is checked here, so callers pass a range
// inside the row.
void TextScreen::blank(int row, int from, int to, std::uint8_t attr) {
  std::memset(&cells_[row][from], kBlank, static_cast<std::size_t>(to - from + 1));
  std::memset(&attrs_[row][from], attr, static_cast<std::size_t>(to - from + 1));
}

void TextScreen::clear(std::uint8_t attr) {
  for (int row = window_.top - 1; row < window_.bottom; ++row)
    blank(row, window_.left - 1, window_.right - 1, attr);
  cx_ = window_.left - 1;
  cy_ = window_.top - 1;
}

// Positions count from 1 inside the window: with its left edge at 10, x = 3 gives cx_ = 11, the
// index of screen column 12.
bool TextScreen::goto_xy(int x, int y) {
  if (x < 1 || y < 1 || x > window_.right - window_.left + 1 ||
      y > window_.bottom - window_.top + 1)
    return false;
  cx_ = window_.left - 2 + x;
  cy_ = window_.top - 2 + y;
  return true;
}

// Drops row `top` (counted from 0 on the screen), moves the window's rows below it up and blanks
// the last one. put() passes the window's first row, delete_line() the cursor's.
void TextScreen::scroll_up(int top, std::uint8_t attr) {
  const int left = window_.left - 1, width = window_.right - left;
  if (width == columns_ && top < window_.bottom - 1) {
    // Whole rows: one move (the cells past a 40-column screen's edge go along).
    const auto bytes = static_cast<std::size_t>(window_.bottom - 1 - top) * kColumns;
    // Source and destination overlap when more than one row moves, which memcpy does not allow.
    std::memmove(cells_[top], cells_[top + 1], bytes);
    std::memmove(attrs_[top], attrs_[top + 1], bytes);
    blank(window_.bottom - 1, left, window_.right - 1, attr);
    return;
  }
  // Copying only the window's columns keeps the text on either side. Going downwards reads each
  // row before it is overwritten.
  for (int row = top; row < window_.bottom - 1; ++row) {
    std::memcpy(&cells_[row][left], &cells_[row + 1][left], static_cast<std::size_t>(width));
    std::memcpy(&attrs_[row][left], &attrs_[row + 1][left], static_cast<std::size_t>(width));
  }
  blank(window_.bottom - 1, left, window_.right - 1, attr);
}

void TextScreen::scroll_down(int top, std::uint8_t attr) {
  const int left = window_.left - 1, width = window_.right - left;
  // Runs from the bottom up; the other way round, row `top` would be copied into every row below
  // it.
  for (int row = window_.bottom - 1; row > top; --row) {
    std::memcpy(&cells_[row][left], &cells_[row - 1][left], static_cast<std::size_t>(width));
    std::memcpy(&attrs_[row][left], &attrs_[row - 1][left], static_cast<std::size_t>(width));
  }
  blank(top, left, window_.right - 1, attr);
}

// Returns true only when the window scrolled. Wrapping happens at once, so the cursor rests on a
// cell of the window between calls.
bool TextScreen::put(std::uint8_t byte, std::uint8_t attr) {
  switch (byte) {
    case 7:  // bell: nothing to show
      return false;
    case 8:
      // Backspace only moves the cursor: the cell keeps its byte, and the window's left edge stops
      // it.
      if (cx_ > window_.left - 1) --cx_;
      return false;
    case 10:
      // A line feed keeps the column; line_end() sends 13 first to return to the left edge.
      if (cy_ == window_.bottom - 1) {
        scroll_up(window_.top - 1, attr);
        return true;
      }
      ++cy_;
      return false;
    case 13:
      cx_ = window_.left - 1;
      return false;
    default:
      cells_[cy_][cx_] = byte;
      attrs_[cy_][cx_] = attr;
      // cx_ counts from 0 and window_.right from 1, so they are equal just past the last column:
      // with right = 80, writing at index 79 wraps. In the bottom row this scrolls immediately.
      if (++cx_ == window_.right) {
        cx_ = window_.left - 1;
        return put(10, attr);
      }
      return false;
  }
}

bool TextScreen::line_end(std::uint8_t attr) {
  put(13, attr);
  return put(10, attr);
}

// Includes the cursor's own cell and leaves the cursor where it is.
void TextScreen::clear_to_line_end(std::uint8_t attr) {
  blank(cy_, cx_, window_.right - 1, attr);
}

// The window's last row is lost, and the cursor does not move.
void TextScreen::insert_line(std::uint8_t attr) {
  scroll_down(cy_, attr);
}

void TextScreen::delete_line(std::uint8_t attr) {
  scroll_up(cy_, attr);
}

std::uint8_t TextScreen::at(int column, int row) const {
  if (column < 1 || column > columns_ || row < 1 || row > rows_) return kBlank;
  return cells_[row - 1][column - 1];
}

std::uint8_t TextScreen::attribute_at(int column, int row) const {
  if (column < 1 || column > columns_ || row < 1 || row > rows_) return kNormalAttribute;
  return attrs_[row - 1][column - 1];
}

std::string TextScreen::row_utf8(int row, int columns) const {
  std::string out;
  if (row < 1 || row > rows_) return out;
  for (int i = 0; i < std::clamp(columns, 0, columns_); ++i)
    utf8::append(out, shown_glyph(cells_[row - 1][i]));
  return out;
}

std::string TextScreen::cell_utf8(int column, int row) const {
  std::string out;
  utf8::append(out, shown_glyph(at(column, row)));
  return out;
}

// Bytes 0 and 32 both show blank, so either is trimmed from the end. Attributes are not looked at:
// a coloured but empty tail is dropped too.
int TextScreen::row_length(int row) const {
  if (row < 1 || row > rows_) return 0;
  const auto& cells = cells_[row - 1];
  int length = columns_;
  while (length > 0 && (cells[length - 1] == kBlank || cells[length - 1] == 0)) --length;
  return length;
}

std::string TextScreen::to_utf8() const {
  std::string out;
  out.reserve(static_cast<std::size_t>(rows_ * (columns_ + 1)));
  for (int row = 1; row <= rows_; ++row) {
    out += row_utf8(row, row_length(row));
    out += '\n';
  }
  return out;
}

// Writes two digits per cell, high half first, so 0x1F becomes "1F". Rows keep their full width,
// unlike those of to_utf8().
std::string TextScreen::attributes_hex() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(static_cast<std::size_t>(rows_ * (2 * columns_ + 1)));
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      out += kDigits[attrs_[row][column] >> 4];
      out += kDigits[attrs_[row][column] & 15];
    }
    out += '\n';
  }
  return out;
}

}  // namespace vga16::console
