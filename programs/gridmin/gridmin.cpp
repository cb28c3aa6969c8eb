// Searches for the minimum of (1 - x1)^2 + (x2 - x1^2)^2 from (-1.2, 1.0) by
// probing the four diagonal neighbours with a step that shrinks tenfold. Keys:
// none during the search; any key ends the program after the final minimum.
#include "console.hpp"

using namespace vga16;

double x1, x2;      // current best point
double fStart;      // f at the start point
double fMin;        // least value found so far
double fPassStart;  // fMin when the current pass began
double step;        // probe distance in each coordinate
double probeX1[3];  // x1 + step, x1 - step, from index 1
double probeX2[3];  // x2 + step, x2 - step, from index 1
double probeF[3][3];
std::int16_t i, j;

void MainBlock() {
  ClrScr();
  x1 = -1.2;
  x2 = 1.0;
  fStart = Sqr(1 - x1) + Sqr(x2 - Sqr(x1));
  WriteLn("f= ", Field(fStart, 3, 2));
  step = 0.2;
  fMin = fStart;
  do {
    do {
      fPassStart = fMin;
      // The probes stay where the pass began, even after the point moves.
      probeX1[1] = x1 + step;
      probeX1[2] = x1 - step;
      probeX2[1] = x2 + step;
      probeX2[2] = x2 - step;
      for (i = 1; i <= 2; ++i) {
        for (j = 1; j <= 2; ++j) {
          probeF[i][j] = Sqr(1 - probeX1[i]) + Sqr(probeX2[j] - Sqr(probeX1[i]));
          WriteLn("fung= ", Field(probeF[i][j], 3, 2));
          // Strictly less: of equal improvements the first probe wins.
          if (probeF[i][j] < fMin) {
            fMin = probeF[i][j];
            x1 = probeX1[i];
            x2 = probeX2[j];
          }
        }
      }
      WriteLn("min f= ", Field(fMin, 3, 7), "pri x1= ", Field(x1, 3, 5),
              " i x2= ", Field(x2, 3, 5));
    } while (fPassStart > fMin);
    step = step / 10;
  } while (step >= 0.000001);
  WriteLn("minimym= ", Field(fPassStart, 3, 2));
  while (!KeyPressed()) {
  }
}
