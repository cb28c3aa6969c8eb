#include "clock/clock.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "run/run.hpp"

namespace vga16 {
namespace {

// A paced clock that falls further behind real time than this (the machine
// was busy, the process was stopped) forgives the lag instead of rushing
// through the missed time at full speed.
constexpr double kMaxLagMs = 250;
// The clock is never ahead of real time by more than a refresh tick; a
// sleep is cut to this, which keeps it a small duration whatever the clock.
constexpr double kMaxSleepMs = 1000;

// Every call that moves the clock, or moves it not at all, answers a stop
// signal.
void end_if_signalled() {
  if (int sig = run::pending_signal()) run::end_program(128 + sig);
}

}  // namespace

double next_refresh_after(double t_ms) {
  // Tick k is at k * 1000 / 60 ms, computed so that whole ticks such as
  // 1000 ms come out exactly.
  double k = std::floor(t_ms * 60.0 / 1000.0) + 1;
  double tick = k * 1000.0 / 60.0;
  if (tick <= t_ms) tick = (k + 1) * 1000.0 / 60.0;
  return tick;
}

void Clock::configure(double speed_factor, std::optional<double> until_ms, bool paced) {
  speed_factor_ = speed_factor;
  until_ms_ = until_ms;
  set_paced(paced);
}

void Clock::set_paced(bool paced) {
  paced_ = paced;
  paced_from_real_ = std::chrono::steady_clock::now();
  paced_from_ms_ = now_ms_;
}

void Clock::sleep_until_due(double t_ms) {
  using namespace std::chrono;
  const double real_ms =
      duration<double, std::milli>(steady_clock::now() - paced_from_real_).count();
  const double ahead_ms = (t_ms - paced_from_ms_) - real_ms;
  if (ahead_ms > 0) {
    std::this_thread::sleep_for(duration<double, std::milli>(std::min(ahead_ms, kMaxSleepMs)));
  } else if (-ahead_ms > kMaxLagMs) {
    paced_from_ms_ += ahead_ms;  // t_ms is due now
  }
}

void Clock::advance(double ms) {
  move_to(ms > 0 ? now_ms_ + ms : now_ms_);
}

void Clock::move_to(double to_ms) {
  if (to_ms > now_ms_) {
    const bool until_first = until_ms_ && *until_ms_ <= kClockLimitMs;
    const double stop_ms = until_first ? *until_ms_ : kClockLimitMs;
    const double to = to_ms >= stop_ms ? stop_ms : on_clock_grid(to_ms);
    if (to > now_ms_) {
      const double from = now_ms_;
      if (paced_) {
        // One step per refresh tick passed, each shown at its real moment.
        for (double t = from; t < to;) {
          const double tick = next_refresh_after(t);
          const double step_end = tick < to ? tick : to;
          if (step_end == tick) sleep_until_due(tick);
          now_ms_ = step_end;
          if (listener_) listener_(t, step_end);
          end_if_signalled();
          t = step_end;
        }
      } else {
        now_ms_ = to;
        if (listener_) listener_(from, to);
      }
    }
    if (to >= stop_ms) {
      char line[96];
      std::snprintf(line, sizeof line, "stopped at %.3f ms (%s)", now_ms_,
                    until_first ? "VGA16_UNTIL" : "the clock's limit of 100 days");
      run::note(line);
      run::mark_stopped_from_outside();
      run::end_program(0);
    }
  }
  end_if_signalled();
}

void Clock::charge_drawing(Work work, long pixels) {
  if (speed_factor_ <= 0) return advance(0);
  double per_pixel = work == Work::block     ? Costs::block_pixel
                     : work == Work::outline ? Costs::outline_pixel
                                             : Costs::flood_pixel;
  advance((Costs::call + per_pixel * static_cast<double>(pixels)) / speed_factor_);
}

void Clock::charge_console(long characters) {
  if (speed_factor_ <= 0) return advance(0);
  advance(Costs::console_char * static_cast<double>(characters) / speed_factor_);
}

}  // namespace vga16
