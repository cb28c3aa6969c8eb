// The console's text screen under sequences of calls with any arguments:
// Window, GotoXY, TextColor, TextBackground, writes of TextAttr, HighVideo,
// LowVideo, NormVideo, Write of any bytes (control characters and CP866
// letters), WriteLn, ClrScr, ClrEol, InsLine, DelLine and TextMode of any
// value, shown on a terminal or written as a plain stream (the first byte's
// bit 0 chooses).
//
// Checks after each call: the window lies on the screen and the cursor
// inside it; WhereX and WhereY give the cursor's place in the window; no
// cell outside the window changes, except by TextMode; GotoXY and Window
// take what lies on the screen and ignore the rest; a character written
// stands where the cursor was in TextAttr; ClrEol, InsLine, DelLine and
// ClrScr leave blanks in TextAttr where they must; TextMode gives the size it
// names or changes nothing; the console file's text and its attribute file
// keep their shape (a line a row, two upper-case hexadecimal digits a cell);
// on a terminal every cursor move lies on the screen.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console.hpp"
#include "console/console_parts.hpp"
#include "fuzz_input.hpp"
#include "run/run.hpp"
#include "services/runtime.hpp"

namespace {

using vga16::console::TextScreen;
using vga16::fuzz::FuzzInput;

void expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "console screen fuzz: %s\n", what);
    std::abort();
  }
}

void start_run_once() {
  static bool started = false;
  if (started) return;
  started = true;
  vga16::Settings s;
  s.video = vga16::VideoMode::headless;
  s.speed_factor = 0;
  s.start_time_s = 12 * 3600.0;
  s.keys = std::vector<vga16::console::ScriptKey>{};
  vga16::start_run(std::move(s));
}

// What the console wrote since the input began: the terminal's bytes (or
// the plain stream's text).
std::string& written() {
  static std::string bytes;
  return bytes;
}

// A fresh console for each input: 80 x 25, light grey on black, written to
// a terminal or a plain stream that this target keeps.
void reset_console(bool terminal) {
  vga16::Runtime& r = vga16::runtime();
  r.screen = TextScreen();
  r.stdout_terminal = terminal;
  r.writer = std::make_unique<vga16::console::TerminalWriter>(
      [](std::string_view s) { written() += s; }, terminal);
  r.out_buffer.clear();
  written().clear();
  vga16::TextAttr = vga16::console::kNormalAttribute;
  vga16::LastMode = vga16::C80;
}

const TextScreen& screen() {
  return vga16::runtime().screen;
}

// Every cell's character and attribute, 50 rows of 80.
struct Cells {
  std::array<std::uint8_t, 80 * 50> chars, attrs;
};

Cells cells() {
  Cells c{};
  for (int row = 1; row <= screen().rows(); ++row)
    for (int column = 1; column <= screen().columns(); ++column) {
      const std::size_t i = static_cast<std::size_t>((row - 1) * 80 + column - 1);
      c.chars[i] = screen().at(column, row);
      c.attrs[i] = screen().attribute_at(column, row);
    }
  return c;
}

bool blank_in(int column, int row, std::uint8_t attr) {
  return screen().at(column, row) == ' ' && screen().attribute_at(column, row) == attr;
}

bool valid_utf8_line(std::string_view line, int* characters) {
  *characters = 0;
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 0;
    if (length == 0 || i + length > line.size()) return false;
    for (int k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(line[i + k]) >> 6) != 2) return false;
    i += static_cast<std::size_t>(length);
    ++*characters;
  }
  return true;
}

// The console file (VGA16_CONSOLE) and its attribute file as the run would
// write them now.
void check_files() {
  const TextScreen& s = screen();
  const std::string attrs = s.attributes_hex();
  const std::size_t line_length = static_cast<std::size_t>(2 * s.columns() + 1);
  expect(attrs.size() == line_length * static_cast<std::size_t>(s.rows()),
         "the attribute file has a line of two digits a cell for each row");
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int row = 0; row < s.rows(); ++row) {
    const std::string_view line(attrs.data() + row * line_length, line_length);
    expect(line.back() == '\n', "each attribute row ends its line");
    for (int column = 0; column < s.columns(); ++column) {
      const std::uint8_t a = s.attribute_at(column + 1, row + 1);
      expect(line[2 * column] == kDigits[a >> 4] && line[2 * column + 1] == kDigits[a & 15],
             "each cell's attribute in two upper-case hexadecimal digits");
    }
  }
  const std::string text = s.to_utf8();
  std::size_t start = 0;
  int rows = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    expect(end != std::string::npos, "the console file ends each row with a line end");
    const std::string_view line(text.data() + start, end - start);
    int characters = 0;
    expect(valid_utf8_line(line, &characters), "the console file is UTF-8");
    expect(characters <= s.columns(), "a console row holds at most the screen's columns");
    expect(line.empty() || line.back() != ' ', "a console row keeps no trailing blank");
    ++rows;
    start = end + 1;
  }
  expect(rows == s.rows(), "the console file has a line for each row");
}

