// Draws every operation of the graphics device once, each in a labelled cell
// of a 4 x 4 grid, and waits for a key. Run headless with a snapshot to see
// them all at once:
//
//   VGA16_VIDEO=headless VGA16_SNAPSHOT=operations.png ./run operations
//
// The cells, left to right and top to bottom: lines in all eight octants;
// rectangles solid, dotted, dashed and thick; circles r 1-5 and thick ones;
// arcs (the upper half 360..180, one through 0 degrees closed by its chord
// from GetArcCoords); ellipses whole and in part; pie slices; filled
// ellipses; a filled polygon from points and one from a coordinate list;
// bars; flood fill of a ring between two circles; pixels put and read back;
// the 8 x 8 font at sizes 1 and 2 with Cyrillic letters; the three stroked
// fonts; an image captured and put copied and exclusive-ored (twice, which
// restores); the state read back and a font that fails to load; colours
// above 15 and far-off coordinates, which are clipped.
// Last the background is set to blue, which every value-0 pixel shows.
#include "graphics.hpp"

using namespace vga16;

std::int16_t Driver, Mode;
std::int16_t CellW, CellH;
ImageBuffer Picture;

void Label(int col, int row, std::string_view text) {
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetColor(7);
  OutTextXY(col * CellW + 4, row * CellH + CellH - 11, text);
}

int Left(int col) {
  return col * CellW;
}
int Top(int row) {
  return row * CellH;
}

void DrawLines(int col, int row) {
  const int cx = Left(col) + 80, cy = Top(row) + 50;
  // One end in each octant, drawn from the centre.
  const int ends[8][2] = {{40, 15},   {15, 40},   {-15, 40}, {-40, 15},
                          {-40, -15}, {-15, -40}, {15, -40}, {40, -15}};
  for (int i = 0; i < 8; ++i) {
    SetColor(9 + i % 7);
    Line(cx, cy, cx + ends[i][0], cy + ends[i][1]);
  }
  SetColor(15);
  MoveTo(Left(col) + 10, Top(row) + 100);
  LineTo(Left(col) + 30, Top(row) + 90);
  LineTo(Left(col) + 50, Top(row) + 100);
  Label(col, row, "Line LineTo");
}

void DrawRectangles(int col, int row) {
  const std::uint16_t styles[3] = {SolidLn, DottedLn, DashedLn};
  for (int i = 0; i < 3; ++i) {
    SetLineStyle(styles[i], 0, NormWidth);
    SetColor(10 + i);
    Rectangle(Left(col) + 8 + i * 50, Top(row) + 8, Left(col) + 48 + i * 50, Top(row) + 48);
  }
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(14);
  Rectangle(Left(col) + 20, Top(row) + 60, Left(col) + 140, Top(row) + 98);
  SetLineStyle(DottedLn, 0, ThickWidth);
  SetColor(13);
  Rectangle(Left(col) + 40, Top(row) + 70, Left(col) + 120, Top(row) + 88);
  SetLineStyle(SolidLn, 0, NormWidth);
  Label(col, row, "Rectangle styles");
}

void DrawCircles(int col, int row) {
  SetColor(11);
  for (int r = 1; r <= 5; ++r) Circle(Left(col) + 12 + (r - 1) * 16, Top(row) + 14, r);
  SetColor(15);
  Circle(Left(col) + 45, Top(row) + 65, 30);
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(12);
  Circle(Left(col) + 115, Top(row) + 65, 30);
  SetLineStyle(SolidLn, 0, NormWidth);
  Label(col, row, "Circle r1-5, thick");
}

void DrawArcs(int col, int row) {
  ArcCoordsType ends;
  SetColor(14);
  Arc(Left(col) + 40, Top(row) + 60, 360, 180, 30);
  SetColor(10);
  Arc(Left(col) + 115, Top(row) + 50, 150, 10, 30);
  GetArcCoords(ends);
  SetColor(12);
  Line(ends.XStart, ends.YStart, ends.XEnd, ends.YEnd);
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(9);
  Arc(Left(col) + 40, Top(row) + 70, 200, 340, 25);
  SetLineStyle(SolidLn, 0, NormWidth);
  Label(col, row, "Arc, chord");
}

void DrawEllipses(int col, int row) {
  SetColor(13);
  Ellipse(Left(col) + 80, Top(row) + 30, 0, 360, 70, 20);
  SetColor(11);
  Ellipse(Left(col) + 45, Top(row) + 75, 45, 270, 35, 20);
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(14);
  Ellipse(Left(col) + 120, Top(row) + 75, 0, 360, 25, 18);
  SetLineStyle(SolidLn, 0, NormWidth);
  Label(col, row, "Ellipse");
}

