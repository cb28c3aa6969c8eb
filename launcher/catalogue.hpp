// The programs the launcher knows: what each one shows and the key script of its demo run.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace vga16::launcher {

struct Demo {
  std::string_view keys;   // a key script; empty: the program needs no keys
  std::string_view until;  // VGA16_UNTIL for the endless ones; empty: the run ends by itself
};

struct ProgramEntry {
  std::string_view name;
  std::string_view description;
  bool text_mode;  // a console program: its record is the text screen, not a picture
  bool sample;     // one of samples/, which show the platform's operations
  Demo demo;
};

// Every program, in the order the launcher lists them: the programs, then the samples.
std::span<const ProgramEntry> programs();

// The entry of the program with this name, if there is one.
std::optional<ProgramEntry> find_program(std::string_view name);

}  // namespace vga16::launcher
