// The keycodes sample run headless from a key script: a row of eight bit
// squares for each code it read, an extended key as two rows, and the end at
// Esc.
#include <gtest/gtest.h>

#include "support/files.hpp"
#include "support/process.hpp"
#include "support/snapshot_read.hpp"

namespace vga16 {
namespace {

TEST(KeycodesSample, EachCodeIsARowOfItsBits) {
  const auto dir = testing::temp_dir("keycodes");
  const auto r = testing::run_program("keycodes", {{"VGA16_VIDEO", "headless"},
                                                   {"VGA16_SPEED", "fast"},
                                                   {"VGA16_KEYS", "@0 a %E0 @1s Up Esc x"},
                                                   {"VGA16_SNAPSHOT", (dir / "end.png").string()}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto snap = testing::read_snapshot(dir / "end.png");
  ASSERT_EQ(snap.width, 640);
  const int codes[] = {97, 224, 0, 72, 27};  // 'x' after Esc is never read
  for (int row = 0; row < 6; ++row) {
    for (int bit = 7; bit >= 0; --bit) {
      const int x = 20 + (7 - bit) * 24, y = 20 + row * 28;
      const int expected = row == 5 ? 0 : (codes[row] >> bit) & 1 ? 14 : 8;
      // The square's corners and middle: the whole of it is one colour.
      for (auto [dx, dy] : {std::pair{0, 0}, {19, 19}, {10, 10}})
        EXPECT_EQ(snap.at(x + dx, y + dy), expected) << "row " << row << " bit " << bit;
      EXPECT_EQ(snap.at(x + 20, y + 10), 0) << "the gap after row " << row << " bit " << bit;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vga16
