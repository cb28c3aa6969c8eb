// Drawing a CP866 text in the 8 x 8 font or a stroked font, and its width.
//
// A stroked font is drawn at a whole-pixel origin; every point is placed by
// scaling its font units (pen position plus glyph coordinate) with the
// size's ratio size_pixels / height and rounding, so that advances do not
// accumulate rounding error along a text. Sizes below 1 draw as 1, above 4
// as 4. A code the font lacks draws nothing and advances 0.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "fonts/fonts.hpp"
#include "fonts/stroke_font.hpp"
#include "raster/raster.hpp"

namespace vga16::fonts {
namespace {

constexpr int kGlyphCell = 8;
// Origins far off the screen are pulled in to here, which keeps every sum
// below in range and changes nothing on the screen.
constexpr long long kFarAway = 1 << 24;

int clamp_coordinate(long long v) {
  return static_cast<int>(std::clamp(v, -kFarAway, kFarAway));
}

int bitmap_scale(int size) {
  return std::max(size, 1);
}

int stroke_size_index(int size) {
  return std::clamp(size, 1, kStrokeSizeCount) - 1;
}

// v * num / den rounded to the nearest integer, halves away from zero.
long long scale_units(long long v, int num, int den) {
  const long long p = v * num;
  return p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den);
}

long draw_bitmap_text(const raster::Target& t, int x, int y, std::string_view text, int size,
                      std::uint8_t color) {
  const int scale = bitmap_scale(size);
  const long long step = static_cast<long long>(kGlyphCell) * scale;
  long written = 0;
  long long left = x;
  // The glyphs that can reach the clip, in the target's coordinates.
  const long long clip_left = t.clip.x1 - t.origin.x, clip_right = t.clip.x2 - t.origin.x;
  for (unsigned char c : text) {
    if (left > clip_right) break;
    if (left + step > clip_left)
      written += raster::glyph8x8(t, clamp_coordinate(left), y, kFont8x8[c], scale, color);
    left += step;
  }
  return written;
}

long draw_stroke_text(const raster::Target& t, int x, int y, std::string_view text,
                      const StrokeFont& font, int size, std::uint8_t color) {
  const raster::Pen pen{color, raster::kSolidPattern, 1};
  const int num = font.size_pixels[stroke_size_index(size)];
  const int den = font.height;
  long written = 0;
  long long pen_units = 0;
  for (unsigned char c : text) {
    const StrokeGlyph& glyph = font.glyphs[c];
    if (!glyph.defined) continue;
    for (std::uint32_t p = glyph.first_path; p < glyph.first_path + glyph.path_count; ++p) {
      const StrokePath& path = font.paths[p];
      const StrokePoint* points = font.points.data() + path.first_point;
      int from_x = clamp_coordinate(x + scale_units(pen_units + points[0].x, num, den));
      int from_y = clamp_coordinate(y + scale_units(points[0].y, num, den));
      if (path.point_count == 1) {
        written += raster::line(t, from_x, from_y, from_x, from_y, pen);
        continue;
      }
      for (std::uint16_t i = 1; i < path.point_count; ++i) {
        const int to_x = clamp_coordinate(x + scale_units(pen_units + points[i].x, num, den));
        const int to_y = clamp_coordinate(y + scale_units(points[i].y, num, den));
        written += raster::line(t, from_x, from_y, to_x, to_y, pen);
        from_x = to_x;
        from_y = to_y;
      }
    }
    pen_units += glyph.advance;
  }
  return written;
}

}  // namespace

long draw_text(const raster::Target& t, int x, int y, std::string_view cp866,
               const StrokeFont* font, int size, std::uint8_t color) {
  if (font == nullptr) return draw_bitmap_text(t, x, y, cp866, size, color);
  return draw_stroke_text(t, x, y, cp866, *font, size, color);
}

int text_width(std::string_view cp866, const StrokeFont* font, int size) {
  long long width = 0;
  if (font == nullptr) {
    width = static_cast<long long>(cp866.size()) * kGlyphCell * bitmap_scale(size);
  } else {
    long long units = 0;
    for (unsigned char c : cp866)
      if (font->glyphs[c].defined) units += font->glyphs[c].advance;
    width = scale_units(units, font->size_pixels[stroke_size_index(size)], font->height);
  }
  return static_cast<int>(std::min<long long>(width, INT_MAX));
}

}  // namespace vga16::fonts
