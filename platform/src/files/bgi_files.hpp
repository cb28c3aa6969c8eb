// The driver file and the stroked-font files of the driver directory.
//
// The driver file EGAVGA.BGI is our own small format: the line
// "VGA16 graphics driver", then "version 1", then anything.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "fonts/fonts.hpp"

namespace vga16::files {

// 0 when dir holds a valid driver file; otherwise the graphics result code:
// -3 missing, -4 not a driver file, -12 unreadable, -18 another version.
int check_driver(const std::filesystem::path& dir);

// Loads TRIP.CHR, LITT.CHR or TSCR.CHR from dir. On failure returns nullptr
// and sets *code: -8 missing, -13 not a font file, -12 unreadable.
fonts::StrokeFontPtr load_stroke_font(const std::filesystem::path& dir, std::string_view file,
                                      int* code);

}  // namespace vga16::files
