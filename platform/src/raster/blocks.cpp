// Block work: bars, clearing, single pixels and 8 x 8 glyphs, all as whole
// row spans.
#include <algorithm>
#include <cstring>

#include "raster/plotter.hpp"
#include "raster/raster.hpp"

namespace vga16::raster {

// Fills the rectangle between two opposite corners, given in any order and both inclusive. The
// origin is added in long long so that extreme coordinates cannot overflow before the clip brings
// them back into int range.
long bar(const Target& t, int x1, int y1, int x2, int y2, const Fill& fill) {
  detail::Plotter p(t);
  const Rect& clip = t.clip;
  const long long ox = t.origin.x, oy = t.origin.y;
  const int ya = static_cast<int>(std::max<long long>(oy + std::min(y1, y2), clip.y1));
  const int yb = static_cast<int>(std::min<long long>(oy + std::max(y1, y2), clip.y2));
  const int xa = static_cast<int>(std::max<long long>(ox + std::min(x1, x2), clip.x1));
  const int xb = static_cast<int>(std::min<long long>(ox + std::max(x1, x2), clip.x2));
  // This must come before the width is used: an empty intersection would give a negative size,
  // which turns huge as size_t.
  if (ya > yb || xa > xb) return 0;
  const auto width = static_cast<std::size_t>(xb - xa + 1);
  const long n = static_cast<long>(width) * (yb - ya + 1);
  if (fill.pattern != kSolidFill) {
    for (int y = ya; y <= yb; ++y) detail::fill_span(t.surface.row(y), xa, xb, y, fill);
  } else if (xa == 0 && xb == kScreenWidth - 1) {
    // Whole rows lie end to end: one block.
    std::memset(t.surface.row(ya), fill.color, width * static_cast<std::size_t>(yb - ya + 1));
  } else {
    for (int y = ya; y <= yb; ++y) detail::fill_run(t.surface.row(y) + xa, width, fill.color);
  }
  p.wrote(xa, ya, xb, yb, n);
  return p.finish();
}

// The clip is in surface coordinates, so the origin is taken off here because bar adds it again.
long clear(const Target& t) {
  return bar(t, t.clip.x1 - t.origin.x, t.clip.y1 - t.origin.y, t.clip.x2 - t.origin.x,
             t.clip.y2 - t.origin.y, Fill(0));
}

// Bit 0x80 is the leftmost column, and each set bit becomes a block of scale x scale pixels. A
// scale of 0 or less draws nothing.
long glyph8x8(const Target& t, int x, int y, const std::uint8_t (&rows)[8], int scale,
              std::uint8_t color) {
  detail::Plotter p(t);
  if (scale <= 0) return 0;
  const long long k = scale;
  const long long ox = static_cast<long long>(x) + t.origin.x;
  const long long oy = static_cast<long long>(y) + t.origin.y;
  for (int r = 0; r < 8; ++r) {
    const long long top = oy + r * k;
    if (top > t.clip.y2 || top + k <= t.clip.y1) continue;
    // Runs of set bits become one span per pixel row.
    int c = 0;
    while (c < 8) {
      if (!(rows[r] & (0x80 >> c))) {
        ++c;
        continue;
      }
      int end = c;
      while (end + 1 < 8 && (rows[r] & (0x80 >> (end + 1)))) ++end;
      // With row bits 0x3C, scale 2 and ox 10, c is 2 and end is 5, so the span runs from 14 to
      // 21: four columns of two pixels.
      const long long left = ox + c * k, right = ox + (end + 1) * k - 1;
      // Limiting yy to the clip here keeps a large scale from looping over rows that cannot show.
      for (long long yy = std::max<long long>(top, t.clip.y1);
           yy < std::min<long long>(top + k, t.clip.y2 + 1LL); ++yy)
        p.span(left, right, yy, color);
      c = end + 1;
    }
  }
  return p.finish();
}

// Column 0 lands at the bottom and later columns stack upwards, while the glyph's top row becomes
// the leftmost pixels.
long glyph8x8_turned(const Target& t, int x, int bottom, const std::uint8_t (&rows)[8], int scale,
                     std::uint8_t color) {
  detail::Plotter p(t);
  if (scale <= 0) return 0;
  const long long k = scale;
  const long long ox = static_cast<long long>(x) + t.origin.x;
  const long long ob = static_cast<long long>(bottom) + t.origin.y;
  // The glyph's column c becomes k pixel rows; its rows are runs along them.
  for (int c = 0; c < 8; ++c) {
    // With scale 2 and ob 15, column 0 covers rows 14 to 15 and column 7 covers rows 0 to 1.
    const long long last = ob - c * k, first = last - k + 1;
    if (first > t.clip.y2 || last < t.clip.y1) continue;
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> c);
    int r = 0;
    while (r < 8) {
      if (!(rows[r] & bit)) {
        ++r;
        continue;
      }
      int end = r;
      while (end + 1 < 8 && (rows[end + 1] & bit)) ++end;
      const long long left = ox + r * k, right = ox + (end + 1) * k - 1;
      for (long long yy = std::max<long long>(first, t.clip.y1);
           yy <= std::min<long long>(last, t.clip.y2); ++yy)
        p.span(left, right, yy, color);
      r = end + 1;
    }
  }
  return p.finish();
}

}  // namespace vga16::raster
