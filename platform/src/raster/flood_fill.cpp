// Flood fill by spans with an explicit stack.
//
// A span is a maximal run of one row's non-border pixels. Each span is
// pushed once, when it is found, and its pixels are marked visited then; it
// is painted when popped and the rows above and below it are searched for
// unvisited runs. Marking at push time means the colours met by the search
// are always the original ones (the fill colour may equal the border colour
// or be in the region already: neither stops the search).
//
// The stack cannot overflow: spans are pushed once and never overlap, and a
// row holds at most kScreenWidth / 2 of them (two runs are separated by a
// border pixel), so the stack never holds more than
// kScreenWidth / 2 * kScreenHeight spans, its capacity from the constructor.
#include <cstring>

#include "raster/plotter.hpp"
#include "raster/raster.hpp"

namespace vga16::raster {

namespace {
constexpr std::size_t kPixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
constexpr std::size_t kMaxSpans = static_cast<std::size_t>(kScreenWidth / 2) * kScreenHeight;
}  // namespace

FloodFiller::FloodFiller() : visited_((kPixels + 63) / 64), stack_(kMaxSpans) {}

long FloodFiller::fill(Surface& s, int x, int y, std::uint8_t border, std::uint8_t fill) {
  if (!Surface::inside(x, y) || s.row(y)[x] == border) return 0;
  std::memset(visited_.data(), 0, visited_.size() * sizeof(std::uint64_t));
  std::uint64_t* const visited = visited_.data();
  auto seen = [&](int px, int py) {
    const std::size_t i = static_cast<std::size_t>(py) * kScreenWidth + px;
    return (visited[i >> 6] >> (i & 63)) & 1;
  };
  auto mark = [&](int x1, int x2, int py) {
    for (int px = x1; px <= x2; ++px) {
      const std::size_t i = static_cast<std::size_t>(py) * kScreenWidth + px;
      visited[i >> 6] |= std::uint64_t{1} << (i & 63);
    }
  };
  auto open = [&](int px, int py) { return s.row(py)[px] != border && !seen(px, py); };

  std::size_t top = 0;
  Span* const stack = stack_.data();
  // The maximal run through (px, py), marked and pushed.
  auto push_run = [&](int px, int py) -> int {
    int x1 = px, x2 = px;
    while (x1 > 0 && open(x1 - 1, py)) --x1;
    while (x2 < kScreenWidth - 1 && open(x2 + 1, py)) ++x2;
    mark(x1, x2, py);
    stack[top++] = {x1, x2, py, 0};
    return x2;
  };

  detail::Plotter p(s);
  push_run(x, y);
  while (top > 0) {
    const Span sp = stack[--top];
    p.span(sp.x1, sp.x2, sp.y, fill);
    for (int ny : {sp.y - 1, sp.y + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      for (int px = sp.x1; px <= sp.x2; ++px)
        if (open(px, ny)) px = push_run(px, ny);
    }
  }
  return p.finish();
}

}  // namespace vga16::raster
