// An archery game: an arrow turns between 0 and 90 degrees while a heart hops
// about; a hit makes the heart bleed. Keys: any key starts, any key shoots, Enter ends.
#include "graphics.hpp"

using namespace vga16;

// π as the program's reals hold it.
constexpr double Pi = 3.1415926535883045;

constexpr double ArrowHalfLength = 50.0;
constexpr double PivotX = 70.0, PivotY = 70.0;  // screen (570, 410)
constexpr double Gravity = -9.81;
constexpr double TimeStep = 0.01;
constexpr int HeartOutline = 12, HeartInside = 4, ArrowColour = 6, TextColour = 15;
constexpr int EraseColour = 0;

std::int16_t Driver, Mode;
double Speed;
double ArrowX, ArrowY;  // centre of the arrow, in arrow coordinates
double TipX, TipY;      // computed by DrawArrow
double TailX, TailY;

// Arrow coordinates start at the bottom right corner, x growing to the left
// and y upward. The subtraction is 32-bit, so far-off points stay far off.
std::int32_t ScreenX(double x) {
  return 640 - static_cast<std::int32_t>(Trunc(x));
}
std::int32_t ScreenY(double y) {
  return 480 - static_cast<std::int32_t>(Trunc(y));
}

void ShootArrow(double Angle, double ArrowSpeed, std::int16_t HeartX, std::int16_t HeartY);
void Bleed(std::int16_t TX, std::int16_t TY, std::int16_t HX, std::int16_t HY);

// DrawMode 1 draws the heart, 0 clears the whole screen, anything else does
// nothing. Two upper half circles side by side closed below by half an
// ellipse: X - 100 to X + 100, Y - 50 to Y + 120.
void DrawHeart(std::int16_t X, std::int16_t Y, std::int16_t DrawMode) {
  if (DrawMode == 1) {
    SetFillStyle(SolidFill, HeartInside);
    SetColor(HeartOutline);
    Arc(X - 50, Y, 0, 180, 50);
    Arc(X + 50, Y, 0, 180, 50);
    Ellipse(X, Y, 180, 360, 100, 120);
    FloodFill(X, Y + 10, HeartOutline);
  } else if (DrawMode == 0) {
    ClearDevice();
  }
}

// A line of 100 units centred on (ArrowX, ArrowY) in the current colour;
// A = 0 points the tip left, a growing A turns it upward.
void DrawArrow(double A) {
  TipX = std::cos(A) * ArrowHalfLength + ArrowX;
  TailX = std::cos(Pi + A) * ArrowHalfLength + ArrowX;
  TipY = std::sin(A) * ArrowHalfLength + ArrowY;
  TailY = std::sin(Pi + A) * ArrowHalfLength + ArrowY;
  Line(ScreenX(TipX), ScreenY(TipY), ScreenX(TailX), ScreenY(TailY));
}

// The angle runs 1 ... 90 ... 0, -1, 0, 1 ... until a key is waiting. A key
// is looked for only after a frame, and not after the frame of 90, so the
// shot is at -1 to 89. KeyPressed leaves the key waiting.
void Aim() {
  double Angle;
  String AngleText;
  std::int16_t HeartX, HeartY;
  std::int16_t Dice;

  // One frame: the heart may hop, then angle text, arrow and heart show for
  // 10 ms and the screen is cleared again.
  auto PlayFrame = [&] {
    Dice = static_cast<std::int16_t>(Random(100));
    if (Trunc(Angle) % 3 == 0) {  // -1 mod 3 is -1: no hop at -1
      if (Dice >= 1 && Dice <= 25) {
        HeartY = static_cast<std::int16_t>(HeartY + 20);
      } else if (Dice >= 26 && Dice <= 50) {
        HeartX = static_cast<std::int16_t>(HeartX + 20);
      } else if (Dice >= 51 && Dice <= 75) {
        if (HeartX >= 50) {
          HeartX = static_cast<std::int16_t>(HeartX - 20);
        } else {
          HeartX = static_cast<std::int16_t>(HeartX + 20);
        }
      } else if (Dice >= 76 && Dice <= 99) {
        if (HeartY >= 50) {
          HeartY = static_cast<std::int16_t>(HeartY - 20);
        } else {
          HeartY = static_cast<std::int16_t>(HeartY + 20);
        }
      }
    }
    AngleText = Str(Angle, 0, 0);
    SetColor(TextColour);
    OutTextXY(320, 10, AngleText);
    SetColor(ArrowColour);
    DrawArrow(Angle * Pi / 180.0);
    DrawHeart(HeartX, HeartY, 1);
    Delay(10);
    SetColor(EraseColour);
    OutTextXY(320, 10, AngleText);
    DrawArrow(Angle * Pi / 180.0);
    DrawHeart(HeartX, HeartY, 0);
  };

  ArrowX = PivotX;
  ArrowY = PivotY;
  HeartX = 100;
  HeartY = 100;
  Angle = 0;
  for (;;) {
    // Rising.
    Angle = Angle + 1.0;
    PlayFrame();
    if (Angle == 90.0) {
      // Falling, down to -1 at the most.
      do {
        Angle = Angle - 1.0;
        PlayFrame();
      } while (!(KeyPressed() || Angle < 0.0));
      if (KeyPressed()) break;
    } else if (KeyPressed()) {
      break;
    }
  }
  ShootArrow(Angle, Speed, HeartX, HeartY);
}

