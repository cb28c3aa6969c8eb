// The modes of driver 9: the lines each shows and the pages it has. Every
// page is a whole 640 x 480 surface; a mode of fewer lines uses its top rows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "surface/surface.hpp"

namespace vga16 {

struct ModeInfo {
  int lines;
  int pages;
  std::string_view name;
};

inline constexpr std::array<ModeInfo, 3> kModes = {{
    {200, 4, "640 x 200 VGA"},
    {350, 2, "640 x 350 VGA"},
    {kScreenHeight, 1, "640 x 480 VGA"},
}};

inline constexpr int kMostPages = 4;

inline constexpr bool valid_mode(int mode) {
  return mode >= 0 && mode < static_cast<int>(kModes.size());
}

}  // namespace vga16
