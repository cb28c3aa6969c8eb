// The graphics device: a 640 x 480 screen of 16 colours (or 640 x 350 and
// 640 x 200 with more pages) and the drawing operations the programs call,
// with the state they keep between calls (colour, background, line, fill and
// text style, current position, palette, last result code).
//
// Coordinates are counted from the viewport's corner and clipped at its
// edges (or the screen's, when it does not clip), however far off they lie.
// Drawing before a successful InitGraph ends the program with
// "BGI Error: Graphics not initialized (use InitGraph)" and exit code 1.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "console.hpp"

namespace vga16 {

// InitGraph drivers and modes.
inline constexpr std::int16_t Detect = 0;
inline constexpr std::int16_t VGA = 9;
inline constexpr std::int16_t VGAHi = 2;
// The other modes of driver 9.
inline constexpr std::int16_t VGALo = 0;   // 640 x 200, 4 pages
inline constexpr std::int16_t VGAMed = 1;  // 640 x 350, 2 pages

// Result codes.
inline constexpr std::int16_t grOk = 0;
inline constexpr std::int16_t grNotDetected = -2;
inline constexpr std::int16_t grFileNotFound = -3;
inline constexpr std::int16_t grInvalidDriver = -4;
inline constexpr std::int16_t grNoLoadMem = -5;
inline constexpr std::int16_t grNoScanMem = -6;
inline constexpr std::int16_t grFontNotFound = -8;
inline constexpr std::int16_t grInvalidMode = -10;
inline constexpr std::int16_t grError = -11;
inline constexpr std::int16_t grIOerror = -12;
inline constexpr std::int16_t grInvalidFont = -13;
inline constexpr std::int16_t grInvalidFontNum = -14;
inline constexpr std::int16_t grInvalidVersion = -18;

// Styles.
inline constexpr std::uint16_t SolidLn = 0;
inline constexpr std::uint16_t DottedLn = 1;
inline constexpr std::uint16_t DashedLn = 3;
inline constexpr std::uint16_t NormWidth = 1;
inline constexpr std::uint16_t ThickWidth = 3;
inline constexpr std::uint16_t SolidFill = 1;
inline constexpr std::uint16_t DefaultFont = 0;
inline constexpr std::uint16_t TriplexFont = 1;
inline constexpr std::uint16_t SmallFont = 2;
inline constexpr std::uint16_t ScriptFont = 7;
inline constexpr std::uint16_t HorizDir = 0;

// PutImage modes.
inline constexpr std::uint16_t NormalPut = 0;
inline constexpr std::uint16_t XORPut = 1;

struct PointType {
  std::int16_t X, Y;
};
// The viewport: its corners on the screen, and whether drawing is cut at
// its edges.
struct ViewPortType {
  std::int16_t X1, Y1, X2, Y2;
  bool Clip;
};
struct ArcCoordsType {
  std::int16_t X, Y, XStart, YStart, XEnd, YEnd;
};

// The palette: the EGA colour number (0-63) each colour value shows; in
// SetAllPalette an entry of -1 keeps its colour.
struct PaletteType {
  std::uint8_t Size;
  std::int8_t Colors[16];
};

// A captured image: allocate ImageSize(...) bytes, hand it to GetImage.
using ImageBuffer = std::vector<std::uint8_t>;

// ---- Line styles, write mode and fill patterns -------------------------------
// (SolidFill and XORPut are above.)

inline constexpr std::uint16_t CenterLn = 2;
inline constexpr std::uint16_t UserBitLn = 4;
inline constexpr std::uint16_t CopyPut = 0;
inline constexpr std::uint16_t EmptyFill = 0;
inline constexpr std::uint16_t LineFill = 2;
inline constexpr std::uint16_t LtSlashFill = 3;
inline constexpr std::uint16_t SlashFill = 4;
inline constexpr std::uint16_t BkSlashFill = 5;
inline constexpr std::uint16_t LtBkSlashFill = 6;
inline constexpr std::uint16_t HatchFill = 7;
inline constexpr std::uint16_t XHatchFill = 8;
inline constexpr std::uint16_t InterleaveFill = 9;
inline constexpr std::uint16_t WideDotFill = 10;
inline constexpr std::uint16_t CloseDotFill = 11;
inline constexpr std::uint16_t UserFill = 12;

// An 8 x 8 fill pattern, one byte per row from the top; bit 7 is the left
// column. Patterns are aligned to the screen: pixel (x, y) takes bit
// 7 - x mod 8 of row y mod 8, a 1 the fill colour, a 0 value 0.
using FillPatternType = std::array<std::uint8_t, 8>;
struct LineSettingsType {
  std::uint16_t LineStyle, Pattern, Thickness;
};
struct FillSettingsType {
  std::uint16_t Pattern, Color;
};

// The line style, its pattern (bit 15 first) and the thickness as given.
void GetLineSettings(LineSettingsType& settings);
// CopyPut (the default) or XORPut for Line, LineTo, LineRel, Rectangle and
// DrawPoly: each pixel of the line becomes its value xor the colour, so the
// same line drawn twice leaves the screen as it was. Curves, fills and texts
// always copy. Another mode is ignored.
void SetWriteMode(int mode);
// Sets the UserFill pattern and selects it in color.
void SetFillPattern(const FillPatternType& pattern, int color);
// The UserFill pattern (all ones until SetFillPattern sets it).
void GetFillPattern(FillPatternType& pattern);
void GetFillSettings(FillSettingsType& settings);

// ---- Device ----------------------------------------------------------------

// driver 0 detects (driver 9, mode 2); 9 takes modes 0, 1 and 2. The driver file
// EGAVGA.BGI is read from dir, a DOS path such as "c:\bp\bgi".
void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view dir);
void CloseGraph();
// The last result code; reading it clears it.
std::int16_t GraphResult();
String GraphErrorMsg(std::int16_t code);
std::int16_t GetMaxX();
std::int16_t GetMaxY();

