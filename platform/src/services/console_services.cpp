// The console services of console.hpp, on the run's state.
#include <cmath>
#include <cstdint>

#include "console.hpp"
#include "run/run.hpp"
#include "services/runtime.hpp"
#include "trace/trace.hpp"

namespace vga16 {

// ---- Output -------------------------------------------------------------------

namespace detail {

bool tracing() {
  // The qualified name is needed: a bare tracing() would find this function and call itself for
  // ever.
  return vga16::tracing();
}
void trace_write(std::string_view name, std::string_view args) {
  trace_call(name, args);
}
std::string trace_item(std::string_view cp866) {
  return trace_text(cp866).substr(1);
}
std::string trace_item(char c) {
  return trace_text(std::string_view(&c, 1)).substr(1);
}
std::string trace_item(long long v) {
  return std::to_string(v);
}
// The trace shows the value and width as written in the call, not the padded text: 5 in a field of
// 3 gives "5:3".
std::string trace_item(IntField f) {
  return std::to_string(f.value) + ":" + std::to_string(f.width);
}
std::string trace_item(RealField f) {
  return trace_real(f.value).substr(1) + ":" + std::to_string(f.width) + ":" +
         std::to_string(f.decimals);
}

// Like the other writers here, it goes through console_text, which updates the screen's cells,
// sends the text to the output and charges the clock by its length.
void write_text(std::string_view cp866) {
  console_text(cp866);
}
void write_char(char c) {
  console_text(std::string_view(&c, 1));
}
void write_int(long long v) {
  console_text(console::format_int(v, 0));
}
void write_int_field(IntField f) {
  console_text(console::format_int(f.value, f.width));
}
void write_real_field(RealField f) {
  console_text(console::format_real(f.value, f.width, f.decimals));
}
void write_line_end() {
  console_line_end();
}

}  // namespace detail

void ClrScr() {
  if (tracing()) trace_call("ClrScr", "");
  clear_window();
}

// A position the screen refuses moves neither cursor, so the terminal and the screen stay in step.
void GotoXY(int x, int y) {
  Runtime& r = runtime();
  if (tracing()) trace_call("GotoXY", trace_int(x) + trace_int(y));
  if (r.screen.goto_xy(x, y)) r.writer->move_to(r.screen.cursor_x(), r.screen.cursor_y());
}

String Str(long long value, int width) {
  String s = console::format_int(value, width);
  if (tracing()) trace_call("Str", trace_int(value) + trace_int(width), trace_text(s));
  return s;
}

String Str(double value, int width, int decimals) {
  String s = console::format_real(value, width, decimals);
  if (tracing())
    trace_call("Str", trace_real(value) + trace_int(width) + trace_int(decimals), trace_text(s));
  return s;
}

// ---- Input --------------------------------------------------------------------

namespace {

// The caller's address is passed down from the public Read and ReadLn, so that a run-time error
// names the program's call. runtime_error does not return, which makes the dereference below it
// valid.
std::string next_token(const void* caller) {
  auto token = runtime().reader->read_token();
  if (!token) runtime_error(100, caller);  // input ended: a read past the end
  return *token;
}

// Text that does not parse ends the run with error 106 before the caller's variable is assigned.
std::int16_t read_integer(const void* caller) {
  auto v = console::parse_integer(next_token(caller));
  if (!v) runtime_error(106, caller);
  return *v;
}

double read_real(const void* caller) {
  auto v = console::parse_real(next_token(caller));
  if (!v) runtime_error(106, caller);
  return *v;
}

// Input ending here is a normal end with code 0 and a note, whereas next_token makes it run-time
// error 100.
void skip_line() {
  if (!runtime().reader->skip_line()) {
    run::note("input ended while the program waits for Enter");
    run::end_program(0);
  }
}

}  // namespace

void Read(std::int16_t& value) {
  value = read_integer(VGA16_CALLER());
  if (tracing()) trace_call("Read", "", trace_int(value));
}

void Read(double& value) {
  value = read_real(VGA16_CALLER());
  if (tracing()) trace_call("Read", "", trace_real(value));
}

void ReadLn() {
  skip_line();
  if (tracing()) trace_call("ReadLn", "");
}

void ReadLn(std::int16_t& value) {
  value = read_integer(VGA16_CALLER());
  skip_line();
  if (tracing()) trace_call("ReadLn", "", trace_int(value));
}

void ReadLn(double& value) {
  value = read_real(VGA16_CALLER());
  skip_line();
  if (tracing()) trace_call("ReadLn", "", trace_real(value));
}

// ---- Keyboard -----------------------------------------------------------------

bool KeyPressed() {
  Runtime& r = runtime();
  // Charged before key_waiting, which pumps the keyboard at the clock's present time: a loop that
  // does nothing but poll still moves towards the next scripted key.
  r.clock.charge_poll();
  if (r.keep_alive) r.keep_alive();
  bool waiting = key_waiting();
  // With no key left to come, a polling loop might never finish, so the run ends with code 0. A
  // stop time, if set, is left to end it instead.
  if (!waiting && r.keyboard.ended() && !r.settings.until_ms) {
    if (tracing()) trace_call("KeyPressed", "", trace_bool(false));
    run::note("input ended while the program polls for a key");
    run::end_program(0);
  }
  if (tracing()) trace_call("KeyPressed", "", trace_bool(waiting));
  return waiting;
}

char ReadKey() {
  Runtime& r = runtime();
  // Only a call that finds no key is charged as a poll. wait_for_key then returns with a key
  // queued or ends the run, so take() has one to give.
  if (!key_waiting()) r.clock.charge_poll();
  wait_for_key();
  std::uint8_t key = r.keyboard.take();
  if (tracing()) trace_call("ReadKey", "", trace_int(key));
  return static_cast<char>(key);
}

// ---- Time -----------------------------------------------------------------------

void Delay(std::uint16_t ms) {
  Runtime& r = runtime();
  if (tracing()) trace_call("Delay", trace_int(ms));
  // Text written so far must be on show during the pause, so it goes out before the clock moves.
  flush_output();
  r.clock.advance(ms);
}

namespace {

// The time of day as the PC's timer shows it: the start time, moved on by
// the whole timer ticks (65536/1193180 s each) that the run's clock has
// passed, in hundredths. At clock 0 it reads the start time itself, so a run
// started at 10:00:00 sees 0 seconds in its first reading.
struct TimeOfDay {
  std::uint16_t hour, minute, second, hundredths;
};

// Needs start_run to have filled in start_time_s. A tick is about 54.9 ms or 5.49 hundredths: a
// run started at 10:00:00.00 still reads that at 54 ms and reads 10:00:00.05 at 55 ms.
TimeOfDay time_of_day() {
  Runtime& r = runtime();
  constexpr double kTicksPerMs = 1193180.0 / 65536.0 / 1000.0;
  constexpr double kHundredthsPerTick = 65536.0 * 100.0 / 1193180.0;
  constexpr double kHundredthsPerDay = 24.0 * 60 * 60 * 100;
  const double ticks = std::floor(r.clock.now() * kTicksPerMs);
  // The small addend keeps a start such as 12:34:56.78, which a double holds
  // a little below its exact value, on its hundredth.
  const double hundredths = *r.settings.start_time_s * 100.0 + ticks * kHundredthsPerTick + 1e-6;
  // Reduced to one day before it becomes an integer, so that the conversion
  // is in range whatever the clock reads (fmod is exact).
  const long hs = static_cast<long>(std::fmod(std::floor(hundredths), kHundredthsPerDay));
  // An hour is 360000 hundredths and a minute 6000: 4529678 splits into 12, 34, 56 and 78.
  return {static_cast<std::uint16_t>(hs / 360000), static_cast<std::uint16_t>(hs / 6000 % 60),
          static_cast<std::uint16_t>(hs / 100 % 60), static_cast<std::uint16_t>(hs % 100)};
}

}  // namespace

void GetTime(std::uint16_t& hour, std::uint16_t& minute, std::uint16_t& second,
             std::uint16_t& hundredths) {
  TimeOfDay t = time_of_day();
  hour = t.hour;
  minute = t.minute;
  second = t.second;
  hundredths = t.hundredths;
  if (tracing())
    trace_call("GetTime", "",
               trace_int(hour) + trace_int(minute) + trace_int(second) + trace_int(hundredths));
}

// ---- Random numbers -----------------------------------------------------------------

namespace {
// Both forms of Random step this one seed, so a call to either moves the sequence for the other.
// From 0 the seed goes to 1, then 134775814.
void step_seed() {
  runtime().seed = runtime().seed * 134775813u + 1u;
}
}  // namespace

void Randomize() {
  TimeOfDay t = time_of_day();
  runtime().seed = (static_cast<std::uint32_t>(t.second) * 256u + t.hundredths) * 65536u +
                   static_cast<std::uint32_t>(t.hour) * 256u + t.minute;
  if (tracing()) trace_call("Randomize", "");
}

// Scales the seed to 0..n-1 by taking the high half of a 64-bit product, which 32 bits could not
// hold: seed 0x80000000 with n = 10 gives 5. For n = 0 the result is 0, yet the seed still steps.
std::uint16_t Random(std::uint16_t n) {
  step_seed();
  auto v = static_cast<std::uint16_t>((static_cast<std::uint64_t>(runtime().seed) * n) >> 32);
  if (tracing()) trace_call("Random", trace_int(n), trace_int(v));
  return v;
}

// The seed over 2^32, from 0 up to but not including 1: 0x40000000 gives 0.25.
double Random() {
  step_seed();
  double v = runtime().seed / 4294967296.0;
  if (tracing()) trace_call("Random", "", trace_real(v));
  return v;
}

// ---- Program end ------------------------------------------------------------------

void Halt(int code) {
  // Traced first, because end_program does not return. finish_run may still replace a code of 0
  // when an output could not be written.
  if (tracing()) trace_call("Halt", trace_int(code));
  run::end_program(code);
}

// Shows the error line on the console with the location of the program's call, then ends the run
// with the same code.
void RunError(int code) {
  if (tracing()) trace_call("RunError", trace_int(code));
  runtime_error(code, VGA16_CALLER());
}

namespace detail {
void invalid_float_operation() {
  runtime_error(207, VGA16_CALLER());
}
}  // namespace detail

}  // namespace vga16
