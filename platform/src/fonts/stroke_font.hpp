// The in-memory form of a stroked font: per code its advance and its strokes
// (open polylines) in font units, held in two flat arrays so that drawing
// walks them without allocating.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fonts/fonts.hpp"

namespace vga16::fonts {

inline constexpr int kStrokeSizeCount = 4;  // sizes 1-4

struct StrokePoint {
  std::int8_t x, y;  // font units; x from the glyph's left edge, y down from the cap line
};

// One polyline: point_count points from points[first_point]; a single
// point is a dot.
struct StrokePath {
  std::uint32_t first_point;
  std::uint16_t point_count;
};

struct StrokeGlyph {
  bool defined = false;  // an undefined code draws nothing and advances 0
  std::uint8_t advance = 0;
  std::uint32_t first_path = 0;
  std::uint16_t path_count = 0;
};

class StrokeFont {
 public:
  std::string name;
  int height = 0;  // font units from the cap line down to the baseline
  // Font units from the baseline down to the lowest point of any glyph (0
  // when none goes below it).
  int descent = 0;
  // Pixels that height stands for at sizes 1-4.
  std::array<int, kStrokeSizeCount> size_pixels{};
  std::array<StrokeGlyph, 256> glyphs{};
  std::vector<StrokePath> paths;
  std::vector<StrokePoint> points;
};

}  // namespace vga16::fonts
