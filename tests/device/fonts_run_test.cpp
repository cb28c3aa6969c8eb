// The fonts sample run headless: its snapshot holds the texts where their
// justification puts them, and its trace the text calls in their format.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fonts/fonts.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "support/snapshot_read.hpp"
#include "support/trace_read.hpp"

namespace vga16 {
namespace {

namespace fs = std::filesystem;

// Every pixel of the 8 x 8 text s drawn at (x, y), across or turned about
// its box (the glyph's row r at column x + r, its column c at row bottom -
// c of the glyph's cell), is `ink` where the font has a bit, 0 elsewhere.
void ExpectBitmapText(const testing::Snapshot& snap, int x, int y, std::string_view s, bool turned,
                      std::uint8_t ink) {
  const int bottom = y + 8 * static_cast<int>(s.size()) - 1;
  for (std::size_t i = 0; i < s.size(); ++i)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const bool on = fonts::kFont8x8[static_cast<unsigned char>(s[i])][r] & (0x80 >> c);
        const int px = turned ? x + r : x + 8 * static_cast<int>(i) + c;
        const int py = turned ? bottom - 8 * static_cast<int>(i) - c : y + r;
        ASSERT_EQ(snap.at(px, py), on ? ink : 0) << s << " at " << px << ", " << py;
      }
}

TEST(FontsSample, TextsStandInTheirJustifiedAndTurnedBoxes) {
  const fs::path dir = testing::temp_dir("fonts-sample");
  const auto r = testing::run_program("fonts", {{"VGA16_VIDEO", "headless"},
                                                {"VGA16_SPEED", "fast"},
                                                {"VGA16_TIME", "10:00:00"},
                                                {"VGA16_KEYS", "@1s Space"},
                                                {"VGA16_SNAPSHOT", (dir / "f.png").string()},
                                                {"VGA16_TRACE", (dir / "t.txt").string()}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto snap = testing::read_snapshot(dir / "f.png");
  ASSERT_EQ(snap.width, 640);
  // Font 0's line, centred on (320, 14): "Hello, мир! 123" is 120 x 8, so
  // its box is x 260-379, y 10-17, framed one pixel outside.
  for (auto [x, y] : {std::pair{259, 9}, {380, 9}, {259, 18}, {380, 18}, {300, 9}, {259, 14}})
    EXPECT_EQ(snap.at(x, y), 8) << x << ", " << y;
  // Its size, right-aligned on x 636: "120x8" covers x 596-635.
  ExpectBitmapText(snap, 596, 10, "120x8", false, 14);
  // Its label, three OutTexts from x 4, each moving on by its width.
  ExpectBitmapText(snap, 4, 10, "0 DEFAULT", false, 14);
  // "DEFAULT" turned, centred on x 29 and ending at row 471: 8 wide and 56
  // high from (25, 416).
  ExpectBitmapText(snap, 25, 416, "DEFAULT", true, 15);
  for (auto [x, y] : {std::pair{24, 415}, {33, 415}, {24, 472}, {33, 472}})
    EXPECT_EQ(snap.at(x, y), 8) << x << ", " << y;

  // Every font loaded, and the text calls traced with their results.
  const auto trace = testing::read_trace(dir / "t.txt");
  auto has = [&](const std::string& line) {
    return std::any_of(trace.begin(), trace.end(), [&](const testing::TraceCall& c) {
      return c.line.substr(c.line.find(' ') + 1) == line;
    });
  };
  EXPECT_TRUE(has("SetTextJustify 1 1"));
  EXPECT_TRUE(has(R"(TextWidth "Hello, мир! 123" = 120)"));
  EXPECT_TRUE(has(R"(TextHeight "Hello, мир! 123" = 8)"));
  EXPECT_TRUE(has("GetTextSettings = 0 0 1 1 1"));
  EXPECT_TRUE(has("GetTextSettings = 2 1 0 1 0"));  // LITT turned, at the user size
  EXPECT_TRUE(has("SetUserCharSize 2 1 2 1"));
  EXPECT_TRUE(has(R"(OutText "DEFAULT")"));
  // A stroked font that failed to load would be font 0, 8 pixels high.
  std::vector<std::string> heights;
  for (const auto& c : testing::calls_named(trace, "TextHeight"))
    if (c.args[0] == R"("Hello, мир! 123")") heights.push_back(c.results.at(0));
  ASSERT_EQ(heights.size(), 22u);  // twice per line: the box and the size shown
  for (std::size_t i = 2; i < heights.size(); ++i) EXPECT_NE(heights[i], "8") << "line " << i / 2;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vga16
