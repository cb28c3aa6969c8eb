// heartshot run headless with key scripts: the greeting, the angle's sweep
// and when a key is looked at, the heart's hops, the flights and their
// lengths, a hit that bleeds into a pool, and how the run ends after the shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/headless_run.hpp"

namespace vga16::testing {
namespace {

// A headless run at the time of day `time`; `extra` adds to or overrides the
// settings.
ProgramRun RunHeartshot(const std::string& time, const std::string& keys, Settings extra = {}) {
  extra.try_emplace("VGA16_TIME", time);
  return run_headless("heartshot", keys, extra);
}

int Arg(const TraceCall& c, std::size_t i) {
  return std::stoi(c.args.at(i));
}
std::vector<int> Ints(const TraceCall& c) {
  std::vector<int> v;
  for (const auto& a : c.args) v.push_back(std::stoi(a));
  return v;
}
std::string Unquoted(const std::string& s) {
  return s.size() >= 2 && s.front() == '"' ? s.substr(1, s.size() - 2) : s;
}

// One aiming frame as the trace shows it.
struct Frame {
  double shown_at = 0;  // clock of the white angle text
  std::string angle;    // the text shown
  int dice = -1;
  int heart_x = 0, heart_y = 0;  // from the heart's left arc, at X - 50
  int arrow_line[2][4] = {};     // drawn in brown, then erased in black
  int delays = 0;                // Delay(10) while it shows
  std::vector<bool> polls;       // KeyPressed results after the frame
};

// The shot: the calls after the last frame's key test.
struct Flight {
  int steps = 0;  // one Delay(5) each
  bool steps_erase_their_draw = true;
  std::vector<int> final_line;  // the arrow left where it stopped
  bool bled = false;
  std::size_t first_call = 0;  // index of the flight's first call in the trace
  double ended_at = 0;         // clock of the final line
};

std::vector<Frame> FramesOf(const std::vector<TraceCall>& t) {
  std::vector<Frame> frames;
  int colour = 15, lines = 0;
  bool in_frame = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const TraceCall& c = t[i];
    if (c.name == "Random") {
      frames.push_back({});
      frames.back().dice = std::stoi(c.results.at(0));
      in_frame = true;
      lines = 0;
      continue;
    }
    if (frames.empty()) continue;
    Frame& f = frames.back();
    if (c.name == "SetColor") colour = Arg(c, 0);
    if (!in_frame) {
      if (c.name == "KeyPressed") f.polls.push_back(c.results.at(0) == "true");
      continue;
    }
    if (c.name == "OutTextXY" && colour == 15 && f.angle.empty()) {
      f.shown_at = c.clock_ms;
      f.angle = Unquoted(c.args.at(2));
    }
    if (c.name == "Arc" && f.heart_x == 0 && f.heart_y == 0) {
      f.heart_x = Arg(c, 0) + 50;
      f.heart_y = Arg(c, 1);
    }
    if (c.name == "Line" && lines < 2) {
      for (int k = 0; k < 4; ++k) f.arrow_line[lines][k] = Arg(c, k);
      ++lines;
    }
    if (c.name == "Delay" && c.args.at(0) == "10") ++f.delays;
    if (c.name == "ClearDevice") in_frame = false;
  }
  return frames;
}

Flight FlightOf(const std::vector<TraceCall>& t) {
  Flight flight;
  std::size_t start = t.size();
  for (std::size_t i = t.size(); i-- > 0;) {
    if (t[i].name == "KeyPressed" && t[i].results.at(0) == "true") {
      start = i + 1;
      break;
    }
  }
  flight.first_call = start;
  std::vector<std::vector<int>> lines;
  for (std::size_t i = start; i < t.size(); ++i) {
    const TraceCall& c = t[i];
    if (c.name == "KeyPressed") continue;
    if (c.name == "Delay" && c.args.at(0) == "5") ++flight.steps;
    if (c.name == "Line" && !flight.bled) {
      lines.push_back(Ints(c));
      flight.ended_at = c.clock_ms;
    }
    if (c.name == "FillEllipse") flight.bled = true;
  }
  if (!lines.empty()) flight.final_line = lines.back();
  // Each step draws a line and then the same line again to erase it.
  if (lines.size() != 2u * flight.steps + 1) flight.steps_erase_their_draw = false;
  for (int s = 0; s < flight.steps && flight.steps_erase_their_draw; ++s)
    if (lines[2 * s] != lines[2 * s + 1]) flight.steps_erase_their_draw = false;
  if (!lines.empty() && flight.steps > 0 && lines.back() != lines[lines.size() - 2])
    flight.steps_erase_their_draw = false;
  return flight;
}

// The clock at which the `occurrence`-th frame showing `angle` appears when no
// key comes; the same time of day gives the same frames up to the shot.
double ShownAt(const std::string& time, const std::string& angle, int occurrence = 0) {
  auto probe = RunHeartshot(time, "@0 Space", {{"VGA16_UNTIL", "6000"}});
  int seen = 0;
  for (const Frame& f : FramesOf(probe.trace))
    if (f.angle == angle && seen++ == occurrence) return f.shown_at;
  ADD_FAILURE() << "no frame shows " << angle;
  return 0;
}

// A key pressed 5 ms into the frame, while its angle is shown.
std::string KeyAt(double clock_ms, const std::string& key) {
  char at[64];
  std::snprintf(at, sizeof at, "@%.3fms ", clock_ms + 5);
  return at + key;
}

// A time of day whose heart stays out of the way of the test flights.
constexpr const char* kMissTime = "17:17:00";
// A time of day whose heart takes every kind of hop within four seconds.
constexpr const char* kSweepTime = "15:30:00";

TEST(HeartshotGreeting, TwoWhiteLinesInTheEightByEightFontUntilAnyKey) {
  auto waiting = RunHeartshot(kMissTime, "@1s x", {{"VGA16_UNTIL", "500"}});
  ASSERT_EQ(waiting.result.exit_code, 0) << waiting.result.err;
  auto texts = calls_named(waiting.trace, "OutTextXY");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].line.substr(texts[0].line.find("OutTextXY")),
            "OutTextXY 230 200 \"Привет! Это игра \\\"Попади в сердце\\\".\"");
  EXPECT_EQ(texts[1].line.substr(texts[1].line.find("OutTextXY")),
            "OutTextXY 200 240 \"Для запуска игры,а потом стрелы нажми пробел.\"");
  EXPECT_TRUE(calls_named(waiting.trace, "Randomize").empty());

  // 35 and 45 characters of 8 x 8 pixels, white on black, nothing else.
  const Snapshot s = waiting.picture();
  struct Band {
    int top, left, chars;
  };
  for (const Band& b : {Band{200, 230, 35}, Band{240, 200, 45}}) {
    int min_x = 640, max_x = -1;
    for (int y = b.top; y < b.top + 8; ++y)
      for (int x = 0; x < 640; ++x)
        if (s.at(x, y) == 15) {
          min_x = std::min(min_x, x);
          max_x = std::max(max_x, x);
        }
    EXPECT_GE(min_x, b.left) << "row " << b.top;
    EXPECT_LT(max_x, b.left + 8 * b.chars) << "row " << b.top;
    EXPECT_GT(max_x, b.left + 8 * (b.chars - 1)) << "row " << b.top;
  }
  int lit = 0, other = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const auto v = s.at(x, y);
      if (v == 15) ++lit;
      if (v != 0 && v != 15) ++other;
      if (v == 15 && !((y >= 200 && y < 208) || (y >= 240 && y < 248))) ++other;
    }
  EXPECT_GT(lit, 0);
  EXPECT_EQ(other, 0);

  // Any key starts the game: the generator is seeded and the first frame shows 1.
  struct Case {
    const char* key;
    int code;
  };
  for (const Case& c : {Case{"x", 120}, Case{"Space", 32}, Case{"Enter", 13}}) {
    SCOPED_TRACE(c.key);
    auto run = RunHeartshot(kMissTime, std::string("@0 ") + c.key, {{"VGA16_UNTIL", "200"}});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    auto keys = calls_named(run.trace, "ReadKey");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].results, std::vector<std::string>{std::to_string(c.code)});
    EXPECT_EQ(calls_named(run.trace, "Randomize").size(), 1u);
    auto frames = FramesOf(run.trace);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].angle, "1");
  }
}

