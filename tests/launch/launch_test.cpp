// launch run headless: the unseeded stars, one per main-loop pass; the
// rocket's 401 steps in pass 100; the fills of a frame; the ship and rocket
// leaving no trail; the final picture; the run's length on the period clock
// and the end without a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/headless_run.hpp"
#include "support/pixel_checks.hpp"

namespace vga16::testing {
namespace {

constexpr int kPasses = 631;                         // ShipX 0 to 630
constexpr int kLaunchPass = 100;                     // where the ship stops for the launch
constexpr int kLaunchSteps = 401;                    // Lift 0 to 400
constexpr int kFrames = kPasses - 1 + kLaunchSteps;  // one sea bar each

// A headless run on the program's own clock unless `settings` name a speed.
ProgramRun run_launch(Settings settings = {}) {
  settings.try_emplace("VGA16_SPEED", "");
  return run_headless("launch", "", settings);
}

// The whole run on the default clock, which is the period one, shared by the
// tests that only look at it. It has keys to ignore and a stop time it must
// never reach.
const std::map<std::string, std::string> kWholeRunSettings = {{"VGA16_KEYS", "@0 x Enter"},
                                                              {"VGA16_UNTIL", "60s"}};
const ProgramRun& whole_run() {
  static const ProgramRun run = run_launch(kWholeRunSettings);
  return run;
}

std::vector<int> ints_of(const TraceCall& c) {
  std::vector<int> v;
  for (const auto& a : c.args) v.push_back(std::stoi(a));
  return v;
}

// The generator as the console services define it, from its seed 0.
struct Generator {
  std::uint32_t seed = 0;
  std::uint16_t next(std::uint16_t n) {
    seed = seed * 134775813u + 1u;
    return static_cast<std::uint16_t>((static_cast<std::uint64_t>(seed) * n) >> 32);
  }
};

struct Star {
  int x, y;
};

std::vector<Star> stars_of(const std::vector<TraceCall>& trace) {
  std::vector<Star> stars;
  for (const auto& c : calls_named(trace, "PutPixel")) {
    auto v = ints_of(c);
    stars.push_back({v[0], v[1]});
  }
  return stars;
}

// The hull's middle rectangle, (x, 350)-(x + 120, 420), gives ShipX.
bool is_hull(const std::vector<int>& r) {
  return r.size() == 4 && r[1] == 350 && r[3] == 420 && r[2] - r[0] == 120;
}
// The rocket body, (x + 150, 310 - L)-(x + 170, 350 - L), gives ShipX and Lift.
bool is_rocket_body(const std::vector<int>& r) {
  return r.size() == 4 && r[2] - r[0] == 20 && r[3] - r[1] == 40;
}

// One DrawShip/EraseShip pair: the calls up to and including its sea bar.
struct Frame {
  std::vector<TraceCall> calls;
};

// The frames follow the moon, which is done before the first star.
std::vector<Frame> frames_of(const std::vector<TraceCall>& trace) {
  std::vector<Frame> frames;
  Frame current;
  bool moon_done = false;
  for (const auto& c : trace) {
    if (c.name == "PutPixel" || c.name == "Random") {
      moon_done = true;
      continue;
    }
    if (!moon_done) continue;
    current.calls.push_back(c);
    if (c.name == "Bar") {
      frames.push_back(current);
      current = {};
    }
  }
  return frames;
}

TEST(LaunchStars, ComeFromTheUnseededGeneratorOnePerPass) {
  const auto& run = whole_run();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  const auto& t = run.trace;
  EXPECT_TRUE(calls_named(t, "Randomize").empty());

  auto stars = stars_of(t);
  ASSERT_EQ(stars.size(), static_cast<std::size_t>(kPasses));
  struct Known {
    int index, x, y;
  };
  for (const Known& k : {Known{0, 0, 7}, Known{1, 551, 50}, Known{2, 174, 167}, Known{3, 203, 40},
                         Known{kPasses - 1, 222, 59}}) {
    EXPECT_EQ(stars[k.index].x, k.x) << "star " << k.index;
    EXPECT_EQ(stars[k.index].y, k.y) << "star " << k.index;
  }

  // Every star is the x draw, then the y draw, of the generator's sequence,
  // in yellow; nothing else draws random numbers.
  Generator g;
  auto randoms = calls_named(t, "Random");
  ASSERT_EQ(randoms.size(), 2u * kPasses);
  auto pixels = calls_named(t, "PutPixel");
  for (int i = 0; i < kPasses; ++i) {
    const auto& rx = randoms[2 * i];
    const auto& ry = randoms[2 * i + 1];
    ASSERT_EQ(rx.args, std::vector<std::string>{"640"}) << rx.line;
    ASSERT_EQ(ry.args, std::vector<std::string>{"250"}) << ry.line;
    std::uint16_t x = g.next(640), y = g.next(250);
    ASSERT_EQ(rx.results, std::vector<std::string>{std::to_string(x)}) << rx.line;
    ASSERT_EQ(ry.results, std::vector<std::string>{std::to_string(y)}) << ry.line;
    ASSERT_EQ(ints_of(pixels[i]), (std::vector<int>{x, y, 14})) << pixels[i].line;
  }

  // Between one star and the next: one frame, or the whole launch after the
  // star of pass 100.
  std::vector<int> frames_after_star;
  for (const auto& c : t) {
    if (c.name == "PutPixel") frames_after_star.push_back(0);
    if (c.name == "Bar" && !frames_after_star.empty()) ++frames_after_star.back();
  }
  ASSERT_EQ(frames_after_star.size(), static_cast<std::size_t>(kPasses));
  for (int pass = 0; pass < kPasses; ++pass)
    EXPECT_EQ(frames_after_star[pass], pass == kLaunchPass ? kLaunchSteps : 1) << "pass " << pass;
}

TEST(LaunchRocket, RisesAPixelAStepAtShipXHundredAndStaysAboveTheScreen) {
  const auto& t = whole_run().trace;
  // Where the rocket body should stand in each frame: ShipX and Lift.
  std::vector<std::vector<int>> expected;
  for (int x = 0; x < kPasses; ++x) {
    if (x == kLaunchPass) {
      for (int lift = 0; lift < kLaunchSteps; ++lift)
        expected.push_back({x + 150, 310 - lift, x + 170, 350 - lift});
    } else {
      const int lift = x < kLaunchPass ? 0 : 400;
      expected.push_back({x + 150, 310 - lift, x + 170, 350 - lift});
    }
  }
  // Drawn by DrawShip, then the same again by EraseShip.
  std::vector<std::vector<int>> bodies, hulls;
  for (const auto& c : calls_named(t, "Rectangle")) {
    auto r = ints_of(c);
    if (is_rocket_body(r)) bodies.push_back(r);
    if (is_hull(r)) hulls.push_back(r);
  }
  ASSERT_EQ(bodies.size(), 2u * kFrames);
  ASSERT_EQ(hulls.size(), 2u * kFrames);
  for (int f = 0; f < kFrames; ++f) {
    ASSERT_EQ(bodies[2 * f], expected[f]) << "frame " << f;
    ASSERT_EQ(bodies[2 * f + 1], expected[f]) << "frame " << f;
    ASSERT_EQ(hulls[2 * f][0], expected[f][0] - 150) << "frame " << f;
  }
}

TEST(LaunchFrame, DrawsWhiteFillsFromItsSeedsAndErasesInBlack) {
  const auto& t = whole_run().trace;
  auto frames = frames_of(t);
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(kFrames));

