// Recording the demo runs: one program to a file, or all of them into a gallery page.
#pragma once

#include <filesystem>
#include <string>

#include "catalogue.hpp"
#include "program_runner.hpp"

namespace vga16::launcher {

// The time of day every demo run starts at, so that a demo plays the same on every machine.
inline constexpr const char* kDemoTime = "10:00:00";

struct DemoResult {
  bool ok = false;
  double program_seconds = 0;   // the run's clock at its last call
  std::string error;            // why it failed, with the program's own messages
  std::filesystem::path sound;  // its WAV, when the program made a sound
};

// Where a demo's sound goes: the output's name with .wav for its extension.
std::filesystem::path wav_beside(const std::filesystem::path& output);

// Runs the program's demo headless, recording it to `output` (a GIF, or the text screen for
// a console program), and its sound to wav_beside(output) when the program made one. With
// `logged`, the settings of a logged run (its keys, time, speed and stop) stand in for the
// demo's own.
DemoResult record_demo(const ProgramEntry& program, const std::filesystem::path& output,
                       const RunSettings* logged = nullptr);

// Records every program into `dir` and writes dir/index.html; reports progress on standard
// error. Returns the number of programs that failed.
int write_gallery(const std::filesystem::path& dir);

}  // namespace vga16::launcher
