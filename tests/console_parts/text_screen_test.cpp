#include <gtest/gtest.h>

#include <string>

#include "console/console_parts.hpp"
#include "cp866.hpp"

namespace vga16::console {
namespace {

void write(TextScreen& screen, std::string_view bytes) {
  for (char c : bytes) screen.put(static_cast<std::uint8_t>(c));
}

std::string row_text(const TextScreen& screen, int row) {
  std::string text;
  for (int x = 1; x <= kColumns; ++x) text += static_cast<char>(screen.at(x, row));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(TextScreen, StartsBlankWithTheCursorHome) {
  TextScreen screen;
  EXPECT_EQ(screen.cursor_x(), 1);
  EXPECT_EQ(screen.cursor_y(), 1);
  EXPECT_EQ(screen.to_utf8(), std::string(kRows, '\n'));
}

TEST(TextScreen, ControlBytesMoveTheCursor) {
  TextScreen screen;
  write(screen, "abc");
  EXPECT_EQ(screen.cursor_x(), 4);
  screen.put(8);  // back one column
  screen.put('X');
  EXPECT_EQ(row_text(screen, 1), "abX");
  screen.put(13);  // to column 1
  EXPECT_EQ(screen.cursor_x(), 1);
  screen.put(8);  // not past column 1
  EXPECT_EQ(screen.cursor_x(), 1);
  screen.put(10);  // down, same column
  screen.put(7);   // bell shows nothing
  screen.put('y');
  EXPECT_EQ(screen.cursor_x(), 2);
  EXPECT_EQ(screen.cursor_y(), 2);
  EXPECT_EQ(row_text(screen, 2), "y");
  screen.put(9);  // other control bytes are shown
  EXPECT_EQ(screen.at(2, 2), 9);
  write(screen, "zz");
  screen.line_end();
  EXPECT_EQ(screen.cursor_x(), 1);
  EXPECT_EQ(screen.cursor_y(), 3);
}

TEST(TextScreen, WrapsAtColumn80) {
  TextScreen screen;
  ASSERT_TRUE(screen.goto_xy(79, 1));
  write(screen, "ab");  // 'b' lands in column 80, then the cursor wraps
  EXPECT_EQ(screen.at(79, 1), 'a');
  EXPECT_EQ(screen.at(80, 1), 'b');
  EXPECT_EQ(screen.cursor_x(), 1);
  EXPECT_EQ(screen.cursor_y(), 2);
  screen.put('c');
  EXPECT_EQ(screen.at(1, 2), 'c');
}

TEST(TextScreen, ScrollsAtTheBottom) {
  TextScreen screen;
  for (int row = 1; row <= kRows; ++row) {
    write(screen, "row" + std::to_string(row));
    if (row < kRows) screen.line_end();
  }
  EXPECT_EQ(row_text(screen, 1), "row1");
  screen.line_end();  // a line end on the last row scrolls
  EXPECT_EQ(row_text(screen, 1), "row2");
  EXPECT_EQ(row_text(screen, 24), "row25");
  EXPECT_EQ(row_text(screen, 25), "");
  EXPECT_EQ(screen.cursor_y(), kRows);

  // Writing into column 80 of the last row also scrolls.
  ASSERT_TRUE(screen.goto_xy(80, kRows));
  screen.put('z');
  EXPECT_EQ(row_text(screen, 24).size(), 80u);
  EXPECT_EQ(screen.at(80, 24), 'z');
  EXPECT_EQ(row_text(screen, 25), "");
  EXPECT_EQ(row_text(screen, 1), "row3");
  EXPECT_EQ(screen.cursor_x(), 1);
  EXPECT_EQ(screen.cursor_y(), kRows);
}

TEST(TextScreen, GotoOffTheScreenIsIgnored) {
  TextScreen screen;
  ASSERT_TRUE(screen.goto_xy(3, 2));
  const int off_screen[][2] = {{0, 1}, {1, 0}, {81, 1}, {1, 26}, {-5, -5}, {32767, 3}};
  for (const auto& p : off_screen) {
    EXPECT_FALSE(screen.goto_xy(p[0], p[1])) << p[0] << "," << p[1];
    EXPECT_EQ(screen.cursor_x(), 3);
    EXPECT_EQ(screen.cursor_y(), 2);
  }
  EXPECT_TRUE(screen.goto_xy(80, 25));
  EXPECT_EQ(screen.at(0, 1), ' ');  // reading outside gives a blank
  EXPECT_EQ(screen.at(81, 25), ' ');
}

TEST(TextScreen, ClearBlanksAndHomes) {
  TextScreen screen;
  ASSERT_TRUE(screen.goto_xy(10, 10));
  write(screen, "text");
  screen.clear();
  EXPECT_EQ(screen.cursor_x(), 1);
  EXPECT_EQ(screen.cursor_y(), 1);
  EXPECT_EQ(screen.at(10, 10), ' ');
}

TEST(TextScreen, Utf8DumpTrimsRowsAndShowsCodePage) {
  TextScreen screen;
  write(screen, "   "_cp866);
  write(screen, "Установите часы!  "_cp866);
  screen.line_end();
  write(screen, "12 : 30");
  ASSERT_TRUE(screen.goto_xy(1, 25));
  screen.put(1);     // a control byte in a cell shows as its glyph
  screen.put(0xB0);  // shading
  screen.put(0);     // byte 0 shows blank
  const std::string dump = screen.to_utf8();
  const std::string expected = "   Установите часы!\n12 : 30\n" + std::string(22, '\n') + "☺░\n";
  EXPECT_EQ(dump, expected);
}

TEST(Cp866Text, ConvertsBothWays) {
  const std::string utf8 = utf8_from_cp866(std::string_view("Задайте x1->\r\nё░№"_cp866));
  EXPECT_EQ(utf8, "Задайте x1->\r\nё░№");
  EXPECT_EQ(cp866_from_utf8(utf8), std::string_view("Задайте x1->\r\nё░№"_cp866));
  // Characters the code page lacks, and malformed bytes, become '?'.
  EXPECT_EQ(cp866_from_utf8("a€b\xff"
                            "c\xd0"),
            "a?b?c?");
  EXPECT_EQ(cp866_from_utf8("\xc0\xaf"), "??");  // an overlong '/'
}

}  // namespace
}  // namespace vga16::console
