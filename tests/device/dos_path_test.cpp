// DOS paths on host directories: drive letters, components matched without
// regard to case, either separator, and ".." that stops at the drive's root.
#include "files/dos_path.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/files.hpp"

namespace vga16::files {
namespace {

namespace fs = std::filesystem;

class DosPath : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::temp_dir("dos-path") / "drive";
    fs::create_directories(root_ / "BP" / "BGI");
    fs::create_directories(root_ / "Games");
    fs::create_directories(root_ / "twice");
    fs::create_directories(root_ / "TWICE");
    drives_ = {{'C', root_.string()}, {'D', (root_ / "Games").string()}};
  }
  void TearDown() override { fs::remove_all(root_.parent_path()); }

  fs::path root_;
  std::map<char, std::string> drives_;
};

TEST_F(DosPath, MapsEveryWayOfWritingTheDriverDirectory) {
  struct PathCase {
    const char* dos;
    const char* host;  // relative to drive C's directory
  } cases[] = {
      {"c:\\BP\\bgi", "BP/BGI"},
      {"c:\\bp\\bgi\\", "BP/BGI"},
      {"c:\\Bp\\bgi", "BP/BGI"},
      {"C:\\BP\\BGI\\\\", "BP/BGI"},
      {"c:/bp/bgi", "BP/BGI"},
      {"c:bp\\bgi", "BP/BGI"},
      {"\\bp\\bgi", "BP/BGI"},
      {"c:\\bp\\.\\bgi", "BP/BGI"},
      {"c:\\bp\\bgi\\..\\BGI", "BP/BGI"},
      {"c:\\..\\bp\\bgi", "BP/BGI"},
      {"c:\\..\\..\\..\\bp\\..\\..\\bp\\bgi", "BP/BGI"},
      {"c:\\", ""},
      {"c:", ""},
      {"", ""},
      {"c:\\..", ""},
      {"c:\\twice", "twice"},  // an exact match comes first
      {"c:\\TWICE", "TWICE"},
      // Components that are not there stay as written: the file is missing.
      {"c:\\bp\\fonts", "BP/fonts"},
      {"c:\\..\\..\\etc\\passwd", "etc/passwd"},
  };
  for (const auto& c : cases) {
    const auto host = resolve_dos_path(c.dos, drives_);
    ASSERT_TRUE(host) << c.dos;
    const fs::path expected = c.host[0] ? root_ / c.host : root_;
    EXPECT_EQ(fs::path(*host).lexically_normal(), expected.lexically_normal()) << c.dos;
    // never outside the drive's directory
    const auto relative = fs::path(*host).lexically_relative(root_);
    EXPECT_TRUE(relative.empty() || *relative.begin() != "..") << c.dos << " -> " << host->string();
  }
  // Without an exact match, one of the names that differ only in case.
  const auto either = resolve_dos_path("c:\\Twice", drives_);
  ASSERT_TRUE(either);
  EXPECT_TRUE(*either == root_ / "twice" || *either == root_ / "TWICE") << either->string();
}

TEST_F(DosPath, OtherDrivesAndUnknownOnes) {
  EXPECT_EQ(*resolve_dos_path("d:\\", drives_), root_ / "Games");
  EXPECT_EQ(*resolve_dos_path("D:\\..\\..", drives_), root_ / "Games");
  EXPECT_FALSE(resolve_dos_path("e:\\bp\\bgi", drives_));
  EXPECT_FALSE(resolve_dos_path("1:\\bp", drives_));
  EXPECT_FALSE(resolve_dos_path(std::string_view("c:\\bp\0x", 7), drives_));
}

TEST_F(DosPath, MatchEntryIgnoresCaseAndKeepsTheNameWhenThereIsNone) {
  EXPECT_EQ(match_entry(root_, "bp"), root_ / "BP");
  EXPECT_EQ(match_entry(root_ / "BP", "Bgi"), root_ / "BP" / "BGI");
  EXPECT_EQ(match_entry(root_, "none"), root_ / "none");
  EXPECT_EQ(match_entry(root_ / "none", "x"), root_ / "none" / "x");
}

}  // namespace
}  // namespace vga16::files
