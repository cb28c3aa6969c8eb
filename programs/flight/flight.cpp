// A helicopter flies over the sea and drops a bomb on a boat, which explodes
// in random dashed lines, round after round. Keys: any key, seen after a round.
#include "graphics.hpp"

using namespace vga16;

// π as the program's reals hold it.
constexpr double Pi = 3.1415926535883045;

std::int16_t Driver, Mode;
std::int16_t ErrorCode;
std::int16_t PosX;  // frame within the round: the helicopter's offset and the rotors' angle
std::int16_t BladeX, BladeY;

// n dashed blades of length r about (PosX + x, y), step degrees apart;
// y grows downwards, so the growing PosX turns them clockwise.
void DrawRotor(std::int16_t x, std::int16_t y, std::int16_t r, std::int16_t n, std::int16_t step) {
  SetLineStyle(DashedLn, 0, 0);
  SetColor(15);
  std::int16_t A = 0;
  for (std::int16_t blade = 1; blade <= n; ++blade) {
    double phi = PosX * Pi / 180 - A * Pi / 180;
    BladeX = Round(static_cast<double>(PosX + x) + r * std::cos(phi));
    BladeY = Round(static_cast<double>(y) + r * std::sin(phi));
    Line(PosX + x, y, BladeX, BladeY);
    A = A + step;
  }
}

void DrawHelicopter() {
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(2);
  Line(PosX + 50, 60, PosX + 130, 60);
  Line(PosX + 80, 80, PosX + 145, 80);
  Line(PosX + 80, 80, PosX + 70, 70);
  Line(PosX + 70, 70, PosX + 40, 70);
  Arc(PosX + 124, 79, 0, 70, 20);
  Line(PosX + 40, 70, PosX + 35, 48);
  Arc(PosX + 36, 61, 5, 98, 13);
  Line(PosX + 100, 80, PosX + 100, 88);
  Line(PosX + 120, 80, PosX + 120, 88);
  Line(PosX + 96, 88, PosX + 125, 88);   // skid
  Line(PosX + 100, 60, PosX + 100, 45);  // rotor mast
  Arc(PosX + 128, 64, 150, 10, 7);       // window, through 0°
}

// A hull with a cabin, always at the same place.
void DrawBoat() {
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(14);
  Line(360, 450, 430, 450);
  Line(360, 450, 330, 430);
  Line(430, 450, 460, 430);
  Line(330, 430, 460, 430);
  Line(370, 430, 370, 420);
  Line(420, 430, 420, 420);
  Line(370, 420, 420, 420);
}

void DrawBomb(std::int16_t x, std::int16_t y) {
  SetLineStyle(DottedLn, 0, 0);
  SetColor(15);
  Circle(x, y, 4);
}

void MainBlock() {
  Driver = Detect;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");
  ErrorCode = GraphResult();
  if (ErrorCode != grOk) {
    WriteLn(GraphErrorMsg(ErrorCode));
  } else {
    SetBkColor(1);
    // No delay anywhere: the rounds run as fast as drawing goes. Sea and
    // helicopter are cleared right after being drawn, so they flicker.
    do {
      for (PosX = 1; PosX <= 700; ++PosX) {
        SetFillStyle(SolidFill, 3);
        Bar(0, 450, 640, 650);  // sea
        DrawRotor(40, 60, 20, 6, 60);
        DrawRotor(100, 45, 50, 3, 120);
        DrawHelicopter();
        ClearDevice();
        if (PosX <= 304) {
          DrawBomb(PosX + 96, PosX + 88);
        } else {
          ClearDevice();
        }
        if (PosX <= 300) {
          DrawBoat();
        } else {
          SetColor(Random(256));
          SetLineStyle(DashedLn, 0, ThickWidth);
          // The end point's x is drawn before its y.
          std::int16_t endX = Random(700);
          std::int16_t endY = Random(700);
          Line(400, 480, endX, endY);
        }
      }
    } while (!KeyPressed());
  }
  // Takes the key that ended the rounds, or waits for one after the message.
  ReadKey();
  CloseGraph();
}
