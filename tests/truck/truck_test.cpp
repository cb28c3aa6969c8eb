// The truck at the traffic light: the three lamp phases, the sun's rings from
// the unseeded generator, the 230 drive frames, the final wait for Enter, and
// the second copy of the program behaving as the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/headless_run.hpp"
#include "support/pixel_checks.hpp"

namespace {

using namespace vga16::testing;

// A ring around the sun: its colour and radius.
struct Ring {
  int colour, radius;
  bool operator==(const Ring&) const = default;
};

// One drive frame: what it did between two Delay(70), in trace order.
struct Frame {
  std::vector<Ring> rings;
  std::vector<int> random_results;
  std::vector<TraceCall> calls;
  std::vector<int> colours;  // the drawing colour in force at each call
};

// The drive frames: the calls after the last Delay(1000) of the lamp phases,
// each frame ending with its Delay(70).
std::vector<Frame> drive_frames(const std::vector<TraceCall>& trace) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < trace.size(); ++i)
    if (trace[i].name == "Delay" && trace[i].args == std::vector<std::string>{"1000"})
      start = i + 1;
  std::vector<Frame> frames;
  Frame current;
  int colour = 15;
  for (std::size_t i = 0; i < start; ++i)
    if (trace[i].name == "SetColor") colour = std::stoi(trace[i].args[0]);
  for (std::size_t i = start; i < trace.size(); ++i) {
    const TraceCall& c = trace[i];
    if (c.name == "SetColor") colour = std::stoi(c.args[0]);
    current.calls.push_back(c);
    current.colours.push_back(colour);
    if (c.name == "Circle" && c.args[0] == "530" && c.args[1] == "50")
      current.rings.push_back({colour, std::stoi(c.args[2])});
    if (c.name == "Random") current.random_results.push_back(std::stoi(c.results.at(0)));
    if (c.name == "Delay") {
      EXPECT_EQ(c.args, std::vector<std::string>{"70"}) << c.line;
      frames.push_back(std::move(current));
      current = Frame{};
    }
  }
  return frames;
}

TEST(Truck, FirstFramesDrawAndEraseTheRingsOfTheUnseededGenerator) {
  ProgramRun run = run_headless("truck", "");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  auto frames = drive_frames(run.trace);
  ASSERT_GE(frames.size(), 4u);

  // Yellow 14 first, light red 12 second; erased in the sky's blue 1.
  const std::vector<std::pair<std::vector<int>, std::vector<Ring>>> expected = {
      {{0, 3}, {}},
      {{99, 23}, {{14, 99}, {12, 23}}},
      {{31, 77}, {{14, 31}, {12, 77}}},
      {{36, 18}, {{1, 31}, {1, 77}, {14, 36}, {12, 18}}},
  };
  for (std::size_t f = 0; f < expected.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    EXPECT_EQ(frames[f].random_results, expected[f].first);
    EXPECT_EQ(frames[f].rings, expected[f].second);
  }
}

TEST(Truck, EveryFrameErasesThePairDrawnJustBeforeOnlyAfterTwoPairs) {
  ProgramRun run = run_headless("truck", "");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  auto frames = drive_frames(run.trace);
  ASSERT_EQ(frames.size(), 230u);

  // Follow the rule with the radii the generator gave: a pair counts only
  // when both radii are 18 or more, and the second counted pair is erased at
  // the start of the next frame.
  int counted = 0;
  std::vector<Ring> last_drawn;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    const auto& radii = frames[f].random_results;
    ASSERT_EQ(radii.size(), 2u);
    std::vector<Ring> want;
    if (counted == 2) {
      for (const Ring& r : last_drawn) want.push_back({1, r.radius});
      counted = 0;
    }
    if (radii[0] >= 18 && radii[1] >= 18) {
      last_drawn = {{14, radii[0]}, {12, radii[1]}};
      want.insert(want.end(), last_drawn.begin(), last_drawn.end());
      ++counted;
    }
    EXPECT_EQ(frames[f].rings, want);
  }
}

// The guard arcs of the wheels of a frame, as (colour, x), in order.
std::vector<std::pair<int, int>> guard_arcs(const Frame& frame) {
  std::vector<std::pair<int, int>> arcs;
  for (std::size_t i = 0; i < frame.calls.size(); ++i)
    if (frame.calls[i].name == "Arc")
      arcs.push_back({frame.colours[i], std::stoi(frame.calls[i].args[0])});
  return arcs;
}

bool has_line(const Frame& frame, int colour, const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < frame.calls.size(); ++i)
    if (frame.calls[i].name == "Line" && frame.colours[i] == colour && frame.calls[i].args == args)
      return true;
  return false;
}

TEST(Truck, DriveRunsTwoHundredThirtyFramesToTheFrontWheelAt598) {
  // Enter typed at the start waits in the console input, so the final wait
  // returns and the run ends by the program's own way.
  ProgramRun run = run_headless("truck", "@0 Enter");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  auto frames = drive_frames(run.trace);
  ASSERT_EQ(frames.size(), 230u);

  // Frame 1 erases where nothing stood (38 and 138, spokes at -50 degrees)
  // and draws over the standing truck (40 and 140, spokes at 0).
  using Arcs = std::vector<std::pair<int, int>>;
  EXPECT_EQ(guard_arcs(frames.front()), (Arcs{{1, 38}, {1, 138}, {2, 40}, {2, 140}}));
  EXPECT_TRUE(has_line(frames.front(), 1, {"38", "280", "48", "269"}));  // spoke at -50
  EXPECT_TRUE(has_line(frames.front(), 6, {"40", "280", "55", "280"}));  // spoke at 0
  EXPECT_TRUE(has_line(frames.front(), 6, {"40", "280", "40", "295"}));  // spoke at 90
  // Frame 2 turns the spokes by 50 degrees: cos 50 * 15 = 9.64, sin 50 * 15 = 11.49.
  EXPECT_TRUE(has_line(frames[1], 6, {"42", "280", "52", "291"}));

  // The last frame: rear wheel at 498, front wheel at 598.
  EXPECT_EQ(guard_arcs(frames.back()), (Arcs{{1, 496}, {1, 596}, {2, 498}, {2, 598}}));

  // After the drive: the wait for Enter, and the device is left open.
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.back().name, "ReadLn");
  EXPECT_TRUE(calls_named(run.trace, "CloseGraph").empty());
}

