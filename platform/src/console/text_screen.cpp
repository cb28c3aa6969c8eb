// The 80 x 25 text screen: cells of CP866 bytes and the cursor.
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

char32_t shown_glyph(std::uint8_t byte) {
  if (byte < 32) return kControlGlyphs[byte];
  if (byte == 127) return kGlyph127;
  return UnicodeFromCp866(byte);
}

}  // namespace

TextScreen::TextScreen() {
  clear();
}

void TextScreen::clear() {
  std::memset(cells_, kBlank, sizeof cells_);
  cx_ = 0;
  cy_ = 0;
}

bool TextScreen::goto_xy(int x, int y) {
  if (x < 1 || x > kColumns || y < 1 || y > kRows) return false;
  cx_ = x - 1;
  cy_ = y - 1;
  return true;
}

void TextScreen::scroll() {
  std::memmove(cells_[0], cells_[1], sizeof(cells_[0]) * (kRows - 1));
  std::memset(cells_[kRows - 1], kBlank, sizeof cells_[kRows - 1]);
}

void TextScreen::put(std::uint8_t byte) {
  switch (byte) {
    case 7:  // bell: nothing to show
      return;
    case 8:
      if (cx_ > 0) --cx_;
      return;
    case 10:
      if (cy_ == kRows - 1)
        scroll();
      else
        ++cy_;
      return;
    case 13:
      cx_ = 0;
      return;
    default:
      cells_[cy_][cx_] = byte;
      if (++cx_ == kColumns) {
        cx_ = 0;
        put(10);
      }
  }
}

void TextScreen::line_end() {
  put(13);
  put(10);
}

std::uint8_t TextScreen::at(int column, int row) const {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return kBlank;
  return cells_[row - 1][column - 1];
}

std::string TextScreen::row_utf8(int row, int columns) const {
  std::string out;
  if (row < 1 || row > kRows) return out;
  for (int i = 0; i < std::clamp(columns, 0, kColumns); ++i)
    utf8::append(out, shown_glyph(cells_[row - 1][i]));
  return out;
}

int TextScreen::row_length(int row) const {
  if (row < 1 || row > kRows) return 0;
  const auto& cells = cells_[row - 1];
  int length = kColumns;
  while (length > 0 && (cells[length - 1] == kBlank || cells[length - 1] == 0)) --length;
  return length;
}

std::string TextScreen::to_utf8() const {
  std::string out;
  out.reserve(kRows * (kColumns + 1));
  for (int row = 1; row <= kRows; ++row) {
    out += row_utf8(row, row_length(row));
    out += '\n';
  }
  return out;
}

}  // namespace vga16::console
