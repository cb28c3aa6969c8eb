// voyage run headless: the explicit VGA request and its failure, the 61
// frames of two steamers drawn and erased around Delay(200), the crests, the
// final picture with its message, and the wait for Enter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cp866.hpp"
#include "fonts/fonts.hpp"
#include "support/headless_run.hpp"
#include "support/pixel_checks.hpp"

namespace vga16::testing {
namespace {

constexpr int kFrames = 61;  // FleetX -400, -385, ..., 500
constexpr int kFirstFleetX = -400;
constexpr int kStep = 15;

// A whole voyage ended by Enter long after the message.
const ProgramRun& whole_run() {
  static const ProgramRun run = run_headless("voyage", "@20s Enter");
  return run;
}

std::vector<int> ints_of(const TraceCall& c) {
  std::vector<int> v;
  for (const auto& a : c.args) v.push_back(std::stoi(a));
  return v;
}

std::string call_text(const TraceCall& c) {
  return c.line.substr(c.line.find(' ') + 1);
}

// One DrawSteamer call: the colour it found, the one it drew in, the stern
// position it started from, and whether it drew the sun and gave the colour back.
struct Steamer {
  int found = -1, colour = -1, x = 0, y = 0;
  bool sun = false;
  int restored = -1;
};

// Each DrawSteamer opens with GetColor; the sun's FloodFill comes last but
// for the colour's return.
std::vector<Steamer> steamers_of(const std::vector<TraceCall>& trace) {
  std::vector<Steamer> out;
  for (std::size_t i = 0; i < trace.size(); ++i) {
    if (trace[i].name != "GetColor") continue;
    Steamer s;
    s.found = std::stoi(trace[i].results.at(0));
    s.colour = ints_of(trace.at(i + 1))[0];
    auto stern = ints_of(trace.at(i + 2));
    s.x = stern[0];
    s.y = stern[1];
    for (std::size_t j = i + 3; j < trace.size() && trace[j].name != "GetColor"; ++j) {
      if (trace[j].name == "FloodFill" && ints_of(trace[j]) == std::vector<int>{550, 50, 4} &&
          trace[j - 3].name == "SetColor" && ints_of(trace[j - 3]) == std::vector<int>{4} &&
          call_text(trace[j - 2]) == "Circle 550 50 30") {
        s.sun = true;
        if (trace.at(j + 1).name == "SetColor") s.restored = ints_of(trace[j + 1])[0];
        break;
      }
    }
    out.push_back(s);
  }
  return out;
}

TEST(VoyageStart, AsksForTheVgaDriverItsHighModeAndTestsTheResult) {
  const auto& run = whole_run();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  const auto& t = run.trace;
  ASSERT_GE(t.size(), 6u);
  const std::vector<std::string> opening = {"InitGraph 9 2 \"c:\\\\bp\\\\bgi\\\\\" = 9 2",
                                            "GraphResult = 0",
                                            "SetFillStyle 1 1",
                                            "Bar 0 400 639 479",
                                            "SetBkColor 3",
                                            "GetBkColor = 3"};
  for (std::size_t i = 0; i < opening.size(); ++i) EXPECT_EQ(call_text(t[i]), opening[i]);
}

TEST(VoyageStart, FailedStartEndsWithCodeOneWithoutDrawingOrPrinting) {
  auto empty_drive = temp_dir("voyage-drive");
  struct Case {
    const char* what;
    std::map<std::string, std::string> settings;
  };
  const Case cases[] = {
      {"no graphics hardware", {{"VGA16_VIDEO", "none"}}},
      {"driver file missing", {{"VGA16_DRIVE_C", empty_drive.string()}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = run_headless("voyage", "@0 Enter", c.settings);
    EXPECT_EQ(run.result.exit_code, 1);
    EXPECT_EQ(run.result.out, "");
    EXPECT_EQ(run.result.err, "");
    ASSERT_GE(run.trace.size(), 2u);
    EXPECT_EQ(run.trace[0].name, "InitGraph");
    EXPECT_EQ(run.trace[1].name, "GraphResult");
    EXPECT_NE(run.trace[1].results, std::vector<std::string>{"0"});
    for (std::size_t i = 2; i < run.trace.size(); ++i)
      EXPECT_EQ(run.trace[i].name, "Halt") << run.trace[i].line;
  }
}

TEST(VoyageFrames, SixtyOneFramesDrawWaitEraseAndLeaveACrest) {
  const auto& t = whole_run().trace;

  // One Delay(200) a frame, on the run's clock every 200 ms.
  auto delays = calls_named(t, "Delay");
  ASSERT_EQ(delays.size(), static_cast<std::size_t>(kFrames));
  for (int f = 0; f < kFrames; ++f) {
    EXPECT_EQ(delays[f].args, std::vector<std::string>{"200"});
    EXPECT_DOUBLE_EQ(delays[f].clock_ms, 200.0 * f);
  }

  // Per frame: both ships in white, the wait, both again in the erase
  // colour, then the crest at the first ship's stern in blue.
  auto steamers = steamers_of(t);
  ASSERT_EQ(steamers.size(), 4u * kFrames);
  std::vector<std::size_t> delay_at, arc_at;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].name == "Delay") delay_at.push_back(i);
    if (t[i].name == "Arc") arc_at.push_back(i);
  }
  ASSERT_EQ(arc_at.size(), static_cast<std::size_t>(kFrames));
  for (int f = 0; f < kFrames; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    const int fleet_x = kFirstFleetX + kStep * f;
    const int x[4] = {fleet_x, fleet_x + 200, fleet_x, fleet_x + 200};
    const int colour[4] = {15, 15, 3, 3};
    for (int k = 0; k < 4; ++k) {
      const Steamer& s = steamers[4 * f + k];
      EXPECT_EQ(s.x, x[k]);
      EXPECT_EQ(s.y, 400);
      EXPECT_EQ(s.colour, colour[k]);
      EXPECT_TRUE(s.sun);
      // The colour it found is given back: white at the very start, then
      // the blue of the last crest.
      EXPECT_EQ(s.found, f == 0 ? 15 : 1);
      EXPECT_EQ(s.restored, s.found);
    }
    ASSERT_GE(arc_at[f], 1u);
    EXPECT_EQ(call_text(t[arc_at[f] - 1]), "SetColor 1");
    EXPECT_EQ(ints_of(t[arc_at[f]]), (std::vector<int>{fleet_x, 400, 360, 180, 15}));
    if (f + 1 < kFrames) {
      EXPECT_LT(delay_at[f], arc_at[f]);
      EXPECT_LT(arc_at[f], delay_at[f + 1]);
    }
  }
}

// Snapshots taken during a frame's Delay show that frame's two ships in
// white, each no further than its own outline, clipped at the edges.
TEST(VoyageFrames, ShipsInWhiteDuringTheWaitOnlyWhereTheyLie) {
  struct Case {
    int frame;  // from 1
    int masts_on_screen;
  };
  for (const Case& c : {Case{1, 0}, Case{14, 1}, Case{40, 2}, Case{56, 1}}) {
    const int fleet_x = kFirstFleetX + kStep * (c.frame - 1);
    SCOPED_TRACE("FleetX " + std::to_string(fleet_x));
    auto run = run_headless("voyage", "@20s Enter",
                            {{"VGA16_UNTIL", std::to_string(200 * (c.frame - 1) + 100) + "ms"}});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    auto p = run.picture();
    int masts = 0;
    for (int stern : {fleet_x, fleet_x + 200}) {
      const int mast = stern + 100;
      if (mast < 0 || mast > 639) continue;
      ++masts;
      for (int y = 300; y <= 350; ++y) EXPECT_EQ(p.at(mast, y), 15) << "mast at " << mast;
    }
    EXPECT_EQ(masts, c.masts_on_screen);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (p.at(x, y) != 15) continue;
        const bool in_first = x >= fleet_x && x <= fleet_x + 170;
        const bool in_second = x >= fleet_x + 200 && x <= fleet_x + 370;
        ASSERT_TRUE((in_first || in_second) && y >= 300 && y <= 400)
            << "white at (" << x << ", " << y << ")";
      }
  }
}

