// A motorcycle with its rider accelerates and brakes across the screen, its
// wheels turning. Keys: any key stops the ride, then Enter.
#include "graphics.hpp"

using namespace vga16;

// π as the program's reals hold it.
constexpr double Pi = 3.1415926535883045;

std::int16_t Driver, Mode;
std::int16_t PosX;  // road position, added to every x of the motorcycle; also the wheels' turn
double Speed;       // pixels per frame
std::uint8_t Braking;
std::int16_t DiscColour;
std::int16_t SpokeAngle;
std::int16_t EndX, EndY;

// Three double spokes; y grows downwards, so a growing PosX turns them
// clockwise.
void DrawTyre(std::int16_t x, std::int16_t y, std::int16_t r, std::int16_t colour) {
  SetColor(colour);
  Circle(PosX + x, y, r);
  Circle(PosX + x, y, r + 1);
  Circle(PosX + x, y, r + 10);
  for (SpokeAngle = 0; SpokeAngle <= 240; SpokeAngle += 120) {
    double phi = PosX * Pi / 180 - SpokeAngle * Pi / 180;
    EndX = Round((PosX + x) + r * std::cos(phi));
    EndY = Round(y + r * std::sin(phi));
    Line(PosX + x, y, EndX, EndY);
    phi = PosX * Pi / 180 - (SpokeAngle + 15) * Pi / 180;
    EndX = Round((PosX + x) + r * std::cos(phi));
    EndY = Round(y + r * std::sin(phi));
    Line(PosX + x, y, EndX, EndY);
  }
}

// A brake disc with twelve spokes.
void DrawDisc(std::int16_t x, std::int16_t y, std::int16_t r, std::int16_t colour) {
  SetColor(colour);
  Circle(PosX + x, y, r);
  Circle(PosX + x, y, r + 2);
  Circle(PosX + x, y, r - 2);
  for (SpokeAngle = 0; SpokeAngle <= 330; SpokeAngle += 30) {
    double phi = PosX * Pi / 180 - SpokeAngle * Pi / 180;
    EndX = Round((PosX + x) + r * std::cos(phi));
    EndY = Round(y + r * std::sin(phi));
    Line(PosX + x, y, EndX, EndY);
  }
}

// Frame and bodywork. The tail light is filled with whatever fill style is
// in force unless the motorcycle brakes: white in the very first frame,
// then the rider's dark grey.
void DrawBike(std::int16_t x, std::int16_t y, std::int16_t colour) {
  SetColor(colour);
  Line(x + 0, y + 33, x + 13, y + 20);
  Line(x + 13, y + 20, x + 104, y + 49);
  Line(x + 104, y + 49, x + 125, y + 21);
  Line(x + 125, y + 21, x + 180, y + 31);
  Line(x + 180, y + 31, x + 165, y + 9);
  Line(x + 165, y + 9, x + 169, y + 0);
  Line(x + 169, y + 0, x + 208, y + 18);
  Line(x + 208, y + 18, x + 227, y + 45);
  Line(x + 227, y + 45, x + 178, y + 63);
  Line(x + 178, y + 63, x + 164, y + 129);
  Line(x + 164, y + 129, x + 98, y + 129);
  Line(x + 98, y + 129, x + 79, y + 71);
  Line(x + 79, y + 71, x + 0, y + 33);
  Line(x + 200, y + 54, x + 220, y + 103);
  Line(x + 79, y + 71, x + 27, y + 103);
  Line(x + 27, y + 103, x + 92, y + 109);
  Line(x + 7, y + 26, x + 18, y + 42);
  if (Braking == 1) SetFillStyle(SolidFill, 4);
  FloodFill(x + 7, y + 32, 15);  // tail light
  Line(x + 165, y + 9, x + 227, y + 45);
  Line(x + 208, y + 18, x + 192, y + 24);
  SetFillStyle(SolidFill, 14);
  FloodFill(x + 208, y + 28, 15);  // headlight fairing
}

