// Searches for the minimum of the Rosenbrock function by random increments
// from a typed start point. Keys: the step count and the two start
// coordinates, each ended by Enter; any key ends the program at the end.
#include "console.hpp"

using namespace vga16;

// The C library has a y0 of its own (a Bessel function), so the program's
// names live in a namespace of their own, where ours is the one found.
namespace randmin {

std::int16_t stepCount;  // steps asked for
std::int16_t stepNo;     // current step, from 1
double x1, x2;           // current point
double y0;               // least value so far
double y;                // value at the trial point
double rand1, rand2;     // this step's draws, each in [0, 0.1)

void Search() {
  WriteLn("Расчет минимума функции методом случайных приращений"_cp866);
  WriteLn("Задайте количество шагов вычисления"_cp866);
  Read(stepCount);
  Write("Задайте начальные координаты: х1->"_cp866);
  ReadLn(x1);
  Write("x2->");
  ReadLn(x2);
  y0 = Sqr(1 - x1) + 100 * Sqr(x2 - x1 * x1);
  stepNo = 0;
  // Runs until the counter meets the count; a count of 0 or less is met only
  // after the 16-bit counter has wrapped round.
  do {
    stepNo = static_cast<std::int16_t>(stepNo + 1);
    // Seeded from the time of day at every step: all steps within one clock
    // tick try the same increment.
    Randomize();
    rand1 = Random() * 0.1;
    rand2 = Random() * 0.1;
    x1 = x1 + (rand1 - 0.05);
    x2 = x2 + (rand2 - 0.05);
    y = Sqr(1 - x1) + 100 * Sqr(x2 - x1 * x1);
    if (y < y0) {
      y0 = y;
      WriteLn("y0 на "_cp866, stepNo, " равна "_cp866, Field(y0, 7, 2));
    } else {
      x1 = x1 - (rand1 - 0.05);
      x2 = x2 - (rand2 - 0.05);
    }
  } while (stepNo != stepCount);
  WriteLn("Функция минимальна в точке с координатами x1="_cp866, Field(x1, 1, 2),
          " x2=", Field(x2, 1, 2));
  WriteLn("и равна "_cp866, Field(y0, 2, 2));
  WriteLn("расчет выполнен за "_cp866, Field(stepCount, 4), " шагов"_cp866);
  ReadKey();
}

}  // namespace randmin

void MainBlock() {
  randmin::Search();
}
