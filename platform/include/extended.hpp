// The extended real: a binary floating-point number with a 64-bit significand and a 15-bit
// exponent, every operation rounded to nearest (ties to even) to 64 bits, as the x87 unit
// computes with its default precision.
//
// On x86-64 that is the C++ long double itself. Where long double is a 128-bit quad (113-bit
// significand: WebAssembly, AArch64) Extended is a value of the quad type that holds only
// 64-bit values: each operation is done in the quad type and its result rounded to 64 bits.
// Rounding a quad result that was itself rounded could go the wrong way where the quad lands
// on a halfway point of the 64-bit grid, so the basic operations and the root carry the sign
// of what the quad rounding dropped (the exact remainder: two-sum, or a fused multiply-add)
// and settle such a tie with it.
//
// A program uses Extended where it would write long double, and Sqrt, Sin, Cos, ArcTan and Abs
// on it; Trunc (console.hpp) takes it as it is.
#pragma once

#include <cfloat>
#include <cmath>
#include <concepts>
#include <cstdint>

#include "console.hpp"

namespace vga16 {

// Wide: an IEEE binary128 type (long double, or __float128 with its maths library);
// Maths: its sqrt, sin, cos, atan and fma as static functions.
template <class Wide, class Maths>
class Rounded64 {
  static_assert(sizeof(Wide) == 16);

 public:
  constexpr Rounded64() = default;
  // A literal or another value of the wide type, rounded to 64 bits.
  constexpr Rounded64(Wide w) : w_(round(w, 0)) {}  // NOLINT: implicit, as a literal converts
  // Every integer up to 64 bits converts exactly into the wide type: one rounding.
  template <std::integral I>
  constexpr Rounded64(I i) : w_(round(static_cast<Wide>(i), 0)) {}  // NOLINT: implicit

  // The value, exactly, in the wide type.
  constexpr Wide wide() const { return w_; }
  explicit constexpr operator Wide() const { return w_; }

  friend constexpr Rounded64 operator-(Rounded64 a) { return exact(-a.w_); }
  friend Rounded64 operator+(Rounded64 a, Rounded64 b) {
    // Knuth's two-sum: e is exactly what the rounded sum s dropped.
    const Wide s = a.w_ + b.w_;
    const Wide bb = s - a.w_;
    const Wide e = (a.w_ - (s - bb)) + (b.w_ - bb);
    return exact(round(s, sign(e)));
  }
  friend Rounded64 operator-(Rounded64 a, Rounded64 b) { return a + -b; }
  friend Rounded64 operator*(Rounded64 a, Rounded64 b) {
    const Wide p = a.w_ * b.w_;
    if (!tiny(p)) return exact(round(p, sign(Maths::fma(a.w_, b.w_, -p))));
    // The smaller factor of a tiny product is below 2^-8000: scaled up, it cannot overflow.
    const Wide up = power_of_two(256);
    const bool a_smaller = magnitude(a.w_) < magnitude(b.w_);
    const Wide error =
        a_smaller ? Maths::fma(a.w_ * up, b.w_, -(p * up)) : Maths::fma(a.w_, b.w_ * up, -(p * up));
    return exact(round(p, sign(error)));
  }
  friend Rounded64 operator/(Rounded64 a, Rounded64 b) {
    // a - q * b is the remainder of the rounded quotient q; with b's sign it tells on
    // which side of q the true quotient lies.
    const Wide q = a.w_ / b.w_;
    // Scaled where the quotient or the dividend is tiny, unless the divisor is past 2^16000,
    // which leaves the remainder whole as it is.
    const bool scaled = (tiny(q) || tiny(a.w_)) && magnitude(b.w_) < power_of_two(16000);
    const Wide up = power_of_two(scaled ? 256 : 0);
    const int remainder = sign(Maths::fma(-q, b.w_ * up, a.w_ * up));
    return exact(round(q, b.w_ < 0 ? -remainder : remainder));
  }
  Rounded64& operator+=(Rounded64 b) { return *this = *this + b; }
  Rounded64& operator-=(Rounded64 b) { return *this = *this - b; }
  Rounded64& operator*=(Rounded64 b) { return *this = *this * b; }
  Rounded64& operator/=(Rounded64 b) { return *this = *this / b; }

