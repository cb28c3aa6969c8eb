// Flood fill: seeded inside any closed outline the device draws, it never
// gets out (the outlines are 8-connected, the fill 4-connected), in a
// pattern as in a solid colour; it paints over other colours up to the
// border colour; a seed on the border colour or off the screen paints
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pixels.hpp"

namespace vga16::raster {
namespace {

using testing::blank_surface;
using testing::count_value;

// Drives FloodFiller over drawn pictures and judges each result by one of two standards. For the
// shapes listed by closed_shapes, the screen corners and a bounding box show whether paint got
// out, and the solid result then serves as the mould for a patterned one. For scribbles and
// run-heavy pictures, region_of walks the same surface pixel by pixel and the fill must match it
// exactly. That walk and the copy of the old pixels have to be taken after drawing and before
// filling, because the fill overwrites what both of them read. Several tests keep one filler for
// many fills, so state left over from one fill would show up in the next.
constexpr std::uint8_t kBorder = 15, kFill = 4;
// A cross hatch: rows of one, two and no set bits.
constexpr FillPattern kHatch{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x00};

struct Closed {
  std::string name;
  std::function<void(Surface&)> draw;  // in kBorder
  Point seed;                          // a point inside
  // One pixel wider on each side than the nominal shape, which leaves room for a pen of thickness
  // 3. It only has to be an upper bound on what a contained fill can paint.
  int x1, y1, x2, y2;                  // bounding box of the outline, inclusive
};

Pen pen(int thickness) {
  return Pen{kBorder, kSolidPattern, thickness};
}

// An arc closed by the chord between the ends it reports.
void arc_with_chord(Surface& s, int cx, int cy, int start, int end, int r, int thickness) {
  // The arc must be drawn first: it writes its end points into e, and the chord starts and ends on
  // exactly those pixels, so rounding cannot leave a gap.
  ArcEnds e{};
  ellipse_arc(s, cx, cy, start, end, r, r, pen(thickness), &e);
  line(s, e.x_start, e.y_start, e.x_end, e.y_end, pen(thickness));
}

// Builds the list without drawing anything. Each closure captures by value, since it runs after
// this function's locals are gone.
std::vector<Closed> closed_shapes() {
  std::vector<Closed> shapes;
  const int cx = 320, cy = 240;
  // The seed is the centre, so the centre must stay off the outline. That is why thickness 3
  // starts at radius 2. The largest box runs from 119 to 521 across and 39 to 441 down, which
  // keeps the screen's corners outside every circle.
  for (int r = 1; r <= 200; ++r)
    for (int t : {1, 3})
      if (t == 1 || r >= 2)
        shapes.push_back({"circle r " + std::to_string(r) + " thickness " + std::to_string(t),
                          [=](Surface& s) { ellipse_arc(s, cx, cy, 0, 360, r, r, pen(t)); },
                          {cx, cy},
                          cx - r - 1,
                          cy - r - 1,
                          cx + r + 1,
                          cy + r + 1});
  const int ellipses[][2] = {{2, 1},  {5, 2},   {1, 5},    {17, 3},    {3, 40},  {60, 9},
                             {99, 2}, {2, 120}, {150, 70}, {300, 200}, {45, 44}, {239, 238}};
  for (const auto& e : ellipses)
    for (int t : {1, 3}) {
      const int rx = e[0], ry = e[1];
      if (t == 3 && std::min(rx, ry) < 3) continue;  // a thick outline that thin has no inside
      shapes.push_back({"ellipse " + std::to_string(rx) + "x" + std::to_string(ry) + " thickness " +
                            std::to_string(t),
                        [=](Surface& s) { ellipse_arc(s, cx, cy, 0, 360, rx, ry, pen(t)); },
                        {cx, cy},
                        cx - rx - 1,
                        cy - ry - 1,
                        cx + rx + 1,
                        cy + ry + 1});
    }
  // Arcs of at least 60 degrees closed by their chord, seeded between the
  // chord and the arc on the arc's middle ray.
  const int arcs[][3] = {{0, 90, 30},    {150, 10, 40},  {360, 180, 25}, {30, 300, 60},
                         {200, 340, 80}, {-45, 45, 100}, {10, 80, 150},  {95, 275, 12}};
  for (const auto& a : arcs)
    for (int t : {1, 3}) {
      const int start = a[0], end = a[1], r = a[2];
      // Adding 720 keeps the value positive before the remainder, so arcs that pass through 0
      // degrees work too: 150 to 10 gives 580, hence a span of 220.
      const double span = std::fmod(end - start + 720.0, 360.0);
      const double mid = (start + span / 2) * 3.14159265358979323846 / 180.0;
      // Signed distance from the centre to the chord along the middle ray. It turns negative once
      // the span exceeds 180 degrees, because the chord then lies on the far side of the centre.
      const double chord_distance = r * std::cos(span / 2 * 3.14159265358979323846 / 180.0);
      // Halfway between chord and arc. For 150 to 10 with r 40, the middle ray is at 260 degrees,
      // the chord at about -13.7 and d about 13.2, so the seed is (318, 253). The sine is
      // subtracted below because rows grow downwards.
      const double d = (r + chord_distance) / 2;
      shapes.push_back({"arc " + std::to_string(start) + ".." + std::to_string(end) + " r " +
                            std::to_string(r) + " with chord, thickness " + std::to_string(t),
                        [=](Surface& s) { arc_with_chord(s, cx, cy, start, end, r, t); },
                        {static_cast<int>(std::lround(cx + d * std::cos(mid))),
                         static_cast<int>(std::lround(cy - d * std::sin(mid)))},
                        cx - r - 1,
                        cy - r - 1,
                        cx + r + 1,
                        cy + r + 1});
    }
  // Pie slices with an empty inside: their outline alone.
  const int slices[][3] = {
      {0, 90, 30}, {150, 10, 40}, {45, 135, 100}, {300, 30, 70}, {10, 20, 150}};
  for (const auto& p : slices) {
    const int start = p[0], end = p[1], r = p[2];
    const double span = std::fmod(end - start + 720.0, 360.0);
    const double mid = (start + span / 2) * 3.14159265358979323846 / 180.0;
    // The seed sits at 0.6 of the radius on the middle ray, away from the narrow tip. In the 10
    // degree slice of radius 150 that is 90 pixels out, where the wedge is about 15 pixels wide.
    shapes.push_back({"pie slice " + std::to_string(start) + ".." + std::to_string(end) + " r " +
                          std::to_string(r),
                      [=](Surface& s) { pie_slice(s, cx, cy, start, end, r, 0, pen(1)); },
                      {static_cast<int>(std::lround(cx + r * 0.6 * std::cos(mid))),
                       static_cast<int>(std::lround(cy - r * 0.6 * std::sin(mid)))},
                      cx - r - 1,
                      cy - r - 1,
                      cx + r + 1,
                      cy + r + 1});
  }
  struct Poly {
    const char* name;
    std::vector<Point> points;
    Point seed;
  };
  // The seeds of the thin triangles lie near the wide end, where there is still room between two
  // thick sides. The star crosses itself, so its middle is a region of its own, closed off from
  // the points by the edges.
  const Poly polys[] = {
      {"triangle", {{300, 100}, {420, 300}, {200, 260}}, {310, 220}},
      {"thin steep triangle", {{320, 10}, {324, 470}, {318, 470}}, {321, 400}},
      {"thin flat triangle", {{10, 240}, {630, 243}, {630, 236}}, {600, 240}},
      {"concave arrow",
       {{320, 50}, {400, 150}, {350, 150}, {350, 400}, {290, 400}, {290, 150}, {240, 150}},
       {320, 300}},
      {"star's middle", {{320, 60}, {380, 400}, {150, 180}, {490, 180}, {260, 400}}, {320, 250}},
      {"ragged", {{100, 100}, {103, 300}, {140, 101}, {160, 350}, {200, 99}, {90, 420}}, {95, 390}},
  };
  for (const auto& p : polys)
    for (int t : {1, 3}) {
      // Starts inside out, so the first vertex sets all four sides.
      int x1 = 640, y1 = 480, x2 = -1, y2 = -1;
      for (const Point& q : p.points) {
        x1 = std::min(x1, q.x - 1);
        y1 = std::min(y1, q.y - 1);
        x2 = std::max(x2, q.x + 1);
        y2 = std::max(y2, q.y + 1);
      }
      // Copied into the closure by the capture, so the shape owns its vertices after polys is
      // destroyed.
      std::vector<Point> points = p.points;
      shapes.push_back({std::string("polygon ") + p.name + " thickness " + std::to_string(t),
                        [=](Surface& s) { PolygonFiller().fill(s, points, 0, pen(t)); }, p.seed, x1,
                        y1, x2, y2});
    }
  // At thickness 3 the long sides cover columns 99 to 101 and 105 to 107, leaving 102 to 104 open
  // with the seed in the middle one.
  for (int t : {1, 3})
    shapes.push_back({"rectangle thickness " + std::to_string(t),
                      [=](Surface& s) { rectangle(s, 100, 100, 106, 380, pen(t)); },
                      {103, 200},
                      99,
                      99,
                      107,
                      381});
  return shapes;
}

TEST(FloodFill, SeededInsideAClosedOutlineNeverReachesTheOutside) {
  FloodFiller filler;
  auto s = blank_surface();
  for (const Closed& shape : closed_shapes()) {
    clear(*s);
    shape.draw(*s);
    // Stops the whole test, since a seed on the outline would paint nothing and the later checks
    // would say nothing about leaks.
    ASSERT_NE(get_pixel(*s, shape.seed.x, shape.seed.y), kBorder)
        << shape.name << ": the seed lies on the outline";
    const long filled = filler.fill(*s, shape.seed.x, shape.seed.y, kBorder, kFill);
    EXPECT_GT(filled, 0) << shape.name;
    EXPECT_EQ(get_pixel(*s, shape.seed.x, shape.seed.y), kFill) << shape.name;
    // A fill that got out would paint the whole outside, which holds the
    // screen's corners, and more pixels than the outline's bounding box.
    for (const Point corner : {Point{0, 0}, Point{639, 0}, Point{0, 479}, Point{639, 479}})
      EXPECT_EQ(get_pixel(*s, corner.x, corner.y), 0) << shape.name << ": the fill leaked out";
    // Catches a leak that misses the corners. A circle of radius 1 has a 5 by 5 box, so more than
    // 25 painted pixels means paint got out.
    EXPECT_LE(filled, static_cast<long>(shape.x2 - shape.x1 + 1) * (shape.y2 - shape.y1 + 1))
        << shape.name << ": the fill leaked out";

    // Filled again in a pattern of the border's own colour, it takes the
    // region the solid fill took, pixel for pixel, in the pattern's values,
    // and ends.
    auto expected = std::make_unique<Surface>(*s);
    // The solid result was copied just above. The outline is now redrawn on a clean screen so that
    // the second fill meets the same picture as the first.
    clear(*s);
    shape.draw(*s);
    // Clamped to the screen so that a box reaching past an edge cannot index outside the surface.
    for (int y = std::max(shape.y1, 0); y <= std::min(shape.y2, kScreenHeight - 1); ++y)
      for (int x = std::max(shape.x1, 0); x <= std::min(shape.x2, kScreenWidth - 1); ++x) {
        std::uint8_t& e = expected->row(y)[x];
        // Only the solid fill put kFill here, so these pixels are exactly its region. Bit 7 of a
        // pattern row is the leftmost column: at (320, 240) row 0 is 0x81, so the pixel becomes
        // kBorder, while its right neighbour becomes 0. Painted pixels thus look like border or
        // like untouched background, and a fill cannot tell from colour alone where it has been.
        if (e == kFill) e = (kHatch[y % 8] >> (7 - x % 8)) & 1 ? kBorder : 0;
      }
    EXPECT_EQ(filler.fill(*s, shape.seed.x, shape.seed.y, kBorder, Fill(kBorder, kHatch)), filled)
        << shape.name;
    EXPECT_EQ(s->pixels, expected->pixels) << shape.name;
  }
}

// The region a fill must paint, found the plain way: every pixel reached
// from the seed through 4-neighbours that are not the border colour.
std::vector<bool> region_of(const Surface& s, Point seed, std::uint8_t border) {
  std::vector<bool> in(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, false);
  // The bounds test comes first so that get_pixel is not asked about a seed off the screen. Either
  // case returns an empty region.
  if (!Surface::inside(seed.x, seed.y) || get_pixel(s, seed.x, seed.y) == border) return in;
  std::vector<Point> todo = {seed};
  // Pixels are marked when they are pushed, not when popped, so each one enters the list at most
  // once and the walk ends.
  in[static_cast<std::size_t>(seed.y) * kScreenWidth + seed.x] = true;
  while (!todo.empty()) {
    const Point q = todo.back();
    todo.pop_back();
    for (const Point n :
         {Point{q.x + 1, q.y}, Point{q.x - 1, q.y}, Point{q.x, q.y + 1}, Point{q.x, q.y - 1}}) {
      if (!Surface::inside(n.x, n.y) || get_pixel(s, n.x, n.y) == border) continue;
      // For a vector of bool this is a proxy for the stored bit, not a copy, so the assignment
      // below marks the pixel in the region.
      auto cell = in[static_cast<std::size_t>(n.y) * kScreenWidth + n.x];
      if (cell) continue;
      cell = true;
      todo.push_back(n);
    }
  }
  return in;
}

TEST(FloodFill, PaintsExactlyTheRegionAroundTheSeedOfAnyScribble) {
  FloodFiller filler;
  // A fixed seed makes a failing round repeatable.
  std::mt19937 rng(3);
  auto s = blank_surface();
  for (int round = 0; round < 12; ++round) {
    clear(*s);
    // Outlines in the border colour and in others, of every kind.
    for (int k = 0; k < 60; ++k) {
      // About two thirds of the outlines are border. The rest take colours 1 to 14, which the fill
      // must cross, and these include kFill itself.
      const std::uint8_t c = rng() % 3 ? kBorder : static_cast<std::uint8_t>(1 + rng() % 14);
      const Pen p{c, rng() % 4 ? kSolidPattern : kDottedPattern, rng() % 3 ? 1 : 3};
      // Starts range from -30 to 669 and from -30 to 509, so some outlines are cut by the screen's
      // edges.
      const int x = static_cast<int>(rng() % 700) - 30, y = static_cast<int>(rng() % 540) - 30;
      switch (rng() % 3) {
        case 0:
          line(*s, x, y, static_cast<int>(rng() % 700) - 30, static_cast<int>(rng() % 540) - 30, p);
          break;
        case 1:
          ellipse_arc(*s, x, y, static_cast<int>(rng() % 360), static_cast<int>(rng() % 360),
                      static_cast<int>(rng() % 120), static_cast<int>(rng() % 120), p);
          break;
        default:
          rectangle(*s, x, y, x + static_cast<int>(rng() % 100), y + static_cast<int>(rng() % 100),
                    p);
      }
    }
    // The seed is on the screen but may hit a border pixel. The region is then empty, and the test
    // expects a count of 0 and an unchanged screen.
    const Point seed{static_cast<int>(rng() % kScreenWidth),
                     static_cast<int>(rng() % kScreenHeight)};
    const auto region = region_of(*s, seed, kBorder);
    const auto before = s->pixels;
    const long painted = filler.fill(*s, seed.x, seed.y, kBorder, kFill);
    long expected = 0;
    for (std::size_t i = 0; i < region.size(); ++i) {
      expected += region[i];
      // Checks pixels outside the region as well, which must keep their old value.
      ASSERT_EQ(s->pixels[i], region[i] ? kFill : before[i])
          << "round " << round << ", pixel " << i % kScreenWidth << ", " << i / kScreenWidth;
    }
    EXPECT_EQ(painted, expected) << "round " << round;
  }
}

// Pictures whose regions are many runs of one shape: narrow vertical
// corridors, runs across the 64-pixel steps and along the screen's edges,
// corridors that change width, holes, and the fill colour inside the
// region. Each is filled by one filler in turn (so that what one fill
// leaves behind must not reach the next) and must paint exactly the plain
// region, count its pixels and report its bounding box as changed.
TEST(FloodFill, PaintsCountsAndReportsExactlyTheRegionOfManyRuns) {
  struct Case {
    const char* name;
    std::function<void(Surface&)> draw;
    Point seed;
    std::uint8_t fill;
  };
  // Even walls stop 5 rows short of the bottom and odd ones start 5 rows down, so the path winds
  // under one wall and over the next. With first 2 and step 4, walls stand at 2, 6, 10 and so on,
  // with 3 open columns between them.
  auto walls = [](int first, int step, std::uint8_t colour) {
    return [=](Surface& s) {
      for (int x = first, k = 0; x < kScreenWidth; x += step, ++k)
        line(s, x, k % 2 == 0 ? 0 : 5, x, k % 2 == 0 ? kScreenHeight - 6 : kScreenHeight - 1,
             Pen{colour});
    };
  };
  // Rings of radius 5 on centres 16 apart leave 5 pixels between neighbours, so the space around
  // them is one connected region.
  auto ring_grid = [](Surface& s) {
    for (int y = 8; y < kScreenHeight; y += 16)
      for (int x = 8; x < kScreenWidth; x += 16) ellipse_arc(s, x, y, 0, 360, 5, 5, Pen{kBorder});
  };
  const Case cases[] = {
      {"comb of 3-pixel corridors", walls(2, 4, kBorder), {0, 0}, kFill},
      {"the comb filled with the border colour", walls(2, 4, kBorder), {0, 0}, kBorder},
      {"corridors of 6 across the 64-pixel steps", walls(3, 7, kBorder), {0, 0}, kFill},
      {"corridors of 1 at the screen's edges", walls(1, 637, kBorder), {0, 200}, kFill},
      {"corridors between walls of the fill colour", walls(2, 4, kFill), {0, 0}, kFill},
      {"a corridor that widens and narrows within 64 columns",
       [](Surface& s) {
         for (int y = 0; y < kScreenHeight; ++y) {
           // Every 3 rows half moves by at most one, rising from 1 to 28 and falling back, so the
           // corridor is 2 to 56 pixels wide. The walls stay within columns 324 to 381, inside the
           // 64 columns that start at 320, and columns 352 and 353 are open in every row.
           const int t = (y / 3) % 56, half = t < 28 ? t + 1 : 56 - t;
           put_pixel(s, 352 - half, y, kBorder);
           put_pixel(s, 353 + half, y, kBorder);
         }
       },
       {352, 100},
       kFill},
      {"a slot into one long run, the widest of the region",
       [](Surface& s) {
         // Starts from a screen full of border and carves the region out of it. The fill goes down
         // a slot 3 wide and meets the run of 441 pixels only on the last row, so the reported box
         // must still widen there.
         bar(s, 0, 0, kScreenWidth - 1, kScreenHeight - 1, kBorder);
         bar(s, 350, 10, 352, 299, 0);
         bar(s, 100, 300, 540, 300, 0);
       },
       {351, 20},
       kFill},
      {"slots down a word's first and last columns into rooms beside them",
       [](Surface& s) {
         bar(s, 0, 0, kScreenWidth - 1, kScreenHeight - 1, kBorder);
         // Columns 320 to 383 are one whole group of 64. The slots use its first and last 3
         // columns, and the rooms below extend beyond it on both sides.
         bar(s, 320, 0, 383, 5, 0);
         bar(s, 320, 6, 322, 200, 0);
         bar(s, 381, 6, 383, 200, 0);
         bar(s, 100, 201, 322, 400, 0);
         bar(s, 381, 201, 540, 400, 0);
       },
       {330, 2},
       kFill},
      {"rings on a grid", ring_grid, {0, 0}, kFill},
      {"the inside of one ring of the grid", ring_grid, {72, 72}, kFill},
      {"a region split by lines and dots of the fill colour",
       [](Surface& s) {
         // The two lines cut the rectangle into quarters in the fill colour. Only the border
         // colour stops a fill, so all four quarters and the lines themselves belong to the
         // region.
         rectangle(s, 50, 40, 600, 440, pen(1));
         line(s, 300, 41, 300, 439, Pen{kFill});
         line(s, 51, 240, 599, 240, Pen{kFill});
         for (int k = 0; k < 400; ++k) put_pixel(s, 60 + k * 37 % 530, 50 + k * 53 % 380, kFill);
       },
       {100, 100},
       kFill},
      {"a sparse speckle of border pixels",
       [](Surface& s) {
         // At most 60000 of the 307200 pixels become border, fewer where draws repeat, which
         // breaks the rows into many short runs.
         std::mt19937 rng(11);
         for (int k = 0; k < 60000; ++k)
           put_pixel(s, static_cast<int>(rng() % kScreenWidth),
                     static_cast<int>(rng() % kScreenHeight), kBorder);
       },
       {320, 240},
       kFill},
  };
  FloodFiller filler;
  auto s = blank_surface();
  for (const Case& c : cases) {
    clear(*s);
    c.draw(*s);
    // Random speckle may land on the seed. Clearing it has to happen before the region and the old
    // pixels are recorded.
    if (get_pixel(*s, c.seed.x, c.seed.y) == kBorder) put_pixel(*s, c.seed.x, c.seed.y, 0);
    const auto region = region_of(*s, c.seed, kBorder);
    const auto before = s->pixels;
    // Drawing the picture also marks changes, so the record is emptied here to leave only what the
    // fill reports.
    s->changed.clear();
    const long painted = filler.fill(*s, c.seed.x, c.seed.y, kBorder, c.fill);
    long expected = 0;
    ChangedRect box;
    for (std::size_t i = 0; i < region.size(); ++i) {
      const int px = static_cast<int>(i % kScreenWidth), py = static_cast<int>(i / kScreenWidth);
      if (region[i]) {
        ++expected;
        // Grows over every pixel of the region, including those that already had the fill colour,
        // so repainting a pixel in its own colour counts as a change.
        box.add(px, py, px, py);
      }
      ASSERT_EQ(s->pixels[i], region[i] ? c.fill : before[i])
          << c.name << ": pixel " << px << ", " << py;
    }
    // Keeps a case from passing merely because its region is empty.
    EXPECT_GT(expected, 0) << c.name;
    EXPECT_EQ(painted, expected) << c.name;
    EXPECT_EQ(s->changed.x1, box.x1) << c.name;
    EXPECT_EQ(s->changed.y1, box.y1) << c.name;
    EXPECT_EQ(s->changed.x2, box.x2) << c.name;
    EXPECT_EQ(s->changed.y2, box.y2) << c.name;
  }
}

TEST(FloodFill, PaintsOverOtherColoursUpToTheBorder) {
  FloodFiller filler;
  auto s = blank_surface();
  rectangle(*s, 10, 10, 30, 30, pen(1));
  bar(*s, 12, 12, 20, 20, 2);
  put_pixel(*s, 25, 25, 9);
  put_pixel(*s, 50, 50, 3);  // outside: stays
  // The sides at 10 and 30 enclose columns and rows 11 to 29, which is 19 each way. The block of
  // colour 2 and the single dot are counted with the rest.
  EXPECT_EQ(filler.fill(*s, 15, 15, kBorder, kFill), 19 * 19);
  for (int y = 11; y <= 29; ++y)
    for (int x = 11; x <= 29; ++x) ASSERT_EQ(get_pixel(*s, x, y), kFill) << x << ", " << y;
  EXPECT_EQ(get_pixel(*s, 50, 50), 3);
  EXPECT_EQ(get_pixel(*s, 10, 10), kBorder);
  // The outline is untouched: 21 * 21 - 19 * 19 = 80 pixels.
  EXPECT_EQ(count_value(*s, kBorder), 80);
}

TEST(FloodFill, FillsWithTheBorderColourOrTheColourAlreadyThere) {
  FloodFiller filler;
  // The zero is spelled as a std::uint8_t because both elements of the list must have the same
  // type. Each colour gets a new surface, as the first fill leaves a solid block of border.
  for (std::uint8_t fill : {kBorder, std::uint8_t{0}}) {
    auto s = blank_surface();
    rectangle(*s, 10, 10, 20, 20, pen(1));
    // Filling 0 over 0 leaves no visible trace, so the count is what shows that the fill visited
    // the inside.
    EXPECT_EQ(filler.fill(*s, 15, 15, kBorder, fill), 9 * 9) << "fill " << int(fill);
    EXPECT_EQ(get_pixel(*s, 5, 5), 0);
    EXPECT_EQ(get_pixel(*s, 15, 15), fill);
  }
}

TEST(FloodFill, NothingOnABorderSeedOrOffTheScreen) {
  FloodFiller filler;
  auto s = blank_surface();
  rectangle(*s, 10, 10, 20, 20, pen(1));
  const auto before = s->pixels;
  // On the rectangle's left side, one column left of the screen, the first column and first row
  // past its far edges, and a point far away.
  const Point seeds[] = {{10, 15}, {-1, 15}, {640, 0}, {0, 480}, {-100000, -100000}};
  for (const Point& seed : seeds) {
    EXPECT_EQ(filler.fill(*s, seed.x, seed.y, kBorder, kFill), 0) << seed.x << ", " << seed.y;
    EXPECT_EQ(s->pixels, before) << seed.x << ", " << seed.y;
  }
}

TEST(FloodFill, FillsTheWholeScreenAndAMazeOfSpans) {
  FloodFiller filler;
  auto s = blank_surface();
  EXPECT_EQ(filler.fill(*s, 639, 479, kBorder, kFill), long{kScreenWidth} * kScreenHeight);
  // A comb of border columns with gaps alternately at the top and bottom
  // makes one long winding region of many spans per row.
  clear(*s);
  // Walls stand on the odd columns, each 479 pixels tall. Columns 1, 5, 9 are open on row 0 and
  // columns 3, 7, 11 on row 479, so the path is one pixel wide and a row can hold up to 320
  // separate spans.
  for (int x = 1; x < kScreenWidth; x += 2)
    line(*s, x, x % 4 == 1 ? 1 : 0, x, x % 4 == 1 ? kScreenHeight - 1 : kScreenHeight - 2, pen(1));
  // Counted before the fill: 320 walls of 479 pixels are 153280, which leaves 153920 to paint.
  const long border = count_value(*s, kBorder);
  EXPECT_EQ(filler.fill(*s, 0, 0, kBorder, kFill), long{kScreenWidth} * kScreenHeight - border);
  EXPECT_EQ(count_value(*s, 0), 0);
}

}  // namespace
}  // namespace vga16::raster
