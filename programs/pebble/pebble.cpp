// A stick figure throws a stone into a pond; ripples and splash drops spread
// and vanish eight times. Keys: any key at the end.
#include "graphics.hpp"

using namespace vga16;

std::int16_t graphDriver, graphMode;
std::int16_t frame, rise;

void MainBlock() {
  ClrScr();
  graphDriver = Detect;
  InitGraph(graphDriver, graphMode, "c:\\bp\\bgi");

  // The figure, in the white InitGraph leaves as the drawing colour.
  Line(80, 175, 80, 250);   // body
  Line(80, 250, 60, 300);   // left leg
  Line(80, 250, 100, 300);  // right leg
  Line(80, 190, 60, 230);   // hanging arm
  Circle(80, 160, 15);      // head
  // The pond; drawing it again wipes out whatever lies on it.
  SetColor(11);
  SetFillStyle(SolidFill, 11);
  FillEllipse(270, 290, 150, 40);
  SetColor(15);
  Line(80, 190, 90, 215);   // throwing arm, upper part
  Line(90, 215, 106, 207);  // forearm
  Circle(110, 207, 4);      // the stone in the hand

  // The arm swings up and to the right; its last position stays drawn.
  for (frame = 0; frame <= 7; ++frame) {
    SetColor(15);
    Line(80, 190, 90 + frame, 215 - frame);
    Line(90 + frame, 215 - frame, 107 + frame, 207 - frame);
    Circle(110 + frame, 207 - frame, 4);
    Delay(20);
    if (frame != 7) {
      SetColor(0);
      Line(80, 190, 90 + frame, 215 - frame);
      Line(90 + frame, 215 - frame, 107 + frame, 207 - frame);
      Circle(110 + frame, 207 - frame, 4);
    }
  }

  // The stone leaves the hand and climbs to its highest point.
  for (rise = 0; rise <= 55; ++rise) {
    SetColor(15);
    Circle(117 + rise, 200 - rise, 4);
    Delay(20);
    if (rise != 55) {
      SetColor(0);
      Circle(117 + rise, 200 - rise, 4);
    }
  }

  // The stone falls into the pond. The pond is drawn again before the stone
  // is erased, so over the pond the black erase circle lasts until the next
  // frame's pond; the last stone is left to the pond to cover.
  for (frame = 0; frame <= 120; ++frame) {
    SetColor(15);
    Circle(172 + frame, 145 + frame, 4);
    Delay(20);
    SetColor(11);
    SetFillStyle(SolidFill, 11);
    FillEllipse(270, 290, 150, 40);
    if (frame != 120) {
      SetColor(0);
      Circle(172 + frame, 145 + frame, 4);
    }
  }

  // The ripples: the sinking stone as an arc open at the bottom, an inner
  // ripple with the splash drops, an outer ripple, then a clean pond again.
  for (frame = 1; frame <= 8; ++frame) {
    SetColor(15);
    Arc(297 + frame, 271 + frame, 315 + 3 * frame, 585 - 3 * frame, 4);
    Delay(90);
    SetColor(3);
    Ellipse(296 + frame, 270 + frame, 0, 360, 15 + frame, 4 + frame);
    // Each drop rises one pixel a step and spreads one pixel to its side.
    PutPixel(300 - frame, 275 - frame, 1);
    PutPixel(303 - frame, 277 - frame, 1);
    PutPixel(297 - frame, 273 - frame, 1);
    PutPixel(306 + frame, 276 - frame, 1);
    PutPixel(301 + frame, 276 - frame, 1);
    PutPixel(302 - frame, 273 - frame, 1);
    PutPixel(304 + frame, 276 - frame, 1);
    PutPixel(303 + frame, 275 - frame, 1);
    PutPixel(301 + frame, 273 - frame, 1);
    Delay(80);
    Ellipse(296 + frame, 270 + frame, 0, 360, 19 + 2 * frame, 8 + 2 * frame);
    Delay(50);
    SetColor(11);
    SetFillStyle(SolidFill, 11);
    FillEllipse(270, 290, 150, 40);
  }

  ReadKey();
}
