// Page flipping in the 640 x 350 mode: a day scene on page 0 and, drawn
// while the day is shown, a night scene on page 1; then the screen flips
// between them every half second, nine times, ending on the night.
// Keys: any key stops the flipping and ends.
#include "graphics.hpp"

using namespace vga16;

std::int16_t Driver, Mode;
int Flip;

void DrawHouse(int window_colour) {
  SetColor(6);
  SetFillStyle(SolidFill, 6);
  Bar(250, 200, 390, 300);
  PointType roof[3] = {{240, 200}, {320, 140}, {400, 200}};
  SetFillStyle(SolidFill, 4);
  FillPoly(3, roof);
  SetFillStyle(SolidFill, window_colour);
  Bar(280, 225, 310, 255);
  Bar(330, 225, 360, 255);
  SetFillStyle(SolidFill, 2);
  const std::int16_t bottom = GetMaxY();  // asked first: the arguments' order is the compiler's
  Bar(0, 300, GetMaxX(), bottom);
}

void DrawDay() {
  SetFillStyle(SolidFill, 11);
  Bar(0, 0, GetMaxX(), 299);
  SetColor(14);
  SetFillStyle(SolidFill, 14);
  FillEllipse(520, 70, 40, 40);
  DrawHouse(7);
  SetColor(0);
  OutTextXY(10, 10, "page 0: day");
}

void DrawNight() {
  SetFillStyle(SolidFill, 1);
  Bar(0, 0, GetMaxX(), 299);
  for (int i = 0; i < 40; ++i) PutPixel(15 + i * 97 % 610, 5 + i * 53 % 120, 15);
  SetColor(15);
  SetFillStyle(SolidFill, 15);
  FillEllipse(120, 70, 25, 25);
  DrawHouse(14);
  SetColor(15);
  OutTextXY(10, 10, "page 1: night");
}

void MainBlock() {
  Driver = VGA;
  Mode = VGAMed;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");
  DrawDay();  // page 0, the one shown
  SetActivePage(1);
  DrawNight();  // out of sight
  Delay(500);
  for (Flip = 1; Flip <= 9; ++Flip) {
    SetVisualPage(Flip % 2);
    Delay(500);
    if (KeyPressed()) break;
  }
  CloseGraph();
}
