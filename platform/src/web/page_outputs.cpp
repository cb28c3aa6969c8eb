/*
 * Looks up the bytes committed under each output setting's path and passes those found to the
 * page, labelled with the setting and the file's last path component.
 */
#include "web/page_outputs.hpp"

#include <string>

#include "services/runtime.hpp"
#include "web/memory_outputs.hpp"
#include "web/page.hpp"

namespace vga16::web {
namespace {

void hand_output(const char* setting, const std::string& path) {
  // Nothing when the run did not write it (and has said why).
  const std::string* bytes = path.empty() ? nullptr : written_output(path);
  if (!bytes) return;
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  vga16_page_output(setting, name.c_str(), reinterpret_cast<const std::uint8_t*>(bytes->data()),
                    static_cast<int>(bytes->size()));
}

}  // namespace

void hand_outputs_to_page() {
  const Settings& s = runtime().settings;
  hand_output("VGA16_TRACE", s.trace);
  hand_output("VGA16_CONSOLE", s.console);
  // The check is on the setting itself: with the suffix added, the path is never empty, so
  // hand_output could not tell that none was given.
  if (!s.console.empty()) hand_output("VGA16_CONSOLE", s.console + ".attr");  // its attributes
  hand_output("VGA16_AUDIO", s.audio);
  hand_output("VGA16_KEYLOG", s.keylog);
}

}  // namespace vga16::web
