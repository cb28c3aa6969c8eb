// Trace calls as text, for comparing them with expected calls written out.
#pragma once

#include <string>

#include "support/trace_read.hpp"

namespace vga16::testing {

// A call's arguments separated by single spaces, e.g. "300 250 40".
inline std::string args_of(const TraceCall& c) {
  std::string s;
  for (const auto& a : c.args) s += (s.empty() ? "" : " ") + a;
  return s;
}

// A call without its clock, from its name, arguments and results, e.g.
// "Circle 300 250 40" or "GetBkColor = 3".
inline std::string call_text(const TraceCall& c) {
  std::string s = c.name;
  for (const std::string& a : c.args) s += " " + a;
  if (!c.results.empty()) {
    s += " =";
    for (const std::string& r : c.results) s += " " + r;
  }
  return s;
}

}  // namespace vga16::testing
