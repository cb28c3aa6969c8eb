#include "clock/clock.hpp"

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
  real_start_ = std::chrono::steady_clock::now() -
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double, std::milli>(now_ms_));
}

void Clock::sleep_until_due(double t_ms) {
  using namespace std::chrono;
  auto due =
      real_start_ + duration_cast<steady_clock::duration>(duration<double, std::milli>(t_ms));
  auto real_now = steady_clock::now();
  if (due > real_now) {
    std::this_thread::sleep_until(due);
  } else if (duration<double, std::milli>(real_now - due).count() > kMaxLagMs) {
    real_start_ += real_now - due;
  }
}

void Clock::advance(double ms) {
  if (!(ms > 0)) return;
  double from = now_ms_;
  // Kept on a grid of whole nanoseconds, so that many small charges add up to
  // exactly the time a key script names (0.02 fifty times is 1 ms, not a hair less).
  double to = std::round((now_ms_ + ms) * 1e6) / 1e6;
  if (!(to > from)) return;
  bool stop = until_ms_ && to >= *until_ms_;
  if (stop) to = *until_ms_;
  if (paced_) {
    // One step per refresh tick passed, each shown at its real moment.
    for (double t = from; t < to;) {
      double tick = next_refresh_after(t);
      double step_end = tick < to ? tick : to;
      if (step_end == tick) sleep_until_due(tick);
      now_ms_ = step_end;
      if (listener_) listener_(t, step_end);
      t = step_end;
    }
  } else {
    now_ms_ = to;
    if (listener_) listener_(from, to);
  }
  if (stop) {
    char line[96];
    std::snprintf(line, sizeof line, "stopped at %.3f ms (VGA16_UNTIL)", now_ms_);
    run::note(line);
    run::end_program(0);
  }
  if (int sig = run::pending_signal()) run::end_program(128 + sig);
}

namespace {

// A call that moves the clock no further still answers a stop signal.
void end_if_signalled() {
  if (int sig = run::pending_signal()) run::end_program(128 + sig);
}

}  // namespace

void Clock::charge_drawing(Work work, long pixels) {
  if (speed_factor_ <= 0) {
    end_if_signalled();
    return;
  }
  double per_pixel = work == Work::block     ? Costs::block_pixel
                     : work == Work::outline ? Costs::outline_pixel
                                             : Costs::flood_pixel;
  advance((Costs::call + per_pixel * static_cast<double>(pixels)) / speed_factor_);
}

void Clock::charge_console(long characters) {
  if (speed_factor_ <= 0) {
    end_if_signalled();
    return;
  }
  advance(Costs::console_char * static_cast<double>(characters) / speed_factor_);
}

}  // namespace vga16
