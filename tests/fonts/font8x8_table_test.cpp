// The built-in 8 x 8 font: every code of code page 866 has its glyph, a
// few known glyphs have their shape (bit 7 leftmost), the Cyrillic letters
// and the box drawings have what a correct choice of glyphs gives them.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "fonts/fonts.hpp"

namespace vga16::fonts {
namespace {

bool blank(int code) {
  for (int r = 0; r < 8; ++r)
    if (kFont8x8[code][r] != 0) return false;
  return true;
}

TEST(Font8x8Table, EveryCodeButTheBlanksHasPixels) {
  for (int code = 0; code < 256; ++code) {
    const bool expected_blank = code == 0x00 || code == 0x20 || code == 0xFF;  // NUL, space, NBSP
    EXPECT_EQ(blank(code), expected_blank) << "code 0x" << std::hex << code;
  }
}

struct KnownGlyph {
  int code;
  std::uint8_t rows[8];
};

TEST(Font8x8Table, KnownGlyphsHaveTheirShape) {
  const KnownGlyph known[] = {
      {'A', {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00}},
      {0x86 /* Ж */, {0xD6, 0xD6, 0x7C, 0x10, 0x7C, 0xD6, 0xD6, 0x00}},
      {0xDB /* full block */, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {0x01 /* white smiling face */, {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E}},
  };
  for (const auto& k : known)
    for (int r = 0; r < 8; ++r)
      EXPECT_EQ(kFont8x8[k.code][r], k.rows[r]) << "code 0x" << std::hex << k.code << " row " << r;
}

// The console font draws its Cyrillic letters in their own style (the
// Cyrillic А is not a copy of the Latin A), so the letters are checked by
// what every correct choice of glyphs has in common: 66 different shapes,
// capitals that reach the top row, small letters below the top two rows
// unless they rise above the others (б, й, ф, like b, d, f in Latin).
TEST(Font8x8Table, CyrillicLettersAreDistinctCapitalsAndSmallLetters) {
  std::vector<int> capitals, small;
  for (int c = 0x80; c <= 0x9F; ++c) capitals.push_back(c);  // А-Я
  for (int c = 0xA0; c <= 0xAF; ++c) small.push_back(c);     // а-п
  for (int c = 0xE0; c <= 0xEF; ++c) small.push_back(c);     // р-я
  capitals.push_back(0xF0);                                  // Ё
  small.push_back(0xF1);                                     // ё
  std::set<std::vector<std::uint8_t>> shapes;
  for (int c : capitals) {
    shapes.insert({kFont8x8[c], kFont8x8[c] + 8});
    EXPECT_NE(kFont8x8[c][0], 0) << "capital 0x" << std::hex << c << " does not reach the top row";
  }
  const std::set<int> rising = {0xA1 /* б */, 0xA9 /* й */, 0xE4 /* ф */, 0xF1 /* ё */};
  for (int c : small) {
    shapes.insert({kFont8x8[c], kFont8x8[c] + 8});
    if (rising.count(c)) continue;
    EXPECT_EQ(kFont8x8[c][0] | kFont8x8[c][1], 0)
        << "small letter 0x" << std::hex << c << " has pixels in the top rows";
  }
  EXPECT_EQ(shapes.size(), capitals.size() + small.size()) << "two letters share a glyph";
}

// Box drawings join their neighbours: a single line arm reaches the cell's
// edge in the middle column pair (up, down) or the middle row (left, right),
// and an arm that is not there leaves that edge blank.
TEST(Font8x8Table, SingleLineBoxDrawingsMeetAtTheCellEdges) {
  struct Box {
    int code;
    bool up, down, left, right;
  } boxes[] = {
      {0xB3 /* │ */, true, true, false, false}, {0xB4 /* ┤ */, true, true, true, false},
      {0xBF /* ┐ */, false, true, true, false}, {0xC0 /* └ */, true, false, false, true},
      {0xC1 /* ┴ */, true, false, true, true},  {0xC2 /* ┬ */, false, true, true, true},
      {0xC3 /* ├ */, true, true, false, true},  {0xC4 /* ─ */, false, false, true, true},
      {0xC5 /* ┼ */, true, true, true, true},   {0xD9 /* ┘ */, true, false, true, false},
      {0xDA /* ┌ */, false, true, false, true},
  };
  const std::uint8_t vertical = kFont8x8[0xB3][0];
  int middle_row = -1;
  for (int r = 0; r < 8; ++r)
    if (kFont8x8[0xC4][r] == 0xFF) middle_row = r;
  ASSERT_NE(vertical, 0);
  ASSERT_NE(middle_row, -1) << "─ has no full row";
  for (const Box& b : boxes) {
    const auto* g = kFont8x8[b.code];
    EXPECT_EQ(g[0] == vertical, b.up) << "0x" << std::hex << b.code << " up";
    EXPECT_EQ(g[7] == vertical, b.down) << "0x" << std::hex << b.code << " down";
    EXPECT_EQ((g[middle_row] & 0x80) != 0, b.left) << "0x" << std::hex << b.code << " left";
    EXPECT_EQ((g[middle_row] & 0x01) != 0, b.right) << "0x" << std::hex << b.code << " right";
  }
}

}  // namespace
}  // namespace vga16::fonts
