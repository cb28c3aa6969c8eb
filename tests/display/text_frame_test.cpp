// The text screen drawn as a picture: each cell's glyph in its colours, at
// the cell size of its text mode, blinking cells and the cursor in their
// phases, the rows below the picture blank.
#include "display/text_frame.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "device/palette.hpp"

namespace vga16 {
namespace {

// The half blocks of code page 866: left half and upper half.
constexpr std::uint8_t kLeftHalf = 0xDD, kUpperHalf = 0xDF;

// The pixel values of a cell of w x h pixels at (x0, y0), a row a string of
// hexadecimal digits.
std::vector<std::string> cell_pixels(const Frame& f, int x0, int y0, int w, int h) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + h; ++y) {
    std::string row;
    for (int x = x0; x < x0 + w; ++x) row += kDigits[f.row(y)[x] & 15];
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> uniform(int w, int h, char value) {
  return std::vector<std::string>(static_cast<std::size_t>(h), std::string(w, value));
}

std::vector<std::string> left_half(int w, int h, char left, char right) {
  return std::vector<std::string>(static_cast<std::size_t>(h),
                                  std::string(w / 2, left) + std::string(w / 2, right));
}

std::vector<std::string> upper_half(int w, int h, char top, char bottom) {
  std::vector<std::string> rows = uniform(w, h / 2, top);
  for (int y = 0; y < h / 2; ++y) rows.push_back(std::string(w, bottom));
  return rows;
}

TEST(TextFrame, EachModeDrawsItsCellsAtTheirSize) {
  struct Case {
    int columns, rows, cell_width, cell_height;
  };
  for (const Case c : {Case{80, 25, 8, 16}, Case{40, 25, 16, 16}, Case{80, 50, 8, 8}}) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    console::TextScreen screen;
    screen.set_size(c.columns, c.rows, 0x07);
    screen.goto_xy(2, 1);
    screen.put(kLeftHalf, 0x1E);   // yellow on blue
    screen.put(kUpperHalf, 0x4F);  // white on red
    screen.goto_xy(1, c.rows);
    screen.clear_to_line_end(0x70);  // the last row: blanks on light grey
    std::vector<std::uint8_t> pixels(kScreenWidth * kScreenHeight, 9);
    const Frame f = draw_text_frame(screen, {}, pixels.data());
    const int w = c.cell_width, h = c.cell_height;
    EXPECT_EQ(cell_pixels(f, 0, 0, w, h), uniform(w, h, '0'));
    EXPECT_EQ(cell_pixels(f, w, 0, w, h), left_half(w, h, 'E', '1'));
    EXPECT_EQ(cell_pixels(f, 2 * w, 0, w, h), upper_half(w, h, 'F', '4'));
    EXPECT_EQ(cell_pixels(f, kScreenWidth - w, kTextFrameLines - 2 * h, w, h), uniform(w, h, '0'));
    EXPECT_EQ(cell_pixels(f, 0, kTextFrameLines - h, kScreenWidth, h),
              uniform(kScreenWidth, h, '7'));
    EXPECT_EQ(cell_pixels(f, 0, kTextFrameLines, kScreenWidth, kScreenHeight - kTextFrameLines),
              uniform(kScreenWidth, kScreenHeight - kTextFrameLines, '0'));
    EXPECT_EQ(f.pixels, pixels.data());
    EXPECT_EQ(f.colours, kPalette);
    EXPECT_EQ(f.lines, kTextFrameLines);
    EXPECT_EQ(f.changed.x1, 0);
    EXPECT_EQ(f.changed.y2, kScreenHeight - 1);
  }
}

TEST(TextFrame, BlinkingCellsShowTheirCharacterInOnePhaseOnly) {
  console::TextScreen screen;
  screen.put(kLeftHalf, 0x9E);  // blinking yellow on blue
  screen.put(kLeftHalf, 0x1E);  // the same, steady
  std::vector<std::uint8_t> pixels(kScreenWidth * kScreenHeight);
  Frame shown = draw_text_frame(screen, {.blink_shown = true}, pixels.data());
  EXPECT_EQ(cell_pixels(shown, 0, 0, 8, 16), left_half(8, 16, 'E', '1'));
  Frame hidden = draw_text_frame(screen, {.blink_shown = false}, pixels.data());
  EXPECT_EQ(cell_pixels(hidden, 0, 0, 8, 16), uniform(8, 16, '1'));
  EXPECT_EQ(cell_pixels(hidden, 8, 0, 8, 16), left_half(8, 16, 'E', '1'));
}

// The cursor: two pixel rows near the bottom of its cell, in the cell's
// foreground, over whatever the glyph draws there; nothing when hidden.
TEST(TextFrame, TheCursorUnderlinesItsCellInItsForegroundInEachMode) {
  struct Case {
    int columns, rows, cell_width, cell_height, first_row;
  };
  for (const Case c : {Case{80, 25, 8, 16, 13}, Case{40, 25, 16, 16, 13}, Case{80, 50, 8, 8, 6}}) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    console::TextScreen screen;
    screen.set_size(c.columns, c.rows, 0x07);
    screen.goto_xy(3, 2);
    screen.clear_to_line_end(0x1E);  // blanks, yellow on blue, from the cursor on
    screen.goto_xy(c.columns, c.rows);
    screen.clear_to_line_end(0x4F);  // the last cell: white on red
    const int w = c.cell_width, h = c.cell_height;
    std::vector<std::uint8_t> pixels(kScreenWidth * kScreenHeight);
    for (const auto& [x, y, at_column, at_row] :
         {std::tuple{3, 2, 2 * w, h},
          std::tuple{c.columns, c.rows, kScreenWidth - w, kTextFrameLines - h}}) {
      screen.goto_xy(x, y);
      const char foreground = x == 3 ? 'E' : 'F', background = x == 3 ? '1' : '4';
      const Frame shown = draw_text_frame(screen, {.cursor_shown = true}, pixels.data());
      std::vector<std::string> cell = uniform(w, h, background);
      cell[c.first_row] = cell[c.first_row + 1] = std::string(w, foreground);
      EXPECT_EQ(cell_pixels(shown, at_column, at_row, w, h), cell) << x << "," << y;
      EXPECT_EQ(cell_pixels(shown, at_column - w, at_row, w, h), uniform(w, h, '0'))
          << "the cell before is left as it is";
      const Frame hidden = draw_text_frame(screen, {.cursor_shown = false}, pixels.data());
      EXPECT_EQ(cell_pixels(hidden, at_column, at_row, w, h), uniform(w, h, background));
    }
  }
}

// The phases at clock times about their edges: a text frame is 1000/70 ms,
// the cursor turns every 8 of them (114.29 ms), blinking cells every 16.
TEST(TextFrame, ThePhasesFollowTheClockAtTheTextModesRate) {
  struct Case {
    double t_ms;
    bool blink_shown, cursor_shown;
  } cases[] = {{0, true, true},       {114.2, true, true},  {114.3, true, false},
               {228.5, true, false},  {228.6, false, true}, {342.9, false, false},
               {457.1, false, false}, {457.2, true, true},  {60000.1, true, false}};
  for (const Case& c : cases) {
    const TextPhase p = text_phase_at(c.t_ms);
    EXPECT_EQ(p.blink_shown, c.blink_shown) << c.t_ms;
    EXPECT_EQ(p.cursor_shown, c.cursor_shown) << c.t_ms;
  }
}

}  // namespace
}  // namespace vga16
