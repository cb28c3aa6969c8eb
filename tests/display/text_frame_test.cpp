// The text screen drawn as a picture: each cell's glyph in its colours, at
// the cell size of its text mode, blinking cells in their phase, the rows
// below the picture blank.
#include "display/text_frame.hpp"

#include <gtest/gtest.h>

#include <string>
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

}  // namespace
}  // namespace vga16