  struct Case {
    const char* what;
    int frame, x, lift;
  };
  const Case cases[] = {
      {"first frame", 0, 0, 0},
      {"launch, rocket on deck", kLaunchPass, kLaunchPass, 0},
      {"launch, last step", kLaunchPass + 400, kLaunchPass, 400},
      {"last frame", kFrames - 1, 630, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& calls = frames[c.frame].calls;
    // (fill colour in force, seed x, seed y, border) of every flood fill.
    std::vector<std::vector<int>> fills;
    int fill_colour = -1;
    std::vector<std::string> draw_outlines, erase_outlines;
    int outline_colour = -1;
    std::vector<std::string>* outlines = nullptr;
    for (const auto& call : calls) {
      if (call.name == "SetColor") {
        outline_colour = ints_of(call)[0];
        outlines = outline_colour == 15 ? &draw_outlines : &erase_outlines;
      } else if (call.name == "SetFillStyle") {
        ASSERT_EQ(ints_of(call)[0], 1) << call.line;
        fill_colour = ints_of(call)[1];
      } else if (call.name == "FloodFill") {
        ASSERT_EQ(outline_colour, 15) << "EraseShip fills nothing: " << call.line;
        auto v = ints_of(call);
        fills.push_back({fill_colour, v[0], v[1], v[2]});
      } else if (call.name != "Bar") {
        ASSERT_NE(outlines, nullptr) << call.line;
        outlines->push_back(call.line.substr(call.line.find(' ') + 1));
      }
    }
    const int x = c.x, L = c.lift;
    const std::vector<std::vector<int>> expected_fills = {
        {14, x + 151, 312 - L, 15}, {4, x + 162, 305 - L, 15}, {4, x + 1, 355, 15},
        {4, x - 1, 355, 15},        {4, x + 122, 355, 15},     {1, x + 40, 320, 15},
        {1, x + 80, 320, 15},       {7, x + 30, 305, 15},
    };
    EXPECT_EQ(fills, expected_fills);
    EXPECT_EQ(draw_outlines.size(), 14u);
    EXPECT_EQ(erase_outlines, draw_outlines);
    EXPECT_EQ(outline_colour, 0);
    EXPECT_EQ(fill_colour, 1);  // the sea's
    EXPECT_EQ(calls.back().name, "Bar");
    EXPECT_EQ(ints_of(calls.back()), (std::vector<int>{0, 420, 640, 480}));
  }
}

TEST(LaunchPicture, FinalPictureHoldsMoonStarsSeaAndTheFilledStern) {
  const auto& run = whole_run();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  auto p = run.picture();
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 480);