// Every cursor move the terminal was sent ("ESC [ row ; column H") lies on
// the screen.
void check_terminal_moves(std::string_view bytes) {
  for (std::size_t i = bytes.find("\x1b["); i != std::string_view::npos;
       i = bytes.find("\x1b[", i + 1)) {
    int row = 0, column = 0, used = 0;
    const std::string sequence(bytes.substr(i, 16));
    if (std::sscanf(sequence.c_str(), "\x1b[%d;%dH%n", &row, &column, &used) == 2 && used > 0)
      expect(row >= 1 && row <= screen().rows() && column >= 1 && column <= screen().columns(),
             "the terminal's cursor moves stay on the screen");
  }
}

class CallSequence {
 public:
  CallSequence(FuzzInput& in, bool terminal) : in_(in), terminal_(terminal) {}

  void run() {
    shown_ = cells();
    for (int calls = 0; calls < 64 && !in_.empty(); ++calls) one_call();
    check_files();
  }

 private:
  static constexpr int kCalls = 14;

  // A coordinate near the screen's, now and then any int.
  int place() { return (in_.byte() & 15) == 0 ? in_.int32() : in_.byte() % 84 - 1; }

  void one_call() {
    using namespace vga16;
    const console::TextWindow window = screen().window();
    const int x = screen().cursor_x(), y = screen().cursor_y();
    const std::size_t written_before = written().size();
    bool confined = true;  // changes no cell outside the window
    switch (in_.byte() % kCalls) {
      case 0: {
        const int x1 = place(), y1 = place(), x2 = place(), y2 = place();
        Window(x1, y1, x2, y2);
        const bool on_screen = x1 >= 1 && y1 >= 1 && x2 <= screen().columns() &&
                               y2 <= screen().rows() && x1 <= x2 && y1 <= y2;
        const console::TextWindow& w = screen().window();
        if (on_screen) {
          expect(w.left == x1 && w.top == y1 && w.right == x2 && w.bottom == y2,
                 "Window takes corners on the screen");
          expect(WhereX() == 1 && WhereY() == 1, "Window puts the cursor at its top left");
        } else {
          expect(w.left == window.left && w.top == window.top && w.right == window.right &&
                     w.bottom == window.bottom && screen().cursor_x() == x &&
                     screen().cursor_y() == y,
                 "Window ignores corners off the screen or in the wrong order");
        }
        break;
      }
      case 1: {
        const int gx = place(), gy = place();
        GotoXY(gx, gy);
        const bool inside = gx >= 1 && gy >= 1 && gx <= window.right - window.left + 1 &&
                            gy <= window.bottom - window.top + 1;
        if (inside)
          expect(WhereX() == gx && WhereY() == gy, "GotoXY inside the window goes there");
        else
          expect(screen().cursor_x() == x && screen().cursor_y() == y,
                 "GotoXY outside the window is ignored");
        break;
      }
      case 2:
        TextColor(in_.int16());
        break;
      case 3:
        TextBackground(in_.int16());
        break;
      case 4:
        TextAttr = in_.byte();
        break;
      case 5:
        switch (in_.byte() % 3) {
          case 0:
            HighVideo();
            break;
          case 1:
            LowVideo();
            break;
          default:
            NormVideo();
            expect(TextAttr == 0x07, "NormVideo is light grey on black");
        }
        break;
      case 6:
        write_one();
        break;
      case 7: {
        const std::string_view text = in_.text(in_.byte() % 200);
        if (in_.byte() & 1)
          WriteLn(text);
        else
          Write(text);
        break;
      }
      case 8:
        ClrScr();
        for (int row = window.top; row <= window.bottom; ++row)
          for (int column = window.left; column <= window.right; ++column)
            expect(blank_in(column, row, TextAttr), "ClrScr blanks the window in TextAttr");
        expect(WhereX() == 1 && WhereY() == 1, "ClrScr puts the cursor at the top left");
        break;
      case 9:
        ClrEol();
        for (int column = x; column <= window.right; ++column)
          expect(blank_in(column, y, TextAttr), "ClrEol blanks to the window's edge");
        expect(screen().cursor_x() == x && screen().cursor_y() == y, "ClrEol keeps the cursor");
        break;
      case 10:
        InsLine();
        for (int column = window.left; column <= window.right; ++column)
          expect(blank_in(column, y, TextAttr), "InsLine leaves a blank row at the cursor");
        expect(screen().cursor_x() == x && screen().cursor_y() == y, "InsLine keeps the cursor");
        break;
      case 11:
        DelLine();
        for (int column = window.left; column <= window.right; ++column)
          expect(blank_in(column, window.bottom, TextAttr),
                 "DelLine leaves a blank row at the window's bottom");
        expect(screen().cursor_x() == x && screen().cursor_y() == y, "DelLine keeps the cursor");
        break;
      case 12:
        text_mode();
        confined = false;
        break;
      case 13: {
        // The numbers' forms too: they are written as any text is.
        const int width = in_.byte() % 90;
        if (in_.byte() & 1)
          Write(Field(static_cast<long long>(in_.int32()), width));
        else
          Write(Field(static_cast<double>(in_.int32()) / 7.0, width, in_.byte() % 12));
        break;
      }
    }
    check_cursor();
    const Cells after = cells();
    if (confined) check_outside(after, window);
    shown_ = after;
    if (terminal_) check_terminal_moves(std::string_view(written()).substr(written_before));
  }

