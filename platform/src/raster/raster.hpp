// Pure drawing into a Surface: lines with pattern and thickness, elliptic
// arcs, filled ellipses and pie slices, polygons, bars, flood fill, pixels,
// images and 8 x 8 glyphs. No device state, time or files.
//
// Every operation draws into a Target: a surface, the rectangle of it that
// may be written (the clip) and the origin that coordinates are counted
// from. It clips once, against the target's rectangle, whatever the
// coordinates (any int, far off the surface included), never wraps and
// never allocates. Each returns the number of pixels it wrote (the cost
// model charges by it) and adds what it wrote to surface.changed. Outlines
// are drawn with a Pen, insides with a Fill.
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

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "surface/surface.hpp"

namespace vga16::raster {

struct Point {
  int x, y;
};

// Inclusive bounds in surface coordinates.
struct Rect {
  int x1, y1, x2, y2;
};

inline constexpr Rect kWholeScreen{0, 0, kScreenWidth - 1, kScreenHeight - 1};

// Where an operation draws: coordinate (x, y) is the surface's pixel
// (origin.x + x, origin.y + y), and only pixels within clip are written.
// clip lies within the surface and is not empty; origin lies within the
// surface too (a viewport's corner). A surface stands for its whole self
// seen from (0, 0).
struct Target {
  Surface& surface;
  Rect clip = kWholeScreen;
  Point origin{0, 0};

