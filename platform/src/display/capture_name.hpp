// Names for screenshots and recordings made from the window:
// <program>-<YYYYMMDD>-<HHMMSS><extension> in the current directory, with
// -2, -3, ... added when such a file already exists.
#pragma once

#include <ctime>
#include <string>

namespace vga16 {

std::string capture_name(const std::string& program, std::time_t when,
                         const std::string& extension);

}  // namespace vga16
