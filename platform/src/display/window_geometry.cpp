#include "display/window_geometry.hpp"

#include <algorithm>

#include "surface/surface.hpp"

namespace vga16 {
namespace {

// What window decorations usually take from the usable height.
constexpr int kTitleBarAllowance = 48;

}  // namespace

int starting_scale(int usable_w, int usable_h) {
  int by_width = usable_w / kScreenWidth;
  int by_height = (usable_h - kTitleBarAllowance) / kScreenHeight;
  return std::max(1, std::min(by_width, by_height));
}

PictureRect fit_picture(int out_w, int out_h) {
  int scale = std::min(out_w / kScreenWidth, out_h / kScreenHeight);
  int w, h;
  if (scale >= 1) {
    w = kScreenWidth * scale;
    h = kScreenHeight * scale;
  } else if (out_w * kScreenHeight <= out_h * kScreenWidth) {
    // Narrower than 4:3: the width decides.
    w = std::max(out_w, 1);
    h = std::max(w * kScreenHeight / kScreenWidth, 1);
  } else {
    h = std::max(out_h, 1);
    w = std::max(h * kScreenWidth / kScreenHeight, 1);
  }
  return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}

PixelRun picture_run(int from, int to, int screen, int picture) {
  // p shows from..to when from * picture <= p * screen < (to + 1) * picture.
  auto first_at_least = [&](int limit) { return (limit * picture + screen - 1) / screen; };
  int first = first_at_least(from);
  int end = std::min(first_at_least(to + 1), picture);
  return {first, std::max(end - first, 0)};
}

}  // namespace vga16
