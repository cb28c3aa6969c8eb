// airstrike run headless: the tank left standing, the plane's two bombs, the
// flashing explosion from the seeded generator, the sunset picture, the grey
// trails, the wait for Enter and the failed start.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/headless_run.hpp"
#include "support/pixel_checks.hpp"
#include "support/trace_text.hpp"

namespace vga16::testing {
namespace {

// Phase boundaries on the run's clock under VGA16_SPEED=fast, where only the
// delays move it: 141 tank frames of 20 ms, 500 plane frames of 6 ms, 20
// rings of 100 ms.
constexpr int kPlanePhaseStart = 141 * 20;
constexpr int kExplosionStart = kPlanePhaseStart + 500 * 6;
constexpr int kSunsetStart = kExplosionStart + 20 * 100;

// The middle of plane frame p's delay.
int during_plane_frame(int p) {
  return kPlanePhaseStart + 6 * (p - 1) + 3;
}

// A headless run at noon; `extra` adds to or overrides the settings. Its
// files are removed afterwards.
KeptRun run_airstrike(Settings extra = {}) {
  extra.try_emplace("VGA16_TIME", "12:00:00");
  return keep_and_remove(run_headless("airstrike", "", extra));
}

// A picture in the middle of the run, without the call trace.
KeptRun run_until(int ms) {
  return run_airstrike({{"VGA16_UNTIL", std::to_string(ms)}, {"VGA16_TRACE", ""}});
}

// The whole run, ended by input running out at the final wait.
const KeptRun& whole_run() {
  static const KeptRun run = run_airstrike();
  return run;
}

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kBlack = {0, 0, 0};

Rgb shown(const Snapshot& s, int x, int y) {
  return s.palette.at(s.at(x, y));
}

// The first pixel (in reading order) for which bad(x, y, value) holds, as
// "x,y = value", or "" when there is none.
template <class Bad>
std::string first_pixel_where(const Snapshot& s, Bad bad) {
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (bad(x, y, s.at(x, y)))
        return std::to_string(x) + "," + std::to_string(y) + " = " + std::to_string(s.at(x, y));
  return "";
}

std::set<std::pair<int, int>> pixels_of(const Snapshot& s, std::uint8_t colour) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.at(x, y) == colour) out.insert({x, y});
  return out;
}

// Each drawing procedure opens with SetColor and then its first Line; the
// pair tells which shape was drawn, where and in which colour.
struct Shape {
  double clock_ms;
  int colour;
  std::string first_line;
};
std::vector<Shape> shapes(const std::vector<TraceCall>& t) {
  std::vector<Shape> out;
  for (std::size_t i = 0; i + 1 < t.size(); ++i)
    if (t[i].name == "SetColor" && t[i + 1].name == "Line")
      out.push_back({t[i].clock_ms, std::stoi(t[i].args[0]), args_of(t[i + 1])});
  return out;
}

TEST(Airstrike, TankDrivesInAndItsLastFrameStays) {
  const auto& t = whole_run().trace;
  ASSERT_EQ(whole_run().result.exit_code, 0) << whole_run().result.err;
  ASSERT_GE(t.size(), 5u);
  EXPECT_EQ(t[0].line.substr(t[0].line.find(' ') + 1), "InitGraph 0 0 \"c:\\\\bp\\\\bgi\" = 9 2");
  EXPECT_EQ(args_of(t[4]), "15") << t[4].line;  // SetBkColor before anything is drawn

  // Tank shapes are the ones whose track line lies on row 469.
  std::vector<std::pair<int, std::string>> tank, expected;
  for (const auto& s : shapes(t))
    if (s.clock_ms < kPlanePhaseStart && s.first_line.find(" 469 ") != std::string::npos)
      tank.push_back({s.colour, s.first_line});
  for (int x = 640; x >= 500; --x) {
    std::string track = std::to_string(x) + " 469 " + std::to_string(x + 36) + " 469";
    expected.push_back({4, track});
    if (x != 500) expected.push_back({15, track});
  }
  EXPECT_EQ(tank, expected);

  // On the screen: the tank at 501 is the tank at 500 moved one pixel, and
  // the one at 500 stays unchanged through the plane phase.
  auto at_501 = run_until(kPlanePhaseStart - 30);
  auto at_500 = run_until(kPlanePhaseStart - 10);
  auto later = run_until(during_plane_frame(60));
  ASSERT_TRUE(at_501.snapshot && at_500.snapshot && later.snapshot);
  auto red_500 = pixels_of(*at_500.snapshot, 4);
  std::set<std::pair<int, int>> moved;
  for (auto [x, y] : pixels_of(*at_501.snapshot, 4)) moved.insert({x - 1, y});
  EXPECT_EQ(moved, red_500);
  EXPECT_EQ(pixels_of(*later.snapshot, 4), red_500);
  for (auto [x, y] : std::vector<std::pair<int, int>>{
           {500, 469}, {536, 476}, {500, 448}, {512, 427}, {488, 434}, {530, 406}})
    EXPECT_TRUE(red_500.count({x, y})) << x << "," << y;
  for (auto [x, y] : red_500) {
    EXPECT_TRUE(x >= 488 && x <= 536 && y >= 406 && y <= 476) << x << "," << y;
  }
  EXPECT_EQ(shown(*later.snapshot, 600, 300), kWhite);
}

