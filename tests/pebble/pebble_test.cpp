// pebble run headless: the stone's path through its three phases, the black
// erase circles over the pond, the ripple steps each wiped by the pond, the
// raised arm at the end and the final key.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/headless_run.hpp"
#include "support/pixel_checks.hpp"
#include "support/trace_text.hpp"

namespace vga16::testing {
namespace {

// Phase starts on the run's clock under VGA16_SPEED=fast, where only the
// delays move it: 8 swing frames and 56 rising frames of 20 ms, 121 falling
// frames of 20 ms, then eight ripple steps of 90 + 80 + 50 ms.
constexpr int kRiseStart = 8 * 20;
constexpr int kFallStart = kRiseStart + 56 * 20;
constexpr int kRipplesStart = kFallStart + 121 * 20;
constexpr int kRippleStep = 90 + 80 + 50;
constexpr int kEnd = kRipplesStart + 8 * kRippleStep;

// A headless run; `extra` adds to or overrides the settings. Its files are
// removed afterwards.
KeptRun run_pebble(const Settings& extra = {}) {
  return keep_and_remove(run_headless("pebble", "", extra));
}

Snapshot snapshot_at(int ms) {
  auto run = run_pebble({{"VGA16_UNTIL", std::to_string(ms)}, {"VGA16_TRACE", ""}});
  EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
  if (!run.snapshot) throw std::runtime_error("no snapshot at " + std::to_string(ms));
  return *run.snapshot;
}

const KeptRun& whole_run() {
  static const KeptRun run = run_pebble({{"VGA16_KEYS", "@2s x"}});
  return run;
}

// The stone's circles of radius 4, in order, with the colour they were
// drawn in.
struct StoneCircle {
  double clock_ms;
  int colour;
  std::string at;
};
std::vector<StoneCircle> stone_circles(const std::vector<TraceCall>& t) {
  std::vector<StoneCircle> out;
  int colour = 15;
  for (const auto& c : t) {
    if (c.name == "SetColor") colour = std::stoi(c.args[0]);
    if (c.name == "Circle" && c.args.size() == 3 && c.args[2] == "4")
      out.push_back({c.clock_ms, colour, c.args[0] + " " + c.args[1]});
  }
  return out;
}

std::pair<int, int> xy(const std::string& at) {
  auto space = at.find(' ');
  return {std::stoi(at.substr(0, space)), std::stoi(at.substr(space + 1))};
}

TEST(Pebble, StoneReachesEachPhaseEndAndTheNextPhaseStartsThere) {
  const auto& t = whole_run().trace;
  ASSERT_EQ(whole_run().result.exit_code, 0) << whole_run().result.err;
  auto circles = stone_circles(t);
  ASSERT_FALSE(circles.empty());
  // The stone in the hand, drawn with the figure.
  EXPECT_EQ(circles.front().colour, 15);
  EXPECT_EQ(circles.front().at, "110 207");
  EXPECT_DOUBLE_EQ(circles.front().clock_ms, 0.0);

  struct Phase {
    const char* name;
    double from, to;  // from the phase's first drawing to the next one's
    std::string first, last;
    std::size_t drawn;
    int dy;  // the stone moves one pixel right and dy down per frame
  };
  const Phase phases[] = {
      {"swing", 0, kRiseStart, "110 207", "117 200", 8, -1},
      {"rise", kRiseStart, kFallStart, "117 200", "172 145", 56, -1},
      {"fall", kFallStart, kRipplesStart, "172 145", "292 265", 121, 1},
  };
  for (const Phase& p : phases) {
    std::vector<std::string> white, black;
    for (std::size_t i = 1; i < circles.size(); ++i) {
      const auto& c = circles[i];
      if (c.clock_ms < p.from || c.clock_ms >= p.to) continue;
      ASSERT_TRUE(c.colour == 15 || c.colour == 0) << p.name << ": colour " << c.colour;
      (c.colour == 15 ? white : black).push_back(c.at);
    }
    ASSERT_EQ(white.size(), p.drawn) << p.name;
    EXPECT_EQ(white.front(), p.first) << p.name;
    EXPECT_EQ(white.back(), p.last) << p.name;
    // Every position but the last is erased again.
    EXPECT_EQ(black, std::vector<std::string>(white.begin(), white.end() - 1)) << p.name;
    for (std::size_t k = 0; k + 1 < white.size(); ++k) {
      auto [x, y] = xy(white[k]);
      auto [nx, ny] = xy(white[k + 1]);
      ASSERT_EQ(nx - x, 1) << p.name << " frame " << k;
      ASSERT_EQ(ny - y, p.dy) << p.name << " frame " << k;
    }
  }
  // Nothing after the fall draws a stone circle: the ripples' stone is an arc.
  EXPECT_EQ(circles.back().at, "292 265");
}

TEST(Pebble, StoneOnTheScreenAtThePhaseEnds) {
  struct Probe {
    int x, y, colour;
  };
  struct Case {
    const char* when;
    int clock_ms;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      // The swing's last frame: stone at (117, 200), the one before erased.
      {"end of swing", kRiseStart - 10, {{121, 200, 15}, {117, 196, 15}, {116, 197, 0}}},
      // Highest point (172, 145); the previous position (171, 146) erased.
      {"top of the rise", kFallStart - 10, {{176, 145, 15}, {172, 141, 15}, {167, 146, 0}}},
      // The fall's first frame erased the top position.
      {"first fall frame",
       kFallStart + 20 + 10,
       {{177, 146, 15}, {173, 150, 15}, {168, 145, 0}, {172, 141, 0}}},
      // Over the pond the previous frame's erase circle stays black on it.
      {"fall over the pond",
       kFallStart + 110 * 20 + 10,
       {{286, 255, 15}, {277, 254, 0}, {281, 258, 0}, {270, 290, 11}}},
      // The stone at (292, 265), inside the pond.
      {"last fall frame",
       kFallStart + 120 * 20 + 10,
       {{296, 265, 15}, {292, 261, 15}, {287, 264, 0}}},
      // The pond covered that last stone without an erase of its own.
      {"first ripple", kRipplesStart + 45, {{296, 265, 11}, {292, 261, 11}, {287, 264, 11}}},
  };
  for (const Case& c : cases) {
    auto s = snapshot_at(c.clock_ms);
    for (const Probe& p : c.probes)
      EXPECT_EQ(s.at(p.x, p.y), p.colour) << c.when << " at " << p.x << "," << p.y;
  }
}

TEST(Pebble, RippleStepsAreDrawnAndWipedEachTime) {
  // The untouched pond and its surroundings, before the stone comes near.
  const Snapshot reference = snapshot_at(kRiseStart + 200);
  const int left = 110, right = 430, top = 240, bottom = 340;
  int pond = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) pond += reference.at(x, y) == 11;
  ASSERT_GT(pond, 15000);  // about π · 150 · 40
  ASSERT_EQ(reference.at(270, 290), 11);
  ASSERT_EQ(reference.at(119, 290), 0);