// ---- State -------------------------------------------------------------------

void ClearDevice();
// Colours are taken modulo 16.
void SetColor(int color);
std::uint16_t GetColor();
void SetBkColor(int color);
std::uint16_t GetBkColor();
// style 0 solid, 1 dotted, 2 centre, 3 dashed, 4 the pattern given (bit 15
// first); thickness 0 or 1 one pixel, 3 three pixels. Another style or
// thickness sets grError and changes nothing.
void SetLineStyle(std::uint16_t style, std::uint16_t pattern, std::uint16_t thickness);
// pattern 0-12 (the fill styles below); another sets grError and changes
// nothing.
void SetFillStyle(std::uint16_t pattern, int color);
// font 0 (8 x 8, each pixel a size x size block), the stroked fonts 1-10
// (see the text block below) and those InstallUserFont gives; direction
// HorizDir or VertDir (another sets grError and changes nothing); size 1-10
// (above 10 counts as 10), or UserCharSize (0): a stroked font at the size
// SetUserCharSize gave, the 8 x 8 font at size 1. A font that cannot be
// loaded sets its error code and selects font 0 size 1.
void SetTextStyle(std::uint16_t font, std::uint16_t direction, std::uint16_t size);

// ---- Outlines in the drawing colour ----------------------------------------

void Line(int x1, int y1, int x2, int y2);
void MoveTo(int x, int y);
void LineTo(int x, int y);
void Rectangle(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
// Degrees counter-clockwise from 3 o'clock, from start to end.
void Arc(int x, int y, int start_angle, int end_angle, int radius);
void GetArcCoords(ArcCoordsType& coords);
void Ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius);

// ---- Filled shapes -------------------------------------------------------------

void PieSlice(int x, int y, int start_angle, int end_angle, int radius);
void FillEllipse(int x, int y, int x_radius, int y_radius);
// The first n points of the list (closed automatically).
void FillPoly(int n, std::span<const PointType> points);
// The first n points of a list stored as x1, y1, x2, y2, ...
void FillPoly(int n, std::span<const std::int16_t> coordinates);
void Bar(int x1, int y1, int x2, int y2);
void FloodFill(int x, int y, int border);

// ---- Pixels, text, images --------------------------------------------------------

void PutPixel(int x, int y, int color);
// 0 off the screen.
std::uint16_t GetPixel(int x, int y);
// The text's box placed at (x, y) by the justification in force.
void OutTextXY(int x, int y, std::string_view cp866);
// Bytes needed to capture the rectangle; 0 above 65535.
std::uint16_t ImageSize(int x1, int y1, int x2, int y2);
// Captures nothing (and sets grError) when the buffer is too small.
void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
void PutImage(int x, int y, std::span<const std::uint8_t> image, std::uint16_t mode);

// ---- Viewport and current position ---------------------------------------------

// Every coordinate of every operation is counted from the viewport's top-left
// corner (x1, y1); with clip true drawing is cut at the rectangle
// x1..x2, y1..y2 (inclusive), with clip false only at the screen's edges.
// The position moves to (0, 0). Corners off the screen or in the wrong
// order set grError and change nothing. InitGraph sets the whole screen,
// clipped.
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void GetViewSettings(ViewPortType& viewport);
// The viewport's rectangle made 0 (clipped or not); the position to (0, 0).
void ClearViewPort();
// The current position, counted from the viewport's corner.
std::int16_t GetX();
std::int16_t GetY();
void MoveRel(int dx, int dy);
// A line from the position to the position plus (dx, dy), which becomes
// the position.
void LineRel(int dx, int dy);

// ---- More shapes ----------------------------------------------------------------

// The open polyline through the first n points, in the line style (closed
// only when the last point is the first). The position does not move.
void DrawPoly(int n, std::span<const PointType> points);
// The first n points of a list stored as x1, y1, x2, y2, ...
void DrawPoly(int n, std::span<const std::int16_t> coordinates);
// A pie slice of the ellipse of radii x_radius, y_radius, outlined and
// filled as PieSlice is.
void Sector(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius);
// Bar of the inside, the front outlined, and when depth > 0 the side's
// edges offset by (depth, -depth), with the top's when top is true.
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);
// Circle, Arc and PieSlice draw radius across and radius * x_asp / y_asp
// (rounded) down, so that circles look round on the screen; FillEllipse
// does so when its radii are equal. 10000 and 10000 on the 480-line
// screen. An aspect of 0 sets grError and changes nothing.
void GetAspectRatio(std::uint16_t& x_asp, std::uint16_t& y_asp);
void SetAspectRatio(std::uint16_t x_asp, std::uint16_t y_asp);

