// Bad files: driver and font files in the driver directory that are
// missing, empty, truncated or oversized, and output files (snapshot,
// recording, trace, console) that cannot be written. A program never
// crashes on them, and an output file is written whole or not at all, with
// the reason on standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "hardening/process.hpp"
#include "support/program_run.hpp"

namespace vga16::testing {
namespace {

namespace fs = std::filesystem;

std::string safe_name(const char* name) {
  std::string n;
  for (const char* p = name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
}

const fs::path kData = fs::path(VGA16_DATA_DIR) / "BP" / "BGI";

// A drive C holding BP\BGI with the build's driver and fonts, then `file`
// replaced by `content` (removed when content is nullopt).
fs::path drive_with(const std::string& file, const std::optional<std::string>& content) {
  const fs::path root = temp_dir("drive");
  fs::create_directories(root / "BP" / "BGI");
  for (const auto& e : fs::directory_iterator(kData))
    fs::copy_file(e.path(), root / "BP" / "BGI" / e.path().filename());
  fs::remove(root / "BP" / "BGI" / file);
  if (content) std::ofstream(root / "BP" / "BGI" / file, std::ios::binary) << *content;
  return root;
}

std::string data_file(const std::string& name) {
  return read_file(kData / name);
}

// ---- The driver file -------------------------------------------------------------

struct DriverCase {
  const char* name;
  std::optional<std::string> content;
  const char* message;  // what airstrike prints from GraphErrorMsg
};

const std::string kDriver = "VGA16 graphics driver\nversion 1\n";

const std::vector<DriverCase> kDriverCases = {
    {"missing", std::nullopt, "Device driver file not found (EGAVGA.BGI)"},
    {"empty", "", "Invalid device driver file (EGAVGA.BGI)"},
    {"truncated in the magic line", kDriver.substr(0, 10),
     "Invalid device driver file (EGAVGA.BGI)"},
    {"truncated before the version", kDriver.substr(0, 22),
     "Invalid device driver file (EGAVGA.BGI)"},
    {"binary", std::string("\x00\xff\x13\x37\x00\x00", 6),
     "Invalid device driver file (EGAVGA.BGI)"},
    {"oversized", kDriver + std::string(3 << 20, 'x'), "Invalid device driver file (EGAVGA.BGI)"},
    {"another version", "VGA16 graphics driver\nversion 2\n", "Invalid version"},
};

class DriverFile : public ::testing::TestWithParam<DriverCase> {};

// Each program meets the failed InitGraph its own way: airstrike prints the
// message and ends, wheels ends with exit code 1, pebble (which does not
// look) stops at its first drawing with the fixed message and exit code 1.
// Nothing is recorded: there never was a graphics screen.
TEST_P(DriverFile, FailsInitGraphTheDocumentedWay) {
  const DriverCase& c = GetParam();
  const fs::path root = drive_with("EGAVGA.BGI", c.content);
  const fs::path out = temp_dir("driver-out");
  std::map<std::string, std::string> env = {{"VGA16_VIDEO", "headless"},
                                            {"VGA16_SPEED", "fast"},
                                            {"VGA16_KEYS", "@1s Space"},
                                            {"VGA16_DRIVE_C", root.string()},
                                            {"VGA16_SNAPSHOT", (out / "s.png").string()},
                                            {"VGA16_RECORD", (out / "r.gif").string()}};
  const RunResult airstrike = run_program("airstrike", env, "", 60);
  EXPECT_EQ(airstrike.exit_code, 0) << airstrike.err;
  EXPECT_NE(airstrike.out.find(c.message), std::string::npos) << airstrike.out;

  const RunResult wheels = run_program("wheels", env, "", 60);
  EXPECT_EQ(wheels.exit_code, 1) << wheels.err;

  const RunResult pebble = run_program("pebble", env, "", 60);
  EXPECT_EQ(pebble.exit_code, 1) << pebble.err;
  EXPECT_NE(pebble.out.find("BGI Error: Graphics not initialized (use InitGraph)"),
            std::string::npos)
      << pebble.out;
  EXPECT_FALSE(fs::exists(out / "s.png"));
  EXPECT_FALSE(fs::exists(out / "r.gif"));
  EXPECT_TRUE(partial_files(out).empty());
  fs::remove_all(root);
  fs::remove_all(out);
}

INSTANTIATE_TEST_SUITE_P(Table, DriverFile, ::testing::ValuesIn(kDriverCases),
                         [](const auto& test_case) { return safe_name(test_case.param.name); });

// ---- Font files -------------------------------------------------------------------

struct FontCase {
  const char* name;
  const char* program;
  const char* file;
  // Made from the good file's bytes; nullopt: the file is missing.
  std::optional<std::string> (*damage)(const std::string& good);
};

const std::vector<FontCase> kFontCases = {
    {"LITT missing", "plotter", "LITT.CHR",
     [](const std::string&) -> std::optional<std::string> { return std::nullopt; }},
    {"LITT empty", "plotter", "LITT.CHR",
     [](const std::string&) -> std::optional<std::string> { return ""; }},
    {"LITT cut in half", "plotter", "LITT.CHR",
     [](const std::string& g) -> std::optional<std::string> { return g.substr(0, g.size() / 2); }},
    {"LITT without its last line end", "plotter", "LITT.CHR",
     [](const std::string& g) -> std::optional<std::string> { return g.substr(0, g.size() - 1); }},
    {"LITT cut after the header", "plotter", "LITT.CHR",
     [](const std::string& g) -> std::optional<std::string> { return g.substr(0, 30); }},
    {"LITT oversized", "plotter", "LITT.CHR",
     [](const std::string& g) -> std::optional<std::string> {
       return g + std::string(2 << 20, '#');
     }},
    {"LITT binary", "plotter", "LITT.CHR",
     [](const std::string& g) -> std::optional<std::string> {
       std::string b = g;
       for (std::size_t i = 0; i < b.size(); i += 7) b[i] = static_cast<char>(0xA5 ^ b[i]);
       return b;
     }},
    {"TRIP truncated", "clock", "TRIP.CHR",
     [](const std::string& g) -> std::optional<std::string> { return g.substr(0, g.size() / 3); }},
    {"TRIP empty", "clock", "TRIP.CHR",
     [](const std::string&) -> std::optional<std::string> { return ""; }},
    {"TSCR truncated", "hoops", "TSCR.CHR",
     [](const std::string& g) -> std::optional<std::string> {
       return g.substr(0, 2 * g.size() / 3);
     }},
    {"TSCR oversized", "hoops", "TSCR.CHR",
     [](const std::string& g) -> std::optional<std::string> {
       return g + std::string(2 << 20, '\n');
     }},
};

// Each program's keys, and a stop time at which its texts are on the screen.
const std::map<std::string, std::pair<std::string, std::string>> kKeysAndStop = {
    {"plotter", {"@8s Space", "3s"}},
    {"clock", {"@0 \"10 08 50\" Enter @8s x", "3s"}},
    {"hoops", {"@12s Space", "1s"}},
};

Snapshot picture_with(const FontCase& c, const std::optional<std::string>& content) {
  const fs::path root = drive_with(c.file, content);
  const fs::path shot = root / "shot.png";
  const auto& [keys, stop] = kKeysAndStop.at(c.program);
  const RunResult r = run_program(c.program,
                                  {{"VGA16_VIDEO", "headless"},
                                   {"VGA16_SPEED", "fast"},
                                   {"VGA16_TIME", "10:08:50"},
                                   {"VGA16_KEYS", keys},
                                   {"VGA16_UNTIL", stop},
                                   {"VGA16_DRIVE_C", root.string()},
                                   {"VGA16_SNAPSHOT", shot.string()}},
                                  "", 60);
  EXPECT_EQ(r.exit_code, 0) << c.name << ": " << r.err;
  Snapshot s;
  if (fs::exists(shot)) s = read_snapshot(shot);
  fs::remove_all(root);
  return s;
}

class FontFile : public ::testing::TestWithParam<FontCase> {};

// A font that does not load leaves font 0 at size 1: the program runs to
// its end and its picture is the one it draws when the font file is missing
// altogether, and not the one with the good font.
TEST_P(FontFile, FallsBackToTheBitmapFont) {
  const FontCase& c = GetParam();
  const std::string good = data_file(c.file);
  const Snapshot damaged = picture_with(c, c.damage(good));
  const Snapshot missing = picture_with(c, std::nullopt);
  const Snapshot with_font = picture_with(c, good);
  ASSERT_EQ(damaged.values.size(), 640u * 480u);
  EXPECT_TRUE(damaged.values == missing.values);
  EXPECT_FALSE(damaged.values == with_font.values);
}

INSTANTIATE_TEST_SUITE_P(Table, FontFile, ::testing::ValuesIn(kFontCases),
                         [](const auto& test_case) { return safe_name(test_case.param.name); });

// ---- Output files that cannot be written ------------------------------------------

enum class Blocker {
  directory_at_temporary_name,  // the file beside the target cannot be created
  full_disk,                    // the file beside the target leads to /dev/full
};

struct OutputCase {
  const char* name;
  const char* variable;
  const char* file;
  Blocker blocker;
};

const std::vector<OutputCase> kOutputCases = {
    {"snapshot, temporary name taken", "VGA16_SNAPSHOT", "s.png",
     Blocker::directory_at_temporary_name},
    {"snapshot, full disk", "VGA16_SNAPSHOT", "s.png", Blocker::full_disk},
    {"recording, temporary name taken", "VGA16_RECORD", "r.gif",
     Blocker::directory_at_temporary_name},
    {"recording, full disk", "VGA16_RECORD", "r.gif", Blocker::full_disk},
    {"trace, temporary name taken", "VGA16_TRACE", "t.txt", Blocker::directory_at_temporary_name},
    {"trace, full disk", "VGA16_TRACE", "t.txt", Blocker::full_disk},
    {"console, temporary name taken", "VGA16_CONSOLE", "c.txt",
     Blocker::directory_at_temporary_name},
    {"console, full disk", "VGA16_CONSOLE", "c.txt", Blocker::full_disk},
};

class UnwritableOutput : public ::testing::TestWithParam<OutputCase> {};

// Either the run stops before the program starts (exit code 2) or it goes
// on and ends normally; either way the target is not there (never half
// written), the blocker is as it was, and standard error names the setting
// and the file.
TEST_P(UnwritableOutput, IsReportedAndNeverHalfWritten) {
  const OutputCase& c = GetParam();
  const fs::path dir = temp_dir("output");
  const fs::path target = dir / c.file;
  const fs::path temporary = dir / (std::string(c.file) + ".partial");
  if (c.blocker == Blocker::directory_at_temporary_name) {
    fs::create_directories(temporary / "inside");
  } else {
    fs::create_symlink("/dev/full", temporary);
  }
  const RunResult r = run_program("pebble",
                                  {{"VGA16_VIDEO", "headless"},
                                   {"VGA16_SPEED", "fast"},
                                   {"VGA16_KEYS", "@3s Space"},
                                   {c.variable, target.string()}},
                                  "", 60);
  EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 2) << r.exit_code << ": " << r.err;
  EXPECT_FALSE(fs::exists(target));
  EXPECT_NE(r.err.find(c.variable), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(target.string()), std::string::npos) << r.err;
  if (c.blocker == Blocker::directory_at_temporary_name) {
    EXPECT_TRUE(fs::is_directory(temporary / "inside"));
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Table, UnwritableOutput, ::testing::ValuesIn(kOutputCases),
                         [](const auto& test_case) { return safe_name(test_case.param.name); });

// A target that becomes a directory while the program runs (after the
// settings were checked): the file cannot be renamed into place; the run
// says so and leaves no temporary file. The target is taken only once the
// recording's temporary file exists, which proves the settings were checked
// and the program is running; a recording elsewhere shows it for a snapshot.
TEST(UnwritableOutputAtTheEnd, ATargetTakenDuringTheRunIsReported) {
  for (const char* variable : {"VGA16_SNAPSHOT", "VGA16_RECORD"}) {
    const bool snapshot = std::string(variable) == "VGA16_SNAPSHOT";
    const fs::path dir = temp_dir("taken");
    const fs::path recordings = snapshot ? temp_dir("taken-recording") : dir;
    const fs::path target = dir / (snapshot ? "s.png" : "r.gif");
    std::map<std::string, std::string> settings = {
        {"VGA16_VIDEO", "headless"}, {"VGA16_SPEED", "fast"}, {variable, target.string()}};
    if (snapshot) settings["VGA16_RECORD"] = (recordings / "r.gif").string();
    TerminalRun run("pebble", settings);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (partial_files(recordings).empty() && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(partial_files(recordings).empty()) << "the recording never started";
    fs::create_directories(target / "inside");
    run.type(" ");  // it waits for a key
    bool timed_out = false;
    const int code = run.wait_exit(30, &timed_out);
    ASSERT_FALSE(timed_out);
    EXPECT_EQ(code, 0);
    EXPECT_NE(run.output().find(target.string()), std::string::npos) << run.output();
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_TRUE(partial_files(dir).empty());
    EXPECT_TRUE(run.mode_restored());
    fs::remove_all(dir);
    if (snapshot) fs::remove_all(recordings);
  }
}

}  // namespace
}  // namespace vga16::testing
