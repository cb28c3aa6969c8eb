// The graphics operations of graphics.hpp: each checks the device, traces
// the call, draws with the raster into the screen and charges the clock.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "device/device.hpp"
#include "display/displays.hpp"
#include "files/bgi_files.hpp"
#include "files/data_tree.hpp"
#include "files/dos_path.hpp"
#include "graphics.hpp"
#include "run/run.hpp"
#include "services/runtime.hpp"
#include "trace/trace.hpp"

#ifndef VGA16_DEFAULT_DRIVE_C
// Used when the build does not define a host directory for drive C: the current directory of the
// process.
#define VGA16_DEFAULT_DRIVE_C "."
#endif

namespace vga16 {

Device& device() {
  static Device d;
  return d;
}

// Restores the drawing settings only. The result code, the loaded fonts and the pixels are left
// alone; InitGraph clears the screen and marks it changed itself.
void Device::reset_state() {
  color = 15;
  line_style = SolidLn;
  line_pattern = 0xFFFF;
  thickness = 1;
  fill_pattern = SolidFill;
  fill_color = 15;
  font = DefaultFont;
  text_size = 1;
  x = y = 0;
  arc = {};
  surface.background = 0;
}

namespace {

// Every operation but InitGraph, CloseGraph, GraphResult and GraphErrorMsg
// needs an initialised device; without one the program stops.
Device& active() {
  // Operations call this before tracing or drawing, so one that stops here leaves no trace line of
  // its own. Some, such as GetMaxX, call it for the check alone and ignore the reference.
  Device& d = device();
  if (!d.initialised) {
    console_text("BGI Error: Graphics not initialized (use InitGraph)");
    console_line_end();
    run::end_program(1);
  }
  return d;
}

void charge(Work work, long pixels) {
  runtime().clock.charge_drawing(work, pixels);
}

std::string ints(std::initializer_list<long long> values) {
  std::string s;
  for (long long v : values) s += trace_int(v);
  return s;
}

// Formats the numbers only when the trace is on. Callers run it before charge(), so that the line
// is written before the clock is charged for the call.
void trace(std::string_view name, std::initializer_list<long long> values) {
  if (tracing()) trace_call(name, ints(values));
}

std::string image_arg(std::span<const std::uint8_t> image) {
  auto dims = raster::image_dimensions(image);
  if (!dims) return " img?";
  return " img" + std::to_string(dims->x) + "x" + std::to_string(dims->y);
}

std::string drive_c() {
  return files::default_drive_c(VGA16_DEFAULT_DRIVE_C);
}

// The index is the font number that SetTextStyle receives, and the array's size is its upper
// limit: 10 is accepted, 11 is refused.
constexpr std::array<const char*, 11> kFontFiles = {"",         "TRIP.CHR", "LITT.CHR", "SANS.CHR",
                                                    "GOTH.CHR", "SCRI.CHR", "SIMP.CHR", "TSCR.CHR",
                                                    "LCOM.CHR", "EURO.CHR", "BOLD.CHR"};

}  // namespace

// ---- Device -----------------------------------------------------------------

void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view dir) {
  Device& d = device();
  // Both parameters are references that Detect overwrites, so the values passed in are saved for
  // the trace line, which shows them as arguments and the final ones as results.
  const std::int16_t driver_in = driver, mode_in = mode;
  // Every way out goes through here, so each attempt sets the result code and writes one trace
  // line. On failure the displays are stopped only if a device was open.
  auto finish = [&](std::int16_t code) {
    d.result = code;
    if (code != grOk && d.initialised) {
      // A failed InitGraph leaves no device, even after an earlier success.
      d.initialised = false;
      stop_displays();
    }
    if (tracing())
      trace_call("InitGraph", ints({driver_in, mode_in}) + trace_text(dir), ints({driver, mode}));
  };
  Runtime& r = runtime();
  if (r.settings.video == VideoMode::none) return finish(grNotDetected);
  // Detect picks the driver and mode for the caller. Otherwise the driver is judged before the
  // mode, so a wrong driver reports grNotDetected whatever the mode is.
  if (driver == Detect) {
    driver = VGA;
    mode = VGAHi;
  } else if (driver != VGA) {
    return finish(grNotDetected);
  } else if (mode != VGAHi) {
    return finish(grInvalidMode);
  }
  // Works on a copy, so the settings stay as they are. emplace() does nothing when the key exists,
  // which lets a configured drive C win over the default.
  auto drives = r.settings.drives;
  drives.emplace('C', drive_c());
  auto host_dir = files::resolve_dos_path(dir, drives);
  if (!host_dir) return finish(grFileNotFound);
  if (int code = files::check_driver(*host_dir); code != 0)
    return finish(static_cast<std::int16_t>(code));

  // All checks have passed by now: a failed InitGraph leaves the earlier directory and its fonts
  // in place. Dropping the fonts here cannot leave a selected font without data, because
  // reset_state() below goes back to DefaultFont.
  if (d.driver_dir != *host_dir) {
    // Fonts come from the driver directory: a new one has its own.
    for (auto& font : d.stroke_fonts) font.reset();
    d.driver_dir = *host_dir;
  }
  d.reset_state();
  raster::clear(d.target());
  // The whole screen is marked, so that the next frame carries all of it and not just what is
  // drawn from now on.
  d.surface.changed.add_all();
  d.initialised = true;
  d.ever_initialised = true;
  start_displays();  // the window opens at every InitGraph
  finish(grOk);
}

