// Running one of the programs with run-time settings: the settings become the program's
// VGA16_ environment variables, the program is found beside the launcher.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vga16::launcher {

struct RunSettings {
  std::optional<std::string> speed, scale, keys, until, record, snapshot, console, trace, time;
  std::optional<std::string> audio;
  bool headless = false;
  bool input_from_null = false;  // standard input from /dev/null instead of the launcher's
  std::optional<std::filesystem::path> output_log;  // standard output and error go here
  std::optional<std::string> keylog;
  // Further settings, by name (VGA16_VIDEO, VGA16_DRIVE_C, ...).
  std::vector<std::pair<std::string, std::string>> more;
  // The settings that decide a run (time, speed, stop, keys, video, drives, key log) come
  // only from these, none from the launcher's environment: a replay is the logged run.
  bool only_given = false;
};

// The executable of the program with this name, in the launcher's own directory.
std::filesystem::path program_path(std::string_view name);

// Replaces the launcher with the program; returns only if it could not be started (with
// the reason in the message).
std::string exec_program(std::string_view name, const RunSettings& settings);

// Runs the program to its end; its exit code, or -1 with the reason in `error`.
int run_program(std::string_view name, const RunSettings& settings, std::string& error);

}  // namespace vga16::launcher
