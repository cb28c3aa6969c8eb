#include "run/main_block.hpp"

#include <new>
#include <string>

#include "console/escaped_text.hpp"
#include "run/run.hpp"
#include "services/runtime.hpp"
#include "settings/settings.hpp"

namespace vga16::run {
namespace {

// The programs take everything from the settings; words after the name are
// most likely a try at --help, so the note says where the settings are.
void note_ignored_arguments(const MainBlockRun& run) {
  std::string words;
  for (const std::string& a : run.arguments) words += (words.empty() ? "" : " ") + a;
  std::string line;
  console::append_escaped_cut(line, run.name, 40);
  line += " reads no arguments and ignores \"";
  console::append_escaped_cut(line, words, 60);
  line += "\": a run is chosen with the VGA16_ variables (Settings in README.md; vga16 run --help)";
  note(line);
}

}  // namespace

int run_main_block(char** environment, const MainBlockRun& run) {
  open_standard_descriptors();
  std::string error;
  auto settings = read_settings(environment, &error);
  if (!settings) {
    note(error);
    return 2;
  }
  for (const std::string& line : settings->notes) note(line);
  if (!run.arguments.empty()) note_ignored_arguments(run);
  if (run.handle_signals) install_signal_handlers();
  int code = 0;
  bool heap_overflow = false;
  try {
    runtime().program = run.name;
    start_run(std::move(*settings));
    if (run.started) run.started();
    run.main_block();
  } catch (const ProgramEnd& end) {
    code = end.exit_code;
  } catch (const std::bad_alloc&) {
    heap_overflow = true;
  }
  if (heap_overflow) {
    // Reported like every run-time error, after the output before it.
    code = 203;
    if (runtime().writer) {
      try {
        runtime_error(203, nullptr);
      } catch (const ProgramEnd& end) {
        code = end.exit_code;
      }
    }
  }
  try {
    return finish_run(code);
  } catch (const ProgramEnd& end) {
    return end.exit_code;
  }
}

}  // namespace vga16::run