// Closing a closed device is traced but otherwise does nothing. The result code and drawing
// settings are kept.
void CloseGraph() {
  Device& d = device();
  if (tracing()) trace_call("CloseGraph", "");
  if (!d.initialised) return;
  d.initialised = false;
  stop_displays();
}

// Reading the code also resets it to grOk: after a failed InitGraph the first call gives the error
// and the second gives 0. A program that needs the value twice must keep it.
std::int16_t GraphResult() {
  Device& d = device();
  std::int16_t code = d.result;
  d.result = grOk;
  if (tracing()) trace_call("GraphResult", "", trace_int(code));
  return code;
}

// Only translates the number and leaves the stored result code untouched. A code outside the list
// still gets a text: -19 gives "Graphics error (-19)".
String GraphErrorMsg(std::int16_t code) {
  String s;
  switch (code) {
    case 0:
      s = "No error";
      break;
    case -1:
      s = "(BGI) graphics not installed";
      break;
    case -2:
      s = "Graphics hardware not detected";
      break;
    case -3:
      s = "Device driver file not found (EGAVGA.BGI)";
      break;
    case -4:
      s = "Invalid device driver file (EGAVGA.BGI)";
      break;
    case -5:
      s = "Not enough memory to load driver";
      break;
    case -6:
      s = "Out of memory in scan fill";
      break;
    case -7:
      s = "Out of memory in flood fill";
      break;
    case -8:
      s = "Font file not found";
      break;
    case -9:
      s = "Not enough memory to load font";
      break;
    case -10:
      s = "Invalid graphics mode for selected driver";
      break;
    case -11:
      s = "Graphics error";
      break;
    case -12:
      s = "Graphics I/O error";
      break;
    case -13:
      s = "Invalid font file";
      break;
    case -14:
      s = "Invalid font number";
      break;
    case -15:
      s = "Invalid device number";
      break;
    case -16:
      s = "Invalid driver";
      break;
    case -17:
      s = "Invalid version of file";
      break;
    case -18:
      s = "Invalid version";
      break;
    default:
      s = "Graphics error (" + std::to_string(code) + ")";
      break;
  }
  if (tracing()) trace_call("GraphErrorMsg", trace_int(code), trace_text(s));
  return s;
}

std::int16_t GetMaxX() {
  active();
  if (tracing()) trace_call("GetMaxX", "", trace_int(kScreenWidth - 1));
  return kScreenWidth - 1;
}

std::int16_t GetMaxY() {
  active();
  if (tracing()) trace_call("GetMaxY", "", trace_int(kScreenHeight - 1));
  return kScreenHeight - 1;
}

// ---- State --------------------------------------------------------------------

void ClearDevice() {
  Device& d = active();
  trace("ClearDevice", {});
  charge(Work::block, raster::clear(d.target()));
  // Only the current position goes back to the origin; colours, line style and font keep their
  // settings.
  d.x = d.y = 0;
}

void SetColor(int color) {
  Device& d = active();
  trace("SetColor", {color});
  // Keeps the low four bits, so any int lands in 0-15: 17 becomes 1 and -1 becomes 15.
  d.color = static_cast<std::uint8_t>(color & 15);
}

std::uint16_t GetColor() {
  Device& d = active();
  if (tracing()) trace_call("GetColor", "", trace_int(d.color));
  return d.color;
}

// No pixel is rewritten: the background is a setting of the surface that decides how value 0 is
// shown.
void SetBkColor(int color) {
  Device& d = active();
  trace("SetBkColor", {color});
  d.surface.background = static_cast<std::uint8_t>(color & 15);
  d.surface.changed.add_all();  // every value-0 pixel now shows the new colour
}

