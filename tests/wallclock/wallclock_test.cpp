// The wall clock: its text phase, counters and hands (checks shared with
// clock), its fixed face, all in white, and the way it ends.
#include <gtest/gtest.h>

#include <set>

#include "wallclock/clock_face_run.hpp"

namespace {

using namespace clock_face;

TEST(Wallclock, TextScreenAfterTypingTheTime) {
  expect_text_screens("wallclock");
}
TEST(Wallclock, HourHandEndPoints) {
  expect_hour_hands("wallclock");
}
TEST(Wallclock, FirstFrameHands) {
  expect_first_frame_hands("wallclock");
}
// The x typed at 6500 ms is first seen by the KeyPressed that closes the frame begun at 6000 ms,
// which is why seven frames are expected.
TEST(Wallclock, SecondHandStepsWhenTheClockSecondChanges) {
  expect_second_steps_follow_the_clock("wallclock");
}
TEST(Wallclock, KeyEndsTheRunAfterTheFrame) {
  // These are matched against the very end of the trace, so a call recorded after CloseGraph would
  // fail the test too.
  expect_key_ends_after_the_frame("wallclock",
                                  {"Delay 1000", "ClearDevice", "KeyPressed = true", "CloseGraph"});
}
TEST(Wallclock, NonNumericEntryIsRunTimeError106) {
  expect_non_numeric_entry_is_error_106("wallclock");
}
TEST(Wallclock, SameScriptSameTrace) {
  expect_identical_replays("wallclock");
}

TEST(Wallclock, FaceAfterTheHands) {
  // Input ends after the typed numbers, so the run stops at its first KeyPressed and the frame
  // holds no CloseGraph.
  Frame frame = first_frame("wallclock", "12 30 45");
  // The face is everything from the SetLineStyle after the third hand on.
  std::vector<std::string> face;
  int hands = 0;
  for (const TraceCall& c : frame.calls) {
    // Collecting comes before counting, so the third hand's own Line stays out of the face.
    if (hands == 3) face.push_back(c.line.substr(c.line.find(' ') + 1));
    // Both coordinates matter: the mark at 12 also starts at x 320, but at y 40. Counting it would
    // make hands 4 and stop the collecting.
    if (c.name == "Line" && c.args.at(0) == "320" && c.args.at(1) == "240") ++hands;
  }
  const std::vector<std::string> expected = {
      "SetLineStyle 0 0 0",   "Line 410 84 420 66",
      "Line 493 140 475 150", "Line 475 330 493 340",
      "Line 419 413 409 395", "Line 229 395 219 413",
      "Line 146 340 164 330", "Line 164 149 147 139",
      "Line 220 66 230 84",   "SetTextStyle 1 0 3",
      "Line 120 240 140 240", "OutTextXY 145 225 \"9\"",
      "Line 520 240 500 240", "OutTextXY 480 225 \"3\"",
      "Line 320 40 320 60",   "OutTextXY 310 60 \"12\"",
      "Line 320 440 320 420", "OutTextXY 315 390 \"6\"",
      "Circle 320 240 200",   "OutTextXY 270 280 \"KEB-407\"",
      "Delay 1000",           "ClearDevice",
      "KeyPressed = false"};
  EXPECT_EQ(face, expected);
  EXPECT_TRUE(calls_named(frame.calls, "SetColor").empty());
}

TEST(Wallclock, FrameIsWhiteOnBlackWhileItIsShown) {
  // Stopped during the first frame's delay: the picture as shown.
  ClockRun run =
      run_clock("wallclock", R"(@0 "12 30 45" Enter)", "10:00:00", {{"VGA16_UNTIL", "500"}});
  EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
  Snapshot shown = read_snapshot(run.dir / "end.png");
  // Equality needs both values present, so a blank screen fails as surely as a stray colour.
  std::set<int> values(shown.values.begin(), shown.values.end());
  EXPECT_EQ(values, (std::set<int>{0, 15}));
  // With the clock at 0 seconds the typed 45 has not stepped, so the hand lies flat from (320,
  // 240) to (140, 240) and crosses this pixel.
  EXPECT_EQ(shown.at(250, 240), 15);  // second hand at 45, to the left
  EXPECT_EQ(shown.at(320, 300), 15);  // minute hand at 30, down
  EXPECT_EQ(shown.at(520, 240), 15);  // the face circle
  EXPECT_EQ(shown.at(600, 240), 0);
}

TEST(Wallclock, DrawingWithoutADeviceStopsWithTheConsoleMessage) {
  ClockRun run = run_clock("wallclock", R"(@0 "12" Enter "30" Enter "45" Enter)", "10:00:00",
                           {{"VGA16_VIDEO", "none"}});
  EXPECT_EQ(run.result.exit_code, 1) << run.result.err;
  ASSERT_GE(run.screen.size(), 3u);
  // The text phase fills the first two rows, so the message lands on the third.
  EXPECT_EQ(run.screen[2], "BGI Error: Graphics not initialized (use InitGraph)");
  EXPECT_NE(run.result.out.find("BGI Error: Graphics not initialized (use InitGraph)\n"),
            std::string::npos)
      << run.result.out;
  // InitGraph is tried once and its failure does not end the run; the stop comes later, before a
  // Line is traced.
  EXPECT_EQ(calls_named(run.trace, "InitGraph").size(), 1u);
  EXPECT_TRUE(calls_named(run.trace, "Line").empty());
}

}  // namespace