  for (int k = 1; k <= 8; ++k) {
    // Late in step k: the arc, both ripples and the nine drops on the pond.
    auto busy = snapshot_at(kRipplesStart + (k - 1) * kRippleStep + 195);
    const int cx = 296 + k, cy = 270 + k;
    EXPECT_EQ(busy.at(cx, cy - (4 + k)), 3) << "inner ripple top, step " << k;
    EXPECT_EQ(busy.at(cx + 19 + 2 * k, cy), 3) << "outer ripple right, step " << k;
    EXPECT_EQ(busy.at(cx - 19 - 2 * k, cy), 3) << "outer ripple left, step " << k;
    EXPECT_EQ(busy.at(297 + k, 271 + k - 4), 15) << "sinking stone's top, step " << k;
    for (int dx = -1; dx <= 1; ++dx)
      EXPECT_NE(busy.at(297 + k + dx, 271 + k + 4), 15) << "sinking stone open below, step " << k;
    const std::pair<int, int> drops[] = {
        {300 - k, 275 - k}, {303 - k, 277 - k}, {297 - k, 273 - k},
        {306 + k, 276 - k}, {301 + k, 276 - k}, {302 - k, 273 - k},
        {304 + k, 276 - k}, {303 + k, 275 - k}, {301 + k, 273 - k}};
    for (auto [x, y] : drops) EXPECT_EQ(busy.at(x, y), 1) << "drop " << x << "," << y;

    // After step k the pond is clean: early in the next step only that
    // step's arc lies on it; after the eighth the pond is as it began.
    bool last = k == 8;
    auto after = last ? *whole_run().snapshot : snapshot_at(kRipplesStart + k * kRippleStep + 45);
    const int ax = 297 + k + 1, ay = 271 + k + 1;
    int arc = 0;
    std::string changed;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) {
        bool in_arc_box = !last && x >= ax - 4 && x <= ax + 4 && y >= ay - 4 && y <= ay + 4;
        if (in_arc_box) {
          arc += after.at(x, y) == 15;
        } else if (after.at(x, y) != reference.at(x, y) && changed.empty()) {
          changed = std::to_string(x) + "," + std::to_string(y);
        }
      }
    EXPECT_EQ(changed, "") << "after step " << k;
    if (!last) {
      EXPECT_GT(arc, 0) << "the next arc, after step " << k;
    }
  }
}

