// The motorcycle: the course of its motion through acceleration, the wrap at
// 475 and braking, the colours of discs and tail light in each state, the
// turning spokes, the ReadLn after the key, and the exit code 1 when the
// graphics device cannot be opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/headless_run.hpp"

namespace {

using namespace vga16::testing;

// One frame, from its ClearDevice to its KeyPressed.
struct Frame {
  int pos_x = 0;                   // from the first line of the bike, drawn at PosX + 3
  int disc_colour = -1;            // the colour in force at the rear disc's first circle
  int road_x = 0;                  // first speed line's start of the shifted road
  double end_ms = 0;               // the KeyPressed that ends the frame
  std::vector<std::string> lines;  // every Line, as "x1 y1 x2 y2"
};

std::vector<Frame> frames_of(const std::vector<TraceCall>& trace) {
  std::vector<Frame> frames;
  int colour = 15;
  bool in_frame = false, road_seen = false;
  for (const TraceCall& c : trace) {
    if (c.name == "SetColor") colour = std::stoi(c.args[0]);
    if (c.name == "ClearDevice") {
      frames.emplace_back();
      in_frame = true;
      road_seen = false;
      continue;
    }
    if (!in_frame) continue;
    Frame& f = frames.back();
    if (c.name == "Line") {
      if (f.lines.empty()) f.pos_x = std::stoi(c.args[0]) - 3;
      if (colour == 6 && !road_seen) {
        f.road_x = std::stoi(c.args[0]) - 26;
        road_seen = true;
      }
      f.lines.push_back(c.args[0] + " " + c.args[1] + " " + c.args[2] + " " + c.args[3]);
    }
    if (c.name == "Circle" && c.args[2] == "10" && f.disc_colour < 0 &&
        std::stoi(c.args[0]) == f.pos_x + 30)
      f.disc_colour = colour;
    if (c.name == "KeyPressed") {
      f.end_ms = c.clock_ms;
      in_frame = false;
    }
  }
  return frames;
}

// A run long enough for 125 frames and more, ended by Enter.
ProgramRun long_ride() {
  return run_headless("wheels", "@1300ms Enter");
}

TEST(Wheels, CourseOfTheMotion) {
  ProgramRun run = long_ride();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  std::vector<Frame> frames = frames_of(run.trace);
  ASSERT_GE(frames.size(), 125u);

  // Frames from 1: where each starts and whether it brakes (red discs).
  struct Row {
    std::size_t frame;
    int pos_x;
    bool braking;
    const char* what;
  } rows[] = {
      {1, 1, false, "start"},
      {2, 2, false, "speed 1.051"},
      {65, 452, false, "last frame of the first run"},
      {66, 1, false, "452 + 24.13 passed 475: restart"},
      {67, 26, false, "restart speed 25.36"},
      {79, 454, false, ""},
      {80, 1, true, "454 + 48.42 passes 475 and the speed 50.89 brakes"},
      {81, 52, true, "1 + 50.89"},
      {82, 98, true, "speed 46.21"},
      {99, 467, true, "braking passes 467"},
      {100, 1, true, "467 + 8.13 reached 475: restart, still braking"},
      {101, 8, true, "speed 6.71"},
      {120, 70, true, "speed 1.072"},
      {121, 71, false, "speed 0.973 ends the braking"},
      {122, 72, false, "accelerating again"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("frame " + std::to_string(r.frame) + ": " + r.what);
    const Frame& f = frames[r.frame - 1];
    EXPECT_EQ(f.pos_x, r.pos_x);
    EXPECT_EQ(f.disc_colour, r.braking ? 4 : 7);
  }

  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    const Frame& f = frames[i];
    // The position is tested before the speed: no frame starts at 475 or more.
    EXPECT_GE(f.pos_x, 1);
    EXPECT_LT(f.pos_x, 475);
    // Shifted speed lines at 3 - 2 PosX, then the fixed ones at 3.
    EXPECT_EQ(f.road_x, 3 - 2 * f.pos_x);
    EXPECT_EQ(std::count(f.lines.begin(), f.lines.end(), "29 422 138 431"), 1);
    // 2 x (17 bike + 2 + 21 rider + 2 x 6 tyre spokes + 2 x 12 disc spokes
    // + 11 speed lines).
    EXPECT_EQ(f.lines.size(), 2u * (19 + 21 + 12 + 24 + 11));
  }
}

TEST(Wheels, SpokesTurnOneDegreePerPixelOfTravel) {
  ProgramRun run = long_ride();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  std::vector<Frame> frames = frames_of(run.trace);
  ASSERT_GE(frames.size(), 65u);
  struct Spoke {
    std::size_t frame;
    const char* line;
    const char* what;
  } spokes[] = {
      // PosX 1: rear centre (31, 400), angles 1 and 1 - 15 degrees.
      {1, "31 400 61 401", "rear tyre, first spoke at 1 degree"},
      {1, "31 400 60 393", "rear tyre, second spoke at -14 degrees"},
      {1, "31 400 41 400", "rear disc, spoke at 1 degree"},
      // PosX 452: rear centre (482, 400), 452 = 92 degrees, and 77.
      {65, "482 400 481 430", "rear tyre at 92 degrees"},
      {65, "482 400 489 429", "rear tyre at 77 degrees"},
      {65, "675 400 674 417", "front disc at 92 degrees"},
  };
  for (const Spoke& s : spokes) {
    const Frame& f = frames[s.frame - 1];
    EXPECT_EQ(std::count(f.lines.begin(), f.lines.end(), s.line), 2) << s.what << ": " << s.line;
  }
}

// The run whose ride ends after frame `frame`: Enter pressed between the
// polls that end frames frame - 1 and frame of the long ride.
ProgramRun ride_until_frame(const std::vector<Frame>& reference, std::size_t frame) {
  const double before = frame >= 2 ? reference[frame - 2].end_ms : 0;
  const double at = (before + reference[frame - 1].end_ms) / 2;
  char keys[64];
  std::snprintf(keys, sizeof keys, "@%.3fms Enter", at);
  return run_headless("wheels", keys);
}

TEST(Wheels, DiscsAndTailLightShowTheState) {
  ProgramRun reference = long_ride();
  ASSERT_EQ(reference.result.exit_code, 0) << reference.result.err;
  std::vector<Frame> frames = frames_of(reference.trace);
  ASSERT_GE(frames.size(), 125u);

  // The tail light takes the fill style in force: the initial white in the
  // very first frame, the rider's dark grey later, red while braking.
  struct Case {
    std::size_t frame;
    int pos_x, disc, tail;
  } cases[] = {
      {1, 1, 7, 15},   {2, 2, 7, 8},   {50, 203, 7, 8}, {80, 1, 4, 4},
      {90, 344, 4, 4}, {100, 1, 4, 4}, {121, 71, 7, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    ProgramRun run = ride_until_frame(frames, c.frame);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    std::vector<Frame> ridden = frames_of(run.trace);
    ASSERT_EQ(ridden.size(), c.frame);
    ASSERT_EQ(ridden.back().pos_x, c.pos_x);
    Snapshot shot = run.picture();
    const int x = c.pos_x + 3;  // the bike's and the rider's x
    EXPECT_EQ(shot.at(x + 7, 297 + 32), c.tail) << "tail light";
    EXPECT_EQ(shot.at(x + 208, 297 + 28), 14) << "headlight fairing";
    EXPECT_EQ(shot.at(x + 139, 263 + 12), 8) << "visor";
    EXPECT_EQ(shot.at(c.pos_x + 30, 388), c.disc) << "rear disc, outer ring";
    EXPECT_EQ(shot.at(c.pos_x + 30, 392), c.disc) << "rear disc, inner ring";
    EXPECT_EQ(shot.at(c.pos_x + 223, 381), c.disc) << "front disc, outer ring";
    EXPECT_EQ(shot.at(c.pos_x + 30, 360), 15) << "rear tyre, outer circle";
    EXPECT_EQ(shot.at(c.pos_x + 30, 370), 15) << "rear tyre";
    EXPECT_EQ(shot.at(c.pos_x + 30, 369), 15) << "rear tyre, second circle";
    EXPECT_EQ(shot.at(c.pos_x + 30, 380), 0) << "between tyre and disc";
  }
}

TEST(Wheels, KeyStopsTheRideAfterItsFrameAndEnterEndsTheLine) {
  // Stopped at 3 s, so a line waiting for Enter shows as a run that never
  // reaches CloseGraph.
  struct Case {
    const char* keys;
    double ride_ends_ms;  // the key's poll
    double enter_ms;      // when ReadLn returns; < 0: never
  } cases[] = {
      {"@500ms Enter", 500, 0},
      {"@500ms x", 500, -1},
      {"@500ms x @2s Enter", 500, 2000},
      {"@1s Space Enter", 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ProgramRun run = run_headless("wheels", c.keys, {{"VGA16_UNTIL", "3s"}});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    std::vector<Frame> frames = frames_of(run.trace);
    ASSERT_FALSE(frames.empty());
    auto polls = calls_named(run.trace, "KeyPressed");
    ASSERT_EQ(polls.size(), frames.size()) << "one poll per frame";
    const TraceCall& last_poll = polls.back();
    EXPECT_EQ(last_poll.results, std::vector<std::string>{"true"});
    EXPECT_GE(last_poll.clock_ms, c.ride_ends_ms);
    EXPECT_LT(last_poll.clock_ms, c.ride_ends_ms + 20) << "a frame takes about 10 ms";
    auto readln = calls_named(run.trace, "ReadLn");
    auto close = calls_named(run.trace, "CloseGraph");
    if (c.enter_ms < 0) {
      EXPECT_TRUE(readln.empty());
      EXPECT_TRUE(close.empty());
      EXPECT_NE(run.result.err.find("3000"), std::string::npos) << run.result.err;
    } else {
      ASSERT_EQ(readln.size(), 1u);
      EXPECT_DOUBLE_EQ(readln[0].clock_ms, std::max(last_poll.clock_ms, c.enter_ms));
      ASSERT_EQ(close.size(), 1u);
      EXPECT_EQ(run.trace.back().name, "CloseGraph");
    }
  }
}

TEST(Wheels, GraphicsThatCannotStartEndsWithExitCodeOneSilently) {
  const std::filesystem::path drives = temp_dir("wheels-drives");
  const std::filesystem::path empty = drives / "empty", no_driver = drives / "nodriver",
                              bad_driver = drives / "bad";
  std::filesystem::create_directories(empty);
  std::filesystem::create_directories(no_driver / "BP" / "BGI");
  std::filesystem::create_directories(bad_driver / "BP" / "BGI");
  std::ofstream(bad_driver / "BP" / "BGI" / "EGAVGA.BGI") << "not a driver";

  struct Case {
    const char* what;
    std::map<std::string, std::string> settings;
  } cases[] = {
      {"no graphics hardware", {{"VGA16_VIDEO", "none"}}},
      {"empty drive", {{"VGA16_DRIVE_C", empty.string()}}},
      {"driver directory without the driver", {{"VGA16_DRIVE_C", no_driver.string()}}},
      {"invalid driver file", {{"VGA16_DRIVE_C", bad_driver.string()}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run = run_headless("wheels", "@0 Enter", c.settings);
    EXPECT_EQ(run.result.exit_code, 1);
    EXPECT_EQ(run.result.out, "");
    EXPECT_EQ(run.result.err, "");
    ASSERT_EQ(run.trace.size(), 3u);
    EXPECT_EQ(run.trace[0].name, "InitGraph");
    EXPECT_EQ(run.trace[0].args, (std::vector<std::string>{"0", "0", "\"c:\\\\bp\\\\bgi\""}));
    EXPECT_EQ(run.trace[1].name, "GraphResult");
    EXPECT_NE(run.trace[1].results, std::vector<std::string>{"0"});
    EXPECT_EQ(run.trace[2].name, "Halt");
  }
}

}  // namespace
