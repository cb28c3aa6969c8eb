// The pixels of one quarter of an axis-aligned ellipse: the one walk that
// outlines, arcs, filled ellipses and pie slices are all drawn from.
#pragma once

#include <cstdint>

namespace vga16::raster::detail {

// Radii above this draw nothing: far beyond any radius the device passes,
// and it keeps the decision terms within 128 bits.
inline constexpr long long kMaxRadius = 1LL << 24;

// Radii up to this keep every decision term below 2^61: the walk then runs
// in 64-bit arithmetic, with the same decisions.
inline constexpr long long kNarrowRadius = 1LL << 14;

// A doubled corner: pixel q between its neighbours p and n, which touch
// diagonally while q lies beside both.
inline bool doubled_corner(long long pu, long long pv, long long qu, long long qv, long long nu,
                           long long nv) {
  return (nu - pu == 1 || nu - pu == -1) && (nv - pv == 1 || nv - pv == -1) &&
         (qu == pu || qv == pv) && (qu == nu || qv == nv);
}

// walk_quarter with its decision terms in Int.
template <class Int, class Visit>
void walk_quarter_in(long long a, long long b, Visit&& visit) {
  if (b == 0) {
    for (long long u = 0; u <= a; ++u)
      if (!visit(u, 0, false)) return;
    return;
  }
  // The midpoint decisions, their terms kept up to date by differences. A
  // step is taken by a mask made from the decision (all ones or none),
  // which the compiler keeps free of branches: the steps follow no pattern
  // a branch predictor could learn.
  const Int a2 = static_cast<Int>(a) * a, b2 = static_cast<Int>(b) * b;
  const Int a2x8 = 8 * a2, b2x8 = 8 * b2;
  constexpr int kSignBit = sizeof(Int) * 8 - 1;
  long long x = 0, y = b;
  // Flat part: one pixel per column while the slope is below 1 (b2 x < a2 y).
  // f is the term of the midpoint (x, y - 1/2) of the next column: 4 b2 x^2
  // + a2 (2 y - 1)^2 - 4 a2 b2; on or outside the ellipse (f >= 0) the curve
  // steps down. Its pixels are a column apart, so none is a doubled corner.
  // A step down takes 8 a2 (y - 1) from f. The loop keeps ~f, whose sign
  // bit is the step's mask, the term a step down takes (t = 8 a2 y - 8 a2)
  // and 8 b2 x - 8 a2, which is below t while b2 x < a2 y.
  Int nf = ~(a2 * (1 - 4 * static_cast<Int>(b)));
  Int t = a2x8 * (static_cast<Int>(b) - 1), bx = -a2x8;
  Int right_f = 4 * b2;  // what the next column adds: 4 b2 (2 x + 1)
  long long lv = y;      // the row of the last pixel visited
  while (bx < t) {
    if (!visit(x, y, false)) return;
    lv = y;
    nf -= right_f;
    right_f += b2x8;
    ++x;
    bx += b2x8;
    const Int down = nf >> kSignBit;  // all ones when f >= 0
    nf += down & t;
    t -= down & a2x8;
    y += static_cast<long long>(down);
  }
  // Steep part: one pixel per row down to the axis. g is the term of the
  // midpoint (x + 1/2, y - 1) of the next row: b2 (2 x + 1)^2 + 4 a2 (y -
  // 1)^2 - 4 a2 b2; inside the ellipse (g < 0) the curve steps out. Its
  // pixels are a row apart: only its first, beside the flat part, and its
  // last, beside the axis that may follow, can be doubled corners. Each is
  // held until the pixel after it is known.
  // The last pixel visited, (lu, lv), if any.
  bool have_last = x > 0;
  long long lu = x - 1;
  Int g = b2 * (2 * static_cast<Int>(x) + 1) * (2 * static_cast<Int>(x) + 1) +
          4 * a2 * (static_cast<Int>(y) - 1) * (static_cast<Int>(y) - 1) - 4 * a2 * b2;
  Int out_g = 8 * b2 * (static_cast<Int>(x) + 1);      // what a step out adds to g
  Int row_g = 4 * a2 * (2 * static_cast<Int>(y) - 3);  // what the next row takes from g
  long long hu = x, hv = y;                            // the held pixel
  bool first = true;
  while (hv != 0) {
    --y;
    const Int out = g >> kSignBit;  // all ones when g < 0
    g += out & out_g;
    out_g += out & b2x8;
    x -= static_cast<long long>(out);
    g -= row_g;
    row_g -= a2x8;
    if (!first || !have_last || !doubled_corner(lu, lv, hu, hv, x, y)) {
      if (!visit(hu, hv, true)) return;
      have_last = true;
      lu = hu;
      lv = hv;
    }
    first = false;
    hu = x;
    hv = y;
  }
  // The held pixel is on the axis; a very flat ellipse goes on along it to
  // its end.
  if (x == a || !have_last || !doubled_corner(lu, lv, hu, hv, x + 1, 0))
    if (!visit(hu, hv, true)) return;
  while (x < a)
    if (!visit(++x, 0, false)) return;
}

// Visits the quarter ellipse with radii a, b >= 0 in the frame u right, v up,
// from (0, b) to (a, 0), as visit(u, v, steep), which returns false to end
// the walk there. The curve is the integer midpoint curve: in the flat part one
// pixel per column, in the steep part one per row, each the pixel whose cell
// the ideal curve crosses (an exact tie takes the inner pixel). Consecutive
// pixels are 8-neighbours; a pixel whose two neighbours already touch
// diagonally (a doubled corner) is left out. steep tells which part a pixel
// belongs to (thick outlines widen flat pixels vertically, steep ones
// horizontally). The first pixel of each row is its innermost.
template <class Visit>
void walk_quarter(long long a, long long b, Visit&& visit) {
  if (a <= kNarrowRadius && b <= kNarrowRadius)
    walk_quarter_in<long long>(a, b, visit);
  else
    walk_quarter_in<__int128>(a, b, visit);
}

// A run of the quarter's pixels in walk order: pixel i is (u[i], v[i]),
// the walk's pixel number first + i.
struct QuarterChunk {
  static constexpr int kCapacity = 1024;  // a multiple of 16
  long long first = 0;
  int n = 0;
  std::int32_t u[kCapacity], v[kCapacity];
  bool steep[kCapacity];
};

// walk_quarter's pixels handed to draw(q) a chunk at a time (each full chunk
// and the last, which is not empty), so that the drawing loops run over
// arrays. more(u, v) is asked after every 16th pixel; the walk ends there
// when it says false.
template <class Draw, class More>
void walk_quarter_chunks(long long a, long long b, QuarterChunk& q, Draw&& draw, More&& more) {
  long long first = 0;
  long long n = 0;  // as wide as a pointer: an index the stores need not widen
  walk_quarter(a, b, [&](long long u, long long v, bool steep) {
    q.u[n] = static_cast<std::int32_t>(u);
    q.v[n] = static_cast<std::int32_t>(v);
    q.steep[n] = steep;
    // One test a pixel: the capacity is a multiple of 16.
    if ((++n & 15) != 0) return true;
    if (n == QuarterChunk::kCapacity) {
      q.first = first;
      q.n = QuarterChunk::kCapacity;
      draw(q);
      first += n;
      n = 0;
    }
    return more(u, v);
  });
  if (n > 0) {
    q.first = first;
    q.n = static_cast<int>(n);
    draw(q);
  }
}

}  // namespace vga16::raster::detail
