// Two steamers sail across a blue sea under a cyan sky and a red sun, the first
// leaving wave crests behind; then "Рейс завершен!". Keys: Enter to end.
#include "graphics.hpp"

using namespace vga16;

std::int16_t Driver, Mode;
String DriverPath;
std::int16_t GraphError;
std::int16_t FleetX;  // the first ship's stern at the sea line; the second is 200 on
std::int16_t SeaY;    // the sea line: the keels and the centres of the crests
std::int16_t WaveRadius;
std::int16_t ShipColour;
std::int16_t EraseColour;

// One ship whose stern meets the sea line at (x, y), in colour c, then the
// sun. The sun comes with every call, erasing ones too, so it always stays
// red. The drawing colour is given back as it was found.
void DrawSteamer(std::int16_t x, std::int16_t y, std::int16_t c) {
  const std::uint16_t saved = GetColor();
  SetColor(c);

  // Hull, one closed path: stern, raised bow deck, stem back to the keel.
  MoveTo(x, y);
  LineTo(x, y - 20);
  LineTo(x + 100, y - 20);
  LineTo(x + 110, y - 30);
  LineTo(x + 170, y - 30);
  LineTo(x + 140, y);
  LineTo(x, y);

  // Deckhouse, an open path.
  MoveTo(x + 30, y - 20);
  LineTo(x + 40, y - 30);
  LineTo(x + 40, y - 40);
  LineTo(x + 130, y - 40);
  LineTo(x + 130, y - 30);

  Line(x + 50, y - 30, x + 90, y - 30);
  Rectangle(x + 80, y - 40, x + 110, y - 50);  // bridge
  Rectangle(x + 70, y - 40, x + 80, y - 70);   // funnel
  Circle(x + 120, y - 20, 5);                  // portholes
  Circle(x + 140, y - 20, 5);
  Line(x + 100, y - 50, x + 100, y - 100);  // mast

  // Stays: bow to masthead to stern.
  MoveTo(x + 170, y - 30);
  LineTo(x + 100, y - 100);
  LineTo(x, y - 20);

  // The sun.
  SetColor(4);
  Circle(550, 50, 30);
  SetFillStyle(SolidFill, 4);
  FloodFill(550, 50, 4);

  SetColor(saved);
}

void MainBlock() {
  Driver = VGA;
  Mode = VGAHi;
  DriverPath = "c:\\bp\\bgi\\";
  InitGraph(Driver, Mode, DriverPath);
  GraphError = GraphResult();
  if (GraphError != grOk) Halt(1);

  // The sea.
  SetFillStyle(SolidFill, 1);
  Bar(0, 400, 639, 479);

  FleetX = -400;
  SeaY = 400;
  WaveRadius = 15;
  ShipColour = 15;

  // The sky is every pixel of value 0; erasing in the background colour's
  // number, 3, shows the same cyan.
  SetBkColor(3);
  EraseColour = GetBkColor();

  do {
    DrawSteamer(FleetX, SeaY, ShipColour);
    DrawSteamer(FleetX + 200, SeaY, ShipColour);
    Delay(200);
    DrawSteamer(FleetX, SeaY, EraseColour);
    DrawSteamer(FleetX + 200, SeaY, EraseColour);
    // A crest at the first ship's stern: the upper half circle, from the
    // right over the top to the left. It stays.
    SetColor(1);
    Arc(FleetX, SeaY, 360, 180, WaveRadius);
    FleetX = FleetX + 15;
  } while (!(FleetX > 500));

  // In the colour the last crest left, blue.
  OutTextXY(13, 11, "Рейс завершен!"_cp866);
  ReadLn();
  CloseGraph();
}
