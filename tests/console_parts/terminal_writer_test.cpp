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
