/*
 * Writes each traced call as one line of text, built from a clock time, a name and argument
 * strings that the trace_ functions format. Those strings bring their own leading blank, so line()
 * joins the pieces without adding separators.
 */
#include "trace/trace.hpp"

#include <charconv>
#include <cstdio>

#include "console/console_parts.hpp"
#include "console/escaped_text.hpp"

namespace vga16 {

bool Trace::open(const std::string& path, std::string* why) {
  return file_.open(path, why);
}

void Trace::line(double clock_ms, std::string_view name, std::string_view args,
                 std::string_view results) {
  // With no trace file open a call leaves nothing behind, and finish() counts that as success.
  if (!file_.is_open()) return;
  char clock[48];
  int n = std::snprintf(clock, sizeof clock, "%.3f ", clock_ms);
  file_.write(clock, static_cast<std::size_t>(n));
  file_.write(name);
  file_.write(args);
  if (!results.empty()) {
    file_.write(" =");
    file_.write(results);
  }
  file_.write("\n");
}

bool Trace::finish(std::string* why) {
  if (!file_.is_open()) return true;
  return file_.commit(why);
}

std::string trace_int(long long v) {
  std::string out = " ";
  out += std::to_string(v);
  return out;
}

std::string trace_real(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string out = " ";
  // to_chars writes no closing NUL, so r.ptr marks the end. It ignores the locale, and the text
  // reads back as the same double.
  out.append(buf, r.ptr);
  return out;
}

// Quoted, with \" and \\; control characters as \xHH, so that a text never
// breaks the one line of its call.
std::string trace_text(std::string_view cp866) {
  std::string out = " \"";
  console::append_escaped(out, console::utf8_from_cp866(cp866));
  out += '"';
  return out;
}

std::string trace_bool(bool v) {
  return v ? " true" : " false";
}

}  // namespace vga16
