// A stick figure skips a rope on a meadow, at the speed and for the number of
// jumps typed at the start. Keys: two numbers with Enter, then any key.
#include "graphics.hpp"

using namespace vga16;

std::int16_t DelayUnit;   // milliseconds per unit of every wait; larger is slower
std::int16_t Jumps;       // jumps asked for
std::int16_t JumpNo;      // current jump, from 1
std::int16_t JumpHeight;  // step within a half jump
std::int16_t Driver, Mode;

// The figure without its feet, its body moved down by t, the hands at
// height h. Drawn in the current colour, the face pixels in their own.
void DrawFigure(std::int16_t t, std::int16_t h, std::int16_t eyeColour, std::int16_t mouthColour) {
  Circle(300, 245 + t, 9);
  PutPixel(297, 245 + t, eyeColour);
  PutPixel(303, 245 + t, eyeColour);
  PutPixel(300, 251 + t, mouthColour);
  PutPixel(301, 250 + t, mouthColour);
  PutPixel(299, 250 + t, mouthColour);
  Line(293, 260 + t, 307, 260 + t);  // shoulders
  Line(293, 260 + t, 291, 280 + t);  // upper arms
  Line(307, 260 + t, 309, 280 + t);
  Line(291, 280 + t, 287, h);  // forearms
  Line(309, 280 + t, 313, h);
  Line(300, 255 + t, 300, 290 + t);  // trunk
  Line(300, 290 + t, 305, 330 + t);  // legs
  Line(300, 290 + t, 295, 330 + t);
}

void DrawFeet(std::int16_t t, bool pointed) {
  if (pointed) {
    Line(305, 330 + t, 312, 335 + t);
    Line(295, 330 + t, 288, 335 + t);
  } else {
    Line(305, 330 + t, 312, 330 + t);
    Line(295, 330 + t, 288, 330 + t);
  }
}

// The rope on the way up: over the head for the first half, then under the
// feet. Its ends are the hands.
void DrawRisingRope(std::int16_t j) {
  if (j < 30) {
    Ellipse(300, 290 - 2 * j, 30, 150, 15, 180 - 6 * j);
  } else {
    std::int16_t k = j - 30;
    Ellipse(300, 230 + 2 * k, 150, 30, 15, 2 * k);
  }
}

// The rope on the way down, back over the head; the lower arcs are followed
// by one unit of waiting.
void DrawFallingRope(std::int16_t j) {
  if (j < 30) {
    Ellipse(300, 290 - 2 * j, 150, 30, 15, 60 - 2 * j);
    Delay(static_cast<std::uint16_t>(DelayUnit));
  } else {
    std::int16_t k = j - 30;
    Ellipse(300, 230 + 2 * k, 30, 150, 15, 6 * k);
  }
}

