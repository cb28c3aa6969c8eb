// What the tests of hoops's arithmetic use of the program's own file, declared as the program
// defines it. The tests link programs/hoops/hoops.cpp compiled with this header included
// before its first line (tests/CMakeLists.txt), so that a declaration here that no longer
// matches the program's definition stops the build instead of reading the wrong memory.
#pragma once

#include <cstdint>

extern std::int16_t PlayerX;
extern long double ArmRadius[16];
extern long double ArmAngle[16];
extern long double AnchorX, AnchorY;
extern long double GuideX;
extern long double TopX;
extern long double CoefA, CoefB, CoefC;
extern long double StartT;

void BuildArmTable();
// Fits the arc from the release point over a top at y = 20 through the rim, and finds where
// it leaves the release height. Relies on CoefB being 0 from program start.
void FitArc();
