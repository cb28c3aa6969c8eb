// An analog clock with twelve hour marks, four numerals and a credit, set to
// the time typed at the start. Keys: hours, minutes and seconds, each ended
// by Enter or all three on one line; then any key ends the clock.
#include "graphics.hpp"

using namespace vga16;

std::int16_t HourIn, MinuteIn, SecondIn;
std::int16_t HourPos;      // hour hand, in sixtieths of the dial (5 per hour)
std::int16_t MinuteCount;  // minute hand, in sixtieths of the dial
std::int16_t SecondCount;  // second hand, in sixtieths of the dial
std::int16_t MinuteTicks;  // minute steps since the hour hand last moved
std::int16_t LastSecond;   // the system clock's seconds of the previous frame
std::uint16_t NowHour, NowMinute, NowSecond, NowHundredths;
std::int16_t Driver, Mode;

constexpr double Pi = 3.14159265358979323846;

void MainBlock() {
  ClrScr();
  WriteLn("   Установите часы!"_cp866);
  Read(HourIn);
  GotoXY(3, 2);
  Write(" : ");
  Read(MinuteIn);
  GotoXY(8, 2);
  Write(" : ");
  Read(SecondIn);

  // Afternoon hours sit where the morning ones do.
  if (HourIn > 12)
    HourPos = static_cast<std::int16_t>((HourIn - 12) * 5 + MinuteIn / 12);
  else
    HourPos = static_cast<std::int16_t>(HourIn * 5 + MinuteIn / 12);
  Driver = 0;
  Mode = 0;
  InitGraph(Driver, Mode, "c:\\BP\\bgi");
  SecondCount = SecondIn;
  MinuteCount = MinuteIn;

  do {
    // The hands move on our own counters; the system clock only says when a
    // second has passed.
    GetTime(NowHour, NowMinute, NowSecond, NowHundredths);
    if (NowSecond != static_cast<std::uint16_t>(LastSecond))
      SecondCount = static_cast<std::int16_t>(SecondCount + 1);
    if (SecondCount == 60) {
      SecondCount = 0;
      MinuteCount = static_cast<std::int16_t>(MinuteCount + 1);
      if (MinuteCount == 60) MinuteCount = 0;
      MinuteTicks = static_cast<std::int16_t>(MinuteTicks + 1);
    }
    LastSecond = static_cast<std::int16_t>(NowSecond);
    if (HourPos == 60) {
      HourPos = 0;
    } else if (MinuteTicks == 12) {
      HourPos = static_cast<std::int16_t>(HourPos + 1);
      MinuteTicks = 0;
    }

    // Each hand from the centre: position v is (v + 45) * 6 degrees from
    // 3 o'clock, taken in 16 bits, clockwise on the screen.
    SetLineStyle(0, 0, 0);
    std::int16_t angle = static_cast<std::int16_t>((SecondCount + 45) * 6);
    double theta = angle * Pi / 180;
    Line(320, 240, Trunc(180 * std::cos(theta) + 320), Trunc(180 * std::sin(theta) + 240));
    SetLineStyle(0, 0, 0);
    angle = static_cast<std::int16_t>((MinuteCount + 45) * 6);
    theta = angle * Pi / 180;
    Line(320, 240, Trunc(170 * std::cos(theta) + 320), Trunc(170 * std::sin(theta) + 240));
    SetLineStyle(0, 0, 3);
    angle = static_cast<std::int16_t>((HourPos + 45) * 6);
    theta = angle * Pi / 180;
    Line(320, 240, Trunc(150 * std::cos(theta) + 320), Trunc(150 * std::sin(theta) + 240));
    SetLineStyle(0, 0, 0);

    // Hour marks for 1, 2, 4, 5, 7, 8, 10 and 11.
    Line(410, 84, 420, 66);
    Line(493, 140, 475, 150);
    Line(475, 330, 493, 340);
    Line(419, 413, 409, 395);
    Line(229, 395, 219, 413);
    Line(146, 340, 164, 330);
    Line(164, 149, 147, 139);
    Line(220, 66, 230, 84);

    // The quarter marks with their numerals.
    SetTextStyle(1, 0, 3);
    Line(120, 240, 140, 240);
    OutTextXY(145, 225, "9");
    Line(520, 240, 500, 240);
    OutTextXY(480, 225, "3");
    Line(320, 40, 320, 60);
    OutTextXY(310, 60, "12");
    Line(320, 440, 320, 420);
    OutTextXY(315, 390, "6");
    Circle(320, 240, 200);
    OutTextXY(270, 280, "KEB-407");

    Delay(1000);
    ClearDevice();
  } while (!KeyPressed());
  CloseGraph();
}
