// Captured images: sizes, capturing within the buffer only, copying and
// exclusive-or puts (a second put restores) and where a put is refused or
// cut; and, with each set of row loops the processor can run, every pixel of
// puts and captures of many widths and places against a pixel-by-pixel model
// of the layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "pixels.hpp"
#include "raster/image_rows.hpp"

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

// Rows of the loops' every kind: shorter than a vector, one or two vectors
// with an overlapping last one, long rows with an aligned middle, rows of
// whole 64-pixel vectors with and without a masked end, odd widths (a
// padding nibble), whole screen rows (one long row for a block).
constexpr int kWidths[] = {1,   2,   3,   7,   8,   14,  15,  16,  17,  18,  30,
                           31,  32,  33,  34,  62,  63,  64,  65,  66,  127, 128,
                           129, 130, 200, 255, 256, 257, 383, 384, 639, 640};

// Pixel i of row j of an image, by the layout: the left pixel of a byte in
// its high nibble.
std::uint8_t nibble(const std::vector<std::uint8_t>& image, int w, int i, int j) {
  const std::uint8_t byte = image[4 + static_cast<std::size_t>(j) * ((w + 1) / 2) + i / 2];
  return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// The screen after the first `rows` rows of image (w wide) are put at
// (x, y), by the layout.
void put_by_model(decltype(Surface::pixels)& pixels, const std::vector<std::uint8_t>& image, int w,
                  int rows, int x, int y, PutMode mode) {
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < w; ++i) {
      std::uint8_t& p = pixels[static_cast<std::size_t>(y + j) * kScreenWidth + x + i];
      p = mode == PutMode::copy ? nibble(image, w, i, j) : p ^ nibble(image, w, i, j);
    }
}

// An image of w x h with random bytes everywhere, padding nibbles included.
std::vector<std::uint8_t> random_image(int w, int h, std::mt19937& rng) {
  std::vector<std::uint8_t> image(4 + static_cast<std::size_t>((w + 1) / 2) * h);
  for (auto& b : image) b = static_cast<std::uint8_t>(rng());
  image[0] = static_cast<std::uint8_t>((w - 1) & 0xFF);
  image[1] = static_cast<std::uint8_t>((w - 1) >> 8);
  image[2] = static_cast<std::uint8_t>((h - 1) & 0xFF);
  image[3] = static_cast<std::uint8_t>((h - 1) >> 8);
  return image;
}

// Each test runs once with each set of row loops (skipped where the
// processor lacks it), restoring the one in use afterwards.
class ImageRows : public ::testing::TestWithParam<detail::RowKernels> {
 protected:
  void SetUp() override {
    if (!detail::row_kernels_available(GetParam())) GTEST_SKIP() << "not on this processor";
    ASSERT_TRUE(detail::use_row_kernels(GetParam()));
  }
  void TearDown() override { detail::use_row_kernels(before_); }

  detail::RowKernels before_ = detail::row_kernels();
};

TEST_P(ImageRows, PutWritesExactlyTheImagesPixelsAtEveryWidthAndColumn) {
  std::mt19937 rng(7);
  auto s = blank_surface();
  scatter(*s, 4);  // each put then starts from what the last one left
  for (const int w : kWidths) {
    for (int x = 0; x <= 40 && x + w <= kScreenWidth; ++x) {
      const int h = 1 + static_cast<int>(rng() % 4), y = static_cast<int>(rng() % 400);
      const std::vector<std::uint8_t> image = random_image(w, h, rng);
      for (const PutMode mode : {PutMode::copy, PutMode::exclusive_or}) {
        s->changed.clear();
        auto expected = s->pixels;
        put_by_model(expected, image, w, h, x, y, mode);
        const char* how = mode == PutMode::copy ? "copy" : "exclusive-or";
        ASSERT_EQ(put_image(*s, x, y, image, mode), static_cast<long>(w) * h)
            << how << " of " << w << " x " << h << " at " << x << ", " << y;
        ASSERT_EQ(s->pixels, expected) << how << " of " << w << " x " << h << " at " << x;
        EXPECT_EQ(s->changed.x1, x);
        EXPECT_EQ(s->changed.y1, y);
        EXPECT_EQ(s->changed.x2, x + w - 1);
        EXPECT_EQ(s->changed.y2, y + h - 1);
      }
    }
  }
}

