// Sixty-four pixels compared with one colour at once, as a word of bits:
// bit k is set when pixel k has that colour. With SSE2, four vector
// compares; elsewhere, eight 64-bit words of eight pixels each.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vga16::raster::detail {

inline constexpr int kBitsPerWord = 64;

#if defined(__SSE2__)
using ColourPattern = __m128i;

inline ColourPattern pattern_of(std::uint8_t colour) {
  return _mm_set1_epi8(static_cast<char>(colour));
}

inline std::uint64_t equal_bits(const std::uint8_t* px, ColourPattern colour) {
  auto group = [&](int k) -> std::uint64_t {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 16 * k));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(pixels, colour)));
  };
  return group(0) | group(1) << 16 | group(2) << 32 | group(3) << 48;
}
#else
using ColourPattern = std::uint64_t;  // the colour in every byte

inline ColourPattern pattern_of(std::uint8_t colour) {
  return std::uint64_t{0x0101010101010101} * colour;
}

// Bit k set when byte k of the eight at px equals the colour.
inline std::uint64_t equal_bits8(const std::uint8_t* px, ColourPattern colour) {
  std::uint64_t bytes = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&bytes, px, 8);
  } else {
    for (int k = 0; k < 8; ++k) bytes |= std::uint64_t{px[k]} << (8 * k);
  }
  const std::uint64_t diff = bytes ^ colour;
  const std::uint64_t low7 = 0x7F7F7F7F7F7F7F7F;
  // Bit 7 of each byte: that byte of diff is not zero.
  const std::uint64_t nonzero = (((diff & low7) + low7) | diff) & ~low7;
  // Bit 7 of byte k to bit k of the top byte.
  return ~(((nonzero >> 7) * 0x0102040810204080) >> 56) & 0xFF;
}

inline std::uint64_t equal_bits(const std::uint8_t* px, ColourPattern colour) {
  std::uint64_t bits = 0;
  for (int k = 0; k < 8; ++k) bits |= equal_bits8(px + 8 * k, colour) << (8 * k);
  return bits;
}
#endif

}  // namespace vga16::raster::detail
