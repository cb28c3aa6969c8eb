// A tank drives in, a plane bombs it, the screen flashes with the explosion,
// then a red sun sets into the sea while the plane flies across. Keys: Enter at the end.
#include "graphics.hpp"

using namespace vga16;

std::int16_t graphDriver, graphMode;
std::int16_t errorCode;
std::int16_t maxX, maxY;
std::int16_t midX, midY;
std::int16_t bgColor;  // what a shape is drawn again in to erase it
std::int16_t pos;      // frame counter of every phase
std::int16_t dropY;    // how far the released bomb has fallen
// Offsets of an explosion ring. burstY is still 0 while the plane carries
// its bomb: nothing has been drawn from the generator yet.
std::int16_t burstX, burstY;

// A jet seen from the side, nose to the right, x - 8 .. x + 96 by y .. y + 25.
void DrawPlane(std::int16_t x, std::int16_t y, std::int16_t colour) {
  SetColor(colour);
  Line(x, y, x + 12, y);
  Line(x + 8, y, x + 28, y + 15);
  Line(x, y, x + 4, y + 15);
  Line(x, y + 15, x, y + 20);
  Line(x, y + 20, x + 56, y + 25);
  Line(x + 56, y + 25, x + 88, y + 20);
  Line(x + 88, y + 20, x + 72, y + 15);
  Line(x + 72, y + 15, x + 60, y + 5);
  Line(x, y + 15, x + 60, y + 5);
  Line(x + 32, y + 10, x + 72, y + 15);
  Line(x + 16, y + 20, x + 56, y + 20);
  Line(x + 16, y + 20, x + 8, y + 25);
  Line(x + 8, y + 25, x + 56, y + 20);
  Line(x + 88, y + 20, x + 96, y + 20);
  // The exhaust stays grey even when the plane is erased: the moving plane
  // leaves a grey trail behind it.
  SetColor(7);
  Rectangle(x - 8, y + 15, x, y + 20);
}

// A finned bomb pointing right, x .. x + 18 by y .. y + 15.
void DrawBomb(std::int16_t x, std::int16_t y, std::int16_t colour) {
  SetColor(colour);
  Line(x, y, x + 4, y + 5);
  Line(x, y, x + 8, y + 5);
  Line(x, y + 15, x + 4, y + 10);
  Line(x, y + 15, x + 8, y + 10);
  Rectangle(x + 4, y + 5, x + 16, y + 10);
  Circle(x + 16, y + 7, 2);
  Circle(x + 17, y + 7, 1);
}

// A tank facing left, its tracks on row y + 7.
void DrawTank(std::int16_t x, std::int16_t y, std::int16_t colour) {
  SetColor(colour);
  Line(x, y, x + 36, y);                      // track line
  Line(x, y + 7, x + 36, y + 7);              // bottom
  Line(x, y + 7, x, y - 21);                  // left end of the hull
  Line(x + 36, y + 7, x + 36, y - 21);        // right end of the hull
  Line(x, y - 21, x + 36, y - 21);            // top of the hull
  Rectangle(x + 12, y - 42, x + 30, y - 21);  // turret
  Rectangle(x - 12, y - 35, x + 12, y - 28);  // gun barrel
  Line(x + 30, y - 42, x + 30, y - 63);       // antenna
}

void MainBlock() {
  graphDriver = Detect;
  InitGraph(graphDriver, graphMode, "c:\\bp\\bgi");
  errorCode = GraphResult();
  if (errorCode != grOk) {
    WriteLn(GraphErrorMsg(errorCode));
    Halt(0);
  }

  maxX = GetMaxX();
  maxY = GetMaxY();
  midX = maxX / 2;
  midY = maxY / 2;
  bgColor = 15;
  SetBkColor(15);  // the background shows white

  // The tank drives in from the right edge; its last frame stays drawn.
  for (pos = 640; pos >= 500; --pos) {
    DrawTank(pos, maxY - 10, 4);
    Delay(20);
    if (pos != 500) DrawTank(pos, maxY - 10, bgColor);
  }

  // The plane flies in carrying its bomb, drawn in colour 0 so that it shows
  // only where it cuts the plane's lines; from frame 101 the red bomb falls
  // one pixel down for each pixel it moves right.
  for (pos = 1; pos <= 500; ++pos) {
    DrawPlane(pos, 10, 1);
    if (pos > 50 && pos < 100) DrawBomb(pos + 3, burstY + 30, 0);
    if (pos > 100 && pos < 520) DrawBomb(pos + 3, dropY + 30, 4);
    Delay(6);
    DrawPlane(pos, 10, bgColor);
    DrawBomb(pos + 3, burstY + 30, bgColor);
    if (pos > 100 && pos < 520) {
      DrawBomb(pos + 3, dropY + 30, bgColor);
      dropY = dropY + 1;
    }
  }

  // The explosion: rings with a red dot at random places near the tank, the
  // background flashing white after each ring.
  ClearDevice();
  Randomize();
  for (pos = 1; pos <= 20; ++pos) {
    Delay(50);
    burstY = Random(80);
    burstX = Random(80);
    PutPixel(burstX + 450, burstY + 350, 4);
    SetColor(14);
    Circle(burstX + 450, burstY + 350, 9);
    SetBkColor(15);
    Delay(50);
    SetBkColor(0);
  }

  // Sunset: a cyan band, the red sun over it, the blue sea over the sun's
  // lower half. The rectangles reach one column past the screen's right edge.
  ClearDevice();
  bgColor = 15;
  SetBkColor(15);
  SetColor(3);
  Rectangle(0, midY - 1, 640, midY - 75);
  SetFillStyle(SolidFill, 3);
  FloodFill(1, midY - 2, 3);
  SetColor(14);
  Circle(midX, midY, 80);
  SetFillStyle(SolidFill, 4);
  FloodFill(midX, midY, 14);
  SetColor(1);
  Rectangle(0, 460, 640, midY);
  SetFillStyle(SolidFill, 1);
  FloodFill(1, 459, 1);

  // The plane crosses the sky once more, leaving its grey trail.
  for (pos = 1; pos <= 640; ++pos) {
    DrawPlane(pos, 40, 1);
    Delay(10);
    DrawPlane(pos, 40, bgColor);
  }

  ReadLn();
  CloseGraph();
}