// ---- Text layout: justification, turned text, sizes, user fonts ----------------

inline constexpr std::uint16_t SansSerifFont = 3;
inline constexpr std::uint16_t GothicFont = 4;
inline constexpr std::uint16_t SmallScriptFont = 5;
inline constexpr std::uint16_t SimplexFont = 6;
inline constexpr std::uint16_t ComplexFont = 8;
inline constexpr std::uint16_t EuropeanFont = 9;
inline constexpr std::uint16_t BoldFont = 10;
inline constexpr std::uint16_t VertDir = 1;
inline constexpr std::uint16_t UserCharSize = 0;
inline constexpr std::uint16_t LeftText = 0;
inline constexpr std::uint16_t CenterText = 1;
inline constexpr std::uint16_t RightText = 2;
inline constexpr std::uint16_t BottomText = 0;
inline constexpr std::uint16_t TopText = 2;

struct TextSettingsType {
  std::uint16_t Font, Direction, CharSize, Horiz, Vert;
};

// Where the text's box lies from the point it is drawn at: horiz LeftText
// (its left column at x), CenterText (x - width div 2) or RightText (its
// last column at x - 1); vert TopText (its top row at y), CenterText
// (y - height div 2) or BottomText (its last row at y - 1). A vertical
// text's box is turned first. Another value sets grError and changes
// nothing. Default: LeftText, TopText.
void SetTextJustify(std::uint16_t horiz, std::uint16_t vert);
// Draws at the current position, which then moves on by TextWidth(s) when
// the text is horizontal and LeftText.
void OutText(std::string_view cp866);
// The box of s in the current font, size and direction before it is turned
// (a vertical text's box is TextHeight wide and TextWidth high).
std::uint16_t TextWidth(std::string_view cp866);
std::uint16_t TextHeight(std::string_view cp866);
// The user size, which this also selects: a stroked font's size-4 metrics
// times mult_x / div_x along the text and mult_y / div_y across it. A
// divisor of 0 sets grError and changes nothing.
void SetUserCharSize(std::uint16_t mult_x, std::uint16_t div_x, std::uint16_t mult_y,
                     std::uint16_t div_y);
void GetTextSettings(TextSettingsType& settings);
// Registers a stroked font file of the driver directory ("NAME" or
// "NAME.CHR") and gives its font number, 11 and up; the file is read when
// the font is first selected (a missing one is grFontNotFound then). A
// name already known gives its number again. More than 10 fonts, or a name
// that is not a plain file name, gives grError.
std::int16_t InstallUserFont(std::string_view name);

// ---- Palette and colour table ------------------------------------------------

// Each colour value shows the colour number of its palette entry, and each
// colour number (0-63) the red, green and blue (0-63 each) of its register
// in the colour table. A change shows at once on every pixel of that value.
// An index outside 0-15 or a colour number outside 0-63 sets grError and
// changes nothing.
void SetPalette(int index, int color);
// The first Size entries (at most 16); an entry of -1 keeps its colour.
void SetAllPalette(const PaletteType& palette);
void GetPalette(PaletteType& palette);
void GetDefaultPalette(PaletteType& palette);
std::int16_t GetPaletteSize();  // 16
std::uint16_t GetMaxColor();    // 15
// Levels above 63 keep their low six bits.
void SetRGBPalette(int color_number, int red, int green, int blue);

// ---- Modes and pages -----------------------------------------------------------

std::int16_t GetGraphMode();
std::int16_t GetMaxMode();  // 2
// 0 and 2 for driver 9; -1 and -1 for any other.
void GetModeRange(std::int16_t driver, std::int16_t& low_mode, std::int16_t& high_mode);
// "640 x 200 VGA", "640 x 350 VGA", "640 x 480 VGA"; empty for another mode.
String GetModeName(std::int16_t mode);
String GetDriverName();  // "EGAVGA"
// 9 and 2, or -2 and 0 where there is no graphics hardware.
void DetectGraph(std::int16_t& driver, std::int16_t& mode);
// Switches to mode, clears every page and restores GraphDefaults' settings;
// an invalid mode sets grInvalidMode and changes nothing.
void SetGraphMode(std::int16_t mode);
// Every setting as after InitGraph (palette and colour table included); the
// pixels stay.
void GraphDefaults();
// Shows the console's text screen; SetGraphMode shows graphics again.
void RestoreCrtMode();
// Drawing and reading go to page p / the screen shows page p; a page the
// mode lacks is ignored.
void SetActivePage(std::uint16_t page);
void SetVisualPage(std::uint16_t page);

}  // namespace vga16
