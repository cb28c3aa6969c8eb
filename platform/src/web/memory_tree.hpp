// The files of drive C built into a web program, in place of a directory on
// a host: each one's path on the page's drive (/C/BP/BGI/EGAVGA.BGI, ...)
// and its bytes. The build generates each program's table from the files it
// can load (web/tools/drive_c.cmake).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vga16::web {

struct MemoryFile {
  std::string_view path;
  std::span<const std::uint8_t> bytes;
};

std::span<const MemoryFile> drive_c_files();

}  // namespace vga16::web
