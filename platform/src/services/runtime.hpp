// The state of a run, in one visible place: its settings, clock, keyboard,
// console screen and output, trace and random seed, with the few operations
// the console services and the graphics device share.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "clock/clock.hpp"
#include "console/console_parts.hpp"
#include "files/output_file.hpp"
#include "keyboard/keyboard.hpp"
#include "settings/settings.hpp"
#include "trace/trace.hpp"

namespace vga16 {

struct Runtime {
  Settings settings;
  Clock clock;
  Keyboard keyboard;
  console::TextScreen screen;
  std::unique_ptr<console::TerminalWriter> writer;
  std::unique_ptr<console::LineReader> reader;
  Trace trace;
  std::uint32_t seed = 0;
  bool stdout_terminal = false;
  std::string out_buffer;  // console output not yet written to standard output
  // Set by the graphics device: keeps a window alive while the run waits.
  std::function<void()> keep_alive;

  // The key log (VGA16_KEYLOG) and the program's name, which it gives.
  std::string program;
  struct KeyLog {
    files::OutputFile file;
    std::vector<console::ScriptKey> keys;
    bool video_none = false;  // VGA16_VIDEO=none, which the run itself may not keep
  } key_log;
};

Runtime& runtime();

// Called by the platform's main with the checked settings.
void start_run(Settings settings);
// Completes every output; returns the exit code.
int finish_run(int exit_code);

// The key log: opened when the run starts, completed on its way out.
void start_key_log();
void finish_key_log();

// One trace line for a call the program made, stamped with the clock now.
inline bool tracing() {
  return runtime().trace.on();
}
void trace_call(std::string_view name, std::string_view args, std::string_view results = {});

// Keyboard: true when a key waits (sources pumped first).
bool key_waiting();
// Blocks until a key waits. When input has ended: advances to the stop time
// if there is one, otherwise ends the run (exit code 0, with a note).
void wait_for_key();
// The next key for console reading, or -1 when input has ended.
int next_key_or_end();

// Console output (the text screen and standard output).
void console_text(std::string_view cp866);
void console_line_end();
void flush_output();
// True when output on the terminal is drawn cell by cell where the text
// screen puts it (a window smaller than the screen, a screen other than
// 80 x 25), which a stream of text could not follow.
bool drawn_by_cells();
// Draws the window's rows from `top` (a screen row) to its bottom.
void draw_window_rows(int top);
// Puts bytes on the text screen and draws the cells they change.
void show_by_cells(std::string_view cp866);
// Clears the text window in TextAttr, on the terminal too.
void clear_window();

// "Runtime error <code> at <location>." on the console, then exit with code.
[[noreturn]] void runtime_error(int code, const void* location);

// The place in the executable that called the function it is used in, for a
// run-time error to show. A web page's program lies in no executable file (its
// place shows as 0000:0000), so there it is not looked up.
#ifdef __EMSCRIPTEN__
#define VGA16_CALLER() static_cast<const void*>(nullptr)
#else
#define VGA16_CALLER() __builtin_return_address(0)
#endif

}  // namespace vga16
