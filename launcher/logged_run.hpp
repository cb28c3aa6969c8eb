// A run from a key log: its program, and the settings that replay it (the
// log's own, and the log itself as the keyboard).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "program_runner.hpp"

namespace vga16::launcher {

struct LoggedRun {
  std::string program;
  RunSettings settings;  // the run's settings and keys; the launcher's own left out
};

// The run a key log replays; nullopt with the reason (naming the file) when
// the file cannot be read or is no key log.
std::optional<LoggedRun> read_logged_run(const std::filesystem::path& log, std::string* why);

}  // namespace vga16::launcher
