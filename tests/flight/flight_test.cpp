// flight run headless: the rounds of 700 frames, the key seen only between
// rounds, the unseeded explosion lines and the failed start.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/headless_run.hpp"
#include "support/trace_text.hpp"

namespace vga16::testing {
namespace {

// A headless run on `video` at `speed`, without a final picture.
ProgramRun run_flight(const std::string& keys, const std::string& video = "headless",
                      const std::string& speed = "fast") {
  return run_headless("flight", keys,
                      {{"VGA16_VIDEO", video}, {"VGA16_SPEED", speed}, {"VGA16_SNAPSHOT", ""}});
}

// Frames are counted by the sea's Bar, which opens every frame.
int frames_before(const std::vector<TraceCall>& trace, std::size_t end) {
  int n = 0;
  for (std::size_t i = 0; i < end; ++i) n += trace[i].name == "Bar";
  return n;
}

std::size_t index_of(const std::vector<TraceCall>& trace, const std::string& name,
                     std::size_t from = 0) {
  for (std::size_t i = from; i < trace.size(); ++i)
    if (trace[i].name == name) return i;
  return trace.size();
}

// The generator as the console services define it, to follow the whole
// sequence of draws across rounds.
struct Generator {
  std::uint32_t seed = 0;
  std::uint16_t next(std::uint16_t n) {
    seed = seed * 134775813u + 1u;
    return static_cast<std::uint16_t>((static_cast<std::uint64_t>(seed) * n) >> 32);
  }
};

TEST(Flight, KeyPressedDuringFirstRoundEndsAfterFrame700) {
  auto run = run_flight("@0 x");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  const auto& t = run.trace;
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0].line.substr(t[0].line.find(' ') + 1), "InitGraph 0 0 \"c:\\\\bp\\\\bgi\" = 9 2");
  EXPECT_EQ(calls_named(t, "SetBkColor").size(), 1u);

  auto polls = calls_named(t, "KeyPressed");
  ASSERT_EQ(polls.size(), 1u);
  EXPECT_EQ(polls[0].results, std::vector<std::string>{"true"});
  std::size_t poll = index_of(t, "KeyPressed");
  EXPECT_EQ(frames_before(t, poll), 700);
  EXPECT_TRUE(calls_named(t, "Delay").empty());

  // The final ReadKey takes the waiting key, then the device is closed.
  ASSERT_EQ(t.size(), poll + 3);
  EXPECT_EQ(t[poll + 1].name, "ReadKey");
  EXPECT_EQ(t[poll + 1].results, std::vector<std::string>{"120"});
  EXPECT_EQ(t[poll + 2].name, "CloseGraph");
}

TEST(Flight, FrameContentsFollowTheFrameNumber) {
  auto run = run_flight("@0 x");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  const auto& t = run.trace;

  // A frame opens with the sea's fill style and runs up to the next frame's
  // (or, after frame 700, to the key test); what follows its first
  // ClearDevice is what stays on the screen.
  std::vector<std::vector<std::string>> after_clear;
  std::vector<std::string> bomb_circles;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].name != "SetFillStyle") continue;
    ASSERT_EQ(args_of(t[i]), "1 3") << t[i].line;
    ASSERT_LT(i + 1, t.size());
    ASSERT_EQ(t[i + 1].name + " " + args_of(t[i + 1]), "Bar 0 450 640 650") << t[i + 1].line;
    std::size_t clear = index_of(t, "ClearDevice", i);
    std::size_t next = index_of(t, "SetFillStyle", i + 1);
    if (next == t.size()) next = index_of(t, "KeyPressed", i);
    ASSERT_LT(clear, next) << "frame " << after_clear.size() + 1 << " has no clearing";
    std::vector<std::string> names;
    for (std::size_t j = clear + 1; j < next; ++j) {
      names.push_back(t[j].name);
      if (t[j].name == "Circle") bomb_circles.push_back(args_of(t[j]));
    }
    after_clear.push_back(names);
  }
  ASSERT_EQ(after_clear.size(), 700u);

  const std::vector<std::string> bomb_and_boat = {
      "SetLineStyle", "SetColor", "Circle", "SetLineStyle", "SetColor", "Line",
      "Line",         "Line",     "Line",   "Line",         "Line",     "Line"};
  const std::vector<std::string> bomb_and_blast = {"SetLineStyle", "SetColor", "Circle",
                                                   "Random",       "SetColor", "SetLineStyle",
                                                   "Random",       "Random",   "Line"};
  const std::vector<std::string> blast_only = {"ClearDevice", "Random", "SetColor", "SetLineStyle",
                                               "Random",      "Random", "Line"};
  struct Case {
    int frame;
    const std::vector<std::string>& expected;
  };
  for (const Case& c : {Case{1, bomb_and_boat}, Case{300, bomb_and_boat}, Case{301, bomb_and_blast},
                        Case{304, bomb_and_blast}, Case{305, blast_only}, Case{700, blast_only}})
    EXPECT_EQ(after_clear[c.frame - 1], c.expected) << "frame " << c.frame;

  // The bomb falls one pixel right and down per frame under the skid.
  ASSERT_EQ(bomb_circles.size(), 304u);
  EXPECT_EQ(bomb_circles.front(), "97 89 4");
  EXPECT_EQ(bomb_circles.back(), "400 392 4");

  // Rotor blades of frame 1: the main rotor's first blade at angle 1°.
  std::size_t first_frame = index_of(t, "Bar");
  EXPECT_EQ(args_of(t[first_frame]), "0 450 640 650");
  std::vector<std::string> blades;
  for (std::size_t j = first_frame; j < index_of(t, "ClearDevice"); ++j)
    if (t[j].name == "Line" && blades.size() < 9) blades.push_back(args_of(t[j]));
  ASSERT_EQ(blades.size(), 9u);
  EXPECT_EQ(blades[0], "41 60 61 60");  // tail rotor, cos 1° · 20 rounds to 20
  EXPECT_EQ(blades[6], "101 45 151 46");
}