TEST(VoyagePicture, FinalPictureHasCrestsSunAndMessageAndNoShip) {
  const auto& run = whole_run();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  auto p = run.picture();
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 480);

  // The sky is value 0 shown cyan; the erased ships are value 3, the same cyan.
  ASSERT_GE(p.palette.size(), 4u);
  const std::array<std::uint8_t, 3> cyan = {0, 170, 170};
  EXPECT_EQ(p.palette[0], cyan);
  EXPECT_EQ(p.palette[3], cyan);

  // No ship is left: nothing white, and only sky, erased ship, sun, sea
  // and crest colours.
  const std::set<int> allowed = {0, 1, 3, 4};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_TRUE(allowed.count(p.at(x, y))) << "(" << x << ", " << y << ") is " << int(p.at(x, y));

  const PixelExpectation pixels[] = {
      {300, 200, 0, "sky"},      {300, 320, 3, "erased mast"},   {0, 330, 3, "erased mast"},
      {300, 401, 1, "sea"},      {550, 50, 4, "sun's centre"},   {550, 20, 4, "sun's rim"},
      {580, 50, 4, "sun's rim"}, {550, 81, 0, "beside the sun"},
  };
  expect_pixels(p, pixels);

  // The keels ran along the sea's top row and were erased there in cyan;
  // these columns meet no stern, stem or crest end.
  for (int x = 8; x < 640; x += kStep) EXPECT_EQ(p.at(x, 400), 3) << "keel at " << x;

  // The sea below its top row is untouched.
  for (int y = 401; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(p.at(x, y), 1) << "sea at (" << x << ", " << y << ")";

  // Crests centred at -10, 5, ..., 500, their tops 15 above the sea line;
  // none further right.
  for (int c = 5; c <= 500; c += kStep) EXPECT_EQ(p.at(c, 385), 1) << "crest top at " << c;
  int leftmost_blue = 0;
  for (int y = 385; y < 400; ++y)
    for (int x = 0; x < 5; ++x) leftmost_blue += p.at(x, y) == 1;
  EXPECT_GT(leftmost_blue, 0) << "the crest centred at -10 reaches into the screen";
  for (int y = 370; y < 400; ++y)
    for (int x = 516; x < 640; ++x)
      ASSERT_NE(p.at(x, y), 1) << "crest at (" << x << ", " << y << ")";

  // The message in blue with the 8 x 8 font at (13, 11), on the sky.
  const std::string message(("Рейс завершен!"_cp866).view());
  ASSERT_EQ(message.size(), 14u);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 160; ++x) {
      int expected = 0;
      const int column = x - 13, row = y - 11;
      if (column >= 0 && row >= 0 && row < 8 && column < 8 * static_cast<int>(message.size())) {
        const auto code = static_cast<std::uint8_t>(message[column / 8]);
        expected = (fonts::kFont8x8[code][row] >> (7 - column % 8)) & 1 ? 1 : 0;
      }
      ASSERT_EQ(p.at(x, y), expected) << "message at (" << x << ", " << y << ")";
    }
}

