// Shows every fill style (0-12) in a bar, the five line styles thin and thick, and patterns
// in the other filled shapes and a flood fill; takes any key to end.
//
//   VGA16_VIDEO=headless VGA16_SNAPSHOT=fillstyles.png ./run fillstyles
//
// Patterns are aligned to the screen, not to the shape: a pattern's 1 bits take the fill
// colour, its 0 bits value 0 (so the dark grey backdrop shows through as black).
#include <string>

#include "graphics.hpp"

using namespace vga16;

std::int16_t Driver, Mode;

const char* const FillNames[13] = {"Empty",   "Solid",   "Line",  "LtSlash", "Slash",
                                   "BkSlash", "LtBkSl",  "Hatch", "XHatch",  "Interl",
                                   "WideDot", "CloseDt", "User"};
const char* const LineNames[5] = {"Solid", "Dotted", "Center", "Dashed", "User"};

// A pattern of our own for UserFill: small diamonds.
const FillPatternType Diamonds = {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00};

void FillStyles() {
  SetFillStyle(SolidFill, 8);
  Bar(0, 14, GetMaxX(), 190);
  for (std::uint16_t i = 0; i <= UserFill; ++i) {
    const int x = 12 + (i % 7) * 90, y = 20 + (i / 7) * 90;
    if (i == UserFill)
      SetFillPattern(Diamonds, 11);
    else
      SetFillStyle(i, 9 + i % 6);
    Bar(x, y, x + 75, y + 59);
    SetColor(7);
    Rectangle(x - 1, y - 1, x + 76, y + 60);
    SetColor(15);
    OutTextXY(x, y + 64, std::to_string(i) + " " + FillNames[i]);
  }
}

void LineStyles() {
  for (std::uint16_t style = SolidLn; style <= UserBitLn; ++style) {
    const int y = 210 + style * 20;
    SetColor(15);
    OutTextXY(8, y, std::to_string(style) + " " + LineNames[style]);
    SetColor(10 + style);
    SetLineStyle(style, 0xAAF0, NormWidth);
    Line(110, y + 2, 630, y + 2);
    SetLineStyle(style, 0xAAF0, ThickWidth);
    Line(110, y + 10, 630, y + 10);
  }
  SetLineStyle(SolidLn, 0, NormWidth);
}

void FilledShapes() {
  SetColor(15);
  SetFillStyle(XHatchFill, 10);
  FillEllipse(90, 400, 70, 60);
  SetFillStyle(SlashFill, 12);
  PieSlice(250, 405, 30, 300, 65);
  SetFillStyle(LineFill, 14);
  const PointType Star[] = {{400, 335}, {420, 385}, {470, 390}, {430, 420}, {445, 470},
                            {400, 440}, {355, 470}, {370, 420}, {330, 390}, {380, 385}};
  FillPoly(10, std::span<const PointType>(Star));
  // A ring between two circles, flood-filled with the user pattern.
  Circle(560, 400, 65);
  Circle(560, 400, 30);
  SetFillPattern(Diamonds, 13);
  FloodFill(560, 350, 15);
  // What the last fill was, read back.
  FillSettingsType Fill;
  GetFillSettings(Fill);
  OutTextXY(490, 318, "fill " + std::to_string(Fill.Pattern) + " in " + std::to_string(Fill.Color));
}

void MainBlock() {
  Driver = Detect;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");
  SetColor(15);
  OutTextXY(8, 3, "Fill styles 0-12, line styles 0-4 thin and thick, patterned shapes");
  FillStyles();
  LineStyles();
  FilledShapes();
  ReadKey();
  CloseGraph();
}
