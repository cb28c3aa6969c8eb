// A call trace read back: one TraceCall per line.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vga16::testing {

// One line of a call trace: "<clock> <Name> <argument> ... [= <result> ...]".
struct TraceCall {
  double clock_ms = 0;
  std::string name;
  std::vector<std::string> args;     // texts keep their quotes
  std::vector<std::string> results;  // after " = "
  std::string line;
};

// Runs of spaces count as one separator, and a blank line gives no words.
inline std::vector<std::string> split_trace_words(const std::string& s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    std::size_t start = i;
    // Quotes matter only at the start of a word: a"b c" splits into a"b and c". An unclosed text
    // runs to the end of the line, where substr clamps the length.
    if (s[i] == '"') {
      ++i;
      while (i < s.size() && s[i] != '"') i += (s[i] == '\\') ? 2 : 1;
      ++i;
    } else {
      while (i < s.size() && s[i] != ' ') ++i;
    }
    words.push_back(s.substr(start, i - start));
  }
  return words;
}

// A missing file gives an empty trace, and lines of fewer than two words are skipped. A longer
// line must start with a number, or std::stod throws.
inline std::vector<TraceCall> read_trace(const std::filesystem::path& p) {
  std::vector<TraceCall> calls;
  std::ifstream f(p);
  std::string line;
  while (std::getline(f, line)) {
    auto words = split_trace_words(line);
    if (words.size() < 2) continue;
    TraceCall c;
    c.line = line;
    c.clock_ms = std::stod(words[0]);
    c.name = words[1];
    bool results = false;
    for (std::size_t i = 2; i < words.size(); ++i) {
      // For 5 GetBkColor = 3, args stays empty and results holds 3. The = itself is stored in
      // neither.
      if (words[i] == "=") {
        results = true;
        continue;
      }
      (results ? c.results : c.args).push_back(words[i]);
    }
    calls.push_back(std::move(c));
  }
  return calls;
}

// The calls of one name, in order.
inline std::vector<TraceCall> calls_named(const std::vector<TraceCall>& trace,
                                          const std::string& name) {
  // These are copies, so they stay valid without the trace; a name that never occurs gives an
  // empty vector.
  std::vector<TraceCall> out;
  for (const auto& c : trace)
    if (c.name == name) out.push_back(c);
  return out;
}

}  // namespace vga16::testing
