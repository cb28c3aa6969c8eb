#include "services/runtime.hpp"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "console.hpp"
#include "files/output_file.hpp"
#include "run/run.hpp"
#include "speaker/speaker.hpp"

namespace vga16 {

Runtime& runtime() {
  static Runtime r;
  return r;
}

namespace {

// The host's time of day to the hundredth, made as VGA16_TIME makes a start
// time, so that a key log's HH:MM:SS.hh gives the same start back exactly.
double host_time_of_day_s() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const double frac = duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
  const int hundredths = std::clamp(static_cast<int>(frac * 100), 0, 99);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + std::min(local.tm_sec, 59) +
         hundredths / 100.0;
}

// Set once colours have gone to a terminal on standard output: an abrupt
// end then gives the terminal its own colours back.
volatile std::sig_atomic_t g_terminal_coloured = 0;

void reset_terminal_colours_now() {
  if (!g_terminal_coloured) return;
  static constexpr char kReset[] = "\x1b[0m";
  if (::write(1, kReset, sizeof kReset - 1) < 0) {
    // Nothing more can be done for it.
  }
}

// 0, or the errno of a write that standard output did not take.
int write_stdout(std::string_view s) {
  while (!s.empty()) {
    ssize_t n = ::write(1, s.data(), s.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    s.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// A write error on standard output is this run-time error.
constexpr int kDiskWriteError = 101;

// The errno of the write that standard output did not take; it takes
// nothing after it.
int g_stdout_error = 0;
bool g_stdout_error_shown = false;
bool g_showing_runtime_error = false;

// Writes what is buffered. False the first time standard output fails (with
// a note saying why); it then takes nothing more.
bool write_buffered_output() {
  Runtime& r = runtime();
  if (!r.out_buffer.empty()) g_terminal_coloured = r.writer && r.writer->coloured();
  if (!g_stdout_error) g_stdout_error = write_stdout(r.out_buffer);
  r.out_buffer.clear();
  if (!g_stdout_error || g_stdout_error_shown) return true;
  g_stdout_error_shown = true;
  run::note(std::string("standard output cannot be written: ") + std::strerror(g_stdout_error));
  return false;
}

// "Runtime error <code> at <location>." on a line of the console of its own;
// on standard error too when standard output takes nothing.
void show_runtime_error(int code, const void* location) {
  // The location is the caller's offset in the executable, shown the way the
  // original showed a segment and offset.
  unsigned long offset = 0;
  Dl_info info{};
  if (location && dladdr(location, &info) && info.dli_fbase)
    offset = static_cast<unsigned long>(static_cast<const char*>(location) -
                                        static_cast<const char*>(info.dli_fbase));
  char line[64];
  std::snprintf(line, sizeof line, "Runtime error %d at %04lX:%04lX.", code,
                (offset >> 16) & 0xFFFF, offset & 0xFFFF);
  // A line of its own, also when the program stopped in mid-line. Standard
  // output failing meanwhile does not replace this error with its own.
  g_showing_runtime_error = true;
  if (runtime().screen.where_x() != 1) console_line_end();
  console_text(line);
  console_line_end();
  g_showing_runtime_error = false;
  if (g_stdout_error) run::note(line);
}

void echo(std::uint8_t byte) {
  Runtime& r = runtime();
  if (byte == 13) {
    console_line_end();
  } else if (byte == 8) {
    if (drawn_by_cells()) {
      show_by_cells("\b \b");
      return;
    }
    r.screen.put(8, TextAttr);
    r.screen.put(' ', TextAttr);
    r.screen.put(8, TextAttr);
    r.writer->attribute(TextAttr);
    r.writer->backspace();
  } else {
    char c = static_cast<char>(byte);
    console_text(std::string_view(&c, 1));
  }
}

// The attributes go beside a console file, as "<name>.attr"; a console
// written to a device, a FIFO or a descriptor has no file to go beside.
std::string attribute_file_name(const std::string& console) {
  if (console.empty()) return {};
  struct stat st {};
  if (::stat(console.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return {};
  return console + ".attr";
}

bool write_whole_file(const std::string& path, const std::string& data, std::string* why) {
  files::OutputFile file;
  if (!file.open(path, why)) return false;
  file.write(data);
  return file.commit(why);
}

}  // namespace

void start_run(Settings settings) {
  Runtime& r = runtime();
  r.settings = std::move(settings);
  if (!r.settings.start_time_s) r.settings.start_time_s = host_time_of_day_s();
  r.stdout_terminal = isatty(1) == 1;
  r.writer = std::make_unique<console::TerminalWriter>(
      [](std::string_view s) { runtime().out_buffer += s; }, r.stdout_terminal);
  r.reader = std::make_unique<console::LineReader>(next_key_or_end, echo);
  if (r.stdout_terminal) run::set_emergency_output_reset(reset_terminal_colours_now);
  if (r.settings.keys) {
    r.keyboard.use_script(*r.settings.keys);
  } else {
    r.keyboard.use_stdin();
  }
  // A person typing at a terminal lives the run in real time, window or not:
  // the clock is paced from the start. Key scripts and input that is not a
  // terminal keep the clock virtual, so that those runs repeat exactly.
  r.clock.configure(r.settings.speed_factor, r.settings.until_ms,
                    /*paced=*/r.keyboard.live());
  if (!r.settings.trace.empty()) {
    std::string why;
    if (!r.trace.open(r.settings.trace, &why)) {
      run::note("VGA16_TRACE not written: " + why);
      run::end_program(run::pending_signal() ? 128 + run::pending_signal() : run::kOutputFailed);
    }
  }
  start_key_log();
}

int finish_run(int exit_code) {
  Runtime& r = runtime();
  run::run_finishers();
  speaker::finish();
  // The terminal is never left in the program's colours.
  if (r.writer) r.writer->reset_attribute();
  if (!write_buffered_output()) {
    // Failed only now, once the program has ended: the run ends as the
    // run-time error would have ended it, unless the program failed itself.
    show_runtime_error(kDiskWriteError, nullptr);
    if (exit_code == 0) exit_code = kDiskWriteError;
  }
  r.keyboard.restore_terminal();
  finish_key_log();
  std::string why;
  if (!r.trace.finish(&why)) run::output_failed("VGA16_TRACE not written: " + why);
  if (!r.settings.console.empty() &&
      !write_whole_file(r.settings.console, r.screen.to_utf8(), &why))
    run::output_failed("VGA16_CONSOLE not written: " + why);
  if (const std::string attributes = attribute_file_name(r.settings.console);
      !attributes.empty() && !write_whole_file(attributes, r.screen.attributes_hex(), &why))
    run::output_failed("VGA16_CONSOLE's attributes not written: " + why);
  if (exit_code == 0 && run::any_output_failed()) exit_code = run::kOutputFailed;
  return exit_code;
}

void trace_call(std::string_view name, std::string_view args, std::string_view results) {
  Runtime& r = runtime();
  r.trace.line(r.clock.now(), name, args, results);
}

namespace {

// After a stop (Ctrl+Z, then fg) the shell has had the terminal: the
// console's screen is drawn again before anything more is written.
bool redraw_if_continued() {
  Runtime& r = runtime();
  if (!r.keyboard.take_continued()) return false;
  r.writer->redraw(r.screen);
  return true;
}

}  // namespace

bool key_waiting() {
  Runtime& r = runtime();
  r.keyboard.pump(r.clock.now());
  if (redraw_if_continued()) flush_output();
  return r.keyboard.has_key();
}

namespace {

// Waits until a key is queued; false when input has ended (and there is no
// stop time to wait for).
bool wait_until_key() {
  Runtime& r = runtime();
  flush_output();
  for (;;) {
    if (key_waiting()) return true;
    if (r.keyboard.ended()) {
      if (r.settings.until_ms) {
        r.clock.advance_to(*r.settings.until_ms);  // ends the run there
        continue;
      }
      return false;
    }
    if (auto t = r.keyboard.next_script_time()) {
      r.clock.advance_to(*t);
      continue;
    }
    if (r.keep_alive) r.keep_alive();
    r.keyboard.wait_live(10);
    if (r.clock.paced()) r.clock.advance(10);
    if (int sig = run::pending_signal()) run::end_program(128 + sig);
  }
}

}  // namespace

void wait_for_key() {
  if (!wait_until_key()) {
    run::note("input ended while the program waits for a key");
    run::end_program(0);
  }
}

int next_key_or_end() {
  if (!wait_until_key()) return -1;
  return runtime().keyboard.take();
}

bool drawn_by_cells() {
  const Runtime& r = runtime();
  return r.stdout_terminal &&
         !(r.screen.whole_window() && r.screen.columns() == console::kColumns &&
           r.screen.rows() == console::kRows);
}

void draw_window_rows(int top) {
  Runtime& r = runtime();
  const console::TextWindow& w = r.screen.window();
  r.writer->draw_cells(r.screen, top, w.bottom, w.left, w.right);
}

void show_by_cells(std::string_view cp866) {
  Runtime& r = runtime();
  const std::uint8_t attr = TextAttr;
  for (char c : cp866) {
    const auto byte = static_cast<std::uint8_t>(c);
    const int x = r.screen.cursor_x(), y = r.screen.cursor_y();
    if (r.screen.put(byte, attr))
      draw_window_rows(r.screen.window().top);
    else if (byte != 7 && byte != 8 && byte != 10 && byte != 13)
      r.writer->draw_cells(r.screen, y, y, x, x);
  }
  r.writer->move_to(r.screen.cursor_x(), r.screen.cursor_y());
}

void console_text(std::string_view cp866) {
  Runtime& r = runtime();
  if (drawn_by_cells()) {
    show_by_cells(cp866);
  } else {
    for (char c : cp866) r.screen.put(static_cast<std::uint8_t>(c), TextAttr);
    r.writer->attribute(TextAttr);
    r.writer->text(cp866);
  }
  r.clock.charge_console(static_cast<long>(cp866.size()));
  if (r.out_buffer.size() > (1 << 15)) flush_output();
}

void console_line_end() {
  Runtime& r = runtime();
  if (drawn_by_cells()) {
    show_by_cells("\r\n");
  } else {
    r.screen.line_end(TextAttr);
    r.writer->line_end();
  }
  r.clock.charge_console(2);
  if (r.stdout_terminal || r.out_buffer.size() > (1 << 15)) flush_output();
}

void flush_output() {
  redraw_if_continued();
  // The first write that fails is a run-time error, as an I/O check makes it.
  if (!write_buffered_output() && !g_showing_runtime_error) runtime_error(kDiskWriteError, nullptr);
}

void runtime_error(int code, const void* location) {
  show_runtime_error(code, location);
  run::end_program(code);
}

}  // namespace vga16
