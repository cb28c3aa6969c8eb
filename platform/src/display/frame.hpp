// What the displays show: one frame of the screen, handed to them by the
// graphics device at their ticks. A frame is the visual surface's colour
// values, the 16 colours those values show, the lines its mode has (its top
// `lines` rows are the picture) and the rectangle whose values changed since
// the frame before. A value v shows colours[v & 15]; which
// colours those are (the background's among them) is the device's to say,
// so a display only looks them up.
//
// The pixels are the device's own and hold still only until it draws again:
// a display copies whatever it keeps of them.
#pragma once

#include <array>
#include <cstdint>

#include "surface/surface.hpp"

namespace vga16 {

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

using Colours = std::array<Rgb, 16>;

struct Frame {
  const std::uint8_t* pixels = nullptr;  // kScreenWidth x kScreenHeight, row by row
  Colours colours{};
  // The values changed since the frame before; colours that differ from the
  // frame before's change every pixel of their value besides.
  ChangedRect changed;
  int lines = kScreenHeight;  // 200, 350 or 480

  const std::uint8_t* row(int y) const { return pixels + y * kScreenWidth; }
};

}  // namespace vga16
