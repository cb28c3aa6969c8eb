// A one-shot basketball game: the player walks the court, swings his arm and throws the
// ball on a parabola through the hoop. Keys: any key, then left/right arrows (or K, M), Enter.
#include "extended.hpp"
#include "graphics.hpp"

using namespace vga16;

// ---- Court, player and controls ---------------------------------------------

std::int16_t Driver;
std::int16_t Mode;
char Key;
std::int16_t StepX;
std::int16_t PlayerX;
std::int16_t FontNo;
std::uint16_t BallSize1;
ImageBuffer BallImage1;
std::uint16_t BallSize2;
ImageBuffer BallImage2;
std::uint16_t BackSize;
ImageBuffer BackImage;
std::uint16_t PlayerSize;
ImageBuffer PlayerImage;

PointType BodyPoly[24] = {{90, 392},  {90, 400},  {105, 400}, {105, 395}, {100, 393}, {102, 370},
                          {100, 365}, {105, 365}, {105, 350}, {109, 322}, {109, 315}, {109, 315},
                          {107, 312}, {99, 312},  {96, 315},  {95, 315},  {93, 320},  {88, 350},
                          {88, 365},  {92, 365},  {94, 370},  {93, 375},  {92, 388},  {90, 392}};

// The arm at rest, x1, y1, ..., x15, y15 from index 1; the shoulder is (103, 319).
std::int16_t ArmPoly[31] = {0,   102, 315, 105, 315, 115, 329, 130, 334, 133, 332,
                            137, 335, 137, 339, 134, 341, 130, 340, 128, 338, 110,
                            334, 105, 328, 99,  320, 99,  317, 102, 315};

const String BgiDir = "c:\\bp\\bgi";
const String Title = "P r e s s  \"Enter\"";
const String Instruction = "Press \"<\", \">\" to move and press \"Enter\" to shoot";

// ---- Shot, ball flight and net ------------------------------------------------

// All reals of the shot are extended, and so is pi.
constexpr Extended Pi = 3.14159265358979323846264338327950288L;

std::int16_t I;
Extended ArmRadius[16];
Extended ArmAngle[16];
std::int16_t SwingPoly[31];
std::int16_t Frame;
std::int16_t SwingTicks;
Extended AnchorX, AnchorY;
Extended GuideX, GuideY;
Extended TopX, TopY;
Extended CoefA, CoefB, CoefC;
Extended StartT;
std::int16_t BallT;
Extended BallY;
std::int16_t SpinPhase;

// The net hangs from the rim as twelve white lines; the drop redraws it over the ball.
struct NetLine {
  std::int16_t x1, y1, x2, y2;
};
constexpr NetLine Net[12] = {{432, 133, 437, 145}, {471, 133, 466, 145}, {437, 145, 438, 160},
                             {466, 145, 465, 160}, {442, 133, 445, 145}, {445, 145, 445, 160},
                             {460, 133, 456, 145}, {456, 145, 456, 160}, {435, 140, 468, 140},
                             {437, 147, 466, 147}, {438, 153, 465, 153}, {438, 159, 465, 159}};

void DrawNet() {
  for (const NetLine& l : Net) Line(l.x1, l.y1, l.x2, l.y2);
}

void DrawHoop() {
  SetFillStyle(SolidFill, 4);
  Bar(431, 130, 473, 132);  // rim
  Bar(473, 130, 478, 135);  // bracket
  Bar(478, 50, 481, 150);   // backboard
  SetColor(15);
  DrawNet();
}

// Captures the rectangle into a buffer allocated once for it.
void Capture(int x1, int y1, int x2, int y2, std::uint16_t& size, ImageBuffer& image) {
  size = ImageSize(x1, y1, x2, y2);
  image = ImageBuffer(size);
  GetImage(x1, y1, x2, y2, image);
}