void MainBlock() {
  WriteLn("Задайте скорость"_cp866);
  Read(DelayUnit);
  WriteLn("и количество прыжков"_cp866);
  Read(Jumps);

  Driver = 0;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");

  // White background: from here on drawing in colour 0 erases.
  SetBkColor(15);

  // The grey onlooker with blue eyes.
  SetColor(7);
  Arc(170, 299, 130, 400, 8);
  Arc(170, 292, 190, 350, 6);
  Arc(170, 332, 190, 330, 6);
  Arc(171, 330, 140, 320, 14);
  Arc(178, 337, 340, 130, 4);
  Line(171, 338, 172, 329);
  Ellipse(170, 332, 30, 150, 11, 25);
  Line(163, 334, 162, 325);
  Line(177, 334, 178, 320);
  PutPixel(168, 301, 1);
  PutPixel(172, 301, 1);

  // The ground, one pixel at a time, with a gap under the onlooker.
  SetColor(2);
  std::int16_t groundEnd = GetMaxX() - 20;
  for (std::int16_t x = 20; x <= groundEnd; ++x) Line(x, 332, x, 332);
  SetColor(15);
  Line(157, 332, 177, 332);

  // Grass: three blades per tuft meeting at its foot.
  SetColor(2);
  Line(50, 350, 55, 360);
  Line(54, 345, 55, 360);
  Line(57, 351, 55, 360);
  Line(250, 360, 255, 370);
  Line(254, 355, 255, 370);
  Line(256, 355, 255, 370);
  Line(99, 355, 95, 367);
  Line(94, 350, 95, 367);
  Line(90, 353, 95, 367);
  Line(75, 325, 70, 333);
  Line(71, 320, 70, 333);
  Line(68, 325, 70, 333);
  Line(415, 318, 410, 333);
  Line(411, 320, 410, 333);
  Line(408, 323, 410, 333);
  Line(445, 344, 440, 353);
  Line(441, 340, 440, 353);
  Line(438, 343, 440, 353);

  // Blossoms.
  SetColor(14);
  Circle(94, 348, 2);
  Circle(96, 350, 2);
  Circle(92, 350, 2);
  SetColor(1);
  Circle(410, 318, 2);
  Circle(412, 318, 2);
  Circle(411, 317, 2);
  SetColor(4);
  Circle(70, 318, 2);
  Circle(72, 318, 2);
  Circle(71, 317, 2);
  Circle(440, 339, 2);
  Circle(442, 339, 2);
  Circle(441, 337, 2);

  // The sun.
  SetColor(14);
  Circle(400, 110, 11);

  // The cloud.
  SetColor(1);
  Arc(120, 140, 120, 310, 20);
  Arc(145, 150, 200, 298, 20);
  Arc(177, 140, 220, 315, 35);
  Arc(210, 145, 230, 355, 22);
  Arc(127, 140, 425, 155, 25);
  Arc(155, 138, 410, 145, 28);
  Arc(190, 140, 415, 143, 29);
  Arc(220, 133, 290, 145, 20);

  // Every wait is a 16-bit product handed over as an unsigned word, so a
  // negative unit waits up to about 65 seconds. A count of 0 or less is met
  // only after the 16-bit jump counter has wrapped.
  JumpNo = 0;
  do {
    JumpNo = static_cast<std::int16_t>(JumpNo + 1);

    // Rising: the figure goes up 60 pixels while the rope swings from over
    // the head to under the feet.
    for (JumpHeight = 0; JumpHeight <= 60; ++JumpHeight) {
      std::int16_t t = -JumpHeight;
      std::int16_t h = 200 + JumpHeight;
      bool pointed = JumpHeight > 3;
      SetColor(6);
      DrawFigure(t, h, 1, 4);
      DrawFeet(t, pointed);
      DrawRisingRope(JumpHeight);
      Delay(static_cast<std::uint16_t>(2 * DelayUnit));
      Delay(static_cast<std::uint16_t>(6 * DelayUnit));
      SetColor(0);
      DrawFigure(t, h, 15, 15);
      DrawFeet(t, pointed);
      DrawRisingRope(JumpHeight);
    }

    // Falling: down again while the rope swings back over the head; the
    // last pose is left standing.
    for (JumpHeight = 1; JumpHeight <= 60; ++JumpHeight) {
      std::int16_t t = JumpHeight - 60;
      std::int16_t h = 260 - JumpHeight;
      bool pointed = JumpHeight < 57;
      SetColor(6);
      DrawFigure(t, h, 1, 4);
      DrawFallingRope(JumpHeight);
      DrawFeet(t, pointed);
      Delay(static_cast<std::uint16_t>(5 * DelayUnit));
      if (JumpHeight < 60) {
        SetColor(0);
        DrawFigure(t, h, 15, 15);
        DrawFallingRope(JumpHeight);
        DrawFeet(t, pointed);
      }
    }

    Delay(static_cast<std::uint16_t>(3 * DelayUnit));
  } while (JumpNo != Jumps);

  // The key that ends the wait is left unread; the picture stays.
  while (!KeyPressed()) {
  }
}
