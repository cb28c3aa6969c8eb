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

}  // namespace
}  // namespace vga16::console
