// The extended real as the web build has it (each operation done in a 128-bit quad and rounded
// to 64 bits), built here on GCC's __float128 and held bit for bit to the x87 long double of
// this machine: over every value hoops computes, and over cases built to be hard for the
// rounding.
#include "extended.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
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

using vga16::Abs;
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

// ---- Cases hard for the rounding ------------------------------------------------

enum class Op { Add, Subtract, Multiply, Divide, Sqrt };

struct Case {
  Op op;
  long double a, b;
  std::string what;
};

long double On64(std::uint64_t significand, int exponent) {
  return std::ldexp(static_cast<long double>(significand), exponent);  // exact
}

void ExpectSameResult(const Case& c) {
  const OnQuad a = Quad(c.a), b = Quad(c.b);
  switch (c.op) {
    case Op::Add:
      return ExpectSame(c.a + c.b, a + b, c.what);
    case Op::Subtract:
      return ExpectSame(c.a - c.b, a - b, c.what);
    case Op::Multiply:
      return ExpectSame(c.a * c.b, a * b, c.what);
    case Op::Divide:
      return ExpectSame(c.a / c.b, a / b, c.what);
    case Op::Sqrt:
      return ExpectSame(std::sqrt(c.a), Sqrt(a), c.what);
  }
}

// Whether the quad's own result lies on a halfway point of the 64-bit grid.
bool QuadOnHalfway(__float128 q) {
  const Bits low = __builtin_bit_cast(Bits, q) & ((Bits{1} << 49) - 1);
  return low == Bits{1} << 48;
}

TEST(ExtendedOnQuad, HalfwayCasesNearPowersOfTwoTinyAndLarge) {
  const long double one = 1.0L, max = LDBL_MAX, min = LDBL_MIN, least = LDBL_TRUE_MIN;
  const long double p64 = std::ldexp(1.0L, -64), p65 = std::ldexp(1.0L, -65);
  const long double p120 = std::ldexp(1.0L, -120), p121 = std::ldexp(1.0L, -121);
  const Case cases[] = {
      // Sums exactly halfway: to even, down and up.
      {Op::Add, one, p64, "1 + 2^-64: halfway, down to even"},
      {Op::Add, one, 3 * p64, "1 + 3 * 2^-64: halfway, up to even"},
      {Op::Add, -one, -p64, "-1 - 2^-64"},
      // Just past halfway by less than the quad keeps: the quad rounds onto the halfway
      // point, the exact sum is beyond it.
      {Op::Add, one, p64 + p120, "1 + 2^-64 + 2^-120: past halfway, up"},
      {Op::Add, one, p64 - p121 * 0.5L, "1 + 2^-64 - 2^-122: short of halfway, down"},
      {Op::Add, one, 3 * p64 - p120, "1 + 3 * 2^-64 - 2^-120: short of halfway, down"},
      {Op::Subtract, -one, p64 + p120, "-1 - (2^-64 + 2^-120)"},
      // Below a power of two the grid is twice as fine.
      {Op::Subtract, one, p65, "1 - 2^-65: halfway, up to 1"},
      {Op::Subtract, one, p65 + p121, "1 - 2^-65 - 2^-121: past halfway, down"},
      {Op::Subtract, 2 * one, p64, "2 - 2^-64: halfway"},
      {Op::Add, one - p64, p64, "up to the power of two"},
      // Products exactly halfway, and the largest values.
      {Op::Multiply, one + std::ldexp(1.0L, -32), one + std::ldexp(1.0L, -32),
       "(1 + 2^-32)^2: halfway"},
      {Op::Multiply, one + std::ldexp(1.0L, -32), one + std::ldexp(1.0L, -32) + 2 * p64,
       "(1 + 2^-32) (1 + 2^-32 + 2^-63): past halfway"},
      {Op::Add, max, std::ldexp(max, -64), "the largest plus half a step: to infinity"},
      {Op::Add, max, std::ldexp(max, -65), "the largest plus a quarter step"},
      {Op::Multiply, max, 2 * one, "overflow"},
      {Op::Multiply, max, one + p64 * 2, "the largest times 1 + 2^-63"},
      {Op::Divide, max, 0.5L, "overflow by dividing"},
      // Tiny: the denormals step by the least value on both sides.
      {Op::Multiply, least * 3, 0.5L, "1.5 least: halfway, up to even"},
      {Op::Multiply, least * 5, 0.5L, "2.5 least: halfway, down to even"},
      {Op::Multiply, least, 0.5L, "half the least: to zero"},
      {Op::Multiply, least, 0.75L, "three quarters of the least: up"},
      {Op::Multiply, min, one - p64, "just below the least normal"},
      {Op::Multiply, min * (one + 2 * p64), 0.5L, "a normal halved into the denormals"},
      {Op::Divide, min, 3 * one, "the least normal by 3"},
      {Op::Subtract, min, least, "the least normal less the least"},
      {Op::Divide, one, max, "1 by the largest"},
      {Op::Sqrt, least, 0, "the root of the least"},
      {Op::Sqrt, max, 0, "the root of the largest"},
      {Op::Sqrt, 2 * one, 0, "the root of 2"},
      {Op::Sqrt, one - p64, 0, "the root just below 1"},
      // Zeros keep their signs.
      {Op::Add, -0.0L, -0.0L, "-0 + -0"},
      {Op::Subtract, one, one, "1 - 1: +0"},
      {Op::Multiply, -least, least, "a negative product far below the least: -0"},
      {Op::Divide, -least, max, "a negative quotient far below the least: -0"},
      {Op::Sqrt, -0.0L, 0, "the root of -0"},
      {Op::Divide, one, 3 * one, "1 / 3"},
      {Op::Divide, 2 * one, 3 * one, "2 / 3"},
  };
  for (const Case& c : cases) ExpectSameResult(c);
  for (const long double x : {-0.0L, -least, -max, -one - p64})
    ExpectSame(std::fabs(x), Abs(Quad(x)), "the magnitude of " + Show(x));
}

