// The call trace: one line per call the program makes into the platform,
//   <clock> <Name> <argument> ... [= <result> ...]
// written to a temporary file beside the target and renamed when the run
// ends, so the target is whole or absent.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vga16 {

class Trace {
 public:
  // False (with the reason) when the file cannot be created.
  bool open(const std::string& path, std::string* why);
  bool on() const { return file_ != nullptr; }
  void line(double clock_ms, std::string_view name, std::string_view args,
            std::string_view results = {});
  // Completes the file; false (with the reason) when it could not be written.
  bool finish(std::string* why);

 private:
  std::FILE* file_ = nullptr;
  std::string path_, temp_path_;
  bool failed_ = false;
};

// Argument forms: " 12", " 0.5" (shortest exact form), " \"text\"" (a CP866
// text as UTF-8 with \" and \\), " true"/" false". Each starts with a blank.
std::string trace_int(long long v);
std::string trace_real(double v);
std::string trace_text(std::string_view cp866);
std::string trace_bool(bool v);

}  // namespace vga16
