// The console's colours, text windows and text modes as a program meets
// them: what each operation does to TextAttr, the text screen and the
// attribute file beside VGA16_CONSOLE, the echo of a typed line inside a
// window, the trace lines, plain output without escape sequences, and a
// terminal drawn cell by cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "block_run.hpp"
#include "console.hpp"
#include "support/files.hpp"
#include "support/trace_read.hpp"

namespace {

using namespace vga16;
using namespace vga16::testing;
namespace fs = std::filesystem;

const std::map<std::string, std::string> kFast = {{"VGA16_VIDEO", "headless"},
                                                  {"VGA16_SPEED", "fast"}};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(TextAttributes, EachOperationSetsItsPartOfTheAttribute) {
  struct Case {
    const char* what;
    void (*steps)();
    int attr;
  };
  const Case cases[] = {
      {"at start", [] {}, 0x07},
      {"a foreground keeps the background",
       [] {
         TextBackground(Blue);
         TextColor(Yellow);
       },
       0x1E},
      {"a background keeps the foreground and blink",
       [] {
         TextColor(LightRed + Blink);
         TextBackground(Cyan);
       },
       0xBC},
      {"a background above 7 takes its low three bits",
       [] {
         TextColor(White);
         TextBackground(12);
       },
       0x4F},
      {"a foreground above 15 keeps its low bits and blink", [] { TextColor(0xF3); }, 0x83},
      {"HighVideo sets the bright bit",
       [] {
         TextAttr = 0x12;
         HighVideo();
       },
       0x1A},
      {"LowVideo clears it",
       [] {
         TextAttr = 0x9E;
         LowVideo();
       },
       0x96},
      {"NormVideo goes back to light grey on black",
       [] {
         TextAttr = 0xF1;
         NormVideo();
       },
       0x07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult r = run_block(kFast, [&] {
      c.steps();
      Write(static_cast<int>(TextAttr));
    });
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, std::to_string(c.attr));
  }
}

// A framed window in colour, written, scrolled and edited, then the text
// screen and the attributes as the two files keep them.
TEST(TextAttributes, ConsoleFileAndAttributeFileShowTheWindowsCells) {
  const fs::path dir = temp_dir("attr-file");
  auto env = kFast;
  env["VGA16_CONSOLE"] = (dir / "screen.txt").string();
  RunResult r = run_block(env, [] {
    Write("top");
    Window(3, 2, 6, 4);  // 4 x 3
    TextBackground(Blue);
    TextColor(Yellow);
    ClrScr();
    Write("abcdefgh");  // two rows, the cursor on the third
    TextAttr = 0x70;
    Write("ijkl");  // the wrap after 'l' scrolls in black on light grey
    GotoXY(2, 1);
    ClrEol();  // "ef" kept, the rest light grey
    GotoXY(1, 3);
    InsLine();
    Write("X");
  });
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto text = lines_of(read_file(dir / "screen.txt"));
  ASSERT_EQ(text.size(), 25u);
  EXPECT_EQ(text[0], "top");
  EXPECT_EQ(text[1], "  e");
  EXPECT_EQ(text[2], "  ijkl");
  EXPECT_EQ(text[3], "  X");
  EXPECT_EQ(text[4], "");
  const auto attrs = lines_of(read_file(dir / "screen.txt.attr"));
  ASSERT_EQ(attrs.size(), 25u);
  for (const std::string& row : attrs) ASSERT_EQ(row.size(), 160u) << row;
  std::string normal_row;
  for (int x = 0; x < 80; ++x) normal_row += "07";
  EXPECT_EQ(attrs[0], normal_row);
  EXPECT_EQ(attrs[1].substr(0, 14), "07071E70707007");
  EXPECT_EQ(attrs[2].substr(0, 14), "07077070707007");
  EXPECT_EQ(attrs[3].substr(0, 14), "07077070707007");
  EXPECT_EQ(attrs[4].substr(0, 14), "07070707070707");
  fs::remove_all(dir);
}

TEST(TextAttributes, TheFiftyLineModeKeepsFiftyRowsInBothFiles) {
  const fs::path dir = temp_dir("attr-50");
  auto env = kFast;
  env["VGA16_CONSOLE"] = (dir / "screen.txt").string();
  RunResult r = run_block(env, [] {
    Write("gone");
    TextColor(LightGreen);
    TextMode(C80 + Font8x8);
    GotoXY(80, 50);
    Write("z");  // the last cell: the screen scrolls
    Write(static_cast<int>(LastMode));
  });
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto text = lines_of(read_file(dir / "screen.txt"));
  ASSERT_EQ(text.size(), 50u);
  EXPECT_EQ(text[0], "");
  EXPECT_EQ(text[48], std::string(79, ' ') + "z");
  EXPECT_EQ(text[49], "259");
  const auto attrs = lines_of(read_file(dir / "screen.txt.attr"));
  ASSERT_EQ(attrs.size(), 50u);
  EXPECT_EQ(attrs[0].substr(0, 4), "0A0A");  // cleared in the colour in force
  EXPECT_EQ(attrs[49].size(), 160u);
  fs::remove_all(dir);
}

TEST(TextAttributes, TextModesSizeTheScreenAndUnknownModesAreIgnored) {
  struct Case {
    int mode;
    const char* out;  // WhereX after writing 45 characters, WhereY, LastMode
  };
  const Case cases[] = {{BW40, "6 2 0"},
                        {C40, "6 2 1"},
                        {BW80, "46 1 2"},
                        {C80, "46 1 3"},
                        {C40 + Font8x8, "6 2 257"},
                        {4, "46 1 3"},
                        {7, "46 1 3"},
                        {C80 + 512, "46 1 3"},
                        {-1, "46 1 3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    RunResult r = run_block(kFast, [&] {
      TextMode(c.mode);
      Write(std::string(45, '.'));
      const int x = WhereX(), y = WhereY();
      GotoXY(1, 10);
      Write(x, " ", y, " ", static_cast<int>(LastMode));
    });
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out.substr(r.out.size() - std::string(c.out).size()), c.out) << r.out;
  }
}

