// What the two analog clocks share, for the tests of both: a headless run
// with the time typed by a key script, its frames read back from the trace,
// and the checks of the text phase, the counters and the hands, which the
// two programs must pass alike.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/process.hpp"
#include "support/snapshot_read.hpp"
#include "support/trace_read.hpp"

namespace clock_face {

using namespace vga16::testing;

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Point& p) {
  return out << "(" << p.x << ", " << p.y << ")";
}

struct ClockRun {
  RunResult result;
  std::filesystem::path dir;
  std::vector<TraceCall> trace;
  std::string trace_text;
  std::vector<std::string> screen;  // the 25 console lines
};

// A headless run, charged nothing for drawing, at the given time of day,
// with the keys of `keys`; `extra` adds or overrides settings.
inline ClockRun run_clock(const std::string& program, const std::string& keys,
                          const std::string& time = "10:00:00",
                          const std::map<std::string, std::string>& extra = {}) {
  ClockRun run;
  run.dir = temp_dir(program);
  std::map<std::string, std::string> env = {{"VGA16_VIDEO", "headless"},
                                            {"VGA16_SPEED", "fast"},
                                            {"VGA16_TIME", time},
                                            {"VGA16_KEYS", keys},
                                            {"VGA16_TRACE", (run.dir / "trace.txt").string()},
                                            {"VGA16_CONSOLE", (run.dir / "console.txt").string()},
                                            {"VGA16_SNAPSHOT", (run.dir / "end.png").string()}};
  for (const auto& [name, value] : extra) env[name] = value;
  run.result = run_program(program, env);
  run.trace = read_trace(run.dir / "trace.txt");
  run.trace_text = read_file(run.dir / "trace.txt");
  std::istringstream screen(read_file(run.dir / "console.txt"));
  std::string line;
  while (std::getline(screen, line)) run.screen.push_back(line);
  return run;
}

