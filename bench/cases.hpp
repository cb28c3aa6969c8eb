// The shapes every side of the benchmark draws: the same coordinates, sizes,
// angles, texts and starting pictures for our drawing core, for OpenCV and
// for the plain memory operations. Only data lives here; each side turns a
// case into its own calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster/raster.hpp"
#include "surface/surface.hpp"

namespace vga16::bench {

inline constexpr std::uint8_t kInk = 15;   // outlines and text
inline constexpr std::uint8_t kFill = 14;  // insides of filled shapes
// The patterned bars' cells: no row of them all ones or all zeros.
inline constexpr raster::FillPattern kBarPattern{0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B};

struct Segment {
  int x1, y1, x2, y2;
};

// A batch of lines drawn with one pen per benchmark iteration.
struct LineCase {
  std::string name;
  std::vector<Segment> segments;
  std::uint16_t pattern;  // raster::kSolidPattern or raster::kDottedPattern
  int thickness;          // 1 or 3
};

struct RectangleCase {
  std::string name;
  int x1, y1, x2, y2;
};

// Circles, arcs and ellipses: angles in degrees counter-clockwise from 3
// o'clock; start 0 and end 360 is the whole curve.
struct CurveCase {
  std::string name;
  int cx, cy, start_deg, end_deg, rx, ry, thickness;
};

struct PolygonCase {
  std::string name;
  std::vector<raster::Point> points;
};

struct BlockCase {
  std::string name;
  int x1, y1, x2, y2;  // inclusive
};

// A flood fill from a seed in a starting picture whose region is all 0 and
// bounded by kInk (or by the screen's edge).
struct FloodCase {
  std::string name;
  int seed_x, seed_y;
  void (*draw_scene)(Surface&);
};

// A w x h image captured at (src_x, src_y) from the image scene and put at
// (dst_x, dst_y).
struct ImageCase {
  std::string name;
  int src_x, src_y, w, h, dst_x, dst_y;
};

struct TextCase {
  std::string name;
  std::string text;
  bool stroked;  // false: the 8 x 8 font; true: the TRIP stroked font
  int size;
  int x, y;  // top-left
};

struct PixelCase {
  std::string name;
  std::vector<raster::Point> points;  // some of them off the screen
};

struct Cases {
  std::vector<LineCase> lines;
  std::vector<RectangleCase> rectangles;
  std::vector<CurveCase> circles, arcs, ellipses, filled_ellipses, pie_slices;
  std::vector<PolygonCase> polygons;
  // Open polylines (DrawPoly) and elliptic pie slices (Sector).
  std::vector<PolygonCase> polylines;
  std::vector<CurveCase> sectors;
  std::vector<BlockCase> bars;
  std::vector<FloodCase> floods;
  std::vector<ImageCase> images;
  std::vector<TextCase> texts;
  std::vector<TextCase> centred_texts;  // x, y: the point the box is centred on
  std::vector<PixelCase> pixels;
};

const Cases& cases();

// The picture images are captured from and put over: stripes of all 16
// colours under a few shapes, so that no row is uniform.
void draw_image_scene(Surface& s);

// Pixels at which two 640 x 480 one-byte-per-pixel pictures differ: the
// footprint of one operation, reported beside each timing so that both
// sides are seen to do the same amount of work.
long differing_pixels(const std::uint8_t* a, const std::uint8_t* b);

}  // namespace vga16::bench
