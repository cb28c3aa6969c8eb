// The benchmark's shapes, chosen to cover each operation's main paths: short
// and long lines in every octant, small and large curves, thin and thick
// outlines, convex and concave polygons, bars from a sprite to the whole
// screen, fills of one span up to a maze of thousands of spans.
#include "cases.hpp"

#include <cmath>

namespace vga16::bench {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kLinesPerBatch = 64;

Segment polar_segment(int x, int y, double length, int k) {
  const double t = 2 * kPi * k / kLinesPerBatch;
  return {x, y, x + static_cast<int>(std::lround(length * std::cos(t))),
          y - static_cast<int>(std::lround(length * std::sin(t)))};
}

// 64 lines of 8 pixels, one per direction, spread over the screen.
std::vector<Segment> short_segments() {
  std::vector<Segment> v;
  for (int k = 0; k < kLinesPerBatch; ++k)
    v.push_back(polar_segment(40 + (k % 16) * 36, 60 + (k / 16) * 100, 8, k));
  return v;
}

// 64 lines across the whole screen, mostly horizontal and mostly vertical.
std::vector<Segment> long_segments() {
  std::vector<Segment> v;
  for (int k = 0; k < kLinesPerBatch / 2; ++k) {
    const int y = k * 15;
    v.push_back({0, y, kScreenWidth - 1, kScreenHeight - 1 - y});
    const int x = k * 20;
    v.push_back({x, 0, kScreenWidth - 1 - x, kScreenHeight - 1});
  }
  return v;
}

// 64 lines of 200 pixels from the centre, eight in each octant.
std::vector<Segment> octant_segments() {
  std::vector<Segment> v;
  for (int k = 0; k < kLinesPerBatch; ++k) v.push_back(polar_segment(320, 240, 200, k));
  return v;
}

std::vector<LineCase> make_line_cases() {
  struct Batch {
    const char* name;
    std::vector<Segment> segments;
  };
  const Batch batches[] = {
      {"short", short_segments()}, {"long", long_segments()}, {"octants", octant_segments()}};
  struct Style {
    const char* name;
    std::uint16_t pattern;
    int thickness;
  };
  const Style styles[] = {{"solid_t1", raster::kSolidPattern, 1},
                          {"dotted_t1", raster::kDottedPattern, 1},
                          {"solid_t3", raster::kSolidPattern, 3},
                          {"dotted_t3", raster::kDottedPattern, 3}};
  std::vector<LineCase> v;
  for (const Batch& b : batches)
    for (const Style& st : styles)
      v.push_back({std::string(b.name) + "64_" + st.name, b.segments, st.pattern, st.thickness});
  return v;
}

// A star of n points alternating between two radii around the centre.
std::vector<raster::Point> star(int n, double outer, double inner) {
  std::vector<raster::Point> v;
  for (int k = 0; k < 2 * n; ++k) {
    const double r = k % 2 == 0 ? outer : inner;
    const double t = kPi / 2 + kPi * k / n;
    v.push_back({320 + static_cast<int>(std::lround(r * std::cos(t))),
                 240 - static_cast<int>(std::lround(r * std::sin(t)))});
  }
  return v;
}

void empty_scene(Surface&) {}

void small_circle_scene(Surface& s) {
  raster::ellipse_arc(s, 320, 240, 0, 360, 20, 20, raster::Pen{kInk});
}

// 1200 small rings on a 16-pixel grid: the region around them has 1200
// holes and about 40 spans in most rows.
void ring_grid_scene(Surface& s) {
  for (int y = 8; y < kScreenHeight; y += 16)
    for (int x = 8; x < kScreenWidth; x += 16)
      raster::ellipse_arc(s, x, y, 0, 360, 5, 5, raster::Pen{kInk});
}

// Vertical walls every 4 pixels, open alternately at the bottom and at the
// top: one region snaking through 160 columns, 160 spans in most rows.
void comb_scene(Surface& s) {
  for (int x = 2, k = 0; x < kScreenWidth; x += 4, ++k) {
    const int top = k % 2 == 0 ? 0 : 8, bottom = k % 2 == 0 ? kScreenHeight - 9 : kScreenHeight - 1;
    raster::line(s, x, top, x, bottom, raster::Pen{kInk});
  }
}

std::vector<raster::Point> scattered_points(int n) {
  std::vector<raster::Point> v;
  std::uint32_t state = 12345;
  auto next = [&](int range) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int i = 0; i < n; ++i)
    v.push_back({next(kScreenWidth + 40) - 20, next(kScreenHeight + 40) - 20});
  return v;
}