std::uint16_t GetBkColor() {
  Device& d = active();
  if (tracing()) trace_call("GetBkColor", "", trace_int(d.surface.background));
  return d.surface.background;
}

// The caller's pattern counts only for style 4. An unknown style sets grError and returns before
// line_style and thickness are assigned, so the previous line style stays whole.
void SetLineStyle(std::uint16_t style, std::uint16_t pattern, std::uint16_t thickness) {
  Device& d = active();
  trace("SetLineStyle", {style, pattern, thickness});
  switch (style) {
    case SolidLn:
      d.line_pattern = raster::kSolidPattern;
      break;
    case DottedLn:
      d.line_pattern = raster::kDottedPattern;
      break;
    case 2:
      d.line_pattern = 0xFC78;
      break;  // centre line
    case DashedLn:
      d.line_pattern = raster::kDashedPattern;
      break;
    case 4:
      d.line_pattern = pattern;
      break;  // the caller's own pattern
    default:
      d.result = grError;
      return;
  }
  d.line_style = style;
  // Two widths exist: ThickWidth gives 3 pixels, and any other value gives 1.
  d.thickness = thickness == ThickWidth ? 3 : 1;
}

void SetFillStyle(std::uint16_t pattern, int color) {
  Device& d = active();
  trace("SetFillStyle", {pattern, color});
  d.fill_pattern = pattern;
  d.fill_color = static_cast<std::uint8_t>(color & 15);
}

// Selects a font and loads it on first use. On failure it falls back to DefaultFont at size 1 and
// sets the result code, so a stroked font is selected only when its data is loaded; OutTextXY
// relies on that.
void SetTextStyle(std::uint16_t font, std::uint16_t direction, std::uint16_t size) {
  Device& d = active();
  trace("SetTextStyle", {font, direction, size});
  // Sizes outside 1-10 are pulled to the nearest end: 0 becomes 1 and 25 becomes 10.
  int size_used = std::clamp<int>(size, 1, 10);
  if (font == DefaultFont) {
    d.font = DefaultFont;
    d.text_size = static_cast<std::uint16_t>(size_used);
    return;
  }
  if (font >= kFontFiles.size()) {
    d.result = grInvalidFontNum;
    d.font = DefaultFont;
    d.text_size = 1;
    return;
  }
  // A loaded font stays in its slot and is reused until InitGraph changes the driver directory. A
  // failed load leaves the slot empty, so selecting that font again retries the file.
  if (!d.stroke_fonts[font]) {
    int code = 0;
    d.stroke_fonts[font] = files::load_stroke_font(d.driver_dir, kFontFiles[font], &code);
    if (!d.stroke_fonts[font]) {
      d.result = static_cast<std::int16_t>(code);
      d.font = DefaultFont;
      d.text_size = 1;
      return;
    }
  }
  d.font = font;
  d.text_size = static_cast<std::uint16_t>(size_used);
}

// ---- Outlines -------------------------------------------------------------------

void Line(int x1, int y1, int x2, int y2) {
  Device& d = active();
  trace("Line", {x1, y1, x2, y2});
  charge(Work::outline, raster::line(d.target(), x1, y1, x2, y2, d.pen()));
}

void MoveTo(int x, int y) {
  Device& d = active();
  trace("MoveTo", {x, y});
  d.x = x;
  d.y = y;
}

// The line starts at the old position, so the new one is stored after drawing. It is stored as
// given, even outside the screen, and the next LineTo continues from there.
void LineTo(int x, int y) {
  Device& d = active();
  trace("LineTo", {x, y});
  charge(Work::outline, raster::line(d.target(), d.x, d.y, x, y, d.pen()));
  d.x = x;
  d.y = y;
}

void Rectangle(int x1, int y1, int x2, int y2) {
  Device& d = active();
  trace("Rectangle", {x1, y1, x2, y2});
  charge(Work::outline, raster::rectangle(d.target(), x1, y1, x2, y2, d.pen()));
}

namespace {

// The coordinates are reported in 16 bits. Clamping keeps a far point on its own side: 40000
// becomes 32767, where a plain cast would wrap to -25536.
void remember_arc(Device& d, int x, int y, const raster::ArcEnds& ends) {
  auto clamp16 = [](long long v) {
    return static_cast<std::int16_t>(std::clamp<long long>(v, -32768, 32767));
  };
  d.arc = {clamp16(x),          clamp16(y),         clamp16(ends.x_start), clamp16(ends.y_start),
           clamp16(ends.x_end), clamp16(ends.y_end)};
}

}  // namespace

