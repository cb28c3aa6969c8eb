// Where the 640 x 480 screen goes in a window: the starting scale for a
// desktop, the picture's place in a window of any size (the largest
// whole-number scale that fits, centred, black borders around it), and the
// rows a mode of fewer lines is stretched to.
#pragma once

#include "surface/surface.hpp"

namespace vga16 {

struct PictureRect {
  int x, y, w, h;
  bool operator==(const PictureRect&) const = default;
};

// The largest whole scale whose window (with room for a title bar) fits a
// desktop area of usable_w x usable_h; at least 1.
int starting_scale(int usable_w, int usable_h);

// The picture inside an output of out_w x out_h pixels. Below one to one the
// picture shrinks to fit, keeping its aspect.
PictureRect fit_picture(int out_w, int out_h);

// Along one axis: picture pixel p (of `picture` pixels) shows screen pixel
// p * screen / picture (nearest neighbour). The picture pixels that show
// screen pixels from..to are first..first + count - 1; count may be 0 when
// the picture is smaller than the screen.
struct PixelRun {
  int first, count;
};
PixelRun picture_run(int from, int to, int screen, int picture);

// A mode of fewer lines is shown on all 480 rows of the screen, so that
// shapes keep their proportions: row r shows the mode's line
// r * lines / 480 (nearest neighbour, each line on 2 or 3 rows for 200
// lines, 1 or 2 for 350). The rows that show lines from..to.
inline int stretched_line(int row, int lines) {
  return row * lines / kScreenHeight;
}
inline PixelRun stretched_rows(int from, int to, int lines) {
  return picture_run(from, to, lines, kScreenHeight);
}

}  // namespace vga16
