// Line styles, the write mode of lines and the fill styles: what the pen
// and the fill of the other operations are made of.
#include <array>
#include <optional>

#include "device/call.hpp"
#include "device/device.hpp"
#include "graphics.hpp"

namespace vga16 {

namespace {

// The pattern of a line style, or nothing for a style that does not exist.
std::optional<std::uint16_t> style_pattern(std::uint16_t style, std::uint16_t own_pattern) {
  // Only UserBitLn uses own_pattern; the four built-in styles ignore it. A number with no case
  // gives nullopt, which SetLineStyle turns into grError.
  switch (style) {
    case SolidLn:
      return raster::kSolidPattern;
    case DottedLn:
      return raster::kDottedPattern;
    case CenterLn:
      return raster::kCenterPattern;
    case DashedLn:
      return raster::kDashedPattern;
    case UserBitLn:
      return own_pattern;
    default:
      return std::nullopt;
  }
}

// Zero is accepted besides the two named widths; SetLineStyle gives it a thickness of 1.
bool thickness_exists(std::uint16_t thickness) {
  return thickness == 0 || thickness == NormWidth || thickness == ThickWidth;
}

// The cells of fill styles 0 to 11, one byte per row from the top.
constexpr std::array<raster::FillPattern, 12> kFillStyles = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EmptyFill
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SolidFill
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LineFill
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LtSlashFill
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // SlashFill
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // BkSlashFill
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // LtBkSlashFill
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HatchFill
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHatchFill
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // InterleaveFill
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WideDotFill
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CloseDotFill
}};

// Makes a style current together with its cells and colour. The table is indexed unchecked, so
// style must not exceed UserFill, the one value that takes its cells from user_fill instead.
void select_fill(DrawingState& s, std::uint16_t style, int color) {
  s.fill_pattern = style;
  s.fill_cells = style == UserFill ? s.user_fill : kFillStyles[style];
  // Only the low four bits are kept: 17 is stored as 1, and -1 as 15.
  s.fill_color = static_cast<std::uint8_t>(color & 15);
}

}  // namespace

void SetLineStyle(std::uint16_t style, std::uint16_t pattern, std::uint16_t thickness) {
  Call call("SetLineStyle");
  DrawingState& s = call.device.state;
  const auto line_pattern = style_pattern(style, pattern);
  // Both values are checked before anything is stored, so one bad argument leaves the whole
  // previous style in force.
  if (line_pattern && thickness_exists(thickness)) {
    s.line_style = style;
    // The resolved pattern is stored, not the argument: after SolidLn with 0x1234, GetLineSettings
    // reports kSolidPattern.
    s.line_pattern = *line_pattern;
    // line_width keeps the caller's number for GetLineSettings, while thickness is derived from
    // it: 0 stays 0 here but gives a thickness of 1, and ThickWidth gives 3.
    s.line_width = thickness;
    s.thickness = thickness == ThickWidth ? 3 : 1;
  } else {
    call.device.result = grError;
  }
  call.end({style, pattern, thickness});
}

void GetLineSettings(LineSettingsType& settings) {
  Call call("GetLineSettings");
  const DrawingState& s = call.device.state;
  settings = {s.line_style, s.line_pattern, s.line_width};
  call.end({}, Returns{settings.LineStyle, settings.Pattern, settings.Thickness});
}

void SetWriteMode(int mode) {
  Call call("SetWriteMode");
  // Any other mode is ignored: the old one stays, and no grError is set here.
  if (mode == CopyPut || mode == XORPut)
    call.device.state.write_mode =
        mode == XORPut ? raster::WriteMode::exclusive_or : raster::WriteMode::copy;
  call.end({mode});
}

void SetFillStyle(std::uint16_t pattern, int color) {
  Call call("SetFillStyle");
  // This bound keeps select_fill inside its table. UserFill itself passes and brings back the
  // stored user pattern; a larger number leaves the current fill as it was.
  if (pattern <= UserFill)
    select_fill(call.device.state, pattern, color);
  else
    call.device.result = grError;
  call.end({pattern, color});
}

void SetFillPattern(const FillPatternType& pattern, int color) {
  Call call("SetFillPattern");
  DrawingState& s = call.device.state;
  // Must come before select_fill, which reads user_fill for UserFill; reversed, the previous
  // pattern would be the one in force.
  s.user_fill = pattern;
  select_fill(s, UserFill, color);
  call.end({pattern[0], pattern[1], pattern[2], pattern[3], pattern[4], pattern[5], pattern[6],
            pattern[7], color});
}

void GetFillPattern(FillPatternType& pattern) {
  Call call("GetFillPattern");
  // The stored user pattern, not the cells in use: selecting SolidFill does not change what is
  // returned here.
  pattern = call.device.state.user_fill;
  call.end({}, Returns{pattern[0], pattern[1], pattern[2], pattern[3], pattern[4], pattern[5],
                       pattern[6], pattern[7]});
}

void GetFillSettings(FillSettingsType& settings) {
  Call call("GetFillSettings");
  const DrawingState& s = call.device.state;
  // A user pattern shows up only as the number UserFill; its rows come from GetFillPattern. The
  // colour is the masked one, 0 to 15.
  settings = {s.fill_pattern, s.fill_color};
  call.end({}, Returns{settings.Pattern, settings.Color});
}

}  // namespace vga16