TEST(Flight, ExplosionLinesComeFromTheUnseededGenerator) {
  auto run = run_flight("@0 x");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  const auto& t = run.trace;
  std::vector<std::string> colours, lines;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].name == "Random" && t[i].args == std::vector<std::string>{"256"}) {
      ASSERT_EQ(t[i + 1].name, "SetColor");
      colours.push_back(t[i + 1].args[0]);
    }
    if (t[i].name == "Line" && t[i].args.size() == 4 && t[i].args[0] == "400" &&
        t[i].args[1] == "480")
      lines.push_back(args_of(t[i]));
  }
  ASSERT_EQ(colours.size(), 400u);
  ASSERT_EQ(lines.size(), 400u);
  const char* expected_colour[] = {"0", "51", "81"};
  const char* expected_line[] = {"400 480 21 602", "400 480 191 470", "400 480 113 260"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(colours[k], expected_colour[k]) << "explosion " << k + 1;
    EXPECT_EQ(lines[k], expected_line[k]) << "explosion " << k + 1;
  }
}

// Both clearings leave nothing of sea, helicopter or boat: after the round
// the screen holds only the last explosion line, over the blue background.
TEST(Flight, EndPictureHoldsOnlyTheLastExplosionLine) {
  const ProgramRun run = run_headless("flight", "@0 x");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  auto lines = calls_named(run.trace, "Line");
  ASSERT_FALSE(lines.empty());
  const auto& last = lines.back();
  ASSERT_EQ(last.args.size(), 4u);
  ASSERT_EQ(last.args[0] + " " + last.args[1], "400 480");
  const double ex = std::stod(last.args[2]), ey = std::stod(last.args[3]);

  Snapshot s = run.picture();
  ASSERT_EQ(s.width, 640);
  ASSERT_GE(s.palette.size(), 16u);
  EXPECT_EQ(s.palette[0], (std::array<std::uint8_t, 3>{0, 0, 170}));
  // Distance of a pixel from the segment (400, 480)-(ex, ey).
  auto distance = [&](double x, double y) {
    const double dx = ex - 400, dy = ey - 480;
    double u = ((x - 400) * dx + (y - 480) * dy) / (dx * dx + dy * dy);
    u = std::clamp(u, 0.0, 1.0);
    return std::hypot(x - (400 + u * dx), y - (480 + u * dy));
  };
  int lit = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (s.at(x, y) == 0) continue;
      ++lit;
      ASSERT_LE(distance(x, y), 2.5) << "pixel (" << x << ", " << y << ") off the last line";
    }
  EXPECT_GT(lit, 0);
}

TEST(Flight, KeyArrivingInSecondRoundEndsAfterThatRound) {
  // Where the first round ends on the run's clock, under the period costs.
  auto first = run_flight("@1s x", "headless", "period");
  ASSERT_EQ(first.result.exit_code, 0) << first.result.err;
  auto first_polls = calls_named(first.trace, "KeyPressed");
  ASSERT_EQ(first_polls.size(), 1u);
  double round_end = first_polls[0].clock_ms;
  ASSERT_GT(round_end, 1000.0) << "the key must come during the first round";

  auto run = run_flight("@" + std::to_string(static_cast<long>(round_end) + 100) + "ms x",
                        "headless", "period");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  const auto& t = run.trace;
  auto polls = calls_named(t, "KeyPressed");
  ASSERT_EQ(polls.size(), 2u);
  EXPECT_EQ(polls[0].results, std::vector<std::string>{"false"});
  EXPECT_EQ(polls[1].results, std::vector<std::string>{"true"});
  EXPECT_EQ(frames_before(t, index_of(t, "KeyPressed")), 700);
  EXPECT_EQ(frames_before(t, t.size()), 1400);
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ(t[t.size() - 2].name, "ReadKey");
  EXPECT_EQ(t[t.size() - 2].results, std::vector<std::string>{"120"});

  // The boat is back for frames 1-300 of the second round, and the random
  // sequence goes on: x before y, every draw in order.
  int hulls = 0;
  Generator g;
  std::vector<std::uint16_t> bounds = {256, 700, 700};
  std::size_t draws = 0;
  for (const auto& c : t) {
    if (c.name == "Line" && args_of(c) == "360 450 430 450") ++hulls;
    if (c.name != "Random") continue;
    std::uint16_t n = bounds[draws % 3];
    ASSERT_EQ(c.args, std::vector<std::string>{std::to_string(n)}) << c.line;
    ASSERT_EQ(c.results, std::vector<std::string>{std::to_string(g.next(n))}) << c.line;
    ++draws;
  }
  EXPECT_EQ(hulls, 600);
  EXPECT_EQ(draws, 2400u);
}

TEST(Flight, FailedStartShowsTheMessageAndWaitsForAKey) {
  auto run = run_flight("@0 x", "none");
  EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
  EXPECT_NE(run.result.out.find("Graphics hardware not detected"), std::string::npos)
      << run.result.out;
  std::vector<std::string> names;
  for (const auto& c : run.trace) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"InitGraph", "GraphResult", "GraphErrorMsg", "WriteLn",
                                             "ReadKey", "CloseGraph"}));
  ASSERT_EQ(run.trace.size(), 6u);
  EXPECT_EQ(run.trace[1].results, std::vector<std::string>{"-2"});
  EXPECT_EQ(run.trace[4].results, std::vector<std::string>{"120"});
}

}  // namespace
}  // namespace vga16::testing
