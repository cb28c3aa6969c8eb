// The baseline image row loops (SSE2 on x86, plain C++ elsewhere) and the
// choice between them and the AVX2 and AVX-512 ones.
//
// Short rows and the odd last pixel are done a pixel pair at a time; longer
// rows in whole vectors, the last vector of a row overlapping the one before
// it instead of a loop over the few pairs left. For exclusive-or the screen
// bytes under that last vector are loaded before anything is written, so
// the bytes written twice get the same value both times.
#include "raster/image_rows.hpp"

#include <atomic>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vga16::raster::detail {
namespace {

#if defined(__SSE2__)

// 16 packed bytes to 32 pixels at dst; for exclusive-or, `under0` and
// `under1` are the 32 screen bytes there.
template <bool Xor>
void unpack16(std::uint8_t* dst, const std::uint8_t* src, __m128i under0, __m128i under1) {
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  const __m128i hi = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
  const __m128i lo = _mm_and_si128(v, nibble);
  __m128i a = _mm_unpacklo_epi8(hi, lo), b = _mm_unpackhi_epi8(hi, lo);
  if constexpr (Xor) {
    a = _mm_xor_si128(a, under0);
    b = _mm_xor_si128(b, under1);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), a);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), b);
}

// 8 packed bytes to 16 pixels.
template <bool Xor>
void unpack8(std::uint8_t* dst, const std::uint8_t* src, __m128i under) {
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
  const __m128i hi = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
  const __m128i lo = _mm_and_si128(v, nibble);
  __m128i a = _mm_unpacklo_epi8(hi, lo);
  if constexpr (Xor) a = _mm_xor_si128(a, under);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), a);
}

__m128i load16(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

template <bool Xor>
void unpack_row(std::uint8_t* dst, const std::uint8_t* src, std::size_t w) {
  const std::size_t pairs = w / 2;
  const __m128i none = _mm_setzero_si128();
  if (pairs >= 16) {
    const std::size_t last = pairs - 16;
    const __m128i under0 = Xor ? load16(dst + 2 * last) : none;
    const __m128i under1 = Xor ? load16(dst + 2 * last + 16) : none;
    for (std::size_t k = 0; k < last; k += 16)
      unpack16<Xor>(dst + 2 * k, src + k, Xor ? load16(dst + 2 * k) : none,
                    Xor ? load16(dst + 2 * k + 16) : none);
    unpack16<Xor>(dst + 2 * last, src + last, under0, under1);
  } else if (pairs >= 8) {
    const std::size_t last = pairs - 8;
    const __m128i under = Xor ? load16(dst + 2 * last) : none;
    if (last > 0) unpack8<Xor>(dst, src, Xor ? load16(dst) : none);
    unpack8<Xor>(dst + 2 * last, src + last, under);
  } else {
    for (std::size_t k = 0; k < pairs; ++k) put_pair<Xor>(dst + 2 * k, src[k]);
  }
  if (w % 2 == 1) put_last_pixel<Xor>(dst + w - 1, src[pairs]);
}

// 16 pixels to 8 packed bytes in the low halves of 16-bit words: in each
// word (second pixel above the first) the first pixel's low nibble moves to
// bits 12-15 and the second's stays at bits 8-11, then both come down a
// byte.
__m128i pack16(const std::uint8_t* src) {
  const __m128i v = load16(src);
  const __m128i both =
      _mm_or_si128(_mm_slli_epi16(v, 12), _mm_and_si128(v, _mm_set1_epi16(0x0F00)));
  return _mm_srli_epi16(both, 8);
}

void pack32(std::uint8_t* dst, const std::uint8_t* src) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                   _mm_packus_epi16(pack16(src), pack16(src + 16)));
}

void pack16_store(std::uint8_t* dst, const std::uint8_t* src) {
  const __m128i p = pack16(src);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(p, p));
}

