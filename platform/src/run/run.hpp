// The one way out of a program. Whatever ends the run (the end of the main
// block, Halt, a run-time error, the end of input, the stop time, a signal),
// it unwinds to the platform's main, which completes every output (files
// written whole, the terminal restored) and exits with the run's code.
#pragma once

#include <functional>
#include <string_view>

namespace vga16::run {

// Thrown to end the program; only the platform's main catches it.
struct ProgramEnd {
  int exit_code;
};

[[noreturn]] void end_program(int exit_code);

// One line on standard error, prefixed with "vga16: ".
void note(std::string_view line);

// Work to do on the way out, last registered first. Finishers must not throw.
void add_finisher(std::function<void()> finisher);
void run_finishers();

// Set when SIGINT, SIGTERM, SIGHUP or SIGQUIT arrived; the platform checks it
// at every call and ends the run with 128 + the signal's number.
int pending_signal();
void install_signal_handlers();
// Undoes what must be undone even on an abrupt exit (the terminal's mode).
void set_emergency_restore(void (*restore)());

}  // namespace vga16::run
