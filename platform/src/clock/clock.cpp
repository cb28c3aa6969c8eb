#include "clock/clock.hpp"

#include <cstdio>
#include <thread>

#include "run/run.hpp"

namespace vga16 {

void Clock::configure(double speed_factor, std::optional<double> until_ms, bool paced) {
  speed_factor_ = speed_factor;
  until_ms_ = until_ms;
  paced_ = paced;
  real_start_ = std::chrono::steady_clock::now();
}

void Clock::advance(double ms) {
  if (!(ms > 0)) return;
  double from = now_ms_;
  double to = now_ms_ + ms;
  bool stop = until_ms_ && to >= *until_ms_;
  if (stop) to = *until_ms_;
  now_ms_ = to;
  if (listener_) listener_(from, to);
  if (paced_) {
    auto due = real_start_ + std::chrono::duration<double, std::milli>(now_ms_);
    if (due > std::chrono::steady_clock::now()) std::this_thread::sleep_until(due);
  }
  if (stop) {
    char line[96];
    std::snprintf(line, sizeof line, "stopped at %.3f ms (VGA16_UNTIL)", now_ms_);
    run::note(line);
    run::end_program(0);
  }
  if (int sig = run::pending_signal()) run::end_program(128 + sig);
}

void Clock::charge_drawing(Work work, long pixels) {
  if (speed_factor_ <= 0) return;
  double per_pixel = work == Work::block     ? Costs::block_pixel
                     : work == Work::outline ? Costs::outline_pixel
                                             : Costs::flood_pixel;
  advance((Costs::call + per_pixel * static_cast<double>(pixels)) / speed_factor_);
}

void Clock::charge_console(long characters) {
  if (speed_factor_ <= 0) return;
  advance(Costs::console_char * static_cast<double>(characters) / speed_factor_);
}

}  // namespace vga16
