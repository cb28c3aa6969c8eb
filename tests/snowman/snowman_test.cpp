// The snowman: its drawing with each proportional term rounded on its own,
// the 45 frames of the ball on its arc, the bucket sliding over the eyes and
// the final key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_run.hpp"
#include "support/pixel_checks.hpp"
#include "support/trace_text.hpp"

namespace {

using namespace vga16::testing;

// A headless run with the key script; `stop` sets VGA16_UNTIL when given.
ProgramRun run_snowman(const std::string& keys, const std::string& stop = "") {
  return run_headless("snowman", keys, {{"VGA16_UNTIL", stop}});
}

TEST(Snowman, DrawingOfTheCallThreeHundredTwoHundredFiftyForty) {
  ProgramRun run = run_snowman("@0 x");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;

  // From the background colour to the tie's fill, with the terms a = 20,
  // b = 13, e = 4, n = 7, s = 27, m = 27, body centre 370, K = L = 71.
  const std::vector<std::string> expected = {
      "SetBkColor 7",           "SetColor 11",
      "Circle 300 250 40",      "SetFillStyle 1 11",
      "FloodFill 300 250 11",   "SetColor 2",
      "SetFillStyle 1 2",       "Circle 280 237 4",
      "FloodFill 280 237 2",    "Circle 320 237 4",
      "FloodFill 320 237 2",    "SetColor 0",
      "Line 300 250 300 257",   "SetColor 4",
      "Arc 300 250 225 315 27", "GetArcCoords = 300 250 281 269 319 269",
      "Line 281 269 319 269",   "SetFillStyle 1 4",
      "FloodFill 300 276 4",    "SetColor 11",
      "SetFillStyle 1 11",      "Circle 300 370 80",
      "FloodFill 300 370 11",   "Circle 229 299 20",
      "SetFillStyle 1 11",      "FloodFill 229 299 11",
      "Circle 371 299 20",      "FloodFill 371 299 11",
      "SetLineStyle 0 0 3",     "SetColor 6",
      "Line 229 272 229 450",   "Line 229 272 219 252",
      "Line 229 272 209 252",   "Line 229 272 239 252",
      "Line 229 272 249 252",   "Line 229 272 229 252",
      "SetLineStyle 0 0 0",     "SetColor 14",
      "SetFillStyle 1 14",      "Circle 300 290 4",
      "FloodFill 300 290 14",   "Line 296 290 291 320",
      "Line 291 320 300 330",   "Line 300 330 309 320",
      "Line 309 320 304 290",   "FloodFill 300 295 14",
  };
  std::vector<std::string> got;
  bool drawing = false;
  for (const TraceCall& c : run.trace) {
    if (c.name == "SetBkColor") drawing = true;
    if (drawing) got.push_back(call_text(c));
    if (got.size() == expected.size()) break;
  }
  EXPECT_EQ(got, expected);

  // The start: detection, the driver directory with its trailing backslash.
  ASSERT_GE(run.trace.size(), 2u);
  EXPECT_EQ(run.trace[0].name, "InitGraph");
  EXPECT_EQ(run.trace[0].args, (std::vector<std::string>{"0", "0", "\"c:\\\\bp\\\\bgi\\\\\""}));
  EXPECT_EQ(run.trace[1].name, "ClearDevice");
}

// The trapezoids drawn, as their top edges "x1 y x2" with the drawing colour.
struct BucketDraw {
  int colour;
  std::string top;
  bool operator==(const BucketDraw&) const = default;
};

TEST(Snowman, BallFliesFortyFiveFramesThenTheBucketSlidesTwentySteps) {
  ProgramRun run = run_snowman("@0 x");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;

  // The ball: a white circle of radius 10, filled, a Delay(50), then the same
  // circle and fill in colour 0.
  struct Ball {
    int x, y;
  };
  std::vector<Ball> balls;
  int colour = 15;
  std::vector<std::string> bucket_seq;
  std::vector<BucketDraw> buckets;
  for (std::size_t i = 0; i < run.trace.size(); ++i) {
    const TraceCall& c = run.trace[i];
    if (c.name == "SetColor") colour = std::stoi(c.args[0]);
    if (c.name == "Circle" && c.args[2] == "10" && colour == 15) {
      balls.push_back({std::stoi(c.args[0]), std::stoi(c.args[1])});
      const std::string at = c.args[0] + " " + c.args[1];
      ASSERT_LT(i + 7, run.trace.size());
      const std::vector<std::string> frame = {
          "Circle " + at + " 10",
          "SetFillStyle 1 15",
          "FloodFill " + at + " 15",
          "SetColor 0",
          "Delay 50",
          "Circle " + at + " 10",
          "SetFillStyle 1 0",
          "FloodFill " + at + " 0",
      };
      for (std::size_t k = 0; k < frame.size(); ++k)
        EXPECT_EQ(call_text(run.trace[i + k]), frame[k]) << "ball frame " << balls.size();
    }
    // The top edge of a bucket is its first line, 44 pixels long.
    if (c.name == "Line" && c.args[1] == c.args[3] &&
        std::stoi(c.args[2]) - std::stoi(c.args[0]) == 44)
      buckets.push_back({colour, c.args[0] + " " + c.args[1] + " " + c.args[2]});
  }

  ASSERT_EQ(balls.size(), 45u);
  struct Centre {
    std::size_t frame;  // from 1
    int x, y;
  };
  // Frame 21 is at angle 110, the last at angle 134.
  const Centre centres[] = {{1, 639, 10}, {2, 631, 10},  {3, 623, 10},
                            {4, 614, 11}, {21, 479, 38}, {45, 313, 142}};
  for (const Centre& c : centres) {
    EXPECT_EQ(balls[c.frame - 1].x, c.x) << "frame " << c.frame;
    EXPECT_EQ(balls[c.frame - 1].y, c.y) << "frame " << c.frame;
  }
  // At angle 120 the exact product is -234.5: either rounding is right.
  EXPECT_TRUE(balls[30].x == 404 || balls[30].x == 405) << balls[30].x;
  EXPECT_EQ(balls[30].y, 73);

  // The bucket: drawn at 155, erased, then 20 steps each drawn and erased,
  // and drawn once more at 175.
  std::vector<BucketDraw> want = {{5, "278 155 322"}, {0, "278 155 322"}};
  for (int step = 1; step <= 20; ++step) {
    const std::string top = "278 " + std::to_string(155 + step) + " 322";
    want.push_back({5, top});
    want.push_back({0, top});
  }
  want.push_back({5, "278 175 322"});
  ASSERT_EQ(buckets.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(buckets[k].colour, want[k].colour) << "bucket " << k;
    EXPECT_EQ(buckets[k].top, want[k].top) << "bucket " << k;
  }

  // The first trapezoid's sides and fill: 22 and 66 from the width 44.
  std::vector<std::string> first_bucket;
  bool in_bucket = false;
  for (const TraceCall& c : run.trace) {
    if (call_text(c) == "Line 278 155 322 155") in_bucket = true;
    if (in_bucket) first_bucket.push_back(call_text(c));
    if (first_bucket.size() == 6) break;
  }
  EXPECT_EQ(first_bucket, (std::vector<std::string>{"Line 278 155 322 155", "Line 278 155 256 221",
                                                    "Line 322 155 344 221", "Line 256 221 344 221",
                                                    "SetFillStyle 1 5", "FloodFill 279 156 5"}));

  // Delays: 45 ball frames and 20 slide steps, 50 ms each; then the key.
  auto delays = calls_named(run.trace, "Delay");
  EXPECT_EQ(delays.size(), 65u);
  for (const TraceCall& d : delays) EXPECT_EQ(d.args, std::vector<std::string>{"50"});
  EXPECT_EQ(run.trace.back().name, "ReadKey");
  EXPECT_TRUE(calls_named(run.trace, "CloseGraph").empty());
}

bool inside_ball(int x, int y, int cx, int cy) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 11 * 11;
}

