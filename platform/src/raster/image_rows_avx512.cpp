// Unpacking long image rows in AVX-512 (the byte and word instructions,
// BW, on 128- to 512-bit vectors, VL), compiled for it function by function
// and only called when the processor has it; everything else goes to the
// AVX2 loops. A row takes whole 64-pixel vectors, then one vector under a
// byte mask for the rest, odd last pixel included: the masked-off bytes are
// neither read nor written. Shorter rows gain nothing from the wider
// vectors: their unaligned 64-byte stores each cross a cache line, and
// masked ends cost more than AVX2's overlapping last vector.
//
// Unpacking is the AVX2 way twice as wide: each packed byte b widened to the
// word b, plus its low nibble moved to bits 12-15, shifted down a nibble is
// the two pixels b >> 4 and b & 15.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstdint>

#include "raster/image_rows.hpp"

#define VGA16_AVX512 __attribute__((target("avx512bw,avx512vl")))

namespace vga16::raster::detail {
namespace {

// Rows of at least this many pixels take the 64-pixel vectors.
constexpr std::size_t kLongRow = 256;

// The first n (at most 64) bytes.
VGA16_AVX512 __mmask64 first_bytes(std::size_t n) {
  return n >= 64 ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
}

VGA16_AVX512 __m512i pixels_of(__m256i packed) {
  const __m512i words = _mm512_cvtepu8_epi16(packed);
  return _mm512_srli_epi16(_mm512_add_epi16(words, _mm512_slli_epi16(words, 12)), 4);
}

// 32 packed bytes to 64 pixels.
template <bool Xor>
VGA16_AVX512 void unpack64(std::uint8_t* dst, const std::uint8_t* src) {
  __m512i pixels = pixels_of(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)));
  if constexpr (Xor) pixels = _mm512_xor_si512(pixels, _mm512_loadu_si512(dst));
  _mm512_storeu_si512(dst, pixels);
}

template <bool Xor>
VGA16_AVX512 void unpack_row(std::uint8_t* dst, const std::uint8_t* src, std::size_t w) {
  std::size_t i = 0;  // pixels done
  for (; i + 128 <= w; i += 128) {
    unpack64<Xor>(dst + i, src + i / 2);
    unpack64<Xor>(dst + i + 64, src + i / 2 + 32);
  }
  for (; i + 64 <= w; i += 64) unpack64<Xor>(dst + i, src + i / 2);
  if (i == w) return;
  const std::size_t n = w - i;  // 1 to 63 pixels in (n + 1) / 2 bytes
  const __mmask64 out = first_bytes(n);
  const auto in = static_cast<__mmask32>(first_bytes((n + 1) / 2));
  __m512i pixels = pixels_of(_mm256_maskz_loadu_epi8(in, src + i / 2));
  if constexpr (Xor) pixels = _mm512_xor_si512(pixels, _mm512_maskz_loadu_epi8(out, dst + i));
  _mm512_mask_storeu_epi8(dst + i, out, pixels);
}

template <bool Xor>
VGA16_AVX512 void unpack_long_rows(const RowBlock& b) {
  for (std::size_t r = 0; r < b.rows; ++r)
    unpack_row<Xor>(b.dst + r * b.dst_stride, b.src + r * b.src_stride, b.w);
}

template <bool Xor>
void avx512_unpack(const RowBlock& block) {
  const RowBlock b = merged_unpack(block);
  if (b.w >= kLongRow)
    unpack_long_rows<Xor>(b);
  else if constexpr (Xor)
    avx2_unpack_xor_rows(b);
  else
    avx2_unpack_rows(b);
}

}  // namespace

const RowKernelTable kAvx512RowKernels{avx512_unpack<false>, avx512_unpack<true>, avx2_pack_rows};

}  // namespace vga16::raster::detail

#endif
