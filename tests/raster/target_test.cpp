// Targets, pens and fills: every operation drawn through a clip rectangle
// and an origin writes exactly the pixels of the same drawing on the whole
// surface that lie within the rectangle; exclusive-or pens and fill
// patterns on small cases worked out by hand.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pixels.hpp"

namespace vga16::raster {
namespace {

using testing::blank_surface;

// A picture of every value, so that exclusive-or and the pattern's zeros
// show against it.
std::unique_ptr<Surface> busy_surface() {
  auto s = blank_surface();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      s->row(y)[x] = static_cast<std::uint8_t>((x * 7 + y * 13) % 16);
  s->changed.clear();
  return s;
}

bool within(const Rect& r, int x, int y) {
  return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}

// One drawing, its coordinates moved by (dx, dy).
using Drawing = std::function<long(const Target&, int dx, int dy, ArcEnds* ends)>;

struct Operation {
  std::string name;
  Drawing draw;
  bool ends = false;  // reports an arc's ends
};

const FillPattern kHatch{0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88};

std::vector<Operation> random_operations(std::mt19937& rng) {
  std::uniform_int_distribution<int> coord(-150, 790), radius(0, 400), angle(-400, 400),
      colour(1, 15);
  const int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
  const int r1 = radius(rng) / (rng() % 2 ? 1 : 8), r2 = radius(rng) / (rng() % 2 ? 1 : 8);
  const int a1 = angle(rng), a2 = angle(rng);
  const auto c = static_cast<std::uint8_t>(colour(rng));
  const std::uint16_t patterns[] = {kSolidPattern, kDottedPattern, 0xFC78, 0x0001};
  const Pen pen{c, patterns[rng() % 4], rng() % 2 ? 3 : 1,
                rng() % 2 ? WriteMode::exclusive_or : WriteMode::copy};
  const Pen curve_pen{c, kSolidPattern, pen.thickness};
  const Fill fill = rng() % 2 ? Fill(c) : Fill(c, kHatch);
  std::vector<Point> points(3 + rng() % 6);
  for (Point& p : points) p = {coord(rng), coord(rng)};
  const std::uint8_t glyph[8] = {0x3C, 0x42, 0x81, 0xFF, 0x81, 0x81, 0x00, 0xAA};
  const int scale = 1 + static_cast<int>(rng() % 5);
  return {
      {"line", [=](const Target& t, int dx, int dy,
                   ArcEnds*) { return line(t, x1 + dx, y1 + dy, x2 + dx, y2 + dy, pen); }},
      {"rectangle",
       [=](const Target& t, int dx, int dy, ArcEnds*) {
         return rectangle(t, x1 + dx, y1 + dy, x2 + dx, y2 + dy, pen);
       }},
      {"ellipse arc",
       [=](const Target& t, int dx, int dy, ArcEnds* e) {
         return ellipse_arc(t, x1 + dx, y1 + dy, a1, a2, r1, r2, curve_pen, e);
       },
       true},
      {"whole ellipse",
       [=](const Target& t, int dx, int dy, ArcEnds* e) {
         return ellipse_arc(t, x1 + dx, y1 + dy, 0, 360, r1, r2, curve_pen, e);
       },
       true},
      {"filled ellipse",
       [=](const Target& t, int dx, int dy, ArcEnds*) {
         return fill_ellipse(t, x1 + dx, y1 + dy, r1, r2, fill, curve_pen);
       }},
      {"pie slice",
       [=](const Target& t, int dx, int dy, ArcEnds* e) {
         return pie_slice(t, x1 + dx, y1 + dy, a1, a2, r1, fill, curve_pen, e);
       },
       true},
      {"polygon",
       [=](const Target& t, int dx, int dy, ArcEnds*) {
         std::vector<Point> moved = points;
         for (Point& p : moved) p = {p.x + dx, p.y + dy};
         return PolygonFiller().fill(t, moved, fill, pen);
       }},
      {"bar", [=](const Target& t, int dx, int dy,
                  ArcEnds*) { return bar(t, x1 + dx, y1 + dy, x2 + dx, y2 + dy, fill); }},
      {"pixel", [=](const Target& t, int dx, int dy,
                    ArcEnds*) { return put_pixel(t, x1 / 2 + dx, y1 / 2 + dy, c); }},
      {"glyph", [=](const Target& t, int dx, int dy,
                    ArcEnds*) { return glyph8x8(t, x1 / 2 + dx, y1 / 2 + dy, glyph, scale, c); }},
  };
}

TEST(Target, EveryOperationWritesTheWholeSurfacesDrawingWithinTheClip) {
  std::mt19937 rng(19);
  std::uniform_int_distribution<int> xs(0, kScreenWidth - 1), ys(0, kScreenHeight - 1);
  for (int i = 0; i < 150; ++i) {
    int cx1 = xs(rng), cx2 = xs(rng), cy1 = ys(rng), cy2 = ys(rng);
    if (cx1 > cx2) std::swap(cx1, cx2);
    if (cy1 > cy2) std::swap(cy1, cy2);
    const Rect clip{cx1, cy1, cx2, cy2};
    const Point origin{xs(rng), ys(rng)};
    for (const Operation& op : random_operations(rng)) {
      auto whole = busy_surface(), clipped = busy_surface();
      ArcEnds whole_ends{}, clipped_ends{};
      const long all = op.draw(*whole, origin.x, origin.y, &whole_ends);
      const long n = op.draw(Target(*clipped, clip, origin), 0, 0, &clipped_ends);
      const auto base = busy_surface();
      long differ = 0;
      for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
          const std::uint8_t want = within(clip, x, y) ? whole->row(y)[x] : base->row(y)[x];
          differ += clipped->row(y)[x] != want;
        }
      const std::string what = op.name + " case " + std::to_string(i);
      EXPECT_EQ(differ, 0) << what;
      EXPECT_LE(n, all) << what;
      const ChangedRect& ch = clipped->changed;
      if (n > 0) {
        EXPECT_TRUE(!ch.empty() && within(clip, ch.x1, ch.y1) && within(clip, ch.x2, ch.y2))
            << what;
      } else {
        EXPECT_TRUE(ch.empty()) << what;
      }
      // Arc ends are the same pixels, told in the target's coordinates.
      if (!op.ends) continue;
      EXPECT_EQ(clipped_ends.x_start, whole_ends.x_start - origin.x) << what;
      EXPECT_EQ(clipped_ends.y_start, whole_ends.y_start - origin.y) << what;
      EXPECT_EQ(clipped_ends.x_end, whole_ends.x_end - origin.x) << what;
      EXPECT_EQ(clipped_ends.y_end, whole_ends.y_end - origin.y) << what;
    }
  }
}

TEST(Target, ClearEmptiesTheClipAndNothingElse) {
  auto s = busy_surface();
  const Rect clip{3, 2, 9, 5};
  EXPECT_EQ(clear(Target(*s, clip, {100, 100})), 7 * 4);
  const auto base = busy_surface();
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(s->row(y)[x], within(clip, x, y) ? 0 : base->row(y)[x]) << x << "," << y;
}

TEST(Target, PixelsAndImagesAreReadThroughTheOriginAndNotHiddenByTheClip) {
  auto s = busy_surface();
  const Target t(*s, {10, 10, 20, 20}, {5, 7});
  EXPECT_EQ(get_pixel(t, 0, 0), s->row(7)[5]);  // outside the clip, still read
  EXPECT_EQ(get_pixel(t, -6, 0), 0);            // off the surface
  std::vector<std::uint8_t> image(image_size(0, 0, 3, 0));
  ASSERT_TRUE(get_image(t, 0, 0, 3, 0, image));
  EXPECT_EQ(image[4], s->row(7)[5] << 4 | s->row(7)[6]);
  EXPECT_EQ(image[5], s->row(7)[7] << 4 | s->row(7)[8]);
}

// One pixel after another through a clip and an origin: each within the
// clip is written and grows the changed rectangle just enough to hold it;
// each a pixel beyond an edge of the clip, or at coordinates whose sum with
// the origin leaves int, is refused and changes nothing.
TEST(Target, PutPixelWritesWithinTheClipAndGrowsTheChangedRectangleToHoldIt) {
  auto s = blank_surface();
  const Target t(*s, {100, 50, 199, 149},
                 {90, 40});  // the clip is (10, 10) - (109, 109) from the origin
  struct Step {
    int x, y;
    long written;
    ChangedRect changed;  // afterwards, in surface coordinates
  } steps[] = {
      {50, 60, 1, {140, 100, 140, 100}},     {40, 70, 1, {130, 100, 140, 110}},
      {45, 65, 1, {130, 100, 140, 110}},     {9, 60, 0, {130, 100, 140, 110}},
      {110, 60, 0, {130, 100, 140, 110}},    {50, 9, 0, {130, 100, 140, 110}},
      {50, 110, 0, {130, 100, 140, 110}},    {10, 10, 1, {100, 50, 140, 110}},
      {109, 109, 1, {100, 50, 199, 149}},    {INT_MAX, 60, 0, {100, 50, 199, 149}},
      {50, INT_MIN, 0, {100, 50, 199, 149}},
  };
  long pixels = 0;
  for (const Step& step : steps) {
    EXPECT_EQ(put_pixel(t, step.x, step.y, 9), step.written) << step.x << ", " << step.y;
    pixels += step.written;
    if (step.written == 1) {
      EXPECT_EQ(s->row(step.y + 40)[step.x + 90], 9);
    }
    const ChangedRect& c = s->changed;
    EXPECT_TRUE(c.x1 == step.changed.x1 && c.y1 == step.changed.y1 && c.x2 == step.changed.x2 &&
                c.y2 == step.changed.y2)
        << "after " << step.x << ", " << step.y << ": " << c.x1 << "," << c.y1 << " - " << c.x2
        << "," << c.y2;
  }
  EXPECT_EQ(testing::count_value(*s, 9), pixels);
}

TEST(Target, PutImageKeepsItsEdgeRuleAtTheClipsEdges) {
  auto source = blank_surface();
  bar(*source, 0, 0, 3, 2, Fill(9));
  std::vector<std::uint8_t> image(image_size(0, 0, 3, 2));
  ASSERT_TRUE(get_image(*source, 0, 0, 3, 2, image));
  struct PutCase {
    int x, y;
    long written;  // 0: refused
  } cases[] = {
      {0, 0, 12},    // at the clip's corner
      {-1, 0, 0},    // begins left of it
      {0, -1, 0},    // begins above it
      {7, 0, 0},     // ends right of it (the clip is 10 wide)
      {6, 0, 12},    // ends at its right edge
      {0, 5, 4 * 2}  // cut at its bottom
  };
  for (const PutCase& c : cases) {
    auto s = blank_surface();
    const Target t(*s, {50, 40, 59, 46}, {50, 40});
    EXPECT_EQ(put_image(t, c.x, c.y, image, PutMode::copy), c.written) << c.x << "," << c.y;
    EXPECT_EQ(testing::count_value(*s, 9), c.written) << c.x << "," << c.y;
  }
}

TEST(Target, FloodFillStaysWithinTheClipAndTakesItsSeedThroughTheOrigin) {
  FloodFiller filler;
  auto s = blank_surface();
  const Target t(*s, {10, 20, 14, 22}, {10, 20});
  EXPECT_EQ(filler.fill(t, 2, 1, 15, Fill(4)), 15);
  EXPECT_EQ(testing::count_value(*s, 4), 15);
  for (int y = 20; y <= 22; ++y)
    for (int x = 10; x <= 14; ++x) EXPECT_EQ(s->row(y)[x], 4) << x << "," << y;
  // A seed outside the clip fills nothing, even on the surface.
  EXPECT_EQ(filler.fill(t, 5, 0, 15, Fill(6)), 0);
  EXPECT_EQ(filler.fill(t, -1, 0, 15, Fill(6)), 0);
  EXPECT_EQ(testing::count_value(*s, 6), 0);
}

// ---- Pens ---------------------------------------------------------------------

TEST(Pen, ExclusiveOrLinesTurnEachPixelByTheColourAndBackWhenDrawnAgain) {
  const Pen pen{3, kSolidPattern, 1, WriteMode::exclusive_or};
  for (bool thick : {false, true}) {
    Pen p = pen;
    p.thickness = thick ? 3 : 1;
    auto s = busy_surface();
    const auto base = busy_surface();
    // A horizontal row: a copied one would be a span.
    EXPECT_EQ(line(*s, 10, 10, 14, 10, p), thick ? 15 : 5);
    for (int x = 10; x <= 14; ++x) {
      EXPECT_EQ(s->row(10)[x], base->row(10)[x] ^ 3) << x;
      EXPECT_EQ(s->row(9)[x], thick ? base->row(9)[x] ^ 3 : base->row(9)[x]) << x;
    }
    line(*s, 10, 10, 14, 10, p);
    line(*s, 30, 40, 37, 43, p);
    line(*s, 37, 43, 30, 40, p);
    line(*s, -20, 5, 700, 300, p);  // clipped
    line(*s, -20, 5, 700, 300, p);
    EXPECT_EQ(s->pixels, base->pixels) << thick;
  }
}

TEST(Pen, ExclusiveOrRectangleTurnsEachPixelOfItsOutlineOnce) {
  // Two sides meet at each corner: the corner is turned once all the same.
  auto s = blank_surface();
  const Pen pen{5, kSolidPattern, 1, WriteMode::exclusive_or};
  // The count is its sides' pixels, as a copied rectangle counts them.
  EXPECT_EQ(rectangle(*s, 1, 1, 4, 3, pen), 4 + 3 + 4 + 3);
  EXPECT_EQ(testing::picture(*s, 0, 0, 6, 5), (std::vector<std::string>{
                                                  "......",
                                                  ".####.",
                                                  ".#..#.",
                                                  ".####.",
                                                  "......",
                                              }));
  EXPECT_EQ(testing::count_value(*s, 5), 10);
}

// Whatever the sides' overlaps (corners, thick sides, a rectangle one row
// or column wide, one pixel, a pattern that sets a corner from one side
// only, sides off the surface), the exclusive-ored rectangle turns exactly
// the pixels the copied one writes, each once: drawn over a blank surface
// it leaves every one of them in the colour, and drawn twice over a busy
// surface it leaves it as it was.
TEST(Pen, ExclusiveOrRectangleTurnsTheCopiedRectanglesPixelsOnce) {
  struct RectCase {
    const char* name;
    int x1, y1, x2, y2;
    std::uint16_t pattern;
    int thickness;
  } cases[] = {
      {"thin", 10, 10, 40, 30, kSolidPattern, 1},
      {"thick", 10, 10, 40, 30, kSolidPattern, 3},
      {"corners given the other way", 40, 30, 10, 10, kSolidPattern, 3},
      {"dotted, corners from one side", 10, 10, 17, 13, kDottedPattern, 1},
      {"dashed thick", 10, 10, 27, 23, kDashedPattern, 3},
      {"one row", 10, 10, 30, 10, kSolidPattern, 1},
      {"one row thick", 10, 10, 30, 10, kSolidPattern, 3},
      {"one column, centre line", 10, 10, 10, 40, kCenterPattern, 3},
      {"one pixel", 10, 10, 10, 10, kSolidPattern, 1},
      {"one pixel thick", 10, 10, 10, 10, kSolidPattern, 3},
      {"two wide thick", 10, 10, 11, 20, kSolidPattern, 3},
      {"three by three thick", 10, 10, 12, 12, 0xA5A5, 3},
      {"across the surface's corner", -5, -8, 20, 6, kSolidPattern, 3},
      {"far off but for one side", -100000, 100, 0, 200000, kSolidPattern, 3},
  };
  for (const RectCase& c : cases) {
    const Pen copy{6, c.pattern, c.thickness};
    Pen flip = copy;
    flip.mode = WriteMode::exclusive_or;
    auto copied = blank_surface(), flipped = blank_surface();
    const long copied_count = rectangle(*copied, c.x1, c.y1, c.x2, c.y2, copy);
    EXPECT_EQ(rectangle(*flipped, c.x1, c.y1, c.x2, c.y2, flip), copied_count) << c.name;
    EXPECT_EQ(flipped->pixels, copied->pixels) << c.name;
    EXPECT_GT(testing::count_value(*flipped, 6), 0) << c.name;
    // The changed box holds every pixel turned.
    const auto& box = flipped->changed;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (flipped->row(y)[x] != 0) {
          ASSERT_TRUE(x >= box.x1 && x <= box.x2 && y >= box.y1 && y <= box.y2)
              << c.name << ": " << x << "," << y << " outside the changed box";
        }
    auto s = busy_surface();
    const auto base = busy_surface();
    rectangle(*s, c.x1, c.y1, c.x2, c.y2, flip);
    rectangle(*s, c.x1, c.y1, c.x2, c.y2, flip);
    EXPECT_EQ(s->pixels, base->pixels) << c.name;
  }
}

// A polyline in exclusive-or turns each pixel of its lines once, where they
// meet, fold back or cross too: over a blank surface it is the copied
// polyline, drawn twice over a busy one it leaves it as it was, and it
// counts what the copy counts. Copied, it is its lines drawn one by one.
TEST(Pen, ExclusiveOrPolylineTurnsEachPixelOfItsLinesOnce) {
  struct PolylineCase {
    const char* name;
    std::vector<Point> points;
    std::uint16_t pattern;
    int thickness;
  } cases[] = {
      {"a corner", {{10, 10}, {20, 10}, {20, 20}}, kSolidPattern, 1},
      {"a zigzag, thick", {{10, 10}, {30, 25}, {50, 10}, {70, 25}}, kSolidPattern, 3},
      {"folding back on itself", {{10, 10}, {40, 10}, {20, 10}}, kSolidPattern, 3},
      {"crossing itself, dashed", {{10, 10}, {60, 40}, {60, 10}, {10, 40}}, kDashedPattern, 1},
      {"a closed square, centre line",
       {{10, 10}, {40, 10}, {40, 40}, {10, 40}, {10, 10}},
       kCenterPattern,
       3},
      {"one point", {{10, 10}}, kSolidPattern, 3},
      {"off the surface in part", {{-30, 5}, {15, 5}, {15, -9}, {700, 300}}, kSolidPattern, 3},
  };
  for (const PolylineCase& c : cases) {
    const Pen copy{6, c.pattern, c.thickness};
    Pen flip = copy;
    flip.mode = WriteMode::exclusive_or;
    auto copied = blank_surface(), flipped = blank_surface(), one_by_one = blank_surface();
    const long n = polyline(*copied, c.points, copy);
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      const Point a = c.points[i == 0 ? 0 : i - 1], b = c.points[i];
      if (i > 0 || c.points.size() == 1) line(*one_by_one, a.x, a.y, b.x, b.y, copy);
    }
    EXPECT_EQ(copied->pixels, one_by_one->pixels) << c.name;
    EXPECT_EQ(polyline(*flipped, c.points, flip), n) << c.name;
    EXPECT_EQ(flipped->pixels, copied->pixels) << c.name;
    auto s = busy_surface();
    const auto base = busy_surface();
    polyline(*s, c.points, flip);
    EXPECT_NE(s->pixels, base->pixels) << c.name;
    polyline(*s, c.points, flip);
    EXPECT_EQ(s->pixels, base->pixels) << c.name;
  }
}

