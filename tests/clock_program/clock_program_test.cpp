// The clock with numerals: the text phase, counters and hands it shares
// with wallclock, its computed dial with the numeral left over from the
// previous frame, its colours, and the way it ends.
#include <gtest/gtest.h>

#include <set>

#include "wallclock/clock_face_run.hpp"

namespace {

using namespace clock_face;

TEST(ClockProgram, TextScreenAfterTypingTheTime) {
  expect_text_screens("clock");
}
TEST(ClockProgram, HourHandEndPoints) {
  expect_hour_hands("clock");
}
TEST(ClockProgram, FirstFrameHands) {
  expect_first_frame_hands("clock");
}
TEST(ClockProgram, SecondHandStepsWhenTheClockSecondChanges) {
  expect_second_steps_follow_the_clock("clock");
}
TEST(ClockProgram, KeyEndsTheRunAfterTheFrame) {
  expect_key_ends_after_the_frame(
      "clock", {"Delay 1000", "ClearDevice", "SetColor 12", "KeyPressed = true", "CloseGraph"});
}
TEST(ClockProgram, NonNumericEntryIsRunTimeError106) {
  expect_non_numeric_entry_is_error_106("clock");
}
TEST(ClockProgram, SameScriptSameTrace) {
  expect_identical_replays("clock");
}

struct Numeral {
  Point at;
  std::string text;
  bool operator==(const Numeral&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Numeral& n) {
  return out << n.at << " " << n.text;
}

// The texts the dial's loop puts, before the credits.
std::vector<Numeral> numerals_of(const Frame& frame) {
  std::vector<Numeral> numerals;
  for (const TraceCall& c : frame.calls) {
    if (c.name == "SetColor" && c.args.at(0) == "5") break;
    if (c.name == "OutTextXY")
      numerals.push_back({{std::stoi(c.args.at(0)), std::stoi(c.args.at(1))}, c.args.at(2)});
  }
  return numerals;
}

TEST(ClockProgram, TopNumeralIsMissingInTheFirstFrameOnly) {
  ClockRun run = run_clock("clock", R"(@0 "12 30 45" Enter @2500 x)");
  EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
  auto frames = frames_of(run.trace);
  ASSERT_EQ(frames.size(), 3u);
  // Each numeral position shows the label the previous one left: 1 at one
  // o'clock ... 11 at eleven, and the 12 made last waits for the next frame.
  std::vector<Numeral> expected = {
      {{320, 70}, "\"\""},   {{400, 91}, "\"1\""},  {{458, 150}, "\"2\""},  {{480, 230}, "\"3\""},
      {{458, 310}, "\"4\""}, {{400, 368}, "\"5\""}, {{320, 390}, "\"6\""},  {{240, 368}, "\"7\""},
      {{181, 310}, "\"8\""}, {{160, 230}, "\"9\""}, {{181, 150}, "\"10\""}, {{239, 91}, "\"11\""}};
  EXPECT_EQ(numerals_of(frames[0]), expected);
  expected[0].text = "\"12\"";
  EXPECT_EQ(numerals_of(frames[1]), expected);
  EXPECT_EQ(numerals_of(frames[2]), expected);
  // The labels come from the integer-to-text conversion, without blanks.
  auto labels = calls_named(frames[0].calls, "Str");
  ASSERT_EQ(labels.size(), 12u);
  EXPECT_EQ(labels.back().line.substr(labels.back().line.find(' ') + 1), "Str 12 0 = \"12\"");
}

TEST(ClockProgram, DialHasSixtyMarksAndTheCredits) {
  Frame frame = first_frame("clock", "12 30 45");
  std::vector<TraceCall> marks;
  for (const TraceCall& c : calls_named(frame.calls, "Line"))
    if (!(c.args.at(0) == "320" && c.args.at(1) == "240")) marks.push_back(c);
  ASSERT_EQ(marks.size(), 60u);
  // From radius 180 to 200, starting at 3 o'clock and turning clockwise.
  EXPECT_EQ(marks[0].args, (std::vector<std::string>{"500", "240", "520", "240"}));
  EXPECT_EQ(marks[15].args, (std::vector<std::string>{"320", "420", "320", "440"}));
  EXPECT_EQ(marks[30].args, (std::vector<std::string>{"140", "240", "120", "240"}));
  std::vector<std::string> tail;
  bool face = false;
  for (const TraceCall& c : frame.calls) {
    if (c.name == "SetColor" && c.args.at(0) == "5") face = true;
    if (face) tail.push_back(c.line.substr(c.line.find(' ') + 1));
  }
  const std::vector<std::string> expected = {"SetColor 5",
                                             "Circle 320 240 200",
                                             "SetColor 14",
                                             "OutTextXY 280 110 \"Ravisk \"",
                                             "OutTextXY 290 215 \"and\"",
                                             "OutTextXY 280 320 \"Quon\"",
                                             "Delay 1000",
                                             "ClearDevice",
                                             "SetColor 12",
                                             "KeyPressed = false"};
  EXPECT_EQ(tail, expected);
}

TEST(ClockProgram, ColoursWhileTheFrameIsShown) {
  ClockRun run = run_clock("clock", R"(@0 "12 30 45" Enter)", "10:00:00", {{"VGA16_UNTIL", "500"}});
  EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
  auto colours = calls_named(run.trace, "SetColor");
  ASSERT_GE(colours.size(), 2u);
  EXPECT_EQ(colours[0].args.at(0), "12");  // the hands
  EXPECT_EQ(colours[1].args.at(0), "15");  // marks and numerals
  Snapshot shown = read_snapshot(run.dir / "end.png");
  std::set<int> values(shown.values.begin(), shown.values.end());
  EXPECT_EQ(values, (std::set<int>{0, 5, 12, 14, 15}));
  EXPECT_EQ(shown.at(250, 240), 12);  // second hand at 45, to the left
  EXPECT_EQ(shown.at(320, 300), 12);  // minute hand at 30, down
  EXPECT_EQ(shown.at(320, 430), 15);  // the mark at 6 o'clock
  EXPECT_EQ(shown.at(320, 440), 5);   // the face circle over the mark's end
}

}  // namespace
