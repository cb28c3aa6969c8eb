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

// Ends the run with this exit code: throws ProgramEnd (run/end_program.cpp).
// The web build, which catches no exceptions, completes the run where it
// stands instead (web/end_program.cpp).
[[noreturn]] void end_program(int exit_code);

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed, so that
// no file the run opens takes the place of standard input, output or error.
// The first thing a run does.
void open_standard_descriptors();

// One line on standard error, prefixed with "vga16: ".
void note(std::string_view line);

// The exit code of a run whose program ended well but an output file it
// asked for could not be written.
inline constexpr int kOutputFailed = 74;
// Notes that an output file could not be written (the line says which and
// why); the run then ends with kOutputFailed instead of 0.
void output_failed(std::string_view line);
bool any_output_failed();

// Marks a run ended from outside the program: its window closed, its stop
// time reached. (A stop signal is pending_signal's.)
void mark_stopped_from_outside();
bool stopped_from_outside();

// Work to do on the way out, last registered first. Finishers must not throw.
void add_finisher(std::function<void()> finisher);
void run_finishers();
// Whether the way out has begun (run_finishers has been called).
bool finishing();

// Set when SIGINT, SIGTERM, SIGHUP or SIGQUIT arrived; the platform checks it
// at every call and ends the run with 128 + the signal's number. A stop
// signal while the outputs are being completed, or a later one a second or
// more after the first, ends the run at once: output files not yet in place
// are removed.
int pending_signal();
void install_signal_handlers();
// Undoes what must be undone even on an abrupt exit (the terminal's mode).
void set_emergency_restore(void (*restore)());
// The same for what standard output must undo (the terminal's colours);
// also done, safe in a signal handler, before the job stops for the shell.
void set_emergency_output_reset(void (*reset)());
void reset_output_now();

}  // namespace vga16::run
