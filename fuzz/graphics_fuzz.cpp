// Sequences of graphics calls with arbitrary arguments, over the whole
// interface: coordinates and radii anywhere in the 16-bit range (or, when the
// input's first byte asks for it, any int, radii excepted), viewports of any
// corners and clipping, every line, fill and text style, user patterns and
// fonts, both write modes, the palette and colour table, every mode and page,
// image buffers that are too short, damaged or made of the input's own bytes,
// and polygon counts that disagree with their lists.
//
// Besides the sanitizers, it checks what must hold after each call: no pixel
// changes outside the active page's viewport when it clips, nor outside the
// screen ever, nor on another page; a shape, a line or an 8 x 8 text changes
// none outside the box it was given (its corners, its radii, its justified
// box); a refused call (a result code set) changes no setting a program can
// read back, and a call within range is not refused; pixel values 0-15, and
// 0 off the screen; a pixel put is the pixel read; a line drawn twice in
// exclusive-or restores the page; a buffer of ImageSize bytes always takes
// its image, two exclusive-or puts restore the page, a copy put of a capture
// at its own place changes nothing and elsewhere lands as the rule of puts
// says; a flood fill paints its seed, and a patterned one the region of the
// solid fill; a bar paints its corner in the fill pattern; the mode calls
// leave every default.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/aspect.hpp"
#include "device/device.hpp"
#include "device/mode_table.hpp"
#include "device/palette.hpp"
#include "fuzz_input.hpp"
#include "graphics.hpp"
#include "graphics_watch.hpp"
#include "raster/raster.hpp"
#include "run/run.hpp"
#include "services/runtime.hpp"

