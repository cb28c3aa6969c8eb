// A snowman with a broom and a bucket; a ball flies along an arc and the
// bucket slides down over its eyes. Keys: any key at the end.
#include "graphics.hpp"

using namespace vga16;

// π as the program's reals hold it, and 45 degrees in radians.
constexpr double Pi = 3.1415926535883045;
constexpr double Angle45 = Pi / 4;

std::int16_t Driver;  // never assigned: automatic detection
std::int16_t Mode;
std::int16_t MaxX, MaxY;
std::int16_t Step;  // bucket slide, 1 to 20
double Angle;       // the ball's place on its arc, degrees

// The head centred on (x, y) with radius r, the body below it, arms, broom
// and tie. Every shape is outlined in the colour that bounds its fill; each
// proportional term is rounded on its own.
void DrawSnowman(std::int16_t x, std::int16_t y, std::int16_t r) {
  std::int16_t a = Round(r / 2.0);
  std::int16_t b = Round(r / 3.0);
  std::int16_t e = Round(r / 10.0);
  std::int16_t n = Round(r / 6.0);
  std::int16_t s = Round(r / 1.5);
  std::int16_t m = r - b;
  std::int16_t by = y + r + 2 * r;  // the body touches the head at (x, y + r)
  std::int16_t K = Round((static_cast<double>(2 * r) + r / 2.0) * std::cos(Angle45));
  std::int16_t L = Round((static_cast<double>(2 * r) + r / 2.0) * std::sin(Angle45));
  std::int16_t hx = x - K;       // left arm and broom stick
  std::int16_t bt = by - s - L;  // top of the broom stick

  SetBkColor(7);  // from here on, colour 0 shows light grey

  // Head and eyes.
  SetColor(11);
  Circle(x, y, r);
  SetFillStyle(SolidFill, 11);
  FloodFill(x, y, 11);
  SetColor(2);
  SetFillStyle(SolidFill, 2);
  Circle(x - a, y - b, e);
  FloodFill(x - a, y - b, 2);
  Circle(x + a, y - b, e);
  FloodFill(x + a, y - b, 2);

  // Nose.
  SetColor(0);
  Line(x, y, x, y + n);

  // Mouth: an arc closed by its chord, filled from just above the arc's
  // lowest point.
  SetColor(4);
  Arc(x, y, 225, 315, m);
  ArcCoordsType mouth;
  GetArcCoords(mouth);
  Line(mouth.XStart, mouth.YStart, mouth.XEnd, mouth.YEnd);
  SetFillStyle(SolidFill, 4);
  FloodFill(x, y + r - 1 - b, 4);

  // Body and arms.
  SetColor(11);
  SetFillStyle(SolidFill, 11);
  Circle(x, by, 2 * r);
  FloodFill(x, by, 11);
  Circle(x - K, by - L, a);
  SetFillStyle(SolidFill, 11);
  FloodFill(x - K, by - L, 11);
  Circle(x + K, by - L, a);
  FloodFill(x + K, by - L, 11);

  // Broom: a thick stick and five bristles from its top.
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(6);
  Line(hx, bt, hx, y + 5 * r);
  Line(hx, bt, hx - 10, bt - 20);
  Line(hx, bt, hx - 20, bt - 20);
  Line(hx, bt, hx + 10, bt - 20);
  Line(hx, bt, hx + 20, bt - 20);
  Line(hx, bt, hx, bt - 20);
  SetLineStyle(SolidLn, 0, 0);

  // Tie: the knot, then the blade, closed at the top by the knot's lower
  // half and filled from just below the knot.
  SetColor(14);
  SetFillStyle(SolidFill, 14);
  Circle(x, y + r, e);
  FloodFill(x, y + r, 14);
  Line(x - e, y + r, x - e - 5, y + r + 30);
  Line(x - e - 5, y + r + 30, x, y + r + 40);
  Line(x, y + r + 40, x + e + 5, y + r + 30);
  Line(x + e + 5, y + r + 30, x + e, y + r);
  FloodFill(x, y + r + e + 1, 14);
}

// A filled trapezoid with its narrow top edge from (x1, y) to (x2, y),
// widening downwards. Colour 0 erases it, head pixels inside included.
void DrawBucket(std::int16_t x1, std::int16_t y, std::int16_t x2, std::int16_t colour) {
  std::int16_t w = x2 - x1;
  std::int16_t c = Round(w / 2.0);
  std::int16_t d = Round(w * 1.5);
  SetColor(colour);
  Line(x1, y, x2, y);
  Line(x1, y, x1 - c, y + d);
  Line(x2, y, x2 + c, y + d);
  Line(x1 - c, y + d, x2 + c, y + d);
  SetFillStyle(SolidFill, colour);
  FloodFill(x1 + 1, y + 1, colour);
}

void MainBlock() {
  Mode = 0;
  InitGraph(Driver, Mode, "c:\\bp\\bgi\\");
  ClearDevice();
  DrawSnowman(300, 250, 40);
  DrawBucket(278, 155, 322, 5);

  // The ball runs counter-clockwise on a circle of radius MaxY - 10 about
  // the bottom right corner, from straight above it towards the bucket.
  Angle = 90.0;
  while (Angle < 135.0) {
    MaxY = GetMaxY();
    MaxX = GetMaxX();
    double theta = ((-1.0 * Angle) * Pi) / 180.0;
    std::int16_t X = MaxX + Round(static_cast<double>(MaxY - 10) * std::cos(theta));
    std::int16_t Y = MaxY + Round(static_cast<double>(MaxY - 10) * std::sin(theta));
    SetColor(15);
    Circle(X, Y, 10);
    SetFillStyle(SolidFill, 15);
    FloodFill(X, Y, 15);
    SetColor(0);
    Delay(50);
    Circle(X, Y, 10);
    SetFillStyle(SolidFill, 0);
    FloodFill(X, Y, 0);
    Angle = Angle + 1.0;
  }

  // The bucket slides 20 pixels down over the eyes and stays there.
  DrawBucket(278, 155, 322, 0);
  for (Step = 1; Step <= 20; ++Step) {
    DrawBucket(278, 155 + Step, 322, 5);
    Delay(50);
    DrawBucket(278, 155 + Step, 322, 0);
  }
  DrawBucket(278, 175, 322, 5);

  ReadKey();
  // The picture stays: no CloseGraph.
}
