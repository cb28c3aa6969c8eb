// The operations sample run as a user runs a program: headless with a
// snapshot, with a call trace, without a device, and with bad settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "support/files.hpp"
#include "support/process.hpp"
#include "support/snapshot_read.hpp"

namespace vga16 {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_program;
using testing::temp_dir;

// Each test starts the operations program as a process of its own, steers it by environment
// variables and judges it from outside, by exit code, output and the files it wrote. These
// settings are the base of every run, and a test lays its own over a copy of them. The fixed time
// lets two runs be compared byte for byte. Files go to a temporary directory that the test removes
// at its end, so one stopped early by a failed ASSERT leaves its directory behind.
const std::map<std::string, std::string> kHeadless = {
    {"VGA16_VIDEO", "headless"}, {"VGA16_SPEED", "fast"}, {"VGA16_TIME", "10:00:00"}};

// The base is taken by value, so kHeadless stays as it is. On a name in both maps the later value
// wins: the snapshot test turns the speed from "fast" to "period" this way.
std::map<std::string, std::string> with(std::map<std::string, std::string> env,
                                        const std::map<std::string, std::string>& more) {
  for (const auto& [k, v] : more) env[k] = v;
  return env;
}

TEST(OperationsRun, TwoHeadlessRunsWriteByteIdenticalSnapshotsThatShowTheOperations) {
  const fs::path dir = temp_dir("operations-snapshot");
  std::string first;
  for (const char* name : {"a.png", "b.png"}) {
    const auto r = run_program(
        "operations",
        with(kHeadless, {{"VGA16_SNAPSHOT", (dir / name).string()}, {"VGA16_SPEED", "period"}}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
  // Equal bytes, not just equal pixels, so nothing that varies between runs may get into the file.
  EXPECT_EQ(read_file(dir / "a.png"), read_file(dir / "b.png"));
  const auto snap = testing::read_snapshot(dir / "a.png");
  ASSERT_EQ(snap.width, 640);
  ASSERT_EQ(snap.height, 480);
  // The sample sets the background to blue at the end.
  EXPECT_EQ(snap.palette.at(0), (std::array<std::uint8_t, 3>{0, 0, 170}));
  // Each cell of the 4 x 4 grid shows something of its own.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      // Cells are 160 x 120 pixels. The scan leaves out the last column and the bottom 15 rows,
      // which gives 159 * 105 = 16695 pixels, of which more than 100 must differ from the
      // background value 0.
      long drawn = 0;
      for (int y = row * 120; y < row * 120 + 105; ++y)
        for (int x = col * 160; x < col * 160 + 159; ++x) drawn += snap.at(x, y) != 0;
      EXPECT_GT(drawn, 100) << "cell " << col << ", " << row;
    }
  // A few pixels known from the drawing: the bars, the flood-filled ring.
  EXPECT_EQ(snap.at(140, 300), 14);  // the tallest bar, yellow
  // Column 240 is the middle of the second cell, 160 + 80, and this point lies five rows below the
  // fill's starting point (240, 260).
  EXPECT_EQ(snap.at(240, 265), 2);   // the ring's upper half
  EXPECT_EQ(snap.at(240, 315), 4);   // its lower half
  fs::remove_all(dir);
}

TEST(OperationsRun, TheTraceHasOneLineInItsFormatPerCallOfTheProgram) {
  const fs::path dir = temp_dir("operations-trace");
  const auto r =
      run_program("operations", with(kHeadless, {{"VGA16_TRACE", (dir / "t.txt").string()}}));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string text = read_file(dir / "t.txt");
  ASSERT_FALSE(text.empty());
  EXPECT_FALSE(fs::exists(dir / "t.txt.partial"));
  // A line is the clock with three decimals, the call's name and its arguments, then after "="
  // whatever came back. Strings are quoted with backslash escapes, and an image is given by its
  // size alone. regex_match must cover the whole line, so trailing text fails it.
  const std::regex line_format(
      R"(\d+\.\d{3} [A-Z][A-Za-z]*( (-?\d+|"([^"\\]|\\.)*"|img\d+x\d+|true|false))*)"
      R"(( =( (-?\d+|"([^"\\]|\\.)*"|true|false))+)?)");
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) {
    EXPECT_TRUE(std::regex_match(line, line_format)) << line;
    lines.push_back(line.substr(line.find(' ') + 1));  // without the clock
  }
  // Compares whole lines, so "SetColor 20" is not satisfied by "SetColor 200".
  auto has = [&](const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
  };
  // Driver and mode stand on both sides: 0 0 went in, and detection gave back driver 9 and mode 2.
  // The path's backslashes are doubled by the escaping.
  EXPECT_TRUE(has(R"(InitGraph 0 0 "c:\\bp\\bgi" = 9 2)"));
  EXPECT_TRUE(has("GetMaxX = 639"));
  // The argument is listed as the program passed it, not as the colour 4 it becomes modulo 16.
  EXPECT_TRUE(has("SetColor 20"));
  // Installing a font gives a number even when its file is absent. The failure shows only once
  // SetTextStyle asks for font 11, as the -8 read afterwards.
  EXPECT_TRUE(has(R"(InstallUserFont "NOFONT.CHR" = 11)"));
  EXPECT_TRUE(has("SetTextStyle 11 0 1"));
  EXPECT_TRUE(has("GraphResult = -8"));
  EXPECT_TRUE(has(R"(GraphErrorMsg -8 = "Font file not found")"));
  EXPECT_TRUE(has(R"(OutTextXY 486 258 "Привет, мир!")"));
  EXPECT_TRUE(has("FloodFill 240 260 15"));
  // Both corners belong to the image: 202 - 166 + 1 = 37 across and 402 - 366 + 1 = 37 down.
  EXPECT_TRUE(has("GetImage 166 366 202 402 img37x37"));
  EXPECT_TRUE(has("PutImage 216 412 img37x37 1"));
  EXPECT_TRUE(has("Arc 595 50 150 10 30"));
  EXPECT_TRUE(has("SetBkColor 1"));
  // The platform's own drawing inside a call is not listed: no Line right
  // after a call that draws lines of its own.
  const std::set<std::string> composite = {"Rectangle", "FillPoly", "PieSlice", "OutTextXY",
                                           "FillEllipse"};
  // Writing the bound as i + 1 keeps an empty list from wrapping round below zero. A call without
  // arguments has no space, and substr then takes the whole line as its name.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string name = lines[i].substr(0, lines[i].find(' '));
    const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
    if (composite.count(name)) {
      // This holds only while the sample itself never calls Line directly after one of these
      // calls.
      EXPECT_NE(next, "Line") << lines[i];
    }
  }
  // The same run again traces the same calls at the same clock times.
  const auto again =
      run_program("operations", with(kHeadless, {{"VGA16_TRACE", (dir / "u.txt").string()}}));
  ASSERT_EQ(again.exit_code, 0);
  // The clock is still in this text, so the times must repeat as well as the calls.
  EXPECT_EQ(read_file(dir / "u.txt"), text);
  fs::remove_all(dir);
}

