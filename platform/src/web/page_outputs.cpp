#include "web/page_outputs.hpp"

#include <cstdio>
#include <string>

#include "services/runtime.hpp"
#include "web/page.hpp"

namespace vga16::web {
namespace {

// The whole file, or nothing when it cannot be read (the run has said why it
// was not written).
bool read_file(const std::string& path, std::string* bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->append(chunk, got);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

void hand_output(const char* setting, const std::string& path) {
  std::string bytes;
  if (path.empty() || !read_file(path, &bytes)) return;
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  vga16_page_output(setting, name.c_str(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                    static_cast<int>(bytes.size()));
}

}  // namespace

void hand_outputs_to_page() {
  const Settings& s = runtime().settings;
  hand_output("VGA16_TRACE", s.trace);
  hand_output("VGA16_CONSOLE", s.console);
  if (!s.console.empty()) hand_output("VGA16_CONSOLE", s.console + ".attr");  // its attributes
  hand_output("VGA16_AUDIO", s.audio);
  hand_output("VGA16_KEYLOG", s.keylog);
}

}  // namespace vga16::web
