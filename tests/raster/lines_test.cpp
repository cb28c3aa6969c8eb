// Lines and rectangles: exact pixels of small cases worked out by hand, the
// same pixels whichever end comes first, styles and thickness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "pixels.hpp"
#include "raster/line_drawing.hpp"

namespace vga16::raster {
namespace {

using testing::blank_surface;
using testing::picture;
using testing::PointSet;
using testing::set_pixels;

constexpr int kOx = 100, kOy = 100;  // the origin the cases are drawn from

struct LineCase {
  const char* name;
  int dx, dy;  // the far end, from the origin
  PointSet expected;
};

// Along the major axis every coordinate gets the pixel nearest the ideal
// line: for a slope of 2/5, minor offsets 0, 0.4, 0.8, 1.2, 1.6, 2 round to
// 0, 0, 1, 1, 2, 2.
const LineCase kLineCases[] = {
    {"octant 1 (right, a little down)", 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    {"octant 2 (down, a little right)", 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
    {"octant 3 (down, a little left)", -2, 5, {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}, {-2, 4}, {-2, 5}}},
    {"octant 4 (left, a little down)",
     -5,
     2,
     {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}, {-4, 2}, {-5, 2}}},
    {"octant 5 (left, a little up)",
     -5,
     -2,
     {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -2}, {-5, -2}}},
    {"octant 6 (up, a little left)",
     -2,
     -5,
     {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {-2, -4}, {-2, -5}}},
    {"octant 7 (up, a little right)", 2, -5, {{0, 0}, {0, -1}, {1, -2}, {1, -3}, {2, -4}, {2, -5}}},
    {"octant 8 (right, a little up)", 5, -2, {{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -2}, {5, -2}}},
    {"diagonal", 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {"horizontal", 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    {"vertical", 0, -3, {{0, 0}, {0, -1}, {0, -2}, {0, -3}}},
    {"one point", 0, 0, {{0, 0}}},
    // A slope of 1/2 puts every other pixel exactly between two rows: the
    // smaller coordinate is taken.
    {"exact halves", 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
    {"exact halves, steep and leftwards", -2, -4, {{0, 0}, {-1, -1}, {-1, -2}, {-2, -3}, {-2, -4}}},
};

TEST(Line, SmallCasesHaveTheirHandWorkedPixelsFromEitherEnd) {
  const Pen pen{15, kSolidPattern, 1};
  for (const LineCase& c : kLineCases) {
    for (bool reversed : {false, true}) {
      auto s = blank_surface();
      if (reversed)
        line(*s, kOx + c.dx, kOy + c.dy, kOx, kOy, pen);
      else
        line(*s, kOx, kOy, kOx + c.dx, kOy + c.dy, pen);
      EXPECT_EQ(set_pixels(*s, kOx, kOy), c.expected) << c.name << (reversed ? ", reversed" : "");
    }
  }
}

TEST(Line, DrawnBackOverItselfCoversTheSamePixels) {
  // Programs erase a line by drawing it again, not always from the same end.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-200, 840);
  const Pen pen{9, kSolidPattern, 1};
  for (int i = 0; i < 300; ++i) {
    const int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
    auto forward = blank_surface(), backward = blank_surface();
    line(*forward, x1, y1, x2, y2, pen);
    line(*backward, x2, y2, x1, y1, pen);
    ASSERT_EQ(forward->pixels, backward->pixels)
        << "(" << x1 << ", " << y1 << ") - (" << x2 << ", " << y2 << ")";
  }
}

TEST(Line, ReturnsThePixelsWrittenAndMarksThemChanged) {
  auto s = blank_surface();
  s->changed.clear();
  EXPECT_EQ(line(*s, 10, 20, 15, 22, Pen{15, kSolidPattern, 1}), 6);
  EXPECT_EQ(s->changed.x1, 10);
  EXPECT_EQ(s->changed.y1, 20);
  EXPECT_EQ(s->changed.x2, 15);
  EXPECT_EQ(s->changed.y2, 22);
}

TEST(Line, ThickLinesWidenAcrossTheMinorAxis) {
  auto flat = blank_surface(), steep = blank_surface();
  line(*flat, 10, 10, 15, 12, Pen{15, kSolidPattern, 3});
  EXPECT_EQ(picture(*flat, 9, 8, 8, 7), (std::vector<std::string>{
                                            "........",
                                            ".##.....",
                                            ".####...",
                                            ".######.",
                                            "...####.",
                                            ".....##.",
                                            "........",
                                        }));
  line(*steep, 10, 10, 12, 15, Pen{15, kSolidPattern, 3});
  EXPECT_EQ(picture(*steep, 8, 9, 7, 8), (std::vector<std::string>{
                                             ".......",
                                             ".###...",
                                             ".###...",
                                             "..###..",
                                             "..###..",
                                             "...###.",
                                             "...###.",
                                             ".......",
                                         }));
}

TEST(Line, PatternedPixelsAreTheSolidLinesWithTheirBitSet) {
  // Pixel k along the major axis from the first end given (whether on the
  // screen or not) takes bit 15 - k % 16; the rest of the solid line's pixels
  // keep the colour under them. The count and the changed rectangle are
  // those of the pixels written, thin and thick, inside and across the edges.
  const std::uint16_t kPatterns[] = {
      kDottedPattern, kDashedPattern,
      0x8000,             // one pixel in sixteen, at the start
      0x0001,             // one at the end of each sixteen
      0x0FF0,             // clear bits before the first set one
      0x5A3C,         0,  // none at all
  };
  std::mt19937 rng(11);
  auto coord = [&](int size) {
    switch (rng() % 4) {
      case 0:
        return static_cast<int>(rng() % 21) - 10;  // near the low edge
      case 1:
        return size - 10 + static_cast<int>(rng() % 21);  // near the high edge
      case 2:
        return static_cast<int>(rng() % 4000) - 2000;  // often far off
      default:
        return static_cast<int>(rng() % static_cast<unsigned>(size));
    }
  };
  auto background = blank_surface();
  for (std::size_t i = 0; i < background->pixels.size(); ++i)
    background->pixels[i] = static_cast<std::uint8_t>((i * 7 + i / kScreenWidth) % 5);
  for (const std::uint16_t pattern : kPatterns) {
    for (int i = 0; i < 150; ++i) {
      const int x1 = coord(kScreenWidth), y1 = coord(kScreenHeight);
      const bool near = i % 2 == 0;  // short lines, mostly within the screen
      const int x2 = near ? x1 + static_cast<int>(rng() % 41) - 20 : coord(kScreenWidth);
      const int y2 = near ? y1 + static_cast<int>(rng() % 41) - 20 : coord(kScreenHeight);
      const int thickness = i % 3 == 0 ? 3 : 1;
      const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
      auto solid = blank_surface();
      line(*solid, x1, y1, x2, y2, Pen{15, kSolidPattern, thickness});
      auto expected = std::make_unique<Surface>(*background);
      long expected_count = 0;
      ChangedRect expected_box;
      for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
          const long long k = x_major ? std::llabs(static_cast<long long>(x) - x1)
                                      : std::llabs(static_cast<long long>(y) - y1);
          if (solid->row(y)[x] == 0 || ((pattern >> (15 - k % 16)) & 1) == 0) continue;
          expected->row(y)[x] = 9;
          ++expected_count;
          expected_box.add(x, y, x, y);
        }
      auto s = std::make_unique<Surface>(*background);
      s->changed.clear();
      const std::string what = "pattern " + std::to_string(pattern) + " thickness " +
                               std::to_string(thickness) + " (" + std::to_string(x1) + ", " +
                               std::to_string(y1) + ") - (" + std::to_string(x2) + ", " +
                               std::to_string(y2) + ")";
      ASSERT_EQ(line(*s, x1, y1, x2, y2, Pen{9, pattern, thickness}), expected_count) << what;
      ASSERT_EQ(s->pixels, expected->pixels) << what;
      ASSERT_EQ(s->changed.empty(), expected_box.empty()) << what;
      if (!expected_box.empty()) {
        EXPECT_EQ(s->changed.x1, expected_box.x1) << what;
        EXPECT_EQ(s->changed.y1, expected_box.y1) << what;
        EXPECT_EQ(s->changed.x2, expected_box.x2) << what;
        EXPECT_EQ(s->changed.y2, expected_box.y2) << what;
      }
    }
  }
}

TEST(Line, TheUnclippedRunIsTheClippedPathsPixelsCountAndBox) {
  // A line with its ends (and a thick one's neighbours) within the clip is
  // stepped from its ends without the clipping bisection; the clipped path
  // must give the same pixels, count and changed box, for every pen, both
  // through the room's line drawer and through line() with an origin.
  // Patterns that begin or end a line with clear pixels move its box off
  // its ends.
  std::mt19937 rng(23);
  const std::uint16_t patterns[] = {kSolidPattern, kDottedPattern, kDashedPattern, 0xFC78,
                                    0x8001,        0x0000,         0x3C3C,         0x0001};
  auto fast = blank_surface(), one = blank_surface(), entry = blank_surface();
  for (int i = 0; i < 5000; ++i) {
    std::uniform_int_distribution<int> xs(1, kScreenWidth - 2), ys(1, kScreenHeight - 2);
    int cx1 = xs(rng), cx2 = xs(rng), cy1 = ys(rng), cy2 = ys(rng);
    if (cx1 > cx2) std::swap(cx1, cx2);
    if (cy1 > cy2) std::swap(cy1, cy2);
    const Rect clip = i % 2 ? kWholeScreen : Rect{cx1 - 1, cy1 - 1, cx2 + 1, cy2 + 1};
    // Short lines as often as long ones.
    const int reach = i % 3 == 0 ? 12 : 1000;
    std::uniform_int_distribution<int> step(-reach, reach);
    const int x1 = std::clamp(cx1 + step(rng) % (cx2 - cx1 + 1), cx1, cx2);
    const int y1 = std::clamp(cy1 + step(rng) % (cy2 - cy1 + 1), cy1, cy2);
    const int x2 = std::clamp(x1 + step(rng), cx1, cx2), y2 = std::clamp(y1 + step(rng), cy1, cy2);
    const Pen pen{static_cast<std::uint8_t>(1 + i % 15), patterns[rng() % std::size(patterns)],
                  rng() % 2 ? 3 : 1, rng() % 2 ? WriteMode::exclusive_or : WriteMode::copy};
    for (Surface* s : {fast.get(), one.get(), entry.get()}) {
      s->pixels.fill(0);
      s->changed.clear();
    }
    long fast_n, one_n;
    {
      detail::Plotter p(Target(*fast, clip, {0, 0}));
      detail::draw_line(p, x1, y1, x2, y2, pen);
      fast_n = p.finish();
    }
    {
      detail::Plotter p(Target(*one, clip, {0, 0}));
      detail::draw_clipped_line(p, x1, y1, x2, y2, pen);
      one_n = p.finish();
    }
    const Point origin = i % 4 < 2 ? Point{0, 0} : Point{clip.x1, clip.y1};
    const long entry_n = line(Target(*entry, clip, origin), x1 - origin.x, y1 - origin.y,
                              x2 - origin.x, y2 - origin.y, pen);
    const std::string what = "(" + std::to_string(x1) + "," + std::to_string(y1) + ")-(" +
                             std::to_string(x2) + "," + std::to_string(y2) + ") pattern " +
                             std::to_string(pen.pattern) + " thickness " +
                             std::to_string(pen.thickness);
    ASSERT_EQ(fast->pixels, one->pixels) << what;
    ASSERT_EQ(fast_n, one_n) << what;
    ASSERT_EQ(fast->changed.x1, one->changed.x1) << what;
    ASSERT_EQ(fast->changed.y1, one->changed.y1) << what;
    ASSERT_EQ(fast->changed.x2, one->changed.x2) << what;
    ASSERT_EQ(fast->changed.y2, one->changed.y2) << what;
    ASSERT_EQ(entry->pixels, one->pixels) << what << " through line()";
    ASSERT_EQ(entry_n, one_n) << what << " through line()";
    ASSERT_EQ(entry->changed.x1, one->changed.x1) << what << " through line()";
    ASSERT_EQ(entry->changed.y1, one->changed.y1) << what << " through line()";
    ASSERT_EQ(entry->changed.x2, one->changed.x2) << what << " through line()";
    ASSERT_EQ(entry->changed.y2, one->changed.y2) << what << " through line()";
  }
}

TEST(Rectangle, DottedKeepsTheColourOfItsOffPixels) {
  // Dotted is two pixels on, two off, restarting at each corner of the path
  // (x1, y1) -> (x2, y1) -> (x2, y2) -> (x1, y2) -> (x1, y1).
  auto s = blank_surface();
  bar(*s, 0, 0, 20, 20, 2);
  rectangle(*s, 1, 1, 8, 5, Pen{15, kDottedPattern, 1});
  const char* expected[] = {
      "##..##.#", ".......#", "........", "#.......", "#.##..##",
  };
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(get_pixel(*s, 1 + x, 1 + y), expected[y][x] == '#' ? 15 : 2)
          << "at (" << x << ", " << y << ") of the rectangle";
}

TEST(Rectangle, SolidDashedAndThickOutlines) {
  auto solid = blank_surface();
  rectangle(*solid, 12, 11, 10, 13, Pen{15, kSolidPattern, 1});  // corners in any order
  EXPECT_EQ(picture(*solid, 9, 10, 5, 5),
            (std::vector<std::string>{".....", ".###.", ".#.#.", ".###.", "....."}));

  auto dashed = blank_surface();
  line(*dashed, 0, 0, 19, 0, Pen{15, kDashedPattern, 1});
  EXPECT_EQ(picture(*dashed, 0, 0, 20, 1), (std::vector<std::string>{"#####...#####...####"}));

  auto thick = blank_surface();
  rectangle(*thick, 10, 10, 16, 15, Pen{15, kSolidPattern, 3});
  EXPECT_EQ(picture(*thick, 8, 8, 11, 10), (std::vector<std::string>{
                                               "...........",
                                               "..#######..",
                                               ".#########.",
                                               ".#########.",
                                               ".###...###.",
                                               ".###...###.",
                                               ".#########.",
                                               ".#########.",
                                               "..#######..",
                                               "...........",
                                           }));
}

}  // namespace
}  // namespace vga16::raster
