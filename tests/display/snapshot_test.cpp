// The snapshot: a frame written as an indexed-colour PNG whose palette is the
// frame's colours, read back with libpng.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "display/displays.hpp"
#include "display_support.hpp"
#include "support/files.hpp"

namespace vga16 {
namespace {

TEST(Snapshot, HoldsTheFramesValuesWithItsColoursAsThePalette) {
  auto screen = std::make_unique<Surface>();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      screen->row(y)[x] = static_cast<std::uint8_t>((x + 3 * y) % 16);
  // Colours that are no standard ones, two of them alike.
  Colours colours{};
  for (int v = 0; v < 16; ++v)
    colours[v] = {static_cast<std::uint8_t>(v + 1), static_cast<std::uint8_t>(200 - v), 99};
  colours[7] = colours[2];
  // What changed does not matter to a snapshot: it is the whole picture.
  Frame frame{screen->pixels.data(), colours, {}};
  frame.changed.add(5, 5, 6, 6);
  const auto dir = testing::temp_dir("snapshot");
  std::string why;
  ASSERT_TRUE(write_snapshot(frame, (dir / "s.png").string(), &why)) << why;
  const auto snap = testing::read_snapshot(dir / "s.png");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(snap.width, kScreenWidth);
  ASSERT_EQ(snap.height, kScreenHeight);
  ASSERT_EQ(snap.palette.size(), 16u);
  for (int v = 0; v < 16; ++v)
    EXPECT_EQ(snap.palette[v], (testing::Colour{colours[v].r, colours[v].g, colours[v].b})) << v;
  EXPECT_TRUE(snap.values ==
              std::vector<std::uint8_t>(screen->pixels.begin(), screen->pixels.end()));
}

}  // namespace
}  // namespace vga16