  // The sky: black but for the stars, the moon and nothing of the rocket.
  // The rocket's base line swept every row of columns 235-285, so the stars
  // placed there before the launch are black now.
  std::vector<std::uint8_t> sky(640 * 250, 0);
  auto stars = stars_of(run.trace);
  for (std::size_t i = 0; i < stars.size(); ++i) {
    const bool swept =
        i <= static_cast<std::size_t>(kLaunchPass) && stars[i].x >= 235 && stars[i].x <= 285;
    sky[stars[i].y * 640 + stars[i].x] = swept ? 0 : 14;
  }
  int swept_stars = 0;
  for (std::size_t i = 0; i <= static_cast<std::size_t>(kLaunchPass); ++i)
    swept_stars += stars[i].x >= 235 && stars[i].x <= 285;
  ASSERT_GT(swept_stars, 0) << "the run must have stars on the rocket's path";
  for (int y = 0; y < 250; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool moon_box = x >= 110 && x <= 190 && y >= 60 && y <= 140;
      if (moon_box && sky[y * 640 + x] == 0) continue;
      ASSERT_EQ(p.at(x, y), sky[y * 640 + x]) << "sky at (" << x << ", " << y << ")";
    }

  // The moon: a yellow disc with a white rim.
  const PixelExpectation moon[] = {
      {150, 100, 14, "moon"},
      {152, 102, 14, "moon"},
      {120, 90, 14, "moon"},
      {150, 60, 15, "moon's rim"},
      {110, 100, 15, "moon's rim"},
      {190, 100, 15, "moon's rim"},
      {150, 140, 15, "moon's rim"},
      {112, 62, 0, "outside the moon"},
      {188, 138, 0, "outside the moon"},
  };
  expect_pixels(p, moon);

  // Between the sky and the sea only the stern triangle from x 580 and the
  // first columns of the hull, red, with black seams where the outlines were.
  for (int y = 250; y < 420; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint8_t v = p.at(x, y);
      if (x >= 580 && y > 350) {
        ASSERT_TRUE(v == 0 || v == 4) << "ship at (" << x << ", " << y << ") is " << int(v);
      } else {
        ASSERT_EQ(v, 0) << "at (" << x << ", " << y << ")";
      }
    }
  for (int y = 351; y < 420; ++y) {
    // Stern: one red run from just right of the line (580, 350)-(630, 420) to
    // x 629; then the hull's left side in black; then the hull, red.
    int first_red = 580;
    while (first_red < 630 && p.at(first_red, y) == 0) ++first_red;
    const double stern_line = 580 + (y - 350) * 50.0 / 70.0;
    EXPECT_NEAR(first_red, stern_line + 1, 1.0) << "row " << y;
    for (int x = first_red; x < 630; ++x) ASSERT_EQ(p.at(x, y), 4) << "(" << x << ", " << y << ")";
    EXPECT_EQ(p.at(630, y), 0) << "hull's left side, row " << y;
    for (int x = 631; x < 640; ++x) ASSERT_EQ(p.at(x, y), 4) << "(" << x << ", " << y << ")";
  }