TEST(Pen, ExclusiveOrLeavesOffPatternPixelsAlone) {
  auto s = busy_surface();
  const auto base = busy_surface();
  const Pen pen{15, 0xA000, 1, WriteMode::exclusive_or};  // bits 15 and 13: pixels 0 and 2
  line(*s, 20, 30, 23, 30, pen);
  EXPECT_EQ(s->row(30)[20], base->row(30)[20] ^ 15);
  EXPECT_EQ(s->row(30)[21], base->row(30)[21]);
  EXPECT_EQ(s->row(30)[22], base->row(30)[22] ^ 15);
  EXPECT_EQ(s->row(30)[23], base->row(30)[23]);
}

// ---- Fills --------------------------------------------------------------------

// The values of the w x h region at (x0, y0) as hex digits.
std::vector<std::string> values(const Surface& s, int x0, int y0, int w, int h) {
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + h; ++y) {
    std::string row;
    for (int x = x0; x < x0 + w; ++x) row += "0123456789ABCDEF"[s.row(y)[x]];
    rows.push_back(row);
  }
  return rows;
}

TEST(Fill, APatternIsAlignedToTheSurfaceWithZerosForItsClearBits) {
  // From surface column 6 (bit 1 of a row's byte) and row 8 (pattern row 0),
  // whatever the origin the bar is given through.
  const FillPattern pattern{0xA5, 0x0F, 0xFF, 0x00, 0xA5, 0x0F, 0xFF, 0x00};
  auto s = busy_surface();
  EXPECT_EQ(bar(Target(*s, kWholeScreen, {6, 8}), 0, 0, 9, 3, Fill(7, pattern)), 40);
  EXPECT_EQ(values(*s, 6, 8, 10, 4), (std::vector<std::string>{
                                         "0770700707",  // 0xA5
                                         "7700007777",  // 0x0F
                                         "7777777777",  // 0xFF
                                         "0000000000",  // 0x00
                                     }));
}

