// Shows sixteen colour stripes, turns the background blue, puts a white
// square on it, redraws the same picture in a loop without Delay, then waits.
// Keys: any key closes the graphics screen; half a second later it ends. Its picture and timings
// are known, which the tests of the window, the pacing and the recordings rely on.
#include "graphics.hpp"

using namespace vga16;

std::int16_t Driver, Mode;

void DrawStripes() {
  for (int colour = 0; colour < 16; ++colour) {
    SetFillStyle(SolidFill, colour);
    Bar(colour * 40, 0, colour * 40 + 39, GetMaxY());
  }
}

void DrawSquare() {
  SetFillStyle(SolidFill, 15);
  Bar(100, 100, 139, 139);
}

void MainBlock() {
  Driver = Detect;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");
  DrawStripes();
  Delay(500);
  SetBkColor(1);  // blue
  Delay(300);
  DrawSquare();
  Delay(200);
  // About a second of drawing under the period costs, ending on the same picture.
  for (int n = 1; n <= 40; ++n) {
    ClearDevice();
    DrawStripes();
    DrawSquare();
  }
  ReadKey();
  CloseGraph();
  Delay(500);  // on without the graphics screen for a moment
}
