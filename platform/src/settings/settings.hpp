// The run's settings: every VGA16_ variable of the environment, read once
// and checked before the program's first statement. A setting that does not
// parse is an error naming the variable; the run then ends with exit code 2.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_parts.hpp"

namespace vga16 {

enum class VideoMode { automatic, window, headless, none };

struct Settings {
  VideoMode video = VideoMode::automatic;
  // How the clock charges drawing: 0 = nothing (fast), otherwise the
  // period costs divided by this factor (1 = period).
  double speed_factor = 1.0;
  std::optional<double> start_time_s;  // time of day at the start, seconds after midnight
  std::optional<double> until_ms;
  std::optional<std::vector<console::ScriptKey>> keys;
  std::string snapshot, record, trace, console;
  std::string audio;                   // VGA16_AUDIO: the speaker's output as a WAV
  std::string keylog;                  // VGA16_KEYLOG
  std::string capture_dir;             // the window's screenshots and recordings; empty: "."
  int scale = 0;                       // 0: the largest that fits
  std::map<char, std::string> drives;  // upper-case letter -> host directory
  // Lines for standard error about variables that are not read (the run goes on).
  std::vector<std::string> notes;
};

// VGA16_KEYS that starts with this names a file holding the key script.
inline constexpr std::string_view kKeysFilePrefix = "file:";

// Reads the settings from an environment (a null-terminated array of
// "NAME=value" strings). On error returns nullopt with a one-line message.
std::optional<Settings> read_settings(char** environment, std::string* error);

// VGA16_SPEED's value as the clock's factor (period 1, fast 0, or a plain
// decimal factor within the bounds); nullopt when it is none of them.
std::optional<double> parse_speed(std::string_view value);
inline constexpr const char* kSpeedRule =
    "must be period, fast or a number from 0.000001 to 1000000";

}  // namespace vga16
