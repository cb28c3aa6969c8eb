// The installed platform as someone porting a program of their own meets it: install the
// build into a fresh prefix, build the example program against the CMake package found
// there, and run it headless on the installed data tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/process.hpp"
#include "support/snapshot_read.hpp"

namespace {

namespace fs = std::filesystem;
using vga16::testing::read_file;

// Runs a shell command with its output in `log`; true when it succeeded.
bool Shell(const std::string& command, const fs::path& log) {
  const vga16::testing::RunResult r = vga16::testing::run_shell(command, 600);
  std::ofstream(log, std::ios::binary) << r.out << r.err;
  return r.exit_code == 0;
}

std::string Quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

TEST(Install, TheExampleBuildsAgainstTheInstalledPackageAndRuns) {
  fs::path dir = vga16::testing::temp_dir("install");
  fs::path prefix = dir / "prefix", build = dir / "example-build", log = dir / "log.txt";
  fs::path build_tree = vga16::testing::bin_dir().parent_path();

  ASSERT_TRUE(Shell("cmake --install " + Quoted(build_tree) + " --prefix " + Quoted(prefix), log))
      << read_file(log);
  for (const char* installed :
       {"bin/vga16", "bin/truck", "bin/truck2", "bin/gridmin", "share/vga16/data/BP/BGI/EGAVGA.BGI",
        "share/vga16/data/BP/BGI/TRIP.CHR", "share/vga16/data/BP/BGI/NOTICE",
        "include/vga16/graphics.hpp", "include/vga16/console.hpp"})
    EXPECT_TRUE(fs::exists(prefix / installed)) << installed;
  // The programs are installed without their debug information; the build tree keeps it.
  for (const char* program : {"hoops", "gridmin", "vga16"}) {
    EXPECT_EQ(read_file(prefix / "bin" / program).find(".debug_info"), std::string::npos)
        << program;
    EXPECT_NE(read_file(vga16::testing::bin_dir() / program).find(".debug_info"), std::string::npos)
        << program;
  }

  std::string flags;
#if defined(__SANITIZE_ADDRESS__)
  // The installed libraries carry the sanitizers of this build; so must the example.
  flags =
      " -DCMAKE_CXX_FLAGS=-fsanitize=address,undefined"
      " -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined";
#endif
  fs::path example = fs::path(VGA16_SOURCE_DIR) / "docs/example";
  ASSERT_TRUE(Shell("cmake -S " + Quoted(example) + " -B " + Quoted(build) +
                        " -G Ninja -DCMAKE_PREFIX_PATH=" + Quoted(prefix) + flags,
                    log))
      << read_file(log);
  ASSERT_TRUE(Shell("cmake --build " + Quoted(build), log)) << read_file(log);

  fs::path png = dir / "greeting.png";
  std::string env =
      "env -i PATH=\"$PATH\" VGA16_VIDEO=headless VGA16_KEYS='@1s x'"
      " VGA16_DRIVE_C=" +
      Quoted(prefix / "share/vga16/data") + " VGA16_SNAPSHOT=" + Quoted(png) + " ";
  ASSERT_TRUE(Shell(env + Quoted(build / "greeting"), log)) << read_file(log);
  auto shot = vga16::testing::read_snapshot(png);
  ASSERT_EQ(shot.width, 640);
  EXPECT_EQ(shot.at(20, 20), 15) << "the frame";
  EXPECT_EQ(shot.at(320, 300), 14) << "the sun";
  int greeting_pixels = 0;  // the stroked text, from the installed TRIP.CHR
  for (int y = 90; y < 160; ++y)
    for (int x = 100; x < 620; ++x) greeting_pixels += shot.at(x, y) == 11;
  EXPECT_GT(greeting_pixels, 500);
}

// The samples that samples/catalogue.txt lists as of the console alone ("name | text | ...").
std::vector<std::string> TextSamples() {
  std::vector<std::string> names;
  std::ifstream in(fs::path(VGA16_SOURCE_DIR) / "samples/catalogue.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t bar = line.find(" | ");
    if (bar != std::string::npos && line.compare(bar, 10, " | text | ") == 0)
      names.push_back(line.substr(0, bar));
  }
  return names;
}

// Every sample of samples/ is a program a porter could have written: each builds against the
// installed package alone (vga16::platform, or vga16::text_platform for those of the console
// alone) and runs there exactly as the build tree's own copy does (the same exit, snapshot,
// text screen, attributes and sound), so the package carries every operation the samples use.
TEST(Install, EverySampleBuildsAgainstTheInstalledPackageAndRunsAsInTheBuildTree) {
  fs::path dir = vga16::testing::temp_dir("install-samples");
  fs::path prefix = dir / "prefix", project = dir / "project", build = dir / "build",
           log = dir / "log.txt";
  fs::path build_tree = vga16::testing::bin_dir().parent_path();
  ASSERT_TRUE(Shell("cmake --install " + Quoted(build_tree) + " --prefix " + Quoted(prefix), log))
      << read_file(log);

  std::vector<std::string> samples;
  for (const auto& entry : fs::directory_iterator(fs::path(VGA16_SOURCE_DIR) / "samples"))
    if (entry.is_directory() &&
        fs::exists(entry.path() / (entry.path().filename().string() + ".cpp")))
      samples.push_back(entry.path().filename().string());
  ASSERT_FALSE(samples.empty());
  const std::vector<std::string> text_samples = TextSamples();
  ASSERT_FALSE(text_samples.empty()) << "the catalogue lists textwin as a text sample";

  fs::create_directories(project);
  std::ofstream cmake(project / "CMakeLists.txt");
  cmake << "cmake_minimum_required(VERSION 3.25)\nproject(samples LANGUAGES CXX)\n"
           "set(CMAKE_CXX_STANDARD 20)\nset(CMAKE_CXX_STANDARD_REQUIRED ON)\n"
           "find_package(vga16 REQUIRED)\n";
  for (const std::string& name : samples) {
    const bool text =
        std::find(text_samples.begin(), text_samples.end(), name) != text_samples.end();
    cmake << "add_executable(" << name << " " << VGA16_SOURCE_DIR << "/samples/" << name << "/"
          << name << ".cpp)\ntarget_link_libraries(" << name
          << " PRIVATE vga16::" << (text ? "text_platform" : "platform") << ")\n";
  }
  cmake.close();

  std::string flags;
#if defined(__SANITIZE_ADDRESS__)
  flags =
      " -DCMAKE_CXX_FLAGS=-fsanitize=address,undefined"
      " -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined";
#endif
  ASSERT_TRUE(Shell("cmake -S " + Quoted(project) + " -B " + Quoted(build) +
                        " -G Ninja -DCMAKE_PREFIX_PATH=" + Quoted(prefix) + flags,
                    log))
      << read_file(log);
  ASSERT_TRUE(Shell("cmake --build " + Quoted(build), log)) << read_file(log);

  // The same settings for both copies: a stop time for the samples that wait for a key,
  // and the installed data tree, which holds the same driver and fonts as the build tree's.
  for (const std::string& name : samples) {
    SCOPED_TRACE(name);
    std::string outputs[2];
    int exits[2] = {-1, -1};
    const fs::path programs[2] = {vga16::testing::bin_dir() / name, build / name};
    for (int copy = 0; copy < 2; ++copy) {
      fs::path png = dir / (name + std::to_string(copy) + ".png");
      fs::path console = dir / (name + std::to_string(copy) + ".txt");
      fs::path attributes = dir / (name + std::to_string(copy) + ".txt.attr");
      fs::path sound = dir / (name + std::to_string(copy) + ".wav");
      std::string env =
          "env -i PATH=\"$PATH\" VGA16_VIDEO=headless VGA16_UNTIL=20s VGA16_DRIVE_C=" +
          Quoted(prefix / "share/vga16/data") + " VGA16_SNAPSHOT=" + Quoted(png) +
          " VGA16_CONSOLE=" + Quoted(console) + " VGA16_AUDIO=" + Quoted(sound) + " ";
      const vga16::testing::RunResult r =
          vga16::testing::run_shell(env + Quoted(programs[copy]) + " </dev/null", 120);
      exits[copy] = r.exit_code;
      // The picture, the text screen with its attributes, and what the speaker played.
      for (const fs::path& output : {png, console, attributes, sound})
        outputs[copy] += (fs::exists(output) ? read_file(output) : "absent") + "\n--\n";
    }
    EXPECT_EQ(exits[0], exits[1]);
    EXPECT_EQ(exits[1], 0);
    EXPECT_GT(outputs[1].size(), 100u) << "the installed copy wrote its snapshot or console";
    EXPECT_TRUE(outputs[0] == outputs[1]) << "the installed copy's outputs differ";
  }
  // A text sample's installed copy has the text program's main: asked for a window where
  // no display opens, it says so at its start, as a graphics program says so at InitGraph.
  for (const std::string& name : text_samples) {
    SCOPED_TRACE(name);
    const vga16::testing::RunResult r = vga16::testing::run_shell(
        "env -i PATH=\"$PATH\" DISPLAY=:9999 VGA16_VIDEO=window VGA16_KEYS=Esc " +
            Quoted(build / name) + " </dev/null",
        120);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.rfind("vga16: VGA16_VIDEO=window: no window can be opened (", 0), 0u) << r.err;
  }
}

}  // namespace
