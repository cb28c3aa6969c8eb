// The graphics device: a 640 x 480 screen of 16 colours and the drawing
// operations the programs call, with the state they keep between calls
// (colour, background, line, fill and text style, current position, last
// result code).
//
// Coordinates are counted from the viewport's corner and clipped at its
// edges (or the screen's, when it does not clip), however far off they lie.
// Drawing before a successful InitGraph ends the program with
// "BGI Error: Graphics not initialized (use InitGraph)" and exit code 1.
#pragma once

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

// A captured image: allocate ImageSize(...) bytes, hand it to GetImage.
using ImageBuffer = std::vector<std::uint8_t>;

// ---- Device ----------------------------------------------------------------

// driver 0 detects; 9 with mode 2 is the 640 x 480 mode. The driver file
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
// first); another style sets grError and changes nothing. thickness 3 is
// thick, any other 1.
void SetLineStyle(std::uint16_t style, std::uint16_t pattern, std::uint16_t thickness);
void SetFillStyle(std::uint16_t pattern, int color);
// font 0 (8 x 8, each pixel a size x size block), 1 triplex, 2 small,
// 7 script; size 1-10 (0 counts as 1, above 10 as 10), a stroked font
// drawing the sizes above 4 as 4.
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

}  // namespace vga16
