// The run's clock, in milliseconds from the start of the program. Delay and
// waits advance it; drawing and console output are charged by a cost model
// so that programs without a Delay run at a pace a person can watch.
//
// Headless runs are virtual: the clock moves only by what it is charged.
// A paced run (one with a window, or one whose keys come from a live
// terminal) also sleeps whenever the clock passes a refresh tick ahead of the
// real time elapsed, so that the window shows each refresh at its moment and
// a Delay(1000) lasts a second.
//
// The clock spans at most kClockLimitMs: it stops the run at VGA16_UNTIL or
// at that limit, whichever comes first. Every move of it, and every call that
// moves it not at all, answers a pending stop signal.
//
// The screen is refreshed at every tick of kRefreshMs. A drawing call writes
// all its pixels at the clock time it starts and is charged afterwards, so a
// refresh that falls inside a charged call shows the call complete.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "clock/clock_grid.hpp"

namespace vga16 {

// The cost model, in milliseconds of a period PC. Chosen so that launch
// (no Delay at all) takes 22.5 s from start to end and a round of flight
// 14.75 s, as the README's figures show.
struct Costs {
  static constexpr double call = 0.004;            // any drawing call
  static constexpr double block_pixel = 0.00004;   // clears, bars, image puts, fill spans
  static constexpr double outline_pixel = 0.0006;  // lines, arcs, text
  static constexpr double flood_pixel = 0.0012;    // flood fill
  static constexpr double console_char = 0.01;     // a character of console output
  static constexpr double poll = 0.02;             // KeyPressed, a waiting ReadKey (always)
};

// 60 refreshes per second of the clock.
inline constexpr double kRefreshMs = 1000.0 / 60.0;

// The first refresh tick strictly after t_ms.
double next_refresh_after(double t_ms);

enum class Work { block, outline, flood };

class Clock {
 public:
  // speed_factor 0 charges nothing for drawing; otherwise costs / factor
  // (the settings keep a factor within 1e-6 to 1e6).
  void configure(double speed_factor, std::optional<double> until_ms, bool paced);
  double now() const { return now_ms_; }
  bool paced() const { return paced_; }
  // Starts (or stops) pacing, counting real time from now.
  void set_paced(bool paced);

  // Advances by ms of waiting (Delay, waits for keys): never scaled.
  void advance(double ms);
  // Advances to t_ms (no further than the stop); a time not after now
  // moves nothing.
  void advance_to(double t_ms) { move_to(t_ms); }
  // Charges a drawing call that wrote `pixels` pixels of the given work.
  void charge_drawing(Work work, long pixels);
  void charge_console(long characters);
  void charge_poll() { advance(Costs::poll); }

  // Called after every advance with the interval the clock moved over. A
  // paced clock calls it once per refresh tick passed, after sleeping until
  // that tick's real time; the listener may end the run (the window closed).
  void set_listener(std::function<void(double from_ms, double to_ms)> listener) {
    listener_ = std::move(listener);
  }

 private:
  void move_to(double to_ms);
  void sleep_until_due(double t_ms);

  double now_ms_ = 0;
  double speed_factor_ = 1.0;
  std::optional<double> until_ms_;
  bool paced_ = false;
  // Pacing keeps the clock at paced_from_ms_ plus the real time elapsed
  // since paced_from_real_ (moved on when a lag is forgiven). Kept as a
  // clock time and a time point, so that no clock time is ever converted
  // into the steady clock's integer ticks.
  std::chrono::steady_clock::time_point paced_from_real_ = std::chrono::steady_clock::now();
  double paced_from_ms_ = 0;
  std::function<void(double, double)> listener_;
};

}  // namespace vga16