void pack_row(std::uint8_t* dst, const std::uint8_t* src, std::size_t w) {
  const std::size_t pairs = w / 2;
  if (pairs >= 16) {
    const std::size_t last = pairs - 16;
    for (std::size_t k = 0; k < last; k += 16) pack32(dst + k, src + 2 * k);
    pack32(dst + last, src + 2 * last);
  } else if (pairs >= 8) {
    pack16_store(dst, src);
    pack16_store(dst + pairs - 8, src + 2 * (pairs - 8));
  } else {
    for (std::size_t k = 0; k < pairs; ++k) dst[k] = pack_pair(src + 2 * k);
  }
  if (w % 2 == 1) dst[pairs] = pack_last_pixel(src + w - 1);
}

#else  // no SSE2: a pair at a time

template <bool Xor>
void unpack_row(std::uint8_t* dst, const std::uint8_t* src, std::size_t w) {
  const std::size_t pairs = w / 2;
  for (std::size_t k = 0; k < pairs; ++k) put_pair<Xor>(dst + 2 * k, src[k]);
  if (w % 2 == 1) put_last_pixel<Xor>(dst + w - 1, src[pairs]);
}

void pack_row(std::uint8_t* dst, const std::uint8_t* src, std::size_t w) {
  const std::size_t pairs = w / 2;
  for (std::size_t k = 0; k < pairs; ++k) dst[k] = pack_pair(src + 2 * k);
  if (w % 2 == 1) dst[pairs] = pack_last_pixel(src + w - 1);
}

#endif

template <bool Xor>
void baseline_unpack(const RowBlock& block) {
  const RowBlock b = merged_unpack(block);
  for (std::size_t r = 0; r < b.rows; ++r)
    unpack_row<Xor>(b.dst + r * b.dst_stride, b.src + r * b.src_stride, b.w);
}

void baseline_pack(const RowBlock& block) {
  const RowBlock b = merged_pack(block);
  for (std::size_t r = 0; r < b.rows; ++r)
    pack_row(b.dst + r * b.dst_stride, b.src + r * b.src_stride, b.w);
}

constexpr RowKernelTable kBaseline{baseline_unpack<false>, baseline_unpack<true>, baseline_pack};

const RowKernelTable* table_of(RowKernels k) {
  switch (k) {
    case RowKernels::baseline:
      return &kBaseline;
    case RowKernels::avx2:
#if defined(__x86_64__) || defined(__i386__)
      if (__builtin_cpu_supports("avx2")) return &kAvx2RowKernels;
#endif
      return nullptr;
    case RowKernels::avx512:
#if defined(__x86_64__) || defined(__i386__)
      if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl"))
        return &kAvx512RowKernels;
#endif
      return nullptr;
  }
  return nullptr;
}

// Chosen on first use; a relaxed atomic so that threads drawing at once
// agree without a lock (they would all choose the same).
std::atomic<const RowKernelTable*> chosen{nullptr};

const RowKernelTable& kernels() {
  const RowKernelTable* t = chosen.load(std::memory_order_relaxed);
  if (t == nullptr) {
    t = table_of(RowKernels::avx512);
    if (t == nullptr) t = table_of(RowKernels::avx2);
    if (t == nullptr) t = &kBaseline;
    chosen.store(t, std::memory_order_relaxed);
  }
  return *t;
}

}  // namespace

void unpack_rows(const RowBlock& b) {
  kernels().unpack(b);
}
void unpack_xor_rows(const RowBlock& b) {
  kernels().unpack_xor(b);
}
void pack_rows(const RowBlock& b) {
  kernels().pack(b);
}

bool row_kernels_available(RowKernels k) {
  return table_of(k) != nullptr;
}

RowKernels row_kernels() {
  const RowKernelTable* t = &kernels();
  for (const RowKernels k : {RowKernels::avx512, RowKernels::avx2})
    if (t == table_of(k)) return k;
  return RowKernels::baseline;
}

bool use_row_kernels(RowKernels k) {
  const RowKernelTable* t = table_of(k);
  if (t == nullptr) return false;
  chosen.store(t, std::memory_order_relaxed);
  return true;
}

}  // namespace vga16::raster::detail