void Circle(int x, int y, int radius) {
  Device& d = active();
  trace("Circle", {x, y, radius});
  raster::Pen pen = d.pen();
  // Curves are drawn solid whatever SetLineStyle chose, but keep its thickness. The pen is a local
  // copy, so the device's pattern is still there for the next Line.
  pen.pattern = raster::kSolidPattern;
  charge(Work::outline, raster::ellipse_arc(d.target(), x, y, 0, 360, radius, radius, pen));
}

// Besides drawing, it keeps the centre and both end points for GetArcCoords. Ellipse and PieSlice
// replace the same record; Circle does not.
void Arc(int x, int y, int start_angle, int end_angle, int radius) {
  Device& d = active();
  trace("Arc", {x, y, start_angle, end_angle, radius});
  raster::Pen pen = d.pen();
  pen.pattern = raster::kSolidPattern;
  raster::ArcEnds ends{};
  charge(Work::outline,
         raster::ellipse_arc(d.target(), x, y, start_angle, end_angle, radius, radius, pen, &ends));
  remember_arc(d, x, y, ends);
}

// Gives the last remembered arc, or zeros if none was drawn since InitGraph reset the state.
void GetArcCoords(ArcCoordsType& coords) {
  Device& d = active();
  coords = d.arc;
  if (tracing())
    trace_call("GetArcCoords", "",
               ints({coords.X, coords.Y, coords.XStart, coords.YStart, coords.XEnd, coords.YEnd}));
}

void Ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius) {
  Device& d = active();
  trace("Ellipse", {x, y, start_angle, end_angle, x_radius, y_radius});
  raster::Pen pen = d.pen();
  pen.pattern = raster::kSolidPattern;
  raster::ArcEnds ends{};
  charge(Work::outline, raster::ellipse_arc(d.target(), x, y, start_angle, end_angle, x_radius,
                                            y_radius, pen, &ends));
  remember_arc(d, x, y, ends);
}

// ---- Filled shapes ------------------------------------------------------------------

namespace {

// The fill of the filled shapes: solid in the fill colour, the empty
// pattern in the background value.
raster::Fill fill_of(const Device& d) {
  return raster::Fill(d.fill_pattern == 0 ? 0 : d.fill_color);
}

raster::Pen outline_pen(const Device& d) {
  raster::Pen pen = d.pen();
  return pen;
}

}  // namespace

void PieSlice(int x, int y, int start_angle, int end_angle, int radius) {
  Device& d = active();
  trace("PieSlice", {x, y, start_angle, end_angle, radius});
  raster::Pen pen = outline_pen(d);
  pen.pattern = raster::kSolidPattern;
  raster::ArcEnds ends{};
  charge(Work::block, raster::pie_slice(d.target(), x, y, start_angle, end_angle, radius,
                                        fill_of(d), pen, &ends));
  remember_arc(d, x, y, ends);
}

void FillEllipse(int x, int y, int x_radius, int y_radius) {
  Device& d = active();
  trace("FillEllipse", {x, y, x_radius, y_radius});
  raster::Pen pen = outline_pen(d);
  pen.pattern = raster::kSolidPattern;
  charge(Work::block, raster::fill_ellipse(d.target(), x, y, x_radius, y_radius, fill_of(d), pen));
}

namespace {

constexpr std::size_t kMaxPolygonPoints = raster::kMaxPolygonPoints;

// A polygon of more points than the raster fills is refused whole: an
// error, nothing drawn.
void fill_points(Device& d, std::size_t count, std::span<const raster::Point> points) {
  if (count > kMaxPolygonPoints) {
    d.result = grNoScanMem;
    return;
  }
  charge(Work::block, d.polygon.fill(d.target(), points, fill_of(d), outline_pen(d)));
}

std::string point_values(std::span<const raster::Point> points) {
  std::string s;
  for (const auto& p : points) s += trace_int(p.x) + trace_int(p.y);
  return s;
}

}  // namespace

// The trace shows n as passed, followed by the points really taken. With n = 5 and three points in
// the list, three are used; a negative n gives none.
void FillPoly(int n, std::span<const PointType> points) {
  Device& d = active();
  // Never read past the list handed over, whatever n says.
  const std::size_t given = std::min(static_cast<std::size_t>(std::max(n, 0)), points.size());
  const std::size_t count = std::min(given, kMaxPolygonPoints);
  // Static, so the array takes no stack space. Each call overwrites it, and `list` only points
  // into it, so the points must not be kept beyond the call.
  static std::array<raster::Point, kMaxPolygonPoints> buffer;
  for (std::size_t i = 0; i < count; ++i) buffer[i] = {points[i].X, points[i].Y};
  std::span<const raster::Point> list(buffer.data(), count);
  if (tracing()) trace_call("FillPoly", trace_int(n) + point_values(list));
  fill_points(d, given, list);
}

