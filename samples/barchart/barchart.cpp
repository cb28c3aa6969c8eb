// A 3-D bar chart drawn in a viewport of its own, with a trend line, and a legend beside it
// with an elliptic pie of the same figures. Keys: any key ends it.
//
// Each part draws in its viewport's own coordinates from (0, 0): the chart clips the bar
// that runs off its top, the legend its pie. SetViewPort, Bar3D, MoveRel and LineRel,
// DrawPoly and Sector at work.
#include "graphics.hpp"

using namespace vga16;

const int Count = 6;
const int Sales[Count] = {12, 19, 7, 15, 23, 30};
const char* const Months[Count] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
const int Colours[Count] = {9, 10, 11, 12, 13, 14};

// The chart's floor and scale, in its viewport's coordinates.
const int AxisX = 30, AxisY = 340;
const int Scale = 12;  // pixels a unit
const int BarWidth = 36, BarStep = 54, Depth = 10;

std::int16_t Driver, Mode;

void Title() {
  SetTextStyle(DefaultFont, HorizDir, 2);
  SetColor(15);
  OutTextXY(30, 24, "Sales by month, 3-D");
  SetTextStyle(DefaultFont, HorizDir, 1);
}

void Axes() {
  SetColor(7);
  MoveTo(AxisX, AxisY);
  LineRel(340, 0);
  MoveTo(AxisX, AxisY);
  LineRel(0, -330);
  // A tick every 5 units, walked up the axis.
  MoveTo(AxisX, AxisY);
  for (int units = 5; units <= 25; units += 5) {
    MoveRel(0, -5 * Scale);
    LineRel(-6, 0);
    MoveRel(6, 0);
  }
}

int BarLeft(int i) {
  return AxisX + 15 + i * BarStep;
}

int BarTop(int i) {
  return AxisY - Sales[i] * Scale;
}

void Chart() {
  SetViewPort(30, 70, 419, 439, true);
  Axes();
  SetColor(15);
  for (int i = 0; i < Count; ++i) {
    SetFillStyle(SolidFill, Colours[i]);
    // June's bar runs off the top: the viewport cuts it.
    Bar3D(BarLeft(i), BarTop(i), BarLeft(i) + BarWidth, AxisY - 1, Depth, true);
    OutTextXY(BarLeft(i) + 6, AxisY + 8, Months[i]);
  }
  // The trend through the middles of the bars' tops.
  PointType trend[Count];
  for (int i = 0; i < Count; ++i)
    trend[i] = {static_cast<std::int16_t>(BarLeft(i) + BarWidth / 2),
                static_cast<std::int16_t>(BarTop(i))};
  SetColor(14);
  SetLineStyle(DashedLn, 0, ThickWidth);
  DrawPoly(Count, trend);
  SetLineStyle(SolidLn, 0, NormWidth);
}

void Legend() {
  SetViewPort(440, 70, 629, 439, true);
  SetColor(7);
  Rectangle(0, 0, 189, 369);
  SetColor(15);
  int total = 0;
  for (int i = 0; i < Count; ++i) total += Sales[i];
  int start = 0;
  for (int i = 0; i < Count; ++i) {
    SetFillStyle(SolidFill, Colours[i]);
    Bar3D(12, 16 + i * 30, 32, 30 + i * 30, 4, true);
    OutTextXY(46, 20 + i * 30, Months[i]);
    // Each month's share of an elliptic pie, the last one closing it.
    const int end = i == Count - 1 ? 360 : start + Sales[i] * 360 / total;
    Sector(95, 300, start, end, 80, 50);
    start = end;
  }
}

void MainBlock() {
  Driver = Detect;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");
  if (GraphResult() != grOk) {
    WriteLn("No graphics");
    Halt(1);
  }
  Title();
  Chart();
  Legend();
  const std::int16_t bottom = GetMaxY();  // asked first: the arguments' order is the compiler's
  SetViewPort(0, 0, GetMaxX(), bottom, true);
  SetColor(8);
  OutTextXY(30, 456, "Press any key");
  ReadKey();
  CloseGraph();
}
