// The extended real as the web build has it (each operation done in a 128-bit quad and rounded
// to 64 bits), built here on GCC's __float128 and held bit for bit to the x87 long double of
// this machine: over every value hoops computes, and over cases built to be hard for the
// rounding.
#include "extended.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "graphics.hpp"

namespace {
struct QuadMaths {
  static __float128 sqrt(__float128 x) { return sqrtq(x); }
  static __float128 sin(__float128 x) { return sinq(x); }
  static __float128 cos(__float128 x) { return cosq(x); }
  static __float128 atan(__float128 x) { return atanq(x); }
  static __float128 fma(__float128 x, __float128 y, __float128 z) { return fmaq(x, y, z); }
};
}  // namespace

using OnQuad = vga16::Rounded64<__float128, QuadMaths>;

// hoops' own file twice: once with its Extended the x87 long double, once with it the quad
// that rounds to 64 bits, each copy in a namespace of its own.
namespace on_x87 {
#include "hoops/hoops.cpp"  // NOLINT(bugprone-suspicious-include)
}  // namespace on_x87
namespace on_quad {
using Extended = OnQuad;
#include "hoops/hoops.cpp"  // NOLINT(bugprone-suspicious-include)
}  // namespace on_quad

namespace {

using vga16::Cos;
using vga16::Sin;
using vga16::Sqrt;
using vga16::Trunc;
using Bits = unsigned __int128;

Bits BitsOf(long double x) {
  return __builtin_bit_cast(Bits, static_cast<__float128>(x));  // exact
}
Bits BitsOf(OnQuad x) {
  return __builtin_bit_cast(Bits, x.wide());
}

std::string Hex(Bits b) {
  char text[40];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(b >> 64),
                static_cast<unsigned long long>(b));
  return text;
}
std::string Show(long double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.21Lg", x);
  return text;
}

// Both values, bit for bit (the x87 one widened exactly to the quad).
void ExpectSame(long double x87, OnQuad quad, const std::string& what) {
  EXPECT_EQ(Hex(BitsOf(x87)), Hex(BitsOf(quad)))
      << what << ": x87 " << Show(x87) << ", quad rounded "
      << Show(static_cast<long double>(quad.wide()));
}

// How many steps of the 64-bit grid lie between the two values (of one sign).
long long StepsApart(long double x87, OnQuad quad) {
  const Bits a = BitsOf(x87), b = BitsOf(quad);
  if ((a >> 127) != (b >> 127)) return -1;
  return static_cast<long long>((a > b ? a - b : b - a) >> 49);
}

// A result of sin, cos or arctan: the x87 one (glibc's sinl and cosl, the unit's own
// arctangent) is not always the correctly rounded value that the quad gives rounded, but
// never more than one step of the grid from it.
void ExpectNear(long double x87, OnQuad quad, const std::string& what) {
  EXPECT_LE(static_cast<unsigned long long>(StepsApart(x87, quad)), 1u)
      << what << ": x87 " << Show(x87) << ", quad rounded "
      << Show(static_cast<long double>(quad.wide()));
}

// An x87 value as the quad type holds it.
OnQuad Quad(long double x) {
  return OnQuad(static_cast<__float128>(x));
}

TEST(ExtendedOnQuad, HoopsConstantsAndArmTable) {
  ExpectSame(on_x87::Pi, on_quad::Pi, "pi");
  const long double literals[] = {270.0L,  180.0L, 25.0L, 50.0L, 248.98L, 141.0L,
                                  119.41L, 20.0L,  0.1L,  4.0L,  2.0L,    1.0L};
  const OnQuad quad_literals[] = {270.0L,  180.0L, 25.0L, 50.0L, 248.98L, 141.0L,
                                  119.41L, 20.0L,  0.1L,  4.0L,  2.0L,    1.0L};
  for (std::size_t i = 0; i < std::size(literals); ++i)
    ExpectSame(literals[i], quad_literals[i], "literal " + Show(literals[i]));
  on_x87::BuildArmTable();
  on_quad::BuildArmTable();
  for (int i = 1; i <= 15; ++i) {
    ExpectSame(on_x87::ArmRadius[i], on_quad::ArmRadius[i], "radius " + std::to_string(i));
    ExpectNear(on_x87::ArmAngle[i], on_quad::ArmAngle[i], "angle " + std::to_string(i));
  }
}

// The swing's values for every tick, as the swing computes them from the arm table: each
// point's turned angle, its cosine and sine, and the coordinates they give with the radius;
// the ball's angle and its place on the ellipse.
template <class Real>
struct Turn {
  Real angle, cos, sin;
  long long x, y;
};

