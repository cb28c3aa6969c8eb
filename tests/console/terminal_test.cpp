// The console on a real terminal (a pseudo-terminal here): keys read one by
// one in raw mode, escape sequences turned into extended keys, typed lines
// echoed and edited, output rendered with control sequences in UTF-8, and
// the terminal's mode given back on every way out, signals included.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "block_run.hpp"
#include "console.hpp"
#include "support/files.hpp"

namespace {

using namespace vga16;
using namespace vga16::testing;

const std::map<std::string, std::string> kHeadless = {{"VGA16_VIDEO", "headless"}};

bool cooked(const termios& mode) {
  return (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO);
}

TEST(Terminal, KeysAndEscapeSequencesBecomeKeyCodes) {
  Process block(terminal_block(kHeadless, [] {
    for (int k = 0; k < 12; ++k) {
      const int key = static_cast<unsigned char>(ReadKey());
      Write(key, " ");
    }
    WriteLn();
  }));
  ASSERT_TRUE(block.wait_for_raw_mode());
  EXPECT_FALSE(block.terminal_mode().c_lflag & ECHO);  // the console echoes what it reads
  // Up, F1, PgDn, Left (application mode), a, Delete (DEL), Enter, a
  // Cyrillic letter as CP866.
  block.type("\x1b[A\x1bOP\x1b[6~\x1bODa\x7f\r\xd0\xb6");
  EXPECT_EQ(block.finish(10).exit_code, 0) << block.out();
  EXPECT_NE(block.out().find("0 72 0 59 0 81 0 75 97 8 13 166 "), std::string::npos) << block.out();
  EXPECT_TRUE(cooked(block.terminal_mode()));
}

TEST(Terminal, TypedNumbersAreEchoedAndBackspaceEdits) {
  Process block(terminal_block(kHeadless, [] {
    std::int16_t v;
    Read(v);
    WriteLn("v=", v);
  }));
  ASSERT_TRUE(block.wait_for_raw_mode());
  block.type("12\x7f");
  block.type("3\r");
  EXPECT_EQ(block.finish(10).exit_code, 0) << block.out();
  EXPECT_NE(block.out().find("12\b \b3"), std::string::npos) << block.out();
  EXPECT_NE(block.out().find("v=13"), std::string::npos) << block.out();
}

TEST(Terminal, OutputUsesControlSequencesAndUtf8) {
  Process block(terminal_block(kHeadless, [] {
    ClrScr();
    GotoXY(5, 3);
    Write("Привет"_cp866);
    GotoXY(81, 3);  // off the screen: ignored
    ReadKey();
  }));
  ASSERT_TRUE(block.wait_for_raw_mode());
  block.type("x");
  EXPECT_EQ(block.finish(10).exit_code, 0) << block.out();
  EXPECT_NE(block.out().find("\x1b[H\x1b[2J\x1b[3;5HПривет"), std::string::npos) << block.out();
  EXPECT_EQ(block.out().find("\x1b[3;81H"), std::string::npos) << block.out();
}

TEST(Terminal, ModeIsRestoredOnEveryWayOut) {
  struct Case {
    const char* what;
    std::function<void(Process&)> end;
    int code;
  };
  const Case cases[] = {
      {"SIGTERM", [](Process& b) { b.signal(SIGTERM); }, 128 + SIGTERM},
      {"Ctrl+C", [](Process& b) { b.type("\x03"); }, 128 + SIGINT},
      {"SIGHUP", [](Process& b) { b.signal(SIGHUP); }, 128 + SIGHUP},
      {"run-time error", [](Process& b) { b.type("x\r"); }, 106},
      {"end of the block", [](Process& b) { b.type("7\r"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Process block(terminal_block(kHeadless, [] {
      std::int16_t v;
      Read(v);
    }));
    ASSERT_TRUE(block.wait_for_raw_mode());
    c.end(block);
    EXPECT_EQ(block.finish(10).exit_code, c.code) << block.out();
    EXPECT_TRUE(cooked(block.terminal_mode()));
  }
  // The check sees a terminal left raw: a process that leaves without the
  // platform's way out does not restore it.
  Process abrupt(terminal_block(kHeadless, [] {
    while (!KeyPressed()) {
    }
    _exit(9);
  }));
  ASSERT_TRUE(abrupt.wait_for_raw_mode());
  abrupt.type("x");
  EXPECT_EQ(abrupt.finish(10).exit_code, 9);
  EXPECT_FALSE(cooked(abrupt.terminal_mode()));
}

// A person at a terminal paces the run, so a Delay lasts its time; a first
// stop signal ends it at the next refresh tick, as it ends a loop of calls
// that move the clock not at all, and the run completes its outputs.
TEST(Terminal, AFirstStopSignalEndsAnyWaitOfTheClock) {
  struct Case {
    const char* what;
    void (*block)();
  };
  const Case cases[] = {
      {"a long Delay", [] { Delay(60000); }},
      {"Delay(0) in a loop",
       [] {
         for (;;) Delay(0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto dir = temp_dir("signal-in-delay");
    auto env = kHeadless;
    env["VGA16_CONSOLE"] = (dir / "console.txt").string();
    Process block(terminal_block(env, [&] {
      Write("waiting");
      c.block();
    }));
    ASSERT_TRUE(block.wait_for_raw_mode());
    usleep(300000);
    const auto sent = std::chrono::steady_clock::now();
    block.signal(SIGTERM);
    EXPECT_EQ(block.finish(5).exit_code, 128 + SIGTERM) << block.out();
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(500));
    EXPECT_EQ(read_file(dir / "console.txt").substr(0, 7), "waiting");
    std::filesystem::remove_all(dir);
  }
}

// A block that sets the terminal raw, then never calls the platform again.
void stuck_outside_the_platform() {
  KeyPressed();  // the terminal is raw from here on
  for (volatile bool stuck = true; stuck;) {
  }
}

// A program stuck outside the platform never reaches a call that could stop it: a second
// signal right after the first still gives it its chance, a later one ends it at once,
// giving the terminal its mode back.
TEST(Terminal, ASecondSignalAtOnceLeavesAStuckProgramItsChance) {
  Process block(terminal_block(kHeadless, stuck_outside_the_platform));
  ASSERT_TRUE(block.wait_for_raw_mode());
  block.signal(SIGINT);
  usleep(50000);
  block.signal(SIGINT);
  usleep(300000);
  EXPECT_TRUE(block.finish(0).timed_out) << "a second signal at once must not end it";
}

TEST(Terminal, AStuckProgramEndsOnALaterSignal) {
  Process block(terminal_block(kHeadless, stuck_outside_the_platform));
  ASSERT_TRUE(block.wait_for_raw_mode());
  block.signal(SIGINT);
  usleep(1200000);
  block.signal(SIGINT);
  EXPECT_EQ(block.finish(10).exit_code, 128 + SIGINT) << block.out();
  EXPECT_TRUE(cooked(block.terminal_mode()));
}

}  // namespace

// Ctrl+Z stops the run as a shell's job: the terminal has its own mode back
// while the shell has it (the shell's "fg" is echoed and ends with Enter),
// and after fg it is raw again (a key is taken without Enter), with what the
// shell wrote drawn over: a screen of placed text whole, a line being typed
// at the start of its line. The run then ends as usual.
TEST(Terminal, CtrlZGivesTheTerminalBackAndFgTakesRawModeAgain) {
  struct Case {
    const char* what;
    std::function<void()> block;
    const char* typed_before;  // typed before Ctrl+Z
    const char* shown_before;  // written before Ctrl+Z
    const char* redrawn;       // written after fg
    const char* typed_after;
    const char* last;          // what the block writes at its end
    const char* at_stop = "";  // written when the job stops
  };
  const Case cases[] = {
      {"a screen of placed text",
       [] {
         ClrScr();
         GotoXY(10, 4);
         Write("before");
         const char key = ReadKey();
         Write(" got ", key);
       },
       "", "before", "\x1b[H\x1b[2J\x1b[4;1H         before\x1b[4;16H", "x", " got x"},
      {"a line being typed",
       [] {
         Write("number? ");
         std::int16_t v;
         Read(v);
         WriteLn("v=", v);
       },
       "12", "number? 12", "\r\x1b[Knumber? 12", "3\r", "v=123"},
      // The shell gets the terminal in its own colours; after fg the screen
      // is drawn again in the program's.
      {"a coloured screen",
       [] {
         TextBackground(Blue);
         GotoXY(3, 2);
         Write("hue");
         ReadKey();
         Write("!");
       },
       "", "hue", "\x1b[0m\x1b[H\x1b[2J\x1b[2;1H  \x1b[0;37;44mhue\x1b[2;6H", "x", "!",
       "hue\x1b[0m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Process job(terminal_block(kHeadless, c.block, /*shell_job=*/true));
    ASSERT_TRUE(job.wait_for_raw_mode());
    job.type(c.typed_before);
    // Taken before Ctrl+Z: the terminal drops what is typed and unread then.
    ASSERT_NE(job.wait_for_output(c.shown_before), std::string::npos) << job.out();
    job.type("\x1a");  // Ctrl+Z
    const std::size_t stopped = job.wait_for_output("[1]+ Stopped");
    ASSERT_NE(stopped, std::string::npos) << job.out();
    EXPECT_LT(job.out().find(c.at_stop), stopped) << job.out();
    EXPECT_TRUE(cooked(job.terminal_mode()));
    job.type("fg\r");
    const std::size_t echoed = job.wait_for_output("fg\r\n", stopped);
    ASSERT_NE(echoed, std::string::npos) << "the shell's line is not echoed: " << job.out();
    ASSERT_TRUE(job.wait_for_raw_mode());
    const std::size_t redrawn = job.wait_for_output(c.redrawn, echoed);
    ASSERT_NE(redrawn, std::string::npos) << job.out();
    job.type(c.typed_after);
    EXPECT_EQ(job.finish(10).exit_code, 0) << job.out();
    EXPECT_NE(job.out().find(c.last, redrawn), std::string::npos) << job.out();
    EXPECT_TRUE(cooked(job.terminal_mode()));
  }
}

// Where no shell could continue it (here the run leads its session), Ctrl+Z
// does not stop the run, which goes on in raw mode at once.
TEST(Terminal, CtrlZWithoutAShellLeavesTheRunRaw) {
  Process block(terminal_block(kHeadless, [] {
    const char first = ReadKey();
    WriteLn("first ", first);
    const char second = ReadKey();
    Write("keys ", first, second);
  }));
  ASSERT_TRUE(block.wait_for_raw_mode());
  block.type("a");
  ASSERT_NE(block.wait_for_output("first a"), std::string::npos) << block.out();
  block.type("\x1a");
  usleep(200000);
  EXPECT_FALSE(block.terminal_mode().c_lflag & ICANON);
  block.type("b");
  EXPECT_EQ(block.finish(10).exit_code, 0) << block.out();
  EXPECT_NE(block.out().find("keys ab"), std::string::npos) << block.out();
}