void DrawRider(std::int16_t x, std::int16_t y, std::int16_t colour) {
  SetColor(colour);
  Line(x + 53, y + 69, x + 65, y + 51);
  Line(x + 65, y + 51, x + 107, y + 20);
  Line(x + 112, y + 23, x + 121, y + 0);
  Line(x + 121, y + 0, x + 143, y + 3);
  Line(x + 143, y + 3, x + 152, y + 20);
  Line(x + 152, y + 20, x + 145, y + 32);
  Line(x + 145, y + 32, x + 126, y + 35);
  Line(x + 107, y + 20, x + 131, y + 40);
  Line(x + 131, y + 40, x + 91, y + 65);
  Line(x + 91, y + 65, x + 135, y + 100);
  Line(x + 135, y + 100, x + 110, y + 147);
  Line(x + 110, y + 147, x + 91, y + 133);
  Line(x + 91, y + 133, x + 109, y + 105);
  Line(x + 109, y + 105, x + 53, y + 69);
  Line(x + 111, y + 38, x + 147, y + 70);
  Line(x + 147, y + 70, x + 172, y + 62);
  Line(x + 172, y + 62, x + 179, y + 72);
  Line(x + 179, y + 72, x + 142, y + 84);
  Line(x + 142, y + 84, x + 94, y + 46);
  Line(x + 123, y + 12, x + 143, y + 3);
  Line(x + 123, y + 12, x + 150, y + 24);
  SetFillStyle(SolidFill, 8);
  FloodFill(x + 139, y + 12, 15);  // helmet visor
}

// Eleven speed lines.
void DrawRoad(std::int16_t x, std::int16_t y, std::int16_t colour) {
  SetColor(colour);
  Line(x + 26, y + 159, x + 135, y + 168);
  Line(x + 139, y + 156, x + 305, y + 140);
  Line(x + 353, y + 139, x + 140, y + 152);
  Line(x + 6, y + 190, x + 121, y + 183);
  Line(x + 244, y + 162, x + 388, y + 154);
  Line(x + 168, y + 180, x + 361, y + 177);
  Line(x + 409, y + 173, x + 549, y + 161);
  Line(x + 84, y + 205, x + 228, y + 205);
  Line(x + 328, y + 203, x + 483, y + 179);
  Line(x + 478, y + 137, x + 591, y + 133);
  Line(x + 528, y + 182, x + 627, y + 177);
}

void MainBlock() {
  Driver = 0;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");
  if (GraphResult() != grOk) Halt(1);

  PosX = 1;
  Speed = 1.0;
  DiscColour = 7;
  Braking = 0;

  do {
    if (Speed < 1.0) {
      Braking = 0;
      DiscColour = 7;
    }
    if (PosX >= 475) PosX = 1;
    if (Speed >= 50.0) {
      Braking = 1;
      PosX = 1;
      DiscColour = 4;
    }

    ClearDevice();
    DrawBike(PosX + 3, 297, 15);
    DrawRider(PosX + 3, 263, 15);
    DrawTyre(30, 400, 30, 15);
    DrawTyre(223, 400, 30, 15);
    DrawDisc(30, 400, 10, DiscColour);
    DrawDisc(223, 400, 17, DiscColour);
    DrawRoad(3 - 2 * PosX, 263, 6);

    // The same motorcycle again over the first, and the speed lines once
    // more at a fixed place.
    DrawBike(PosX + 3, 297, 15);
    Delay(10);
    DrawRider(PosX + 3, 263, 15);
    DrawTyre(30, 400, 30, 15);
    DrawTyre(223, 400, 30, 15);
    DrawDisc(30, 400, 10, DiscColour);
    DrawDisc(223, 400, 17, DiscColour);
    DrawRoad(3, 263, 6);

    if (Braking == 1) {
      PosX = Round(PosX + Speed);
      Speed = Speed * 0.908;
    } else {
      PosX = Round(PosX + Speed);
      Speed = Speed * 1.051;
    }
  } while (!KeyPressed());

  // The key that ended the ride is still waiting: Enter ends this line at
  // once, any other key waits for Enter.
  ReadLn();
  CloseGraph();
}
