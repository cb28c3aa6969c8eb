// The one-pixel and thick line used by every outline of the room.
#pragma once

#include "raster/plotter.hpp"
#include "raster/raster.hpp"

namespace vga16::raster::detail {

// A line from (x1, y1) to (x2, y2), surface coordinates, in pen's colour,
// pattern, thickness and write mode; the pattern starts at (x1, y1).
// 64-bit coordinates so that thick offsets of extreme ints cannot overflow.
void draw_line(Plotter& p, long long x1, long long y1, long long x2, long long y2, const Pen& pen);

// The same line by the path every line can take: each of its one to three
// lines clipped on its own. draw_line takes it for lines that leave the
// clip; tests compare it with draw_line on lines that do not.
void draw_clipped_line(Plotter& p, long long x1, long long y1, long long x2, long long y2,
                       const Pen& pen);

}  // namespace vga16::raster::detail
