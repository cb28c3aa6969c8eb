// The 640 x 480 screen as colour values 0-15 and the rectangle changed
// since the displays last looked. What colour each value shows is the
// graphics device's palette, not the surface's.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace vga16 {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Inclusive bounds; empty when x1 > x2.
struct ChangedRect {
  int x1 = kScreenWidth, y1 = kScreenHeight, x2 = -1, y2 = -1;

  bool empty() const { return x1 > x2 || y1 > y2; }
  void clear() { *this = ChangedRect{}; }
  // Adds a rectangle already clipped to the screen.
  void add(int ax1, int ay1, int ax2, int ay2) {
    x1 = std::min(x1, ax1);
    y1 = std::min(y1, ay1);
    x2 = std::max(x2, ax2);
    y2 = std::max(y2, ay2);
  }
  void add_all() { add(0, 0, kScreenWidth - 1, kScreenHeight - 1); }
};

struct Surface {
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels{};
  ChangedRect changed;

  std::uint8_t* row(int y) { return pixels.data() + y * kScreenWidth; }
  const std::uint8_t* row(int y) const { return pixels.data() + y * kScreenWidth; }
  static bool inside(int x, int y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
  }
};

}  // namespace vga16