TEST(OperationsRun, WithoutADeviceTheFirstDrawingStopsTheProgram) {
  const fs::path empty = temp_dir("operations-empty-drive");
  struct NoDevice {
    const char* name;
    std::map<std::string, std::string> env;
  } cases[] = {
      {"no graphics hardware", with(kHeadless, {{"VGA16_VIDEO", "none"}})},
      {"no driver file", with(kHeadless, {{"VGA16_DRIVE_C", empty.string()}})},
  };
  for (const auto& c : cases) {
    const auto r = run_program("operations", c.env);
    EXPECT_EQ(r.exit_code, 1) << c.name << ": " << r.err;
    // The message goes to standard output, and it must be all that is there. Both causes end
    // alike, because a failed InitGraph does not stop the program; the first drawing does.
    EXPECT_EQ(r.out, "BGI Error: Graphics not initialized (use InitGraph)\n") << c.name;
  }
  fs::remove_all(empty);
}

TEST(OperationsRun, ABadSettingEndsTheRunWithExitCode2NamingIt) {
  const fs::path dir = temp_dir("operations-settings");
  const std::string snapshot = (dir / "never.png").string();
  // The directory given for VGA16_DRIVE_CD exists, so there it is the name that is refused. In the
  // VGA16_KEYS row the times run backwards, from 5 s to 1 s.
  struct Bad {
    const char* variable;
    std::string value;
  } cases[] = {
      {"VGA16_VIDEO", "tv"},
      {"VGA16_VIDEO", ""},
      {"VGA16_SPEED", "-1"},
      {"VGA16_SPEED", "0"},
      {"VGA16_TIME", "25:00:00"},
      {"VGA16_TIME", "12:00"},
      {"VGA16_UNTIL", "5 min"},
      {"VGA16_SNAPSHOT", (dir / "x.gif").string()},
      {"VGA16_SNAPSHOT", (dir / "no-such-dir" / "x.png").string()},
      {"VGA16_RECORD", (dir / "x.png").string()},
      {"VGA16_SCALE", "9"},
      {"VGA16_DRIVE_C", (dir / "no-such-dir").string()},
      {"VGA16_KEYS", "@5s Up @1s Down"},
      {"VGA16_COLOUR", "blue"},
      {"VGA16_DRIVE_CD", dir.string()},
  };
  for (const auto& c : cases) {
    auto env = with(kHeadless, {{c.variable, c.value}});
    // Every other row asks for a snapshot too, so that its absence shows the run ended before
    // writing one. A VGA16_SNAPSHOT row keeps its own value, which this would overwrite.
    if (std::string(c.variable) != "VGA16_SNAPSHOT") env["VGA16_SNAPSHOT"] = snapshot;
    const auto r = run_program("operations", env);
    // Code 2 keeps a refused setting apart from the 1 of a program stopped while drawing.
    EXPECT_EQ(r.exit_code, 2) << c.variable << "=" << c.value;
    EXPECT_NE(r.err.find(c.variable), std::string::npos) << c.variable << ": " << r.err;
    // One newline means the complaint is a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty()) << c.variable;
    EXPECT_FALSE(fs::exists(snapshot)) << c.variable << ": something was written";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vga16
