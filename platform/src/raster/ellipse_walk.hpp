// The pixels of one quarter of an axis-aligned ellipse, shared by outlines,
// filled ellipses and pie slices.
#pragma once

namespace vga16::raster::detail {

// Radii above this draw nothing: far beyond any radius the device passes,
// and it keeps the exact 128-bit decision terms from overflowing.
inline constexpr long long kMaxRadius = 1LL << 24;

// Radii up to this keep every decision term below 2^60: the walk then runs
// in 64-bit arithmetic, with the same decisions.
inline constexpr long long kNarrowRadius = 1LL << 14;

// walk_quadrant with its decision terms in Int.
template <class Int, class Visit>
void walk_quadrant_in(long long a, long long b, Visit&& visit) {
  // One pixel of delay so that a doubled corner can be dropped.
  bool have_prev = false, have_pending = false;
  long long pu = 0, pv = 0, qu = 0, qv = 0;
  bool q_steep = false;
  auto emit = [&](long long u, long long v, bool steep) {
    if (have_pending) {
      const bool corner = have_prev && (u - pu == 1 || u - pu == -1) &&
                          (v - pv == 1 || v - pv == -1) && (qu == pu || qv == pv) &&
                          (qu == u || qv == v);
      if (!corner) {
        visit(qu, qv, q_steep);
        pu = qu;
        pv = qv;
        have_prev = true;
      }
    }
    qu = u;
    qv = v;
    q_steep = steep;
    have_pending = true;
  };

  if (b == 0) {
    for (long long u = 0; u <= a; ++u) emit(u, 0, false);
  } else {
    const Int a2 = static_cast<Int>(a) * a, b2 = static_cast<Int>(b) * b;
    const Int a2b2x4 = 4 * a2 * b2;
    long long x = 0, y = b;
    // Flat part: while the slope at the pixel is below 1.
    while (y > 0 && b2 * x < a2 * y) {
      emit(x, y, false);
      ++x;
      // Midpoint (x, y - 1/2): on or outside the ellipse -> step down.
      const Int f = 4 * b2 * x * x + a2 * (2 * y - 1) * (2 * y - 1) - a2b2x4;
      if (f >= 0) --y;
    }
    // Steep part: one pixel per row down to the axis.
    for (;;) {
      emit(x, y, true);
      if (y == 0) break;
      --y;
      // Midpoint (x + 1/2, y): inside -> step out.
      const Int f = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * y * y - a2b2x4;
      if (f < 0) ++x;
    }
    // A very flat ellipse meets the axis before its end.
    while (x < a) emit(++x, 0, false);
  }
  if (have_pending) visit(qu, qv, q_steep);
}

// Visits the quarter ellipse with radii a, b >= 0 in the frame u right, v up,
// from (0, b) to (a, 0), as visit(u, v, steep). The curve is the integer
// midpoint curve: in the flat part one pixel per column, in the steep part
// one per row, each the pixel whose cell the ideal curve crosses (an exact
// tie takes the inner pixel). Consecutive pixels are 8-neighbours; a pixel
// whose two neighbours already touch diagonally (a doubled corner) is left
// out. steep tells which part a pixel belongs to (thick outlines widen flat
// pixels vertically, steep ones horizontally).
template <class Visit>
void walk_quadrant(long long a, long long b, Visit&& visit) {
  if (a <= kNarrowRadius && b <= kNarrowRadius)
    walk_quadrant_in<long long>(a, b, visit);
  else
    walk_quadrant_in<__int128>(a, b, visit);
}

}  // namespace vga16::raster::detail
