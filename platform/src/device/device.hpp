// The graphics device's state between calls: the screen, colours, styles,
// current position, last result code and the fonts loaded so far.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "fonts/fonts.hpp"
#include "graphics.hpp"
#include "raster/raster.hpp"
#include "surface/surface.hpp"

namespace vga16 {

struct Device {
  Surface surface;
  bool initialised = false;
  bool ever_initialised = false;  // the screen has shown graphics at least once
  std::int16_t result = grOk;

  std::uint8_t color = 15;
  std::uint16_t line_style = SolidLn;
  std::uint16_t line_pattern = 0xFFFF;
  int thickness = 1;
  std::uint16_t fill_pattern = SolidFill;
  std::uint8_t fill_color = 15;
  std::uint16_t font = DefaultFont;
  std::uint16_t text_size = 1;
  int x = 0, y = 0;  // current position
  ArcCoordsType arc{};

  std::filesystem::path driver_dir;
  // Stroked fonts by number (1, 2, 7, ...), loaded on first use.
  std::array<fonts::StrokeFontPtr, 11> stroke_fonts;
  raster::FloodFiller flood;
  raster::PolygonFiller polygon;

  // Where the operations draw: the whole screen, seen from its corner.
  raster::Target target() { return {surface, raster::kWholeScreen, {0, 0}}; }
  raster::Pen pen() const { return {color, line_pattern, thickness}; }
  void reset_state();
};

Device& device();

}  // namespace vga16
