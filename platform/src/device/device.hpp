// The graphics device's state between calls, whole: the mode and its pages,
// whether the device is open, the last result code, the drawing state a
// program sets (colours, styles, text, current position, the last arc, the
// palette) and the fonts loaded so far. The entry points of graphics.hpp live beside this header,
// one file per group: set-up and state (setup.cpp), outlines, fills, text,
// pixels and images; each goes in and out through call.hpp.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "device/aspect.hpp"
#include "device/mode_table.hpp"
#include "device/palette.hpp"
#include "fonts/fonts.hpp"
#include "graphics.hpp"
#include "raster/raster.hpp"
#include "surface/surface.hpp"

namespace vga16 {

// What the Set... operations change and every successful InitGraph,
// SetGraphMode and GraphDefaults set back, by assigning a fresh one: these
// initialisers are the defaults.
struct DrawingState {
  std::uint8_t color = 15;
  std::uint16_t line_pattern = raster::kSolidPattern;
  int thickness = 1;  // 1 or 3
  std::uint16_t fill_pattern = SolidFill;
  std::uint8_t fill_color = 15;
  std::uint16_t font = DefaultFont;
  std::uint16_t text_size = 1;  // 1-10, or 0: the user size
  int x = 0, y = 0;             // current position
  ArcCoordsType arc{};          // what GetArcCoords reports

  // Palette and colour table.
  PaletteEntries palette = kDefaultPalette;  // the colour number each value shows
  // Entry 0 as the palette operations last set it: what SetBkColor(0) shows.
  std::uint8_t palette_zero = kDefaultPalette[0];
  std::uint8_t background = 0;  // what GetBkColor gives
  ColourTable colour_table = kDefaultColourTable;

  // The viewport and the aspect ratio of circles.
  ViewPortType view{0, 0, kScreenWidth - 1, kScreenHeight - 1, true};
  std::uint16_t x_aspect = 10000, y_aspect = 10000;

  // Text layout: direction, justification, the user size (text_size 0).
  std::uint16_t text_direction = HorizDir;
  std::uint16_t text_horiz = LeftText, text_vert = TopText;
  std::uint16_t user_mult_x = 1, user_div_x = 1, user_mult_y = 1, user_div_y = 1;

  // Line style and write mode, fill cells (styles.cpp).
  std::uint16_t line_style = SolidLn;    // as given, for GetLineSettings
  std::uint16_t line_width = NormWidth;  // 0, 1 or 3 as given
  raster::WriteMode write_mode = raster::WriteMode::copy;
  raster::FillPattern fill_cells = raster::kSolidFill;  // of fill_pattern
  FillPatternType user_fill = raster::kSolidFill;       // UserFill's cells
};

inline constexpr int kUserFonts = 10;  // InstallUserFont's fonts 11-20

struct Device {
  // Modes and pages: drawing and reading go to the active page, the
  // displays show the visual one.
  std::int16_t mode = VGAHi;
  std::array<Surface, kMostPages> pages;
  int active_page = 0, visual_page = 0;
  // The text mode's mark: the screen shows the console's text (after
  // RestoreCrtMode, or from the start in a text program's window) until
  // SetGraphMode (or InitGraph) shows graphics again.
  bool text_shown = false;
  Surface& active() { return pages[active_page]; }
  Surface& visual() { return pages[visual_page]; }
  int lines() const { return kModes[mode].lines; }
  // Switches to mode m (valid): every page cleared, page 0 active and shown,
  // graphics shown and every setting at its default. Gives the pixels
  // cleared.
  long enter_mode(std::int16_t m);
  // Every setting as InitGraph leaves it in the mode in force.
  void set_defaults();

  bool initialised = false;
  bool ever_initialised = false;  // the screen has shown graphics at least once
  std::int16_t result = grOk;
  DrawingState state;

  std::filesystem::path driver_dir;
  // Stroked fonts by number (1-10, then the installed 11-20), loaded on
  // first use.
  std::array<fonts::StrokeFontPtr, 11 + kUserFonts> stroke_fonts;
  // The file names InstallUserFont registered, font 11 first.
  std::array<std::string, kUserFonts> user_font_files;
  int user_font_count = 0;
  raster::FloodFiller flood;
  raster::PolygonFiller polygon;

  // The screen of the mode in force, in surface coordinates.
  raster::Rect screen() const { return {0, 0, kScreenWidth - 1, lines() - 1}; }
  // Where the operations draw: the active page through the viewport, cut at
  // its edges when it clips, at the screen's otherwise.
  raster::Target target() {
    const ViewPortType& v = state.view;
    return {active(), v.Clip ? raster::Rect{v.X1, v.Y1, v.X2, v.Y2} : screen(), {v.X1, v.Y1}};
  }
  // A circle's radius down, by the aspect ratio.
  int circle_y_radius(int radius) const {
    return vga16::circle_y_radius(radius, state.x_aspect, state.y_aspect);
  }
  // The pen of lines, in the write mode; curves never exclusive-or.
  raster::Pen pen() const {
    return {state.color, state.line_pattern, state.thickness, state.write_mode};
  }
  // The outline of a filled shape: always copied.
  raster::Pen copy_pen() const { return {state.color, state.line_pattern, state.thickness}; }
  // The fill of the filled shapes: the fill style's cells in the fill colour.
  raster::Fill fill() const { return raster::Fill(state.fill_color, state.fill_cells); }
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