template <class Real>
std::vector<Turn<Real>> SwingTurns(const Real* arm_angle, const Real* arm_radius, Real pi) {
  std::vector<Turn<Real>> turns;
  for (std::int16_t ticks = 0; ticks < 100; ++ticks) {
    for (int i = 1; i <= 15; ++i) {
      const Real phi =
          (arm_angle[i] + static_cast<Real>(270.0L)) - (static_cast<Real>(ticks + 5) * pi) / 180.0L;
      turns.push_back({phi, Cos(phi), Sin(phi), Trunc(Cos(phi) * arm_radius[i]),
                       Trunc(Sin(phi) * arm_radius[i])});
    }
    const Real psi = static_cast<Real>(270.0L) - (static_cast<Real>(ticks + 1 - 5) * pi) / 180.0L;
    turns.push_back({psi, Cos(psi), Sin(psi), Trunc(Cos(psi) * 25.0L), Trunc(Sin(psi) * 50.0L)});
  }
  return turns;
}

TEST(ExtendedOnQuad, HoopsSwingEveryTick) {
  on_x87::BuildArmTable();
  on_quad::BuildArmTable();
  const auto x87 = SwingTurns(on_x87::ArmAngle, on_x87::ArmRadius, on_x87::Pi);
  const auto quad = SwingTurns(on_quad::ArmAngle, on_quad::ArmRadius, on_quad::Pi);
  ASSERT_EQ(x87.size(), quad.size());
  for (std::size_t k = 0; k < x87.size(); ++k) {
    const std::string what = "tick " + std::to_string(k / 16) + ", " +
                             (k % 16 < 15 ? "point " + std::to_string(k % 16 + 1) : "ball");
    ExpectSame(x87[k].angle, quad[k].angle, what + ": angle");
    ExpectNear(x87[k].cos, quad[k].cos, what + ": cosine");
    ExpectNear(x87[k].sin, quad[k].sin, what + ": sine");
    EXPECT_EQ(x87[k].x, quad[k].x) << what;
    EXPECT_EQ(x87[k].y, quad[k].y) << what;
  }
}

// The fit for every reachable position, refit by refit with the program's own Refit, and
// the flight's ordinate at every step of the ball's run to the hoop.
template <class Real>
Real SmallerRoot(Real a, Real b, Real c) {
  return (-b - Sqrt(b * b - a * 4.0L * (c - 248.98L))) / (a * 2.0L);
}

TEST(ExtendedOnQuad, HoopsFitAndFlightForEveryPosition) {
  for (std::int16_t x = -70; x <= 250; x = static_cast<std::int16_t>(x + 2)) {
    SCOPED_TRACE("PlayerX " + std::to_string(x));
    on_x87::PlayerX = on_quad::PlayerX = x;
    on_x87::CoefB = 0.0L;
    on_quad::CoefB = 0.0L;
    on_x87::FitArc();
    on_quad::FitArc();
    ASSERT_EQ(Hex(BitsOf(on_x87::TopX)), Hex(BitsOf(on_quad::TopX))) << "the number of refits";
    ExpectSame(on_x87::StartT, on_quad::StartT, "StartT");

    // Every refit again from the start, compared as it goes.
    const long double last_top = on_x87::TopX;
    const long double first_top = (x >= 108 ? on_x87::GuideX : on_x87::AnchorX) + 1.0L;
    on_x87::CoefB = 0.0L;
    on_quad::CoefB = 0.0L;
    on_x87::TopX = first_top;
    on_quad::TopX = Quad(first_top);
    for (int refit = 0; on_x87::TopX < last_top; ++refit) {
      on_x87::Refit();
      on_quad::Refit();
      const std::string what = "refit " + std::to_string(refit);
      ExpectSame(on_x87::CoefA, on_quad::CoefA, what + " CoefA");
      ExpectSame(on_x87::CoefB, on_quad::CoefB, what + " CoefB");
      ExpectSame(on_x87::CoefC, on_quad::CoefC, what + " CoefC");
      ExpectSame((on_x87::CoefA * 4.0L * on_x87::CoefC - on_x87::CoefB * on_x87::CoefB) /
                     (on_x87::CoefA * 4.0L),
                 (on_quad::CoefA * 4.0L * on_quad::CoefC - on_quad::CoefB * on_quad::CoefB) /
                     (on_quad::CoefA * 4.0L),
                 what + " top of the arc");
      if (refit > 0) {
        on_x87::TopX = on_x87::TopX + 1.0L;
        on_quad::TopX = on_quad::TopX + 1.0L;
      }
      if (HasFailure()) return;
    }
    ExpectSame(SmallerRoot(on_x87::CoefA, on_x87::CoefB, on_x87::CoefC),
               SmallerRoot(on_quad::CoefA, on_quad::CoefB, on_quad::CoefC), "the smaller root");
    for (std::int16_t t = static_cast<std::int16_t>(vga16::Trunc(on_x87::StartT)); t <= 141; ++t)
      ExpectSame((on_x87::CoefA * t) * t + on_x87::CoefB * t + on_x87::CoefC,
                 (on_quad::CoefA * t) * t + on_quad::CoefB * t + on_quad::CoefC,
                 "BallY at t = " + std::to_string(t));
    if (HasFailure()) return;
  }
}

}  // namespace
