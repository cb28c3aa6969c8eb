// Small helpers for looking at a Surface in tests: the set pixels of a
// region as text rows ('#' set, '.' zero) and as a list of points.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "raster/raster.hpp"
#include "surface/surface.hpp"

namespace vga16::raster::testing {

using PointSet = std::set<std::pair<int, int>>;

// A surface on the heap (300 KB is too much for a test's stack).
inline std::unique_ptr<Surface> blank_surface() {
  return std::make_unique<Surface>();
}

// Rows of the w x h region at (x0, y0): '#' where the value is not 0.
inline std::vector<std::string> picture(const Surface& s, int x0, int y0, int w, int h) {
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + h; ++y) {
    std::string row;
    for (int x = x0; x < x0 + w; ++x) row += get_pixel(s, x, y) != 0 ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// Every non-zero pixel, relative to (ox, oy).
inline PointSet set_pixels(const Surface& s, int ox = 0, int oy = 0) {
  PointSet points;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (s.row(y)[x] != 0) points.insert({x - ox, y - oy});
  return points;
}

inline long count_value(const Surface& s, std::uint8_t v) {
  long n = 0;
  for (std::uint8_t p : s.pixels) n += p == v;
  return n;
}

}  // namespace vga16::raster::testing
