// A fresh directory for a test's files, and a file read whole.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace vga16::testing {

// The directories this test process made, removed when it ends (a run of the whole suite
// would otherwise leave thousands behind), unless a test failed: then they stay for a
// look, as they do with VGA16_KEEP_TEST_FILES=1.
class TempDirs {
 public:
  static TempDirs& made() {
    static TempDirs dirs;
    return dirs;
  }
  void add(const std::filesystem::path& dir) {
    std::lock_guard<std::mutex> hold(lock_);
    dirs_.push_back(dir);
  }
  ~TempDirs() { remove_now(); }
  // For a process that ends without its destructors (std::_Exit in a death test's child).
  void remove_now() {
    const char* keep = std::getenv("VGA16_KEEP_TEST_FILES");
    if (keep && *keep && std::string(keep) != "0") return;
    if (::testing::UnitTest::GetInstance()->Failed()) return;
    if (getpid() != owner_) return;  // a forked child leaves its parent's files alone
    std::lock_guard<std::mutex> hold(lock_);
    std::error_code ignored;
    for (const auto& dir : dirs_) std::filesystem::remove_all(dir, ignored);
    dirs_.clear();
  }

 private:
  const pid_t owner_ = getpid();
  std::mutex lock_;
  std::vector<std::filesystem::path> dirs_;
};

// A fresh directory for one test's files, removed when the test process ends.
inline std::filesystem::path temp_dir(const std::string& tag) {
  auto dir = std::filesystem::temp_directory_path() /
             ("vga16-" + tag + "-" + std::to_string(getpid()) + "-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(dir);
  TempDirs::made().add(dir);
  return dir;
}

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace vga16::testing
