#include <gtest/gtest.h>

#include <functional>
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

namespace vga16::console {
namespace {

// A screen drawn as rows of a cell's character, each cell's attribute in
// hexadecimal beside it: what a case expects, readable in one table.
std::string attribute_rows(const TextScreen& screen, int top, int bottom, int left, int right) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (int row = top; row <= bottom; ++row) {
    for (int x = left; x <= right; ++x) {
      out += static_cast<char>(screen.at(x, row));
      out += kDigits[screen.attribute_at(x, row) >> 4];
      out += kDigits[screen.attribute_at(x, row) & 15];
    }
    out += '|';
  }
  return out;
}

// Every case works in the window from column 3, row 2 to column 5, row 4 of
// a screen whose cells hold '.' in attribute 07, and shows columns 2 to 6 of
// rows 1 to 5: the cells around the window keep what they held.
TEST(TextScreen, EachCellKeepsItsAttributeThroughWritesScrollsAndLineEdits) {
  struct Case {
    const char* what;
    std::function<void(TextScreen&)> steps;
    const char* rows;  // columns 2-6 of rows 1-5
  };
  const auto put = [](TextScreen& s, std::string_view text, std::uint8_t attr) {
    for (char c : text) s.put(static_cast<std::uint8_t>(c), attr);
  };
  const Case cases[] = {
      {"a write takes the attribute given, wrapping at the window's edge",
       [&](TextScreen& s) { put(s, "abcd", 0x1E); },
       ".07.07.07.07.07|.07a1Eb1Ec1E.07|.07d1E.07.07.07|.07.07.07.07.07|.07.07.07.07.07|"},
      {"clearing the window blanks it in the attribute given", [](TextScreen& s) { s.clear(0x40); },
       ".07.07.07.07.07|.07 40 40 40.07|.07 40 40 40.07|.07 40 40 40.07|.07.07.07.07.07|"},
      {"the window scrolls at its bottom; the row scrolled in takes the attribute",
       [&](TextScreen& s) {
         put(s, "abc", 0x1E);
         put(s, "def", 0x2F);
         put(s, "ghi", 0x30);  // the wrap after 'i' scrolls
       },
       ".07.07.07.07.07|.07d2Fe2Ff2F.07|.07g30h30i30.07|.07 30 30 30.07|.07.07.07.07.07|"},
      {"a line end on the window's last row scrolls in the attribute of the line end",
       [&](TextScreen& s) {
         put(s, "ab", 0x1E);
         s.goto_xy(1, 3);
         put(s, "x", 0x1E);
         s.line_end(0x5A);
       },
       ".07.07.07.07.07|.07.07.07.07.07|.07x1E.07.07.07|.07 5A 5A 5A.07|.07.07.07.07.07|"},
      {"ClrEol blanks from the cursor to the window's edge",
       [&](TextScreen& s) {
         put(s, "abcdef", 0x1E);
         s.goto_xy(2, 1);
         s.clear_to_line_end(0x60);
       },
       ".07.07.07.07.07|.07a1E 60 60.07|.07d1Ee1Ef1E.07|.07.07.07.07.07|.07.07.07.07.07|"},
      {"InsLine pushes the rows below down and loses the window's last",
       [&](TextScreen& s) {
         put(s, "abcdefghi", 0x1E);  // the last wrap scrolls: rows def, ghi, blank
         s.goto_xy(3, 1);
         s.insert_line(0x70);
       },
       ".07.07.07.07.07|.07 70 70 70.07|.07d1Ee1Ef1E.07|.07g1Eh1Ei1E.07|.07.07.07.07.07|"},
      {"DelLine pulls the rows below up and blanks the window's last",
       [&](TextScreen& s) {
         put(s, "abcdefgh", 0x1E);
         s.goto_xy(1, 1);
         s.delete_line(0x70);
       },
       ".07.07.07.07.07|.07d1Ee1Ef1E.07|.07g1Eh1E.07.07|.07 70 70 70.07|.07.07.07.07.07|"},
      {"DelLine on the window's last row blanks only it",
       [&](TextScreen& s) {
         put(s, "abcdefg", 0x1E);
         s.delete_line(0x70);
       },
       ".07.07.07.07.07|.07a1Eb1Ec1E.07|.07d1Ee1Ef1E.07|.07 70 70 70.07|.07.07.07.07.07|"},
      {"Backspace and a carriage return keep to the window",
       [&](TextScreen& s) { put(s, "\b\bab\r\bc", 0x1E); },
       ".07.07.07.07.07|.07c1Eb1E.07.07|.07.07.07.07.07|.07.07.07.07.07|.07.07.07.07.07|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextScreen screen;
    for (int row = 1; row <= kRows; ++row) {
      for (int x = 1; x <= kColumns; ++x) screen.put('.', kNormalAttribute);
    }
    ASSERT_TRUE(screen.set_window(3, 2, 5, 4));
    c.steps(screen);
    EXPECT_EQ(attribute_rows(screen, 1, 5, 2, 6), c.rows);
  }
}

TEST(TextScreen, GotoInAWindowCountsFromItsCornerAndIgnoresCellsOutsideIt) {
  TextScreen screen;
  ASSERT_TRUE(screen.set_window(10, 5, 29, 9));  // 20 x 5
  EXPECT_EQ(screen.cursor_x(), 10);
  EXPECT_EQ(screen.cursor_y(), 5);
  EXPECT_EQ(screen.where_x(), 1);
  ASSERT_TRUE(screen.goto_xy(20, 5));  // the window's last cell
  EXPECT_EQ(screen.cursor_x(), 29);
  EXPECT_EQ(screen.cursor_y(), 9);
  EXPECT_EQ(screen.where_x(), 20);
  EXPECT_EQ(screen.where_y(), 5);
  ASSERT_TRUE(screen.goto_xy(4, 2));
  // Inside the screen but outside the window, or outside both.
  const int outside[][2] = {{0, 1}, {1, 0}, {21, 1}, {1, 6}, {30, 9}, {-1, 3}, {80, 25}};
  for (const auto& p : outside) {
    EXPECT_FALSE(screen.goto_xy(p[0], p[1])) << p[0] << "," << p[1];
    EXPECT_EQ(screen.where_x(), 4);
    EXPECT_EQ(screen.where_y(), 2);
  }
  // A write into the window's last cell wraps to its first column and
  // scrolls the window only.
  screen.goto_xy(20, 5);
  screen.put('z', 0x1E);
  EXPECT_EQ(screen.at(29, 8), 'z');
  EXPECT_EQ(screen.where_x(), 1);
  EXPECT_EQ(screen.where_y(), 5);
  EXPECT_EQ(screen.row_length(4), 0);  // the row above the window does not move
}

TEST(TextScreen, WindowCornersOffTheScreenOrInTheWrongOrderAreIgnored) {
  TextScreen screen;
  ASSERT_TRUE(screen.set_window(2, 3, 40, 10));
  ASSERT_TRUE(screen.goto_xy(5, 4));
  const int refused[][4] = {{0, 1, 10, 10},  {1, 0, 10, 10}, {1, 1, 81, 10}, {1, 1, 10, 26},
                            {10, 1, 9, 10},  {1, 10, 10, 9}, {-3, -3, 5, 5}, {81, 1, 81, 1},
                            {1, 26, 80, 26}, {5, 5, 4, 4}};
  for (const auto& w : refused) {
    EXPECT_FALSE(screen.set_window(w[0], w[1], w[2], w[3]))
        << w[0] << "," << w[1] << "," << w[2] << "," << w[3];
    EXPECT_EQ(screen.window().left, 2);
    EXPECT_EQ(screen.window().bottom, 10);
    EXPECT_EQ(screen.where_x(), 5);
    EXPECT_EQ(screen.where_y(), 4);
  }
  EXPECT_TRUE(screen.set_window(80, 25, 80, 25));  // one cell is a window
  EXPECT_TRUE(screen.set_window(1, 1, 80, 25));
  EXPECT_TRUE(screen.whole_window());
}

TEST(TextScreen, ASizeOfItsOwnSetsTheWindowTheDumpsAndTheWrap) {
  struct Case {
    int columns, rows;
  };
  for (const Case c : {Case{40, 25}, Case{80, 50}, Case{80, 25}}) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    TextScreen screen;
    screen.put('q', 0x1E);
    screen.set_size(c.columns, c.rows, 0x17);
    EXPECT_TRUE(screen.whole_window());
    EXPECT_EQ(screen.window().right, c.columns);
    EXPECT_EQ(screen.window().bottom, c.rows);
    EXPECT_EQ(screen.at(1, 1), ' ');  // cleared, in the attribute given
    EXPECT_EQ(screen.attribute_at(c.columns, c.rows), 0x17);
    EXPECT_FALSE(screen.set_window(1, 1, c.columns + 1, 1));
    EXPECT_FALSE(screen.set_window(1, 1, 1, c.rows + 1));
    screen.goto_xy(c.columns, c.rows);
    screen.put('e', 0x4F);  // the last cell wraps and scrolls
    EXPECT_EQ(screen.at(c.columns, c.rows - 1), 'e');
    EXPECT_EQ(screen.cursor_x(), 1);
    // The row scrolled in by the wrap takes the written cell's attribute.
    std::string last_two;
    for (int x = 1; x < c.columns; ++x) last_two += "17";
    last_two += "4F\n";
    for (int x = 1; x <= c.columns; ++x) last_two += "4F";
    last_two += "\n";
    const std::string hex = screen.attributes_hex();
    EXPECT_EQ(hex.size(), static_cast<std::size_t>(c.rows * (2 * c.columns + 1)));
    EXPECT_EQ(hex.substr(hex.size() - last_two.size()), last_two);
    EXPECT_EQ(hex.substr(0, 5), "1717" + std::string(c.columns > 2 ? "1" : "\n"));
    EXPECT_EQ(screen.to_utf8(), std::string(static_cast<std::size_t>(c.rows - 2), '\n') +
                                    std::string(static_cast<std::size_t>(c.columns - 1), ' ') +
                                    "e\n\n");
  }
}

}  // namespace
}  // namespace vga16::console
