// The settings read from an environment of the test's own, given as NAME=value entries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/settings.hpp"

namespace vga16::testing {

inline std::optional<Settings> read(std::vector<std::string> entries, std::string* error) {
  std::vector<char*> env;
  for (auto& e : entries) env.push_back(e.data());
  env.push_back(nullptr);
  return read_settings(env.data(), error);
}

}  // namespace vga16::testing