namespace {

using vga16::fuzz::expect;
using vga16::fuzz::FuzzInput;
using vga16::fuzz::Reach;

void start_run_once() {
  static bool started = false;
  if (started) return;
  started = true;
  vga16::Settings s;
  s.video = vga16::VideoMode::headless;
  s.speed_factor = 0;
  s.start_time_s = 12 * 3600.0;
  s.keys = std::vector<vga16::console::ScriptKey>{};
  // The data tree's driver directory, with two fonts a program may install:
  // USER.CHR (a good one) and BAD.CHR (not a font), laid out by the build.
  s.drives['C'] = VGA16_FUZZ_DRIVE_C;
  vga16::start_run(std::move(s));
}

bool init_device() {
  std::int16_t driver = vga16::Detect, mode = 0;
  vga16::InitGraph(driver, mode, "c:\\bp\\bgi");
  return vga16::GraphResult() == vga16::grOk;
}

// Each input starts with no fonts installed.
void forget_user_fonts() {
  vga16::Device& d = vga16::device();
  d.user_font_count = 0;
  for (auto& file : d.user_font_files) file.clear();
  for (std::size_t f = 11; f < d.stroke_fonts.size(); ++f) d.stroke_fonts[f].reset();
}

// Within the lines of the mode in force, in surface coordinates.
bool on_screen(long long x, long long y) {
  return x >= 0 && x < vga16::kScreenWidth && y >= 0 && y < vga16::device().lines();
}

// A point given to a call, on the surface: through the viewport's corner,
// and whether a pixel drawn there shows (inside the viewport when it clips,
// on the screen otherwise).
struct Place {
  long long x, y;
  bool shown;
};

Place place(long long x, long long y) {
  const vga16::ViewPortType& v = vga16::device().state.view;
  const long long sx = v.X1 + x, sy = v.Y1 + y;
  const bool in_view = sx >= v.X1 && sx <= v.X2 && sy >= v.Y1 && sy <= v.Y2;
  return {sx, sy, on_screen(sx, sy) && (!v.Clip || in_view)};
}

// n pixels from p are all value 0.
bool all_zero(const std::uint8_t* p, std::size_t n) {
  static constexpr std::array<std::uint8_t, vga16::kScreenWidth * vga16::kScreenHeight> kZero{};
  return n == 0 || std::memcmp(p, kZero.data(), n) == 0;
}

// The 8 x 8 cells of fill styles 0 to 11, one byte per row from the top.
constexpr std::uint8_t kCells[12][8] = {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
                                        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                        {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
                                        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
                                        {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},
                                        {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},
                                        {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},
                                        {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
                                        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
                                        {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
                                        {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
                                        {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}};

// What a fill of these settings gives the surface's pixel (x, y): the fill
// colour where the style's cell has a 1 bit, value 0 where it has a 0.
std::uint8_t fill_value_with(const vga16::FillSettingsType& fill,
                             const vga16::FillPatternType& user, long long x, long long y) {
  const std::uint8_t* cells = fill.Pattern == vga16::UserFill ? user.data() : kCells[fill.Pattern];
  const bool set = (cells[y % 8] >> (7 - x % 8)) & 1;
  return set ? static_cast<std::uint8_t>(fill.Color) : 0;
}

// The same for the fill style in force.
std::uint8_t fill_value(long long x, long long y) {
  vga16::FillSettingsType fill{};
  vga16::GetFillSettings(fill);
  vga16::FillPatternType user{};
  vga16::GetFillPattern(user);
  return fill_value_with(fill, user, x, y);
}

// After InitGraph, SetGraphMode and GraphDefaults: every setting as the
// interface gives it at start, in the mode in force.
void expect_defaults() {
  using namespace vga16;
  const int lines = device().lines();
  ViewPortType v{};
  GetViewSettings(v);
  expect(v.X1 == 0 && v.Y1 == 0 && v.X2 == 639 && v.Y2 == lines - 1 && v.Clip,
         "the default viewport is the whole screen, clipped");
  expect(GetX() == 0 && GetY() == 0, "the default position is (0, 0)");
  expect(GetMaxY() == lines - 1, "GetMaxY follows the mode");
  PaletteType palette{}, start{};
  GetPalette(palette);
  GetDefaultPalette(start);
  expect(std::memcmp(palette.Colors, start.Colors, 16) == 0, "the default palette");
  expect(device().state.colour_table == kDefaultColourTable, "the default colour table");
  std::uint16_t x_asp = 0, y_asp = 0;
  GetAspectRatio(x_asp, y_asp);
  const auto round_aspect = std::lround(10000.0 * 4 / 3 * lines / 640);
  expect(x_asp == round_aspect && y_asp == 10000, "the mode's aspect ratio");
  LineSettingsType line{};
  GetLineSettings(line);
  expect(line.LineStyle == 0 && line.Pattern == 0xFFFF && line.Thickness == 1,
         "the default line style");
  FillSettingsType fill{};
  GetFillSettings(fill);
  expect(fill.Pattern == SolidFill && fill.Color == 15, "the default fill style");
  TextSettingsType text{};
  GetTextSettings(text);
  expect(text.Font == 0 && text.Direction == 0 && text.CharSize == 1 && text.Horiz == 0 &&
             text.Vert == 2,
         "the default text settings");
  expect(GetColor() == 15 && GetBkColor() == 0, "the default colours");
  expect(device().state.write_mode == raster::WriteMode::copy, "the default write mode");
}

// Font names InstallUserFont may be given: the two fonts of drive C that
// are not the device's, names of its own fonts, a missing file, and names
// that are not plain file names.
constexpr std::array<std::string_view, 10> kFontNames = {
    "USER", "user.chr", "BAD.CHR", "TRIP", "litt.CHR", "MISSING", "a\\b", "", "..", "C:USER"};

using Page = std::array<std::uint8_t, vga16::kScreenWidth * vga16::kScreenHeight>;

// Page-sized buffers, kept between inputs.
Page& page_copy(int which) {
  static std::array<Page, 3> copies;
  return copies[which];
}

class CallSequence {
 public:
  CallSequence(FuzzInput& in, vga16::fuzz::PageWatch& pages) : in_(in), pages_(pages) {
    wide_ = (in_.byte() & 1) != 0;
  }

  void run() {
    pages_.take();
    for (int calls = 0; calls < 64 && !in_.empty(); ++calls) one_call();
  }

 private:
  static constexpr int kCalls = 56;

  int coordinate() { return wide_ ? in_.int32() : in_.int16(); }
  int angle() { return wide_ ? in_.int32() : in_.int16(); }
  // Radii stay 16-bit: the programs' range. (A curve's walk takes time in
  // proportion to its radius, on the screen or not.)
  int radius() { return in_.int16(); }

  // One call, with what must hold around it. The call's code says where it
  // may draw (reach_), whether a result code it sets means it refused
  // (refusable_), and what it must have set.
  void one_call() {
    const vga16::Device& d = vga16::device();
    const vga16::ViewPortType view = d.state.view;
    const int active = d.active_page, lines = d.lines();
    vga16::GraphResult();
    const vga16::fuzz::ReadBack before = vga16::fuzz::read_back();
    reach_ = Reach::drawing;
    refusable_ = false;
    name_ = "a call";
    box_.reset();
    call(in_.byte() % kCalls);
    const std::int16_t code = vga16::GraphResult();
    if (box_) pages_.check_within(*box_, active, name_);
    pages_.check(reach_, view, active, lines, name_);
    if (refusable_ && code != vga16::grOk) {
      vga16::fuzz::ReadBack after = vga16::fuzz::read_back();
      // A font that cannot be had leaves the 8 x 8 font at size 1 in the
      // direction asked for.
      if (font_refused_) after.text = before.text;
      expect(after == before, "a refused call changes no setting");
    }
    font_refused_ = false;
    check_pixel(coordinate() & 1023, coordinate() & 511);
  }

  void call(int op) {
    using namespace vga16;
    switch (op) {
      case 0:
        clear_device();
        break;
      case 1:
        SetColor(in_.int16());
        reach_ = Reach::nothing;
        break;
      case 2:
        SetBkColor(in_.int16());
        reach_ = Reach::nothing;
        break;
      case 3: {
        const std::uint16_t style = in_.byte() % 6, pattern = in_.word(), t = in_.byte() % 5;
        SetLineStyle(style, pattern, t);
        setting("SetLineStyle", style <= 4 && (t == 0 || t == 1 || t == 3));
        break;
      }
      case 4: {
        const std::uint16_t pattern = in_.byte() % 13;
        SetFillStyle(pattern, in_.int16());
        setting("SetFillStyle", true);
        break;
      }
      case 5: {
        const std::uint16_t font = in_.byte() % 12, dir = in_.byte() % 2, size = in_.word();
        text_style(font, dir, size);
        break;
      }
      case 6: {
        const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
        Line(x1, y1, x2, y2);
        within("Line", x1, y1, x2, y2, true);
        break;
      }
      case 7: {
        const int x = coordinate(), y = coordinate();
        MoveTo(x, y);
        reach_ = Reach::nothing;
        break;
      }
      case 8: {
        const int x = coordinate(), y = coordinate();
        const long long from_x = device().state.x, from_y = device().state.y;
        LineTo(x, y);
        within("LineTo", from_x, from_y, x, y, true);
        break;
      }
      case 9: {
        const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
        Rectangle(x1, y1, x2, y2);
        within("Rectangle", x1, y1, x2, y2, true);
        break;
      }
      case 10: {
        const int x = coordinate(), y = coordinate(), r = radius();
        Circle(x, y, r);
        curve_within("Circle", x, y, r, aspect_y(r));
        break;
      }
      case 11: {
        const int x = coordinate(), y = coordinate(), a = angle(), b = angle(), r = radius();
        Arc(x, y, a, b, r);
        curve_within("Arc", x, y, r, aspect_y(r));
        ArcCoordsType coords{};
        GetArcCoords(coords);
        break;
      }
      case 12: {
        const int x = coordinate(), y = coordinate(), a = angle(), b = angle();
        const int rx = radius(), ry = radius();
        Ellipse(x, y, a, b, rx, ry);
        curve_within("Ellipse", x, y, rx, ry);
        break;
      }
      case 13: {
        const int x = coordinate(), y = coordinate(), a = angle(), b = angle(), r = radius();
        PieSlice(x, y, a, b, r);
        curve_within("PieSlice", x, y, r, aspect_y(r));
        break;
      }
      case 14: {
        const int x = coordinate(), y = coordinate(), rx = radius(), ry = radius();
        FillEllipse(x, y, rx, ry);
        curve_within("FillEllipse", x, y, rx, rx == ry ? aspect_y(ry) : ry);
        break;
      }
      case 15:
        fill_poly_points();
        break;
      case 16:
        fill_poly_coordinates();
        break;
      case 17:
        bar();
        break;
      case 18:
        flood_fill();
        break;
      case 19:
        put_and_get_pixel();
        break;
      case 20: {
        const int x = coordinate(), y = coordinate();
        const std::string_view text = in_.text(in_.byte() % 40);
        OutTextXY(x, y, text);
        text_within("OutTextXY", x, y, text);
        break;
      }
      case 21:
        capture_and_put_back();
        break;
      case 22:
        put_foreign_image();
        break;
      case 23:
        put_damaged_capture();
        break;
      case 24:
        GraphErrorMsg(in_.int16());
        GetMaxX();
        GetMaxY();
        GetColor();
        GetBkColor();
        reach_ = Reach::nothing;
        break;
      case 25: {
        // An InitGraph of any driver, mode and directory; a failure leaves
        // no device, so the sequence starts the device again.
        std::int16_t driver = in_.int16() % 12, mode = in_.int16() % 4;
        const std::string_view dir = in_.text(in_.byte() % 24);
        InitGraph(driver, mode, dir);
        if (GraphResult() != grOk) expect(init_device(), "the data tree's device starts again");
        expect_defaults();
        reach_ = Reach::device;
        break;
      }
      case 26:
        CloseGraph();
        expect(init_device(), "the device starts again after CloseGraph");
        expect_defaults();
        reach_ = Reach::device;
        break;
      case 27: {
        const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
        ImageSize(x1, y1, x2, y2);
        reach_ = Reach::nothing;
        break;
      }
      case 28:
        set_viewport();
        break;
      case 29:
        clear_viewport();
        break;
      case 30: {
        const int dx = coordinate(), dy = coordinate();
        MoveRel(dx, dy);
        reach_ = Reach::nothing;
        break;
      }
      case 31: {
        const int dx = coordinate(), dy = coordinate();
        const long long from_x = device().state.x, from_y = device().state.y;
        LineRel(dx, dy);
        within("LineRel", from_x, from_y, from_x + dx, from_y + dy, true);
        break;
      }
      case 32:
        out_text();
        break;
      case 33:
        draw_poly();
        break;
      case 34: {
        const int x = coordinate(), y = coordinate(), a = angle(), b = angle();
        const int rx = radius(), ry = radius();
        Sector(x, y, a, b, rx, ry);
        curve_within("Sector", x, y, rx, ry);
        break;
      }
      case 35: {
        const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
        const int depth = radius();
        Bar3D(x1, y1, x2, y2, depth, (in_.byte() & 1) != 0);
        // The back lies up and to the right by depth.
        const int back = std::max(depth, 0);
        within("Bar3D", std::min(x1, x2), std::min<long long>(y1, y2) - back,
               std::max<long long>(x1, x2) + back, std::max(y1, y2), true);
        break;
      }
      case 36: {
        const std::uint16_t x_asp = in_.word(), y_asp = in_.word();
        SetAspectRatio(x_asp, y_asp);
        setting("SetAspectRatio", x_asp != 0 && y_asp != 0);
        break;
      }
      case 37: {
        const int mode = in_.byte() % 3 == 2 ? in_.int16() : in_.byte() % 2;
        SetWriteMode(mode);
        setting("SetWriteMode", true);
        break;
      }
      case 38: {
        FillPatternType pattern{};
        for (auto& row : pattern) row = in_.byte();
        SetFillPattern(pattern, in_.int16());
        setting("SetFillPattern", true);
        break;
      }
      case 39: {
        const std::uint16_t pattern = in_.byte() % 16;
        SetFillStyle(pattern, in_.int16());
        setting("SetFillStyle", pattern <= UserFill);
        break;
      }
      case 40: {
        const std::uint16_t horiz = in_.byte() % 4, vert = in_.byte() % 4;
        SetTextJustify(horiz, vert);
        setting("SetTextJustify", horiz <= 2 && vert <= 2);
        break;
      }
      case 41: {
        // Mostly sizes a program would give; a whole word now and then.
        const bool words = (in_.byte() & 7) == 0;
        auto part = [&] { return words ? in_.word() : static_cast<std::uint16_t>(in_.byte() % 9); };
        const std::uint16_t mx = part(), dx = part(), my = part(), dy = part();
        SetUserCharSize(mx, dx, my, dy);
        setting("SetUserCharSize", dx != 0 && dy != 0);
        break;
      }
      case 42: {
        // Any font, installed ones and one past them included; sizes 0-11.
        const std::uint16_t font = in_.byte() % 22, dir = in_.byte() % 3, size = in_.byte() % 12;
        text_style(font, dir, size);
        break;
      }
      case 43: {
        const std::uint8_t pick = in_.byte();
        const std::string_view name =
            pick < 200 ? kFontNames[pick % kFontNames.size()] : in_.text(pick % 16);
        InstallUserFont(name);
        reach_ = Reach::nothing;
        break;
      }
      case 44: {
        const int index = in_.byte() % 18 - 1, colour = in_.byte() % 66 - 1;
        SetPalette(index, colour);
        setting("SetPalette", index >= 0 && index <= 15 && colour >= 0 && colour <= 63);
        break;
      }
      case 45:
        set_all_palette();
        break;
      case 46: {
        const int number = in_.byte() % 66 - 1;
        const int r = in_.int16(), g = in_.int16(), b = in_.int16();
        SetRGBPalette(number, r, g, b);
        setting("SetRGBPalette", number >= 0 && number <= 63);
        break;
      }
      case 47:
        set_graph_mode();
        break;
      case 48:
      case 49:
        set_page(op == 48);
        break;
      case 50:
        RestoreCrtMode();
        reach_ = Reach::nothing;
        break;
      case 51:
        GraphDefaults();
        expect_defaults();
        reach_ = Reach::nothing;
        break;
      case 52:
        exclusive_or_twice();
        break;
      case 53:
        readings();
        break;
      case 54:
        capture_and_put_elsewhere();
        break;
      case 55:
        flood_fill_as_solid();
        break;
    }
  }

  // A setting call: it draws nothing, and a refusal leaves every setting.
  // valid: the arguments are ones it must take (grOk) rather than refuse
  // (grError).
  void setting(const char* name, bool valid) {
    name_ = name;
    reach_ = Reach::nothing;
    refusable_ = true;
    const std::int16_t code = vga16::device().result;
    expect(code == (valid ? vga16::grOk : vga16::grError),
           valid ? "a setting within range is taken" : "a setting out of range is refused");
  }

  void text_style(std::uint16_t font, std::uint16_t dir, std::uint16_t size) {
    using namespace vga16;
    SetTextStyle(font, dir, size);
    name_ = "SetTextStyle";
    reach_ = Reach::nothing;
    refusable_ = true;
    const std::int16_t code = device().result;
    if (dir > VertDir) {
      expect(code == grError, "a direction above 1 is refused");
    } else if (code != grOk) {
      TextSettingsType t{};
      GetTextSettings(t);
      expect(t.Font == DefaultFont && t.CharSize == 1 && t.Direction == dir,
             "a font that cannot be had leaves the 8 x 8 font at size 1");
      font_refused_ = true;
    }
  }

  // The box a call given viewport corners x1, y1, x2, y2 must draw within
  // (set after the call, whose viewport it reads), with the line's
  // thickness around it when pen is true.
  void within(const char* name, long long x1, long long y1, long long x2, long long y2, bool pen) {
    using namespace vga16;
    name_ = name;
    LineSettingsType line{};
    GetLineSettings(line);
    const long long t = pen && line.Thickness == ThickWidth ? 1 : 0;
    const ViewPortType& v = device().state.view;
    box_ = fuzz::Box{v.X1 + std::min(x1, x2) - t, v.Y1 + std::min(y1, y2) - t,
                     v.X1 + std::max(x1, x2) + t, v.Y1 + std::max(y1, y2) + t};
  }

  // A curve of radii rx across and ry down lies within them of its centre
  // (what a negative radius draws is not checked).
  void curve_within(const char* name, long long x, long long y, long long rx, long long ry) {
    if (rx < 0 || ry < 0) return;
    within(name, x - rx, y - ry, x + rx, y + ry, true);
  }

  // A circle's radius down: radius * xAsp / yAsp, rounded.
  static long long aspect_y(long long radius) {
    std::uint16_t x_asp = 0, y_asp = 0;
    vga16::GetAspectRatio(x_asp, y_asp);
    const long long p = 2 * std::llabs(radius) * x_asp + y_asp;
    return (radius < 0 ? -1 : 1) * (p / (2LL * y_asp));
  }

  static std::vector<vga16::PointType> pairs(std::span<const std::int16_t> values) {
    std::vector<vga16::PointType> points(values.size() / 2);
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = {values[2 * i], values[2 * i + 1]};
    return points;
  }

  // A polygon lies within the box of its points.
  void points_within(const char* name, std::span<const vga16::PointType> points) {
    if (points.empty()) {
      name_ = name;
      box_ = vga16::fuzz::Box{0, 0, -1, -1};
      return;
    }
    long long x1 = points[0].X, y1 = points[0].Y, x2 = x1, y2 = y1;
    for (const auto& p : points) {
      x1 = std::min<long long>(x1, p.X);
      y1 = std::min<long long>(y1, p.Y);
      x2 = std::max<long long>(x2, p.X);
      y2 = std::max<long long>(y2, p.Y);
    }
    within(name, x1, y1, x2, y2, true);
  }

  // A text in the 8 x 8 font lies in its box, TextWidth x TextHeight (turned
  // when it runs upward) placed at (x, y) by the justification.
  void text_within(const char* name, long long x, long long y, std::string_view s) {
    using namespace vga16;
    TextSettingsType t{};
    GetTextSettings(t);
    if (t.Font != DefaultFont) return;
    const long long size = t.CharSize == UserCharSize ? 1 : t.CharSize;
    const long long along = 8 * size * static_cast<long long>(s.size()), across = 8 * size;
    const bool up = t.Direction == VertDir;
    const long long width = up ? across : along, height = up ? along : across;
    const long long left = t.Horiz == CenterText  ? x - width / 2
                           : t.Horiz == RightText ? x - width
                                                  : x;
    const long long top = t.Vert == CenterText   ? y - height / 2
                          : t.Vert == BottomText ? y - height
                                                 : y;
    within(name, left, top, left + width - 1, top + height - 1, false);
    if (s.empty()) box_ = fuzz::Box{0, 0, -1, -1};
  }

  // OutText draws at the position, which moves on by TextWidth only when the
  // text is horizontal and left-justified.
  void out_text() {
    using namespace vga16;
    const std::string_view text = in_.text(in_.byte() % 40);
    const long long x = device().state.x, y = device().state.y;
    const std::uint16_t width = TextWidth(text);
    OutText(text);
    text_within("OutText", x, y, text);
    TextSettingsType t{};
    GetTextSettings(t);
    const bool moves = t.Direction == HorizDir && t.Horiz == LeftText;
    expect(device().state.x == (moves ? std::min<long long>(x + width, INT_MAX) : x) &&
               device().state.y == y,
           "OutText moves the position by its width when horizontal and left-justified");
  }

  // The whole screen of the active page 0, the viewport kept, the position
  // at its corner.
  void clear_device() {
    using namespace vga16;
    name_ = "ClearDevice";
    reach_ = Reach::screen;
    const ViewPortType view = device().state.view;
    ClearDevice();
    expect(all_zero(device().active().pixels.data(),
                    static_cast<std::size_t>(device().lines()) * kScreenWidth),
           "ClearDevice clears the whole screen");
    const ViewPortType& v = device().state.view;
    expect(v.X1 == view.X1 && v.Y1 == view.Y1 && v.X2 == view.X2 && v.Y2 == view.Y2 &&
               v.Clip == view.Clip && GetX() == 0 && GetY() == 0,
           "ClearDevice keeps the viewport and puts the position at its corner");
  }

  void check_pixel(int x, int y) {
    const std::uint16_t v = vga16::GetPixel(x, y);
    expect(v <= 15, "GetPixel gives 0-15");
    const Place p = place(x, y);
    if (!on_screen(p.x, p.y)) expect(v == 0, "GetPixel gives 0 off the screen");
  }

  // Corners anywhere (off the screen, in the wrong order), or, for three
  // inputs in four, corners on the screen of the mode in order.
  void set_viewport() {
    using namespace vga16;
    name_ = "SetViewPort";
    const int lines = device().lines();
    int x1, y1, x2, y2;
    if (in_.byte() % 4 == 0) {
      x1 = coordinate();
      y1 = coordinate();
      x2 = coordinate();
      y2 = coordinate();
    } else {
      x1 = in_.word() % kScreenWidth;
      y1 = in_.word() % lines;
      x2 = x1 + in_.word() % (kScreenWidth - x1);
      y2 = y1 + in_.word() % (lines - y1);
    }
    const bool clip = (in_.byte() & 1) != 0;
    SetViewPort(x1, y1, x2, y2, clip);
    const bool valid =
        x1 >= 0 && y1 >= 0 && x1 <= x2 && y1 <= y2 && x2 < kScreenWidth && y2 < lines;
    setting("SetViewPort", valid);
    if (!valid) return;
    ViewPortType v{};
    GetViewSettings(v);
    expect(v.X1 == x1 && v.Y1 == y1 && v.X2 == x2 && v.Y2 == y2 && v.Clip == clip,
           "GetViewSettings gives the viewport set");
    expect(GetX() == 0 && GetY() == 0, "a new viewport puts the position at its corner");
  }

  void clear_viewport() {
    using namespace vga16;
    name_ = "ClearViewPort";
    reach_ = Reach::viewport;
    ClearViewPort();
    const ViewPortType& v = device().state.view;
    for (int y = v.Y1; y <= v.Y2; ++y)
      expect(all_zero(device().active().row(y) + v.X1, v.X2 - v.X1 + 1),
             "ClearViewPort leaves its viewport 0");
    expect(GetX() == 0 && GetY() == 0, "ClearViewPort puts the position at the corner");
  }

  void set_all_palette() {
    vga16::PaletteType palette{};
    palette.Size = in_.byte() % 20;
    const bool raw = (in_.byte() & 1) != 0;
    for (auto& c : palette.Colors)
      c = static_cast<std::int8_t>(raw ? in_.byte() : in_.byte() % 65 - 1);
    vga16::SetAllPalette(palette);
    bool valid = palette.Size <= 16;
    for (int i = 0; i < std::min<int>(palette.Size, 16); ++i)
      valid = valid && palette.Colors[i] >= -1 && palette.Colors[i] <= 63;
    setting("SetAllPalette", valid);
  }

  void set_graph_mode() {
    using namespace vga16;
    name_ = "SetGraphMode";
    const std::int16_t mode = static_cast<std::int16_t>(in_.int16() % 4);
    SetGraphMode(mode);
    const std::int16_t code = device().result;
    if (!valid_mode(mode)) {
      expect(code == grInvalidMode, "an invalid mode is refused");
      reach_ = Reach::nothing;
      refusable_ = true;
      return;
    }
    expect(code == grOk, "a valid mode is taken");
    reach_ = Reach::device;
    expect(GetGraphMode() == mode, "GetGraphMode gives the mode set");
    for (const Surface& page : device().pages)
      expect(all_zero(page.pixels.data(), page.pixels.size()), "SetGraphMode clears every page");
    expect_defaults();
  }

  void set_page(bool active) {
    using namespace vga16;
    name_ = active ? "SetActivePage" : "SetVisualPage";
    reach_ = Reach::nothing;
    const std::uint16_t page = in_.byte() % 6;
    Device& d = device();
    const int was = active ? d.active_page : d.visual_page;
    if (active)
      SetActivePage(page);
    else
      SetVisualPage(page);
    const int now = active ? d.active_page : d.visual_page;
    expect(now == (page < kModes[d.mode].pages ? page : was),
           "a page the mode has is taken, another ignored");
  }

  // Exclusive-or on, then the same line, rectangle, polyline or relative
  // line twice: the page is as it was.
  void exclusive_or_twice() {
    using namespace vga16;
    name_ = "exclusive-or line twice";
    SetWriteMode(XORPut);
    before_ = device().active().pixels;
    const int kind = in_.byte() % 5;
    const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
    std::vector<PointType> points(kind == 2 ? in_.byte() % 12 : 0);
    for (auto& p : points) {
      p.X = in_.int16();
      p.Y = in_.int16();
    }
    const int n = kind == 2 ? static_cast<std::int8_t>(in_.byte()) : 0;
    for (int twice = 0; twice < 2; ++twice) {
      switch (kind) {
        case 0:
          Line(x1, y1, x2, y2);
          break;
        case 1:
          Rectangle(x1, y1, x2, y2);
          break;
        case 2:
          DrawPoly(n, std::span<const PointType>(points));
          break;
        case 3:
          MoveTo(x1, y1);
          LineTo(x2, y2);
          break;
        case 4:
          MoveTo(x1, y1);
          LineRel(x2, y2);
          break;
      }
    }
    expect(device().active().pixels == before_,
           "a line drawn twice in exclusive-or restores the page");
  }

  // The calls that read state, which must draw nothing and give values in
  // their ranges.
  void readings() {
    using namespace vga16;
    name_ = "a reading";
    reach_ = Reach::nothing;
    const std::string_view text = in_.text(in_.byte() % 24);
    TextWidth(text);
    TextHeight(text);
    ViewPortType v{};
    GetViewSettings(v);
    expect(v.X1 >= 0 && v.X1 <= v.X2 && v.X2 < kScreenWidth && v.Y1 >= 0 && v.Y1 <= v.Y2 &&
               v.Y2 <= GetMaxY(),
           "the viewport lies on the screen");
    std::int16_t low = 0, high = 0;
    GetModeRange(in_.int16(), low, high);
    GetModeName(in_.int16());
    GetDriverName();
    std::int16_t driver = 0, mode = 0;
    DetectGraph(driver, mode);
    expect(driver == VGA && mode == VGAHi, "DetectGraph finds the VGA");
    expect(GetMaxMode() == 2 && GetMaxColor() == 15 && GetPaletteSize() == 16,
           "the device's fixed sizes");
    const std::int16_t m = GetGraphMode();
    expect(valid_mode(m) && GetMaxY() == kModes[m].lines - 1, "GetMaxY follows the mode");
  }

  void fill_poly_points() {
    const int n = static_cast<std::int8_t>(in_.byte());
    std::vector<vga16::PointType> points(in_.byte() % 24);
    for (auto& p : points) {
      p.X = in_.int16();
      p.Y = in_.int16();
    }
    vga16::FillPoly(n, std::span<const vga16::PointType>(points));
    points_within("FillPoly", std::span<const vga16::PointType>(points));
  }

  void fill_poly_coordinates() {
    const int n = static_cast<std::int8_t>(in_.byte());
    std::vector<std::int16_t> values(in_.byte() % 48);  // possibly an odd count
    for (auto& v : values) v = in_.int16();
    vga16::FillPoly(n, std::span<const std::int16_t>(values));
    points_within("FillPoly", pairs(values));
  }

  void draw_poly() {
    const int n = static_cast<std::int8_t>(in_.byte());
    if (in_.byte() & 1) {
      std::vector<vga16::PointType> points(in_.byte() % 24);
      for (auto& p : points) {
        p.X = in_.int16();
        p.Y = in_.int16();
      }
      vga16::DrawPoly(n, std::span<const vga16::PointType>(points));
      points_within("DrawPoly", std::span<const vga16::PointType>(points));
    } else {
      std::vector<std::int16_t> values(in_.byte() % 48);
      for (auto& v : values) v = in_.int16();
      vga16::DrawPoly(n, std::span<const std::int16_t>(values));
      points_within("DrawPoly", pairs(values));
    }
  }

  void bar() {
    const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
    vga16::Bar(x1, y1, x2, y2);
    within("Bar", x1, y1, x2, y2, false);
    const Place corner = place(std::min(x1, x2), std::min(y1, y2));
    if (corner.shown)
      expect(vga16::GetPixel(std::min(x1, x2), std::min(y1, y2)) == fill_value(corner.x, corner.y),
             "a bar paints its top-left corner in its pattern");
  }

  void flood_fill() {
    const int x = coordinate(), y = coordinate(), border = in_.int16();
    const Place seed = place(x, y);
    const bool seed_inside = seed.shown && vga16::GetPixel(x, y) != (border & 15);
    vga16::FloodFill(x, y, border);
    if (seed_inside)
      expect(vga16::GetPixel(x, y) == fill_value(seed.x, seed.y),
             "a flood fill paints its seed in its pattern");
  }

  // A flood fill in the fill style in force fills the region that a solid
  // fill fills, pixel for pixel, in the pattern's values. The region is
  // found by two solid fills from the same page in two colours that are not
  // the border: its pixels are those that took each.
  void flood_fill_as_solid() {
    using namespace vga16;
    name_ = "FloodFill";
    const int x = coordinate(), y = coordinate(), border = in_.int16() & 15;
    FillSettingsType fill{};
    GetFillSettings(fill);
    FillPatternType user{};
    GetFillPattern(user);
    Surface& page = device().active();
    before_ = page.pixels;
    FloodFill(x, y, border);
    patterned_ = page.pixels;
    const std::uint8_t c1 = (border + 1) & 15, c2 = (border + 2) & 15;
    page.pixels = before_;
    SetFillStyle(SolidFill, c1);
    FloodFill(x, y, border);
    expected_ = page.pixels;  // the first solid fill, for now
    page.pixels = before_;
    SetFillStyle(SolidFill, c2);
    FloodFill(x, y, border);
    for (std::size_t i = 0; i < page.pixels.size(); ++i) {
      const bool filled = expected_[i] == c1 && page.pixels[i] == c2;
      const int px = static_cast<int>(i % kScreenWidth), py = static_cast<int>(i / kScreenWidth);
      const std::uint8_t want = filled ? fill_value_with(fill, user, px, py) : before_[i];
      if (patterned_[i] != want) {
        std::fprintf(stderr, "graphics fuzz: pixel (%d, %d) is %d, a solid fill says %d\n", px, py,
                     patterned_[i], want);
        expect(false, "a patterned flood fill fills the solid fill's region");
      }
    }
    page.pixels = patterned_;
    if (fill.Pattern == UserFill)
      SetFillPattern(user, fill.Color);
    else
      SetFillStyle(fill.Pattern, fill.Color);
  }

  void put_and_get_pixel() {
    const int x = coordinate(), y = coordinate(), color = in_.int16();
    vga16::PutPixel(x, y, color);
    within("PutPixel", x, y, x, y, false);
    if (place(x, y).shown)
      expect(vga16::GetPixel(x, y) == (color & 15), "a pixel put is read back");
  }

  // A capture into a buffer of ImageSize bytes, then puts of it: exclusive-or
  // twice restores the page, a copy at its own place changes nothing, through
  // the viewport, clipped or not, wherever the capture lies.
  void capture_and_put_back() {
    using namespace vga16;
    const int x1 = in_.int16() % 700, y1 = in_.int16() % 520;
    const int x2 = in_.int16() % 700, y2 = in_.int16() % 520;
    const std::uint16_t size = ImageSize(x1, y1, x2, y2);
    if (size == 0) return;
    image_.assign(size, 0);
    GraphResult();
    GetImage(x1, y1, x2, y2, image_);
    expect(GraphResult() == grOk, "a buffer of ImageSize bytes takes its image");
    const int px = coordinate(), py = coordinate();
    before_ = device().active().pixels;
    PutImage(px, py, image_, XORPut);
    PutImage(px, py, image_, XORPut);
    expect(device().active().pixels == before_, "two exclusive-or puts restore the page");
    PutImage(std::min(x1, x2), std::min(y1, y2), image_, NormalPut);
    expect(device().active().pixels == before_, "a capture put back at its place changes nothing");
  }

  // A capture put (copy) somewhere else: the page is as the rule of puts
  // says, worked out here pixel by pixel from the page before. Nothing when
  // the image would begin left of the clip or above it or end right of it;
  // otherwise its rows down to the clip's bottom.
  void capture_and_put_elsewhere() {
    using namespace vga16;
    const int x1 = in_.int16() % 700, y1 = in_.int16() % 520;
    const int x2 = in_.int16() % 700, y2 = in_.int16() % 520;
    const int px = in_.int16() % 700, py = in_.int16() % 520;
    const std::uint16_t size = ImageSize(x1, y1, x2, y2);
    if (size == 0) return;
    image_.assign(size, 0);
    GetImage(x1, y1, x2, y2, image_);
    before_ = device().active().pixels;
    PutImage(px, py, image_, NormalPut);
    const ViewPortType& v = device().state.view;
    const int clip_x1 = v.Clip ? v.X1 : 0, clip_y1 = v.Clip ? v.Y1 : 0;
    const int clip_x2 = v.Clip ? v.X2 : kScreenWidth - 1;
    const int clip_y2 = v.Clip ? v.Y2 : device().lines() - 1;
    const int width = std::abs(x2 - x1) + 1, height = std::abs(y2 - y1) + 1;
    const int from_x = v.X1 + std::min(x1, x2), from_y = v.Y1 + std::min(y1, y2);
    const int to_x = v.X1 + px, to_y = v.Y1 + py;
    expected_ = before_;
    if (to_x >= clip_x1 && to_y >= clip_y1 && to_x + width - 1 <= clip_x2) {
      for (int j = 0; j < height && to_y + j <= clip_y2; ++j)
        for (int i = 0; i < width; ++i) {
          const int sx = from_x + i, sy = from_y + j;
          const bool captured = sx >= 0 && sx < kScreenWidth && sy >= 0 && sy < kScreenHeight;
          expected_[(to_y + j) * kScreenWidth + to_x + i] =
              captured ? before_[sy * kScreenWidth + sx] : 0;
        }
    }
    expect(device().active().pixels == expected_, "a copy put draws its image where the rule says");
  }

  // An image made of the input's own bytes, of any length and header.
  void put_foreign_image() {
    const auto bytes = in_.bytes(in_.word() % 600);
    const int x = coordinate(), y = coordinate();
    vga16::PutImage(x, y, bytes, in_.word() % 4);
  }

  // A real capture, cut short or with its header changed, or a buffer that
  // is too small for GetImage.
  void put_damaged_capture() {
    using namespace vga16;
    const int x1 = in_.int16() % 700, y1 = in_.int16() % 520;
    const int x2 = in_.int16() % 700, y2 = in_.int16() % 520;
    const std::uint16_t size = ImageSize(x1, y1, x2, y2);
    const std::size_t shorter = in_.word();
    image_.assign(size > shorter ? size - shorter : 0, 0);
    GraphResult();
    GetImage(x1, y1, x2, y2, image_);
    if (image_.size() < raster::image_size(x1, y1, x2, y2)) {
      expect(GraphResult() == grError, "a buffer too small for its image is refused");
      expect(all_zero(image_.data(), image_.size()), "a refused GetImage writes nothing");
    }
    if (image_.size() >= 4 && (in_.byte() & 1)) {
      image_[in_.byte() % 4] = in_.byte();
    }
    image_.resize(image_.size() > shorter ? image_.size() - shorter : image_.size());
    const int x = coordinate(), y = coordinate();
    PutImage(x, y, image_, in_.word() % 3);
    GraphResult();
  }

  FuzzInput& in_;
  bool wide_ = false;
  vga16::fuzz::PageWatch& pages_;
  Reach reach_ = Reach::drawing;
  bool refusable_ = false;
  bool font_refused_ = false;
  const char* name_ = "a call";
  std::optional<vga16::fuzz::Box> box_;  // where the call may draw, when it says
  std::vector<std::uint8_t> image_;
  // The active page before calls that must leave it as it was, and the page
  // a call must leave.
  Page& before_ = page_copy(0);
  Page& expected_ = page_copy(1);
  Page& patterned_ = page_copy(2);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  start_run_once();
  forget_user_fonts();
  if (!init_device()) {
    std::fprintf(stderr, "graphics fuzz: no device from %s\n", VGA16_FUZZ_DRIVE_C);
    std::abort();
  }
  FuzzInput in(data, size);
  try {
    static vga16::fuzz::PageWatch pages;  // kept: its copies are large
    CallSequence(in, pages).run();
  } catch (const vga16::run::ProgramEnd& end) {
    std::fprintf(stderr, "graphics fuzz: the program ended with code %d\n", end.exit_code);
    std::abort();
  }
  return 0;
}
