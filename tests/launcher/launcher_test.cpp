// The vga16 launcher as a user meets it: the list, the wrong words, runs with settings,
// recordings of demo runs and the gallery page.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "support/program_run.hpp"

namespace {

using vga16::testing::read_file;
using vga16::testing::run_program;
using vga16::testing::RunResult;
using vga16::testing::temp_dir;

RunResult Launcher(const std::vector<std::string>& args, int timeout_s = 300) {
  return run_program("vga16", {}, "", timeout_s, args);
}

// Width and height from a GIF's logical screen descriptor.
std::pair<int, int> GifSize(const std::filesystem::path& gif) {
  std::string bytes = read_file(gif);
  if (bytes.size() < 10 || bytes.compare(0, 6, "GIF89a") != 0) return {0, 0};
  auto u16 = [&](int at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
  };
  return {u16(6), u16(8)};
}

// The programs as the source tree has them: every folder of programs/, and truck's copy.
std::set<std::string> ProgramsInTheSource() {
  std::set<std::string> names = {"truck2"};
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(VGA16_SOURCE_DIR) / "programs"))
    if (entry.is_directory()) names.insert(entry.path().filename().string());
  return names;
}

TEST(LauncherList, NamesEveryProgramWithADescription) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"list"}}) {
    RunResult r = Launcher(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::set<std::string> listed;
    std::istringstream lines(r.out);
    std::string line;
    std::regex entry(R"(^(\w+) +\S.*$)");
    while (std::getline(lines, line)) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(line, m, entry)) << "no description: " << line;
      listed.insert(m[1]);
      EXPECT_TRUE(std::filesystem::exists(vga16::testing::bin_dir() / m[1].str())) << m[1];
    }
    EXPECT_EQ(listed, ProgramsInTheSource());
  }
}

TEST(LauncherErrors, NameTheWrongWord) {
  struct Case {
    std::vector<std::string> args;
    std::string named;
  };
  const Case cases[] = {
      {{"run", "nosuch"}, "nosuch"},
      {{"record", "nosuch"}, "nosuch"},
      {{"frobnicate"}, "frobnicate"},
      {{"run", "hoops", "--speed", "slow"}, "slow"},
      {{"run", "hoops", "--scale", "9"}, "9"},
      {{"run", "hoops", "--colour", "red"}, "--colour"},
      {{"record"}, "NAME"},
  };
  for (const Case& c : cases) {
    RunResult r = Launcher(c.args);
    EXPECT_EQ(r.exit_code, 2) << c.named;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("BGI"), std::string::npos) << "no program may have run";
  }
}

TEST(LauncherRun, HandsOverTheSettingsAndPassesTheExitCodeBack) {
  auto dir = temp_dir("launcher-run");
  // A typed entry that is no number: the program's run-time error and its exit code.
  RunResult bad = Launcher({"run", "randmin", "--keys", R"(@0 "abc" Enter)"});
  EXPECT_EQ(bad.exit_code, 106) << bad.err;
  EXPECT_NE(bad.out.find("Runtime error 106"), std::string::npos) << bad.out;

  // Headless, stopped at 2 s, with a snapshot of the screen at that moment.
  auto png = dir / "truck.png";
  RunResult stopped = Launcher({"run", "truck", "--headless", "--speed", "fast", "--until", "2s",
                                "--snapshot", png.string()});
  EXPECT_EQ(stopped.exit_code, 0) << stopped.err;
  EXPECT_NE(stopped.err.find("2000"), std::string::npos) << stopped.err;
  auto snapshot = vga16::testing::read_snapshot(png);
  EXPECT_EQ(snapshot.width, 640);
  EXPECT_EQ(snapshot.height, 480);
}

TEST(LauncherRecord, WritesThePictureOrTheTextScreenOfTheDemo) {
  auto dir = temp_dir("launcher-record");
  RunResult gif = Launcher({"record", "truck", "-o", (dir / "truck.gif").string()});
  ASSERT_EQ(gif.exit_code, 0) << gif.err;
  EXPECT_EQ(GifSize(dir / "truck.gif"), std::make_pair(640, 480));
  EXPECT_NE(gif.err.find("of truck to"), std::string::npos) << gif.err;

  RunResult text = Launcher({"record", "gridmin", "-o", (dir / "gridmin.txt").string()});
  ASSERT_EQ(text.exit_code, 0) << text.err;
  EXPECT_NE(read_file(dir / "gridmin.txt").find("minimym= 0.00"), std::string::npos);
}

TEST(LauncherGallery, RecordsEveryProgramIntoOnePage) {
  auto dir = temp_dir("launcher-gallery");
  RunResult r = Launcher({"gallery", dir.string()}, 900);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::string page = read_file(dir / "index.html");
  std::set<std::string> programs = ProgramsInTheSource();
  for (std::size_t i = 1; i <= programs.size(); ++i)
    EXPECT_NE(r.err.find("[" + std::to_string(i) + "/" + std::to_string(programs.size()) + "] "),
              std::string::npos)
        << r.err;
  for (const std::string& name : programs) {
    SCOPED_TRACE(name);
    EXPECT_NE(page.find("<h2>" + name + "</h2>"), std::string::npos);
    EXPECT_NE(page.find("vga16 run " + name + "<"), std::string::npos);
    bool text_mode = name == "gridmin" || name == "randmin";
    if (text_mode)
      EXPECT_TRUE(std::filesystem::exists(dir / (name + ".txt")));
    else
      EXPECT_EQ(GifSize(dir / (name + ".gif")), std::make_pair(640, 480));
  }
  EXPECT_EQ(page.find("failed"), page.find(".failed")) << "no card may say its run failed";
}

}  // namespace
