// The graph of cos x over -7 to 7 on automatically scaled axes, with tick labels, a
// power-of-ten exponent beside each axis and a dotted grid. Keys: any key ends.
#include "graphics.hpp"

using namespace vga16;

std::int16_t Driver, Mode;  // handed to InitGraph; Driver 0 detects

double xLeft, xRight;       // interval ends
double sampleStep;          // x step of both sampling loops
double x, y;                // current sample
double yMin, yMax;          // least and greatest sampled value
double spanX, spanY;        // value span that each scale covers
double scaleX, scaleY;      // pixels per function unit
std::int16_t axisCol;       // column where x = 0 is drawn (the y axis)
std::int16_t axisRow;       // row where y = 0 is drawn (the x axis)
double tickX, tickY;        // tick spacing in function units
double labelFactorX;        // power of ten a tick value is multiplied by before printing
double labelFactorY;        // likewise for y
std::int16_t exponentX;     // printed after "*10^": printed value * 10^exponent is the value
std::int16_t exponentY;     // likewise for y
std::int16_t xLabelDy;      // x tick labels below (20) or above (-23) the x axis
std::int16_t yLabelDx;      // y tick labels left (33) or right (-10) of the y axis
std::int16_t gridDown;      // 1 when values below zero occur
std::int16_t gridUp;        // 1 when values of zero or above occur
std::int16_t gridRight;     // 1 when the interval reaches right of zero
std::int16_t gridLeft;      // 1 when the interval reaches left of zero
std::int16_t lastRightCol;  // column of the last tick right of the y axis
std::int16_t lastLeftCol;   // ... left of it
std::int16_t lastLowRow;    // row of the last tick below the x axis
std::int16_t lastHighRow;   // ... above it
String labelText, exponentTextX, exponentTextY;

double f(double X) {
  return std::cos(X);
}

// 1. Start-up: the built-in interval, the graphics device, the small font.
void StartUp() {
  ClrScr();
  xLeft = -7.0;
  xRight = 7.0;
  Driver = Detect;
  InitGraph(Driver, Mode, "c:\\bp\\bgi\\");
  // Justification stays left and top: every position below is a text's
  // top-left corner.
  SetTextStyle(SmallFont, HorizDir, 4);
}

// 2. The least and greatest value over the interval, ends included.
void SampleRange() {
  x = xLeft;
  sampleStep = (std::fabs(xLeft) + std::fabs(xRight)) / 70000;
  yMin = f(xLeft);
  yMax = f(xLeft);
  while (x <= xRight) {
    y = f(x);
    if (y > yMax) {
      yMax = y;
    } else if (y < yMin) {
      yMin = y;
    }
    x = x + sampleStep;
  }
}

// 3. Scale and axis position of each direction: first for values on both
// sides of zero, then replaced for a range wholly on one side.
void PlaceScales() {
  spanY = std::fabs(yMin) + std::fabs(yMax);
  scaleY = 320 / spanY;
  axisRow = static_cast<std::int16_t>(395 - Trunc(std::fabs(yMin) * scaleY));
  if (yMin >= 0 && yMax > 0) {
    spanY = std::fabs(yMax);
    scaleY = 390 / std::fabs(yMax);
    axisRow = 460;
  } else if (yMin < 0 && yMax <= 0) {
    spanY = std::fabs(yMin);
    scaleY = 390 / std::fabs(yMin);
    axisRow = 30;
  }

  spanX = std::fabs(xLeft) + std::fabs(xRight);
  scaleX = 520 / spanX;
  axisCol = static_cast<std::int16_t>(570 - Trunc(std::fabs(xRight) * scaleX));
  if (xLeft >= 0 && xRight > 0) {
    spanX = std::fabs(xRight);
    scaleX = 500 / std::fabs(xRight);
    axisCol = 27;
  } else if (xLeft < 0 && xRight <= 0) {
    spanX = std::fabs(xLeft);
    scaleX = 500 / std::fabs(xLeft);
    axisCol = 600;
  }
}

// 4, for one span: r is the span brought into 10 ... 100 by powers of ten
// (m the power), then snapped to 10, 50 or 100.
void NormaliseSpan(double span, double& r, double& m) {
  r = span;
  m = 1;
  if (r > 100) {
    while (r > 100) {
      r = r / 10;
      m = m / 10;
    }
  } else {
    while (r < 10) {
      r = r * 10;
      m = m * 10;
    }
  }
  if (r < 25) {
    r = 10;
  } else if (r < 75) {
    r = 50;
  } else {
    r = 100;
  }
}

// 4. Tick spacing of 1, 5 or 10 times a power of ten: 5 to 25 ticks a span.
void ChooseTickSpacing() {
  double r, m;
  NormaliseSpan(spanX, r, m);
  tickX = (r / 10) / m;
  NormaliseSpan(spanY, r, m);
  tickY = static_cast<double>(Trunc(r / 10)) / m;  // r / 10 is 1, 5 or 10 already
}

