// The platform's main: checks the settings before the program's first
// statement, runs the program's main block, and leaves by the one way out.
#include "console.hpp"
#include "run/main_block.hpp"

extern char** environ;

int main() {
  return vga16::run::run_main_block(environ, {.main_block = MainBlock});
}
