// The pixels of one quarter of a small ellipse, stored in the order of
// walk_quadrant, so that outlines and arcs can pick the parts they need by
// index instead of deciding every pixel on the way.
#pragma once

#include <cstdint>

namespace vga16::raster::detail {

struct QuarterCurve {
  // Radii with a + b below this fit: the walk puts at most a + b + 1 pixels.
  static constexpr int kCapacity = 2048;
  static bool fits(long long a, long long b) { return a >= 1 && b >= 1 && a + b < kCapacity; }

  int n = 0;     // pixels stored: the first n of the walk
  int axis = 0;  // index of the first pixel with v == 0; n when none is stored
  std::int16_t u[kCapacity], v[kCapacity];
};

// Stores the pixels of walk_quadrant(a, b) (a, b with QuarterCurve::fits) in
// q, the same pixels in the same order, doubled corners left out the same
// way. stop(u, v) is asked after every 16th pixel of the flat and steep
// parts; when it says true the walk ends and q holds every pixel before that
// one.
template <class Stop>
void walk_quarter_into(long long a, long long b, QuarterCurve& q, Stop&& stop) {
  // The last kept pixel p and the pending one (which the next pixel may show
  // to be a doubled corner), kept in registers; far off before the first.
  constexpr int kFar = -100;
  int pu = kFar, pv = kFar, qu = kFar, qv = kFar;
  int n = 0;
  auto put = [&](int x, int y) {
    const int dpu = x - pu, dpv = y - pv;
    const bool corner = (dpu == 1 || dpu == -1) && (dpv == 1 || dpv == -1) &&
                        (qu == pu || qv == pv) && (qu == x || qv == y);
    const int at = corner ? n - 1 : n;
    q.u[at] = static_cast<std::int16_t>(x);
    q.v[at] = static_cast<std::int16_t>(y);
    if (!corner) {
      pu = qu;
      pv = qv;
    }
    qu = x;
    qv = y;
    n = at + 1;
    return at;
  };
  // put's pixels from the last two stored without it.
  auto take_up_stored = [&] {
    if (n >= 1) {
      qu = q.u[n - 1];
      qv = q.v[n - 1];
    }
    if (n >= 2) {
      pu = q.u[n - 2];
      pv = q.v[n - 2];
    }
  };
  auto stopped = [&](int x, int y) {
    if (!stop(x, y)) return false;
    q.n = n - 1;  // the last one is still pending
    q.axis = q.n;
    return true;
  };

  // The decision terms of walk_quadrant, kept up to date by differences.
  const long long a2 = a * a, b2 = b * b;
  int x = 0, y = static_cast<int>(b);
  // Flat part: one pixel per column while b2 x < a2 y. f is the term of the
  // midpoint (x, y - 1/2): 4 b2 x^2 + a2 (2 y - 1)^2 - 4 a2 b2. Consecutive
  // pixels here are a column apart, so none is a doubled corner.
  // The steps down follow no pattern a branch predictor could learn, so
  // they are taken by masks made from the sign bit, which the compiler
  // keeps free of branches.
  // (bx < ay also ends the part at y = 0.)
  long long f = a2 * (1 - 4 * b), bx = 0, ay = a2 * y;
  long long down_f = 8 * a2 * (y - 1LL);  // what a step down takes from f
  long long right_f = 4 * b2;             // what the step right adds: 4 b2 (2 x + 1)
  const long long a2x8 = 8 * a2, b2x8 = 8 * b2;
  while (bx < ay) {
    q.u[n] = static_cast<std::int16_t>(x);
    q.v[n] = static_cast<std::int16_t>(y);
    ++n;
    if ((n & 15) == 0 && stopped(x, y)) return;
    f += right_f;
    right_f += b2x8;
    ++x;
    bx += b2;
    const long long down = ~(f >> 63);  // all ones when f >= 0, else 0
    f -= down & down_f;
    down_f -= down & a2x8;
    ay -= down & a2;
    y += static_cast<int>(down);
  }
  take_up_stored();
  // Steep part: one pixel per row down to the axis. g is the term of the
  // midpoint (x + 1/2, y - 1): b2 (2 x + 1)^2 + 4 a2 (y - 1)^2 - 4 a2 b2.
  // Only its first pixels can meet a doubled corner.
  long long g = b2 * (2LL * x + 1) * (2LL * x + 1) + 4 * a2 * (y - 1LL) * (y - 1LL) - 4 * a2 * b2;
  long long out_g = 8 * b2 * (x + 1LL);      // what a step out adds to g
  long long row_g = 4 * a2 * (2LL * y - 3);  // what the next row takes from g
  auto next_row = [&] {
    --y;
    const long long out = g >> 63;  // all ones when g < 0, else 0
    g += out & out_g;
    out_g += out & b2x8;
    x -= static_cast<int>(out);
    g -= row_g;
    row_g -= a2x8;
  };
  int axis = -1;
  for (int row = 0; row < 3; ++row) {
    const int at = put(x, y);
    if (y == 0) {
      axis = at;
      break;
    }
    if ((n & 15) == 0 && stopped(x, y)) return;
    next_row();
  }
  if (axis < 0) {
    for (;;) {
      q.u[n] = static_cast<std::int16_t>(x);
      q.v[n] = static_cast<std::int16_t>(y);
      ++n;
      if (y == 0) {
        axis = n - 1;
        break;
      }
      if ((n & 15) == 0 && stopped(x, y)) return;
      next_row();
    }
  }
  take_up_stored();
  // A very flat ellipse meets the axis before its end.
  while (x < a) put(++x, 0);
  q.n = n;
  q.axis = axis;
}

}  // namespace vga16::raster::detail
