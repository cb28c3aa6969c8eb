// Makes the built-in 8 x 8 font table (all 256 codes of code page 866) from
// an 8-pixel-high PSF console font that carries a Unicode table, and writes
// it as C++ source defining vga16::fonts::kFont8x8.
//
//   zcat /usr/share/consolefonts/FullCyrSlav-VGA8.psf.gz |
//     font8x8 > platform/src/fonts/font8x8_table.cpp
//
// Each code's glyph is the one the font's Unicode table gives for the code's
// character: ASCII for 0x20-0x7E, the code page's letters, box drawings and
// signs for 0x80-0xFF, and the IBM PC graphic symbols for 0x00-0x1F and 0x7F.
// A code whose character the font lacks (and 0x00) stays blank; the tool
// names those on stderr.
#include <array>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../../platform/include/cp866.hpp"

namespace {

// The IBM PC graphic symbols shown for the control codes 0x00-0x1F; 0 is
// blank. Where a font may hold the symbol under a near twin, the twin is
// tried second.
constexpr std::array<std::array<char32_t, 2>, 32> kControlSymbols = {{
    {0, 0},      {0x263A, 0},      {0x263B, 0},      {0x2665, 0},      {0x2666, 0x25C6},
    {0x2663, 0}, {0x2660, 0},      {0x2022, 0x25CF}, {0x25D8, 0},      {0x25CB, 0x25EF},
    {0x25D9, 0}, {0x2642, 0},      {0x2640, 0},      {0x266A, 0},      {0x266B, 0},
    {0x263C, 0}, {0x25BA, 0x25B6}, {0x25C4, 0x25C0}, {0x2195, 0},      {0x203C, 0},
    {0x00B6, 0}, {0x00A7, 0},      {0x25AC, 0},      {0x21A8, 0},      {0x2191, 0},
    {0x2193, 0}, {0x2192, 0},      {0x2190, 0},      {0x221F, 0x2319}, {0x2194, 0},
    {0x25B2, 0}, {0x25BC, 0},
}};
constexpr char32_t kHouse = 0x2302;  // shown for 0x7F

struct PsfFont {
  int height = 0;
  std::vector<std::array<std::uint8_t, 8>> glyphs;
  std::map<char32_t, int> glyph_of;  // first glyph listed for a code point
};

bool fail(const std::string& why) {
  std::cerr << "font8x8: " << why << "\n";
  return false;
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// PSF version 1: 2-byte magic 36 04, mode, bytes per glyph (= height);
// 256 or 512 glyphs; with a Unicode table, per glyph a list of 16-bit
// little-endian code points ended by FFFF (FFFE starts sequences we skip).
bool read_psf1(const std::vector<std::uint8_t>& b, PsfFont& font) {
  if (b.size() < 4) return fail("file too short");
  const int mode = b[2];
  font.height = b[3];
  const std::size_t count = (mode & 1) ? 512 : 256;
  if (font.height != 8) return fail("the font is not 8 pixels high");
  if (!(mode & 2)) return fail("the font has no Unicode table");
  std::size_t at = 4;
  if (b.size() < at + count * 8) return fail("glyph data truncated");
  for (std::size_t g = 0; g < count; ++g, at += 8) {
    std::array<std::uint8_t, 8> rows{};
    for (int r = 0; r < 8; ++r) rows[r] = b[at + r];
    font.glyphs.push_back(rows);
  }
  for (std::size_t g = 0; g < count; ++g) {
    bool in_sequence = false;
    for (;;) {
      if (at + 2 > b.size()) return fail("Unicode table truncated");
      const char32_t u = b[at] | (b[at + 1] << 8);
      at += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) in_sequence = true;
      if (!in_sequence) font.glyph_of.emplace(u, static_cast<int>(g));
    }
  }
  return true;
}

// PSF version 2: 32-byte header of little-endian words (magic 72 B5 4A 86,
// version, header size, flags, length, bytes per glyph, height, width), the
// glyphs, then a UTF-8 Unicode table with FF ending each glyph's entry and
// FE starting sequences.
bool read_psf2(const std::vector<std::uint8_t>& b, PsfFont& font) {
  if (b.size() < 32) return fail("file too short");
  const std::uint32_t header = le32(b, 8), flags = le32(b, 12), count = le32(b, 16),
                      bytes_per_glyph = le32(b, 20), height = le32(b, 24), width = le32(b, 28);
  if (height != 8 || width != 8 || bytes_per_glyph != 8)
    return fail("the font is not 8 x 8 pixels");
  if (!(flags & 1)) return fail("the font has no Unicode table");
  if (count > 65536 || header > b.size() || b.size() - header < count * 8ull)
    return fail("glyph data truncated");
  font.height = 8;
  std::size_t at = header;
  for (std::uint32_t g = 0; g < count; ++g, at += 8) {
    std::array<std::uint8_t, 8> rows{};
    for (int r = 0; r < 8; ++r) rows[r] = b[at + r];
    font.glyphs.push_back(rows);
  }
  for (std::uint32_t g = 0; g < count; ++g) {
    bool in_sequence = false;
    for (;;) {
      if (at >= b.size()) return fail("Unicode table truncated");
      const std::uint8_t lead = b[at];
      if (lead == 0xFF) {
        ++at;
        break;
      }
      if (lead == 0xFE) {
        in_sequence = true;
        ++at;
        continue;
      }
      int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
      char32_t u = extra == 0 ? lead : lead & (0x3F >> extra);
      if (at + extra >= b.size()) return fail("Unicode table truncated");
      for (int k = 1; k <= extra; ++k) u = (u << 6) | (b[at + k] & 0x3F);
      at += 1 + extra;
      if (!in_sequence) font.glyph_of.emplace(u, static_cast<int>(g));
    }
  }
  return true;
}

// The glyph of code point a, or else of b; *found tells which one it was.
const std::array<std::uint8_t, 8>* glyph_for(const PsfFont& font, char32_t a, char32_t b,
                                             char32_t* found) {
  for (char32_t u : {a, b}) {
    if (u == 0) continue;
    auto it = font.glyph_of.find(u);
    if (it != font.glyph_of.end()) {
      *found = u;
      return &font.glyphs[it->second];
    }
  }
  return nullptr;
}

}  // namespace

