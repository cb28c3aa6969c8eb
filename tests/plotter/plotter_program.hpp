// What the tests of plotter's steps use of the program's own file, declared as the program
// defines it. The tests link programs/plotter/plotter.cpp compiled with this header included
// before its first line (tests/CMakeLists.txt), so that a declaration here that no longer
// matches the program's definition stops the build instead of reading the wrong memory.
#pragma once

#include <cstdint>

extern double xLeft, xRight;
extern double sampleStep;
extern double yMin, yMax;
extern double spanX, spanY;
extern double scaleX, scaleY;
extern std::int16_t axisCol;
extern std::int16_t axisRow;
extern double tickX, tickY;
extern double labelFactorX;
extern double labelFactorY;
extern std::int16_t exponentX;
extern std::int16_t exponentY;
extern std::int16_t xLabelDy;
extern std::int16_t yLabelDx;
extern std::int16_t gridDown;
extern std::int16_t gridUp;
extern std::int16_t gridLeft;
extern std::int16_t lastRightCol;

void SampleRange();
void PlaceScales();
void ChooseTickSpacing();
void ChooseLabelExponents();
void SetOffsetsAndGridFlags();
void DrawXTicksRight();
void DrawXTicksLeft();
void DrawYTicksBelow();
void DrawYTicksAbove();
void DrawAxesAndExponents();