TEST(Snowman, BallStaysInsideItsCircleAndLeavesNoWhite) {
  // Stops inside the first ball frame (0-50 ms), the second (50-100 ms), the
  // last (2200-2250 ms) and the first slide step (2250-2300 ms).
  ProgramRun first = run_snowman("", "25ms");
  ProgramRun second = run_snowman("", "75ms");
  ProgramRun last = run_snowman("", "2225ms");
  ProgramRun sliding = run_snowman("", "2275ms");
  for (const ProgramRun* r : {&first, &second, &last, &sliding})
    ASSERT_EQ(r->result.exit_code, 0) << r->result.err;
  Snapshot a = first.picture();
  Snapshot b = second.picture();
  Snapshot c = last.picture();
  Snapshot d = sliding.picture();

  int white_a = 0, white_b = 0, white_c = 0;
  std::vector<std::string> strays;  // pixels where none of the rules holds
  auto stray = [&](const char* what, int x, int y) {
    if (strays.size() < 10)
      strays.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool in_a = inside_ball(x, y, 639, 10), in_b = inside_ball(x, y, 631, 10),
                 in_c = inside_ball(x, y, 313, 142);
      white_a += a.at(x, y) == 15;
      white_b += b.at(x, y) == 15;
      white_c += c.at(x, y) == 15;
      if (a.at(x, y) == 15 && !in_a) stray("white beside the first ball", x, y);
      if (b.at(x, y) == 15 && !in_b) stray("white beside the second ball", x, y);
      if (c.at(x, y) == 15 && !in_c) stray("white beside the last ball", x, y);
      if (d.at(x, y) == 15) stray("white after the ball loop", x, y);
      // Away from the balls the scene is untouched, bucket and head included.
      if (!in_a && !in_b && !in_c && (b.at(x, y) != a.at(x, y) || c.at(x, y) != a.at(x, y)))
        stray("scene changed", x, y);
      // The second frame has erased the first ball to the background.
      if (in_a && !in_b && b.at(x, y) != 0) stray("first ball not erased", x, y);
    }
  }
  EXPECT_TRUE(strays.empty()) << testing::PrintToString(strays);
  // Only the left half of the first ball is on the screen: about half of the
  // 21-pixel-wide disc; the later balls are whole.
  EXPECT_GT(white_a, 120);
  EXPECT_LT(white_a, 220);
  EXPECT_GT(white_b, 2 * 120);
  EXPECT_GT(white_c, 2 * 120);
  EXPECT_EQ(a.at(630, 10), 15);
  EXPECT_EQ(c.at(313, 152), 15) << "lowest row of the last ball";
  EXPECT_EQ(c.at(313, 155), 5) << "the bucket's top edge, three rows below";
  EXPECT_EQ(c.at(313, 153), 0);
}

