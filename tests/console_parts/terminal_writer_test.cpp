#include <gtest/gtest.h>

#include <string>

#include "console/console_parts.hpp"
#include "cp866.hpp"

namespace vga16::console {
namespace {

struct Output {
  std::string bytes;
  TerminalWriter writer(bool terminal) {
    return TerminalWriter([this](std::string_view s) { bytes += s; }, terminal);
  }
};

TEST(TerminalWriter, TerminalGetsControlSequencesAndUtf8) {
  Output out;
  TerminalWriter writer = out.writer(true);
  writer.clear_screen();
  writer.text("   Установите часы!"_cp866);
  writer.line_end();
  writer.move_to(3, 2);
  writer.text(" : ");
  writer.move_to(80, 25);
  writer.text("7");
  writer.backspace();
  EXPECT_EQ(out.bytes, "\x1b[H\x1b[2J   Установите часы!\r\n\x1b[2;3H : \x1b[25;80H7\b \b");
}

TEST(TerminalWriter, PlainStreamStartsANewLineOnlyWhereTextStands) {
  Output out;
  TerminalWriter writer = out.writer(false);
  writer.clear_screen();  // nothing written yet: nothing to end
  writer.text("f= "_cp866);
  writer.text("5.03");
  writer.line_end();
  writer.move_to(3, 2);  // at a line start: nothing
  writer.text(" : ");
  writer.move_to(8, 2);  // text stands on the line: a line end
  writer.text(" : ");
  writer.clear_screen();
  writer.text("x2->");
  writer.backspace();
  writer.line_end();
  writer.text("");
  writer.move_to(1, 1);
  EXPECT_EQ(out.bytes, "f= 5.03\n : \n : \nx2->\b \b\n");
}

TEST(TerminalWriter, TextEndingInALineEndClosesTheLine) {
  Output out;
  TerminalWriter writer = out.writer(false);
  writer.text("ab\r\n");
  writer.move_to(1, 1);
  EXPECT_EQ(out.bytes, "ab\r\n");
}

// After the terminal was written over (a stop of the job): a screen of
// placed text is drawn again whole from the text screen, control bytes in
// its cells as their glyphs and blank rows skipped; a stream of lines gets
// its line back up to the cursor; a plain stream gets nothing.
TEST(TerminalWriter, RedrawShowsTheScreenAgain) {
  TextScreen screen;
  auto put = [&](std::string_view cp866) {
    for (char c : cp866) screen.put(static_cast<std::uint8_t>(c));
  };
  put("one\r\n");
  screen.goto_xy(3, 3);
  put("Жук"_cp866);
  put("\x01");
  screen.goto_xy(1, 25);
  put("last  ");

  Output placed;
  TerminalWriter placed_writer = placed.writer(true);
  placed_writer.move_to(3, 3);
  placed.bytes.clear();
  placed_writer.redraw(screen);
  EXPECT_EQ(placed.bytes, "\x1b[H\x1b[2J\x1b[1;1Hone\x1b[3;1H  Жук☺\x1b[25;1Hlast\x1b[25;7H");

  Output lines;
  TerminalWriter lines_writer = lines.writer(true);
  lines_writer.text("one");
  lines.bytes.clear();
  lines_writer.redraw(screen);
  EXPECT_EQ(lines.bytes, "\r\x1b[Klast  ");

  Output plain;
  TerminalWriter plain_writer = plain.writer(false);
  plain_writer.clear_screen();
  plain_writer.redraw(screen);
  EXPECT_EQ(plain.bytes, "");
}

}  // namespace
}  // namespace vga16::console

namespace vga16::console {
namespace {

// A sequence of attribute changes: a sequence goes out only where the
// attribute differs from the one in force, the nearest of the terminal's 16
// colours (brown as dark yellow, dark grey as bright black), blink as blink,
// and light grey on black as the terminal's own colours.
TEST(TerminalWriter, ColoursGoOutAsSgrOnlyWhenTheAttributeChanges) {
  struct Step {
    std::uint8_t attr;
    const char* text;
    const char* bytes;
  };
  const Step steps[] = {
      {0x07, "a", "a"},  // the terminal's own colours: nothing to say
      {0x1E, "b", "\x1b[0;93;44mb"},
      {0x1E, "c", "c"},
      {0x47, "d", "\x1b[0;37;41md"},
      {0x06, "e", "\x1b[0;33;40me"},
      {0x08, "f", "\x1b[0;90;40mf"},
      {0xF1, "g", "\x1b[0;34;47;5mg"},
      {0x63, "h", "\x1b[0;36;43mh"},
      {0x25, "i", "\x1b[0;35;42mi"},
      {0x52, "j", "\x1b[0;32;45mj"},
      {0x3D, "k", "\x1b[0;95;46mk"},
      {0x07, "l", "\x1b[0ml"},
  };
  Output out;
  TerminalWriter writer = out.writer(true);
  std::string expected;
  for (const Step& s : steps) {
    writer.attribute(s.attr);
    writer.text(s.text);
    expected += s.bytes;
    EXPECT_EQ(writer.coloured(), s.attr != kNormalAttribute) << s.text;
  }
  EXPECT_EQ(out.bytes, expected);
  writer.reset_attribute();  // already the terminal's own
  EXPECT_EQ(out.bytes, expected);
  writer.attribute(0x9C);
  writer.reset_attribute();
  EXPECT_EQ(out.bytes, expected + "\x1b[0;91;44;5m\x1b[0m");
}

TEST(TerminalWriter, PlainStreamCarriesNoColoursOrCellDrawing) {
  Output out;
  TerminalWriter writer = out.writer(false);
  TextScreen screen;
  screen.put('x', 0x1E);
  writer.attribute(0x1E);
  writer.text("x");
  writer.draw_cells(screen, 1, 1, 1, 80);
  writer.reset_attribute();
  writer.redraw(screen);
  EXPECT_EQ(out.bytes, "x");
  EXPECT_FALSE(writer.coloured());
}

// Cells are drawn where they stand, each in its attribute, and the cursor
// goes back where the screen has it.
TEST(TerminalWriter, CellsAreDrawnInPlaceInTheirAttributes) {
  Output out;
  TerminalWriter writer = out.writer(true);
  TextScreen screen;
  ASSERT_TRUE(screen.set_window(3, 2, 5, 3));
  for (char c : std::string("ab")) screen.put(static_cast<std::uint8_t>(c), 0x1E);
  screen.put('c', 0x07);
  writer.draw_cells(screen, 2, 3, 3, 5);
  EXPECT_EQ(out.bytes, "\x1b[2;3H\x1b[0;93;44mab\x1b[0mc\x1b[3;3H   \x1b[3;3H");
}

// Drawn again after a stop, a placed screen shows its colours too, blanks of
// a colour of their own among them, and the attribute in force is given back.
TEST(TerminalWriter, RedrawShowsTheColoursOfTheCells) {
  Output out;
  TerminalWriter writer = out.writer(true);
  TextScreen screen;
  screen.put('x', 0x1E);
  ASSERT_TRUE(screen.goto_xy(3, 2));
  screen.put(' ', 0x10);
  writer.move_to(1, 1);
  out.bytes.clear();
  writer.redraw(screen);
  EXPECT_EQ(out.bytes,
            "\x1b[H\x1b[2J\x1b[1;1H\x1b[0;93;44mx\x1b[2;1H\x1b[0m  \x1b[0;30;44m \x1b[0m\x1b[2;4H");
}

}  // namespace
}  // namespace vga16::console
