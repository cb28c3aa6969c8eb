// Flood fill by spans with an explicit stack.
//
// A span is a maximal run of one row's pixels that are neither the border
// colour nor taken. It is taken as soon as it is found: painted, marked in
// a bitmap of closed pixels and pushed; when it is popped, the rows next to
// it are searched for more. The bitmap, not the colours, says what is done:
// the fill colour may equal the border colour or be in the region already,
// and neither may stop the search or let a pixel be taken twice.
//
// A row's closed bits start as its border-coloured pixels, found sixteen at
// a time (SSE2) when the fill first comes to the row, before any pixel of
// it is painted. From then on a search reads only the bits: runs are found
// with bit scans, 64 pixels to a word, a screen row being ten words.
//
// A span is searched from in the row further on in the direction it was
// found, and in the row it was found from only beyond the columns of the
// span it was found from, which are all taken.
//
// The stack cannot overflow: spans are pushed once and never overlap, and a
// row holds at most kScreenWidth / 2 of them (two runs are separated by a
// border pixel), so the stack never holds more than
// kScreenWidth / 2 * kScreenHeight spans, its capacity from the constructor.
#include <algorithm>
#include <bit>
#include <cstring>

#include "raster/border_bits.hpp"
#include "raster/plotter.hpp"
#include "raster/raster.hpp"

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

// A row's closed bits from its pixels: those of the border colour.
[[gnu::noinline]] void close_border(std::uint64_t* row_closed, const std::uint8_t* row_pixels,
                                    detail::ColourPattern border) {
  for (unsigned w = 0; w < kWordsPerRow; ++w)
    row_closed[w] = detail::equal_bits(row_pixels + kBits * w, border);
}

struct Run {
  unsigned x1, x2;
};

// The run of open pixels through bit b of word w of a row, for a run that
// reaches past word w: searched word by word and closed.
[[gnu::noinline]] Run take_long_run(std::uint64_t* row_closed, unsigned w, unsigned b) {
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
  if (w1 == w2) {
    row_closed[w1] |= bits_between(x1 % kBits, x2 % kBits);
  } else {
    row_closed[w1] |= kAllBits << (x1 % kBits);
    for (unsigned k = w1 + 1; k < w2; ++k) row_closed[k] = kAllBits;
    row_closed[w2] |= kAllBits >> (kBits - 1 - x2 % kBits);
  }
  return {x1, x2};
}
}  // namespace

FloodFiller::FloodFiller()
    : closed_((kPixels + 63) / 64), row_ready_(kScreenHeight), stack_(kMaxSpans) {}

