// The timing loop every side shares: draw once on a copy of the starting
// picture to measure the operation's footprint (the pixels it changes),
// restore the picture, then time the operation. The footprint is reported
// as the counter "px" and as pixels per second, so a table shows that both
// sides did the same work.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "cases.hpp"

namespace vga16::bench {

// Fill colours that alternate between iterations, so that a flood fill
// always finds its whole region again (both differ from kInk and from the
// region's starting 0).
inline std::uint8_t alternating_fill(long iteration) {
  return iteration % 2 == 0 ? 2 : 3;
}

// canvas and scene are 640 x 480 one-byte-per-pixel pictures; reset copies
// the scene onto the canvas; op(iteration) performs one operation and
// returns something that depends on its work. footprint_override, when not
// negative, stands for operations that change no pixel (reads).
template <class Reset, class Op>
void time_operation(benchmark::State& state, const std::uint8_t* canvas, const std::uint8_t* scene,
                    Reset&& reset, Op&& op, long footprint_override = -1) {
  reset();
  benchmark::DoNotOptimize(op(0));
  const long px = footprint_override >= 0 ? footprint_override : differing_pixels(canvas, scene);
  reset();
  long iteration = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(op(iteration++));
    benchmark::ClobberMemory();
  }
  state.counters["px"] = static_cast<double>(px);
  state.counters["px_per_s"] =
      benchmark::Counter(static_cast<double>(px), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace vga16::bench
