// Flood fill by spans with an explicit stack.
//
// A span is a maximal run of one row's non-border pixels. Each span is
// pushed once, when it is found, and its pixels are marked visited then; it
// is painted when popped and the rows above and below it are searched for
// unvisited runs. Marking at push time means the colours met by the search
// are always the original ones (the fill colour may equal the border colour
// or be in the region already: neither stops the search).
//
// The search works on sixteen pixels at a time: they are compared with the
// border colour at once into sixteen "open" bits, less the visited ones (a
// screen row is exactly ten words of visited bits), and runs are found with
// bit scans and marked with masks.
//
// The stack cannot overflow: spans are pushed once and never overlap, and a
// row holds at most kScreenWidth / 2 of them (two runs are separated by a
// border pixel), so the stack never holds more than
// kScreenWidth / 2 * kScreenHeight spans, its capacity from the constructor.
#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/plotter.hpp"
#include "raster/raster.hpp"

namespace vga16::raster {

namespace {
constexpr std::size_t kPixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
constexpr std::size_t kMaxSpans = static_cast<std::size_t>(kScreenWidth / 2) * kScreenHeight;
constexpr int kBitsPerWord = 64;
constexpr int kWordsPerRow = kScreenWidth / kBitsPerWord;
constexpr int kGroup = 16;  // pixels compared at once
constexpr unsigned kGroupBits = (1u << kGroup) - 1;
constexpr int kGroupsPerWord = kBitsPerWord / kGroup;
constexpr int kGroupsPerRow = kScreenWidth / kGroup;
constexpr int kNarrowSpan = 16;  // spans narrower than this are searched pixel by pixel
static_assert(kScreenWidth % kBitsPerWord == 0, "rows are whole words of visited bits");
constexpr std::uint64_t kByteOnes = 0x0101010101010101;

// Bits lo..hi (0 <= lo <= hi <= 63) set.
std::uint64_t bits_between(int lo, int hi) {
  return (~std::uint64_t{0} >> (kBitsPerWord - 1 - hi)) & (~std::uint64_t{0} << lo);
}

#if !defined(__SSE2__)
// Bit k set when byte k of the eight at px differs from the byte repeated
// in pattern.
std::uint64_t not_equal_bits(const std::uint8_t* px, std::uint64_t pattern) {
  std::uint64_t bytes = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&bytes, px, 8);
  } else {
    for (int k = 0; k < 8; ++k) bytes |= std::uint64_t{px[k]} << (8 * k);
  }
  const std::uint64_t diff = bytes ^ pattern;
  const std::uint64_t low7 = 0x7F7F7F7F7F7F7F7F;
  // Bit 7 of each byte: that byte of diff is not zero.
  const std::uint64_t nonzero = (((diff & low7) + low7) | diff) & ~low7;
  // Bit 7 of byte k to bit k of the top byte.
  return ((nonzero >> 7) * 0x0102040810204080) >> 56;
}
#endif

// The same for the kGroup pixels at px: one vector compare where the
// processor has SSE2, two 64-bit words elsewhere.
std::uint64_t group_not_equal_bits(const std::uint8_t* px, std::uint64_t pattern) {
#if defined(__SSE2__)
  const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
  const __m128i border = _mm_set1_epi8(static_cast<char>(pattern & 0xFF));
  return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(pixels, border))) & kGroupBits;
#else
  return not_equal_bits(px, pattern) | not_equal_bits(px + 8, pattern) << 8;
#endif
}
}  // namespace

FloodFiller::FloodFiller() : visited_((kPixels + 63) / 64), stack_(kMaxSpans) {}

