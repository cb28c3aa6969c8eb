// What the tests of hoops's arithmetic use of the program's own file, declared as the program
// defines it. The tests link programs/hoops/hoops.cpp compiled with this header included
// before its first line (tests/CMakeLists.txt), so that a declaration here that no longer
// matches the program's definition stops the build instead of reading the wrong memory.
#pragma once

#include <cstdint>

#include "extended.hpp"

extern std::int16_t PlayerX;
extern vga16::Extended ArmRadius[16];
extern vga16::Extended ArmAngle[16];
extern vga16::Extended AnchorX, AnchorY;
extern vga16::Extended GuideX;
extern vga16::Extended TopX;
extern vga16::Extended CoefA, CoefB, CoefC;
extern vga16::Extended StartT;

void BuildArmTable();
// Fits the arc from the release point over a top at y = 20 through the rim, and finds where
// it leaves the release height. Relies on CoefB being 0 from program start.
void FitArc();
