// The rope-skipping figure: the two typed values, the meadow, the 121 frames
// of a jump, the 16-bit delays, the jump counter that only meets a count of
// 0 or less after wrapping, the gaps the erased rope cuts into the ground and
// the final wait for a key.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/headless_run.hpp"
#include "support/pixel_checks.hpp"
#include "support/trace_text.hpp"

namespace {

using namespace vga16::testing;

// A headless run: `keys` is the key script (empty: none, so standard input
// types), `stop` sets VGA16_UNTIL when given.
ProgramRun run_hopper(const std::string& keys, const std::string& input = "",
                      const std::string& stop = "") {
  return run_headless("hopper", keys, {{"VGA16_UNTIL", stop}}, input);
}

// Types the two values at the start; `after` follows in the script.
std::string typed(const std::string& values, const std::string& after = "") {
  return "@0 \"" + values + "\" Enter" + (after.empty() ? "" : " " + after);
}

TEST(Hopper, PromptsAndReadsFromEitherSourceOfKeys) {
  struct Case {
    const char* what;
    std::string keys, input;
    int exit_code;
    std::vector<std::string> start;  // the first calls of the trace
  } cases[] = {
      {"one line, key script",
       typed("3 1", "x"),
       "",
       0,
       {"WriteLn \"Задайте скорость\"", "Read = 3", "WriteLn \"и количество прыжков\"", "Read = 1",
        "InitGraph 0 0 \"c:\\\\bp\\\\bgi\" = 9 2", "SetBkColor 15"}},
      {"two lines, standard input",
       "",
       "3\n1\nx",
       0,
       {"WriteLn \"Задайте скорость\"", "Read = 3", "WriteLn \"и количество прыжков\"", "Read = 1",
        "InitGraph 0 0 \"c:\\\\bp\\\\bgi\" = 9 2"}},
      {"a negative speed, the count's low 16 bits",
       typed("-2 65537", "x"),
       "",
       0,
       {"WriteLn \"Задайте скорость\"", "Read = -2", "WriteLn \"и количество прыжков\"", "Read = 1",
        "InitGraph 0 0 \"c:\\\\bp\\\\bgi\" = 9 2"}},
      {"a speed that is not a number", typed("fast 1"), "", 106, {"WriteLn \"Задайте скорость\""}},
      {"a count that is not a number",
       typed("3 many"),
       "",
       106,
       {"WriteLn \"Задайте скорость\"", "Read = 3", "WriteLn \"и количество прыжков\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run = run_hopper(c.keys, c.input);
    EXPECT_EQ(run.result.exit_code, c.exit_code) << run.result.err;
    ASSERT_GE(run.trace.size(), c.start.size());
    for (std::size_t i = 0; i < c.start.size(); ++i) EXPECT_EQ(call_text(run.trace[i]), c.start[i]);
    // The prompts show on the console, the first one on the first line.
    EXPECT_EQ(run.result.out.rfind("Задайте скорость\n", 0), 0u) << run.result.out;
    if (c.exit_code == 106) {
      EXPECT_NE(run.result.out.find("Runtime error 106 at "), std::string::npos) << run.result.out;
      EXPECT_TRUE(calls_named(run.trace, "InitGraph").empty());
    } else {
      EXPECT_NE(run.result.out.find("и количество прыжков\n"), std::string::npos) << run.result.out;
    }
  }
}

// The figure's head circles, as y of the centre, with the colour in force,
// and the drop of the right foot's toe drawn in each frame (5 pointed, 0 flat).
struct Heads {
  std::vector<int> drawn, erased, toe_drops;
};

Heads heads(const std::vector<TraceCall>& trace) {
  Heads h;
  int colour = 15;
  for (const TraceCall& c : trace) {
    if (c.name == "SetColor") colour = std::stoi(c.args[0]);
    if (c.name == "Circle" && c.args[0] == "300" && c.args[2] == "9")
      (colour == 6 ? h.drawn : h.erased).push_back(std::stoi(c.args[1]));
    if (c.name == "Line" && colour == 6 && c.args[0] == "305" && c.args[2] == "312")
      h.toe_drops.push_back(std::stoi(c.args[3]) - std::stoi(c.args[1]));
  }
  return h;
}

TEST(Hopper, EachJumpRisesSixtyOneFramesAndFallsSixty) {
  ProgramRun run = run_hopper(typed("1 2", "x"));
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  Heads h = heads(run.trace);

  // Up from the rest pose (head at 245) to 185, then down to 245 again; the
  // last pose of a jump stays, so each jump erases one frame less.
  std::vector<int> one_jump;
  for (int j = 0; j <= 60; ++j) one_jump.push_back(245 - j);
  for (int j = 1; j <= 60; ++j) one_jump.push_back(185 + j);
  std::vector<int> two_jumps = one_jump;
  two_jumps.insert(two_jumps.end(), one_jump.begin(), one_jump.end());
  EXPECT_EQ(h.drawn, two_jumps);
  EXPECT_EQ(h.erased.size(), 2u * 120u);

  // Flat feet near the ground: rising up to j = 3, falling from j = 57.
  std::vector<int> toes;
  for (int j = 0; j <= 60; ++j) toes.push_back(j > 3 ? 5 : 0);
  for (int j = 1; j <= 60; ++j) toes.push_back(j < 57 ? 5 : 0);
  ASSERT_EQ(h.toe_drops.size(), 2u * 121u);
  EXPECT_EQ(std::vector<int>(h.toe_drops.begin(), h.toe_drops.begin() + 121), toes);
  EXPECT_EQ(std::vector<int>(h.toe_drops.begin() + 121, h.toe_drops.end()), toes);

  // The frame at the top of the rise, drawn: the rope under the feet.
  const std::vector<std::string> top_frame = {
      "SetColor 6",
      "Circle 300 185 9",
      "PutPixel 297 185 1",
      "PutPixel 303 185 1",
      "PutPixel 300 191 4",
      "PutPixel 301 190 4",
      "PutPixel 299 190 4",
      "Line 293 200 307 200",
      "Line 293 200 291 220",
      "Line 307 200 309 220",
      "Line 291 220 287 260",
      "Line 309 220 313 260",
      "Line 300 195 300 230",
      "Line 300 230 305 270",
      "Line 300 230 295 270",
      "Line 305 270 312 275",
      "Line 295 270 288 275",
      "Ellipse 300 290 150 30 15 60",
      "Delay 2",
      "Delay 6",
      "SetColor 0",
      "Circle 300 185 9",
      "PutPixel 297 185 15",
  };
  std::size_t at = 0;
  while (at < run.trace.size() && call_text(run.trace[at]) != "Circle 300 185 9") ++at;
  ASSERT_GT(at, 0u);
  for (std::size_t k = 0; k < top_frame.size(); ++k)
    EXPECT_EQ(call_text(run.trace[at - 1 + k]), top_frame[k]) << k;

  // The last frame of a jump: rest pose, flat feet, the rope over the head,
  // no erase; then the pause after the jump.
  const std::vector<std::string> rest_frame = {
      "Circle 300 245 9",
      "PutPixel 297 245 1",
      "PutPixel 303 245 1",
      "PutPixel 300 251 4",
      "PutPixel 301 250 4",
      "PutPixel 299 250 4",
      "Line 293 260 307 260",
      "Line 293 260 291 280",
      "Line 307 260 309 280",
      "Line 291 280 287 200",
      "Line 309 280 313 200",
      "Line 300 255 300 290",
      "Line 300 290 305 330",
      "Line 300 290 295 330",
      "Ellipse 300 290 30 150 15 180",
      "Line 305 330 312 330",
      "Line 295 330 288 330",
      "Delay 5",
      "Delay 3",
  };
  std::size_t drawn = 0;
  for (at = 0; at < run.trace.size(); ++at)
    if (call_text(run.trace[at]) == "SetColor 6" && ++drawn == 121) break;
  ASSERT_LT(at + rest_frame.size(), run.trace.size());
  for (std::size_t k = 0; k < rest_frame.size(); ++k)
    EXPECT_EQ(call_text(run.trace[at + 1 + k]), rest_frame[k]) << k;
}

TEST(Hopper, DelaysAreSixteenBitProductsOfTheUnit) {
  // Rise: 2u and 6u per frame; fall: u after a lower rope, 5u, and u again
  // after erasing it, below j = 30, then 5u alone; 3u after the jump. The
  // products are handed over as unsigned 16-bit words.
  struct Case {
    const char* typed_unit;
    unsigned u, u2, u3, u5, u6;
  } cases[] = {
      {"1", 1, 2, 3, 5, 6},
      {"0", 0, 0, 0, 0, 0},
      {"-1", 65535, 65534, 65533, 65531, 65530},
      {"65535", 65535, 65534, 65533, 65531, 65530},
      {"20000", 20000, 40000, 60000, 34464, 54464},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("unit ") + c.typed_unit);
    ProgramRun run = run_hopper(typed(std::string(c.typed_unit) + " 1", "x"));
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    std::vector<unsigned> want;
    for (int j = 0; j <= 60; ++j) want.insert(want.end(), {c.u2, c.u6});
    for (int j = 1; j <= 29; ++j) want.insert(want.end(), {c.u, c.u5, c.u});
    for (int j = 30; j <= 60; ++j) want.push_back(c.u5);
    want.push_back(c.u3);
    std::vector<unsigned> got;
    for (const TraceCall& d : calls_named(run.trace, "Delay"))
      got.push_back(static_cast<unsigned>(std::stoul(d.args.at(0))));
    EXPECT_EQ(got, want);
  }
}

TEST(Hopper, SpeedZeroRunsWithoutWaits) {
  ProgramRun run = run_hopper(typed("0 3", "x"));
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  EXPECT_EQ(heads(run.trace).drawn.size(), 3u * 121u);
  // Without any wait the clock never moves during the three jumps.
  double first = -1;
  for (const TraceCall& c : run.trace) {
    if (c.name == "KeyPressed") break;
    if (first < 0) first = c.clock_ms;
    ASSERT_EQ(c.clock_ms, first) << c.line;
  }
}

TEST(Hopper, CountOfZeroOrLessIsOnlyMetAfterTheCounterWraps) {
  // With a unit of 1 ms a jump takes 849 ms; stopped at 2.2 s, two jumps are
  // done. A count of 1 or 2 is met and the key typed at the start ends the
  // wait; a count that the counter does not meet within two jumps keeps it
  // jumping. (A count of 0 is met after 65536 jumps, which takes minutes.)
  struct Case {
    const char* count;
    std::size_t jumps;
    bool waits_for_key;
  } cases[] = {
      {"1", 1, true},  {"2", 2, true},   {"3", 2, false},
      {"0", 2, false}, {"-1", 2, false}, {"-32768", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("count ") + c.count);
    ProgramRun run = run_hopper(typed(std::string("1 ") + c.count, "x"), "", "2200ms");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    std::size_t jumps = 0;
    for (const TraceCall& d : calls_named(run.trace, "Delay")) jumps += d.args.at(0) == "3";
    EXPECT_EQ(jumps, c.jumps);
    EXPECT_EQ(calls_named(run.trace, "KeyPressed").empty(), !c.waits_for_key);
    if (!c.waits_for_key) {
      EXPECT_NE(run.result.err.find("2200"), std::string::npos) << run.result.err;
    }
  }
}

// The pixels of the ground row y = 332 that are not green, outside the gap
// under the onlooker.
std::set<int> ground_gaps(const Snapshot& shot) {
  std::set<int> gaps;
  for (int x = 20; x <= 619; ++x)
    if ((x < 157 || x > 177) && shot.at(x, 332) != 2) gaps.insert(x);
  return gaps;
}

TEST(Hopper, ErasedRopeCutsGapsIntoTheGroundBesideTheFigure) {
  ProgramRun one = run_hopper(typed("0 1"));
  ProgramRun three = run_hopper(typed("0 3"));
  // Inside the rise, in its frame j = 57, with the rope under the feet.
  ProgramRun rising = run_hopper(typed("1 1"), "", "460ms");
  for (const ProgramRun* r : {&one, &three, &rising}) ASSERT_EQ(r->result.exit_code, 0);
  Snapshot a = one.picture();
  Snapshot b = three.picture();
  Snapshot mid = rising.picture();

  std::set<int> gaps = ground_gaps(a);
  ASSERT_FALSE(gaps.empty());
  for (int x : gaps) {
    EXPECT_GE(x, 285);
    EXPECT_LE(x, 315);
    EXPECT_EQ(a.at(x, 332), 0) << "erased to the background at " << x;
  }
  // Mid-rise some of the gaps are cut, the rest come with the later frames.
  std::set<int> early;
  for (int x : ground_gaps(mid))
    if (mid.at(x, 332) == 0) early.insert(x);
  EXPECT_LT(early.size(), gaps.size());
  for (int x : early) EXPECT_TRUE(gaps.count(x)) << x;
  // Every jump draws and erases the same rope: later jumps leave the same
  // picture as the first.
  EXPECT_EQ(b.values, a.values);
}

TEST(Hopper, MeadowAndTheFigureAtRest) {
  ProgramRun run = run_hopper(typed("0 1", "x"));
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  Snapshot shot = run.picture();
  ASSERT_EQ(shot.palette.size(), 16u);
  EXPECT_EQ(shot.palette[0], (std::array<std::uint8_t, 3>{255, 255, 255}))
      << "colour 0 shows white";
  const PixelExpectation pixels[] = {
      {20, 332, 2, "ground's first pixel"},
      {619, 332, 2, "ground's last pixel"},
      {19, 332, 0, "left of the ground"},
      {620, 332, 0, "right of the ground"},
      {157, 332, 15, "gap under the onlooker"},
      {177, 332, 15, "gap under the onlooker"},
      {178, 299, 7, "onlooker's head"},
      {168, 301, 1, "onlooker's left eye"},
      {172, 301, 1, "onlooker's right eye"},
      {411, 110, 14, "sun"},
      {400, 110, 0, "inside the sun, not filled"},
      {177, 175, 1, "cloud"},
      {55, 360, 2, "grass"},
      {410, 316, 1, "blue blossom"},
      {300, 236, 6, "figure's head"},
      {297, 245, 1, "figure's left eye"},
      {303, 245, 1, "figure's right eye"},
      {300, 251, 4, "figure's mouth"},
      {300, 270, 6, "trunk"},
      {310, 330, 6, "flat right foot"},
      {290, 330, 6, "flat left foot"},
      {287, 200, 6, "left hand"},
      {300, 110, 6, "top of the rope over the head"},
  };
  expect_pixels(shot, pixels);
}

TEST(Hopper, FinalWaitLooksForAKeyWithoutTakingIt) {
  struct Case {
    const char* what;
    std::string keys;
  } cases[] = {
      {"typed during the jump", typed("1 1", "@100ms x")},
      {"typed after the jump", typed("1 1", "@1500ms x")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run = run_hopper(c.keys);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_TRUE(run.result.err.empty()) << run.result.err;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(call_text(run.trace.back()), "KeyPressed = true");
    EXPECT_TRUE(calls_named(run.trace, "ReadKey").empty());
    EXPECT_TRUE(calls_named(run.trace, "CloseGraph").empty());
    // The animation itself never looks at the keyboard.
    auto polls = calls_named(run.trace, "KeyPressed");
    ASSERT_FALSE(polls.empty());
    EXPECT_GE(polls.front().clock_ms, 849.0);
  }
}

}  // namespace