// 5. The power of ten taken out of the tick labels. The bounds differ: x
// labels end in 0.1 ... 1 times their factor, y labels strictly inside.
void ChooseLabelExponents() {
  double u = tickX;
  labelFactorX = 1;
  exponentX = 0;
  if (u < 0.1) {
    while (u < 0.1) {
      u = u * 10;
      labelFactorX = labelFactorX * 10;
      exponentX = static_cast<std::int16_t>(exponentX - 1);
    }
  } else {
    while (u > 1) {
      u = u / 10;
      labelFactorX = labelFactorX / 10;
      exponentX = static_cast<std::int16_t>(exponentX + 1);
    }
  }

  u = tickY;
  labelFactorY = 1;
  exponentY = 0;
  if (u <= 0.1) {
    while (u <= 0.1) {
      u = u * 10;
      labelFactorY = labelFactorY * 10;
      exponentY = static_cast<std::int16_t>(exponentY - 1);
    }
  } else {
    while (u >= 1) {
      u = u / 10;
      labelFactorY = labelFactorY / 10;
      exponentY = static_cast<std::int16_t>(exponentY + 1);
    }
  }
}

// 6. Where the labels go and which sides of each axis get grid lines.
void SetOffsetsAndGridFlags() {
  yLabelDx = xLeft < 0 ? 33 : -10;
  xLabelDy = yMin < 0 ? 20 : -23;
  gridDown = yMin < 0 ? 1 : 0;
  gridUp = yMax >= 0 ? 1 : 0;
  gridRight = xRight > 0 ? 1 : 0;
  gridLeft = xLeft < 0 ? 1 : 0;
}

// The ends of a vertical grid line: one y tick beyond the range on each side
// that has values, the axis row on a side that has none.
std::int16_t GridTop() {
  return static_cast<std::int16_t>(
      Trunc(axisRow - gridUp * std::fabs(yMax) * scaleY - gridUp * std::fabs(tickY) * scaleY));
}
std::int16_t GridBottom() {
  return static_cast<std::int16_t>(
      Trunc(gridDown * (std::fabs(tickY) * scaleY + std::fabs(yMin) * scaleY) + axisRow));
}
// The ends of a horizontal grid line, likewise one x tick beyond the interval.
std::int16_t GridLeftEnd() {
  return static_cast<std::int16_t>(
      Trunc(axisCol - gridLeft * std::fabs(xLeft) * scaleX - gridLeft * std::fabs(tickX) * scaleX));
}
std::int16_t GridRightEnd() {
  return static_cast<std::int16_t>(Trunc(axisCol + gridRight * std::fabs(xRight) * scaleX +
                                         gridRight * std::fabs(tickX) * scaleX));
}

// The program's reals have a 40-bit significand. The tick loops sum their
// tick values step by step and compare them with a bound one tick beyond the
// range, so whether a last tick lands inside depends on that precision: the
// loops keep their steps, sums and bounds at it.
double AsReal(double v) {
  if (v == 0 || !std::isfinite(v)) return v;
  int exponent;
  const double fraction = std::frexp(v, &exponent);
  return std::ldexp(std::nearbyint(std::ldexp(fraction, 40)), exponent - 40);
}

// 7. X ticks right of the y axis, up to one tick past the interval's end.
void DrawXTicksRight() {
  const double step = AsReal(tickX);
  double t = step;
  double p = t * scaleX + axisCol;
  lastRightCol = static_cast<std::int16_t>(Trunc(p));
  while (t < AsReal(xRight + step)) {
    SetLineStyle(SolidLn, 0, NormWidth);
    SetColor(15);
    const auto c = static_cast<std::int16_t>(Trunc(p));
    Line(c, axisRow - 3, c, axisRow + 3);
    labelText = Str(t * labelFactorX, 0, 1);
    SetColor(4);
    OutTextXY(c - 5, axisRow + xLabelDy, labelText);
    SetColor(5);
    t = AsReal(t + step);
    SetLineStyle(DottedLn, 0, NormWidth);
    Line(c, GridTop(), c, GridBottom());
    lastRightCol = c;
    p = t * scaleX + axisCol;
  }
}

// 8. X ticks left of the y axis; labels ten pixels further left, for the sign.
void DrawXTicksLeft() {
  const double step = AsReal(tickX);
  double t = -step;
  double p = t * scaleX + axisCol;
  lastLeftCol = static_cast<std::int16_t>(Trunc(p));
  while (t > AsReal(xLeft - step)) {
    SetLineStyle(SolidLn, 0, NormWidth);
    SetColor(15);
    const auto c = static_cast<std::int16_t>(Trunc(p));
    Line(c, axisRow - 3, c, axisRow + 3);
    labelText = Str(t * labelFactorX, 0, 1);
    SetColor(4);
    OutTextXY(c - 10, axisRow + xLabelDy, labelText);
    SetColor(5);
    t = AsReal(t - step);
    SetLineStyle(DottedLn, 0, NormWidth);
    Line(c, GridTop(), c, GridBottom());
    lastLeftCol = c;
    p = t * scaleX + axisCol;
  }
}