// The frames of a run in which no key comes after the greeting.
const ProgramRun& SweepRun() {
  static const ProgramRun run = RunHeartshot(kSweepTime, "@0 Space", {{"VGA16_UNTIL", "4000"}});
  return run;
}

TEST(HeartshotAim, AngleRunsUpToNinetyDownToMinusOneAndUpAgain) {
  const auto& run = SweepRun();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  auto frames = FramesOf(run.trace);
  ASSERT_GT(frames.size(), 300u);

  std::vector<int> expected;
  for (int a = 1; a <= 90; ++a) expected.push_back(a);
  for (int a = 89; a >= -1; --a) expected.push_back(a);
  for (int a = 0; a <= 90; ++a) expected.push_back(a);
  for (int a = 89; a >= -1; --a) expected.push_back(a);
  // The last frame may be cut by the stop time.
  for (std::size_t i = 0; i + 1 < frames.size() && i < expected.size(); ++i) {
    ASSERT_EQ(frames[i].angle, std::to_string(expected[i])) << "frame " << i;
    // A key is looked for after every frame but the one of 90; after -1 the
    // falling loop's test and the choice between shooting and rising.
    const std::size_t polls = expected[i] == 90 ? 0 : expected[i] == -1 ? 2 : 1;
    EXPECT_EQ(frames[i].polls.size(), polls) << "frame " << i << " at " << expected[i];
    // The arrow is erased where it was drawn.
    EXPECT_EQ(std::vector<int>(frames[i].arrow_line[0], frames[i].arrow_line[0] + 4),
              std::vector<int>(frames[i].arrow_line[1], frames[i].arrow_line[1] + 4))
        << "frame " << i;
  }
  // At 0 degrees the arrow lies level through the pivot (570, 410), tip left.
  const Frame& level = frames[179];
  ASSERT_EQ(level.angle, "0");
  EXPECT_EQ(std::vector<int>(level.arrow_line[0], level.arrow_line[0] + 4),
            (std::vector<int>{520, 410, 620, 410}));
  // Each frame shows for 10 ms, and nothing else waits.
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) EXPECT_EQ(frames[i].delays, 1) << i;
  for (const auto& d : calls_named(run.trace, "Delay")) EXPECT_EQ(d.args.at(0), "10") << d.line;
}

