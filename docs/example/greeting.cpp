// A framed greeting in the triplex font over a yellow sun; any key ends it.
// Keys: any key.
#include "graphics.hpp"

using namespace vga16;

std::int16_t Driver, Mode, Result;

void MainBlock() {
  Driver = Detect;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");
  Result = GraphResult();  // reading the result clears it
  if (Result != grOk) {
    WriteLn("Graphics error: ", GraphErrorMsg(Result));
    Halt(1);
  }
  SetColor(15);
  Rectangle(20, 20, GetMaxX() - 20, GetMaxY() - 20);
  SetFillStyle(SolidFill, 14);
  SetColor(14);
  FillEllipse(320, 300, 60, 60);
  SetColor(11);
  SetTextStyle(TriplexFont, HorizDir, 4);
  OutTextXY(120, 100, "Hello from vga16");
  ReadKey();
  CloseGraph();
}