void DrawPieSlices(int col, int row) {
  SetColor(15);
  SetFillStyle(SolidFill, 4);
  PieSlice(Left(col) + 45, Top(row) + 50, 30, 300, 35);
  SetFillStyle(SolidFill, 2);
  PieSlice(Left(col) + 120, Top(row) + 50, 300, 30, 35);
  Label(col, row, "PieSlice");
}

void DrawFilledEllipses(int col, int row) {
  SetColor(14);
  SetFillStyle(SolidFill, 5);
  FillEllipse(Left(col) + 50, Top(row) + 50, 40, 30);
  SetColor(10);
  SetFillStyle(SolidFill, 3);
  FillEllipse(Left(col) + 125, Top(row) + 50, 20, 40);
  Label(col, row, "FillEllipse");
}

void DrawPolygons(int col, int row) {
  const int x = Left(col), y = Top(row);
  const PointType star[5] = {
      {static_cast<std::int16_t>(x + 40), static_cast<std::int16_t>(y + 8)},
      {static_cast<std::int16_t>(x + 62), static_cast<std::int16_t>(y + 90)},
      {static_cast<std::int16_t>(x + 6), static_cast<std::int16_t>(y + 38)},
      {static_cast<std::int16_t>(x + 74), static_cast<std::int16_t>(y + 38)},
      {static_cast<std::int16_t>(x + 18), static_cast<std::int16_t>(y + 90)}};
  SetColor(15);
  SetFillStyle(SolidFill, 6);
  FillPoly(5, star);
  const std::int16_t arrow[] = {
      static_cast<std::int16_t>(x + 90),  static_cast<std::int16_t>(y + 40),
      static_cast<std::int16_t>(x + 120), static_cast<std::int16_t>(y + 10),
      static_cast<std::int16_t>(x + 150), static_cast<std::int16_t>(y + 40),
      static_cast<std::int16_t>(x + 130), static_cast<std::int16_t>(y + 40),
      static_cast<std::int16_t>(x + 130), static_cast<std::int16_t>(y + 90),
      static_cast<std::int16_t>(x + 110), static_cast<std::int16_t>(y + 90),
      static_cast<std::int16_t>(x + 110), static_cast<std::int16_t>(y + 40)};
  SetColor(12);
  SetFillStyle(SolidFill, 9);
  FillPoly(7, arrow);
  Label(col, row, "FillPoly");
}

void DrawBars(int col, int row) {
  for (int i = 0; i < 6; ++i) {
    SetFillStyle(SolidFill, 9 + i);
    Bar(Left(col) + 10 + i * 24, Top(row) + 95 - i * 14, Left(col) + 28 + i * 24, Top(row) + 95);
  }
  Label(col, row, "Bar");
}

void DrawFloodFill(int col, int row) {
  const int cx = Left(col) + 80, cy = Top(row) + 50;
  SetColor(15);
  Circle(cx, cy, 40);
  Circle(cx, cy, 20);
  Line(cx - 40, cy, cx + 40, cy);
  SetFillStyle(SolidFill, 2);
  FloodFill(cx, cy - 30, 15);  // the upper half of the ring
  SetFillStyle(SolidFill, 4);
  FloodFill(cx, cy + 30, 15);  // the lower half
  FloodFill(cx, cy - 40, 15);  // on the border: nothing
  Label(col, row, "FloodFill");
}

void DrawPixels(int col, int row) {
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x)
      if ((x * x + y * y) % 7 < 3) PutPixel(Left(col) + 8 + x, Top(row) + 8 + y, (x + y) % 15 + 1);
  // Read back the pixels and copy them, doubled, beside the original.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x)
      PutPixel(Left(col) + 80 + x, Top(row) + 8 + 2 * y,
               GetPixel(Left(col) + 8 + x, Top(row) + 8 + y));
  Label(col, row, "PutPixel GetPixel");
}

void DrawBitmapText(int col, int row) {
  SetColor(15);
  OutTextXY(Left(col) + 6, Top(row) + 6, "Font 0 size 1");
  OutTextXY(Left(col) + 6, Top(row) + 18, "Привет, мир!"_cp866);
  SetTextStyle(DefaultFont, HorizDir, 2);
  SetColor(14);
  OutTextXY(Left(col) + 6, Top(row) + 34, "Size 2");
  OutTextXY(Left(col) + 6, Top(row) + 54, "Ёж №"_cp866);
  Label(col, row, "OutTextXY font 0");
}

