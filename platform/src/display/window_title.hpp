// The window's title: the program, the system, and the keys people look for.
#pragma once

#include <string>

namespace vga16 {

inline std::string window_title(const std::string& program) {
  return program + " - vga16 - F11 full screen, F12 screenshot";
}

}  // namespace vga16