// Products, quotients and roots whose exact value lies within a few units of the 128th bit
// past a halfway point of the 64-bit grid: the quad rounds each onto the halfway point, where
// its own tie would go to even. Built with integer arithmetic, kept when the quad does land
// on the halfway point, and half of them have the even neighbour on the wrong side.
std::vector<Case> FalseHalfwayCases() {
  std::vector<Case> cases;
  std::mt19937_64 random(20260101);
  const std::uint64_t top = std::uint64_t{1} << 63;
  auto significand = [&] { return random() | top; };
  auto keep = [&](Op op, long double a, long double b, __float128 quad, const char* what) {
    if (QuadOnHalfway(quad)) cases.push_back({op, a, b, what});
  };
  for (int tries = 0; tries < 4000; ++tries) {
    const std::uint64_t past = 1 + random() % 8000;
    const bool over = tries % 2 == 0;
    // A times B with its low 64 bits 2^63 +- past: A odd, B = (2^63 +- past) / A mod 2^64.
    {
      const std::uint64_t a = significand() | 1;
      std::uint64_t inverse = a;
      for (int i = 0; i < 6; ++i) inverse *= 2 - a * inverse;
      const std::uint64_t b = (over ? top + past : top - past) * inverse;
      if ((b & top) && ((static_cast<Bits>(a) * b) >> 127)) {
        const long double x = On64(a, -63), y = On64(b, -63);
        keep(Op::Multiply, x, y, static_cast<__float128>(x) * y, "a product past halfway");
      }
    }
    // A / B with A * 2^65 = Q * B + r, Q odd: B odd, A = r / 2^65 mod B.
    {
      const std::uint64_t b = significand() | 1;
      const Bits r = over ? past : b - past;
      Bits power = 1;
      for (int i = 0; i < 65; ++i) power = (power * 2) % b;
      // The inverse of 2^65 mod B (B odd) by Euclid's algorithm.
      __int128 t = 0, new_t = 1, rest = b, new_rest = static_cast<__int128>(power);
      while (new_rest != 0) {
        const __int128 q = rest / new_rest;
        t -= q * new_t;
        std::swap(t, new_t);
        rest -= q * new_rest;
        std::swap(rest, new_rest);
      }
      if (t < 0) t += b;
      const std::uint64_t a = static_cast<std::uint64_t>((r * static_cast<Bits>(t)) % b);
      if (a & top) {
        const long double x = On64(a, -63), y = On64(b, -63);
        keep(Op::Divide, x, y, static_cast<__float128>(x) / y, "a quotient past halfway");
      }
    }
    // sqrt(A * 2^-62) with A * 2^66 = S^2 + r, S odd of 65 bits: S^2 = -r mod 2^66 lifted
    // bit by bit from a root mod 8 (r = 7 mod 8 makes -r a square).
    {
      const std::uint64_t r = (past & ~std::uint64_t{7}) + 7;
      const Bits modulus = Bits{1} << 66, target = modulus - r;
      Bits root = 1;
      for (int bits = 3; bits < 66; ++bits) {
        const Bits mask = (Bits{1} << (bits + 1)) - 1;
        if (((root * root) & mask) != (target & mask)) root += Bits{1} << (bits - 1);
      }
      root &= (Bits{1} << 65) - 1;  // still a root mod 2^66
      if (!(root >> 64)) root = (Bits{1} << 65) - root;
      if (root >> 64 && ((root * root) & (modulus - 1)) == target) {
        const Bits s = root & ~(Bits{1} << 64);  // S = 2^64 + s
        const Bits t = s * s + r;                // no wrap: s < 2^64
        const Bits a = (Bits{1} << 62) + (s >> 1) + (((t >> 65) + (s & 1)) >> 1);
        const long double x = On64(static_cast<std::uint64_t>(a), -62);
        keep(Op::Sqrt, x, 0, sqrtq(static_cast<__float128>(x)), "a root past halfway");
        // The same root 2^-8190 times as large: what the quad's root leaves over of the value
        // is below the quad's least number.
        const long double tiny = On64(static_cast<std::uint64_t>(a), -62 - 16380);
        keep(Op::Sqrt, tiny, 0, sqrtq(static_cast<__float128>(tiny)), "a root of a tiny value");
      }
    }
    // Below the least normal number both grids are fixed: A * B * 2^-16510 steps by bit 65
    // of A * B on the x87 side, by bit 16 on the quad's. Its low 64 bits +-past (under 2^15)
    // and bit 64 the halfway bit put it just past a halfway point.
    {
      const std::uint64_t a = significand() | 1;
      std::uint64_t inverse = a;
      for (int i = 0; i < 6; ++i) inverse *= 2 - a * inverse;
      const std::uint64_t b = (over ? past : 0 - past) * inverse;
      const Bits product = static_cast<Bits>(a) * b;
      if ((b & top) && (product >> 127) && ((product >> 64) & 1) == (over ? 1u : 0u)) {
        const long double x = On64(a, -63 - 8192), y = On64(b, -63 - 8192);
        keep(Op::Multiply, x, y, static_cast<__float128>(x) * y, "a product below the normals");
      }
    }
    // A quotient Q * 2^-16446 + r / B * 2^-16446 just off an odd multiple of half the least
    // value: B odd, Q = -r / B mod 2^64, A = (Q * B + r) / 2^64, A / B scaled to it. With B
    // about 1 what the quad's quotient leaves over of A is below the quad's least number.
    {
      const std::uint64_t b = significand() | 1;
      std::uint64_t inverse = b;
      for (int i = 0; i < 6; ++i) inverse *= 2 - b * inverse;
      const std::uint64_t q = (over ? 0 - past : past) * inverse;
      const Bits sum = over ? static_cast<Bits>(q) * b + past : static_cast<Bits>(q) * b - past;
      const int scale = tries % 4 * 40;
      const long double x = On64(static_cast<std::uint64_t>(sum >> 64), scale - 16445);
      const long double y = On64(b, scale - 63);
      keep(Op::Divide, x, y, static_cast<__float128>(x) / y, "a quotient below the normals");
    }
  }
  return cases;
}

TEST(ExtendedOnQuad, ResultsTheQuadRoundsOntoAHalfwayPoint) {
  const std::vector<Case> cases = FalseHalfwayCases();
  std::map<std::string, int> built;
  for (const Case& c : cases) ++built[c.what];
  EXPECT_EQ(built.size(), 6u) << "a kind of case was never built";
  for (const auto& [what, count] : built) EXPECT_GE(count, 100) << "too few built: " << what;
  for (const Case& c : cases) ExpectSameResult(c);
}

// Operands of every kind of significand at nearby and distant scales.
TEST(ExtendedOnQuad, ManyOperandsAtRandom) {
  std::mt19937_64 random(42);
  for (int i = 0; i < 200000; ++i) {
    const long double a =
        On64(random() | std::uint64_t{1} << 63, static_cast<int>(random() % 200) - 163);
    const long double b =
        On64(random() | std::uint64_t{1} << 63, static_cast<int>(random() % 200) - 163);
    const Op op = static_cast<Op>(i % 5);
    ExpectSameResult({op, i % 3 ? a : -a, i % 7 ? b : -b, "operands " + Show(a) + ", " + Show(b)});
    if (HasFailure()) return;
  }
}

}  // namespace
