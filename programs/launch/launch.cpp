// A ship sails under appearing stars past a yellow moon, stops while its rocket
// rises off the screen, then sails on. Keys: none; it ends after the last frame.
#include "graphics.hpp"

using namespace vga16;

std::int16_t Driver, Mode;
std::int16_t ShipX;  // the ship's x reference, and the number of the star being placed
std::int16_t Lift;   // how far the rocket has risen from the deck

// The hull, deckhouse and rocket as outlines in the current colour.
void DrawOutlines() {
  const std::int16_t x = ShipX;
  const std::int16_t L = Lift;
  Rectangle(x, 350, x + 120, 420);                // middle of the hull
  Line(x - 50, 350, x, 350);                      // stern deck
  Line(x - 50, 350, x, 420);                      // stern
  Line(x + 120, 350, x + 200, 350);               // bow deck
  Line(x + 120, 420, x + 200, 350);               // bow
  Rectangle(x + 20, 300, x + 100, 350);           // deckhouse
  Circle(x + 40, 320, 10);                        // left window
  Circle(x + 80, 320, 10);                        // right window
  Rectangle(x + 150, 310 - L, x + 170, 350 - L);  // rocket body
  Line(x + 135, 350 - L, x + 150, 320 - L);       // left fin
  Line(x + 185, 350 - L, x + 170, 320 - L);       // right fin
  Line(x + 150, 310 - L, x + 160, 290 - L);       // nose, left side
  Line(x + 170, 310 - L, x + 160, 290 - L);       // nose, right side
  Line(x + 135, 350 - L, x + 185, 350 - L);       // rocket base
}

// Outlines in c, then the fills, each bounded by the white outline. A seed
// that lies off the screen fills nothing, so parts beyond the edges stay empty.
void DrawShip(std::uint8_t c) {
  const std::int16_t x = ShipX;
  const std::int16_t L = Lift;
  SetColor(c);
  DrawOutlines();
  SetFillStyle(SolidFill, 14);
  FloodFill(x + 151, 312 - L, 15);  // rocket body
  SetFillStyle(SolidFill, 4);
  FloodFill(x + 162, 305 - L, 15);  // rocket nose
  FloodFill(x + 1, 355, 15);        // middle of the hull
  FloodFill(x - 1, 355, 15);        // stern triangle
  FloodFill(x + 122, 355, 15);      // bow triangle
  SetFillStyle(SolidFill, 1);
  FloodFill(x + 40, 320, 15);  // left window
  FloodFill(x + 80, 320, 15);  // right window
  SetFillStyle(SolidFill, 7);
  FloodFill(x + 30, 305, 15);  // deckhouse around the windows
}

// Blackens the outlines and leaves the fills: the next frame, one pixel on,
// repaints or blackens every pixel of them, so the ship leaves no trail.
// The sea bar repaints the hull's bottom line.
void EraseShip(std::uint8_t c) {
  SetColor(c);
  DrawOutlines();
  SetFillStyle(SolidFill, 1);
  Bar(0, 420, 640, 480);
}

void MainBlock() {
  Driver = Detect;
  InitGraph(Driver, Mode, "c:\\bp\\bgi\\");

  // The moon: a yellow disc with a white rim.
  SetColor(15);
  Circle(150, 100, 40);
  SetFillStyle(SolidFill, 14);
  FloodFill(152, 102, 15);

  // No delay: the frames run as fast as drawing goes.
  for (ShipX = 0; ShipX <= 630; ++ShipX) {
    // One star a frame, its x drawn before its y.
    const std::int16_t StarX = Random(640);
    const std::int16_t StarY = Random(250);
    PutPixel(StarX, StarY, 14);
    if (ShipX == 100) {
      // The launch: the ship rests while the rocket rises a pixel a step.
      // Lift keeps its last value, 400, so the rocket stays above the screen.
      for (Lift = 0;; ++Lift) {
        DrawShip(15);
        EraseShip(0);
        if (Lift == 400) break;
      }
    } else {
      DrawShip(15);
      EraseShip(0);
    }
  }
  // Ends here: no key wait, and the device stays open.
}
