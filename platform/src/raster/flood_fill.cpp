// Flood fill by spans with an explicit stack.
//
// A span is a maximal run of one row's pixels within the clip that are
// neither the border colour nor taken. It is taken as soon as it is found: painted, marked in
// a bitmap of closed pixels and pushed; when it is popped, the rows next to
// it are searched for more. The bitmap, not the colours, says what is done:
// the fill colour may equal the border colour or be in the region already,
// and neither may stop the search or let a pixel be taken twice.
//
// A row's closed bits start as its border-coloured pixels and those outside
// the clip, found sixteen at a time (SSE2) when the fill first comes to the
// row, before any pixel of it is painted; rows outside the clip are never
// come to. From then on a search reads only the bits: runs are found with
// bit scans, 64 pixels to a word, a surface row being ten words. So a fill
// in a pattern fills, pixel for pixel, what the solid fill would.
//
// A span is searched from in the row further on in the direction it was
// found, and in the row it was found from only if it reaches beyond the
// span it was found from (whose columns there are all taken). Where a span
// lies within the columns of the one it was found from, it may start a
// corridor: while the row further on holds one run under the columns of the
// run taken last, closed on both sides, that run is taken at once, without
// the stack.
//
// The changed rectangle is the rows painted and the columns painted in any
// row, kept aside as the fill goes.
//
// The stack cannot overflow: spans are pushed once and never overlap, and a
// row holds at most kScreenWidth / 2 of them (two runs are separated by a
// border pixel), so the stack never holds more than
// kScreenWidth / 2 * kScreenHeight spans, its capacity from the constructor.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "raster/colour_bits.hpp"
#include "raster/plotter.hpp"
#include "raster/raster.hpp"
#include "raster/row_fill.hpp"