// A typed number is echoed inside the window, wrapping at its edge;
// Backspace erases there too.
TEST(TextAttributes, TheLineReadersEchoKeepsToTheWindow) {
  const fs::path dir = temp_dir("attr-echo");
  auto env = kFast;
  env["VGA16_CONSOLE"] = (dir / "screen.txt").string();
  env["VGA16_KEYS"] = "\"1234\" Backspace \"56\" Enter";
  RunResult r = run_block(env, [] {
    Window(10, 3, 13, 6);
    Write("n=");
    std::int16_t n;
    ReadLn(n);
    Write(n);
  });
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto text = lines_of(read_file(dir / "screen.txt"));
  EXPECT_EQ(text[2], "         n=12");
  EXPECT_EQ(text[3], "         356");
  EXPECT_EQ(text[4], "         1235");  // 12356, wrapped
  EXPECT_EQ(text[5], "         6");
  fs::remove_all(dir);
}

TEST(TextAttributes, PlainOutputCarriesNoEscapeSequences) {
  RunResult r = run_block(kFast, [] {
    TextColor(Yellow + Blink);
    TextBackground(Red);
    ClrScr();
    Write("one");
    Window(5, 5, 20, 10);
    Write("two");
    InsLine();
    DelLine();
    ClrEol();
    TextMode(C40);
    WriteLn("three");
  });
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "one\ntwo\nthree\n");
}

// A console written to a device has no file to put attributes beside.
TEST(TextAttributes, AConsoleOnADeviceHasNoAttributeFile) {
  auto env = kFast;
  env["VGA16_CONSOLE"] = "/dev/null";
  RunResult r = run_block(env, [] {
    TextColor(Red);
    Write("x");
  });
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST(TextAttributes, EveryOperationHasItsTraceLine) {
  const fs::path dir = temp_dir("attr-trace");
  auto env = kFast;
  env["VGA16_TRACE"] = (dir / "trace.txt").string();
  RunResult r = run_block(env, [] {
    TextColor(14);
    TextBackground(1);
    HighVideo();
    LowVideo();
    NormVideo();
    Window(2, 3, 40, 20);
    Window(0, 0, 5, 5);
    GotoXY(4, 5);
    WhereX();
    WhereY();
    ClrEol();
    InsLine();
    DelLine();
    TextMode(259);
  });
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> calls;
  for (const TraceCall& c : read_trace(dir / "trace.txt"))
    calls.push_back(c.line.substr(c.line.find(' ') + 1));
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "TextColor 14", "TextBackground 1", "HighVideo", "LowVideo", "NormVideo",
                       "Window 2 3 40 20", "Window 0 0 5 5", "GotoXY 4 5", "WhereX = 4",
                       "WhereY = 5", "ClrEol", "InsLine", "DelLine", "TextMode 259"}));
  fs::remove_all(dir);
}

// On a terminal, output in a window is drawn cell by cell where the screen
// puts it, in its colours, and the scroll of the window redraws its rows.
TEST(TextAttributes, ATerminalShowsAWindowCellByCell) {
  Process block(terminal_block(kFast, [] {
    Window(3, 2, 4, 3);
    TextColor(Yellow);
    Write("ab");
    ReadKey();
    Write("cde");  // 'e' scrolls the window
    ReadKey();
  }));
  ASSERT_TRUE(block.wait_for_raw_mode());
  block.type("x");
  ASSERT_NE(block.wait_for_output("\x1b[3;3H", 0, 5000), std::string::npos) << block.out();
  block.type("y");
  EXPECT_EQ(block.finish(10).exit_code, 0) << block.out();
  const std::string out = block.out();
  const std::string first = "\x1b[2;3H\x1b[2;3H\x1b[0;93;40ma\x1b[2;4H\x1b[2;4Hb\x1b[3;3H\x1b[3;3H";
  EXPECT_NE(out.find(first), std::string::npos) << out;
  // The wrap after 'd' scrolls: the window's two rows again, "cd" over a
  // blank row; then 'e' in its cell.
  const std::string scrolled = "\x1b[2;3Hcd\x1b[3;3H  \x1b[3;3H\x1b[3;3He\x1b[3;4H";
  EXPECT_NE(out.find(scrolled), std::string::npos) << out;
  // The terminal's own colours at the end.
  EXPECT_EQ(out.substr(out.rfind("\x1b[")), "\x1b[0m") << out;
}

// A 40-column screen on a terminal is drawn in the terminal's own cells: the
// wrap comes after column 40, not where the terminal would wrap a stream.
TEST(TextAttributes, ATerminalShowsFortyColumnsInItsOwnCells) {
  Process block(terminal_block(kFast, [] {
    TextMode(C40);
    Write(std::string(39, '.'), "ab");
    ReadKey();
  }));
  ASSERT_TRUE(block.wait_for_raw_mode());
  block.type("x");
  EXPECT_EQ(block.finish(10).exit_code, 0) << block.out();
  const std::string out = block.out();
  EXPECT_NE(out.find("\x1b[H\x1b[2J"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[1;40Ha\x1b[2;1H"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[2;1Hb\x1b[2;2H"), std::string::npos) << out;
}

}  // namespace
