// An analog clock with sixty minute marks, the numerals 1 to 12 and three
// credits, set to the time typed at the start. Keys: hours, minutes and
// seconds, each ended by Enter or all three on one line; then any key ends it.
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
std::int16_t HalfTurnMarks;  // minute marks per half turn
std::int16_t MarkIndex;
String Label;  // the numeral for the next numeral position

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
  InitGraph(Driver, Mode, "c:\\Bp\\bgi");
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
    SetColor(12);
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
    SetColor(15);
    SetTextStyle(1, 0, 3);
    // Sixty marks from 3 o'clock on; every fifth also carries a numeral. A
    // numeral position draws the label the previous one left behind and only
    // then makes the next, so "12" waits for the following frame.
    HalfTurnMarks = 30;
    for (MarkIndex = 0; MarkIndex <= 59; ++MarkIndex) {
      double s = (Pi / HalfTurnMarks) * MarkIndex;
      if (MarkIndex % 5 == 0) {
        OutTextXY(Trunc(160 * std::cos(s - Pi / 2) + 320), Trunc(160 * std::sin(s - Pi / 2) + 230),
                  Label);
        Label = Str(Trunc(MarkIndex / 5.0 + 1));
      }
      Line(Trunc(180 * std::cos(s) + 320), Trunc(180 * std::sin(s) + 240),
           Trunc(200 * std::cos(s) + 320), Trunc(200 * std::sin(s) + 240));
    }
    SetColor(5);
    Circle(320, 240, 200);
    SetColor(14);
    OutTextXY(280, 110, "Ravisk ");
    OutTextXY(290, 215, "and");
    OutTextXY(280, 320, "Quon");

    Delay(1000);
    ClearDevice();
    SetColor(12);
  } while (!KeyPressed());
  CloseGraph();
}