// Angle in degrees; ArrowSpeed is the launch speed (the global Speed). The
// arrow flies on its ballistic path, always pointing along it, until it has
// left the screen or its tip touches the heart's outline.
void ShootArrow(double Angle, double ArrowSpeed, std::int16_t HeartX, std::int16_t HeartY) {
  const double Theta = Angle * Pi / 180.0;
  double T = 0;
  String Hit;
  // The pixel just left of the tip, ahead of the arrow.
  auto PixelAheadOfTip = [] { return GetPixel(ScreenX(TipX) - 1, ScreenY(TipY)); };

  DrawHeart(HeartX, HeartY, 1);  // the last aiming frame cleared the screen
  for (;;) {
    T = T + TimeStep;
    const double Phi =
        std::atan((std::sin(Theta) * ArrowSpeed + Gravity * T) / (std::cos(Theta) * ArrowSpeed));
    ArrowX = (std::cos(Theta) * ArrowSpeed) * T + PivotX;
    ArrowY = ((std::sin(Theta) * ArrowSpeed) * T + PivotY) + (Gravity * T) * T / 2.0;
    SetColor(ArrowColour);
    DrawArrow(Phi);
    if (PixelAheadOfTip() == HeartOutline) {
      Hit = "da";
    } else {
      Hit = "net";
    }
    Delay(5);
    SetColor(EraseColour);
    DrawArrow(Phi);
    // Off the left edge, tail at the bottom edge, or touching the heart (the
    // pixel is read again after the erase).
    if (ScreenX(TailX) <= 0 || ScreenY(TailY) >= 480 || PixelAheadOfTip() == HeartOutline) break;
  }
  SetColor(ArrowColour);
  Line(ScreenX(TipX), ScreenY(TipY), ScreenX(TailX), ScreenY(TailY));  // stays where it stopped
  if (Hit == "da") {
    Bleed(static_cast<std::int16_t>(ScreenX(TipX)), static_cast<std::int16_t>(ScreenY(TipY)),
          HeartX, HeartY);
  }
}

// (TX, TY) is the tip on the screen, (HX, HY) the heart. The heart empties
// from its top row down to the tip's row while a stream runs from the tip
// down to a pool that grows once the stream has reached row 470. The scan
// covers the heart's whole box, also where it lies off the screen.
void Bleed(std::int16_t TX, std::int16_t TY, std::int16_t HX, std::int16_t HY) {
  std::int16_t Len = 0;
  std::int16_t Count = 0;
  for (int j = HY - 50; j <= TY; ++j) {
    for (int i = HX - 100; i <= HX + 100; ++i) {
      if (GetPixel(i, j) != HeartInside) continue;
      PutPixel(i, j, EraseColour);
      if (Len + TY >= 470) {
        Count = static_cast<std::int16_t>(Count + 1);
      } else {
        Len = static_cast<std::int16_t>(Len + 1);
        Count = Len;
      }
      // The two patterns alternate from one erased pixel to the next, so the
      // stream seems to flow.
      for (int k = TY; k <= TY + Len; ++k) {
        if (Count % 2 == 0) {
          PutPixel(TX, k, k % 3 == 0 ? HeartInside : EraseColour);
        } else {
          PutPixel(TX, k, k % 3 == 0 ? EraseColour : HeartInside);
        }
      }
      SetColor(HeartInside);
      if (TY + Len == 470) {
        FillEllipse(TX, 470, static_cast<int>(Trunc(Count / 70.0)),
                    static_cast<int>(Trunc(Count / 250.0)));
      }
      Delay(0);
    }
  }
  for (int k = TY; k <= 480; ++k) PutPixel(TX, k, EraseColour);
  // The fill style is still solid red from DrawHeart.
  SetColor(HeartInside);
  FillEllipse(TX, 470, static_cast<int>(Trunc(Count / 70.0)),
              static_cast<int>(Trunc(Count / 250.0)));
}

void MainBlock() {
  Driver = Detect;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");
  OutTextXY(230, 200, "Привет! Это игра \"Попади в сердце\"."_cp866);
  OutTextXY(200, 240, "Для запуска игры,а потом стрелы нажми пробел."_cp866);
  ReadKey();
  Randomize();
  ClearDevice();
  DrawHeart(100, 100, 1);
  Speed = 100.0;
  Aim();
  // The key that fired the arrow is still waiting: Enter ends the line at
  // once, a space waits for Enter.
  ReadLn();
  CloseGraph();
}
