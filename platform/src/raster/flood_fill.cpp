// Flood fill by spans with an explicit stack.
//
// A span is a maximal run of one row's pixels that are neither the border
// colour nor visited. It is painted, marked visited and pushed as soon as
// it is found; when it is popped, the rows above and below it are searched
// for more. The visited bits, not the colours, say what is done: the fill
// colour may equal the border colour or be in the region already, and
// neither may stop the search or let a pixel be taken twice. Painting never
// changes which pixels have the border colour outside the visited ones, so
// the search sees the region as it was.
//
// Rows are searched 64 pixels at a time: a word of visited bits (a screen
// row is exactly ten of them) and the 64 pixels compared with the border
// colour give 64 "closed" bits, and runs are found in them with bit scans.
// Where the visited word alone shows that a span's columns are all taken
// (always so in the row the span was found from), the pixels are not read.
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
constexpr int kWordsPerRow = kScreenWidth / detail::kBitsPerWord;
static_assert(kScreenWidth % detail::kBitsPerWord == 0, "rows are whole words of visited bits");
constexpr std::uint64_t kAllBits = ~std::uint64_t{0};

// Bits lo..hi (0 <= lo <= hi <= 63) set.
std::uint64_t bits_between(unsigned lo, unsigned hi) {
  return (kAllBits >> (detail::kBitsPerWord - 1 - hi)) & (kAllBits << lo);
}
}  // namespace

FloodFiller::FloodFiller() : visited_((kPixels + 63) / 64), stack_(kMaxSpans) {}

long FloodFiller::fill(Surface& s, int x, int y, std::uint8_t border, std::uint8_t fill) {
  if (!Surface::inside(x, y) || s.row(y)[x] == border) return 0;
  constexpr unsigned kBits = detail::kBitsPerWord;
  std::memset(visited_.data(), 0, visited_.size() * sizeof(std::uint64_t));
  std::uint64_t* const visited = visited_.data();
  std::uint8_t* const pixels = s.pixels.data();
  const detail::ColourPattern border_pattern = detail::pattern_of(border);
  // Bit k: pixel k of the 64 of word i (row i / 10, from x 64 (i % 10))
  // has the border colour or is visited.
  auto closed = [&](unsigned i) {
    return visited[i] | detail::equal_bits(pixels + std::size_t{kBits} * i, border_pattern);
  };

  Span* const stack = stack_.data();
  std::size_t top = 0;
  long count = 0;
  unsigned upper = kScreenHeight, lower = 0;
  // What is searched next: columns x1..x2 of one or two rows. First the
  // seed's own column, which is open, so that its run is taken.
  unsigned x1 = static_cast<unsigned>(x), x2 = x1;
  unsigned rows[2] = {static_cast<unsigned>(y), 0};
  int row_count = 1;
  for (;;) {
    const unsigned first = x1 / kBits, last = x2 / kBits;
    const std::uint64_t first_columns = kAllBits << (x1 % kBits);
    const std::uint64_t last_columns = kAllBits >> (kBits - 1 - x2 % kBits);
    for (int r = 0; r < row_count; ++r) {
      const unsigned ny = rows[r], row_base = ny * kWordsPerRow;
      // Word by word over the columns. Every run of open pixels that
      // touches them is taken: painted, marked visited and pushed. A run
      // taken changes no closed bit to its right, so the rest of a word is
      // searched in the bits already read.
      for (unsigned w = first; w <= last; ++w) {
        const std::uint64_t columns =
            (w == first ? first_columns : kAllBits) & (w == last ? last_columns : kAllBits);
        if ((~visited[row_base + w] & columns) == 0) continue;
        const std::uint64_t here = closed(row_base + w);
        std::uint64_t open = ~here & columns;
        while (open) {
          const unsigned b = static_cast<unsigned>(std::countr_zero(open));
          // The run's left end: after the highest closed bit below b.
          unsigned lw = w;
          std::uint64_t blocked = here & ~(kAllBits << b);
          while (!blocked && lw > 0) blocked = closed(row_base + --lw);
          const unsigned run1 = blocked ? lw * kBits + (kBits - std::countl_zero(blocked)) : 0;
          // Its right end: before the lowest closed bit above b.
          unsigned rw = w;
          blocked = here & (kAllBits << b << 1);
          while (!blocked && rw < kWordsPerRow - 1) blocked = closed(row_base + ++rw);
          const unsigned run2 =
              blocked ? rw * kBits + std::countr_zero(blocked) - 1 : kScreenWidth - 1;

          const unsigned w1 = run1 / kBits, w2 = run2 / kBits;
          if (w1 == w2) {
            visited[row_base + w1] |= bits_between(run1 % kBits, run2 % kBits);
          } else {
            visited[row_base + w1] |= kAllBits << (run1 % kBits);
            for (unsigned k = w1 + 1; k < w2; ++k) visited[row_base + k] = kAllBits;
            visited[row_base + w2] |= kAllBits >> (kBits - 1 - run2 % kBits);
          }
          detail::fill_run(pixels + std::size_t{ny} * kScreenWidth + run1, run2 - run1 + 1, fill);
          count += run2 - run1 + 1;
          upper = std::min(upper, ny);
          lower = std::max(lower, ny);
          stack[top++] = {run1, run2, ny};

          if (run2 >= x2) goto row_done;
          open = w2 == w ? open & (kAllBits << (run2 % kBits) << 1) : 0;
        }
      }
    row_done:;
    }
    if (top == 0) break;
    const Span sp = stack[--top];
    x1 = sp.x1;
    x2 = sp.x2;
    row_count = 0;
    if (sp.y > 0) rows[row_count++] = sp.y - 1;
    if (sp.y < kScreenHeight - 1) rows[row_count++] = sp.y + 1;
  }

  // The changed columns: the visited ones of the rows painted.
  std::uint64_t columns[kWordsPerRow] = {};
  for (unsigned py = upper; py <= lower; ++py)
    for (unsigned w = 0; w < kWordsPerRow; ++w) columns[w] |= visited[py * kWordsPerRow + w];
  int left = 0, right = kScreenWidth - 1;
  for (int w = 0; w < kWordsPerRow; ++w)
    if (columns[w]) {
      left = w * static_cast<int>(kBits) + std::countr_zero(columns[w]);
      break;
    }
  for (int w = kWordsPerRow - 1; w >= 0; --w)
    if (columns[w]) {
      right =
          w * static_cast<int>(kBits) + static_cast<int>(kBits) - 1 - std::countl_zero(columns[w]);
      break;
    }
  detail::Plotter p(s);
  p.wrote(left, static_cast<int>(upper), right, static_cast<int>(lower), count);
  return p.finish();
}

}  // namespace vga16::raster
