// Screen rows into 32-bit window pixels: each colour value (its low four
// bits) through the 16 colours of a palette, once or each twice side by side.
// These are the window's whole-row loops. On x86-64 they use SSSE3's byte
// shuffle (16 table lookups in one instruction for each byte of the pixels)
// when the processor has it, chosen once at run time; otherwise plain table
// lookups.
#pragma once

#include <cstdint>
#include <vector>

namespace vga16 {

struct RowPalette {
  std::uint32_t pixel[16];               // colour value -> window pixel
  alignas(16) std::uint8_t lane[4][16];  // byte b of each pixel, for the shuffles
};

RowPalette row_palette(const std::uint32_t (&pixels)[16]);

// Writes the pixels of `count` screen pixels `from` to `to`.
void convert_row(const std::uint8_t* from, int count, std::uint32_t* to, const RowPalette& palette);

// Writes each of `count` screen pixels `from` as two equal pixels side by
// side: 2 * count pixels to `to`.
void convert_row_doubled(const std::uint8_t* from, int count, std::uint32_t* to,
                         const RowPalette& palette);

// Every way of converting rows that this processor can run, the plain table
// lookups first and the one convert_row uses last, so that each can be
// checked against the others.
struct RowConverter {
  const char* name;
  void (*row)(const std::uint8_t*, int, std::uint32_t*, const RowPalette&);
  void (*doubled)(const std::uint8_t*, int, std::uint32_t*, const RowPalette&);
};
std::vector<RowConverter> row_converters();

}  // namespace vga16
