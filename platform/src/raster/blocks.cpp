// Block work: bars, clearing, single pixels and 8 x 8 glyphs, all as whole
// row spans.
#include <algorithm>
#include <cstring>

#include "raster/plotter.hpp"
#include "raster/raster.hpp"

namespace vga16::raster {

long bar(Surface& s, int x1, int y1, int x2, int y2, std::uint8_t color) {
  detail::Plotter p(s);
  const int ya = std::max(std::min(y1, y2), 0);
  const int yb = std::min(std::max(y1, y2), kScreenHeight - 1);
  if (ya <= yb && std::min(x1, x2) <= 0 && std::max(x1, x2) >= kScreenWidth - 1) {
    // Whole rows lie end to end: one block.
    const std::size_t rows = static_cast<std::size_t>(yb - ya + 1);
    std::memset(s.row(ya), color, rows * kScreenWidth);
    p.wrote(0, ya, kScreenWidth - 1, yb, static_cast<long>(rows * kScreenWidth));
    return p.finish();
  }
  // Clipped once; each row one run, the changed rectangle added once.
  const int xa = std::max(std::min(x1, x2), 0);
  const int xb = std::min(std::max(x1, x2), kScreenWidth - 1);
  if (ya > yb || xa > xb) return p.finish();
  const auto width = static_cast<std::size_t>(xb - xa + 1);
  for (int y = ya; y <= yb; ++y) detail::fill_run(s.row(y) + xa, width, color);
  p.wrote(xa, ya, xb, yb, static_cast<long>(width) * (yb - ya + 1));
  return p.finish();
}

long clear(Surface& s) {
  std::memset(s.pixels.data(), 0, s.pixels.size());
  s.changed.add_all();
  return static_cast<long>(s.pixels.size());
}

long put_pixel(Surface& s, int x, int y, std::uint8_t color) {
  if (!Surface::inside(x, y)) return 0;
  s.row(y)[x] = color;
  s.changed.add(x, y, x, y);
  return 1;
}

std::uint8_t get_pixel(const Surface& s, int x, int y) {
  return Surface::inside(x, y) ? s.row(y)[x] : 0;
}

long glyph8x8(Surface& s, int x, int y, const std::uint8_t (&rows)[8], int scale,
              std::uint8_t color) {
  detail::Plotter p(s);
  if (scale <= 0) return 0;
  const long long k = scale;
  for (int r = 0; r < 8; ++r) {
    const long long top = y + r * k;
    if (top >= kScreenHeight || top + k <= 0) continue;
    // Runs of set bits become one span per pixel row.
    int c = 0;
    while (c < 8) {
      if (!(rows[r] & (0x80 >> c))) {
        ++c;
        continue;
      }
      int end = c;
      while (end + 1 < 8 && (rows[r] & (0x80 >> (end + 1)))) ++end;
      const long long left = x + c * k, right = x + (end + 1) * k - 1;
      for (long long yy = std::max<long long>(top, 0);
           yy < std::min<long long>(top + k, kScreenHeight); ++yy)
        p.span(left, right, yy, color);
      c = end + 1;
    }
  }
  return p.finish();
}

}  // namespace vga16::raster