  Target(Surface& s) : surface(s) {}  // NOLINT: a surface is the target of all of it
  Target(Surface& s, Rect c, Point o) : surface(s), clip(c), origin(o) {}
};

// How a line's pixels are written: copied, or exclusive-ored with the
// colour (a line drawn twice so leaves the surface as it was). mark and
// turn_marked are the room's own: the two passes by which an outline of
// several lines turns each of its pixels once.
enum class WriteMode : std::uint8_t { copy, exclusive_or, mark, turn_marked };

// How outlines are drawn. pattern: bit 15 is the first pixel of a line,
// 0xFFFF solid. thickness: 1 or 3. The pattern and the write mode apply to
// lines, rectangles and polygon outlines; curves are solid and copy.
struct Pen {
  std::uint8_t color = 15;
  std::uint16_t pattern = 0xFFFF;
  int thickness = 1;
  WriteMode mode = WriteMode::copy;
};

inline constexpr std::uint16_t kSolidPattern = 0xFFFF;
inline constexpr std::uint16_t kDottedPattern = 0xCCCC;
inline constexpr std::uint16_t kDashedPattern = 0xF8F8;
inline constexpr std::uint16_t kCenterPattern = 0xFC78;

// An 8 x 8 fill pattern, one byte per row from the top, aligned to the
// surface: pixel (x, y) takes bit 7 - x mod 8 of row y mod 8.
using FillPattern = std::array<std::uint8_t, 8>;
inline constexpr FillPattern kSolidFill{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// How insides are filled: a pixel whose pattern bit is 1 takes color, one
// whose bit is 0 takes value 0 (the background). A colour stands for its
// solid fill.
struct Fill {
  std::uint8_t color = 15;
  FillPattern pattern = kSolidFill;

  Fill(std::uint8_t c) : color(c) {}  // NOLINT: a colour is its solid fill
  Fill(std::uint8_t c, const FillPattern& p) : color(c), pattern(p) {}
};

// The pixel positions where an arc starts and ends (the first and last pixel
// it draws), for GetArcCoords, in the target's coordinates.
struct ArcEnds {
  int x_start, y_start, x_end, y_end;
};

long line(const Target& t, int x1, int y1, int x2, int y2, const Pen& pen);
long rectangle(const Target& t, int x1, int y1, int x2, int y2, const Pen& pen);
// Points a caller keeps in a form of its own: at(data, i) is the i-th.
struct PointList {
  const void* data;
  std::size_t count;
  Point (*at)(const void* data, std::size_t i);
};
// The lines from each point to the next, the pattern starting again at
// each; one point is a line of one pixel. In exclusive-or (as a rectangle)
// each pixel of the whole is turned once, where two lines meet too.
long polyline(const Target& t, const PointList& points, const Pen& pen);
inline long polyline(const Target& t, std::span<const Point> points, const Pen& pen) {
  const PointList list{points.data(), points.size(), [](const void* data, std::size_t i) {
                         return static_cast<const Point*>(data)[i];
                       }};
  return polyline(t, list, pen);
}
// Circle: start 0, end 360, rx = ry. The pen's pattern does not apply to
// curves; its thickness does.
long ellipse_arc(const Target& t, int cx, int cy, int start_deg, int end_deg, int rx, int ry,
                 const Pen& pen, ArcEnds* ends = nullptr);
// Outline in pen, inside filled with fill.
long fill_ellipse(const Target& t, int cx, int cy, int rx, int ry, const Fill& fill,
                  const Pen& pen);
// A slice of the ellipse of radii rx, ry: its arc (parametric angles, as
// ellipse_arc's), the two radii to the arc's ends, and the inside between.
long pie_slice(const Target& t, int cx, int cy, int start_deg, int end_deg, int rx, int ry,
               const Fill& fill, const Pen& pen, ArcEnds* ends = nullptr);
// A slice of the circle.
inline long pie_slice(const Target& t, int cx, int cy, int start_deg, int end_deg, int radius,
                      const Fill& fill, const Pen& pen, ArcEnds* ends = nullptr) {
  return pie_slice(t, cx, cy, start_deg, end_deg, radius, radius, fill, pen, ends);
}
// Inside only; corners in any order.
long bar(const Target& t, int x1, int y1, int x2, int y2, const Fill& fill);
long clear(const Target& t);  // the clip rectangle's pixels 0

// Nothing outside the clip. Inline, as the reads below: programs plot and
// read many single pixels, and the call would cost more than the pixel.
inline long put_pixel(const Target& t, int x, int y, std::uint8_t color) {
  // From the clip's corner: outside it, dx or dy or their distances to its
  // far edges are negative (one test for all four, a branch that seldom
  // goes the other way in a row).
  const long long dx = static_cast<long long>(x) + t.origin.x - t.clip.x1;
  const long long dy = static_cast<long long>(y) + t.origin.y - t.clip.y1;
  if ((dx | (t.clip.x2 - t.clip.x1 - dx) | dy | (t.clip.y2 - t.clip.y1 - dy)) < 0) return 0;
  const int ix = static_cast<int>(dx) + t.clip.x1, iy = static_cast<int>(dy) + t.clip.y1;
  // The changed rectangle soon holds most of the pixels a program plots:
  // it is written only when it grows (the same one test; an empty one holds
  // nothing).
  ChangedRect& changed = t.surface.changed;
  if (((ix - changed.x1) | (changed.x2 - ix) | (iy - changed.y1) | (changed.y2 - iy)) < 0)
    changed.add(ix, iy, ix, iy);
  t.surface.row(iy)[ix] = color;
  return 1;
}
// Reads through the origin; the clip does not hide pixels. 0 off the surface.
inline std::uint8_t get_pixel(const Target& t, int x, int y) {
  const long long sx = static_cast<long long>(x) + t.origin.x;
  const long long sy = static_cast<long long>(y) + t.origin.y;
  if ((sx | (kScreenWidth - 1 - sx) | sy | (kScreenHeight - 1 - sy)) < 0) return 0;
  return t.surface.row(static_cast<int>(sy))[sx];
}
// In surface coordinates.
inline std::uint8_t get_pixel(const Surface& s, int x, int y) {
  return Surface::inside(x, y) ? s.row(y)[x] : 0;
}

namespace detail {
struct PolygonEdge;
struct ActiveEdge;
}  // namespace detail

// The most points a filled polygon may have.
inline constexpr std::size_t kMaxPolygonPoints = 4096;

// Buffers a polygon fill needs, allocated once and reused.
class PolygonFiller {
 public:
  PolygonFiller();
  // Closed polygon: outline in pen (pattern and thickness apply), inside in
  // fill. A polygon of more than kMaxPolygonPoints points draws nothing
  // (the device refuses it with an error before it comes here).
  long fill(const Target& t, std::span<const Point> points, const Fill& fill, const Pen& pen);
  ~PolygonFiller();

 private:
  std::vector<detail::PolygonEdge> edges_;
  std::vector<detail::ActiveEdge> active_;
};

// Buffers a flood fill needs, allocated once and reused.
class FloodFiller {
 public:
  FloodFiller();
  // Fills the 4-connected region of non-border pixels around (x, y) within
  // the clip with fill. Nothing when the seed is outside the clip or has the
  // border colour.
  long fill(const Target& t, int x, int y, std::uint8_t border, const Fill& fill);

 private:
  // One bit per pixel: border colour, outside the clip or taken; a row's
  // bits are set from its pixels when the fill first comes to it.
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
// Reads through the origin; pixels off the surface are captured as 0 (the
// clip does not hide pixels). False (nothing written) when the buffer is
// smaller than image_size.
bool get_image(const Target& t, int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
enum class PutMode { copy, exclusive_or };
// Nothing when the image would begin left of the clip or above it, or end
// right of it, or the buffer is shorter than its header says; cut at the
// clip's bottom.
long put_image(const Target& t, int x, int y, std::span<const std::uint8_t> image, PutMode mode);

// An 8 x 8 glyph (bit 7 of row 0 is its top-left pixel), each pixel a
// scale x scale block, top-left at (x, y); only set pixels are written.
long glyph8x8(const Target& t, int x, int y, const std::uint8_t (&rows)[8], int scale,
              std::uint8_t color);
// The same glyph turned 90 degrees counter-clockwise: its top row becomes
// the left column, its left column the bottom row; the turned cell's
// bottom-left pixel is (x, bottom).
long glyph8x8_turned(const Target& t, int x, int bottom, const std::uint8_t (&rows)[8], int scale,
                     std::uint8_t color);

}  // namespace vga16::raster
