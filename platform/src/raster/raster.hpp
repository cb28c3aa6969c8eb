// Pure drawing into a Surface: lines with pattern and thickness, elliptic
// arcs, filled ellipses and pie slices, polygons, bars, flood fill, pixels,
// images and 8 x 8 glyphs. No device state, time or files.
//
// Every function clips to the screen, whatever its coordinates (any int,
// far off the screen included), never wraps and never allocates. Each
// returns the number of pixels it wrote (the cost model charges by it) and
// adds what it wrote to surface.changed.
//
// Guarantees the programs rely on:
// - every closed outline (circle, ellipse, arc closed by a chord through the
//   ends reported in ArcEnds, rectangle, polygon, any of these thick) is
//   8-connected, so a 4-connected flood fill seeded inside stays inside;
// - off-pattern pixels of a styled line keep their colour;
// - angles are whole degrees counter-clockwise from 3 o'clock (screen y
//   grows downwards); an arc runs counter-clockwise from start mod 360 to
//   end mod 360 and is whole when end - start is a positive multiple of 360.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "surface/surface.hpp"

namespace vga16::raster {

struct Point {
  int x, y;
};

// How outlines are drawn. pattern: bit 15 is the first pixel of a line,
// 0xFFFF solid. thickness: 1 or 3.
struct Pen {
  std::uint8_t color = 15;
  std::uint16_t pattern = 0xFFFF;
  int thickness = 1;
};

inline constexpr std::uint16_t kSolidPattern = 0xFFFF;
inline constexpr std::uint16_t kDottedPattern = 0xCCCC;
inline constexpr std::uint16_t kDashedPattern = 0xF8F8;

// The pixel positions where an arc starts and ends (the first and last pixel
// it draws), for GetArcCoords.
struct ArcEnds {
  int x_start, y_start, x_end, y_end;
};

long line(Surface& s, int x1, int y1, int x2, int y2, const Pen& pen);
long rectangle(Surface& s, int x1, int y1, int x2, int y2, const Pen& pen);
// Circle: start 0, end 360, rx = ry. The pen's pattern does not apply to
// curves; its thickness does.
long ellipse_arc(Surface& s, int cx, int cy, int start_deg, int end_deg, int rx, int ry,
                 const Pen& pen, ArcEnds* ends = nullptr);
// Outline in pen, inside filled with fill.
long fill_ellipse(Surface& s, int cx, int cy, int rx, int ry, std::uint8_t fill, const Pen& pen);
long pie_slice(Surface& s, int cx, int cy, int start_deg, int end_deg, int radius,
               std::uint8_t fill, const Pen& pen, ArcEnds* ends = nullptr);
// Closed polygon: outline in pen (pattern and thickness apply), inside in fill.
long fill_polygon(Surface& s, std::span<const Point> points, std::uint8_t fill, const Pen& pen);
// Inside only; corners in any order.
long bar(Surface& s, int x1, int y1, int x2, int y2, std::uint8_t color);
long clear(Surface& s);  // all pixels 0

long put_pixel(Surface& s, int x, int y, std::uint8_t color);  // nothing off-screen
std::uint8_t get_pixel(const Surface& s, int x, int y);        // 0 off-screen

// Buffers a flood fill needs, allocated once and reused.
class FloodFiller {
 public:
  FloodFiller();
  // Fills the 4-connected region of non-border pixels around (x, y) with
  // fill. Nothing when the seed is off the screen or has the border colour.
  long fill(Surface& s, int x, int y, std::uint8_t border, std::uint8_t fill);

 private:
  // One bit per pixel: border colour or taken; a row's bits are set from
  // its pixels when the fill first comes to it.
  std::vector<std::uint64_t> closed_;
  std::vector<std::uint8_t> row_state_;  // per row: come to yet, painted
  // A run of one row, the direction it was found in (from row y - dy) and
  // the columns of the run it was found from.
  struct Span {
    int x1, x2, y, dy, parent_x1, parent_x2;
  };
  std::vector<Span> stack_;
};

// Images: a 4-byte header (width - 1, height - 1 as little-endian 16-bit
// words) followed by the pixels, two per byte, rows padded to whole bytes.
// image_size is the size the device reports: 6 + 4 * ceil(w / 8) * h bytes,
// which always holds the image.
std::uint32_t image_size(int x1, int y1, int x2, int y2);
// Width and height from an image's header, if the buffer holds that image.
std::optional<Point> image_dimensions(std::span<const std::uint8_t> image);
// Pixels outside the screen are captured as 0. False (nothing written) when
// the buffer is smaller than image_size.
bool get_image(const Surface& s, int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
enum class PutMode { copy, exclusive_or };
// Nothing when the image would begin left of x 0 or above y 0, or end right
// of x 639, or the buffer is shorter than its header says; cut below y 479.
long put_image(Surface& s, int x, int y, std::span<const std::uint8_t> image, PutMode mode);

// An 8 x 8 glyph (bit 7 of row 0 is its top-left pixel), each pixel a
// scale x scale block, top-left at (x, y); only set pixels are written.
long glyph8x8(Surface& s, int x, int y, const std::uint8_t (&rows)[8], int scale,
              std::uint8_t color);

}  // namespace vga16::raster