// Takes the same polygon as a flat list of x, y pairs. A trailing odd number is ignored: seven
// values make three points.
void FillPoly(int n, std::span<const std::int16_t> coordinates) {
  Device& d = active();
  const std::size_t given =
      std::min(static_cast<std::size_t>(std::max(n, 0)), coordinates.size() / 2);
  const std::size_t count = std::min(given, kMaxPolygonPoints);
  static std::array<raster::Point, kMaxPolygonPoints> buffer;
  for (std::size_t i = 0; i < count; ++i) buffer[i] = {coordinates[2 * i], coordinates[2 * i + 1]};
  std::span<const raster::Point> list(buffer.data(), count);
  if (tracing()) trace_call("FillPoly", trace_int(n) + point_values(list));
  fill_points(d, given, list);
}

void Bar(int x1, int y1, int x2, int y2) {
  Device& d = active();
  trace("Bar", {x1, y1, x2, y2});
  charge(Work::block, raster::bar(d.target(), x1, y1, x2, y2, fill_of(d)));
}

void FloodFill(int x, int y, int border) {
  Device& d = active();
  trace("FloodFill", {x, y, border});
  charge(Work::flood,
         d.flood.fill(d.target(), x, y, static_cast<std::uint8_t>(border & 15), fill_of(d)));
}

// ---- Pixels, text, images ------------------------------------------------------------

void PutPixel(int x, int y, int color) {
  Device& d = active();
  trace("PutPixel", {x, y, color});
  charge(Work::outline, raster::put_pixel(d.target(), x, y, static_cast<std::uint8_t>(color & 15)));
}

std::uint16_t GetPixel(int x, int y) {
  Device& d = active();
  // The pixel is read before the trace line is written, because the line includes its value. The
  // clock is then charged for an outline call of zero pixels.
  std::uint16_t v = raster::get_pixel(d.target(), x, y);
  if (tracing()) trace_call("GetPixel", ints({x, y}), trace_int(v));
  charge(Work::outline, 0);
  return v;
}

void OutTextXY(int x, int y, std::string_view cp866) {
  Device& d = active();
  if (tracing()) trace_call("OutTextXY", ints({x, y}) + trace_text(cp866));
  // A null pointer stands for the built-in font. Otherwise the slot is filled, since SetTextStyle
  // selects a stroked font only after loading it.
  const fonts::StrokeFont* font = d.font == DefaultFont ? nullptr : d.stroke_fonts[d.font].get();
  charge(Work::outline, fonts::draw_text(d.target(), x, y, cp866, font, d.text_size, d.color));
}

std::uint16_t ImageSize(int x1, int y1, int x2, int y2) {
  active();
  std::uint32_t size = raster::image_size(x1, y1, x2, y2);
  // The result has 16 bits, so a larger size is reported as 0. A plain cast would turn 70000 into
  // 4464, a believable but far too small buffer size.
  auto v = static_cast<std::uint16_t>(size > 65535 ? 0 : size);
  if (tracing()) trace_call("ImageSize", ints({x1, y1, x2, y2}), trace_int(v));
  return v;
}

void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
  Device& d = active();
  // The copy is made before tracing, because the trace line reads the image's dimensions from the
  // filled buffer. A failure sets grError and traces " img?" instead.
  bool ok = raster::get_image(d.target(), x1, y1, x2, y2, buffer);
  if (!ok) d.result = grError;
  if (tracing())
    trace_call("GetImage", ints({x1, y1, x2, y2}) + (ok ? image_arg(buffer) : " img?"));
  // In 64 bits: the corners may be any ints.
  const long long w = std::llabs(static_cast<long long>(x2) - x1) + 1;
  const long long h = std::llabs(static_cast<long long>(y2) - y1) + 1;
  long pixels = ok ? static_cast<long>(w * h) : 0;
  charge(Work::block, pixels);
}

void PutImage(int x, int y, std::span<const std::uint8_t> image, std::uint16_t mode) {
  Device& d = active();
  if (tracing()) trace_call("PutImage", ints({x, y}) + image_arg(image) + trace_int(mode));
  auto put_mode = mode == XORPut ? raster::PutMode::exclusive_or : raster::PutMode::copy;
  charge(Work::block, raster::put_image(d.target(), x, y, image, put_mode));
}

}  // namespace vga16
