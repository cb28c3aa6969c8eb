// Checks of the files a run leaves behind: recordings and snapshots that decode whole, and no
// temporary file left over.
#pragma once

#include <gif_lib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/snapshot_read.hpp"

namespace vga16::testing {

// True when the GIF decodes whole with giflib and is 640 x 480 with at
// least one frame; *why says what failed.
inline bool gif_decodes(const std::filesystem::path& p, std::string* why) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(p.c_str(), &error);
  if (!gif) {
    *why = std::string("cannot open: ") + GifErrorString(error);
    return false;
  }
  const bool slurped = DGifSlurp(gif) == GIF_OK;
  if (!slurped) *why = std::string("cannot decode: ") + GifErrorString(gif->Error);
  const bool sized = gif->SWidth == 640 && gif->SHeight == 480 && gif->ImageCount > 0;
  if (slurped && !sized) *why = "not 640 x 480 with a frame";
  DGifCloseFile(gif, &error);
  return slurped && sized;
}

inline bool png_decodes(const std::filesystem::path& p, std::string* why) {
  try {
    Snapshot s = read_snapshot(p);
    if (s.width == 640 && s.height == 480) return true;
    *why = "not 640 x 480";
  } catch (const std::exception& e) {
    *why = e.what();
  }
  return false;
}

// Files whose names hold ".partial": what a run may never leave behind.
inline std::vector<std::string> partial_files(const std::filesystem::path& dir) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".partial") != std::string::npos)
      found.push_back(e.path().filename().string());
  return found;
}

}  // namespace vga16::testing