TEST(HeartshotHops, FollowTheDiceInFramesWhoseAngleIsAMultipleOfThree) {
  const auto& run = SweepRun();
  auto frames = FramesOf(run.trace);
  ASSERT_GT(frames.size(), 300u);
  int x = 100, y = 100;
  int left_turned_right = 0, up_turned_down = 0, still_at_minus_one = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    const int angle = std::stoi(f.angle);
    ASSERT_GE(f.dice, 0);
    ASSERT_LE(f.dice, 99);
    if (angle % 3 == 0) {
      if (f.dice >= 1 && f.dice <= 25) {
        y += 20;
      } else if (f.dice <= 50 && f.dice >= 26) {
        x += 20;
      } else if (f.dice >= 51 && f.dice <= 75) {
        if (x < 50) ++left_turned_right;
        x += x >= 50 ? -20 : 20;
      } else if (f.dice >= 76) {
        if (y < 50) ++up_turned_down;
        y += y >= 50 ? -20 : 20;
      }
    } else if (angle == -1 && f.dice != 0) {
      ++still_at_minus_one;
    }
    ASSERT_EQ(f.heart_x, x) << "frame " << i << " angle " << angle << " dice " << f.dice;
    ASSERT_EQ(f.heart_y, y) << "frame " << i << " angle " << angle << " dice " << f.dice;
  }
  // The run takes the turns at the edges and a hopping dice at -1.
  EXPECT_GT(left_turned_right, 0);
  EXPECT_GT(up_turned_down, 0);
  EXPECT_GT(still_at_minus_one, 0);
}