long FloodFiller::fill(Surface& s, int x, int y, std::uint8_t border, std::uint8_t fill) {
  if (!Surface::inside(x, y) || s.row(y)[x] == border) return 0;
  std::memset(row_ready_.data(), 0, row_ready_.size());
  std::uint64_t* const closed = closed_.data();
  std::uint8_t* const ready = row_ready_.data();
  std::uint8_t* const pixels = s.pixels.data();
  const detail::ColourPattern border_pattern = detail::pattern_of(border);

  Span* const stack = stack_.data();
  std::size_t top = 0;
  long count = 0;
  unsigned left = kScreenWidth, right = 0, upper = kScreenHeight, lower = 0;
  // Takes every run of open pixels of row ny that touches columns x1..x2:
  // paints it, closes it and pushes it with the direction and columns of
  // the span it was found from.
  auto search = [&](unsigned x1, unsigned x2, unsigned ny, int dy, int parent_x1, int parent_x2)
      __attribute__((always_inline)) {
    std::uint64_t* const row_closed = closed + ny * kWordsPerRow;
    std::uint8_t* const row_pixels = pixels + std::size_t{ny} * kScreenWidth;
    if (!ready[ny]) {
      close_border(row_closed, row_pixels, border_pattern);
      ready[ny] = 1;
    }
    const unsigned first = x1 / kBits, last = x2 / kBits;
    // Word by word over the columns. A run taken changes no closed bit to
    // its right, so the rest of a word is searched in the bits already
    // read.
    for (unsigned w = first; w <= last; ++w) {
      const std::uint64_t columns = (w == first ? kAllBits << (x1 % kBits) : kAllBits) &
                                    (w == last ? kAllBits >> (kBits - 1 - x2 % kBits) : kAllBits);
      const std::uint64_t here = row_closed[w];
      std::uint64_t open = ~here & columns;
      while (open) {
        const unsigned b = static_cast<unsigned>(std::countr_zero(open));
        const std::uint64_t below = here & ~(kAllBits << b), above = here & (kAllBits << b << 1);
        Run run;
        if (below != 0 && above != 0) {
          // The run lies in this word.
          const unsigned b1 = kBits - static_cast<unsigned>(std::countl_zero(below));
          const unsigned b2 = static_cast<unsigned>(std::countr_zero(above)) - 1;
          row_closed[w] |= bits_between(b1, b2);
          run = {w * kBits + b1, w * kBits + b2};
        } else {
          run = take_long_run(row_closed, w, b);
        }
        detail::fill_run(row_pixels + run.x1, run.x2 - run.x1 + 1, fill);
        count += run.x2 - run.x1 + 1;
        left = std::min(left, run.x1);
        right = std::max(right, run.x2);
        upper = std::min(upper, ny);
        lower = std::max(lower, ny);
        stack[top++] = {static_cast<int>(run.x1),
                        static_cast<int>(run.x2),
                        static_cast<int>(ny),
                        dy,
                        parent_x1,
                        parent_x2};
        if (run.x2 >= x2) return;
        open = run.x2 / kBits == w ? open & (kAllBits << (run.x2 % kBits) << 1) : 0;
      }
    }
  };

  // The seed's own column is open, so its run is taken. It is pushed as
  // found from the row above with nothing of that row taken, so that both
  // rows next to it are searched whole.
  search(static_cast<unsigned>(x), static_cast<unsigned>(x), static_cast<unsigned>(y), 1,
         kScreenWidth, kScreenWidth);
  while (top > 0) {
    const Span sp = stack[--top];
    const int x1 = sp.x1, x2 = sp.x2, dy = sp.dy;
    int ahead = sp.y + dy;
    const int behind = sp.y - dy;
    if (behind >= 0 && behind < kScreenHeight) {
      if (x1 < sp.parent_x1)
        search(static_cast<unsigned>(x1), static_cast<unsigned>(std::min(x2, sp.parent_x1 - 1)),
               static_cast<unsigned>(behind), -dy, x1, x2);
      if (x2 > sp.parent_x2)
        search(static_cast<unsigned>(std::max(x1, sp.parent_x2 + 1)), static_cast<unsigned>(x2),
               static_cast<unsigned>(behind), -dy, x1, x2);
    }
    // A corridor: while the row ahead holds a run of exactly these
    // columns, closed on both sides within one word, that run is taken at
    // once. Its row behind is the span just taken, so only the row ahead
    // of the last one is left to search.
    const unsigned b1 = static_cast<unsigned>(x1) % kBits, b2 = static_cast<unsigned>(x2) % kBits;
    if (x1 / static_cast<int>(kBits) == x2 / static_cast<int>(kBits) && b1 > 0 && b2 < kBits - 1) {
      const std::uint64_t run = bits_between(b1, b2);
      const std::uint64_t walls = (std::uint64_t{1} << (b1 - 1)) | (std::uint64_t{1} << (b2 + 1));
      const std::size_t word = static_cast<unsigned>(x1) / kBits;
      const std::size_t length = static_cast<std::size_t>(x2 - x1 + 1);
      while (ahead >= 0 && ahead < kScreenHeight) {
        const auto ny = static_cast<unsigned>(ahead);
        std::uint64_t* const row_closed = closed + ny * kWordsPerRow;
        if (!ready[ny]) {
          close_border(row_closed, pixels + std::size_t{ny} * kScreenWidth, border_pattern);
          ready[ny] = 1;
        }
        if ((row_closed[word] & (run | walls)) != walls) break;
        row_closed[word] |= run;
        detail::fill_run(pixels + std::size_t{ny} * kScreenWidth + static_cast<unsigned>(x1),
                         length, fill);
        count += static_cast<long>(length);
        upper = std::min(upper, ny);
        lower = std::max(lower, ny);
        ahead += dy;
      }
    }
    if (ahead >= 0 && ahead < kScreenHeight)
      search(static_cast<unsigned>(x1), static_cast<unsigned>(x2), static_cast<unsigned>(ahead), dy,
             x1, x2);
  }

  detail::Plotter p(s);
  p.wrote(static_cast<int>(left), static_cast<int>(upper), static_cast<int>(right),
          static_cast<int>(lower), count);
  return p.finish();
}

}  // namespace vga16::raster
