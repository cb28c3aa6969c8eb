// The console services as a program meets them: random numbers and their
// seed, the time of day in timer ticks, Delay and the cost model on the
// run's clock, the stop time, the end of input, and every way out with its
// exit code and run-time error line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "block_run.hpp"
#include "console.hpp"
#include "support/files.hpp"
#include "support/trace_read.hpp"

namespace {

using namespace vga16;
using namespace vga16::testing;

// A headless run charged nothing for drawing, tracing into `trace`.
std::map<std::string, std::string> settings(const std::filesystem::path& trace,
                                            std::map<std::string, std::string> more = {}) {
  std::map<std::string, std::string> env = {
      {"VGA16_VIDEO", "headless"}, {"VGA16_SPEED", "fast"}, {"VGA16_TRACE", trace.string()}};
  for (auto& [name, value] : more) env[name] = value;
  return env;
}

// The trace lines without their clock stamps.
std::vector<std::string> calls_of(const std::vector<TraceCall>& trace) {
  std::vector<std::string> calls;
  for (const TraceCall& c : trace) calls.push_back(c.line.substr(c.line.find(' ') + 1));
  return calls;
}

std::uint32_t next_seed(std::uint32_t seed) {
  return seed * 134775813u + 1u;
}

// ---- Number output ----------------------------------------------------------------

// Written and made into a text by Str alike: a value below zero keeps its
// sign when it rounds to zero; negative zero has none.
TEST(NumberOutput, WriteAndStrGiveTheSameFormsNearZero) {
  RunResult r = run_block({{"VGA16_VIDEO", "headless"}, {"VGA16_SPEED", "fast"}}, [] {
    const double tiny = -5.551115123125783e-17;
    Write(Field(tiny, 3, 5), "|", Str(tiny, 3, 5), "|");
    Write(Field(-0.0, 4, 1), "|", Str(-0.0, 4, 1), "|", Str(-0.4, 0, 0));
  });
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "-0.00000|-0.00000| 0.0| 0.0|-0");
}

// ---- Random numbers --------------------------------------------------------------

TEST(Random, SequenceFromSeedZero) {
  auto dir = temp_dir("random");
  RunResult r = run_block(settings(dir / "trace.txt"), [] {
    for (std::uint16_t n : {640, 250, 640, 250, 0}) {
      std::uint16_t v = Random(n);
      Write(v, " ");
    }
    Random();
  });
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "0 7 551 50 0 ");
  // Without argument: the stepped seed over 2^32, five steps from 0.
  std::uint32_t seed = 0;
  for (int k = 0; k < 6; ++k) seed = next_seed(seed);
  auto draws = calls_named(read_trace(dir / "trace.txt"), "Random");
  ASSERT_EQ(draws.size(), 6u);
  EXPECT_EQ(draws[0].line.substr(draws[0].line.find(' ') + 1), "Random 640 = 0");
  EXPECT_EQ(std::stod(draws[5].results.at(0)), seed / 4294967296.0);
}

TEST(Random, RandomizeSeedsFromTheTimeOfDayOncePerTick) {
  auto dir = temp_dir("randomize");
  RunResult r = run_block(settings(dir / "trace.txt", {{"VGA16_TIME", "12:34:56.78"}}), [] {
    Randomize();
    Random();
    Delay(50);  // still within the first tick of 54.9 ms
    Randomize();
    Random();
    Delay(10);  // the next tick: 5 hundredths later
    Randomize();
    Random();
  });
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto draws = calls_named(read_trace(dir / "trace.txt"), "Random");
  ASSERT_EQ(draws.size(), 3u);
  // (s * 256 + hs) * 65536 + h * 256 + m, then one step.
  auto expected = [](std::uint32_t h, std::uint32_t m, std::uint32_t s, std::uint32_t hs) {
    return next_seed((s * 256 + hs) * 65536 + h * 256 + m) / 4294967296.0;
  };
  EXPECT_EQ(std::stod(draws[0].results.at(0)), expected(12, 34, 56, 78));
  EXPECT_EQ(draws[1].results, draws[0].results);
  EXPECT_EQ(std::stod(draws[2].results.at(0)), expected(12, 34, 56, 83));
}