Cases make_cases() {
  Cases c;
  c.lines = make_line_cases();
  c.rectangles = {{"400x300", 120, 90, 519, 389}};
  c.circles = {{"r10", 320, 240, 0, 360, 10, 10, 1},
               {"r100", 320, 240, 0, 360, 100, 100, 1},
               {"r230", 320, 240, 0, 360, 230, 230, 1},
               {"r100_t3", 320, 240, 0, 360, 100, 100, 3}};
  c.arcs = {{"r100_30to300", 320, 240, 30, 300, 100, 100, 1},
            {"r230_45to135", 320, 240, 45, 135, 230, 230, 1},
            {"r100_t3_30to300", 320, 240, 30, 300, 100, 100, 3}};
  c.ellipses = {{"300x200", 320, 240, 0, 360, 300, 200, 1},
                {"50x20", 320, 240, 0, 360, 50, 20, 1},
                {"300x200_t3", 320, 240, 0, 360, 300, 200, 3}};
  c.filled_ellipses = {{"200x150", 320, 240, 0, 360, 200, 150, 1},
                       {"20x10", 320, 240, 0, 360, 20, 10, 1}};
  c.pie_slices = {{"r150_30to300", 320, 240, 30, 300, 150, 150, 1},
                  {"r150_0to45", 320, 240, 0, 45, 150, 150, 1},
                  {"r20_30to300", 320, 240, 30, 300, 20, 20, 1}};
  c.polygons = {
      {"hexagon", star(3, 220, 220)}, {"star5", star(5, 220, 90)}, {"gear64", star(32, 220, 190)}};
  c.polylines = {{"star5_open", star(5, 220, 90)}, {"gear64_open", star(32, 220, 190)}};
  c.sectors = {{"300x150_30to300", 320, 240, 30, 300, 300, 150, 1},
               {"200x100_0to45", 320, 240, 0, 45, 200, 100, 1},
               {"40x20_30to300", 320, 240, 30, 300, 40, 20, 1}};
  c.bars = {{"640x480", 0, 0, kScreenWidth - 1, kScreenHeight - 1},
            {"320x240", 160, 120, 479, 359},
            {"16x16", 300, 200, 315, 215}};
  c.floods = {{"small_ring_r20", 320, 240, small_circle_scene},
              {"full_screen", 320, 240, empty_scene},
              {"ring_grid_1200_holes", 0, 0, ring_grid_scene},
              {"comb_160_spans", 0, 0, comb_scene}};
  c.images = {{"64x32", 100, 100, 64, 32, 300, 300},
              {"200x100", 50, 50, 200, 100, 400, 300},
              {"640x480", 0, 0, kScreenWidth, kScreenHeight, 0, 0}};
  c.texts = {{"font0_size1_55chars", "The quick brown fox jumps over the lazy dog. 0123456789",
              false, 1, 10, 10},
             {"font0_size2_27chars", "The quick brown fox jumps", false, 2, 10, 100},
             {"trip_size2_25chars", "The quick brown fox jumps", true, 2, 10, 200}};
  c.centred_texts = {{"font0_size2_27chars", "The quick brown fox jumps", false, 2, 320, 100},
                     {"trip_size2_25chars", "The quick brown fox jumps", true, 2, 320, 240}};
  c.pixels = {{"4096_scattered", scattered_points(4096)}};
  return c;
}

}  // namespace

const Cases& cases() {
  static const Cases c = make_cases();
  return c;
}

void draw_image_scene(Surface& s) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      s.row(y)[x] = static_cast<std::uint8_t>((x / 8 + y / 16) % 16);
  raster::fill_ellipse(s, 200, 150, 120, 80, kFill, raster::Pen{kInk});
  raster::bar(s, 380, 260, 560, 420, 1);
}

long differing_pixels(const std::uint8_t* a, const std::uint8_t* b) {
  long n = 0;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) n += a[i] != b[i];
  return n;
}

}  // namespace vga16::bench