const FillPattern kChecks{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

TEST(Fill, APatternedPolygonTakesThePatternsPixels) {
  auto s = blank_surface();
  const Point square[] = {{2, 1}, {5, 1}, {5, 3}, {2, 3}};
  EXPECT_EQ(PolygonFiller().fill(*s, square, Fill(9, kChecks), Pen{15, 0x0000, 1}), 8);
  EXPECT_EQ(values(*s, 0, 0, 7, 4), (std::vector<std::string>{
                                        "0000000",
                                        "0009090",  // row 1: 0x55
                                        "0090900",  // row 2: 0xAA
                                        "0000000",  // the bottom edge's row is outside
                                    }));
}

TEST(Fill, APatternedFloodFillFillsTheSolidFillsRegionOnce) {
  // The fill's colour is the border's: the pixels it paints must not stop
  // it or be taken again.
  auto s = blank_surface();
  rectangle(*s, 1, 0, 6, 4, Pen{9});
  FloodFiller filler;
  EXPECT_EQ(filler.fill(*s, 3, 2, 9, Fill(9, kChecks)), 12);
  EXPECT_EQ(values(*s, 0, 0, 8, 5), (std::vector<std::string>{
                                        "09999990",
                                        "09090990",  // row 1: 0x55 over x 2..5
                                        "09909090",  // row 2: 0xAA
                                        "09090990",
                                        "09999990",
                                    }));
}

// A patterned span starting at every column of the 8-pixel cell, of every
// length up to past two 16-pixel stores, over a busy surface: each pixel
// takes its own bit of the row, and the pixels either side keep theirs.
TEST(Fill, APatternedSpanOfAnyStartAndLengthTakesEachPixelsOwnBit) {
  const FillPattern pattern{0xB4, 0x01, 0x80, 0x7E, 0x5A, 0xC3, 0x3C, 0x96};
  for (int start = 96; start < 112; ++start)
    for (int width = 1; width <= 40; ++width) {
      auto s = busy_surface();
      const auto base = busy_surface();
      const int y = start % 8 + 50;
      EXPECT_EQ(bar(*s, start, y, start + width - 1, y, Fill(13, pattern)), width);
      for (int x = start - 2; x < start + width + 2; ++x) {
        const bool inside = x >= start && x < start + width;
        const bool bit = (pattern[y % 8] >> (7 - x % 8)) & 1;
        ASSERT_EQ(s->row(y)[x], inside ? (bit ? 13 : 0) : base->row(y)[x])
            << "start " << start << ", width " << width << ", x " << x;
      }
    }
}

}  // namespace
}  // namespace vga16::raster
