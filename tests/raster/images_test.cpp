// Captured images: sizes, capturing within the buffer only, copying and
// exclusive-or puts (a second put restores) and where a put is refused or
// cut.
#include <gtest/gtest.h>

#include <random>

#include "pixels.hpp"

namespace vga16::raster {
namespace {

using testing::blank_surface;

void scatter(Surface& s, unsigned seed) {
  std::mt19937 rng(seed);
  for (auto& p : s.pixels) p = static_cast<std::uint8_t>(rng() % 16);
}

TEST(ImageSize, GrowsWithTheRectangleInEitherCornerOrder) {
  struct SizeCase {
    int x1, y1, x2, y2;
    std::uint32_t size;
  } cases[] = {
      {0, 0, 0, 0, 10},          // 6 + 4 * 1 * 1
      {5, 5, 12, 5, 10},         // 8 wide
      {5, 5, 13, 5, 14},         // 9 wide: a second group of 8
      {12, 9, 5, 5, 6 + 4 * 5},  // corners swapped
      {0, 0, 639, 203, 65286},   // the largest full-width capture that fits 16 bits
      {0, 0, 639, 204, 65606},   // one row more
      {0, 0, 15, 8190, 65534},   // just below 65535
      {0, 0, 15, 8191, 65542},   // just above
      {-32768, -32768, 32767, 32767, std::uint32_t{6} + 4u * 8192u * 65536u},
  };
  for (const auto& c : cases)
    EXPECT_EQ(image_size(c.x1, c.y1, c.x2, c.y2), c.size)
        << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2;
}

TEST(GetImage, NeverWritesPastTheBufferItIsGiven) {
  auto s = blank_surface();
  scatter(*s, 1);
  constexpr std::uint8_t kGuard = 0xA5;
  struct Box {
    int x1, y1, x2, y2;
  } boxes[] = {
      {0, 0, 0, 0}, {10, 10, 19, 17}, {630, 470, 650, 490}, {-5, -5, 3, 3}, {0, 0, 639, 100}};
  for (const auto& b : boxes) {
    const std::size_t size = image_size(b.x1, b.y1, b.x2, b.y2);
    for (std::size_t given : {std::size_t{0}, std::size_t{3}, size - 1, size}) {
      std::vector<std::uint8_t> memory(size + 64, kGuard);
      const bool ok =
          get_image(*s, b.x1, b.y1, b.x2, b.y2, std::span<std::uint8_t>(memory.data(), given));
      EXPECT_EQ(ok, given >= size) << "buffer of " << given << " for " << size;
      for (std::size_t i = given; i < memory.size(); ++i)
        ASSERT_EQ(memory[i], kGuard) << "byte " << i << " past a buffer of " << given;
      if (!ok) {
        for (std::size_t i = 0; i < given; ++i)
          ASSERT_EQ(memory[i], kGuard) << "a refused capture wrote byte " << i;
      }
    }
  }
}

TEST(PutImage, CopyPutsTheCapturedPixelsBack) {
  auto s = blank_surface();
  scatter(*s, 2);
  std::vector<std::uint8_t> image(image_size(100, 50, 136, 80));
  ASSERT_TRUE(get_image(*s, 100, 50, 136, 80, image));
  EXPECT_EQ(image_dimensions(image)->x, 37);
  EXPECT_EQ(image_dimensions(image)->y, 31);
  put_image(*s, 300, 200, image, PutMode::copy);
  for (int y = 0; y <= 30; ++y)
    for (int x = 0; x <= 36; ++x)
      ASSERT_EQ(get_pixel(*s, 300 + x, 200 + y), get_pixel(*s, 100 + x, 50 + y)) << x << ", " << y;
}

TEST(PutImage, ExclusiveOrTwiceRestoresTheScreen) {
  auto s = blank_surface();
  scatter(*s, 3);
  std::vector<std::uint8_t> image(image_size(0, 0, 42, 23));
  ASSERT_TRUE(get_image(*s, 0, 0, 42, 23, image));
  const auto before = s->pixels;
  const Point places[] = {{0, 0}, {597, 10}, {200, 300}, {100, 470}};
  for (const Point& at : places) {
    put_image(*s, at.x, at.y, image, PutMode::exclusive_or);
    EXPECT_NE(s->pixels, before) << "the first put changes the screen at " << at.x << ", " << at.y;
    // Each pixel becomes its old value exclusive-or the image's.
    const std::size_t at_index = static_cast<std::size_t>(at.y) * kScreenWidth + at.x;
    EXPECT_EQ(get_pixel(*s, at.x, at.y), before[at_index] ^ before[0]) << at.x << ", " << at.y;
    put_image(*s, at.x, at.y, image, PutMode::exclusive_or);
    EXPECT_EQ(s->pixels, before) << "after the second put at " << at.x << ", " << at.y;
  }
}

TEST(PutImage, RefusedWhenItWouldBeginLeftOrAboveOrEndRightAndCutBelow) {
  auto s = blank_surface();
  std::vector<std::uint8_t> image(image_size(0, 0, 19, 9));  // 20 x 10 of colour 7
  {
    auto source = blank_surface();
    bar(*source, 0, 0, 19, 9, 7);
    ASSERT_TRUE(get_image(*source, 0, 0, 19, 9, image));
  }
  struct PutCase {
    const char* name;
    int x, y;
    long pixels;  // written
  } cases[] = {
      {"inside", 100, 100, 200},
      {"touching the left and top edges", 0, 0, 200},
      {"ending on the last column", 620, 0, 200},
      {"one column left of the screen", -1, 100, 0},
      {"one row above the screen", 100, -1, 0},
      {"one column past the right edge", 621, 100, 0},
      {"far off to the left", -30000, 100, 0},
      {"far off to the right", 30000, 100, 0},
      {"bottom rows cut", 100, 475, 100},
      {"last row only", 100, 479, 20},
      {"below the screen", 100, 480, 0},
      {"far below", 100, 2000000000, 0},
  };
  for (const auto& c : cases) {
    clear(*s);
    EXPECT_EQ(put_image(*s, c.x, c.y, image, PutMode::copy), c.pixels) << c.name;
    EXPECT_EQ(testing::count_value(*s, 7), c.pixels) << c.name;
  }
}

TEST(PutImage, NothingFromABufferShorterThanItsHeaderSays) {
  auto s = blank_surface();
  std::vector<std::uint8_t> image(image_size(0, 0, 19, 9));
  bar(*s, 0, 0, 19, 9, 7);
  ASSERT_TRUE(get_image(*s, 0, 0, 19, 9, image));
  clear(*s);
  const std::size_t needed = 4 + 10 * 10;  // header, 10 rows of 20 pixels at two a byte
  for (std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{4}, needed - 1}) {
    EXPECT_EQ(
        put_image(*s, 10, 10, std::span<const std::uint8_t>(image.data(), size), PutMode::copy), 0)
        << size << " bytes";
  }
  EXPECT_EQ(
      put_image(*s, 10, 10, std::span<const std::uint8_t>(image.data(), needed), PutMode::copy),
      200);
}

}  // namespace
}  // namespace vga16::raster
