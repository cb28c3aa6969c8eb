// The pixel-table check: it passes only when every listed pixel holds its
// colour, and names the pixel that does not or lies outside the picture.
#include "support/pixel_checks.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using namespace vga16::testing;

// A 4 x 3 picture whose pixel (x, y) holds the value x + 4 y.
Snapshot counting_picture() {
  Snapshot shot;
  shot.width = 4;
  shot.height = 3;
  for (int i = 0; i < 12; ++i) shot.values.push_back(static_cast<std::uint8_t>(i));
  return shot;
}

TEST(ExpectPixels, PassesWhenEveryPixelHoldsItsColour) {
  const PixelExpectation pixels[] = {
      {0, 0, 0, "top left"}, {3, 0, 3, "top right"}, {0, 2, 8, "bottom left"}, {3, 2, 11, "last"}};
  expect_pixels(counting_picture(), pixels);
}

TEST(ExpectPixels, NamesEachPixelThatDiffersOrLiesOutside) {
  const Snapshot shot = counting_picture();
  struct Case {
    const char* what;
    PixelExpectation pixel;
    const char* message;
  };
  const Case cases[] = {
      {"another colour", {2, 1, 5, "middle"}, "middle at (2, 1)"},
      {"right of the picture", {4, 0, 4, "past the right edge"}, "past the right edge at (4, 0)"},
      {"below the picture", {0, 3, 12, "past the bottom"}, "past the bottom at (0, 3)"},
      {"left of the picture", {-1, 0, 0, "left"}, "left at (-1, 0)"},
      {"above the picture", {0, -1, 0, "above"}, "above at (0, -1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixelExpectation one[] = {c.pixel};
    EXPECT_NONFATAL_FAILURE(expect_pixels(shot, one), c.message);
  }
  // One wrong pixel among right ones is still caught.
  const PixelExpectation mixed[] = {{0, 0, 0, "right"}, {1, 0, 7, "wrong"}, {2, 0, 2, "right"}};
  EXPECT_NONFATAL_FAILURE(expect_pixels(shot, mixed), "wrong at (1, 0)");
}

}  // namespace
