// Names for screenshots and recordings made from the window:
// <program>-<YYYYMMDD>-<HHMMSS><extension> in the given directory (the
// current one when it is empty), with -2, -3, ... added when such a file
// already exists.
#pragma once

#include <ctime>
#include <string>

namespace vga16 {

std::string capture_name(const std::string& directory, const std::string& program, std::time_t when,
                         const std::string& extension);

}  // namespace vga16
