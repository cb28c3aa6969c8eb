// Shows the code of each key the program reads, one row per code: its eight bits as squares
// (yellow a 1, grey a 0, the high bit first) and the code in decimal. Keys: any key is shown
// (an extended key as its 0 and then its scan code); Esc ends it once shown.
#include <cstdio>

#include "graphics.hpp"

using namespace vga16;

std::int16_t Driver, Mode;
int Row;

void ShowCode(int Code) {
  if (Row == 16) {
    ClearDevice();
    Row = 0;
  }
  const int Y = 20 + Row * 28;
  for (int Bit = 7; Bit >= 0; --Bit) {
    const int X = 20 + (7 - Bit) * 24;
    SetFillStyle(SolidFill, (Code >> Bit) & 1 ? 14 : 8);
    Bar(X, Y, X + 19, Y + 19);
  }
  char Text[8];
  std::snprintf(Text, sizeof Text, "%d", Code);
  SetColor(15);
  OutTextXY(220, Y + 6, Text);
  ++Row;
}

void MainBlock() {
  Driver = Detect;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");
  Row = 0;
  int Code;
  do {
    Code = static_cast<unsigned char>(ReadKey());
    ShowCode(Code);
  } while (Code != 27);
  Delay(500);
  CloseGraph();
}
