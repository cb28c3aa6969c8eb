// The style samples run as a user runs them, headless with a snapshot and a
// trace: the fill styles and line styles where the sample draws them, and a
// rubber band moved over a picture in exclusive-or that leaves the picture
// as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/process.hpp"
#include "support/snapshot_read.hpp"

namespace vga16 {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_program;
using testing::Snapshot;
using testing::temp_dir;

struct SampleRun {
  Snapshot snap;
  std::vector<std::string> trace;  // without the clock
};

SampleRun run_sample(const std::string& name, const std::string& keys) {
  const fs::path dir = temp_dir(name + "-run");
  std::map<std::string, std::string> env = {{"VGA16_VIDEO", "headless"},
                                            {"VGA16_SPEED", "fast"},
                                            {"VGA16_TIME", "10:00:00"},
                                            {"VGA16_KEYS", keys},
                                            {"VGA16_SNAPSHOT", (dir / "s.png").string()},
                                            {"VGA16_TRACE", (dir / "t.txt").string()}};
  const auto r = run_program(name, env);
  EXPECT_EQ(r.exit_code, 0) << name << ": " << r.err;
  SampleRun run{testing::read_snapshot(dir / "s.png"), {}};
  std::istringstream in(read_file(dir / "t.txt"));
  for (std::string line; std::getline(in, line);)
    run.trace.push_back(line.substr(line.find(' ') + 1));
  fs::remove_all(dir);
  return run;
}

bool has(const std::vector<std::string>& lines, const std::string& wanted) {
  return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

bool bit_of(const std::array<std::uint8_t, 8>& cells, int x, int y) {
  return (cells[y % 8] >> (7 - x % 8)) & 1;
}

TEST(StyleSamples, FillStylesShowsEachPatternAlignedToTheScreenAndEachLineStyle) {
  const SampleRun run = run_sample("fillstyles", "Enter");
  ASSERT_EQ(run.snap.width, 640);
  // Bars of 76 x 60 from (12 + 90 (n mod 7), 20 + 90 (n div 7)) in colour
  // 9 + n mod 6, 12 in the sample's diamonds in 11.
  struct BarCase {
    int style;
    std::array<std::uint8_t, 8> cells;
  } bars[] = {
      {0, {0, 0, 0, 0, 0, 0, 0, 0}},
      {2, {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}},
      {5, {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1}},
      {8, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},
      {11, {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}},
      {12, {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00}},
  };
  for (const BarCase& b : bars) {
    const int x1 = 12 + (b.style % 7) * 90, y1 = 20 + (b.style / 7) * 90;
    const int colour = b.style == 12 ? 11 : 9 + b.style % 6;
    long wrong = 0;
    for (int y = y1; y < y1 + 60; ++y)
      for (int x = x1; x < x1 + 76; ++x)
        wrong += run.snap.at(x, y) != (bit_of(b.cells, x, y) ? colour : 0);
    EXPECT_EQ(wrong, 0) << "style " << b.style;
  }
  // Line style n: a thin line along row 212 + 20 n and a thick one about
  // row 220 + 20 n, from x 110 in colour 10 + n; the user style is 0xAAF0.
  const std::uint16_t patterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8, 0xAAF0};
  for (int n = 0; n < 5; ++n)
    for (int row : {212 + 20 * n, 219 + 20 * n, 220 + 20 * n, 221 + 20 * n}) {
      std::uint16_t drawn = 0;
      for (int k = 0; k < 16; ++k)
        if (run.snap.at(110 + k, row) == 10 + n)
          drawn = static_cast<std::uint16_t>(drawn | (0x8000 >> k));
      EXPECT_EQ(drawn, patterns[n]) << "style " << n << ", row " << row;
    }
  // The ring between the circles r 30 and r 65 about (560, 400), flood-filled
  // in the diamonds in 13.
  const std::array<std::uint8_t, 8> diamonds = {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00};
  long wrong = 0, ring = 0;
  for (int y = 335; y <= 465; ++y)
    for (int x = 495; x <= 625; ++x) {
      const double r = std::hypot(x - 560, y - 400);
      if (r < 33 || r > 62) continue;
      ++ring;
      wrong += run.snap.at(x, y) != (bit_of(diamonds, x, y) ? 13 : 0);
    }
  EXPECT_GT(ring, 8000);
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(has(run.trace, "SetFillPattern 16 56 124 254 124 56 16 0 13"));
  EXPECT_TRUE(has(run.trace, "GetFillSettings = 12 13"));
  EXPECT_TRUE(has(run.trace, "SetLineStyle 4 43760 3"));
}

// The band's pixels: a thick rectangle from (100, 100) to (x2, y2), each
// side three lines across it, the horizontal ones from x 100 to x2, the
// vertical ones from y 100 to y2.
bool on_band(int x, int y, int x2, int y2) {
  const bool across = x >= 100 && x <= x2 && (std::abs(y - 100) <= 1 || std::abs(y - y2) <= 1);
  const bool down = y >= 100 && y <= y2 && (std::abs(x - 100) <= 1 || std::abs(x - x2) <= 1);
  return across || down;
}

TEST(StyleSamples, RubberBandLeavesThePictureAsItWasButForTheBandItKeeps) {
  // Taken away at once: the picture under the band.
  const SampleRun picture = run_sample("rubberband", "Esc");
  // Moved over the disc and back, then taken away: the same picture.
  const SampleRun moved = run_sample("rubberband", "Right*10 Down*6 Left*3 Up Esc");
  EXPECT_EQ(moved.snap.values, picture.snap.values);
  // Kept at (270, 230): exactly its pixels turned by colour 14 over the
  // hatch, the disc and its edge.
  const SampleRun kept = run_sample("rubberband", "Right*10 Down*6 Left*3 Up Enter");
  long turned = 0, wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool band = on_band(x, y, 270, 230);
      turned += band;
      wrong += kept.snap.at(x, y) != (band ? picture.snap.at(x, y) ^ 14 : picture.snap.at(x, y));
    }
  // 2 x 3 x 171 across, 2 x 3 x 131 down, 4 x 4 where they meet.
  EXPECT_EQ(turned, 1026 + 786 - 16);
  EXPECT_EQ(wrong, 0);
  // The picture holds the hatch (in 1 and 0) and the disc (in 4) the band
  // crossed.
  EXPECT_EQ(picture.snap.at(320, 260), 4);
  EXPECT_EQ(picture.snap.at(8, 44), 1);
  EXPECT_EQ(picture.snap.at(9, 45), 0);
  EXPECT_TRUE(has(kept.trace, "SetWriteMode 1"));
  EXPECT_TRUE(has(kept.trace, "Rectangle 100 100 270 230"));
  EXPECT_TRUE(has(kept.trace, "SetWriteMode 0"));
}

}  // namespace
}  // namespace vga16
