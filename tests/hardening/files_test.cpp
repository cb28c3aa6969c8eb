// Bad files: driver and font files in the driver directory that are
// missing, empty, truncated, oversized or unreadable. A program never
// crashes on them: it meets the graphics result code the file gives.
#include "support/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "hardening/output_checks.hpp"
#include "support/process.hpp"
#include "support/snapshot_read.hpp"
#include "support/test_name.hpp"

namespace vga16::testing {
namespace {

namespace fs = std::filesystem;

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
                         vga16::testing::NamedCase());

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
                         vga16::testing::NamedCase());

// ---- Files whose reading fails ---------------------------------------------------

struct UnreadableCase {
  const char* name;
  // Puts something unreadable at `path`.
  void (*make)(const fs::path& path);
};

const std::vector<UnreadableCase> kUnreadable = {
    {"a directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
    // Its first read fails with an I/O error: address 0 of the reader is
    // not mapped.
    {"a link to the reader's memory",
     [](const fs::path& p) { fs::create_symlink("/proc/self/mem", p); }},
};

class UnreadableFile : public ::testing::TestWithParam<UnreadableCase> {};

// A driver file that cannot be read is "Graphics I/O error" and the program
// goes on (airstrike prints the message and ends); a font file that cannot
// be read leaves font 0, as a missing one does.
TEST_P(UnreadableFile, IsAGraphicsIOErrorOrTheFallbackFont) {
  const UnreadableCase& c = GetParam();
  const fs::path root = drive_with("EGAVGA.BGI", std::nullopt);
  c.make(root / "BP" / "BGI" / "EGAVGA.BGI");
  const RunResult airstrike = run_program("airstrike",
                                          {{"VGA16_VIDEO", "headless"},
                                           {"VGA16_SPEED", "fast"},
                                           {"VGA16_KEYS", "@1s Space"},
                                           {"VGA16_DRIVE_C", root.string()}},
                                          "", 60);
  EXPECT_EQ(airstrike.exit_code, 0) << airstrike.err;
  EXPECT_NE(airstrike.out.find("Graphics I/O error"), std::string::npos) << airstrike.out;
  fs::remove_all(root);

  const FontCase plotter{"LITT", "plotter", "LITT.CHR", nullptr};
  const fs::path font_root = drive_with("LITT.CHR", std::nullopt);
  c.make(font_root / "BP" / "BGI" / "LITT.CHR");
  const fs::path shot = font_root / "shot.png";
  const auto& [keys, stop] = kKeysAndStop.at("plotter");
  const RunResult r = run_program("plotter",
                                  {{"VGA16_VIDEO", "headless"},
                                   {"VGA16_SPEED", "fast"},
                                   {"VGA16_KEYS", keys},
                                   {"VGA16_UNTIL", stop},
                                   {"VGA16_DRIVE_C", font_root.string()},
                                   {"VGA16_SNAPSHOT", shot.string()}},
                                  "", 60);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_TRUE(fs::exists(shot)) << r.err;
  EXPECT_TRUE(read_snapshot(shot).values == picture_with(plotter, std::nullopt).values);
  fs::remove_all(font_root);
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableFile, ::testing::ValuesIn(kUnreadable),
                         vga16::testing::NamedCase());

}  // namespace
}  // namespace vga16::testing