  friend constexpr bool operator==(Rounded64 a, Rounded64 b) { return a.w_ == b.w_; }
  friend constexpr bool operator<(Rounded64 a, Rounded64 b) { return a.w_ < b.w_; }
  friend constexpr bool operator>(Rounded64 a, Rounded64 b) { return a.w_ > b.w_; }
  friend constexpr bool operator<=(Rounded64 a, Rounded64 b) { return a.w_ <= b.w_; }
  friend constexpr bool operator>=(Rounded64 a, Rounded64 b) { return a.w_ >= b.w_; }

  friend Rounded64 Sqrt(Rounded64 a) {
    const Wide s = Maths::sqrt(a.w_);
    const Wide up = power_of_two(tiny(a.w_) ? 128 : 0);
    return exact(round(s, sign(Maths::fma(-(s * up), s * up, a.w_ * (up * up)))));
  }
  friend Rounded64 Sin(Rounded64 a) { return Maths::sin(a.w_); }
  friend Rounded64 Cos(Rounded64 a) { return Maths::cos(a.w_); }
  friend Rounded64 ArcTan(Rounded64 a) { return Maths::atan(a.w_); }
  friend constexpr Rounded64 Abs(Rounded64 a) {
    return exact(__builtin_bit_cast(Wide, __builtin_bit_cast(Bits, a.w_) & ~(Bits{1} << 127)));
  }
  friend long long Trunc(Rounded64 a) { return vga16::Trunc(a.w_); }

 private:
  using Bits = unsigned __int128;
  // The significand keeps 64 of the wide type's 113 bits: 49 fraction bits go. Below the
  // least normal number both types step by 2^-16445 (x87 denormals), which is the same 49
  // bits of the wide type's subnormal fraction: one rule for every finite value.
  static constexpr int dropped_bits = 49;
  static constexpr Bits exponent_mask = Bits{0x7fff} << 112;

  static constexpr int sign(Wide w) { return w > 0 ? 1 : w < 0 ? -1 : 0; }
  static constexpr Wide magnitude(Wide w) { return w < 0 ? -w : w; }
  static constexpr Wide power_of_two(int e) {
    return __builtin_bit_cast(Wide, static_cast<Bits>(16383 + e) << 112);
  }
  // Below 2^-16127 what a product, a quotient or a root leaves over can fall below the wide
  // type's least number and vanish, sign and all: there the remainder is taken on operands
  // scaled up by a power of two, where it stays whole.
  static constexpr bool tiny(Wide w) {
    return (__builtin_bit_cast(Bits, w) & exponent_mask) < (Bits{256} << 112);
  }

  // w rounded to 64 bits, to nearest, ties to even; `beyond` is the sign of the exact
  // result minus w (0 when w is exact), which settles a w on a halfway point. The rounding
  // works on the magnitude's bits: a carry out of the significand steps the exponent, up to
  // infinity.
  static constexpr Wide round(Wide w, int beyond) {
    Bits bits = __builtin_bit_cast(Bits, w);
    if ((bits & exponent_mask) == exponent_mask) return w;  // infinity, not a number
    const bool negative = (bits >> 127) != 0;
    const int away = negative ? -beyond : beyond;  // the exact magnitude's side of w's
    const Bits unit = Bits{1} << dropped_bits;
    const Bits half = unit >> 1;
    const Bits low = bits & (unit - 1);
    bits -= low;
    const bool odd = (bits & unit) != 0;
    if (low > half || (low == half && (away > 0 || (away == 0 && odd)))) bits += unit;
    return __builtin_bit_cast(Wide, bits);
  }
  // A value known to be on the 64-bit grid already.
  static constexpr Rounded64 exact(Wide w) {
    Rounded64 r;
    r.w_ = w;
    return r;
  }

  Wide w_ = 0;
};

#if LDBL_MANT_DIG == 64

using Extended = long double;
inline Extended Sqrt(Extended x) {
  return std::sqrt(x);
}
inline Extended Sin(Extended x) {
  return std::sin(x);
}
inline Extended Cos(Extended x) {
  return std::cos(x);
}
inline Extended ArcTan(Extended x) {
  return std::atan(x);
}
inline Extended Abs(Extended x) {
  return std::fabs(x);
}

#elif LDBL_MANT_DIG == 113

struct LongDoubleMaths {
  static long double sqrt(long double x) { return std::sqrt(x); }
  static long double sin(long double x) { return std::sin(x); }
  static long double cos(long double x) { return std::cos(x); }
  static long double atan(long double x) { return std::atan(x); }
  static long double fma(long double x, long double y, long double z) { return std::fma(x, y, z); }
};
using Extended = Rounded64<long double, LongDoubleMaths>;

#else
#error "an extended real needs a long double of 64 or 113 significand bits"
#endif

}  // namespace vga16
