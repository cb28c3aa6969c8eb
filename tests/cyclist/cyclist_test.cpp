// cyclist run headless: 540 frames of the ride with turning spokes, the apple
// that falls on its parabola and stays, what the white erasing leaves on the
// ground and at the hubs, the last cyclist left standing, and the final wait.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/headless_run.hpp"
#include "support/pixel_checks.hpp"
#include "support/trace_text.hpp"

namespace vga16::testing {
namespace {

// A headless run; `extra` adds to or overrides the settings. Its files are
// removed afterwards.
KeptRun run_cyclist(const Settings& extra = {}) {
  return keep_and_remove(run_headless("cyclist", "", extra));
}

// One frame of the ride: the calls of its drawing pass (up to its Delay) and
// of its erasing pass (after it), with the colour each call is made in.
struct Call {
  const TraceCall* call;
  std::string colour;
};
struct Frame {
  std::vector<Call> drawing, erasing;
};

std::vector<Frame> frames_of(const std::vector<TraceCall>& t) {
  std::vector<Frame> frames;
  std::string colour;
  bool riding = false, erasing = false;
  for (const auto& c : t) {
    if (c.name == "SetColor") colour = c.args.at(0);
    // Every drawing pass opens with the wheels' colour 8.
    if (c.name == "SetColor" && colour == "8" && (!riding || erasing)) {
      frames.emplace_back();
      riding = true;
      erasing = false;
    }
    if (!riding) continue;
    if (c.name == "Delay") {
      erasing = true;
      continue;
    }
    (erasing ? frames.back().erasing : frames.back().drawing).push_back({&c, colour});
  }
  return frames;
}

std::vector<const Call*> named(const std::vector<Call>& calls, const std::string& name) {
  std::vector<const Call*> out;
  for (const auto& c : calls)
    if (c.call->name == name) out.push_back(&c);
  return out;
}

TEST(Cyclist, RideHas540FramesWithTurningSpokes) {
  auto run = run_cyclist();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  auto frames = frames_of(run.trace);
  ASSERT_EQ(frames.size(), 540u);
  auto delays = calls_named(run.trace, "Delay");
  ASSERT_EQ(delays.size(), 540u);
  for (const auto& d : delays) ASSERT_EQ(args_of(d), "50") << d.line;

  for (std::size_t f = 0; f < frames.size(); ++f) {
    const int x = 50 + static_cast<int>(f);
    auto hubs = named(frames[f].drawing, "PieSlice");
    ASSERT_EQ(hubs.size(), 2u) << "frame " << x;
    EXPECT_EQ(args_of(*hubs[0]->call), std::to_string(x) + " 350 0 360 4");
    EXPECT_EQ(args_of(*hubs[1]->call), std::to_string(x - 160) + " 350 0 360 4");
    // Every frame but the last is erased, wheels, frame and rider alike, in 15.
    if (f + 1 < frames.size()) {
      ASSERT_FALSE(frames[f].erasing.empty()) << "frame " << x;
      for (const auto& c : frames[f].erasing)
        if (c.call->name == "Line" || c.call->name == "Circle" || c.call->name == "Arc") {
          ASSERT_EQ(c.colour, "15") << c.call->line;
        }
    }
  }
  // The last cyclist stays: after its delay only the end test and the wait.
  std::vector<std::string> after_last;
  for (const auto& c : frames.back().erasing) after_last.push_back(c.call->name);
  EXPECT_EQ(after_last, (std::vector<std::string>{"GetMaxX", "KeyPressed"}));

  // A spoke's outer end, worked out by hand: angle 0 points up, 45 is half
  // way to the right; the last frame has turned 539 degrees.
  struct Spoke {
    int frame_x;
    std::size_t spoke;  // 0-7 of the front wheel
    const char* line;
  };
  for (const Spoke& s : {Spoke{50, 0, "50 320 50 350"}, Spoke{50, 1, "71 329 50 350"},
                         Spoke{50, 2, "80 350 50 350"}, Spoke{51, 0, "52 320 51 350"},
                         Spoke{589, 0, "590 380 589 350"}, Spoke{589, 2, "559 351 589 350"}}) {
    auto lines = named(frames[s.frame_x - 50].drawing, "Line");
    ASSERT_GT(lines.size(), s.spoke);
    EXPECT_EQ(args_of(*lines[s.spoke]->call), s.line) << "frame " << s.frame_x;
  }
}

TEST(Cyclist, AppleFallsOnItsParabolaAndStaysOnTheGround) {
  auto run = run_cyclist();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  auto frames = frames_of(run.trace);
  ASSERT_EQ(frames.size(), 540u);

  // Apple circles: radius 14 away from the rider's head (y 206, x - 90).
  auto apples = [](const std::vector<Call>& calls, int frame_x) {
    std::vector<std::string> out;
    for (const auto& c : calls) {
      if (c.call->name != "Circle" || c.call->args.at(2) != "14") continue;
      if (c.call->args[0] == std::to_string(frame_x - 90) && c.call->args[1] == "206") continue;
      out.push_back(c.colour + ": " + args_of(*c.call));
    }
    return out;
  };
  std::vector<std::string> falling;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    const int x = 50 + static_cast<int>(f);
    auto drawn = apples(frames[f].drawing, x);
    auto erased = apples(frames[f].erasing, x);
    if (x < 258 || x > 391) {
      EXPECT_TRUE(drawn.empty() && erased.empty()) << "frame " << x;
      continue;
    }
    const int k = x - 258;
    const std::string at =
        std::to_string(200 + k) + " " + std::to_string(std::lround(k * k * 0.01 + 190.0)) + " 14";
    std::vector<std::string> expect_drawn = {"4: " + at};
    if (x == 258) expect_drawn.insert(expect_drawn.begin(), "15: 200 190 14");
    EXPECT_EQ(drawn, expect_drawn) << "frame " << x;
    // Erased one frame fewer than drawn: the landed apple stays.
    EXPECT_EQ(erased, x <= 390 ? std::vector<std::string>{"15: " + at} : std::vector<std::string>{})
        << "frame " << x;
    falling.push_back(at);
  }
  ASSERT_EQ(falling.size(), 134u);
  struct Worked {
    std::size_t k;
    const char* at;
  };
  for (const Worked& w :
       {Worked{0, "200 190 14"}, Worked{1, "201 190 14"}, Worked{50, "250 215 14"},
        Worked{100, "300 290 14"}, Worked{132, "332 364 14"}, Worked{133, "333 367 14"}})
    EXPECT_EQ(falling[w.k], w.at) << "step " << w.k;
}

TEST(Cyclist, FinalPictureShowsWhatTheRideLeftBehind) {
  auto run = run_cyclist();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  ASSERT_TRUE(run.snapshot);
  const Snapshot& s = *run.snapshot;
  ASSERT_EQ(s.width, 640);
  ASSERT_GE(s.palette.size(), 16u);
  EXPECT_EQ(s.palette[0], (std::array<std::uint8_t, 3>{255, 255, 255}));

  const PixelExpectation pixels[] = {
      {70, 60, 14, "sun, filled"},
      {70, 30, 14, "sun's rim"},
      {30, 60, 0, "sky left of the sun"},
      {186, 190, 15, "hanging apple, erased when it fell"},
      {333, 381, 4, "landed apple's lowest row, on the ground"},
      {589, 320, 8, "last front rim, top"},
      {589, 380, 8, "last front rim, on the ground's top row"},
      {429, 380, 8, "last rear rim, on the ground's top row"},
      {470, 350, 4, "last chain stay"},
      {499, 192, 1, "last rider's head, top"},
      {509, 214, 1, "last rider's mouth"},
      {505, 202, 1, "last rider's eye"},
  };
  expect_pixels(s, pixels);

  // The hubs of the last cyclist are filled blue.
  for (int hub : {589, 429}) {
    int blue = 0;
    for (int y = 347; y <= 353; ++y)
      for (int x = hub - 3; x <= hub + 3; ++x) blue += s.at(x, y) == 1;
    EXPECT_GT(blue, 0) << "hub at " << hub;
  }

  // Row 380 is the ground's top row and the wheels' lowest: the erased wheels
  // left it white along their path; beyond the last front wheel it is grey.
  for (int x = 0; x <= 420; ++x) ASSERT_EQ(s.at(x, 380), 15) << "row 380, x " << x;
  for (int x = 620; x <= 639; ++x) ASSERT_EQ(s.at(x, 380), 7) << "row 380, x " << x;
  // Below it the ground is grey, but for the apple's lowest row.
  for (int y = 381; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (y == 381 && x >= 319 && x <= 347 && s.at(x, y) == 4) continue;
      ASSERT_EQ(s.at(x, y), 7) << "ground (" << x << ", " << y << ")";
    }
}

TEST(Cyclist, ErasingPassFillsTheHubsBlueToo) {
  auto run = run_cyclist();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  auto frames = frames_of(run.trace);
  ASSERT_EQ(frames.size(), 540u);
  for (std::size_t f = 0; f + 1 < frames.size(); ++f) {
    std::string fill;
    int hubs = 0;
    for (const auto& c : frames[f].erasing) {
      if (c.call->name == "SetFillStyle") fill = args_of(*c.call);
      if (c.call->name != "PieSlice") continue;
      ++hubs;
      ASSERT_EQ(fill, "1 1") << c.call->line;
      ASSERT_EQ(c.colour, "15") << c.call->line;
    }
    ASSERT_EQ(hubs, 2) << "frame " << 50 + f;
  }
}

// A full-circle hub shows no radius line: stopped while the front hub stands
// at x 72 (turned 22 degrees, so no spoke runs along 3 o'clock), the hub's
// pixels right of its centre are blue, not the outline's grey.
TEST(Cyclist, FullCircleHubHasNoRadiusLine) {
  auto run = run_cyclist({{"VGA16_UNTIL", "1125"}});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  auto hubs = calls_named(run.trace, "PieSlice");
  ASSERT_FALSE(hubs.empty());
  ASSERT_EQ(args_of(hubs.back()), "-88 350 0 360 4");
  ASSERT_EQ(args_of(hubs[hubs.size() - 2]), "72 350 0 360 4");
  ASSERT_TRUE(run.snapshot);
  const Snapshot& s = *run.snapshot;
  ASSERT_EQ(s.width, 640);
  EXPECT_EQ(s.at(74, 350), 1);
  EXPECT_EQ(s.at(75, 350), 1);
  EXPECT_EQ(s.at(76, 350), 8);  // the hub's outline
}

TEST(Cyclist, KeyDuringTheRideEndsItAfterTheLastFrameUnread) {
  auto run = run_cyclist({{"VGA16_KEYS", "@5s x"}});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  const auto& t = run.trace;
  EXPECT_EQ(calls_named(t, "Delay").size(), 540u);
  auto polls = calls_named(t, "KeyPressed");
  ASSERT_EQ(polls.size(), 1u);
  EXPECT_EQ(polls[0].results, std::vector<std::string>{"true"});
  EXPECT_EQ(t.back().name, "KeyPressed");
  EXPECT_TRUE(calls_named(t, "ReadKey").empty());
  EXPECT_TRUE(calls_named(t, "CloseGraph").empty());
}

TEST(Cyclist, FailedStartStopsAtTheFirstDrawing) {
  auto run = run_cyclist({{"VGA16_VIDEO", "none"}});
  EXPECT_EQ(run.result.exit_code, 1) << run.result.err;
  EXPECT_EQ(run.result.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
  EXPECT_TRUE(calls_named(run.trace, "Circle").empty());
  EXPECT_TRUE(calls_named(run.trace, "Delay").empty());
}

}  // namespace
}  // namespace vga16::testing