// 9. Y ticks below the x axis (negative values). The bound takes |yMin|, so
// this loop draws at least one tick even when no value lies below zero.
void DrawYTicksBelow() {
  const double step = AsReal(tickY);
  double t = step;
  double p = t * scaleY + axisRow;
  lastLowRow = static_cast<std::int16_t>(Trunc(p));
  while (AsReal(std::fabs(yMin) + step) >= t) {
    SetLineStyle(SolidLn, 0, NormWidth);
    SetColor(15);
    const auto r = static_cast<std::int16_t>(Trunc(p));
    Line(axisCol - 3, r, axisCol + 3, r);
    labelText = Str(-(t * labelFactorY), 0, 1);
    SetColor(11);
    OutTextXY(axisCol - yLabelDx, r, labelText);
    SetColor(5);
    t = AsReal(t + step);
    SetLineStyle(DottedLn, 0, NormWidth);
    Line(GridLeftEnd(), r, GridRightEnd(), r);
    SetLineStyle(SolidLn, 0, NormWidth);
    lastLowRow = r;
    p = t * scaleY + axisRow;
  }
}

// 10. Y ticks above the x axis (positive values), up to one tick past yMax.
void DrawYTicksAbove() {
  const double step = AsReal(tickY);
  double t = -step;
  double p = t * scaleY + axisRow;
  lastHighRow = static_cast<std::int16_t>(Trunc(p));
  while (AsReal(-yMax - step) <= t) {
    SetLineStyle(SolidLn, 0, NormWidth);
    SetColor(15);
    const auto r = static_cast<std::int16_t>(Trunc(p));
    Line(axisCol - 3, r, axisCol + 3, r);
    labelText = Str(-(t * labelFactorY), 0, 1);
    SetColor(11);
    OutTextXY(axisCol - yLabelDx, r, labelText);
    SetColor(5);
    t = AsReal(t - step);
    SetLineStyle(DottedLn, 0, NormWidth);
    Line(GridLeftEnd(), r, GridRightEnd(), r);
    SetLineStyle(SolidLn, 0, NormWidth);
    lastHighRow = r;
    p = t * scaleY + axisRow;
  }
}

// 11. The two axes over the grid, then "X *10^n" and "Y *10^n" beside them.
// The line style is solid: the y tick loops end with it.
void DrawAxesAndExponents() {
  SetColor(15);
  const std::int16_t Y0 = yMax >= 0 ? lastHighRow - 11 : lastLowRow + 11;
  const std::int16_t X0 = xRight >= 0 ? lastRightCol : lastLeftCol;
  Line(lastLeftCol - 5, axisRow, lastRightCol + 10, axisRow);
  Line(axisCol, lastLowRow, axisCol, lastHighRow - 10);
  SetColor(9);
  exponentTextX = Str(exponentX);
  exponentTextY = Str(exponentY);
  const std::int16_t d = xLabelDy;
  OutTextXY(X0 - 25, axisRow + Trunc(d / 2.0), "X");
  OutTextXY(X0 - 17, axisRow + Trunc(d / 2.0), "*10^");
  OutTextXY(X0 + 7, Trunc(axisRow + d / 2.0), exponentTextX);
  const auto k = static_cast<std::int16_t>(Trunc(yLabelDx * 1.7));
  OutTextXY(axisCol + 7 - k, Y0, "Y");
  OutTextXY(axisCol + 14 - k, Y0, "*10^");
  OutTextXY(axisCol + 40 - k, Y0, exponentTextY);
}

// 12. The curve as single yellow points, right end excluded; 70 000 of them
// over 520 columns leave no gaps.
void DrawCurve() {
  x = xLeft;
  while (x < xRight) {
    y = f(x);
    PutPixel(axisCol + Round(x * scaleX), axisRow - Round(y * scaleY), 14);
    x = x + sampleStep;
  }
}

void MainBlock() {
  StartUp();
  SampleRange();
  PlaceScales();
  ChooseTickSpacing();
  ChooseLabelExponents();
  SetOffsetsAndGridFlags();
  DrawXTicksRight();
  DrawXTicksLeft();
  DrawYTicksBelow();
  DrawYTicksAbove();
  DrawAxesAndExponents();
  DrawCurve();
  // The picture stays on the screen: the program ends without CloseGraph.
  ReadKey();
}
