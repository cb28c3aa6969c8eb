// A cyclist rides across under the sun while an apple falls from a branch
// to the ground. Keys: any key at the end.
#include "graphics.hpp"

using namespace vga16;

// π as the program's reals hold it.
constexpr double Pi = 3.1415926535883045;

std::int16_t CycleX;       // front hub's x; first the driver, then the ground's column
std::int16_t Counter;      // first the mode, then the spoke being drawn
std::int16_t WheelOffset;  // 0 for the front wheel, 160 for the rear one
std::int16_t WheelColour, FrameColour, RiderColour;
std::int16_t Phase;       // degrees the wheels have turned
std::int16_t SpokeAngle;  // the current spoke's angle from Phase
std::int16_t AppleStep;   // step of the falling apple

// One wheel about (CycleX - offset, 350) in the current colour. The hub is
// always filled blue, even when the wheel is being erased.
void DrawWheel(std::int16_t offset) {
  std::int16_t cx = CycleX - offset;
  Circle(cx, 350, 30);
  SetFillStyle(SolidFill, 1);
  PieSlice(cx, 350, 0, 360, 4);  // the hub: a whole circle, so no radius line
  Arc(cx, 350, 20, 180, 35);     // mudguard
  // Angle 0 points up and angles grow clockwise, so the wheels roll right.
  SpokeAngle = 0;
  for (Counter = 0; Counter <= 7; ++Counter) {
    double a = static_cast<double>(Phase + SpokeAngle) * Pi / 180;
    Line(cx + Round(std::sin(a) * 30.0), 350 - Round(std::cos(a) * 30.0), cx, 350);
    SpokeAngle = SpokeAngle + 45;
  }
}

void DrawCyclist() {
  const std::int16_t X = CycleX;
  SetColor(WheelColour);
  WheelOffset = 0;
  DrawWheel(WheelOffset);
  WheelOffset = 160;
  DrawWheel(WheelOffset);

  SetColor(FrameColour);
  Line(X - 160, 350, X - 80, 350);  // chain stay
  Line(X - 80, 350, X - 22, 300);   // down tube, ending on the fork
  Line(X - 40, 258, X, 350);        // fork
  Line(X - 50, 270, X - 35, 248);   // handlebar
  Line(X - 60, 270, X - 50, 270);
  Line(X - 40, 245, X - 35, 248);
  Line(X - 160, 350, X - 110, 300);  // seat stay
  Line(X - 110, 300, X - 80, 350);   // seat tube
  Line(X - 90, 350, X - 100, 340);   // crank
  Line(X - 130, 300, X - 90, 300);   // saddle
  Line(X - 130, 300, X - 130, 290);
  Line(X - 130, 290, X - 90, 300);
  Line(X - 180, 314, X - 125, 314);  // rear carrier
  Line(X - 180, 310, X - 134, 310);
  Line(X - 134, 310, X - 125, 314);

  SetColor(RiderColour);
  Line(X - 115, 293, X - 93, 220);  // torso
  Line(X - 90, 350, X - 100, 340);  // the crank once more, under the foot
  Arc(X - 98, 255, 75, 240, 25);    // back
  Line(X - 115, 293, X - 80, 300);  // thigh
  Line(X - 80, 300, X - 90, 350);   // shin
  Line(X - 90, 350, X - 80, 353);   // foot
  Line(X - 115, 293, X - 75, 297);  // other thigh
  Line(X - 75, 297, X - 100, 342);  // other shin
  Line(X - 100, 342, X - 92, 346);  // other foot
  Line(X - 95, 230, X - 90, 256);   // upper arm
  Line(X - 90, 256, X - 60, 270);   // forearm
  Line(X - 95, 230, X - 75, 245);   // other upper arm
  Line(X - 75, 245, X - 41, 245);   // other forearm
  Circle(X - 90, 206, 14);          // head
  Line(X - 82, 214, X - 78, 214);   // mouth
  Line(X - 85, 202, X - 83, 202);   // eye
}

void MainBlock() {
  CycleX = Detect;
  InitGraph(CycleX, Counter, "c:\\bp\\bgi");
  Phase = 0;
  SetBkColor(15);  // the background shows white

  // Sun.
  SetColor(14);
  Circle(70, 60, 30);
  SetFillStyle(SolidFill, 14);
  FloodFill(70, 60, 14);

  // Ground: one vertical line per column, from below the screen up to row 380.
  SetColor(7);
  const std::int16_t lastColumn = GetMaxX();
  for (CycleX = 0; CycleX <= lastColumn; ++CycleX) Line(CycleX, 500, CycleX, 380);

  // The apple hanging from the branch.
  SetColor(4);
  Circle(200, 190, 14);
  SetColor(2);
  Arc(340, 130, 90, 198, 150);

  const std::int16_t lastX = GetMaxX() - 50;
  if (lastX >= 50) {
    for (CycleX = 50;; ++CycleX) {
      WheelColour = 8;
      FrameColour = 4;
      RiderColour = 1;
      DrawCyclist();

      if (CycleX >= 258 && CycleX <= 391) {
        if (CycleX == 258) {
          SetColor(15);  // the apple leaves the branch
          Circle(200, 190, 14);
        }
        // Step k of the fall: a parabola from where it hung.
        SetColor(4);
        Circle(200 + AppleStep, Round(static_cast<double>(AppleStep * AppleStep) * 0.01 + 190.0),
               14);
      }

      Delay(50);

      // The last frame stays; so does the apple once it has landed, because
      // it is erased one frame fewer than it is drawn.
      if (GetMaxX() - 50 != CycleX) {
        WheelColour = 15;
        FrameColour = 15;
        RiderColour = 15;
        DrawCyclist();
        if (CycleX >= 258 && CycleX <= 390) {
          SetColor(15);
          Circle(200 + AppleStep, Round(static_cast<double>(AppleStep * AppleStep) * 0.01 + 190.0),
                 14);
          AppleStep = AppleStep + 1;
        }
        Phase = Phase + 1;
      }
      if (CycleX == lastX) break;
    }
  }

  // Waits for a key and leaves it unread; the graphics device stays open.
  while (!KeyPressed()) {
  }
}
