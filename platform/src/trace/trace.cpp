#include "trace/trace.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "console/console_parts.hpp"
#include "console/escaped_text.hpp"

namespace vga16 {

bool Trace::open(const std::string& path, std::string* why) {
  path_ = path;
  temp_path_ = path + ".partial";
  file_ = std::fopen(temp_path_.c_str(), "w");
  if (!file_) {
    *why = temp_path_ + ": " + std::strerror(errno);
    return false;
  }
  static char buffer[1 << 16];
  std::setvbuf(file_, buffer, _IOFBF, sizeof buffer);
  return true;
}

void Trace::line(double clock_ms, std::string_view name, std::string_view args,
                 std::string_view results) {
  if (!file_) return;
  char clock[48];
  int n = std::snprintf(clock, sizeof clock, "%.3f ", clock_ms);
  std::fwrite(clock, 1, static_cast<std::size_t>(n), file_);
  std::fwrite(name.data(), 1, name.size(), file_);
  std::fwrite(args.data(), 1, args.size(), file_);
  if (!results.empty()) {
    std::fputs(" =", file_);
    std::fwrite(results.data(), 1, results.size(), file_);
  }
  if (std::fputc('\n', file_) == EOF) failed_ = true;
}

bool Trace::finish(std::string* why) {
  if (!file_) return true;
  bool ok = !failed_ && std::fflush(file_) == 0 && !std::ferror(file_);
  int saved = errno;
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (!ok) {
    *why = path_ + ": " + std::strerror(saved ? saved : EIO);
    std::remove(temp_path_.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp_path_, path_, ec);
  if (ec) {
    *why = path_ + ": " + ec.message();
    std::remove(temp_path_.c_str());
    return false;
  }
  return true;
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
