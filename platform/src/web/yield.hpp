// Giving the browser its turn: a web program runs on the page's only thread,
// so the page paints and takes keys only while the program sleeps.
#pragma once

namespace vga16::web {

// The longest the program may run without giving the page a turn, when it
// is behind its clock and so never sleeps.
inline constexpr double kMaxBusyMs = 50;

// Sleeps for ms of real time, the page running meanwhile.
void sleep_ms(double ms);
// A turn for the page (a sleep of 0) when the last one is kMaxBusyMs ago.
void yield_if_overdue();

}  // namespace vga16::web