namespace vga16::raster {

namespace {
constexpr std::size_t kPixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
constexpr std::size_t kMaxSpans = static_cast<std::size_t>(kScreenWidth / 2) * kScreenHeight;
constexpr unsigned kBits = detail::kBitsPerWord;
constexpr unsigned kWordsPerRow = kScreenWidth / kBits;
static_assert(kScreenWidth % kBits == 0, "rows are whole words of closed bits");
constexpr std::uint64_t kAllBits = ~std::uint64_t{0};

// Bits lo..hi (0 <= lo <= hi <= 63) set.
std::uint64_t bits_between(unsigned lo, unsigned hi) {
  return (kAllBits >> (kBits - 1 - hi)) & (kAllBits << lo);
}

// A row's closed bits from its pixels: those of the border colour, and the
// columns outside the clip.
[[gnu::noinline]] void close_border(std::uint64_t* row_closed, const std::uint8_t* row_pixels,
                                    detail::ColourPattern border, const std::uint64_t* outside) {
  for (unsigned w = 0; w < kWordsPerRow; ++w)
    row_closed[w] = detail::equal_bits(row_pixels + kBits * w, border) | outside[w];
}

struct Run {
  unsigned x1, x2;
};

// The run of open pixels through bit b of word w of a row, for a run that
// reaches past word w: searched word by word, closed, and its columns added
// to painted_columns.
[[gnu::noinline]] Run take_long_run(std::uint64_t* row_closed, std::uint64_t* painted_columns,
                                    unsigned w, unsigned b) {
  // The left end: after the highest closed bit below b.
  unsigned lw = w;
  std::uint64_t blocked = row_closed[w] & ~(kAllBits << b);
  while (!blocked && lw > 0) blocked = row_closed[--lw];
  const unsigned x1 = blocked ? lw * kBits + (kBits - std::countl_zero(blocked)) : 0;
  // The right end: before the lowest closed bit above b.
  unsigned rw = w;
  blocked = row_closed[w] & (kAllBits << b << 1);
  while (!blocked && rw < kWordsPerRow - 1) blocked = row_closed[++rw];
  const unsigned x2 = blocked ? rw * kBits + std::countr_zero(blocked) - 1 : kScreenWidth - 1;

  const unsigned w1 = x1 / kBits, w2 = x2 / kBits;
  for (unsigned k = w1; k <= w2; ++k) {
    const std::uint64_t run = (k == w1 ? kAllBits << (x1 % kBits) : kAllBits) &
                              (k == w2 ? kAllBits >> (kBits - 1 - x2 % kBits) : kAllBits);
    row_closed[k] |= run;
    painted_columns[k] |= run;
  }
  return {x1, x2};
}
}  // namespace

FloodFiller::FloodFiller()
    : closed_((kPixels + 63) / 64), row_state_(kScreenHeight), stack_(kMaxSpans) {}

long FloodFiller::fill(const Target& t, int seed_x, int seed_y, std::uint8_t border,
                       const Fill& fill) {
  Surface& s = t.surface;
  const Rect& clip = t.clip;
  const long long sx = static_cast<long long>(seed_x) + t.origin.x;
  const long long sy = static_cast<long long>(seed_y) + t.origin.y;
  if (sx < clip.x1 || sx > clip.x2 || sy < clip.y1 || sy > clip.y2) return 0;
  const int x = static_cast<int>(sx), y = static_cast<int>(sy);
  if (s.row(y)[x] == border) return 0;
  // Per row: 0 not come to yet, kReady closed bits set, kPainted some
  // pixel of it painted.
  constexpr std::uint8_t kReady = 1, kPainted = 2;
  std::memset(row_state_.data(), 0, row_state_.size());
  std::uint64_t* const closed = closed_.data();
  std::uint8_t* const row_state = row_state_.data();
  std::uint8_t* const pixels = s.pixels.data();
  const detail::ColourPattern border_pattern = detail::pattern_of(border);
  std::uint64_t painted_columns[kWordsPerRow] = {};  // every column painted in some row
  std::uint64_t outside[kWordsPerRow];               // the columns outside the clip
  for (unsigned w = 0; w < kWordsPerRow; ++w) {
    const int lo = static_cast<int>(w * kBits), hi = lo + static_cast<int>(kBits) - 1;
    const int a = std::max(lo, clip.x1), b = std::min(hi, clip.x2);
    outside[w] = a > b
                     ? kAllBits
                     : ~bits_between(static_cast<unsigned>(a - lo), static_cast<unsigned>(b - lo));
  }
  // The clip's rows, as unsigned offsets from its top: a row ny lies within
  // it when ny - top < rows.
  const unsigned top_row = static_cast<unsigned>(clip.y1);
  const unsigned clip_rows = static_cast<unsigned>(clip.y2 - clip.y1 + 1);
  auto row_within = [&](int ny) { return static_cast<unsigned>(ny) - top_row < clip_rows; };
  long count = 0;
  Span* const stack = stack_.data();
  Span* top = stack;

  // Row ny's closed bits, set from its pixels if the fill has not come to
  // it before.
  auto row_closed = [&](unsigned ny) __attribute__((always_inline)) {
    std::uint64_t* const row = closed + ny * kWordsPerRow;
    if (row_state[ny] == 0) {
      close_border(row, pixels + std::size_t{ny} * kScreenWidth, border_pattern, outside);
      row_state[ny] = kReady;
    }
    return row;
  };
  auto paint = [&](unsigned ny, unsigned x1, unsigned x2) __attribute__((always_inline)) {
    detail::fill_span(pixels + std::size_t{ny} * kScreenWidth, static_cast<int>(x1),
                      static_cast<int>(x2), static_cast<int>(ny), fill);
    count += x2 - x1 + 1;
    row_state[ny] = kPainted;
  };
  // Takes every run of open pixels of row ny that touches columns x1..x2,
  // those of the span it is found from, in direction dy: paints it, closes
  // it and pushes it with dy and x1..x2.
  auto search = [&](unsigned x1, unsigned x2, unsigned ny, int dy) __attribute__((always_inline)) {
    std::uint64_t* const row = row_closed(ny);
    const unsigned last = x2 / kBits;
    // Word by word over the columns. A run taken changes no closed bit to
    // its right, so the rest of a word is searched in the bits already
    // read.
    std::uint64_t columns = kAllBits << (x1 % kBits);
    for (unsigned w = x1 / kBits;; ++w, columns = kAllBits) {
      if (w == last) columns &= kAllBits >> (kBits - 1 - x2 % kBits);
      const std::uint64_t here = row[w];
      std::uint64_t open = ~here & columns;
      while (open) {
        const unsigned b = static_cast<unsigned>(std::countr_zero(open));
        const std::uint64_t below = here & ~(kAllBits << b), above = here & (kAllBits << b << 1);
        Run run;
        if (below != 0 && above != 0) {
          // The run lies in this word.
          const unsigned b1 = kBits - static_cast<unsigned>(std::countl_zero(below));
          const unsigned b2 = static_cast<unsigned>(std::countr_zero(above)) - 1;
          const std::uint64_t bits = bits_between(b1, b2);
          row[w] |= bits;
          painted_columns[w] |= bits;
          run = {w * kBits + b1, w * kBits + b2};
        } else {
          run = take_long_run(row, painted_columns, w, b);
        }
        paint(ny, run.x1, run.x2);
        *top++ = {static_cast<int>(run.x1), static_cast<int>(run.x2), static_cast<int>(ny), dy,
                  static_cast<int>(x1),     static_cast<int>(x2)};
        if (run.x2 >= x2) return;
        open = run.x2 / kBits == w ? open & (kAllBits << (run.x2 % kBits) << 1) : 0;
      }
      if (w == last) return;
    }
  };

  // The seed's own column is open, so its run is taken, the one span
  // pushed. It stands as found from the row above with nothing of that row
  // taken, so that both rows next to it are searched whole.
  search(static_cast<unsigned>(x), static_cast<unsigned>(x), static_cast<unsigned>(y), 1);
  stack[0].parent_x1 = stack[0].parent_x2 = kScreenWidth;
  while (top != stack) {
    const Span sp = *--top;
    const int x1 = sp.x1, x2 = sp.x2, dy = sp.dy;
    const int behind = sp.y - dy;
    int ahead = sp.y + dy;
    // The row it was found from, where the span reaches beyond the one it
    // was found from (whose columns there are closed, so they are searched
    // along at no risk).
    if (row_within(behind) && (x1 < sp.parent_x1 || x2 > sp.parent_x2))
      search(static_cast<unsigned>(x1), static_cast<unsigned>(x2), static_cast<unsigned>(behind),
             -dy);
    // A corridor: while the row ahead holds, under the columns of the span
    // just taken, one run closed on both sides within one word, that run
    // is taken at once and the walk goes on from it. The run's row behind
    // is the span just taken, which covers it, so only the row ahead of the
    // last one is left to search, and not even that when it has no open
    // pixel under it. The columns never reach the word's first or last bit
    // (the first span's do not, and each run lies within the one before),
    // so the walls are bits of the same word.
    unsigned cx1 = static_cast<unsigned>(x1), cx2 = static_cast<unsigned>(x2);
    const unsigned b1 = cx1 % kBits, b2 = cx2 % kBits;
    if (sp.x1 >= sp.parent_x1 && sp.x2 <= sp.parent_x2 && (x1 ^ x2) < static_cast<int>(kBits) &&
        b1 > 0 && b2 < kBits - 1) {
      const unsigned word = cx1 / kBits;
      std::uint64_t columns = bits_between(b1, b2);
      std::uint64_t walls = (columns << 1 | columns >> 1) & ~columns;
      while (row_within(ahead)) {
        std::uint64_t* const row = row_closed(static_cast<unsigned>(ahead));
        const std::uint64_t here = row[word];
        if ((here & (columns | walls)) != walls) {
          // Not the same columns again: a narrower run, or none.
          const std::uint64_t open = ~here & columns;
          if (open == 0) {
            ahead = -1;  // nothing more from here
            break;
          }
          const std::uint64_t open_walls = (open << 1 | open >> 1) & ~open;
          const bool one_run = (open & (open + (open & (~open + 1)))) == 0;
          if (!one_run || (here & open_walls) != open_walls) break;
          columns = open;
          walls = open_walls;
          cx1 = word * kBits + static_cast<unsigned>(std::countr_zero(open));
          cx2 = word * kBits + kBits - 1 - static_cast<unsigned>(std::countl_zero(open));
        }
        row[word] |= columns;
        paint(static_cast<unsigned>(ahead), cx1, cx2);
        ahead += dy;
      }
    }
    if (row_within(ahead)) search(cx1, cx2, static_cast<unsigned>(ahead), dy);
  }

  int upper = 0, lower = kScreenHeight - 1, left = 0, right = kScreenWidth - 1;
  while (row_state[upper] != kPainted) ++upper;
  while (row_state[lower] != kPainted) --lower;
  while (painted_columns[left / kBits] == 0) left += kBits;
  left += std::countr_zero(painted_columns[left / kBits]);
  while (painted_columns[right / kBits] == 0) right -= kBits;
  right -= std::countl_zero(painted_columns[right / kBits]);
  detail::Plotter p(s);
  p.wrote(left, upper, right, lower, count);
  return p.finish();
}

}  // namespace vga16::raster
