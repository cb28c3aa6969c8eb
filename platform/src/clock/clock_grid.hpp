// The span and the grain of a run's clock.
//
// Every time a setting or a key script names is at most kClockLimitMs, and a
// run whose clock reaches it ends there. So the clock always stays where a
// double counts whole nanoseconds exactly (below 2^53 ns, about 104 days),
// and every conversion of it (to timer ticks, hundredths, real durations)
// is in range.
//
// The clock moves on a grid of whole nanoseconds, so that many small charges
// add up to exactly the time a key script names (0.02 fifty times is 1 ms,
// not a hair less), and a time given on the grid is reached exactly.
#pragma once

#include <cmath>

namespace vga16 {

inline constexpr double kClockLimitMs = 100.0 * 24 * 60 * 60 * 1000;  // 100 days
inline constexpr const char* kClockLimitText = "100 days (8640000000 ms)";

// The grid point nearest to ms (ms within the clock's span).
inline double on_clock_grid(double ms) {
  return std::round(ms * 1e6) / 1e6;
}

}  // namespace vga16
