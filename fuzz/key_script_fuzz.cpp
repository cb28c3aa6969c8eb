// The key-script parser, and the settings reader, on arbitrary text.
//
// Key script: a script that parses has times that start at 0 or later,
// never decrease and stay within the clock's limit, and the lead 0 of every
// named extended key is followed by its scan code; one that does not parse
// says why, with a position. The same bytes are then read as an environment (lines of
// NAME=value, the VGA16_ prefix added to each): reading never crashes, and a
// refusal names a variable.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "clock/clock_grid.hpp"
#include "console/console_parts.hpp"
#include "settings/settings.hpp"

namespace {

void expect(bool ok, const char* what, std::string_view detail = {}) {
  if (!ok) {
    std::fprintf(stderr, "key script fuzz: %s %.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
  }
}

void check_script(std::string_view script) {
  std::string error;
  const auto keys = vga16::console::parse_key_script(script, &error);
  if (!keys) {
    expect(!error.empty(), "a refused script says why");
    expect(error.find("position") != std::string::npos, "the reason gives a position", error);
    return;
  }
  double last = 0;
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const auto& key = (*keys)[i];
    expect(std::isfinite(key.time_ms) && key.time_ms >= last, "times never decrease");
    expect(key.time_ms <= vga16::kClockLimitMs, "times stay within the clock's limit");
    last = key.time_ms;
    // A named extended key gives its 0 and scan code together; a %00 is one code alone.
    if (key.code == 0 && script.find('%') == std::string_view::npos)
      expect(
          i + 1 < keys->size() && (*keys)[i + 1].code != 0 && (*keys)[i + 1].time_ms == key.time_ms,
          "an extended key's scan code follows its 0 at once");
    if (key.code == 0) ++i;
  }
}

void check_settings(std::string_view text) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= text.size() && entries.size() < 16) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string entry = "VGA16_" + std::string(text.substr(start, end - start));
    // A key script file could be a terminal or a FIFO that never ends.
    const bool names_a_file = entry.starts_with("VGA16_KEYS=file:");
    if (entry.find('\0') == std::string::npos && !names_a_file) entries.push_back(std::move(entry));
    start = end + 1;
  }
  std::vector<char*> environment;
  for (auto& e : entries) environment.push_back(e.data());
  environment.push_back(nullptr);
  std::string error;
  const auto settings = vga16::read_settings(environment.data(), &error);
  if (!settings)
    expect(error.find("VGA16_") != std::string::npos, "a refusal names a variable", error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_script(text);
  check_settings(text);
  return 0;
}