// Radius and angle of every arm point about the shoulder. Points 13 and 14 take a
// different formula on purpose: it bends the shoulder as the arm turns.
void BuildArmTable() {
  for (I = 1; I <= 15; ++I) {
    const std::int16_t dx = static_cast<std::int16_t>(ArmPoly[2 * I - 1] - 103);
    const std::int16_t dy = static_cast<std::int16_t>(ArmPoly[2 * I] - 319);
    const std::int16_t sum = static_cast<std::int16_t>(dy * dy + dx * dx);
    ArmRadius[I] = Sqrt(static_cast<Extended>(sum));
  }
  for (I = 1; I <= 15; ++I) {
    const std::int16_t across = static_cast<std::int16_t>(103 - ArmPoly[2 * I - 1]);
    const std::int16_t down = static_cast<std::int16_t>(319 - ArmPoly[2 * I]);
    if (I == 13 || I == 14) {
      const std::int16_t across2 = static_cast<std::int16_t>(across * across);
      ArmAngle[I] =
          Pi - ArcTan(Sqrt(ArmRadius[I] * ArmRadius[I]) / static_cast<Extended>(across2) - 1.0L);
    } else if (I == 1 || I == 15) {
      ArmAngle[I] = ArcTan(static_cast<Extended>(down) / static_cast<Extended>(across)) + Pi;
    } else {
      ArmAngle[I] = ArcTan(static_cast<Extended>(down) / static_cast<Extended>(across));
    }
  }
}

// One step of the fixed-point iteration for CoefB; the parabola then passes through the
// anchor and the top point.
void Refit() {
  const Extended anchor2 = AnchorX * AnchorX;
  CoefB = (AnchorY - GuideY) / (AnchorX - GuideX) -
          ((AnchorY - TopY) - (AnchorX - TopX) * CoefB) * (anchor2 - GuideX * GuideX) /
              ((anchor2 - TopX * TopX) * (AnchorX - GuideX));
  CoefA = ((AnchorY - TopY) - (AnchorX - TopX) * CoefB) / (anchor2 - TopX * TopX);
  CoefC = (TopY - CoefA * TopX * TopX) - CoefB * TopX;
}

// Fits the arc from the release point over a top at y = 20 through the rim, and finds
// where it leaves the release height. Relies on CoefB being 0 from program start.
void FitArc() {
  Extended release;
  if (PlayerX >= 108) {
    release = static_cast<Extended>(PlayerX - 215);
    GuideX = release;
    GuideY = 248.98L;
    AnchorX = 141.0L;
    AnchorY = 119.41L;
  } else {
    release = static_cast<Extended>(PlayerX - 210);
    AnchorX = release;
    AnchorY = 248.98L;
    GuideX = 141.0L;
    GuideY = 119.41L;
  }
  TopX = release + 1.0L;
  TopY = 20.0L;
  Refit();
  while (Abs((CoefA * 4.0L * CoefC - CoefB * CoefB) / (CoefA * 4.0L) - 20.0L) > 0.1L) {
    Refit();
    TopX = TopX + 1.0L;
  }
  StartT = static_cast<Extended>(
      Trunc((-CoefB - Sqrt(CoefB * CoefB - CoefA * 4.0L * (CoefC - 248.98L))) / (CoefA * 2.0L)));
}