// ---- The clock -------------------------------------------------------------------

TEST(RunClock, GetTimeAdvancesInTimerTicksFromTheStartTime) {
  auto dir = temp_dir("gettime");
  RunResult r = run_block(settings(dir / "trace.txt", {{"VGA16_TIME", "23:59:59.90"}}), [] {
    std::uint16_t h, m, s, hs;
    GetTime(h, m, s, hs);
    Delay(54);
    GetTime(h, m, s, hs);
    Delay(1);
    GetTime(h, m, s, hs);
    Delay(55);  // past midnight
    GetTime(h, m, s, hs);
    Delay(60000);
    GetTime(h, m, s, hs);
  });
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> times;
  for (const TraceCall& c : calls_named(read_trace(dir / "trace.txt"), "GetTime"))
    times.push_back(c.line.substr(c.line.find(' ') + 1));
  EXPECT_EQ(times,
            (std::vector<std::string>{"GetTime = 23 59 59 90", "GetTime = 23 59 59 90",
                                      "GetTime = 23 59 59 95", "GetTime = 0 0 0 0",
                                      // 1094 ticks after the start: 60.088 s of the PC's clock.
                                      "GetTime = 0 0 59 98"}));
}

TEST(RunClock, DelayWaitsOnTheClockAndOutputAndPollsAreCharged) {
  struct Case {
    const char* speed;
    double after_poll;  // the clock after Delay(1000), WriteLn("abc") and KeyPressed
  };
  // Delays are never scaled; a console character costs 0.01 ms of a period
  // PC (the line end counts two) and a poll 0.02 ms, also under "fast".
  const Case cases[] = {{"fast", 1000.02}, {"period", 1000.07}, {"2", 1000.045}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    auto dir = temp_dir("delay");
    RunResult r = run_block(
        settings(dir / "trace.txt", {{"VGA16_SPEED", c.speed}, {"VGA16_KEYS", "@2s x"}}), [] {
          Delay(250);
          Delay(0);
          Delay(750);
          WriteLn("abc");
          KeyPressed();
          Delay(65535);
          ReadKey();
        });
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto trace = read_trace(dir / "trace.txt");
    ASSERT_EQ(trace.size(), 7u);
    EXPECT_EQ(trace[1].clock_ms, 250.0);
    EXPECT_EQ(trace[2].clock_ms, 250.0);
    EXPECT_EQ(trace[3].clock_ms, 1000.0);
    EXPECT_NEAR(trace[4].clock_ms, c.after_poll, 1e-9);  // stamped after its charge
    EXPECT_NEAR(trace[5].clock_ms, c.after_poll, 1e-9);
    // The key due at 2 s waits in the queue through the long delay.
    EXPECT_EQ(calls_of(trace)[4], "KeyPressed = false");
    EXPECT_EQ(calls_of(trace)[6], "ReadKey = 120");
    EXPECT_NEAR(trace[6].clock_ms, c.after_poll + 65535, 1e-6);
  }
}

TEST(RunClock, StopTimeEndsTheRunWithEveryOutputComplete) {
  auto dir = temp_dir("until");
  auto env = settings(dir / "trace.txt",
                      {{"VGA16_UNTIL", "1s"}, {"VGA16_CONSOLE", (dir / "console.txt").string()}});
  RunResult r = run_block(env, [] {
    Write("waiting");
    for (;;) Delay(300);
  });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.err.find("stopped at 1000.000 ms"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "waiting");
  auto delays = calls_named(read_trace(dir / "trace.txt"), "Delay");
  ASSERT_EQ(delays.size(), 4u);
  EXPECT_EQ(delays.back().clock_ms, 900.0);
  EXPECT_EQ(read_file(dir / "console.txt").substr(0, 8), "waiting\n");
}

