// The graphics device in the test's own process: a headless run with
// nothing charged to the clock, and a driver directory of the test's own
// (a copy of the build's data tree, or a damaged one) as DOS drive C.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/device.hpp"
#include "graphics.hpp"
#include "run/run.hpp"
#include "services/runtime.hpp"
#include "support/files.hpp"
#include "support/snapshot_read.hpp"

namespace vga16::testing {

inline void start_headless_run_once() {
  static bool started = false;
  if (started) return;
  started = true;
  Settings s;
  s.video = VideoMode::headless;
  s.speed_factor = 0;
  s.start_time_s = 12 * 3600.0;
  s.keys = std::vector<console::ScriptKey>{};
  start_run(std::move(s));
}

// The active page's w x h region at (x0, y0) as hex digits, one string a row.
inline std::vector<std::string> screen(int x0, int y0, int w, int h) {
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + h; ++y) {
    std::string row;
    for (int x = x0; x < x0 + w; ++x) row += "0123456789ABCDEF"[device().active().row(y)[x]];
    rows.push_back(row);
  }
  return rows;
}

// A drive C holding BP\BGI with copies of the build's driver and fonts.
inline std::filesystem::path drive_with_data(const std::string& tag) {
  namespace fs = std::filesystem;
  const fs::path root = temp_dir(tag);
  fs::create_directories(root / "BP" / "BGI");
  for (const auto& entry : fs::directory_iterator(fs::path(VGA16_DATA_DIR) / "BP" / "BGI"))
    fs::copy_file(entry.path(), root / "BP" / "BGI" / entry.path().filename());
  return root;
}

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_headless_run_once();
    runtime().settings.video = VideoMode::headless;
    runtime().settings.drives.clear();
  }
  void TearDown() override {
    std::error_code ec;
    for (const auto& d : made_) std::filesystem::remove_all(d, ec);
  }

  // Makes root drive C and initialises the device from "c:\bp\bgi".
  std::int16_t init_from(const std::filesystem::path& root, std::string_view dir = "c:\\bp\\bgi") {
    made_.push_back(root);
    runtime().settings.drives['C'] = root.string();
    std::int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, dir);
    return GraphResult();
  }
  std::int16_t init_ok() { return init_from(drive_with_data("device")); }

  std::vector<std::filesystem::path> made_;
};

}  // namespace vga16::testing