TEST(HeartshotRun, AFixedTimeOfDayGivesTheSameRun) {
  const std::string keys = "@0 Space " + KeyAt(ShownAt(kMissTime, "45"), "Space");
  auto first = RunHeartshot(kMissTime, keys);
  auto second = RunHeartshot(kMissTime, keys);
  ASSERT_EQ(first.result.exit_code, 0) << first.result.err;
  EXPECT_EQ(first.trace_text(), second.trace_text());
  EXPECT_EQ(first.picture().values, second.picture().values);

  auto dice_of = [](const ProgramRun& r) {
    std::vector<int> dice;
    for (const Frame& f : FramesOf(r.trace)) dice.push_back(f.dice);
    return dice;
  };
  // Another second of the day seeds the generator otherwise.
  auto other = RunHeartshot("17:17:01", "@0 Space", {{"VGA16_UNTIL", "400"}});
  auto mine = dice_of(first), theirs = dice_of(other);
  ASSERT_GT(theirs.size(), 20u);
  mine.resize(theirs.size());
  EXPECT_NE(mine, theirs);
}

struct ShotCase {
  const char* name;
  const char* shown;  // the angle on the screen when the key comes ("" for none)
  int occurrence;     // which frame showing it
  const char* shot_at;
  int steps;                // 0 when the flight's length is not fixed
  bool leaves_on_the_left;  // otherwise the tail reaches the bottom edge
  bool crosses_the_heart;   // the tip runs over the heart's red inside
};

TEST(HeartshotShot, KeyIsTakenAfterTheFrameAndTheFlightHasItsLength) {
  const ShotCase cases[] = {
      {"key already waiting before the first frame", "", 0, "1", 0, false, false},
      {"45 while rising", "45", 0, "45", 876, true, false},
      {"90 shoots at 89", "90", 0, "89", 2152, false, false},
      {"0 while falling", "0", 0, "0", 425, false, false},
      {"-1 is shot at -1", "-1", 0, "-1", 407, false, false},
      // Through the heart without the pixel left of the tip ever being light red.
      {"71 falls through the heart and misses", "71", 0, "71", 0, true, true},
  };
  for (const ShotCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string keys =
        *c.shown ? "@0 Space " + KeyAt(ShownAt(kMissTime, c.shown, c.occurrence), "Enter")
                 : std::string("@0 Space Enter");
    auto run = RunHeartshot(kMissTime, keys);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    auto frames = FramesOf(run.trace);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().angle, c.shot_at);
    ASSERT_FALSE(frames.back().polls.empty());
    EXPECT_TRUE(frames.back().polls.back());
    // The shooting key is not read by the aiming: only the greeting's ReadKey.
    EXPECT_EQ(calls_named(run.trace, "ReadKey").size(), 1u);

    Flight flight = FlightOf(run.trace);
    EXPECT_FALSE(flight.bled);
    int reads_of_red = 0;
    for (std::size_t i = flight.first_call; i < run.trace.size(); ++i) {
      if (run.trace[i].name != "GetPixel") continue;
      EXPECT_NE(run.trace[i].results.at(0), "12") << run.trace[i].line;
      if (run.trace[i].results.at(0) == "4") ++reads_of_red;
    }
    EXPECT_EQ(reads_of_red > 0, c.crosses_the_heart) << reads_of_red;
    EXPECT_TRUE(flight.steps_erase_their_draw);
    if (c.steps) {
      EXPECT_EQ(flight.steps, c.steps);
    }
    ASSERT_EQ(flight.final_line.size(), 4u);
    if (c.leaves_on_the_left) {
      EXPECT_LE(flight.final_line[2], 0);
    } else {
      EXPECT_GE(flight.final_line[3], 480);
    }
    if (std::string(c.shot_at) == "89") {
      // Up out of the top of the screen and back down near x = 533.
      int highest = 480;
      for (std::size_t i = flight.first_call; i < run.trace.size(); ++i)
        if (run.trace[i].name == "Line") highest = std::min(highest, Arg(run.trace[i], 1));
      EXPECT_LT(highest, 0);
      EXPECT_NEAR(flight.final_line[0], 533, 3);
      EXPECT_NEAR(flight.final_line[2], 533, 3);
    }
  }
}