// The clock spans 100 days: at its far end the time of day still reads right
// and a run that goes on stops there, as at a stop time, with its outputs.
// The slowest speed reaches the limit after 864000 characters of 10 s each.
TEST(RunClock, AtItsLimitTheTimeOfDayHoldsAndTheRunStops) {
  auto dir = temp_dir("limit");
  auto env = settings(dir / "trace.txt", {{"VGA16_TIME", "12:00:00"},
                                          {"VGA16_KEYS", "@8639999999 x"},
                                          {"VGA16_CONSOLE", (dir / "console.txt").string()}});
  RunResult r = run_block(env, [] {
    ReadKey();
    std::uint16_t h, m, s, hs;
    GetTime(h, m, s, hs);
    Randomize();
    Write("at the limit");
    for (;;) Delay(65535);
  });
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "vga16: stopped at 8640000000.000 ms (the clock's limit of 100 days)\n");
  auto times = calls_named(read_trace(dir / "trace.txt"), "GetTime");
  ASSERT_EQ(times.size(), 1u);
  EXPECT_EQ(times[0].clock_ms, 8639999999.0);
  // A whole number of days after noon, less 1 ms, on the last whole timer
  // tick (54.9 ms): a hair before noon.
  ASSERT_EQ(times[0].results.size(), 4u);
  EXPECT_EQ(times[0].results[0] + ":" + times[0].results[1] + ":" + times[0].results[2],
            "11:59:59");
  EXPECT_GE(std::stoi(times[0].results[3]), 94);
  EXPECT_EQ(read_file(dir / "console.txt").substr(0, 12), "at the limit");

  RunResult slowest =
      run_block({{"VGA16_VIDEO", "headless"}, {"VGA16_SPEED", "0.000001"}, {"VGA16_KEYS", ""}}, [] {
        for (;;) Write("x");
      });
  EXPECT_EQ(slowest.exit_code, 0) << slowest.err;
  EXPECT_EQ(slowest.err, "vga16: stopped at 8640000000.000 ms (the clock's limit of 100 days)\n");
  EXPECT_EQ(slowest.out.size(), 864000u);
}

// ---- The end of input ------------------------------------------------------------------

