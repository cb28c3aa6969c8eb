// saucer run headless: the unseeded star field inside 638 x 478, the saucer
// put on and taken off by exclusive-or, its bounded flight with the lopsided
// random steps, the key that ends it and the failed start.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/headless_run.hpp"

namespace vga16::testing {
namespace {

constexpr int kSpriteW = 43, kSpriteH = 24;

// A headless run; `extra` adds to or overrides the settings. Its files are
// removed afterwards.
KeptRun run_saucer(const Settings& extra) {
  return keep_and_remove(run_headless("saucer", "", extra));
}

// The console services' generator, started from seed 0 as the program never
// seeds it.
struct Generator {
  std::uint32_t seed = 0;
  int next(std::uint16_t n) {
    seed = seed * 134775813u + 1u;
    return static_cast<int>((static_cast<std::uint64_t>(seed) * n) >> 32);
  }
};

using Point = std::pair<int, int>;

// The 2000 stars as the generator places them, x drawn before y.
std::vector<Point> expected_stars(Generator& g) {
  std::vector<Point> stars;
  for (int i = 0; i < 2000; ++i) {
    int x = g.next(638);
    int y = g.next(478);
    stars.push_back({x, y});
  }
  return stars;
}

std::vector<int> ints_of(const TraceCall& c, std::size_t count) {
  std::vector<int> v;
  for (std::size_t i = 0; i < count && i < c.args.size(); ++i) v.push_back(std::stoi(c.args[i]));
  return v;
}

// The first put of the flight: the one after the last star.
std::size_t index_of_flight(const std::vector<TraceCall>& t) {
  std::size_t last_star = 0;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i].name == "PutPixel") last_star = i;
  return last_star + 1;
}

TEST(Saucer, StarsFollowTheUnseededGeneratorInsideTheField) {
  auto run = run_saucer({{"VGA16_KEYS", "@200ms x"}});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  Generator g;
  auto stars = expected_stars(g);
  auto pixels = calls_named(run.trace, "PutPixel");
  ASSERT_EQ(pixels.size(), stars.size());
  std::set<Point> field;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    ASSERT_EQ(ints_of(pixels[i], 3), (std::vector<int>{stars[i].first, stars[i].second, 15}))
        << "star " << i + 1 << ": " << pixels[i].line;
    field.insert(stars[i]);
  }

  // After the flight only the stars are left, none on the last two columns
  // or rows, and every one restored where the saucer passed.
  ASSERT_TRUE(run.snapshot);
  const Snapshot& s = *run.snapshot;
  ASSERT_EQ(s.width, 640);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      bool star = field.count({x, y}) != 0;
      ASSERT_EQ(s.at(x, y), star ? 15 : 0) << "pixel (" << x << ", " << y << ")";
      if (x >= 638 || y >= 478) {
        ASSERT_FALSE(star) << "star on (" << x << ", " << y << ")";
      }
    }
}

TEST(Saucer, SaucerIsDrawnCapturedAndRemovedBeforeTheStars) {
  auto run = run_saucer({{"VGA16_KEYS", "@200ms x"}});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  const auto& t = run.trace;
  std::vector<std::string> head;
  for (std::size_t i = 0; i < t.size() && t[i].name != "Random"; ++i)
    head.push_back(t[i].line.substr(t[i].line.find(' ') + 1));
  EXPECT_EQ(head, (std::vector<std::string>{
                      "InitGraph 0 0 \"c:\\\\bp\\\\bgi\" = 9 2", "GraphResult = 0", "GetMaxX = 639",
                      "GetMaxY = 479", "Ellipse 100 40 0 360 20 8", "Ellipse 100 38 0 360 20 5",
                      "Line 107 34 110 28", "Line 93 34 90 28", "Circle 110 28 2", "Circle 90 28 2",
                      "FloodFill 101 44 15",
                      "ImageSize 79 26 121 49 = " + calls_named(t, "ImageSize").at(0).results.at(0),
                      "GetImage 79 26 121 49 img43x24", "PutImage 79 26 img43x24 1"}));
  for (const char* never : {"SetColor", "SetFillStyle"})
    EXPECT_TRUE(calls_named(t, never).empty()) << never;
}

