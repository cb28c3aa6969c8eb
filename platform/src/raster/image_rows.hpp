// The inner loops of the image functions: rows of packed pixels (two per
// byte, the left one in the high nibble) unpacked to one byte per pixel, or
// exclusive-ored onto them, and screen pixels packed back.
//
// Each loop exists once in the instructions every x86-64 processor has
// (SSE2; plain C++ elsewhere) and once for AVX2; with AVX-512 (BW and VL)
// long rows are unpacked 64 pixels at a time and the rest as with AVX2. The
// widest set the processor reports is picked when first used. Tests can
// pick each, so that all of them run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vga16::raster::detail {

// A block of rows. Unpacking reads (w + 1) / 2 bytes of each source row and
// writes w pixels of each destination row; packing reads w pixels and writes
// (w + 1) / 2 bytes, an odd last pixel in the high nibble with 0 below it.
// Only the low nibble of a screen pixel is packed. Nothing outside those
// bytes is read or written.
struct RowBlock {
  std::uint8_t* dst;
  std::size_t dst_stride;
  const std::uint8_t* src;
  std::size_t src_stride;
  std::size_t w, rows;
};

// Whole rows follow one another when the rectangle is the width of both
// buffers and no row ends in a padding nibble; then they are one long row.
inline RowBlock merged_unpack(const RowBlock& b) {
  if (b.rows > 1 && b.w % 2 == 0 && b.dst_stride == b.w && b.src_stride == b.w / 2)
    return {b.dst, b.w * b.rows, b.src, b.w * b.rows / 2, b.w * b.rows, 1};
  return b;
}
inline RowBlock merged_pack(const RowBlock& b) {
  if (b.rows > 1 && b.w % 2 == 0 && b.src_stride == b.w && b.dst_stride == b.w / 2)
    return {b.dst, b.w * b.rows / 2, b.src, b.w * b.rows, b.w * b.rows, 1};
  return b;
}

// One packed byte's two pixels, the odd last pixel of a row, and their
// packing: the pair-at-a-time steps every set of loops shares (plain C++,
// inlined into the AVX2 loops too).
template <bool Xor>
inline void put_pair(std::uint8_t* dst, std::uint8_t packed) {
  if constexpr (Xor) {
    dst[0] ^= packed >> 4;
    dst[1] ^= packed & 0x0F;
  } else {
    dst[0] = packed >> 4;
    dst[1] = packed & 0x0F;
  }
}
template <bool Xor>
inline void put_last_pixel(std::uint8_t* dst, std::uint8_t packed) {
  if constexpr (Xor)
    *dst ^= packed >> 4;
  else
    *dst = packed >> 4;
}
inline std::uint8_t pack_pair(const std::uint8_t* src) {
  return static_cast<std::uint8_t>((src[0] & 0x0F) << 4 | (src[1] & 0x0F));
}
inline std::uint8_t pack_last_pixel(const std::uint8_t* src) {
  return static_cast<std::uint8_t>((src[0] & 0x0F) << 4);
}

void unpack_rows(const RowBlock& b);      // dst = the image's pixels
void unpack_xor_rows(const RowBlock& b);  // dst ^= the image's pixels
void pack_rows(const RowBlock& b);        // dst = the screen's pixels, packed

enum class RowKernels { baseline, avx2, avx512 };

// Whether this processor (and this build) can run the kernels.
bool row_kernels_available(RowKernels k);
// The kernels in use, and a way to choose them (false, and no change, when
// they are not available).
RowKernels row_kernels();
bool use_row_kernels(RowKernels k);

// One set of kernels; the AVX2 and AVX-512 ones are defined in their own
// files (the AVX2 loops by name too, for the AVX-512 set to use).
struct RowKernelTable {
  void (*unpack)(const RowBlock&);
  void (*unpack_xor)(const RowBlock&);
  void (*pack)(const RowBlock&);
};

#if defined(__x86_64__) || defined(__i386__)
void avx2_unpack_rows(const RowBlock& b);
void avx2_unpack_xor_rows(const RowBlock& b);
void avx2_pack_rows(const RowBlock& b);
extern const RowKernelTable kAvx2RowKernels;
extern const RowKernelTable kAvx512RowKernels;
#endif

}  // namespace vga16::raster::detail
