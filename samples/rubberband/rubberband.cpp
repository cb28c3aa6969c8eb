// Shows a rubber-band rectangle drawn with exclusive-or over a hatch and a disc: the arrow
// keys move its free corner by 10 pixels, Enter keeps it, Esc takes it away; both end.
//
//   VGA16_VIDEO=headless VGA16_KEYS='Right*10 Down*6 Enter' VGA16_SNAPSHOT=r.png ./run rubberband
//
// Each move draws the rectangle again where it was, which restores every pixel beneath it,
// and then at the new corner: nothing under the band is ever saved or lost.
#include <algorithm>

#include "graphics.hpp"

using namespace vga16;

std::int16_t Driver, Mode;
int CornerX = 100, CornerY = 100;  // the fixed corner
int FreeX = 200, FreeY = 180;      // the one the keys move
const int Top = 40;                // the band stays below the caption

void Band() {
  Rectangle(CornerX, CornerY, FreeX, FreeY);
}

void MainBlock() {
  Driver = Detect;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");
  SetColor(15);
  OutTextXY(8, 8, "Arrows move the corner, Enter keeps the rectangle, Esc takes it away");
  SetFillStyle(HatchFill, 1);
  const std::int16_t bottom = GetMaxY();  // asked first: the arguments' order is the compiler's
  Bar(0, Top, GetMaxX(), bottom);
  SetFillStyle(SolidFill, 4);
  FillEllipse(320, 260, 90, 70);

  SetWriteMode(XORPut);
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(14);
  Band();
  for (;;) {
    char Key = ReadKey();
    if (Key == 13) break;
    if (Key == 27) {
      Band();  // drawn again: gone
      break;
    }
    if (Key != 0) continue;
    Key = ReadKey();
    Band();
    switch (Key) {
      case 72:
        FreeY = std::max(FreeY - 10, Top + 1);
        break;
      case 80:
        FreeY = std::min(FreeY + 10, GetMaxY() - 1);
        break;
      case 75:
        FreeX = std::max(FreeX - 10, 1);
        break;
      case 77:
        FreeX = std::min(FreeX + 10, GetMaxX() - 1);
        break;
    }
    Band();
  }
  SetWriteMode(CopyPut);
  CloseGraph();
}
