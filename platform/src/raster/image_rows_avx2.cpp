// The image row loops in AVX2, compiled for it function by function (the
// rest of the build stays plain x86-64) and only called when the processor
// has it. Same layout as the baseline loops: whole vectors, the last one of a
// row overlapping, pairs one at a time in rows too short for a vector.
//
// Unpacking widens each packed byte b to the 16-bit word b; times 0x1001
// (b plus its low nibble moved to bits 12-15) and shifted down a nibble it
// is the two pixels as a little-endian word: b >> 4, then b & 15.
// Packing multiplies and adds each pair of pixels as (first * 16 + second)
// into a word and narrows the words back to bytes.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstdint>

#include "raster/image_rows.hpp"

#define VGA16_AVX2 __attribute__((target("avx2")))

namespace vga16::raster::detail {
namespace {

VGA16_AVX2 __m128i load16(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

VGA16_AVX2 __m256i load32(const std::uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// 16 packed bytes to 32 pixels at dst; `under` is the screen there (for
// exclusive-or).
template <bool Xor>
VGA16_AVX2 void unpack16(std::uint8_t* dst, const std::uint8_t* src, __m256i under) {
  const __m256i words = _mm256_cvtepu8_epi16(load16(src));
  __m256i pixels = _mm256_srli_epi16(_mm256_mullo_epi16(words, _mm256_set1_epi16(0x1001)), 4);
  if constexpr (Xor) pixels = _mm256_xor_si256(pixels, under);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), pixels);
}

// 8 packed bytes to 16 pixels.
template <bool Xor>
VGA16_AVX2 void unpack8(std::uint8_t* dst, const std::uint8_t* src, __m128i under) {
  const __m128i words = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src)));
  __m128i pixels = _mm_srli_epi16(_mm_mullo_epi16(words, _mm_set1_epi16(0x1001)), 4);
  if constexpr (Xor) pixels = _mm_xor_si128(pixels, under);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), pixels);
}

// More than 32 pairs. With `head` (0: none) the row starts with an
// unaligned vector and one `head` pairs on, where the stores become 32-byte
// aligned (a store across two cache lines costs about two). Each vector that
// overlaps one stored before it takes the screen under it from before any
// store.
template <bool Xor>
VGA16_AVX2 void unpack_long_row(std::uint8_t* dst, const std::uint8_t* src, std::size_t pairs,
                                std::size_t head) {
  const __m256i none = _mm256_setzero_si256();
  const std::size_t last = pairs - 16;
  const __m256i under_last = Xor ? load32(dst + 2 * last) : none;
  std::size_t k = 0;
  if (head != 0) {
    const __m256i under_head = Xor ? load32(dst + 2 * head) : none;
    unpack16<Xor>(dst, src, Xor ? load32(dst) : none);
    unpack16<Xor>(dst + 2 * head, src + head, under_head);
    k = head + 16;
  }
  for (; k + 32 <= last; k += 32) {
    unpack16<Xor>(dst + 2 * k, src + k, Xor ? load32(dst + 2 * k) : none);
    unpack16<Xor>(dst + 2 * k + 32, src + k + 16, Xor ? load32(dst + 2 * k + 32) : none);
  }
  for (; k < last; k += 16) unpack16<Xor>(dst + 2 * k, src + k, Xor ? load32(dst + 2 * k) : none);
  unpack16<Xor>(dst + 2 * last, src + last, under_last);
}