TEST(Airstrike, RedBombFallsFromFrame101OntoTheTurret) {
  auto all = shapes(whole_run().trace);
  std::vector<std::string> red, carried;
  for (const auto& s : all) {
    if (s.clock_ms < kPlanePhaseStart || s.clock_ms >= kExplosionStart) continue;
    if (s.colour == 4) red.push_back(s.first_line);
    if (s.colour == 0) carried.push_back(s.first_line);
  }
  ASSERT_EQ(red.size(), 400u);
  for (int k = 0; k < 400; ++k) {
    int x = 104 + k, y = 30 + k;
    ASSERT_EQ(red[k], std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 4) +
                          " " + std::to_string(y + 5))
        << "frame " << 101 + k;
  }
  // Frames 51-99 carry the bomb under the plane, at the height burstY = 0 gives.
  ASSERT_EQ(carried.size(), 49u);
  EXPECT_EQ(carried.front(), "54 30 58 35");
  EXPECT_EQ(carried.back(), "102 30 106 35");

  // The last frame: the bomb's nose in the turret, no earlier bomb left, the
  // grey trail solid behind the plane along rows 25-30.
  auto last = run_until(during_plane_frame(500));
  ASSERT_TRUE(last.snapshot);
  const auto& s = *last.snapshot;
  auto tank = pixels_of(*run_until(kPlanePhaseStart - 10).snapshot, 4);
  for (auto [x, y] :
       std::vector<std::pair<int, int>>{{503, 429}, {503, 444}, {507, 434}, {519, 439}, {520, 434}})
    EXPECT_EQ(s.at(x, y), 4) << x << "," << y;
  for (auto [x, y] : pixels_of(s, 4)) {
    if (tank.count({x, y})) continue;
    EXPECT_TRUE(x >= 503 && x <= 521 && y >= 429 && y <= 444) << x << "," << y;
  }
  EXPECT_EQ(first_pixel_where(
                s, [](int x, int y, int v) { return y >= 25 && y <= 30 && x <= 491 && v != 7; }),
            "");
}

TEST(Airstrike, CarriedBombShowsOnlyAsAGapInThePlane) {
  // Frame 45 has no carried bomb, frame 75 has one at (78, 30): its tip cuts
  // the plane's belly line, which runs through (p + 3, 30) in both frames.
  auto without = run_until(during_plane_frame(45));
  auto with = run_until(during_plane_frame(75));
  ASSERT_TRUE(without.snapshot && with.snapshot);
  EXPECT_EQ(without.snapshot->at(48, 30), 1);
  EXPECT_EQ(with.snapshot->at(78, 30), 0);
  EXPECT_EQ(shown(*with.snapshot, 78, 30), kWhite);
  EXPECT_EQ(with.snapshot->at(76, 30), 1);
  // Nothing of it shows in a colour: the only red is the tank.
  auto tank = pixels_of(*run_until(kPlanePhaseStart - 10).snapshot, 4);
  EXPECT_EQ(pixels_of(*with.snapshot, 4), tank);
}

// The generator of the console services, to recognise the seed Randomize set.
struct Generator {
  std::uint32_t seed;
  std::uint16_t next(std::uint16_t n) {
    seed = seed * 134775813u + 1u;
    return static_cast<std::uint16_t>((static_cast<std::uint64_t>(seed) * n) >> 32);
  }
};