TEST(EndOfInput, WaitsEndTheRunAndReadingANumberIsError100) {
  struct Case {
    const char* what;
    std::function<void()> block;
    const char* input;
    int code;
    const char* out;
  };
  const Case cases[] = {
      {"ReadKey", [] { WriteLn(static_cast<int>(ReadKey())); }, "", 0, ""},
      {"KeyPressed",
       [] {
         while (!KeyPressed()) {
         }
       },
       "", 0, ""},
      {"ReadLn", [] { ReadLn(); }, "", 0, ""},
      // Typed ahead: all bytes at once, a line feed as Enter, then the end.
      {"keys typed ahead",
       [] {
         for (;;) Write(static_cast<int>(ReadKey()), " ");
       },
       "a b\n", 0, "97 32 98 13 "},
      {"second number",
       [] {
         std::int16_t a, b;
         Read(a);
         WriteLn("a=", a);
         Read(b);
       },
       "7\n", 100, "7\na=7\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult r = run_block({{"VGA16_VIDEO", "headless"}}, c.block, c.input);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, c.code) << r.err;
    if (c.code == 0) {
      EXPECT_EQ(r.out, c.out);
      EXPECT_NE(r.err.find("input ended"), std::string::npos) << r.err;
    } else {
      EXPECT_TRUE(std::regex_match(
          r.out, std::regex(std::string(c.out) + "Runtime error 100 at [0-9A-F]{4}:[0-9A-F]{4}"
                                                 "\\.\n")))
          << r.out;
    }
  }
}

TEST(EndOfInput, WithAStopTimeWaitsGoOnUntilIt) {
  auto dir = temp_dir("until-input");
  RunResult r = run_block(settings(dir / "trace.txt", {{"VGA16_UNTIL", "250"}}), [] { ReadKey(); });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.err.find("stopped at 250.000 ms"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("input ended"), std::string::npos) << r.err;

  RunResult polling = run_block(settings(dir / "trace2.txt", {{"VGA16_UNTIL", "250"}}), [] {
    while (!KeyPressed()) {
    }
  });
  EXPECT_EQ(polling.exit_code, 0);
  EXPECT_NE(polling.err.find("stopped at 250.000 ms"), std::string::npos) << polling.err;
}

// ---- Ways out ---------------------------------------------------------------------------

TEST(WaysOut, ExitCodesAndRunTimeErrorLines) {
  struct Case {
    const char* what;
    std::function<void()> block;
    int code;
    const char* screen;     // the console's first lines; "@" stands for the location
    const char* last_call;  // the trace's last line
  };
  const Case cases[] = {
      {"end of block", [] { WriteLn("done"); }, 0, "done\n", "WriteLn \"done\""},
      {"Halt",
       [] {
         WriteLn("a");
         Halt(3);
         WriteLn("b");
       },
       3, "a\n", "Halt 3"},
      {"Halt()", [] { Halt(); }, 0, "", "Halt 0"},
      {"RunError", [] { RunError(201); }, 201, "Runtime error 201 at @.\n", "RunError 201"},
      // In mid-line the error still stands on a line of its own.
      {"mid-line",
       [] {
         Write("x=");
         RunError(5);
       },
       5, "x=\nRuntime error 5 at @.\n", "RunError 5"},
      {"not a number",
       [] {
         std::int16_t v;
         Write("x=");
         Read(v);
       },
       106, "x=12a\nRuntime error 106 at @.\n", "Write \"x=\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto dir = temp_dir("waysout");
    auto env = settings(dir / "trace.txt", {{"VGA16_KEYS", "@0 \"12a\" Enter"},
                                            {"VGA16_CONSOLE", (dir / "console.txt").string()}});
    RunResult r = run_block(env, c.block);
    EXPECT_EQ(r.exit_code, c.code) << r.err;
    const std::string pattern =
        std::regex_replace(std::string(c.screen), std::regex("@"), "[0-9A-F]{4}:[0-9A-F]{4}");
    EXPECT_TRUE(std::regex_match(r.out, std::regex(pattern))) << r.out;
    std::string screen = read_file(dir / "console.txt");
    EXPECT_TRUE(std::regex_match(screen.substr(0, r.out.size()), std::regex(pattern))) << screen;
    EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
    // The trace is complete: the program's last call is its last line.
    auto trace = read_trace(dir / "trace.txt");
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(calls_of(trace).back(), c.last_call);
  }
}

TEST(WaysOut, TruncAndRoundOutOfRangeAreRunTimeError207) {
  struct Case {
    long double value;
    bool round;
    long long result;  // when in range
    bool error;
  };
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  const Case cases[] = {
      {2.7L, false, 2, false},
      {-2.7L, false, -2, false},
      {2.5L, true, 3, false},
      {-2.5L, true, -3, false},
      {2147483647.9L, false, 2147483647, false},
      {-2147483648.9L, false, -2147483648LL, false},
      {2147483647.4L, true, 2147483647, false},
      {-2147483648.4L, true, -2147483648LL, false},
      {2147483648.0L, false, 0, true},
      {2147483647.5L, true, 0, true},
      {-2147483648.5L, true, 0, true},
      {1e30L, false, 0, true},
      {-1e300L, true, 0, true},
      {nan, false, 0, true},
      {nan, true, 0, true},
      {inf, false, 0, true},
      {-inf, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.value)) + (c.round ? " Round" : " Trunc"));
    RunResult r = run_block({{"VGA16_VIDEO", "headless"}},
                            [&c] { WriteLn(c.round ? Round(c.value) : Trunc(c.value)); });
    if (c.error) {
      EXPECT_EQ(r.exit_code, 207);
      EXPECT_TRUE(
          std::regex_match(r.out, std::regex("Runtime error 207 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n")))
          << r.out;
    } else {
      EXPECT_EQ(r.exit_code, 0);
      EXPECT_EQ(r.out, std::to_string(c.result) + "\n");
    }
  }
}

}  // namespace
