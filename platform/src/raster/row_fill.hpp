// Filling a run of pixels of one row with one colour, for the fills that
// write many spans of a few hundred pixels, and a span in a fill's pattern.
// The run is written with 16-byte stores (8-byte ones without SSE2), the
// last store overlapping the one before instead of a byte loop for the tail
// (bench/README.md says why not memset).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "raster/raster.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vga16::raster::detail {

// The n >= 1 bytes at p set to c.
inline void fill_run(std::uint8_t* p, std::size_t n, std::uint8_t c) {
  const std::uint64_t word = 0x0101010101010101ULL * c;
#if defined(__SSE2__)
  if (n >= 16) {
    const __m128i v = _mm_set1_epi8(static_cast<char>(c));
    std::uint8_t* const last = p + n - 16;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    // Aligned stores between the first and the last, so none straddles two
    // cache lines, four to a turn of the loop.
    auto* q = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(p) + 16) &
                                              ~std::uintptr_t{15});
    for (; last - q > 48; q += 64) {
      _mm_store_si128(reinterpret_cast<__m128i*>(q), v);
      _mm_store_si128(reinterpret_cast<__m128i*>(q + 16), v);
      _mm_store_si128(reinterpret_cast<__m128i*>(q + 32), v);
      _mm_store_si128(reinterpret_cast<__m128i*>(q + 48), v);
    }
    for (; q < last; q += 16) _mm_store_si128(reinterpret_cast<__m128i*>(q), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last), v);
    return;
  }
#else
  if (n >= 16) {
    std::uint8_t* const last = p + n - 8;
    for (; p < last; p += 8) std::memcpy(p, &word, 8);
    std::memcpy(last, &word, 8);
    return;
  }
#endif
  if (n >= 8) {
    std::memcpy(p, &word, 8);
    std::memcpy(p + n - 8, &word, 8);
  } else if (n >= 4) {
    const auto half = static_cast<std::uint32_t>(word);
    std::memcpy(p, &half, 4);
    std::memcpy(p + n - 4, &half, 4);
  } else {
    p[0] = c;
    p[n / 2] = c;
    p[n - 1] = c;
  }
}

// Each byte value's eight bits as eight bytes, the left (bit 7) first: 0xFF
// for a 1, 0 for a 0.
inline constexpr auto kBitBytes = [] {
  std::array<std::array<std::uint8_t, 8>, 256> t{};
  for (unsigned v = 0; v < 256; ++v)
    for (unsigned k = 0; k < 8; ++k) t[v][k] = (v >> (7 - k)) & 1 ? 0xFF : 0;
  return t;
}();

// A span of a fill whose pattern row bits is neither all ones nor all
// zeros. The row repeats every 8 pixels: its 8 pixels from xa on are
// expanded once into a word (the bits turned to xa's column, made bytes and
// masked with the colour), and every store takes that word turned to the
// offset of its own column. Stored as fill_run stores, the words kept in
// registers (a store of them read back unaligned would stall).
[[gnu::noinline]] inline void fill_pattern_run(std::uint8_t* row, int xa, int xb, std::uint8_t bits,
                                               std::uint8_t c) {
  const auto turned = static_cast<std::uint8_t>((bits << (xa & 7)) | (bits >> (8 - (xa & 7))));
  std::uint64_t word;
  std::memcpy(&word, kBitBytes[turned].data(), 8);
  word &= 0x0101010101010101ULL * c;
  std::uint8_t* const p = row + xa;
  const auto n = static_cast<std::size_t>(xb - xa + 1);
  // The word as stored from offset k of the span on (memory order is the
  // word's little end first).
  auto from = [word](std::size_t k) {
    static_assert(std::endian::native == std::endian::little);
    return std::rotr(word, static_cast<int>(8 * (k % 8)));
  };
#if defined(__SSE2__)
  if (n >= 16) {
    auto vector = [](std::uint64_t w) { return _mm_set1_epi64x(static_cast<long long>(w)); };
    std::uint8_t* const last = p + n - 16;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), vector(word));
    auto* q = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(p) + 16) &
                                              ~std::uintptr_t{15});
    const __m128i v = vector(from(static_cast<std::size_t>(q - p)));
    for (; last - q > 48; q += 64) {
      _mm_store_si128(reinterpret_cast<__m128i*>(q), v);
      _mm_store_si128(reinterpret_cast<__m128i*>(q + 16), v);
      _mm_store_si128(reinterpret_cast<__m128i*>(q + 32), v);
      _mm_store_si128(reinterpret_cast<__m128i*>(q + 48), v);
    }
    for (; q < last; q += 16) _mm_store_si128(reinterpret_cast<__m128i*>(q), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last), vector(from(n - 16)));
    return;
  }
#endif
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) std::memcpy(p + i, &word, 8);
  for (std::size_t piece = 4; piece > 0; piece /= 2)
    if (n - i >= piece) {
      const std::uint64_t w = from(i);
      std::memcpy(p + i, &w, piece);
      i += piece;
    }
}

// The pixels xa..xb (xa <= xb) of surface row y, at row, in a fill: a
// pattern row of all ones or all zeros is one run.
inline void fill_span(std::uint8_t* row, int xa, int xb, int y, const Fill& f) {
  const std::uint8_t bits = f.pattern[static_cast<unsigned>(y) % 8];
  const auto n = static_cast<std::size_t>(xb - xa + 1);
  if (bits == 0xFF) [[likely]]
    fill_run(row + xa, n, f.color);
  else if (bits == 0)
    fill_run(row + xa, n, 0);
  else
    fill_pattern_run(row, xa, xb, bits, f.color);
}

}  // namespace vga16::raster::detail