// The screen while the saucer shows in the first and second frame: the saucer
// pixels are the exclusive-or of the picture with the stars, the same shape at
// both places, and everything else is just the star field.
TEST(Saucer, ExclusiveOrPutsShowTheSaucerOverTheStarsAndRestoreThem) {
  Generator g;
  auto stars = expected_stars(g);
  std::set<Point> field(stars.begin(), stars.end());
  auto star_at = [&](int x, int y) { return field.count({x, y}) ? 15 : 0; };

  struct Shown {
    const char* until;
    int x, y;  // the image's top-left corner in that frame
  };
  std::vector<std::vector<int>> masks;
  int stars_under_saucer = 0;
  for (const Shown& f : {Shown{"25", 319, 239}, Shown{"75", 329, 249}}) {
    auto run = run_saucer({{"VGA16_UNTIL", f.until}});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    ASSERT_TRUE(run.snapshot);
    const Snapshot& s = *run.snapshot;
    ASSERT_EQ(s.width, 640);
    std::vector<int> mask(kSpriteW * kSpriteH);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        int dx = x - f.x, dy = y - f.y;
        if (dx >= 0 && dx < kSpriteW && dy >= 0 && dy < kSpriteH) {
          int m = s.at(x, y) ^ star_at(x, y);
          mask[dy * kSpriteW + dx] = m;
          if (m == 15 && star_at(x, y) == 15) {
            EXPECT_EQ(s.at(x, y), 0);
            ++stars_under_saucer;
          }
        } else {
          ASSERT_EQ(s.at(x, y), star_at(x, y))
              << "until " << f.until << ": pixel (" << x << ", " << y << ")";
        }
      }
    masks.push_back(mask);
  }
  EXPECT_EQ(masks[0], masks[1]);
  EXPECT_GT(stars_under_saucer, 0) << "no star lies under the saucer in these frames";

  // The captured shape, relative to the corner (79, 26) it was taken from.
  struct Pixel {
    int dx, dy, value;
    const char* what;
  };
  for (const Pixel& p :
       {Pixel{1, 14, 15, "outer ellipse, left end"}, Pixel{41, 14, 15, "outer ellipse, right end"},
        Pixel{21, 22, 15, "outer ellipse, bottom"}, Pixel{22, 18, 15, "band between the ellipses"},
        Pixel{21, 12, 0, "inside the inner ellipse"}, Pixel{31, 0, 15, "right antenna ball, top"},
        Pixel{11, 0, 15, "left antenna ball, top"}, Pixel{0, 0, 0, "corner"},
        Pixel{42, 23, 0, "corner"}})
    EXPECT_EQ(masks[0][p.dy * kSpriteW + p.dx], p.value) << p.what;
}