void MainBlock() {
  // Start and title.
  ClrScr();
  Driver = 0;
  Mode = 0;
  InitGraph(Driver, Mode, BgiDir);
  SetBkColor(1);
  FontNo = 7;
  SetTextStyle(FontNo, 0, 3);
  while (!KeyPressed()) {
    SetColor(15);
    Delay(5);
    OutTextXY(200, 420, Title);
    Delay(5);
    SetColor(1);
    OutTextXY(200, 420, Title);
  }
  ReadKey();

  // Sprites, built on the visible screen over the title.
  SetFillStyle(SolidFill, 14);
  SetColor(14);
  Circle(50, 50, 13);
  FloodFill(50, 50, 14);
  SetColor(8);
  Line(36, 50, 63, 50);
  Line(50, 36, 50, 63);
  Ellipse(50, 65, 40, 140, 12, 9);
  Ellipse(50, 36, 220, 320, 12, 9);
  Capture(35, 35, 66, 72, BallSize1, BallImage1);
  SetFillStyle(SolidFill, 14);
  SetColor(14);
  Circle(150, 150, 13);
  FloodFill(150, 150, 14);
  SetColor(8);
  Line(137, 150, 163, 150);
  Line(150, 137, 150, 163);
  Ellipse(164, 150, 130, 230, 9, 12);
  Ellipse(136, 150, 310, 50, 9, 12);
  Capture(135, 135, 170, 175, BallSize2, BallImage2);
  ClearDevice();
  SetFillStyle(SolidFill, 3);
  Bar(2, 401, 640, 480);
  SetFillStyle(SolidFill, 6);
  SetColor(4);
  FillPoly(24, BodyPoly);
  FillEllipse(106, 303, 9, 10);  // head
  SetColor(15);
  Line(110, 308, 113, 308);  // mouth
  SetColor(8);
  Line(111, 300, 113, 299);  // eye
  Line(111, 300, 113, 301);
  Line(112, 299, 113, 301);
  Ellipse(105, 302, 45, 335, 1, 2);
  SetColor(6);
  Line(115, 302, 117, 304);  // nose
  Line(117, 304, 115, 304);
  SetColor(4);
  Line(90, 365, 100, 365);  // lower edge of the shirt
  SetFillStyle(SolidFill, 4);
  Line(91, 389, 100, 390);  // upper edge of the shoe
  FloodFill(93, 392, 4);
  FloodFill(93, 350, 4);
  SetColor(8);
  Line(89, 346, 105, 347);
  SetFillStyle(SolidFill, 6);
  SetColor(6);
  Ellipse(106, 303, 0, 360, 9, 10);  // the head's outline turns brown
  Capture(88, 250, 175, 401, BackSize, BackImage);
  PutImage(125, 317, BallImage1, NormalPut);  // the ball in the hand
  SetColor(6);
  FillPoly(15, std::span<const std::int16_t>(ArmPoly + 1, 30));
  Capture(86, 292, 155, 401, PlayerSize, PlayerImage);

  // Court.
  ClearDevice();
  SetFillStyle(SolidFill, 3);
  Bar(2, 401, 640, 480);
  DrawHoop();
  PutImage(PlayerX + 86, 292, PlayerImage, NormalPut);

  // Instructions; drawn in the floor's colour the line disappears.
  FontNo = 7;
  SetTextStyle(FontNo, 0, 1);
  while (!KeyPressed()) {
    SetColor(15);
    Delay(10);
    OutTextXY(80, 420, Instruction);
    Delay(10);
    SetColor(3);
    OutTextXY(80, 420, Instruction);
  }
  ReadKey();

  // Walking: 2 pixels per key character, pushed back from either wall.
  PlayerX = 0;
  do {
    if (KeyPressed()) {
      Key = ReadKey();
    } else {
      Key = ' ';
    }
    if (Key == 'K') {
      StepX = -2;
    } else if (Key == 'M') {
      StepX = 2;
    } else if (Key == ' ') {
      StepX = 0;
    }
    if (PlayerX == -70) {
      PlayerX = static_cast<std::int16_t>(PlayerX + 2);
    } else if (PlayerX == 250) {
      PlayerX = static_cast<std::int16_t>(PlayerX - 2);
    } else {
      PlayerX = static_cast<std::int16_t>(PlayerX + StepX);
    }
    PutImage(PlayerX + 86, 292, PlayerImage, NormalPut);
  } while (Key != '\r');

  // The arm swings up with the ball; 270 is added to the radians as it stands.
  BuildArmTable();
  for (Frame = 1; Frame <= 100; ++Frame) {
    PutImage(PlayerX + 88, 250, BackImage, NormalPut);
    for (I = 1; I <= 15; ++I) {
      const Extended phi =
          (ArmAngle[I] + 270.0L) - (static_cast<Extended>(SwingTicks + 5) * Pi) / 180.0L;
      SwingPoly[2 * I - 1] =
          static_cast<std::int16_t>(PlayerX + 103 + Trunc(Cos(phi) * ArmRadius[I]));
      SwingPoly[2 * I] = static_cast<std::int16_t>(319 + Trunc(Sin(phi) * ArmRadius[I]));
    }
    SwingTicks = static_cast<std::int16_t>(SwingTicks + 1);
    SetFillStyle(SolidFill, 6);
    SetColor(6);
    const Extended psi = 270.0L - (static_cast<Extended>(SwingTicks - 5) * Pi) / 180.0L;
    PutImage(PlayerX + 103 + Trunc(Cos(psi) * 25.0L), 315 + Trunc(Sin(psi) * 50.0L), BallImage1,
             XORPut);
    FillPoly(15, std::span<const std::int16_t>(SwingPoly + 1, 30));
    Delay(10);
    PutImage(PlayerX + 88, 250, BackImage, NormalPut);
  }
  PutImage(PlayerX + 88, 250, BackImage, NormalPut);
  SetFillStyle(SolidFill, 6);
  SetColor(6);
  FillPoly(15, std::span<const std::int16_t>(SwingPoly + 1, 30));
  PutImage(PlayerX + 88, 250, BackImage, NormalPut);

  FitArc();

  // Flight, as fast as drawing goes; the sky is repainted over the ball each step.
  BallT = static_cast<std::int16_t>(Trunc(StartT));
  BallY = (CoefA * BallT) * BallT + CoefB * BallT + CoefC;
  SpinPhase = 1;
  while (BallT <= 140) {
    if (SpinPhase <= 100) {
      PutImage(BallT + 300, Trunc(BallY), BallImage1, NormalPut);
      SpinPhase = static_cast<std::int16_t>(SpinPhase + 1);
      SetFillStyle(SolidFill, 4);
      Bar(478, 50, 481, 150);
      Bar(431, 130, 473, 132);
      Bar(473, 130, 478, 135);
      // The raised arm again, where the ball image wiped it.
      SetFillStyle(SolidFill, 6);
      Line(PlayerX + 99, 320, PlayerX + 99, 318);
      Line(PlayerX + 99, 318, PlayerX + 107, 285);
      Line(PlayerX + 107, 285, PlayerX + 105, 283);
      Line(PlayerX + 105, 283, PlayerX + 106, 280);
      Line(PlayerX + 106, 280, PlayerX + 108, 278);
      Line(PlayerX + 108, 278, PlayerX + 112, 278);
      Line(PlayerX + 112, 278, PlayerX + 114, 280);
      Line(PlayerX + 114, 280, PlayerX + 115, 282);
      Line(PlayerX + 115, 282, PlayerX + 115, 284);
      Line(PlayerX + 115, 284, PlayerX + 113, 285);
      Line(PlayerX + 113, 285, PlayerX + 105, 322);
      Line(PlayerX + 105, 322, PlayerX + 103, 323);
      Line(PlayerX + 103, 323, PlayerX + 101, 324);
      Line(PlayerX + 101, 324, PlayerX + 99, 321);
      FloodFill(PlayerX + 102, 323, 6);
      FloodFill(PlayerX + 112, 280, 6);
      Line(PlayerX + 108, 279, PlayerX + 112, 279);
    } else if (SpinPhase > 200) {
      SpinPhase = 1;
    } else {
      PutImage(BallT + 300, Trunc(BallY), BallImage2, NormalPut);
      SpinPhase = static_cast<std::int16_t>(SpinPhase + 1);
      SetFillStyle(SolidFill, 4);
      Bar(478, 50, 481, 150);
    }
    SetFillStyle(SolidFill, 1);
    Bar(170, 15, 431, 272);
    Bar(431, 15, 477, 129);
    DrawHoop();
    SetColor(6);
    BallT = static_cast<std::int16_t>(BallT + 1);
    BallY = (CoefA * BallT) * BallT + CoefB * BallT + CoefC;
  }

  // Through the net: the arm comes down without the ball, which falls behind the net.
  Bar(431, 130, 473, 132);
  PutImage(PlayerX + 88, 250, BackImage, NormalPut);
  SetColor(6);
  SetFillStyle(SolidFill, 6);
  I = 1;
  while (I <= 29) {
    ArmPoly[I] = static_cast<std::int16_t>(ArmPoly[I] + PlayerX);
    I = static_cast<std::int16_t>(I + 2);
  }
  FillPoly(15, std::span<const std::int16_t>(ArmPoly + 1, 30));
  SetFillStyle(SolidFill, 4);
  for (I = 1; I <= 261; ++I) {
    PutImage(440, 110 + I, BallImage1, NormalPut);
    Bar(431, 130, 473, 132);
    Bar(473, 130, 478, 135);
    SetColor(15);
    DrawNet();
    Delay(1);
  }
  SetFillStyle(SolidFill, 3);
  Bar(2, 401, 640, 480);  // the floor again over the ball image's lower margin
  ReadKey();
  CloseGraph();
}