void DrawStrokeText(int col, int row) {
  SetColor(15);
  SetTextStyle(TriplexFont, HorizDir, 1);
  OutTextXY(Left(col) + 6, Top(row) + 4, "Triplex 1 Мир"_cp866);
  SetTextStyle(SmallFont, HorizDir, 4);
  SetColor(11);
  OutTextXY(Left(col) + 6, Top(row) + 20, "Small 4 -10.0");
  SetTextStyle(ScriptFont, HorizDir, 1);
  SetColor(14);
  OutTextXY(Left(col) + 6, Top(row) + 32, "Script Привет"_cp866);
  SetTextStyle(TriplexFont, HorizDir, 3);
  SetColor(10);
  OutTextXY(Left(col) + 6, Top(row) + 64, "12 3");
  Label(col, row, "Fonts 1 2 7");
}

void DrawImages(int col, int row) {
  const int x = Left(col), y = Top(row);
  SetColor(15);
  SetFillStyle(SolidFill, 12);
  FillEllipse(x + 24, y + 24, 16, 16);
  SetColor(14);
  Line(x + 8, y + 8, x + 40, y + 40);
  Picture = ImageBuffer(ImageSize(x + 6, y + 6, x + 42, y + 42));
  GetImage(x + 6, y + 6, x + 42, y + 42, Picture);
  PutImage(x + 56, y + 6, Picture, NormalPut);
  SetFillStyle(SolidFill, 9);
  Bar(x + 106, y + 6, x + 150, y + 50);
  PutImage(x + 110, y + 10, Picture, XORPut);
  PutImage(x + 56, y + 52, Picture, XORPut);  // over the copy: a twice-put image vanishes
  PutImage(x + 56, y + 52, Picture, XORPut);
  PutImage(x + 6, y + 52, Picture, XORPut);
  Label(col, row, "Get/PutImage");
}

void DrawClipping(int col, int row) {
  SetColor(20);  // taken modulo 16: red
  Line(Left(col) + 10, Top(row) + 10, Left(col) + 150, Top(row) + 10);
  SetColor(255);  // white
  Line(Left(col) + 10, Top(row) + 20, Left(col) + 150, Top(row) + 20);
  // Far-off coordinates are clipped at the screen's edges, never wrapped:
  // this cell is the bottom-right corner, so nothing reaches another cell.
  SetColor(10);
  Line(Left(col) + 20, Top(row) + 40, 40000, 40000);
  Line(Left(col) + 20, Top(row) + 50, 2000000000, Top(row) + 50);
  Line(Left(col) + 20, Top(row) + 60, 32767, 32767 + 5000);
  SetColor(14);
  Circle(20640, 20480, 28334);  // only a piece of it near the corner is on the screen
  Label(col, row, "Colour>15, far off");
}

void DrawStateReport(int col, int row) {
  SetColor(15);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(Left(col) + 6, Top(row) + 6, "MaxX " + Str(GetMaxX()));
  OutTextXY(Left(col) + 6, Top(row) + 18, "MaxY " + Str(GetMaxY()));
  SetColor(13);
  OutTextXY(Left(col) + 6, Top(row) + 30, "Color " + Str(GetColor()));
  OutTextXY(Left(col) + 6, Top(row) + 42, "BkColor " + Str(GetBkColor()));
  // A font whose file is not there: an error, and font 0 size 1.
  SetTextStyle(InstallUserFont("NOFONT.CHR"), HorizDir, 1);
  const std::int16_t code = GraphResult();
  OutTextXY(Left(col) + 6, Top(row) + 54, "Result " + Str(code));
  OutTextXY(Left(col) + 6, Top(row) + 66, GraphErrorMsg(code));
  Label(col, row, "Get..., GraphResult");
}

void MainBlock() {
  Driver = Detect;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");
  ClearDevice();
  CellW = (GetMaxX() + 1) / 4;
  CellH = (GetMaxY() + 1) / 4;
  DrawLines(0, 0);
  DrawRectangles(1, 0);
  DrawCircles(2, 0);
  DrawArcs(3, 0);
  DrawEllipses(0, 1);
  DrawPieSlices(1, 1);
  DrawFilledEllipses(2, 1);
  DrawPolygons(3, 1);
  DrawBars(0, 2);
  DrawFloodFill(1, 2);
  DrawPixels(2, 2);
  DrawBitmapText(3, 2);
  DrawStrokeText(0, 3);
  DrawImages(1, 3);
  DrawStateReport(2, 3);
  DrawClipping(3, 3);
  SetColor(8);
  for (int i = 1; i < 4; ++i) {
    Line(i * CellW - 1, 0, i * CellW - 1, GetMaxY());
    Line(0, i * CellH - 1, GetMaxX(), i * CellH - 1);
  }
  SetBkColor(1);
  ReadKey();
  CloseGraph();
}
