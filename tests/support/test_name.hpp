// Names for the cases of a parameterised test, made from a case's own words,
// so that ctest lists (and a failure names) a case as it reads in the table:
// every byte that is not a letter or a digit becomes '_'.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace vga16::testing {

inline std::string test_name(std::string_view text) {
  std::string name;
  for (unsigned char c : text) name += std::isalnum(c) ? static_cast<char>(c) : '_';
  return name;
}

// The generator for a table whose cases have a `name`.
struct NamedCase {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return test_name(info.param.name);
  }
};

}  // namespace vga16::testing