long FloodFiller::fill(Surface& s, int x, int y, std::uint8_t border, std::uint8_t fill) {
  if (!Surface::inside(x, y) || s.row(y)[x] == border) return 0;
  std::memset(visited_.data(), 0, visited_.size() * sizeof(std::uint64_t));
  std::uint64_t* const visited = visited_.data();
  const std::uint64_t border_bytes = kByteOnes * border;
  // Bit i: pixel 8 g + i of row py is neither border nor visited.
  auto free_bits = [&](int py, int g) -> unsigned {
    const std::uint64_t seen =
        visited[py * kWordsPerRow + g / kGroupsPerWord] >> (kGroup * (g % kGroupsPerWord));
    return static_cast<unsigned>(group_not_equal_bits(s.row(py) + kGroup * g, border_bytes) &
                                 ~seen & kGroupBits);
  };
  auto mark = [&](int x1, int x2, int py) {
    std::uint64_t* row = visited + py * kWordsPerRow;
    const int w1 = x1 / kBitsPerWord, w2 = x2 / kBitsPerWord;
    for (int w = w1; w <= w2; ++w) {
      const int lo = w == w1 ? x1 % kBitsPerWord : 0;
      const int hi = w == w2 ? x2 % kBitsPerWord : kBitsPerWord - 1;
      row[w] |= bits_between(lo, hi);
    }
  };

  std::size_t top = 0;
  Span* const stack = stack_.data();
  // The maximal run of free pixels through (px, py), marked and pushed;
  // here are the free bits of px's group.
  auto push_run = [&](int px, int py, unsigned here) -> int {
    const int g = px / kGroup, b = px % kGroup;
    // Left: the highest non-free bit below b, group by group.
    int x1 = 0;
    unsigned blocked = ~here & ((1u << b) - 1);
    for (int lg = g;;) {
      if (blocked) {
        x1 = lg * kGroup + (31 - std::countl_zero(blocked)) + 1;
        break;
      }
      if (lg == 0) break;
      --lg;
      blocked = ~free_bits(py, lg) & kGroupBits;
    }
    // Right: the lowest non-free bit above b.
    int x2 = kScreenWidth - 1;
    blocked = ~here & kGroupBits & ~((2u << b) - 1);
    for (int rg = g;;) {
      if (blocked) {
        x2 = rg * kGroup + std::countr_zero(blocked) - 1;
        break;
      }
      if (rg == kGroupsPerRow - 1) break;
      ++rg;
      blocked = ~free_bits(py, rg) & kGroupBits;
    }
    mark(x1, x2, py);
    stack[top++] = {x1, x2, py, 0};
    return x2;
  };

  // The same for narrow spans, a pixel at a time, which costs less where
  // a run is only a few pixels long.
  auto open = [&](int px, int py) {
    const std::size_t i = static_cast<std::size_t>(py) * kScreenWidth + px;
    return s.row(py)[px] != border && !((visited[i / kBitsPerWord] >> (i % kBitsPerWord)) & 1);
  };
  auto push_run_by_pixels = [&](int px, int py) -> int {
    int x1 = px, x2 = px;
    while (x1 > 0 && open(x1 - 1, py)) --x1;
    while (x2 < kScreenWidth - 1 && open(x2 + 1, py)) ++x2;
    mark(x1, x2, py);
    stack[top++] = {x1, x2, py, 0};
    return x2;
  };

  detail::Plotter p(s);
  push_run(x, y, free_bits(y, x / kGroup));
  while (top > 0) {
    const Span sp = stack[--top];
    p.span(sp.x1, sp.x2, sp.y, fill);
    for (int ny : {sp.y - 1, sp.y + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      if (sp.x2 - sp.x1 < kNarrowSpan) {
        for (int px = sp.x1; px <= sp.x2; ++px)
          if (open(px, ny)) px = push_run_by_pixels(px, ny);
        continue;
      }
      // Group by group over the span's columns; a run pushed changes no
      // free bit to its right, so the rest of a group is searched in the
      // bits already read.
      for (int g = sp.x1 / kGroup; g <= sp.x2 / kGroup; ++g) {
        const int lo = std::max(sp.x1 - g * kGroup, 0);
        const int hi = std::min(sp.x2 - g * kGroup, kGroup - 1);
        const unsigned free_here = free_bits(ny, g);
        unsigned found = free_here & ((2u << hi) - 1) & ~((1u << lo) - 1);
        while (found) {
          const int end = push_run(g * kGroup + std::countr_zero(found), ny, free_here);
          if (end >= g * kGroup + hi) break;
          found &= ~((2u << (end - g * kGroup)) - 1);
        }
      }
    }
  }
  return p.finish();
}

}  // namespace vga16::raster