TEST(Airstrike, ExplosionRingsComeFromTheTimeOfDaySeed) {
  const auto& t = whole_run().trace;
  std::vector<int> draws;
  std::vector<std::string> dots;
  bool randomized = false;
  for (const auto& c : t) {
    if (c.name == "Randomize") {
      randomized = true;
      EXPECT_DOUBLE_EQ(c.clock_ms, kExplosionStart);
    }
    if (c.name == "Random") {
      ASSERT_TRUE(randomized) << "Random before Randomize: " << c.line;
      ASSERT_EQ(c.args, std::vector<std::string>{"80"});
      draws.push_back(std::stoi(c.results.at(0)));
    }
    if (c.name == "PutPixel") dots.push_back(args_of(c));
  }
  ASSERT_EQ(draws.size(), 40u);
  ASSERT_EQ(dots.size(), 20u);
  for (int k = 0; k < 20; ++k) {
    // burstY is drawn before burstX.
    EXPECT_EQ(dots[k], std::to_string(draws[2 * k + 1] + 450) + " " +
                           std::to_string(draws[2 * k] + 350) + " 4")
        << "ring " << k + 1;
  }

  // The run starts at 12:00:00 and seeds 5.82 s later: the seed is
  // (s * 256 + hs) * 65536 + h * 256 + m for a moment within that second.
  std::vector<std::pair<int, int>> matches;
  for (int sec = 0; sec < 60; ++sec)
    for (int hs = 0; hs < 100; ++hs) {
      Generator g{static_cast<std::uint32_t>((sec * 256 + hs) * 65536 + 12 * 256 + 0)};
      bool all = true;
      for (int d : draws) all = all && g.next(80) == d;
      if (all) matches.push_back({sec, hs});
    }
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0].first, 5);
  EXPECT_GE(matches[0].second, 70);
  EXPECT_LE(matches[0].second, 82);

  // Another time of day, other rings.
  auto other = run_airstrike({{"VGA16_TIME", "07:31:12"}});
  std::vector<int> other_draws;
  for (const auto& c : calls_named(other.trace, "Random"))
    other_draws.push_back(std::stoi(c.results.at(0)));
  ASSERT_EQ(other_draws.size(), 40u);
  EXPECT_NE(other_draws, draws);
}

TEST(Airstrike, ScreenFlashesWhiteAfterEachRing) {
  struct Case {
    int clock_ms;
    Rgb background;
    const char* when;
  };
  const Case cases[] = {
      {kExplosionStart + 25, kWhite, "before the first ring"},
      {kExplosionStart + 75, kWhite, "after the first ring"},
      {kExplosionStart + 125, kBlack, "awaiting the second ring"},
      {kExplosionStart + 175, kWhite, "after the second ring"},
      {kExplosionStart + 1925, kBlack, "awaiting the last ring"},
      {kExplosionStart + 1975, kWhite, "after the last ring"},
  };
  const auto& t = whole_run().trace;
  auto putpixels = calls_named(t, "PutPixel");
  ASSERT_EQ(putpixels.size(), 20u);
  for (const Case& c : cases) {
    auto run = run_until(c.clock_ms);
    ASSERT_TRUE(run.snapshot) << c.when;
    const auto& s = *run.snapshot;
    EXPECT_EQ(s.palette.at(0), c.background) << c.when;
    // The screen was cleared: nothing but rings and dots in the square.
    EXPECT_EQ(first_pixel_where(s,
                                [](int x, int y, int v) {
                                  bool ring = v == 4 || v == 14;
                                  bool near = x >= 441 && x <= 538 && y >= 341 && y <= 438;
                                  return v != 0 && !(ring && near);
                                }),
              "")
        << c.when;
  }
  // The last ring with its dot, on the screen at the end of the phase.
  auto last = run_until(kExplosionStart + 1975);
  int cx = std::stoi(putpixels.back().args[0]), cy = std::stoi(putpixels.back().args[1]);
  EXPECT_EQ(last.snapshot->at(cx, cy), 4);
  EXPECT_EQ(last.snapshot->at(cx + 9, cy), 14);
  EXPECT_EQ(last.snapshot->at(cx, cy - 9), 14);

  // Black when the phase ends, white again before the sunset is drawn.
  std::vector<std::string> backgrounds;
  for (const auto& c : t)
    if (c.name == "SetBkColor" || c.name == "ClearDevice")
      backgrounds.push_back(c.name + (c.args.empty() ? "" : " " + c.args[0]));
  ASSERT_GE(backgrounds.size(), 4u);
  std::vector<std::string> tail(backgrounds.end() - 4, backgrounds.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"SetBkColor 15", "SetBkColor 0", "ClearDevice",
                                            "SetBkColor 15"}));
}