TEST(HeartshotEnd, EnterEndsRightAfterTheFlightASpaceWaitsForEnter) {
  const double shown = ShownAt(kMissTime, "45");
  struct Case {
    const char* name;
    std::string keys;
    std::map<std::string, std::string> extra;
    double read_line_at;  // < 0: the run stops while waiting
  };
  const Case cases[] = {
      {"Enter shoots and ends", "@0 Space " + KeyAt(shown, "Enter"), {}, 0},
      {"Space shoots, Enter at 20 s ends",
       "@0 Space " + KeyAt(shown, "Space") + " @20s Enter",
       {},
       20000},
      {"Space shoots and nothing else comes",
       "@0 Space " + KeyAt(shown, "Space"),
       {{"VGA16_UNTIL", "30s"}},
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = RunHeartshot(kMissTime, c.keys, c.extra);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    const Flight flight = FlightOf(run.trace);
    ASSERT_EQ(flight.steps, 876);
    auto read_lines = calls_named(run.trace, "ReadLn");
    auto closes = calls_named(run.trace, "CloseGraph");
    if (c.read_line_at < 0) {
      EXPECT_TRUE(read_lines.empty());
      EXPECT_TRUE(closes.empty());
      EXPECT_NE(run.result.err.find("30000"), std::string::npos) << run.result.err;
      continue;
    }
    ASSERT_EQ(read_lines.size(), 1u);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(run.trace.back().name, "CloseGraph");
    const double expected_at = c.read_line_at > 0 ? c.read_line_at : flight.ended_at;
    EXPECT_DOUBLE_EQ(read_lines[0].clock_ms, expected_at);
    EXPECT_DOUBLE_EQ(closes[0].clock_ms, expected_at);
  }
}

struct HitCase {
  const char* name;
  const char* time;
  const char* shown;  // the angle shot at, while rising
  bool pool_is_flat;  // fewer than 250 pixels erased: y-radius 0
  bool heart_past_the_left_edge;
};

TEST(HeartshotBleed, AHitEmptiesTheHeartDownToTheTipIntoAPool) {
  const HitCase cases[] = {
      {"a hit in the heart's side", "17:17:00", "43", false, true},
      {"the tip stops near the heart's top", "08:17:00", "73", true, false},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = RunHeartshot(c.time, "@0 Space " + KeyAt(ShownAt(c.time, c.shown), "Enter"));
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    const auto& t = run.trace;
    auto frames = FramesOf(t);
    ASSERT_EQ(frames.back().angle, c.shown);
    const int hx = frames.back().heart_x, hy = frames.back().heart_y;
    const Flight flight = FlightOf(t);
    ASSERT_TRUE(flight.bled);
    // Bleed starts at the tip of the arrow left where it stopped.
    const int tx = flight.final_line[0], ty = flight.final_line[1];
    SCOPED_TRACE("heart " + std::to_string(hx) + "," + std::to_string(hy) + " tip " +
                 std::to_string(tx) + "," + std::to_string(ty));

    // The scan follows the last step's erase and the arrow's final line: rows
    // hy - 50 to ty, columns hx - 100 to hx + 100, left to right, every red
    // pixel erased as it is found.
    std::size_t scan_start = flight.first_call;
    for (std::size_t k = flight.first_call, lines = 0; k < t.size(); ++k) {
      if (t[k].name == "Delay" && t[k].args.at(0) == "5") lines = 0;
      if (t[k].name == "Line" && ++lines == 2) scan_start = k + 1;
    }
    std::vector<std::pair<int, int>> scanned;
    int erased = 0, off_screen_reads = 0, pools = 0;
    std::vector<int> last_pool;
    for (std::size_t k = scan_start; k < t.size(); ++k) {
      const TraceCall& call = t[k];
      if (call.name == "GetPixel") {
        const int x = Arg(call, 0), y = Arg(call, 1);
        scanned.push_back({x, y});
        const int value = std::stoi(call.results.at(0));
        if (x < 0 || y < 0 || x > 639 || y > 479) {
          ++off_screen_reads;
          EXPECT_EQ(value, 0) << call.line;
        }
        if (value == 4) {
          ++erased;
          ASSERT_LT(k + 1, t.size());
          EXPECT_EQ(Ints(t[k + 1]), (std::vector<int>{x, y, 0})) << t[k + 1].line;
        }
      }
      if (call.name == "FillEllipse") {
        last_pool = Ints(call);
        ++pools;
      }
    }
    ASSERT_EQ(scanned.size(), static_cast<std::size_t>(201 * (ty - (hy - 50) + 1)));
    EXPECT_EQ(scanned.front(), std::make_pair(hx - 100, hy - 50));
    EXPECT_EQ(scanned.back(), std::make_pair(hx + 100, ty));
    ASSERT_GT(erased, 0);
    // Each erased pixel counts once, so the final pool's radii come from their number.
    EXPECT_EQ(last_pool, (std::vector<int>{tx, 470, erased / 70, erased / 250}));
    EXPECT_EQ(erased < 250, c.pool_is_flat) << erased << " erased";
    // Before the final pool, one per erased pixel once the stream has reached row 470.
    const int growing = erased - std::max(0, 470 - ty);
    EXPECT_EQ(pools - 1, std::max(0, growing + (ty < 470 ? 1 : 0))) << erased << " erased";

    const Snapshot s = run.picture();
    // Above the tip's row the heart holds no red; below it, it still does.
    const int rx = erased / 70, ry = erased / 250;
    int red_above = 0, red_below = 0;
    for (int y = std::max(0, hy - 50); y <= hy + 120 && y < 470 - ry; ++y)
      for (int x = std::max(0, hx - 100); x <= hx + 100 && x < 640; ++x)
        if (s.at(x, y) == 4) (y <= ty ? red_above : red_below) += 1;
    EXPECT_EQ(red_above, 0);
    EXPECT_GT(red_below, 0);
    // The stream is gone from the tip down to the pool; the pool is red.
    for (int y = ty + 1; y < 470 - ry; ++y) EXPECT_EQ(s.at(tx, y), 0) << "row " << y;
    for (auto [x, y] :
         {std::pair{tx, 470}, std::pair{tx - rx / 2, 470}, std::pair{tx + rx / 2, 470},
          std::pair{tx, 470 - ry / 2}, std::pair{tx, 470 + ry / 2}}) {
      if (x < 0 || x > 639 || y > 479) continue;
      EXPECT_EQ(s.at(x, y), 4) << x << "," << y;
    }
    // Reads off the screen give 0 and do no harm.
    EXPECT_EQ(off_screen_reads > 0, c.heart_past_the_left_edge) << off_screen_reads;
  }
}

}  // namespace
}  // namespace vga16::testing