  // One byte of any value; a byte the screen shows stands where the cursor
  // was, in the attribute in force.
  void write_one() {
    using namespace vga16;
    const char c = static_cast<char>(in_.byte());
    const int x = screen().cursor_x(), y = screen().cursor_y();
    const console::TextWindow& w = screen().window();
    const bool scrolls = x == w.right && y == w.bottom;
    Write(c);
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == 7 || byte == 8 || byte == 10 || byte == 13) return;
    // At the window's last cell the window scrolls up a row after the write.
    if (scrolls && w.top == w.bottom) return;
    const int row = scrolls ? y - 1 : y;
    expect(screen().at(x, row) == byte && screen().attribute_at(x, row) == TextAttr,
           "a character written stands at the cursor in TextAttr");
  }

  void text_mode() {
    using namespace vga16;
    const int mode = (in_.byte() & 3) == 0 ? in_.int32() : in_.word() % 6 + (in_.byte() & 1) * 256;
    const int columns = screen().columns(), rows = screen().rows();
    const std::uint16_t last = LastMode;
    TextMode(mode);
    const bool known = (mode & ~(0xFF | Font8x8)) == 0 && (mode & 0xFF) <= C80;
    if (!known) {
      const Cells after = cells();
      expect(screen().columns() == columns && screen().rows() == rows && LastMode == last &&
                 after.chars == shown_.chars && after.attrs == shown_.attrs,
             "an unknown text mode changes nothing");
      return;
    }
    check_files();
    expect(screen().columns() == ((mode & 0xFF) <= C40 ? 40 : 80) &&
               screen().rows() == ((mode & Font8x8) ? 50 : 25),
           "a text mode gives its size");
    expect(LastMode == mode, "LastMode gives the mode set");
    expect(screen().whole_window(), "a text mode makes the whole screen the window");
    for (int row = 1; row <= screen().rows(); ++row)
      for (int column = 1; column <= screen().columns(); ++column)
        expect(blank_in(column, row, TextAttr), "a text mode clears the screen in TextAttr");
  }

  void check_cursor() {
    const TextScreen& s = screen();
    const vga16::console::TextWindow& w = s.window();
    expect(w.left >= 1 && w.top >= 1 && w.left <= w.right && w.top <= w.bottom &&
               w.right <= s.columns() && w.bottom <= s.rows(),
           "the window lies on the screen");
    expect(s.cursor_x() >= w.left && s.cursor_x() <= w.right && s.cursor_y() >= w.top &&
               s.cursor_y() <= w.bottom,
           "the cursor stays inside the window");
    expect(
        vga16::WhereX() == s.cursor_x() - w.left + 1 && vga16::WhereY() == s.cursor_y() - w.top + 1,
        "WhereX and WhereY give the cursor's place in the window");
  }

  // after: the cells now; shown_ holds them as they were before the call.
  void check_outside(const Cells& after, const vga16::console::TextWindow& w) {
    const Cells& before = shown_;
    for (int row = 1; row <= screen().rows(); ++row)
      for (int column = 1; column <= screen().columns(); ++column) {
        if (column >= w.left && column <= w.right && row >= w.top && row <= w.bottom) continue;
        const std::size_t i = static_cast<std::size_t>((row - 1) * 80 + column - 1);
        expect(after.chars[i] == before.chars[i] && after.attrs[i] == before.attrs[i],
               "no cell outside the window changes");
      }
  }

  FuzzInput& in_;
  bool terminal_;
  Cells shown_{};  // the cells after the last call
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  start_run_once();
  FuzzInput in(data, size);
  const bool terminal = (in.byte() & 1) != 0;
  reset_console(terminal);
  try {
    CallSequence(in, terminal).run();
  } catch (const vga16::run::ProgramEnd& end) {
    std::fprintf(stderr, "console screen fuzz: the program ended with code %d\n", end.exit_code);
    std::abort();
  }
  return 0;
}
