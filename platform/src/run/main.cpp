// The platform's main: checks the settings before the program's first
// statement, runs the program's main block, and leaves by the one way out.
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
  bool heap_overflow = false;
  try {
    vga16::start_run(std::move(*settings));
    MainBlock();
  } catch (const vga16::run::ProgramEnd& end) {
    code = end.exit_code;
  } catch (const std::bad_alloc&) {
    heap_overflow = true;
  }
  if (heap_overflow) {
    // Reported like every run-time error, after the output before it.
    code = 203;
    if (vga16::runtime().writer) {
      try {
        vga16::runtime_error(203, nullptr);
      } catch (const vga16::run::ProgramEnd& end) {
        code = end.exit_code;
      }
    }
  }
  try {
    return vga16::finish_run(code);
  } catch (const vga16::run::ProgramEnd& end) {
    return end.exit_code;
  }
}