TEST(Saucer, FlightStaysOnScreenAndBouncesWithTheRandomSteps) {
  auto run = run_saucer({{"VGA16_KEYS", "@60s x"}});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  const auto& t = run.trace;

  // The path as the bouncing rule gives it from the generator's
  // state after the stars.
  Generator g;
  expected_stars(g);
  std::vector<std::pair<int, int>> step_draws;  // (x draw, y draw) per new step
  std::vector<Point> path;
  int x = 319, y = 239, move_x = 10, move_y = 10;
  auto outside = [&] { return x < 0 || x + kSpriteW + 1 > 638 || y < 0 || y + kSpriteH + 1 > 478; };
  std::size_t first_put = index_of_flight(t);
  std::size_t frames = 0;
  for (std::size_t i = first_put; i < t.size(); ++i) frames += t[i].name == "Delay";
  ASSERT_GT(frames, 1000u);
  for (std::size_t f = 0; f < frames; ++f) {
    path.push_back({x, y});
    x += move_x;
    y += move_y;
    while (outside()) {
      x -= move_x;
      y -= move_y;
      int rx = g.next(127), ry = g.next(42);
      step_draws.push_back({rx, ry});
      move_x = 63 - rx;
      move_y = 15 - ry;
      x += move_x;
      y += move_y;
    }
  }
  ASSERT_GT(step_draws.size(), 5u) << "the path should bounce a few times";

  std::vector<Point> puts;
  std::vector<std::string> randoms;
  for (std::size_t i = first_put; i < t.size(); ++i) {
    if (t[i].name == "PutImage") {
      auto v = ints_of(t[i], 2);
      ASSERT_GE(v[0], 0) << t[i].line;
      ASSERT_LE(v[0], 594) << t[i].line;
      ASSERT_GE(v[1], 0) << t[i].line;
      ASSERT_LE(v[1], 453) << t[i].line;
      puts.push_back({v[0], v[1]});
    }
    if (t[i].name == "Random") randoms.push_back(t[i].args.at(0) + "=" + t[i].results.at(0));
  }
  ASSERT_EQ(puts.size(), 2 * frames);
  for (std::size_t f = 0; f < frames; ++f) {
    ASSERT_EQ(puts[2 * f], path[f]) << "frame " << f + 1;
    ASSERT_EQ(puts[2 * f + 1], path[f]) << "frame " << f + 1;
  }
  // Each new step draws x from 127 values, then y from 42.
  std::vector<std::string> expected_randoms;
  for (auto [rx, ry] : step_draws) {
    expected_randoms.push_back("127=" + std::to_string(rx));
    expected_randoms.push_back("42=" + std::to_string(ry));
  }
  EXPECT_EQ(randoms, expected_randoms);
}

TEST(Saucer, KeyEndsTheRunAfterACompleteFrameWithBothCodesRead) {
  struct Case {
    const char* key;
    std::vector<std::string> codes;
  };
  for (const Case& c : {Case{"x", {"120"}}, Case{"Left", {"0", "75"}}, Case{"F10", {"0", "68"}},
                        Case{"Enter", {"13"}}}) {
    SCOPED_TRACE(c.key);
    // The key comes in the middle of a frame's delay.
    auto run = run_saucer({{"VGA16_KEYS", std::string("@1025ms ") + c.key}});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    const auto& t = run.trace;
    std::size_t hit = t.size();
    for (std::size_t i = 0; i < t.size(); ++i)
      if (t[i].name == "KeyPressed" && t[i].results == std::vector<std::string>{"true"}) {
        hit = i;
        break;
      }
    ASSERT_LT(hit, t.size());
    ASSERT_GE(hit, 3u);
    EXPECT_GE(t[hit].clock_ms, 1025.0);
    // The frame's second put came after the delay, at the place of its first.
    std::size_t delay = hit;
    while (delay > 0 && t[delay].name != "Delay") --delay;
    ASSERT_EQ(t[delay - 1].name, "PutImage");
    ASSERT_EQ(t[delay + 1].name, "PutImage");
    EXPECT_EQ(t[delay - 1].args, t[delay + 1].args);

    std::vector<std::string> after;
    for (std::size_t i = hit + 1; i < t.size(); ++i)
      after.push_back(t[i].name + (t[i].results.empty() ? "" : "=" + t[i].results[0]));
    std::vector<std::string> expected;
    for (const auto& code : c.codes) expected.push_back("ReadKey=" + code);
    expected.push_back("CloseGraph");
    EXPECT_EQ(after, expected);
  }
}

TEST(Saucer, FailedStartShowsTheMessageThenStopsAtTheFirstDrawing) {
  auto run = run_saucer({{"VGA16_VIDEO", "none"}, {"VGA16_KEYS", "@0 x"}});
  EXPECT_EQ(run.result.exit_code, 1) << run.result.err;
  EXPECT_EQ(run.result.out,
            "Graphics hardware not detected\n"
            "BGI Error: Graphics not initialized (use InitGraph)\n");
  for (const char* drawing : {"Ellipse", "PutPixel", "PutImage", "ReadKey"})
    EXPECT_TRUE(calls_named(run.trace, drawing).empty()) << drawing;
}

}  // namespace
}  // namespace vga16::testing
