// The console services every program uses: the text screen, number
// output and input, the keyboard, Delay, the time of day, random numbers,
// program end, and the few arithmetic helpers of the original language.
//
// A program includes this header (or graphics.hpp, which includes it), writes
// `using namespace vga16;` and defines `void MainBlock()`: the platform's own
// main checks the run's settings, runs the block and completes every output
// on the way out, whatever way that is.
//
// Texts are CP866 byte strings; write literals as "Привет"_cp866.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "cp866.hpp"

// The program's main block, defined by each program.
void MainBlock();

namespace vga16 {

// A text of CP866 bytes (the programs keep at most 255 of them).
using String = std::string;

// ---- Text output ---------------------------------------------------------

// An integer right-aligned in at least `width` characters.
struct IntField {
  long long value;
  int width;
};
// A real in fixed notation with `decimals` decimals, right-aligned in at
// least `width` characters; no decimal point when decimals is 0.
struct RealField {
  double value;
  int width;
  int decimals;
};
constexpr IntField Field(long long value, int width) {
  return {value, width};
}
constexpr RealField Field(double value, int width, int decimals) {
  return {value, width, decimals};
}

// Clears the window in TextAttr and puts the cursor at its top left.
void ClrScr();
// Column x, row y of the window, from 1; a position outside it is ignored.
void GotoXY(int x, int y);

namespace detail {
void write_text(std::string_view cp866);
void write_char(char c);
void write_int(long long v);
void write_int_field(IntField f);
void write_real_field(RealField f);
void write_line_end();
void trace_write(std::string_view name, std::string_view args);
std::string trace_item(std::string_view cp866);
std::string trace_item(char c);
std::string trace_item(long long v);
std::string trace_item(IntField f);
std::string trace_item(RealField f);
bool tracing();

template <class T>
void write_item(const T& item) {
  if constexpr (std::is_same_v<T, char>) {
    write_char(item);
  } else if constexpr (std::is_same_v<T, IntField>) {
    write_int_field(item);
  } else if constexpr (std::is_same_v<T, RealField>) {
    write_real_field(item);
  } else if constexpr (std::is_integral_v<T>) {
    write_int(static_cast<long long>(item));
  } else {
    write_text(std::string_view(item));
  }
}
template <class T>
std::string trace_of(const T& item) {
  if constexpr (std::is_same_v<T, char> || std::is_same_v<T, IntField> ||
                std::is_same_v<T, RealField>) {
    return trace_item(item);
  } else if constexpr (std::is_integral_v<T>) {
    return trace_item(static_cast<long long>(item));
  } else {
    return trace_item(std::string_view(item));
  }
}
template <class... Items>
void write_all(std::string_view name, const Items&... items) {
  if (tracing()) {
    std::string args;
    ((args += ' ', args += trace_of(items)), ...);
    trace_write(name, args);
  }
  (write_item(items), ...);
}
}  // namespace detail

// Write texts (CP866), characters, integers and fields at the cursor.
template <class... Items>
void Write(const Items&... items) {
  detail::write_all("Write", items...);
}
// The same, then a line end.
template <class... Items>
void WriteLn(const Items&... items) {
  detail::write_all("WriteLn", items...);
  detail::write_line_end();
}

// The integer and real forms of Write, as a text.
String Str(long long value, int width = 0);
String Str(double value, int width, int decimals);

// ---- Colours, text windows and text modes ---------------------------------

// The text colours; Blink added to a foreground makes it blink.
inline constexpr std::uint8_t Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5,
                              Brown = 6, LightGray = 7, DarkGray = 8, LightBlue = 9,
                              LightGreen = 10, LightCyan = 11, LightRed = 12, LightMagenta = 13,
                              Yellow = 14, White = 15, Blink = 128;
// The text modes: 40 x 25, 80 x 25, and Font8x8 added for 50 rows.
inline constexpr std::uint16_t BW40 = 0, C40 = 1, BW80 = 2, C80 = 3, Font8x8 = 256;

// The attribute every character written takes: foreground in bits 0-3,
// background in bits 4-6, blink in bit 7. Light grey on black at start.
inline std::uint8_t TextAttr = 0x07;
// The text mode in force (set by TextMode).
inline std::uint16_t LastMode = C80;

// Foreground 0-15, plus Blink; background 0-7.
void TextColor(int color);
void TextBackground(int color);
// Set or clear the foreground's bright bit; NormVideo: light grey on black.
void HighVideo();
void LowVideo();
void NormVideo();

// The window that output, GotoXY, ClrScr and scrolling keep to, in screen
// columns and rows from 1; corners off the screen or in the wrong order are
// ignored. The cursor goes to its top left.
void Window(int x1, int y1, int x2, int y2);
// The cursor's column and row inside the window, from 1.
std::uint8_t WhereX();
std::uint8_t WhereY();
// Blanks in TextAttr from the cursor to the window's right edge.
void ClrEol();
// A blank line at the cursor's row, the rows below moving down; and the
// cursor's row taken out, the rows below moving up.
void InsLine();
void DelLine();
// BW40/C40 40 x 25, BW80/C80 80 x 25, plus Font8x8 50 rows; the whole
// screen becomes the window, cleared. Other modes are ignored.
void TextMode(int mode);

// ---- Console input -------------------------------------------------------

// Read the next blank-separated number; when no unread input is left, the
// console collects a line with echo. The rest of the line stays for the next
// read. An integer keeps the low 16 bits of its 32-bit value. A text that is
// not a number ends the program with run-time error 106.
void Read(std::int16_t& value);
void Read(double& value);
// Skip to the end of the line (consuming what is left of it), or wait for
// Enter when nothing is pending.
void ReadLn();
// Read, then skip the rest of the line.
void ReadLn(std::int16_t& value);
void ReadLn(double& value);

// ---- Keyboard, time, random ------------------------------------------------

// True while a key is waiting; consumes nothing.
bool KeyPressed();
// Waits for a key and takes it. An extended key gives 0, then its scan code.
char ReadKey();
// Waits ms milliseconds.
void Delay(std::uint16_t ms);
// The time of day, advancing in clock ticks of about 55 ms.
void GetTime(std::uint16_t& hour, std::uint16_t& minute, std::uint16_t& second,
             std::uint16_t& hundredths);
// Seeds the generator from the time of day.
void Randomize();
// 0 to n - 1 (0 for n = 0).
std::uint16_t Random(std::uint16_t n);
// In [0, 1).
double Random();

// ---- The speaker --------------------------------------------------------------

// Starts a square wave of hz hertz on the speaker (0: silence).
void Sound(std::uint16_t hz);
// Stops it.
void NoSound();

// ---- Program end and run-time errors ----------------------------------------

// Ends the program with the given exit code, completing every output.
[[noreturn]] void Halt(int code = 0);
// Ends the program with "Runtime error <code> at <location>." and exit code
// `code`.
[[noreturn]] void RunError(int code);

// ---- Arithmetic of the original language ------------------------------------

namespace detail {
// Run-time error 207 (invalid floating point operation), reported at the
// place it is called from.
[[noreturn]] void invalid_float_operation();
}  // namespace detail

// Cuts toward zero. The result is a 32-bit integer: a value outside that
// range, or not a number, ends the program with run-time error 207.
inline long long Trunc(long double x) {
  if (!(x > -2147483649.0L && x < 2147483648.0L)) detail::invalid_float_operation();
  return static_cast<long long>(x);
}
// Nearest integer, halves away from zero; 32-bit like Trunc, with the same
// error outside that range.
inline long long Round(long double x) {
  if (!(x > -2147483648.5L && x < 2147483647.5L)) detail::invalid_float_operation();
  return std::llround(x);
}
template <class T>
constexpr T Sqr(T x) {
  return x * x;
}

}  // namespace vga16