TEST(Airstrike, SunsetPicture) {
  ASSERT_TRUE(whole_run().snapshot);
  const auto& s = *whole_run().snapshot;
  EXPECT_EQ(s.palette.at(0), kWhite);
  const PixelExpectation pixels[] = {
      {319, 239, 1, "horizon through the sun's centre"},
      {319, 238, 4, "sun just above the horizon"},
      {300, 200, 4, "sun over the band"},
      {319, 160, 4, "sun's top inside the rim"},
      {319, 159, 14, "rim at the top"},
      {319, 158, 0, "sky above the sun"},
      {319, 300, 1, "sea over the sun's lower half"},
      {319, 319, 1, "sea over the bottom of the rim"},
      {10, 163, 0, "sky above the band"},
      {10, 164, 3, "band's top edge"},
      {10, 200, 3, "band"},
      {10, 238, 3, "band's bottom row"},
      {10, 239, 1, "sea's top edge"},
      {0, 300, 1, "sea's left edge"},
      {10, 459, 1, "sea's last filled row"},
      {10, 460, 1, "sea's bottom edge"},
      {10, 461, 0, "white below the sea"},
      {639, 479, 0, "bottom right corner"},
      {639, 200, 3, "band fill reaches the right edge"},
      {639, 300, 1, "sea fill reaches the right edge"},
      {639, 164, 3, "band outline clipped at the right edge"},
  };
  expect_pixels(s, pixels);

  // No sun below the horizon; above the band only sky, trail and the sun's cap.
  EXPECT_EQ(first_pixel_where(s, [](int, int y, int v) { return y >= 240 && y <= 460 && v != 1; }),
            "");
  EXPECT_EQ(first_pixel_where(s, [](int, int y, int v) { return y > 460 && v != 0; }), "");
  EXPECT_EQ(first_pixel_where(s,
                              [](int x, int y, int v) {
                                if (y >= 164 || (y >= 55 && y <= 60)) return false;
                                bool cap = y >= 159 && (v == 4 || v == 14) && x >= 279 && x <= 359;
                                return !(v == 0 || v == 15 || cap);
                              }),
            "");
}

TEST(Airstrike, FinalFlightLeavesItsTrailAndWaitsForEnter) {
  ASSERT_TRUE(whole_run().snapshot);
  const auto& s = *whole_run().snapshot;
  // The exhaust rectangle advances one pixel a frame and nothing erases it.
  EXPECT_EQ(first_pixel_where(s, [](int, int y, int v) { return y >= 55 && y <= 60 && v != 7; }),
            "");
  for (int x = 0; x < s.width; ++x) {
    EXPECT_EQ(shown(s, x, 54), kWhite) << x;
    EXPECT_EQ(shown(s, x, 61), kWhite) << x;
  }

  // During the flight the plane is drawn in blue at frame 300.
  auto mid = run_until(kSunsetStart + 299 * 10 + 5);
  ASSERT_TRUE(mid.snapshot);
  EXPECT_EQ(mid.snapshot->palette.at(0), kWhite);
  EXPECT_EQ(mid.snapshot->at(300, 40), 1);
  EXPECT_EQ(mid.snapshot->at(396, 60), 1);
  EXPECT_EQ(mid.snapshot->at(250, 58), 7);

  // The last calls: the final frame, the wait for Enter, then CloseGraph.
  auto run = run_airstrike({{"VGA16_KEYS", "@20s x Enter"}});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  ASSERT_GE(run.trace.size(), 3u);
  const auto& t = run.trace;
  EXPECT_EQ(t[t.size() - 3].line,
            std::to_string(kSunsetStart + 6400) + ".000 Rectangle 632 55 640 60");
  EXPECT_EQ(t[t.size() - 2].name, "ReadLn");
  EXPECT_DOUBLE_EQ(t[t.size() - 2].clock_ms, 20000.0);
  EXPECT_EQ(t.back().name, "CloseGraph");
  EXPECT_EQ(calls_named(t, "Delay").size(), 141u + 500u + 40u + 640u);

  // Without Enter the run ends at the wait, before CloseGraph.
  EXPECT_TRUE(calls_named(whole_run().trace, "CloseGraph").empty());
}

TEST(Airstrike, FailedStartPrintsTheMessageAndDrawsNothing) {
  auto run = run_airstrike({{"VGA16_VIDEO", "none"}});
  EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
  EXPECT_EQ(run.result.out, "Graphics hardware not detected\n");
  EXPECT_FALSE(run.snapshot.has_value());
  std::vector<std::string> names;
  for (const auto& c : run.trace) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"InitGraph", "GraphResult", "GraphErrorMsg", "WriteLn",
                                             "Halt"}));
  ASSERT_GE(run.trace.size(), 5u);
  EXPECT_EQ(run.trace[1].results, std::vector<std::string>{"-2"});
  EXPECT_EQ(args_of(run.trace[4]), "0");
}

}  // namespace
}  // namespace vga16::testing
