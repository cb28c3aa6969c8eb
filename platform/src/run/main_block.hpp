// Running a program as its main() does: the settings checked before the first
// statement, the main block, and the one way out that completes every output.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vga16::run {

struct MainBlockRun {
  std::function<void()> main_block;
  void (*started)() = nullptr;  // called once the run has started, before the block
  bool handle_signals = true;   // stop signals end the run by the way out
  // The command line: the program's name and the words after it, which no
  // program reads (a note on standard error says so).
  std::string name;
  std::vector<std::string> arguments;
};

// The run's exit code: 2 for a bad setting, otherwise the program's.
int run_main_block(char** environment, const MainBlockRun& run);

}  // namespace vga16::run