TEST(Snowman, FinalPictureHasTheBucketOverTheEyes) {
  ProgramRun run = run_snowman("@0 x");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  Snapshot shot = run.picture();
  ASSERT_EQ(shot.palette.size(), 16u);
  EXPECT_EQ(shot.palette[0], (std::array<std::uint8_t, 3>{170, 170, 170}))
      << "colour 0 shows light grey";

  const PixelExpectation pixels[] = {
      {300, 170, 0, "above the final bucket, erased"},
      {300, 176, 5, "bucket"},
      {300, 210, 5, "top of the head, under the bucket"},
      {280, 237, 5, "left eye, hidden"},
      {320, 237, 5, "right eye, hidden"},
      {300, 241, 5, "bucket's lower edge"},
      {256, 241, 5, "bucket's lower left corner"},
      {344, 241, 5, "bucket's lower right corner"},
      {300, 242, 11, "head below the bucket"},
      {300, 250, 0, "nose"},
      {300, 257, 0, "nose tip"},
      {300, 276, 4, "mouth"},
      {300, 266, 11, "head above the mouth's chord"},
      {300, 279, 11, "head below the mouth's arc"},
      {300, 290, 14, "tie knot"},
      {300, 310, 14, "tie"},
      {300, 340, 11, "body below the tie"},
      {300, 370, 11, "body"},
      {239, 299, 11, "left arm"},
      {371, 299, 11, "right arm"},
      {229, 400, 6, "broom stick"},
      {209, 252, 6, "bristle"},
      {249, 252, 6, "bristle"},
      {10, 470, 0, "background"},
  };
  expect_pixels(shot, pixels);

  // The mouth's and the tie's fills stay inside their outlines.
  std::vector<std::string> strays;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int v = shot.at(x, y);
      const bool bad = (v == 4 && !(x >= 281 && x <= 319 && y >= 269 && y <= 277)) ||
                       (v == 14 && !(x >= 291 && x <= 309 && y >= 286 && y <= 330)) ||
                       (v == 5 && !(y >= 175 && y <= 241)) || v == 15;
      if (bad && strays.size() < 10)
        strays.push_back(std::to_string(v) + " at " + std::to_string(x) + "," + std::to_string(y));
    }
  }
  EXPECT_TRUE(strays.empty()) << testing::PrintToString(strays);
}

TEST(Snowman, KeyTypedDuringTheAnimationEndsTheProgramAfterTheSlide) {
  // The slide ends at 45 * 50 + 20 * 50 ms.
  struct Case {
    const char* keys;
    double end_ms;
  } cases[] = {{"@1s x", 3250}, {"@2600ms Enter", 3250}, {"@5s Space", 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ProgramRun run = run_snowman(c.keys);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_TRUE(run.result.err.empty()) << run.result.err;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back().name, "ReadKey");
    EXPECT_DOUBLE_EQ(run.trace.back().clock_ms, c.end_ms);
    EXPECT_EQ(calls_named(run.trace, "ReadKey").size(), 1u);
  }
}

}  // namespace
