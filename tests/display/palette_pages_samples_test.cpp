// The palette and pages samples run as a user runs them, headless: their
// snapshots (the PNG's palette and size), their recordings (the colours of
// every frame, the 350-line picture) and their trace lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "display_support.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "support/trace_read.hpp"

namespace vga16 {
namespace {

namespace fs = std::filesystem;
using testing::Colour;

// Fast drawing, and a key long after the sample has ended by itself, so that
// its polls neither end it nor stop its cycle.
testing::Environment headless(const fs::path& dir) {
  return {{"VGA16_VIDEO", "headless"},
          {"VGA16_SPEED", "fast"},
          {"VGA16_KEYS", "@60s x"},
          {"VGA16_SNAPSHOT", (dir / "end.png").string()},
          {"VGA16_RECORD", (dir / "run.gif").string()},
          {"VGA16_TRACE", (dir / "trace.txt").string()}};
}

bool has_line(const std::vector<testing::TraceCall>& trace, const std::string& wanted) {
  return std::any_of(trace.begin(), trace.end(), [&](const testing::TraceCall& c) {
    return c.line.substr(c.line.find(' ') + 1) == wanted;
  });
}

// The sample's ramp: register n is 6-bit (63 - 4n, 2n, 4n), shown scaled to
// 8 bits and rounded.
Colour ramp(int n) {
  auto eight = [](int six) { return static_cast<std::uint8_t>((six * 255 + 31) / 63); };
  return {eight(63 - 4 * n), eight(2 * n), eight(4 * n)};
}

TEST(PaletteSample, TheSnapshotAndEveryRecordedFrameShowThePaletteOfTheirMoment) {
  const fs::path dir = testing::temp_dir("palette-sample");
  const auto r = testing::run_program("palette", headless(dir));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Forty turns of fifteen entries: value v shows register (v - 1 + 40) mod 15 + 1.
  const auto snap = testing::read_snapshot(dir / "end.png");
  ASSERT_EQ(snap.height, 480);
  EXPECT_EQ(ramp(11), (Colour{77, 89, 178})) << "worked out by hand";
  EXPECT_EQ(snap.palette.at(0), (Colour{0, 0, 0})) << "the background kept";
  for (int v = 1; v <= 15; ++v) {
    EXPECT_EQ(snap.palette.at(v), ramp((v - 1 + 40) % 15 + 1)) << "value " << v;
    EXPECT_EQ(snap.at(30 + (v - 1) * 40, 200), v) << "the bar of value " << v;
  }
  // The recording: the bar of value 1 goes through every register of the
  // ramp and nothing else, and ends on the snapshot's colour.
  const auto gif = testing::read_gif(dir / "run.gif");
  ASSERT_EQ(gif.height, 480);
  std::set<Colour> seen;
  for (std::size_t n = 1; n <= gif.frames.size(); ++n)
    seen.insert(gif.picture_after(n)[200 * 640 + 30]);
  std::set<Colour> all_ramp = {{0, 0, 0}};  // InitGraph's cleared screen first
  for (int n = 1; n <= 15; ++n) all_ramp.insert(ramp(n));
  EXPECT_EQ(seen, all_ramp);
  EXPECT_EQ(gif.picture_after(gif.frames.size())[200 * 640 + 30], snap.palette.at(1));
  const auto trace = testing::read_trace(dir / "trace.txt");
  EXPECT_TRUE(has_line(trace, "SetRGBPalette 1 59 2 4"));
  EXPECT_TRUE(has_line(trace, "GetPalette = 16 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"));
  EXPECT_TRUE(has_line(trace, "SetAllPalette 16 -1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 1"));
  EXPECT_EQ(testing::calls_named(trace, "SetAllPalette").size(), 40u);
  fs::remove_all(dir);
}

TEST(PagesSample, TheScreenShowsTheVisualPageAtThe350LinesOfTheMode) {
  const fs::path dir = testing::temp_dir("pages-sample");
  const auto r = testing::run_program("pages", headless(dir));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // It ends on the night, page 1: the moon, no sun.
  const auto snap = testing::read_snapshot(dir / "end.png");
  ASSERT_EQ(snap.width, 640);
  ASSERT_EQ(snap.height, 350);
  EXPECT_EQ(snap.at(120, 70), 15) << "the moon";
  EXPECT_EQ(snap.at(520, 70), 1) << "night sky where the day's sun is";
  EXPECT_EQ(snap.at(295, 240), 14) << "a lit window";
  EXPECT_EQ(snap.at(10, 349), 2) << "the grass on the last line";
  // The recording: 350 lines, the day first although the night was drawn
  // before the first frame, then the two in turn.
  const auto gif = testing::read_gif(dir / "run.gif");
  ASSERT_EQ(gif.width, 640);
  ASSERT_EQ(gif.height, 350);
  const Colour yellow{255, 255, 85}, blue{0, 0, 170};
  std::vector<Colour> sun;  // the sun's pixel in each picture that differs from the one before
  for (std::size_t n = 1; n <= gif.frames.size(); ++n) {
    const Colour c = gif.picture_after(n)[70 * 640 + 520];
    if (sun.empty() || sun.back() != c) sun.push_back(c);
  }
  std::vector<Colour> flips = {{0, 0, 0}, yellow};  // InitGraph's cleared screen first
  for (int i = 1; i <= 9; ++i) flips.push_back(i % 2 ? blue : yellow);
  EXPECT_EQ(sun, flips);
  const auto trace = testing::read_trace(dir / "trace.txt");
  EXPECT_TRUE(has_line(trace, R"(InitGraph 9 1 "c:\\bp\\bgi" = 9 1)"));
  EXPECT_TRUE(has_line(trace, "GetMaxY = 349"));
  EXPECT_TRUE(has_line(trace, "SetActivePage 1"));
  EXPECT_EQ(testing::calls_named(trace, "SetVisualPage").size(), 9u);
  fs::remove_all(dir);
}

TEST(PagesSample, StoppedBeforeTheFirstFlipTheSnapshotShowsTheDayNotThePageDrawnAfterIt) {
  const fs::path dir = testing::temp_dir("pages-sample-early");
  auto env = headless(dir);
  env["VGA16_UNTIL"] = "300ms";
  const auto r = testing::run_program("pages", env);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto snap = testing::read_snapshot(dir / "end.png");
  ASSERT_EQ(snap.height, 350);
  EXPECT_EQ(snap.at(520, 70), 14) << "the sun";
  EXPECT_EQ(snap.at(120, 70), 11) << "day sky where the night's moon is";
  EXPECT_EQ(snap.at(295, 240), 7) << "an unlit window";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vga16
