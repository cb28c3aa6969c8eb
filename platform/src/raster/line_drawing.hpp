// The one-pixel and thick line used by every outline of the room.
#pragma once

#include "raster/plotter.hpp"
#include "raster/raster.hpp"

namespace vga16::raster::detail {

// A line from (x1, y1) to (x2, y2) in pen's colour, pattern and thickness;
// the pattern starts at (x1, y1). 64-bit coordinates so that thick offsets
// of extreme ints cannot overflow.
void draw_line(Plotter& p, long long x1, long long y1, long long x2, long long y2, const Pen& pen);

}  // namespace vga16::raster::detail
