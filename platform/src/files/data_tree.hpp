// Where the data tree (the driver and font files under BP\BGI) lies when no setting names
// a directory for drive C.
#pragma once

#include <string>

namespace vga16::files {

// The installed tree beside the program (<bin>/../share/vga16/data) when it is there,
// otherwise the tree the build laid out.
std::string default_drive_c(const std::string& build_tree);

}  // namespace vga16::files
