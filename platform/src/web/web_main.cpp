// The web program's main: reads the settings the page gives (VGA16_
// variables of its address), checks them before the program's first
// statement, runs the main block with the page as display and keyboard, and
// shows the end on the page.
#include <new>
#include <string>
#include <vector>

#include "console.hpp"
#include "run/run.hpp"
#include "services/runtime.hpp"
#include "settings/settings.hpp"
#include "web/page.hpp"
#include "web/page_display.hpp"

namespace {

// The page's "NAME=value" lines.
std::vector<std::string> page_settings() {
  std::string text(256, '\0');
  int needed = vga16_page_settings(text.data(), static_cast<int>(text.size()));
  if (needed > static_cast<int>(text.size())) {
    text.assign(static_cast<std::size_t>(needed), '\0');
    vga16_page_settings(text.data(), needed);
  }
  text.resize(text.find('\0'));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

int run_program() {
  std::vector<std::string> lines = page_settings();
  std::vector<char*> environment;
  for (std::string& line : lines) environment.push_back(line.data());
  environment.push_back(nullptr);
  std::string error;
  auto settings = vga16::read_settings(environment.data(), &error);
  if (!settings) {
    vga16::run::note(error);
    return 2;
  }
  int code = 0;
  bool heap_overflow = false;
  try {
    vga16::start_run(std::move(*settings));
    vga16::web::start_page();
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

}  // namespace

int main() {
  int code = run_program();
  vga16::web::end_page(code);
  return code;
}