TEST_P(ImageRows, PutOfWholeScreenRowsAndOfRowsCutAtTheBottom) {
  std::mt19937 rng(8);
  auto s = blank_surface();
  struct Block {
    int x, y, w, h;
  } blocks[] = {{0, 0, 640, 480}, {0, 100, 640, 7}, {0, 470, 640, 30}, {1, 0, 639, 480},
                {0, 0, 639, 3},   {3, 475, 200, 9}, {0, 479, 64, 40}};
  for (const Block& b : blocks) {
    const std::vector<std::uint8_t> image = random_image(b.w, b.h, rng);
    const int rows = std::min(b.h, kScreenHeight - b.y);
    for (const PutMode mode : {PutMode::copy, PutMode::exclusive_or}) {
      scatter(*s, static_cast<unsigned>(rng()));
      auto expected = s->pixels;
      put_by_model(expected, image, b.w, rows, b.x, b.y, mode);
      EXPECT_EQ(put_image(*s, b.x, b.y, image, mode), static_cast<long>(b.w) * rows);
      EXPECT_EQ(s->pixels, expected) << b.w << " x " << b.h << " at " << b.x << ", " << b.y;
    }
  }
}

TEST_P(ImageRows, CaptureHoldsEveryPixelsLowNibbleAndZeroPadding) {
  std::mt19937 rng(9);
  auto s = blank_surface();
  // Values above 15 too: only the low nibble is kept.
  for (auto& p : s->pixels) p = static_cast<std::uint8_t>(rng());
  struct Box {
    int left, top, w, h;
  };
  std::vector<Box> boxes;
  for (const int w : kWidths) {
    boxes.push_back({static_cast<int>(rng() % (kScreenWidth - w + 1)), 5, w, 3});
    boxes.push_back({-1, 200, w, 2});     // the first visible pixel a low nibble
    boxes.push_back({-2, 300, w, 2});     // cut on a whole byte
    boxes.push_back({-5, -1, w + 4, 2});  // cut at the top and left, wider than the rest
    boxes.push_back({kScreenWidth - w + 3, 478, w, 4});  // cut right and below
  }
  boxes.push_back({0, 0, 640, 480});
  boxes.push_back({-7, -3, 660, 490});
  constexpr std::uint8_t kGuard = 0xA5;
  for (const Box& b : boxes) {
    const int x2 = b.left + b.w - 1, y2 = b.top + b.h - 1;
    std::vector<std::uint8_t> image(image_size(b.left, b.top, x2, y2), kGuard);
    ASSERT_TRUE(get_image(*s, b.left, b.top, x2, y2, image));
    const std::size_t stride = static_cast<std::size_t>((b.w + 1) / 2);
    std::vector<std::uint8_t> expected(image.size(), kGuard);  // past the rows: untouched
    expected[0] = static_cast<std::uint8_t>((b.w - 1) & 0xFF);
    expected[1] = static_cast<std::uint8_t>((b.w - 1) >> 8);
    expected[2] = static_cast<std::uint8_t>((b.h - 1) & 0xFF);
    expected[3] = static_cast<std::uint8_t>((b.h - 1) >> 8);
    std::fill(expected.begin() + 4, expected.begin() + 4 + static_cast<long>(stride) * b.h, 0);
    for (int j = 0; j < b.h; ++j)
      for (int i = 0; i < b.w; ++i) {
        const int x = b.left + i, y = b.top + j;
        if (!Surface::inside(x, y)) continue;
        const std::uint8_t v = s->row(y)[x] & 0x0F;
        expected[4 + j * stride + i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? v << 4 : v);
      }
    ASSERT_EQ(image, expected) << b.w << " x " << b.h << " from " << b.left << ", " << b.top;
  }
}

const char* kernels_name(const ::testing::TestParamInfo<detail::RowKernels>& kernels) {
  switch (kernels.param) {
    case detail::RowKernels::avx2:
      return "avx2";
    case detail::RowKernels::avx512:
      return "avx512";
    case detail::RowKernels::baseline:
      break;
  }
  return "baseline";
}

INSTANTIATE_TEST_SUITE_P(EachSet, ImageRows,
                         ::testing::Values(detail::RowKernels::baseline, detail::RowKernels::avx2,
                                           detail::RowKernels::avx512),
                         kernels_name);

}  // namespace
}  // namespace vga16::raster