TEST(VoyageEnd, WaitsForEnterAfterTheMessageThenCloses) {
  struct Case {
    const char* keys;
    bool closes;
    double closed_not_before_ms;
  };
  const Case cases[] = {
      {"@20s Enter", true, 20000},
      {"@0 \"ok\" Enter", true, 12200},  // typed ahead during the voyage
      {"@0", false, 0},                  // no key ever comes: the run ends in the wait
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    auto run = run_headless("voyage", c.keys);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    const auto& t = run.trace;
    std::size_t message = t.size();
    for (std::size_t i = 0; i < t.size(); ++i)
      if (t[i].name == "OutTextXY") message = i;
    ASSERT_LT(message, t.size());
    EXPECT_EQ(call_text(t[message]), "OutTextXY 13 11 \"Рейс завершен!\"");
    EXPECT_DOUBLE_EQ(t[message].clock_ms, 200.0 * kFrames);
    EXPECT_EQ(calls_named(t, "Delay").size(), static_cast<std::size_t>(kFrames));
    if (c.closes) {
      ASSERT_EQ(t.size(), message + 3);
      EXPECT_EQ(t[message + 1].name, "ReadLn");
      EXPECT_EQ(t[message + 2].name, "CloseGraph");
      EXPECT_GE(t[message + 2].clock_ms, c.closed_not_before_ms);
    } else {
      EXPECT_TRUE(calls_named(t, "CloseGraph").empty());
      EXPECT_NE(run.result.err, "") << "a note that input ended";
    }
  }
}

}  // namespace
}  // namespace vga16::testing
