// tools/font8x8 picks each code's glyph through the console font's Unicode
// table, for both PSF versions, and refuses fonts it cannot use.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "support/process.hpp"

namespace vga16::fonts {
namespace {

using Rows = std::array<int, 8>;

// Builds small PSF fonts in memory, hands them to the tool as input and reads the table it prints
// back into a map from code to rows. All eight rows of a test glyph hold the same value, so the
// value found at a code tells which glyph was chosen for it. Fonts that cannot be used must give
// exit code 1, a message and no table.
const std::string kTool = "../tools/font8x8";  // beside bin/ in the build tree

// Encodes a code point in one to three bytes; there is no four-byte form, so u must stay below
// 0x10000. U+0410 gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x10 = 0x90.
std::string utf8(char32_t u) {
  std::string s;
  if (u < 0x80) {
    s += static_cast<char>(u);
  } else if (u < 0x800) {
    s += static_cast<char>(0xC0 | (u >> 6));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (u >> 12));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  }
  return s;
}

// Shifting puts the low byte first whatever the host's byte order: 32 becomes 20 00 00 00.
void le32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A PSF2 font of glyphs whose eight rows all hold `fill`, each listed for
// its code points; `sequence` adds a combining sequence entry after them.
struct Glyph2 {
  std::uint8_t fill;
  std::vector<char32_t> code_points;
  std::vector<char32_t> sequence;
};

std::string psf2(const std::vector<Glyph2>& glyphs, int height = 8, bool unicode = true) {
  std::string s = "\x72\xB5\x4A\x86";
  le32(s, 0);
  // The glyphs start right after the header: the magic and seven 32-bit fields, 4 + 7 * 4 = 32
  // bytes.
  le32(s, 32);
  le32(s, unicode ? 1 : 0);
  le32(s, static_cast<std::uint32_t>(glyphs.size()));
  // The height goes in twice, as bytes per glyph and as pixel rows, because a row 8 pixels wide
  // takes one byte.
  le32(s, static_cast<std::uint32_t>(height));
  le32(s, static_cast<std::uint32_t>(height));
  le32(s, 8);
  for (const auto& g : glyphs)
    s += std::string(static_cast<std::size_t>(height), static_cast<char>(g.fill));
  if (unicode)
    for (const auto& g : glyphs) {
      for (char32_t u : g.code_points) s += utf8(u);
      if (!g.sequence.empty()) {
        // 0xFE opens a sequence and 0xFF ends the glyph's entry; neither byte occurs in UTF-8, so
        // they cannot be mistaken for a character.
        s += '\xFE';
        for (char32_t u : g.sequence) s += utf8(u);
      }
      s += '\xFF';
    }
  return s;
}

// code -> rows, from the tool's C++ output lines "    {0x.., ...},  // 0xNN ...".
std::map<int, Rows> parse_table(const std::string& source) {
  std::map<int, Rows> table;
  std::istringstream in(source);
  std::string line;
  while (std::getline(in, line)) {
    Rows r{};
    int code = -1;
    // Only a line that yields all nine numbers is a table row; the rest of the generated source is
    // passed over.
    if (std::sscanf(line.c_str(), " {0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x},  // 0x%x",
                    &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7], &code) == 9)
      table[code] = r;
  }
  return table;
}

Rows all(int v) {
  return {v, v, v, v, v, v, v, v};
}

TEST(Font8x8Tool, ChoosesGlyphsThroughTheUnicodeTableOfAPsf2Font) {
  const std::vector<Glyph2> glyphs = {
      {0x11, {U'A'}, {U'А', 0x0306}},  // lists А only inside a sequence
      {0x22, {0x0391 /* Α */, U'А'}, {}}, {0x33, {0x2500 /* ─ */}, {}},
      {0x44, {0x263A /* ☺ */, U'ж'}, {}}, {0x55, {0x2302 /* ⌂ */}, {}},
  };
  auto r = testing::run_program(kTool, {}, psf2(glyphs), 30);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto table = parse_table(r.out);
  ASSERT_EQ(table.size(), 256u) << r.out;
  EXPECT_EQ(table.at('A'), all(0x11));
  EXPECT_EQ(table.at(0x80), all(0x22)) << "А is the glyph that lists it, not a sequence's";
  EXPECT_EQ(table.at(0xC4), all(0x33));
  // A glyph that lists two characters serves both their codes, here 0x01 and 0xA6.
  EXPECT_EQ(table.at(0x01), all(0x44));
  EXPECT_EQ(table.at(0xA6), all(0x44));
  EXPECT_EQ(table.at(0x7F), all(0x55));
  EXPECT_EQ(table.at('B'), all(0)) << "a character the font lacks stays blank";
  EXPECT_NE(r.err.find("0x42"), std::string::npos) << "the blank codes are named: " << r.err;
}

TEST(Font8x8Tool, ReadsAPsf1FontWithItsUnicodeTable) {
  std::string s = "\x36\x04";
  s += '\x02';  // 256 glyphs, with a Unicode table
  s += '\x08';  // 8 bytes (rows) a glyph
  for (int g = 0; g < 256; ++g) s += std::string(8, static_cast<char>(g));
  for (int g = 0; g < 256; ++g) {
    auto code_point = [&](char32_t u) {
      s += static_cast<char>(u & 0xFF);
      s += static_cast<char>(u >> 8);
    };
    if (g == 5) code_point(U'А');  // the glyphs sit away from their code page places
    if (g == 6) code_point(U'A');
    if (g == 7) code_point(0x2592);  // ▒
    // Even a glyph without code points needs this end mark, or the entries after it would belong
    // to the wrong glyphs.
    code_point(0xFFFF);
  }
  auto r = testing::run_program(kTool, {}, s, 30);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto table = parse_table(r.out);
  EXPECT_EQ(table.at(0x80), all(5));
  EXPECT_EQ(table.at('A'), all(6));
  EXPECT_EQ(table.at(0xB1), all(7));
  // Glyph 0x85 has pixels but lists no character, so choosing by glyph number instead of by the
  // table would show up here.
  EXPECT_EQ(table.at(0x85), all(0));
}

TEST(Font8x8Tool, RefusesFontsItCannotUse) {
  // A one-glyph font has 32 header bytes and 8 rows: a cut at 36 falls inside the glyph, and one
  // at 41 keeps the A but loses the B and the end mark.
  struct Bad {
    const char* name;
    std::string input;
  } cases[] = {
      {"empty input", ""},
      {"not a PSF font", "hello, world\n"},
      {"16 pixels high", psf2({{0x11, {U'A'}, {}}}, 16)},
      {"no Unicode table", psf2({{0x11, {U'A'}, {}}}, 8, false)},
      {"truncated glyphs", psf2({{0x11, {U'A'}, {}}}).substr(0, 36)},
      {"truncated Unicode table", psf2({{0x11, {U'A', U'B'}, {}}}).substr(0, 41)},
  };
  for (const auto& c : cases) {
    auto r = testing::run_program(kTool, {}, c.input, 30);
    EXPECT_EQ(r.exit_code, 1) << c.name;
    EXPECT_TRUE(r.out.empty()) << c.name;
    EXPECT_NE(r.err.find("font8x8: "), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace vga16::fonts
