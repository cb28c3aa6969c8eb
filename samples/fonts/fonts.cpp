// Justified and turned text in every font: a line per font centred on the middle, framed
// by the box TextWidth and TextHeight give, and each font's name running upward. Keys: any key ends
// it.
//
// Each line has its font's number and name on the left (OutText, which moves on), the
// text centred on x 320 and its box's size right-aligned at the right edge. Below, the
// names stand turned in eleven columns, bottom-justified on one line. LITT, whose sizes
// are small, is drawn at twice its size 4 by SetUserCharSize.
#include <utility>

#include "graphics.hpp"

using namespace vga16;

std::int16_t Driver, Mode;

const char* const FontNames[11] = {"DEFAULT", "TRIP", "LITT", "SANS", "GOTH", "SCRI",
                                   "SIMP",    "TSCR", "LCOM", "EURO", "BOLD"};

// The size a font is shown at, across or turned.
void SelectFont(std::uint16_t font, std::uint16_t direction, std::uint16_t size) {
  if (font == SmallFont) {
    SetTextStyle(font, direction, UserCharSize);
    SetUserCharSize(2, 1, 2, 1);
  } else {
    SetTextStyle(font, direction, size);
  }
}

// Draws the text at (x, y) in white with the justification in force, framed in dark grey
// just outside the box it covers.
void DrawBoxed(int x, int y, std::string_view text) {
  TextSettingsType t;
  GetTextSettings(t);
  int w = TextWidth(text), h = TextHeight(text);
  if (t.Direction == VertDir) std::swap(w, h);
  const int left = t.Horiz == CenterText ? x - w / 2 : t.Horiz == RightText ? x - w : x;
  const int top = t.Vert == CenterText ? y - h / 2 : t.Vert == BottomText ? y - h : y;
  SetColor(8);
  Rectangle(left - 1, top - 1, left + w, top + h);
  SetColor(15);
  OutTextXY(x, y, text);
}

void DrawLines() {
  SetColor(1);
  Line(320, 0, 320, 299);
  for (std::uint16_t font = 0; font <= 10; ++font) {
    const int y = 14 + font * 27;
    SelectFont(font, HorizDir, 1);
    SetTextJustify(CenterText, CenterText);
    const String sample(std::string_view("Hello, мир! 123"_cp866));
    DrawBoxed(320, y, sample);
    // The height asked first: the order of an expression's operands is the compiler's.
    const String height = Str(TextHeight(sample));
    const String size = Str(TextWidth(sample)) + "x" + height;
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetColor(14);
    MoveTo(4, y);
    SetTextJustify(LeftText, CenterText);
    OutText(Str(font));
    OutText(" ");
    OutText(FontNames[font]);
    SetTextJustify(RightText, CenterText);
    OutTextXY(636, y, size);
  }
}

void DrawTurnedNames() {
  for (std::uint16_t font = 0; font <= 10; ++font) {
    SelectFont(font, VertDir, font == DefaultFont ? 1 : 2);
    SetTextJustify(CenterText, BottomText);
    DrawBoxed(29 + font * 58, 472, FontNames[font]);
  }
}

void MainBlock() {
  Driver = Detect;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");
  DrawLines();
  DrawTurnedNames();
  ReadKey();
  CloseGraph();
}
