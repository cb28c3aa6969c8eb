// The bar chart sample run headless as a porter runs it: its picture (the bars, the bar its
// viewport cuts, the legend's swatches and pie) and the trace of the operations it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/process.hpp"
#include "support/snapshot_read.hpp"

namespace vga16 {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_program;

const std::map<std::string, std::string> kHeadless = {
    {"VGA16_VIDEO", "headless"}, {"VGA16_TIME", "10:00:00"}, {"VGA16_KEYS", "@1s Space"}};

TEST(Barchart, DrawsTheBarsInItsViewportCutAtItsTopAndTheLegendsPie) {
  const fs::path dir = testing::temp_dir("barchart");
  std::string first;
  for (const char* name : {"a", "b"}) {
    auto env = kHeadless;
    env["VGA16_SNAPSHOT"] = (dir / (std::string(name) + ".png")).string();
    env["VGA16_TRACE"] = (dir / (std::string(name) + ".txt")).string();
    const auto r = run_program("barchart", env);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
  EXPECT_EQ(read_file(dir / "a.png"), read_file(dir / "b.png"));
  EXPECT_EQ(read_file(dir / "a.txt"), read_file(dir / "b.txt"));

  const auto snap = testing::read_snapshot(dir / "a.png");
  ASSERT_EQ(snap.width, 640);
  ASSERT_EQ(snap.height, 480);
  // The chart's viewport starts at (30, 70): January's bar is 75..111 across, from row 266
  // down to the axis.
  struct Pixel {
    const char* what;
    int x, y;
    std::uint8_t value;
  } pixels[] = {
      {"inside January's bar", 90, 350, 9},
      {"January's front edge", 75, 350, 15},
      {"left of it", 73, 350, 0},
      {"the axis", 200, 410, 7},
      {"June's bar at the viewport's top row", 360, 70, 14},
      {"above the viewport, where June's bar would go on", 360, 69, 0},
      {"the legend's January swatch", 462, 93, 9},
      {"the legend's frame", 440, 200, 7},
      {"the pie's first sector, January's", 575, 366, 9},
      {"the pie's last sector, June's", 535, 400, 14},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(snap.at(p.x, p.y), p.value) << p.what;

  // The calls the sample shows, in the trace's own form.
  std::istringstream in(read_file(dir / "a.txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(' ') + 1));
  for (const char* wanted :
       {"SetViewPort 30 70 419 439 true", "MoveRel 0 -60", "LineRel -6 0",
        "Bar3D 45 196 81 339 10 true", "DrawPoly 6 63 196 117 112 171 256 225 160 279 64 333 -20",
        "SetViewPort 440 70 629 439 true", "Sector 95 300 0 40 80 50",
        "Sector 95 300 255 360 80 50"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), wanted), lines.end()) << wanted;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vga16