int main() {
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(std::cin),
                                  std::istreambuf_iterator<char>()};
  PsfFont font;
  bool ok = false;
  if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04)
    ok = read_psf1(bytes, font);
  else if (bytes.size() >= 4 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A &&
           bytes[3] == 0x86)
    ok = read_psf2(bytes, font);
  else
    fail("standard input is not an uncompressed PSF font");
  if (!ok) return 1;

  std::array<std::array<std::uint8_t, 8>, 256> table{};
  std::array<char32_t, 256> shown{};
  for (int code = 0; code < 256; ++code) {
    char32_t first = 0, second = 0;
    if (code < 0x20) {
      first = kControlSymbols[code][0];
      second = kControlSymbols[code][1];
    } else if (code == 0x7F) {
      first = kHouse;
    } else {
      first = vga16::UnicodeFromCp866(static_cast<std::uint8_t>(code));
    }
    if (first == 0) continue;
    if (const auto* g = glyph_for(font, first, second, &shown[code])) {
      table[code] = *g;
    } else {
      std::fprintf(stderr, "font8x8: code 0x%02X (U+%04X) not in the font, left blank\n", code,
                   static_cast<unsigned>(first));
    }
  }

  std::printf(
      "// The built-in 8 x 8 font: one glyph for each of the 256 codes of code\n"
      "// page 866, row 0 first, bit 7 the leftmost pixel.\n"
      "//\n"
      "// Generated by tools/font8x8 from the console font FullCyrSlav-VGA8\n"
      "// (/usr/share/consolefonts/FullCyrSlav-VGA8.psf.gz in the Debian package\n"
      "// console-setup-linux), each glyph chosen through the font's Unicode\n"
      "// table for the character the code stands for. Licence: the package's\n"
      "// copyright file (/usr/share/doc/console-setup-linux/copyright) states\n"
      "// \"All console fonts are public domain by nature.\"\n"
      "//\n"
      "//   zcat /usr/share/consolefonts/FullCyrSlav-VGA8.psf.gz |\n"
      "//     build/<dir>/tools/font8x8 > platform/src/fonts/font8x8_table.cpp\n"
      "//\n"
      "// Do not edit by hand; regenerate instead.\n"
      "#include \"fonts/fonts.hpp\"\n"
      "\n"
      "namespace vga16::fonts {\n"
      "\n"
      "// clang-format off\n"
      "const std::uint8_t kFont8x8[256][8] = {\n");
  for (int code = 0; code < 256; ++code) {
    std::printf("    {");
    for (int r = 0; r < 8; ++r) std::printf("0x%02X%s", table[code][r], r < 7 ? ", " : "");
    if (shown[code] != 0)
      std::printf("},  // 0x%02X U+%04X\n", code, static_cast<unsigned>(shown[code]));
    else
      std::printf("},  // 0x%02X blank\n", code);
  }
  std::printf(
      "};\n"
      "// clang-format on\n"
      "\n"
      "}  // namespace vga16::fonts\n");
  return 0;
}