  // The sea, repainted last.
  for (int y = 420; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(p.at(x, y), 1) << "sea at (" << x << ", " << y << ")";
}

// Runs stopped part-way on the period clock show the ship or rocket where
// the trace says they are, and nothing behind them.
TEST(LaunchPicture, MovingShipAndRisingRocketLeaveNoTrail) {
  // Where the frames begin on the run's clock, from the whole run.
  const auto& whole = whole_run();
  ASSERT_EQ(whole.result.exit_code, 0) << whole.result.err;
  std::vector<double> frame_start;
  bool frame_open = false;
  for (const auto& c : whole.trace) {
    if (!frame_open && c.name == "Rectangle") {
      frame_start.push_back(c.clock_ms);
      frame_open = true;
    }
    if (c.name == "Bar") frame_open = false;
  }
  ASSERT_EQ(frame_start.size(), static_cast<std::size_t>(kFrames));

  struct Case {
    const char* what;
    int frame;
    bool launching;
  };
  const Case cases[] = {
      {"sailing to the launch", 60, false},
      {"rocket low", kLaunchPass + 120, true},
      {"rocket high", kLaunchPass + 220, true},
      {"sailing on", kLaunchSteps + 400, false},
  };
  auto stars = stars_of(whole.trace);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Part-way through the frame's outlines.
    const double stop = (frame_start[c.frame] + frame_start[c.frame + 1]) / 2;
    auto run = run_launch({{"VGA16_UNTIL", std::to_string(stop)}});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    auto p = run.picture();
    std::vector<int> hull, body;
    for (const auto& call : calls_named(run.trace, "Rectangle")) {
      auto r = ints_of(call);
      if (is_hull(r)) hull = r;
      if (is_rocket_body(r)) body = r;
    }
    ASSERT_FALSE(hull.empty());
    const int x = hull[0];
    const int lift = body.empty() ? 0 : 310 - body[1];
    if (c.launching) {
      ASSERT_EQ(x, kLaunchPass);
      ASSERT_GT(lift, 0);
      EXPECT_EQ(p.at(260, 330 - lift), 14) << "rocket body at Lift " << lift;
      // Below the rocket its column band is black down to the deck; above
      // it the stars are still there.
      for (int y = std::max(0, 352 - lift); y < 350; ++y)
        for (int bx = 235; bx <= 285; ++bx)
          ASSERT_EQ(p.at(bx, y), 0) << "below the rocket at (" << bx << ", " << y << ")";
      int stars_above = 0;
      for (std::size_t i = 0; i <= static_cast<std::size_t>(kLaunchPass); ++i)
        if (stars[i].x >= 235 && stars[i].x <= 285 && stars[i].y < 289 - lift) {
          EXPECT_EQ(p.at(stars[i].x, stars[i].y), 14) << "star " << i << " above the rocket";
          ++stars_above;
        }
      EXPECT_GT(stars_above, 0);
    } else {
      ASSERT_NE(x, kLaunchPass);
      EXPECT_EQ(p.at(x + 60, 400), 4) << "hull at ShipX " << x;
      // Rows of the ship: anything not black lies within this frame's ship
      // or the last one's.
      for (int y = 250; y < 420; ++y)
        for (int px = 0; px < 640; ++px)
          if (px < x - 51 || px > x + 200) {
            ASSERT_EQ(p.at(px, y), 0)
                << "behind or ahead of ShipX " << x << " at (" << px << ", " << y << ")";
          }
    }
  }
}

TEST(LaunchRun, EndsRightAfterTheLastFrameWithoutAKeyOrClosing) {
  // The keys are never looked at; the run ends by itself, with no note.
  const auto& run = whole_run();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  EXPECT_EQ(run.result.err, "");
  const auto& t = run.trace;
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.front().line.substr(t.front().line.find(' ') + 1),
            "InitGraph 0 0 \"c:\\\\bp\\\\bgi\\\\\" = 9 2");
  for (const char* name : {"KeyPressed", "ReadKey", "ReadLn", "CloseGraph", "Delay", "GraphResult"})
    EXPECT_TRUE(calls_named(t, name).empty()) << name;
  EXPECT_EQ(t.back().name, "Bar");
  EXPECT_EQ(calls_named(t, "Bar").size(), static_cast<std::size_t>(kFrames));
}

TEST(LaunchRun, TakesFifteenToSixtySecondsOnThePeriodClock) {
  // The whole run, on the default clock, reached its last frame before the
  // 60 s stop (no note on standard error) and began it after 15 s.
  const auto& run = whole_run();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  EXPECT_EQ(run.result.err, "") << "stopped at 60 s";
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.back().name, "Bar");
  EXPECT_GT(run.trace.back().clock_ms, 15000.0);

  // The period costs are the default: naming them changes nothing.
  auto settings = kWholeRunSettings;
  settings["VGA16_SPEED"] = "period";
  auto period = run_launch(settings);
  ASSERT_EQ(period.result.exit_code, 0) << period.result.err;
  ASSERT_EQ(period.trace.size(), run.trace.size());
  for (std::size_t i = 0; i < run.trace.size(); ++i)
    ASSERT_EQ(period.trace[i].line, run.trace[i].line);
}

TEST(LaunchRun, FailedStartStopsAtTheFirstDrawing) {
  auto run = run_launch({{"VGA16_VIDEO", "none"}});
  EXPECT_EQ(run.result.exit_code, 1);
  EXPECT_EQ(run.result.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
  ASSERT_EQ(run.trace.size(), 1u);
  EXPECT_EQ(run.trace[0].name, "InitGraph");
}

}  // namespace
}  // namespace vga16::testing
