// A palette cycle: fifteen bars in the values 1 to 15, each value given a
// colour register of a red-to-blue ramp, then the palette turned one step
// every 50 ms for forty steps while not a pixel is drawn.
// Keys: any key stops the cycle and ends.
#include "graphics.hpp"

using namespace vga16;

std::int16_t Driver, Mode;
PaletteType Palette;
int Step;

// Registers 1 to 15 (colour numbers) become a ramp from red to blue.
void MakeRamp() {
  for (int i = 1; i <= 15; ++i) SetRGBPalette(i, 63 - i * 4, i * 2, i * 4);
}

void DrawBars() {
  for (int value = 1; value <= 15; ++value) {
    SetFillStyle(SolidFill, value);
    Bar(20 + (value - 1) * 40, 60, 20 + (value - 1) * 40 + 35, 420);
  }
  SetColor(15);
  OutTextXY(20, 30, "palette cycle");
}

// Each value from 1 to 15 shows the register of the value after it; entry
// 0, the background, keeps its colour.
void TurnPalette() {
  GetPalette(Palette);
  const std::int8_t first = Palette.Colors[1];
  for (int i = 1; i < 15; ++i) Palette.Colors[i] = Palette.Colors[i + 1];
  Palette.Colors[15] = first;
  Palette.Colors[0] = -1;
  SetAllPalette(Palette);
}

void MainBlock() {
  Driver = Detect;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");
  MakeRamp();
  for (int value = 1; value <= 15; ++value) SetPalette(value, value);
  DrawBars();
  Delay(500);
  for (Step = 1; Step <= 40; ++Step) {
    TurnPalette();
    Delay(50);
    if (KeyPressed()) break;
  }
  CloseGraph();
}
