// The web program's main: reads the settings the page gives (VGA16_
// variables of its address), checks them before the program's first
// statement, runs the main block with the page as display and keyboard, and
// shows the end on the page.
#include <string>
#include <vector>

#include "console.hpp"
#include "run/main_block.hpp"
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

// The page names the program (its module's thisProgram) as its first argument.
int run_program(const std::string& name) {
  std::vector<std::string> lines = page_settings();
  std::vector<char*> environment;
  for (std::string& line : lines) environment.push_back(line.data());
  environment.push_back(nullptr);
  return vga16::run::run_main_block(environment.data(), {.main_block = MainBlock,
                                                         .started = vga16::web::start_page,
                                                         .handle_signals = false,
                                                         .name = name});
}

}  // namespace

int main(int argc, char** argv) {
  int code = run_program(argc > 0 ? argv[0] : "program");
  vga16::web::end_page(code);
  return code;
}
