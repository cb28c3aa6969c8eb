// Drawing a CP866 text in the 8 x 8 font or a stroked font, and its box.
//
// A stroked font is drawn at a whole-pixel origin; every point is placed by
// scaling its font units (pen position plus glyph coordinate) with the
// size's ratios and rounding, so that advances do not accumulate rounding
// error along a text. A code the font lacks draws nothing and advances 0.
//
// A vertical text is the horizontal one turned 90 degrees counter-clockwise
// about its box: the point u along the text and v down from its top lands
// at column left + v and row bottom - u, bottom being the turned box's last
// row.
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
constexpr int kLargestSize = 10;
// Origins far off the screen are pulled in to here, which keeps every sum
// below in range and changes nothing on the screen.
constexpr long long kFarAway = 1 << 24;

int clamp_coordinate(long long v) {
  return static_cast<int>(std::clamp(v, -kFarAway, kFarAway));
}

// The 8 x 8 font's block size: the user size (0) draws as 1.
int bitmap_scale(int size) {
  return std::clamp(size, 1, kLargestSize);
}

// A stroked font's font units become pixels as units * num / den.
struct Ratio {
  long long num, den;
};
struct Ratios {
  Ratio along, across;
};

Ratios stroke_ratios(const StrokeFont& font, const TextStyle& style) {
  const long long four = font.size_pixels[kStrokeSizeCount - 1];
  if (style.size == 0) {
    const UserSize& u = style.user;
    return {{four * u.mult_x, font.height * static_cast<long long>(std::max(u.div_x, 1))},
            {four * u.mult_y, font.height * static_cast<long long>(std::max(u.div_y, 1))}};
  }
  const int size = std::clamp(style.size, 1, kLargestSize);
  const Ratio r = size <= kStrokeSizeCount
                      ? Ratio{font.size_pixels[size - 1], font.height}
                      : Ratio{four * size, static_cast<long long>(font.height) * kStrokeSizeCount};
  return {r, r};
}

// v * r rounded to the nearest integer, halves away from zero.
long long scale_units(long long v, Ratio r) {
  const long long p = v * r.num;
  return p >= 0 ? (p + r.den / 2) / r.den : -((-p + r.den / 2) / r.den);
}

long long stroke_advance_units(std::string_view text, const StrokeFont& font) {
  long long units = 0;
  for (unsigned char c : text)
    if (font.glyphs[c].defined) units += font.glyphs[c].advance;
  return units;
}

long long box_width(std::string_view text, const TextStyle& style) {
  if (style.font == nullptr)
    return static_cast<long long>(text.size()) * kGlyphCell * bitmap_scale(style.size);
  return scale_units(stroke_advance_units(text, *style.font),
                     stroke_ratios(*style.font, style).along);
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

// The same turned: the first glyph's cell ends at row bottom, each next one
// lies above it.
long draw_turned_bitmap_text(const raster::Target& t, int x, long long bottom,
                             std::string_view text, int size, std::uint8_t color) {
  const int scale = bitmap_scale(size);
  const long long step = static_cast<long long>(kGlyphCell) * scale;
  long written = 0;
  const long long clip_top = t.clip.y1 - t.origin.y, clip_bottom = t.clip.y2 - t.origin.y;
  for (unsigned char c : text) {
    if (bottom < clip_top) break;
    if (bottom - step < clip_bottom)
      written += raster::glyph8x8_turned(t, x, clamp_coordinate(bottom), kFont8x8[c], scale, color);
    bottom -= step;
  }
  return written;
}

// Where a point of the horizontal text, (u, v) pixels from the box's
// top-left, lands.
struct Placer {
  long long left, top, bottom;
  bool vertical;
  raster::Point at(long long u, long long v) const {
    if (vertical) return {clamp_coordinate(left + v), clamp_coordinate(bottom - u)};
    return {clamp_coordinate(left + u), clamp_coordinate(top + v)};
  }
};

long draw_stroke_text(const raster::Target& t, const Placer& place, std::string_view text,
                      const StrokeFont& font, const Ratios& r, std::uint8_t color) {
  const raster::Pen pen{color, raster::kSolidPattern, 1};
  long written = 0;
  long long pen_units = 0;
  for (unsigned char c : text) {
    const StrokeGlyph& glyph = font.glyphs[c];
    if (!glyph.defined) continue;
    for (std::uint32_t p = glyph.first_path; p < glyph.first_path + glyph.path_count; ++p) {
      const StrokePath& path = font.paths[p];
      const StrokePoint* points = font.points.data() + path.first_point;
      auto point = [&](std::uint16_t i) {
        return place.at(scale_units(pen_units + points[i].x, r.along),
                        scale_units(points[i].y, r.across));
      };
      raster::Point from = point(0);
      if (path.point_count == 1) {
        written += raster::line(t, from.x, from.y, from.x, from.y, pen);
        continue;
      }
      for (std::uint16_t i = 1; i < path.point_count; ++i) {
        const raster::Point to = point(i);
        written += raster::line(t, from.x, from.y, to.x, to.y, pen);
        from = to;
      }
    }
    pen_units += glyph.advance;
  }
  return written;
}

}  // namespace

long draw_text(const raster::Target& t, int x, int y, std::string_view cp866,
               const TextStyle& style, std::uint8_t color) {
  if (!style.vertical && style.font == nullptr)
    return draw_bitmap_text(t, x, y, cp866, style.size, color);
  const long long bottom = static_cast<long long>(y) + box_width(cp866, style) - 1;
  if (style.font == nullptr) return draw_turned_bitmap_text(t, x, bottom, cp866, style.size, color);
  const Placer place{x, y, bottom, style.vertical};
  return draw_stroke_text(t, place, cp866, *style.font, stroke_ratios(*style.font, style), color);
}

int text_width(std::string_view cp866, const TextStyle& style) {
  return static_cast<int>(std::min<long long>(box_width(cp866, style), INT_MAX));
}

int text_height(const TextStyle& style) {
  if (style.font == nullptr) return kGlyphCell * bitmap_scale(style.size);
  const StrokeFont& font = *style.font;
  const long long h = scale_units(font.height + font.descent, stroke_ratios(font, style).across);
  return static_cast<int>(std::min<long long>(h, INT_MAX));
}

}  // namespace vga16::fonts
