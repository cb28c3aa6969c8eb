// The run's clock, in milliseconds from the start of the program. Delay and
// waits advance it; drawing and console output are charged by a cost model
// so that programs without a Delay run at a pace a person can watch.
//
// Headless runs are virtual: the clock moves only by what it is charged.
// A paced run (one with a window) also sleeps whenever the clock passes a
// refresh tick ahead of the real time elapsed, so that the window shows each
// refresh at its moment and a Delay(1000) lasts a second.
//
// The screen is refreshed at every tick of kRefreshMs. A drawing call writes
// all its pixels at the clock time it starts and is charged afterwards, so a
// refresh that falls inside a charged call shows the call complete.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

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
  // speed_factor 0 charges nothing for drawing; otherwise costs / factor.
  void configure(double speed_factor, std::optional<double> until_ms, bool paced);
  double now() const { return now_ms_; }
  bool paced() const { return paced_; }
  // Starts (or stops) pacing, counting real time from now.
  void set_paced(bool paced);

  // Advances by ms of waiting (Delay, waits for keys): never scaled.
  void advance(double ms);
  void advance_to(double t_ms) {
    if (t_ms > now_ms_) advance(t_ms - now_ms_);
  }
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
  void sleep_until_due(double t_ms);

  double now_ms_ = 0;
  double speed_factor_ = 1.0;
  std::optional<double> until_ms_;
  bool paced_ = false;
  // The real time at which the clock read 0, were it never held up.
  std::chrono::steady_clock::time_point real_start_ = std::chrono::steady_clock::now();
  std::function<void(double, double)> listener_;
};

}  // namespace vga16
