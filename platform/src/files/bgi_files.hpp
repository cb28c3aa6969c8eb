// The driver file and the stroked-font files of the driver directory.
//
// The driver file EGAVGA.BGI is our own small format: the line
// "VGA16 graphics driver", then "version 1", then anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "fonts/fonts.hpp"

namespace vga16::files {

// 0 when dir holds a valid driver file; otherwise the graphics result code:
// -3 missing, -4 not a driver file, -12 unreadable (a read that fails, or not
// a file that can be read: a directory, a device, a FIFO), -18 another
// version.
int check_driver(const std::filesystem::path& dir);

// Loads TRIP.CHR, LITT.CHR or TSCR.CHR from dir. On failure returns nullptr
// and sets *code: -8 missing, -13 not a font file, -12 unreadable.
fonts::StrokeFontPtr load_stroke_font(const std::filesystem::path& dir, std::string_view file,
                                      int* code);

// Gives the next bytes of a file into `buffer` (at most `size`): how many,
// 0 at its end, -1 when the read failed.
using ReadSome = std::function<long(std::uint8_t* buffer, std::size_t size)>;

// As above, on the file that `read_some` reads.
int check_driver_read(const ReadSome& read_some);
fonts::StrokeFontPtr load_stroke_font_read(const ReadSome& read_some, int* code);

}  // namespace vga16::files
