// Sleeping in the browser. The C library's sleep waits busily, which would
// hold the page still: every sleep of the web build (the pace of the clock,
// the waits for keys) instead gives the browser its turn for that long, so
// that it paints the canvas and delivers keys meanwhile.
#include <emscripten.h>
#include <time.h>

#include <cerrno>

#include "web/yield.hpp"

namespace vga16::web {
namespace {

double g_last_yield_ms = 0;

}  // namespace

void sleep_ms(double ms) {
  emscripten_sleep(ms > 0 ? static_cast<unsigned>(ms + 0.5) : 0);
  g_last_yield_ms = emscripten_get_now();
}

void yield_if_overdue() {
  if (emscripten_get_now() - g_last_yield_ms > kMaxBusyMs) sleep_ms(0);
}

}  // namespace vga16::web

extern "C" int nanosleep(const struct timespec* request, struct timespec* remaining) {
  if (!request || request->tv_nsec < 0 || request->tv_nsec > 999999999L || request->tv_sec < 0) {
    errno = EINVAL;
    return -1;
  }
  vga16::web::sleep_ms(static_cast<double>(request->tv_sec) * 1000.0 +
                       static_cast<double>(request->tv_nsec) / 1e6);
  if (remaining) *remaining = timespec{};
  return 0;
}
