#include "display/window_rows.hpp"

#if defined(__x86_64__)
#include <tmmintrin.h>
#define VGA16_ROWS_SSSE3 1
#endif

namespace vga16 {

RowPalette row_palette(const std::uint32_t (&pixels)[16]) {
  RowPalette palette{};
  for (int i = 0; i < 16; ++i) {
    palette.pixel[i] = pixels[i];
    for (int b = 0; b < 4; ++b)
      palette.lane[b][i] = static_cast<std::uint8_t>(pixels[i] >> (8 * b));
  }
  return palette;
}

namespace {

void plain_row(const std::uint8_t* from, int count, std::uint32_t* to, const RowPalette& palette) {
  for (int i = 0; i < count; ++i) to[i] = palette.pixel[from[i] & 15];
}

void plain_row_doubled(const std::uint8_t* from, int count, std::uint32_t* to,
                       const RowPalette& palette) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t p = palette.pixel[from[i] & 15];
    to[2 * i] = p;
    to[2 * i + 1] = p;
  }
}

#if defined(VGA16_ROWS_SSSE3)

// Written out register by register: at -O2 GCC does not unroll loops over
// small arrays of registers and sends them through the stack.
struct Lanes {
  __m128i b0, b1, b2, b3;
};

__attribute__((target("ssse3"))) inline Lanes load_lanes(const RowPalette& palette) {
  auto lane = [&](int b) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(palette.lane[b]));
  };
  return {lane(0), lane(1), lane(2), lane(3)};
}

// The pixels of 16 screen pixels, four to a register in screen order: each
// byte of the pixels is looked up in its own 16-byte table with one shuffle,
// and the four bytes are interleaved back into pixels.
struct Sixteen {
  __m128i p0, p1, p2, p3;
};

__attribute__((target("ssse3"))) inline Sixteen lookup16(const std::uint8_t* from,
                                                         const Lanes& lanes) {
  // The mask also keeps bit 7 clear, which would make the shuffle give 0.
  const __m128i index =
      _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), _mm_set1_epi8(15));
  const __m128i b0 = _mm_shuffle_epi8(lanes.b0, index);
  const __m128i b1 = _mm_shuffle_epi8(lanes.b1, index);
  const __m128i b2 = _mm_shuffle_epi8(lanes.b2, index);
  const __m128i b3 = _mm_shuffle_epi8(lanes.b3, index);
  const __m128i low01 = _mm_unpacklo_epi8(b0, b1), high01 = _mm_unpackhi_epi8(b0, b1);
  const __m128i low23 = _mm_unpacklo_epi8(b2, b3), high23 = _mm_unpackhi_epi8(b2, b3);
  return {_mm_unpacklo_epi16(low01, low23), _mm_unpackhi_epi16(low01, low23),
          _mm_unpacklo_epi16(high01, high23), _mm_unpackhi_epi16(high01, high23)};
}

inline void store(std::uint32_t* to, __m128i pixels) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), pixels);
}

// Pixels a b c d as a a b b c c d d at `to`.
inline void store_doubled(std::uint32_t* to, __m128i pixels) {
  store(to, _mm_unpacklo_epi32(pixels, pixels));
  store(to + 4, _mm_unpackhi_epi32(pixels, pixels));
}

__attribute__((target("ssse3"))) void shuffled_row(const std::uint8_t* from, int count,
                                                   std::uint32_t* to, const RowPalette& palette) {
  const Lanes lanes = load_lanes(palette);
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const Sixteen s = lookup16(from + i, lanes);
    store(to + i, s.p0);
    store(to + i + 4, s.p1);
    store(to + i + 8, s.p2);
    store(to + i + 12, s.p3);
  }
  plain_row(from + i, count - i, to + i, palette);
}

__attribute__((target("ssse3"))) void shuffled_row_doubled(const std::uint8_t* from, int count,
                                                           std::uint32_t* to,
                                                           const RowPalette& palette) {
  const Lanes lanes = load_lanes(palette);
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const Sixteen s = lookup16(from + i, lanes);
    std::uint32_t* out = to + 2 * i;
    store_doubled(out, s.p0);
    store_doubled(out + 8, s.p1);
    store_doubled(out + 16, s.p2);
    store_doubled(out + 24, s.p3);
  }
  plain_row_doubled(from + i, count - i, to + 2 * i, palette);
}

#endif

constexpr RowConverter kPlain{"plain", plain_row, plain_row_doubled};
#if defined(VGA16_ROWS_SSSE3)
constexpr RowConverter kShuffled{"ssse3", shuffled_row, shuffled_row_doubled};
#endif

bool has_ssse3() {
#if defined(VGA16_ROWS_SSSE3)
  return __builtin_cpu_supports("ssse3");
#else
  return false;
#endif
}

const RowConverter& chosen() {
#if defined(VGA16_ROWS_SSSE3)
  static const RowConverter& best = has_ssse3() ? kShuffled : kPlain;
#else
  static const RowConverter& best = kPlain;
#endif
  return best;
}

}  // namespace

void convert_row(const std::uint8_t* from, int count, std::uint32_t* to,
                 const RowPalette& palette) {
  chosen().row(from, count, to, palette);
}

void convert_row_doubled(const std::uint8_t* from, int count, std::uint32_t* to,
                         const RowPalette& palette) {
  chosen().doubled(from, count, to, palette);
}

std::vector<RowConverter> row_converters() {
  std::vector<RowConverter> converters{kPlain};
#if defined(VGA16_ROWS_SSSE3)
  if (has_ssse3()) converters.push_back(kShuffled);
#endif
  return converters;
}

}  // namespace vga16
