// The graphics device's state between calls, whole: the screen, whether the
// device is open, the last result code, the drawing state a program sets
// (colours, styles, text, current position, the last arc) and the fonts
// loaded so far. The entry points of graphics.hpp live beside this header,
// one file per group: set-up and state (setup.cpp), outlines, fills, text,
// pixels and images; each goes in and out through call.hpp.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>

#include "device/aspect.hpp"
#include "fonts/fonts.hpp"
#include "graphics.hpp"
#include "raster/raster.hpp"
#include "surface/surface.hpp"

namespace vga16 {

// What the Set... operations change and every successful InitGraph sets
// back, by assigning a fresh one: these initialisers are the defaults.
struct DrawingState {
  std::uint8_t color = 15;
  std::uint16_t line_pattern = raster::kSolidPattern;
  int thickness = 1;  // 1 or 3
  std::uint16_t fill_pattern = SolidFill;
  std::uint8_t fill_color = 15;
  std::uint16_t font = DefaultFont;
  std::uint16_t text_size = 1;  // 1-10
  int x = 0, y = 0;             // current position
  ArcCoordsType arc{};          // what GetArcCoords reports

  // The viewport and the aspect ratio of circles.
  ViewPortType view{0, 0, kScreenWidth - 1, kScreenHeight - 1, true};
  std::uint16_t x_aspect = 10000, y_aspect = 10000;
};

struct Device {
  Surface surface;  // its background (what value 0 shows) is set back to 0 with the state
  bool initialised = false;
  bool ever_initialised = false;  // the screen has shown graphics at least once
  std::int16_t result = grOk;
  DrawingState state;

  std::filesystem::path driver_dir;
  // Stroked fonts by number (1, 2, 7, ...), loaded on first use.
  std::array<fonts::StrokeFontPtr, 11> stroke_fonts;
  raster::FloodFiller flood;
  raster::PolygonFiller polygon;

  // Where the operations draw: the viewport, cut at its edges when it
  // clips, at the screen's otherwise.
  raster::Target target() {
    const ViewPortType& v = state.view;
    return {surface,
            v.Clip ? raster::Rect{v.X1, v.Y1, v.X2, v.Y2} : raster::kWholeScreen,
            {v.X1, v.Y1}};
  }
  // A circle's radius down, by the aspect ratio.
  int circle_y_radius(int radius) const {
    return vga16::circle_y_radius(radius, state.x_aspect, state.y_aspect);
  }
  raster::Pen pen() const { return {state.color, state.line_pattern, state.thickness}; }
  // The fill of the filled shapes: solid in the fill colour, the empty
  // pattern in the background value.
  raster::Fill fill() const { return raster::Fill(state.fill_pattern == 0 ? 0 : state.fill_color); }
};

inline Device& device() {
  static Device d;
  return d;
}

// An arc's centre and ends as GetArcCoords reports them, each clamped to
// 16 bits.
inline ArcCoordsType arc_coords(int x, int y, const raster::ArcEnds& ends) {
  auto clamp16 = [](long long v) {
    return static_cast<std::int16_t>(std::clamp<long long>(v, -32768, 32767));
  };
  return {clamp16(x),          clamp16(y),         clamp16(ends.x_start), clamp16(ends.y_start),
          clamp16(ends.x_end), clamp16(ends.y_end)};
}

}  // namespace vga16