TEST(Truck, FinalPictureShowsTheGreenTruckAtTheRightUnderTheSun) {
  ProgramRun run = run_headless("truck", "");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  Snapshot shot = run.picture();
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  const PixelExpectation pixels[] = {
      {10, 10, 1, "sky"},
      {639, 479, 4, "ground"},
      {320, 306, 4, "ground line"},
      {530, 50, 14, "sun"},
      {165, 60, 7, "red lamp, off"},
      {165, 75, 7, "yellow lamp, off"},
      {165, 90, 2, "green lamp, on"},
      {165, 30, 7, "pole"},
      {528, 240, 2, "cargo box"},
      {598, 264, 6, "front tyre ring"},
      {598, 280, 6, "front hub"},
      {498, 264, 6, "rear tyre ring"},
      {40, 240, 1, "standing truck's box, erased"},
  };
  expect_pixels(shot, pixels);
}

// The clock at which the drive ends: its last Delay(70) done.
double drive_end_ms(const std::vector<TraceCall>& trace) {
  double end = -1;
  for (const TraceCall& c : trace)
    if (c.name == "Delay" && c.args == std::vector<std::string>{"70"}) end = c.clock_ms + 70;
  return end;
}

TEST(Truck, EnterTypedAnyTimeEndsTheFinalWait) {
  // Keys typed during the lamps or the drive wait in the console input, so an
  // Enter among them ends the final wait as soon as the drive is over; a line
  // without Enter keeps it waiting for one. The run is stopped at 40 s, so a
  // wait that never ends shows as a run without the end of the wait.
  constexpr double kStopMs = 40000;
  struct Case {
    const char* keys;
    const char* input;  // standard input, when there is no key script
    double enter_ms;    // when the Enter ending the line comes; < 0: never
  } cases[] = {
      {"@1s Enter", "", 0},      {"@8s x Enter", "", 8000},
      {"@30s Enter", "", 30000}, {"@1s x @25s Enter", "", 25000},
      {"@1s x", "", -1},         {"", "typed ahead\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("keys: ") + c.keys + " input: " + c.input);
    ProgramRun run = run_headless("truck", c.keys, {{"VGA16_UNTIL", "40s"}}, c.input);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    ASSERT_EQ(drive_frames(run.trace).size(), 230u);
    double drive_end = drive_end_ms(run.trace);
    ASSERT_FALSE(run.trace.empty());
    const TraceCall& last = run.trace.back();
    if (c.enter_ms < 0) {
      EXPECT_NE(last.name, "ReadLn") << last.line;
      EXPECT_NE(run.result.err.find("40000"), std::string::npos) << run.result.err;
    } else {
      EXPECT_EQ(last.name, "ReadLn") << last.line;
      EXPECT_DOUBLE_EQ(last.clock_ms, std::max(drive_end, c.enter_ms));
      EXPECT_LT(last.clock_ms, kStopMs);
    }
  }
}

TEST(Truck, LampPhasesShowTheStandingTruckInTheLightsColour) {
  // Five one-second phases: red on, red off, yellow on, yellow off, green on.
  // The standing truck's box, mudguards and hub take the light's colour; the
  // tyres stay brown.
  struct Phase {
    const char* at;
    int truck, red_lamp, yellow_lamp, green_lamp;
  } phases[] = {
      {"500ms", 4, 4, 7, 7},   {"1500ms", 4, 7, 7, 7}, {"2500ms", 14, 7, 14, 7},
      {"3500ms", 14, 7, 7, 7}, {"4500ms", 2, 7, 7, 2},
  };
  for (const Phase& p : phases) {
    SCOPED_TRACE(std::string("at ") + p.at);
    ProgramRun run = run_headless("truck", "", {{"VGA16_UNTIL", p.at}});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    Snapshot shot = run.picture();
    EXPECT_EQ(shot.at(40, 230), p.truck) << "cargo box";
    EXPECT_EQ(shot.at(140, 250), p.truck) << "front mudguard top";
    EXPECT_EQ(shot.at(40, 250), p.truck) << "rear mudguard top";
    EXPECT_EQ(shot.at(140, 264), 6) << "front tyre ring";
    EXPECT_EQ(shot.at(165, 60), p.red_lamp);
    EXPECT_EQ(shot.at(165, 75), p.yellow_lamp);
    EXPECT_EQ(shot.at(165, 90), p.green_lamp);
    EXPECT_EQ(shot.at(100, 100), 1) << "sky";
    EXPECT_TRUE(calls_named(run.trace, "Random").empty()) << "the drive has not begun";
  }
}

TEST(Truck, SecondCopyBehavesIdentically) {
  ProgramRun first = run_headless("truck", "@3s Enter");
  ProgramRun second = run_headless("truck2", "@3s Enter");
  ASSERT_EQ(first.result.exit_code, 0) << first.result.err;
  ASSERT_EQ(second.result.exit_code, 0) << second.result.err;
  std::string first_trace = first.trace_text();
  ASSERT_FALSE(first_trace.empty());
  EXPECT_EQ(second.trace_text(), first_trace);
  EXPECT_EQ(second.picture().values, first.picture().values);
}

}  // namespace
