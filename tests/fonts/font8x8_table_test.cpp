// The built-in 8 x 8 font: every code of code page 866 has its glyph, and
// a few known glyphs have the expected shape, bit 7 leftmost.
#include <gtest/gtest.h>

#include <cstdint>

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

TEST(Font8x8Table, LatinAndCyrillicLookAlikesShareTheirShape) {
  // А В Е К М Н О Р С Т Х a е о р с х in CP866 against their Latin twins.
  const int pairs[][2] = {{0x80, 'A'}, {0x82, 'B'}, {0x85, 'E'}, {0x8A, 'K'}, {0x8C, 'M'},
                          {0x8D, 'H'}, {0x8E, 'O'}, {0x90, 'P'}, {0x91, 'C'}, {0x92, 'T'},
                          {0x95, 'X'}, {0xA0, 'a'}, {0xA5, 'e'}, {0xAE, 'o'}, {0xE0, 'p'},
                          {0xE1, 'c'}, {0xE5, 'x'}};
  for (const auto& p : pairs)
    for (int r = 0; r < 8; ++r)
      EXPECT_EQ(kFont8x8[p[0]][r], kFont8x8[p[1]][r]) << "code 0x" << std::hex << p[0];
  // and letters that differ do differ: Б (0x81) is not B, И (0x88) is not N.
  bool differs_b = false, differs_n = false;
  for (int r = 0; r < 8; ++r) {
    differs_b |= kFont8x8[0x81][r] != kFont8x8['B'][r];
    differs_n |= kFont8x8[0x88][r] != kFont8x8['N'][r];
  }
  EXPECT_TRUE(differs_b);
  EXPECT_TRUE(differs_n);
}

}  // namespace
}  // namespace vga16::fonts