// Rows of one width take the same steps, so the steps are chosen once for
// the block: rows of 16 to 32 pairs are exactly two vectors.
template <bool Xor>
VGA16_AVX2 void unpack_block(const RowBlock& b) {
  const std::size_t pairs = b.w / 2;
  const bool odd = b.w % 2 == 1;
  std::uint8_t* dst = b.dst;
  const std::uint8_t* src = b.src;
  if (pairs > 32) {
    // Aligning pays in rows of 64 pairs or more, on an even address; every
    // row has the same alignment when the stride is whole vectors.
    const std::size_t misalign = reinterpret_cast<std::uintptr_t>(dst) % 32;
    const bool align = pairs >= 64 && misalign % 2 == 0 && (b.rows == 1 || b.dst_stride % 32 == 0);
    const std::size_t head = align ? (32 - misalign) % 32 / 2 : 0;
    for (std::size_t r = 0; r < b.rows; ++r, dst += b.dst_stride, src += b.src_stride) {
      unpack_long_row<Xor>(dst, src, pairs, head);
      if (odd) put_last_pixel<Xor>(dst + 2 * pairs, src[pairs]);
    }
  } else if (pairs >= 16) {
    const std::size_t last = pairs - 16;
    for (std::size_t r = 0; r < b.rows; ++r, dst += b.dst_stride, src += b.src_stride) {
      const __m256i under_last = Xor ? load32(dst + 2 * last) : _mm256_setzero_si256();
      unpack16<Xor>(dst, src, Xor ? load32(dst) : under_last);
      unpack16<Xor>(dst + 2 * last, src + last, under_last);
      if (odd) put_last_pixel<Xor>(dst + 2 * pairs, src[pairs]);
    }
  } else if (pairs >= 8) {
    const std::size_t last = pairs - 8;
    for (std::size_t r = 0; r < b.rows; ++r, dst += b.dst_stride, src += b.src_stride) {
      const __m128i under_last = Xor ? load16(dst + 2 * last) : _mm_setzero_si128();
      unpack8<Xor>(dst, src, Xor ? load16(dst) : under_last);
      unpack8<Xor>(dst + 2 * last, src + last, under_last);
      if (odd) put_last_pixel<Xor>(dst + 2 * pairs, src[pairs]);
    }
  } else {
    for (std::size_t r = 0; r < b.rows; ++r, dst += b.dst_stride, src += b.src_stride) {
      for (std::size_t k = 0; k < pairs; ++k) put_pair<Xor>(dst + 2 * k, src[k]);
      if (odd) put_last_pixel<Xor>(dst + 2 * pairs, src[pairs]);
    }
  }
}

// 32 pixels to 16 packed bytes, and 16 to 8.
VGA16_AVX2 __m128i pack32(const std::uint8_t* src) {
  const __m128i nibble = _mm_set1_epi8(0x0F), weights = _mm_set1_epi16(0x0110);
  const __m128i a = _mm_maddubs_epi16(_mm_and_si128(load16(src), nibble), weights);
  const __m128i b = _mm_maddubs_epi16(_mm_and_si128(load16(src + 16), nibble), weights);
  return _mm_packus_epi16(a, b);
}

VGA16_AVX2 void pack16(std::uint8_t* dst, const std::uint8_t* src) {
  const __m128i a =
      _mm_maddubs_epi16(_mm_and_si128(load16(src), _mm_set1_epi8(0x0F)), _mm_set1_epi16(0x0110));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(a, a));
}

// 64 pixels to 32 packed bytes; packus works within each 128-bit lane, so
// the quarters come out as a0 b0 a1 b1 and are put back in order.
VGA16_AVX2 void pack64(std::uint8_t* dst, const std::uint8_t* src) {
  const __m256i nibble = _mm256_set1_epi8(0x0F), weights = _mm256_set1_epi16(0x0110);
  const __m256i a = _mm256_maddubs_epi16(_mm256_and_si256(load32(src), nibble), weights);
  const __m256i b = _mm256_maddubs_epi16(_mm256_and_si256(load32(src + 32), nibble), weights);
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), packed);
}

VGA16_AVX2 void store16(std::uint8_t* dst, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v);
}

VGA16_AVX2 void pack_block(const RowBlock& b) {
  const std::size_t pairs = b.w / 2;
  const bool odd = b.w % 2 == 1;
  std::uint8_t* dst = b.dst;
  const std::uint8_t* src = b.src;
  for (std::size_t r = 0; r < b.rows; ++r, dst += b.dst_stride, src += b.src_stride) {
    if (pairs >= 32) {
      const std::size_t last = pairs - 32;
      for (std::size_t k = 0; k < last; k += 32) pack64(dst + k, src + 2 * k);
      pack64(dst + last, src + 2 * last);
    } else if (pairs >= 16) {
      store16(dst, pack32(src));
      store16(dst + pairs - 16, pack32(src + 2 * (pairs - 16)));
    } else if (pairs >= 8) {
      pack16(dst, src);
      pack16(dst + pairs - 8, src + 2 * (pairs - 8));
    } else {
      for (std::size_t k = 0; k < pairs; ++k) dst[k] = pack_pair(src + 2 * k);
    }
    if (odd) dst[pairs] = pack_last_pixel(src + b.w - 1);
  }
}

}  // namespace

VGA16_AVX2 void avx2_unpack_rows(const RowBlock& b) {
  unpack_block<false>(merged_unpack(b));
}
VGA16_AVX2 void avx2_unpack_xor_rows(const RowBlock& b) {
  unpack_block<true>(merged_unpack(b));
}
VGA16_AVX2 void avx2_pack_rows(const RowBlock& b) {
  pack_block(merged_pack(b));
}

const RowKernelTable kAvx2RowKernels{avx2_unpack_rows, avx2_unpack_xor_rows, avx2_pack_rows};

}  // namespace vga16::raster::detail

#endif
