// A traffic light turns red, yellow and green; on green a truck with turning
// eight-spoke wheels drives off under a flashing sun. Keys: Enter at the end.
#include "graphics.hpp"

using namespace vga16;

// π as the program's reals hold it.
constexpr double Pi = 3.1415926535883045;

std::int16_t Driver, Mode;
std::int16_t AxleY;        // wheel centres, chassis line, lower ends of the body lines
std::int16_t HubRadius;    // inner wheel circle and spoke length
std::int16_t TyreRadius;   // outer wheel circle
std::int16_t GuardRadius;  // mudguard half circle; half-width of the body around a wheel
std::int16_t LampX, LampRadius;
std::int16_t WheelTurn;  // degrees added to the spoke angles during the drive

// A slanted line and the horizontal line at the height of its end: the
// windscreen and the bonnet.
void DrawSlope(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  Line(x1, y1, x2, y2);
  Line(x1, y2, x2, y2);
}

void DrawSunRings(std::int16_t c1, std::int16_t c2, std::int16_t r1, std::int16_t r2) {
  SetColor(c1);
  Circle(530, 50, r1);
  SetColor(c2);
  Circle(530, 50, r2);
}

// Fills the region around (x, y) up to pixels of colour c with colour c.
void FillAt(std::int16_t c, std::int16_t x, std::int16_t y) {
  SetFillStyle(SolidFill, c);
  FloodFill(x, y, c);
}

void DrawTruckWheel(std::int16_t x, std::int16_t angle, std::int16_t c1, std::int16_t c2) {
  SetColor(c1);
  Arc(x, AxleY, 0, 180, GuardRadius);
  Line(x - GuardRadius, AxleY, x - (HubRadius + 10), AxleY);
  Line(x + GuardRadius, AxleY, x + (HubRadius + 10), AxleY);

  SetColor(c2);
  Circle(x, AxleY, TyreRadius);
  Circle(x, AxleY, HubRadius);
  PutPixel(x, AxleY, c2);

  // y grows downwards, so a growing angle turns the spokes clockwise.
  for (std::int16_t k = 0; k <= 7; ++k) {
    std::int16_t a = static_cast<std::int16_t>(angle + 45 * k);
    Line(x, AxleY, x + Round(std::cos(a * Pi / 180) * HubRadius),
         AxleY + Round(std::sin(a * Pi / 180) * HubRadius));
  }

  // The ring between the two circles.
  FillAt(c2, x, AxleY - HubRadius - 1);
}

// The standing truck, rear wheel at x 40, front wheel at x 140.
void DrawTruck(std::int16_t c) {
  SetColor(c);
  Line(10, 280, 10, 180);    // rear
  Line(10, 180, 110, 180);   // roof of the box
  Line(170, 280, 170, 230);  // front
  Line(110, 180, 170, 230);  // windscreen
  Line(65, 280, 115, 280);   // chassis
  Line(110, 230, 170, 230);  // bonnet
  Line(110, 180, 110, 280);  // back of the cab
  DrawTruckWheel(140, 0, c, 6);
  DrawTruckWheel(40, 0, c, 6);
}

void DrawLamp(std::int16_t y, std::int16_t c) {
  SetColor(c);
  Circle(LampX, y, LampRadius);
  FillAt(c, LampX, y);
  Delay(1000);
}

void ShowTruckAndLamp(std::int16_t y, std::int16_t c) {
  DrawTruck(c);
  FillAt(c, 40, AxleY - 50);  // the cargo box
  DrawLamp(y, c);
}

// Each frame erases the previous truck (two pixels to the left, previous
// spoke angle) and every second ring pair in the sky colour, then draws the
// truck and a new pair of rings.
void DriveTruck(std::int16_t rearX, std::int16_t frontX) {
  std::int16_t A = rearX, B = frontX;
  std::int16_t r1 = 0, r2 = 0;
  std::int16_t n = 0;  // ring pairs drawn since the last erase
  WheelTurn = 0;
  while (B < 600) {
    SetColor(1);
    if (n == 2) {
      Circle(530, 50, r1);
      Circle(530, 50, r2);
      n = 0;
    }

    DrawTruckWheel(A - 2, WheelTurn - 50, 1, 1);
    Line(A + 28, 280, B - 32, 280);
    Line(A - 32, 280, A - 32, 180);
    Line(A - 32, 180, B - 32, 180);
    Line(B + 28, 280, B + 28, 230);
    Line(B - 32, 180, B - 32, 280);
    DrawSlope(B - 32, 180, B + 28, 230);
    DrawTruckWheel(B - 2, WheelTurn - 50, 1, 1);
    FillAt(1, A + 28, 240);

    DrawTruckWheel(A, WheelTurn, 2, 6);
    SetColor(2);
    Line(A + 30, 280, B - 30, 280);  // chassis
    Line(A - 30, 280, A - 30, 180);
    Line(A - 30, 180, B - 30, 180);
    Line(B + 30, 280, B + 30, 230);
    DrawSlope(B - 30, 180, B + 30, 230);
    Line(B - 30, 180, B - 30, 280);
    DrawTruckWheel(B, WheelTurn, 2, 6);
    FillAt(2, A + 30, 240);  // the cargo box

    r1 = static_cast<std::int16_t>(Random(115));
    r2 = static_cast<std::int16_t>(Random(115));
    if (r1 >= 18 && r2 >= 18) {
      DrawSunRings(14, 12, r1, r2);
      n = n + 1;
    }

    Delay(70);

    WheelTurn = WheelTurn + 50;
    A = A + 2;
    B = B + 2;
  }
}

void MainBlock() {
  Driver = 0;
  InitGraph(Driver, Mode, "c:\\bp\\bgi\\");
  ClearDevice();

  HubRadius = 15;
  TyreRadius = 25;
  GuardRadius = 30;
  AxleY = 280;

  // Red ground below the line just under the tyres, blue sky above it.
  SetColor(4);
  Line(0, 306, GetMaxX(), 306);
  const std::int16_t bottom = GetMaxY();  // asked first: the arguments' order is the compiler's
  FillAt(4, GetMaxX(), bottom);
  SetFillStyle(SolidFill, 1);
  FloodFill(10, 10, 4);

  // The sun.
  SetColor(14);
  Circle(530, 50, 15);
  FillAt(14, 530, 50);

  // The traffic light above the box.
  SetColor(7);
  Line(165, 10, 165, 50);
  Rectangle(155, 50, 175, 100);
  LampX = 165;
  LampRadius = 5;
  FillAt(7, 165, 75);

  ShowTruckAndLamp(60, 4);
  DrawLamp(60, 7);
  ShowTruckAndLamp(75, 14);
  DrawLamp(75, 7);
  ShowTruckAndLamp(90, 2);  // the green lamp stays on

  DriveTruck(40, 140);

  // Keys typed during the drive are still waiting, so an Enter among them
  // ends this wait at once. The picture stays: no CloseGraph.
  ReadLn();
}
