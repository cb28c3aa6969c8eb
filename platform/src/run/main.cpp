// The platform's main: checks the settings before the program's first
// statement, runs the program's main block, and leaves by the one way out.
#include <cstdio>
#include <new>

#include "console.hpp"
#include "run/run.hpp"
#include "services/runtime.hpp"
#include "settings/settings.hpp"

extern char** environ;

int main() {
  std::string error;
  auto settings = vga16::read_settings(environ, &error);
  if (!settings) {
    vga16::run::note(error);
    return 2;
  }
  vga16::run::install_signal_handlers();
  int code = 0;
  try {
    vga16::start_run(std::move(*settings));
    MainBlock();
  } catch (const vga16::run::ProgramEnd& end) {
    code = end.exit_code;
  } catch (const std::bad_alloc&) {
    std::fputs("Runtime error 203 at 0000:0000.\n", stdout);  // heap overflow
    code = 203;
  }
  try {
    return vga16::finish_run(code);
  } catch (const vga16::run::ProgramEnd& end) {
    return end.exit_code;
  }
}
