// The platform's main: checks the settings before the program's first
// statement, runs the program's main block, and leaves by the one way out.
#include <string>
#include <vector>

#include "console.hpp"
#include "run/main_block.hpp"

extern char** environ;

int main(int argc, char** argv) {
  std::string name = argc > 0 ? argv[0] : "program";
  if (auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  return vga16::run::run_main_block(
      environ, {.main_block = MainBlock,
                .name = name,
                .arguments = std::vector<std::string>(argv + (argc > 0), argv + argc)});
}
