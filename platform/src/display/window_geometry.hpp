// Where the 640 x 480 screen goes in a window: the starting scale for a
// desktop, and the picture's place in a window of any size (the largest
// whole-number scale that fits, centred, black borders around it).
#pragma once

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

}  // namespace vga16
