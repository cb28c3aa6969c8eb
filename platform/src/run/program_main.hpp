// What a program's main() does: checks the settings before the program's
// first statement, runs its main block, and leaves by the one way out.
// `started` is called once the run has started, before the block.
#pragma once

#include <string>
#include <vector>

#include "console.hpp"
#include "run/main_block.hpp"

extern char** environ;

namespace vga16::run {

inline int program_main(int argc, char** argv, void (*started)()) {
  std::string name = argc > 0 ? argv[0] : "program";
  if (auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  return run_main_block(environ,
                        {.main_block = MainBlock,
                         .started = started,
                         .name = name,
                         .arguments = std::vector<std::string>(argv + (argc > 0), argv + argc)});
}

}  // namespace vga16::run