// The hands of a frame: the lines from the centre, in the order drawn.
struct Hands {
  Point second, minute, hour;
  bool operator==(const Hands&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Hands& h) {
  return out << "second " << h.second << " minute " << h.minute << " hour " << h.hour;
}

// One frame: from its GetTime to its KeyPressed.
struct Frame {
  std::vector<TraceCall> calls;
  int now_second = -1;  // the seconds GetTime gave
  std::vector<Point> hand_ends;
  std::vector<std::string> hand_styles;  // the SetLineStyle before each hand
  Hands hands() const {
    Hands h;
    if (hand_ends.size() == 3) h = {hand_ends[0], hand_ends[1], hand_ends[2]};
    return h;
  }
};

inline std::vector<Frame> frames_of(const std::vector<TraceCall>& trace) {
  std::vector<Frame> frames;
  std::string style;
  for (const TraceCall& c : trace) {
    if (c.name == "GetTime") {
      frames.emplace_back();
      frames.back().now_second = std::stoi(c.results.at(2));
    }
    if (frames.empty()) continue;
    Frame& f = frames.back();
    f.calls.push_back(c);
    if (c.name == "SetLineStyle") style = c.args.at(0) + " " + c.args.at(1) + " " + c.args.at(2);
    if (c.name == "Line" && c.args.at(0) == "320" && c.args.at(1) == "240") {
      f.hand_ends.push_back({std::stoi(c.args.at(2)), std::stoi(c.args.at(3))});
      f.hand_styles.push_back(style);
    }
  }
  return frames;
}

// The first frame after typing `typed` (then input ends).
inline Frame first_frame(const std::string& program, const std::string& typed,
                         const std::string& time = "10:00:00") {
  ClockRun run = run_clock(program, "@0 \"" + typed + "\" Enter", time);
  EXPECT_EQ(run.result.exit_code, 0) << typed << ": " << run.result.err;
  auto frames = frames_of(run.trace);
  EXPECT_EQ(frames.size(), 1u) << typed;
  if (frames.empty()) return {};
  EXPECT_EQ(frames[0].hand_ends.size(), 3u) << typed;
  EXPECT_EQ(frames[0].hand_styles, (std::vector<std::string>{"0 0 0", "0 0 0", "0 0 3"})) << typed;
  return frames[0];
}

// ---- The checks both programs pass ---------------------------------------------

// Line 2 after the three numbers typed on one line or on three.
inline void expect_text_screens(const std::string& program) {
  struct Case {
    const char* keys;
    const char* line2;
  };
  const Case cases[] = {
      // All three at once: the prompts are written over the typed "12 30 45".
      {R"(@0 "12 30 45" Enter)", "12 :  4 :"},
      {R"(@0 "12" Enter "30" Enter "45" Enter)", "12 : 30 : 45"},
      // Typed slowly, with a mistake erased.
      {R"(@0 "12" Enter @1s "37" Backspace "0" Enter @2s "45" Enter)", "12 : 30 : 45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ClockRun run = run_clock(program, c.keys);
    EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
    ASSERT_EQ(run.screen.size(), 25u);
    EXPECT_EQ(run.screen[0], "   Установите часы!");
    EXPECT_EQ(run.screen[1], c.line2);
    for (std::size_t row = 2; row < run.screen.size(); ++row)
      EXPECT_EQ(run.screen[row], "") << "row " << row + 1;
    std::vector<std::string> reads;
    for (const TraceCall& r : calls_named(run.trace, "Read")) reads.push_back(r.results.at(0));
    EXPECT_EQ(reads, (std::vector<std::string>{"12", "30", "45"}));
  }
}

// Where the hour hand points for the typed hour and minutes.
inline void expect_hour_hands(const std::string& program) {
  struct Case {
    const char* typed;
    Point hour;
  };
  const Case cases[] = {
      {"0 0 0", {320, 90}},
      {"12 0 0", {320, 90}},
      {"13 0 0", {395, 110}},
      {"15 0 0", {470, 239}},
      {"18 0 0", {320, 390}},
      {"21 0 0", {170, 240}},
      // 12 with 12 minutes or more: positions 61 to 64, drawn as 1 to 4.
      {"12 12 0", {335, 90}},
      {"12 48 0", {381, 102}},
      {"12 59 0", {381, 102}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_frame(program, c.typed).hands().hour, c.hour) << c.typed;
  }
  // Afternoon hours share the hand of the morning ones; 12 with minutes
  // that of 0 with the same minutes.
  for (int hour = 13; hour <= 23; ++hour) {
    const std::string afternoon = std::to_string(hour) + " 0 0";
    const std::string morning = std::to_string(hour - 12) + " 0 0";
    EXPECT_EQ(first_frame(program, afternoon).hands().hour,
              first_frame(program, morning).hands().hour)
        << afternoon;
  }
  for (const char* minutes : {"12", "24", "36", "48"}) {
    EXPECT_EQ(first_frame(program, std::string("12 ") + minutes + " 0").hands().hour,
              first_frame(program, std::string("0 ") + minutes + " 0").hands().hour)
        << minutes;
  }
}

// The first frame's hands: the second counter steps unless the clock's
// seconds read 0, and the typed values are taken as they are.
inline void expect_first_frame_hands(const std::string& program) {
  struct Case {
    const char* typed;
    const char* time;
    Hands hands;
  };
  const Case cases[] = {
      // Seconds reading 0: the hand shows the typed 45 ...
      {"12 30 45", "10:00:00", {{140, 240}, {320, 410}, {351, 93}}},
      // ... otherwise it has already moved on to 46.
      {"12 30 45", "10:00:07", {{140, 221}, {320, 410}, {351, 93}}},
      // 60 wraps at once to 0, moving the minute on, only at seconds 0;
      // otherwise it becomes 61 and the minute stays.
      {"12 30 60", "10:00:00", {{319, 60}, {302, 409}, {351, 93}}},
      {"12 30 60", "10:00:07", {{338, 60}, {320, 410}, {351, 93}}},
      // Negative seconds turn back from the top: -5 at 11 o'clock.
      {"0 0 -5", "10:00:00", {{229, 84}, {319, 70}, {320, 90}}},
      // (5417 + 45) * 6 wraps in 16 bits to -32764, i.e. -4 degrees.
      {"0 0 5417", "10:00:00", {{499, 227}, {319, 70}, {320, 90}}},
      // Minutes past 60 are drawn modulo 60 and count in the hour hand.
      {"1 75 0", "10:00:00", {{319, 60}, {490, 239}, {457, 178}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_frame(program, c.typed, c.time).hands(), c.hands)
        << c.typed << " at " << c.time;
  }
}

// Over several frames the second hand moves exactly when the clock's seconds
// differ from the previous frame's, and the frames are a second apart.
inline void expect_second_steps_follow_the_clock(const std::string& program) {
  ClockRun run = run_clock(program, R"(@0 "12 30 45" Enter @6500 x)", "10:00:00");
  EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
  auto frames = frames_of(run.trace);
  ASSERT_EQ(frames.size(), 7u);
  EXPECT_EQ(frames[0].now_second, 0);
  int changes = 0;
  for (std::size_t k = 1; k < frames.size(); ++k) {
    bool tick = frames[k].now_second != frames[k - 1].now_second;
    changes += tick;
    EXPECT_EQ(frames[k].hands().second != frames[k - 1].hands().second, tick) << "frame " << k;
    EXPECT_EQ(frames[k].hands().minute, frames[0].hands().minute) << "frame " << k;
    EXPECT_NEAR(frames[k].calls.front().clock_ms - frames[k - 1].calls.front().clock_ms, 1000.0,
                0.1);
  }
  // A second of the clock is sometimes missed: 1000 ms after 10:00:00 the
  // clock still reads 0 seconds (18 ticks are 0.989 s).
  EXPECT_EQ(frames[1].now_second, 0);
  EXPECT_EQ(changes, 5);
}

// A key pressed at any time ends the run after the frame's delay and
// clearing; the key is never read and the screen is left cleared.
inline void expect_key_ends_after_the_frame(const std::string& program,
                                            const std::vector<std::string>& frame_end) {
  struct Case {
    const char* keys;
    std::size_t frames;
  };
  const Case cases[] = {
      {R"(@0 "1 2 3" Enter x)", 1},
      {R"(@0 "1 2 3" Enter @1500 x)", 2},
      {R"(@0 "1 2 3" Enter @2500 Left)", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ClockRun run = run_clock(program, c.keys);
    EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_EQ(run.result.err.find("input ended"), std::string::npos) << run.result.err;
    EXPECT_EQ(frames_of(run.trace).size(), c.frames);
    EXPECT_TRUE(calls_named(run.trace, "ReadKey").empty());
    ASSERT_GE(run.trace.size(), frame_end.size());
    std::vector<std::string> last;
    for (std::size_t k = run.trace.size() - frame_end.size(); k < run.trace.size(); ++k)
      last.push_back(run.trace[k].line.substr(run.trace[k].line.find(' ') + 1));
    EXPECT_EQ(last, frame_end);
    Snapshot end = read_snapshot(run.dir / "end.png");
    int lit = 0;
    for (std::uint8_t v : end.values) lit += v != 0;
    EXPECT_EQ(lit, 0);
  }
}

// A typed value that is not a number stops the text phase.
inline void expect_non_numeric_entry_is_error_106(const std::string& program) {
  for (const char* keys : {R"(@0 "12 xx" Enter)", R"(@0 "12" Enter "30" Enter "4.5" Enter)"}) {
    SCOPED_TRACE(keys);
    ClockRun run = run_clock(program, keys);
    EXPECT_EQ(run.result.exit_code, 106) << run.result.err;
    EXPECT_TRUE(calls_named(run.trace, "InitGraph").empty());
    const std::regex error(R"(Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\.)");
    int error_lines = 0;
    for (const std::string& row : run.screen) error_lines += std::regex_match(row, error);
    EXPECT_EQ(error_lines, 1) << run.result.out;
    EXPECT_NE(run.result.out.find("Runtime error 106 at "), std::string::npos);
  }
}

// The same settings replay the same run, byte for byte, drawing costs and
// all.
inline void expect_identical_replays(const std::string& program) {
  const std::map<std::string, std::string> period = {{"VGA16_SPEED", "period"},
                                                     {"VGA16_UNTIL", "3500"}};
  const char* keys = R"(@0 "11" Enter @300ms "59" Enter @0.6s "58" Enter)";
  ClockRun a = run_clock(program, keys, "23:59:59", period);
  ClockRun b = run_clock(program, keys, "23:59:59", period);
  EXPECT_EQ(a.result.exit_code, 0) << a.result.err;
  EXPECT_NE(a.result.err.find("VGA16_UNTIL"), std::string::npos) << a.result.err;
  EXPECT_GE(frames_of(a.trace).size(), 3u);
  EXPECT_EQ(a.trace_text, b.trace_text);
  EXPECT_EQ(read_file(a.dir / "end.png"), read_file(b.dir / "end.png"));
  // Drawing is charged: the first frame's Delay starts after the clock
  // moved on from the start of the frame.
  auto delays = calls_named(a.trace, "Delay");
  auto frames = frames_of(a.trace);
  ASSERT_FALSE(delays.empty());
  ASSERT_FALSE(frames.empty());
  EXPECT_GT(delays[0].clock_ms, frames[0].calls.front().clock_ms);
}

}  // namespace clock_face