TEST(Pebble, RippleCallsOfTheFirstAndLastStep) {
  const auto& t = whole_run().trace;
  std::vector<std::string> arcs, ellipses;
  for (const auto& c : t) {
    if (c.name == "Arc") arcs.push_back(args_of(c));
    if (c.name == "Ellipse") ellipses.push_back(args_of(c));
  }
  ASSERT_EQ(arcs.size(), 8u);
  ASSERT_EQ(ellipses.size(), 16u);
  // The stone's arc opens 96 degrees at step 1 and 138 at step 8.
  EXPECT_EQ(arcs.front(), "298 272 318 582 4");
  EXPECT_EQ(arcs.back(), "305 279 339 561 4");
  EXPECT_EQ(ellipses[0], "297 271 0 360 16 5");
  EXPECT_EQ(ellipses[1], "297 271 0 360 21 10");
  EXPECT_EQ(ellipses[14], "304 278 0 360 23 12");
  EXPECT_EQ(ellipses[15], "304 278 0 360 35 24");
  // Each step is drawn at its own time, with the ripples in cyan.
  for (const auto& c : calls_named(t, "Arc")) {
    int k = std::stoi(c.args[0]) - 297;
    EXPECT_DOUBLE_EQ(c.clock_ms, kRipplesStart + (k - 1) * kRippleStep) << c.line;
  }
  std::vector<std::string> colours_before_ellipse;
  for (std::size_t i = 0, colour = 15; i < t.size(); ++i) {
    if (t[i].name == "SetColor") colour = std::stoul(t[i].args[0]);
    if (t[i].name == "Ellipse") colours_before_ellipse.push_back(std::to_string(colour));
  }
  EXPECT_EQ(colours_before_ellipse, std::vector<std::string>(16, "3"));
}

TEST(Pebble, FinalPictureKeepsTheRaisedArmAndEndsOnAKey) {
  const auto& run = whole_run();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  ASSERT_TRUE(run.snapshot);
  const auto& s = *run.snapshot;
  const PixelExpectation pixels[] = {
      {80, 190, 15, "shoulder"},
      {97, 208, 15, "raised elbow"},
      {88, 199, 15, "raised upper arm"},
      {105, 204, 15, "raised forearm"},
      {112, 201, 15, "raised forearm near the hand"},
      {90, 215, 0, "elbow before the swing"},
      {121, 200, 0, "no stone in the hand"},
      {176, 145, 0, "no stone at the top"},
      {60, 230, 15, "hanging arm"},
      {80, 145, 15, "head"},
      {60, 300, 15, "left foot"},
      {100, 300, 15, "right foot"},
  };
  expect_pixels(s, pixels);

  const auto& t = run.trace;
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ(t.front().name, "ClrScr");
  EXPECT_EQ(t[1].line.substr(t[1].line.find(' ') + 1), "InitGraph 0 0 \"c:\\\\bp\\\\bgi\" = 9 2");
  EXPECT_EQ(t.back().name, "ReadKey");
  EXPECT_EQ(t.back().results, std::vector<std::string>{"120"});
  EXPECT_DOUBLE_EQ(t.back().clock_ms, kEnd);
  EXPECT_TRUE(calls_named(t, "CloseGraph").empty());
  EXPECT_TRUE(calls_named(t, "GraphResult").empty());
}

TEST(Pebble, WithoutGraphicsTheFirstLineStopsTheRun) {
  auto run = run_pebble({{"VGA16_VIDEO", "none"}});
  EXPECT_EQ(run.result.exit_code, 1);
  EXPECT_NE(run.result.out.find("BGI Error: Graphics not initialized (use InitGraph)"),
            std::string::npos)
      << run.result.out;
  std::vector<std::string> names;
  for (const auto& c : run.trace) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ClrScr", "InitGraph"}));
}

}  // namespace
}  // namespace vga16::testing
