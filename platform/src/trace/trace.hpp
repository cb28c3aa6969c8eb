// The call trace: one line per call the program makes into the platform,
//   <clock> <Name> <argument> ... [= <result> ...]
// written as an output file (whole or not at all) completed when the run
// ends.
#pragma once

#include <string>
#include <string_view>

#include "files/output_file.hpp"

namespace vga16 {

class Trace {
 public:
  // False (with the reason) when the file cannot be created.
  bool open(const std::string& path, std::string* why);
  bool on() const { return file_.is_open(); }
  void line(double clock_ms, std::string_view name, std::string_view args,
            std::string_view results = {});
  // Completes the file; false (with the reason) when it could not be written.
  bool finish(std::string* why);

 private:
  files::OutputFile file_;
};

// Argument forms: " 12", " 0.5" (shortest exact form), " \"text\"" (a CP866
// text as UTF-8 with \" and \\), " true"/" false". Each starts with a blank.
std::string trace_int(long long v);
std::string trace_real(double v);
std::string trace_text(std::string_view cp866);
std::string trace_bool(bool v);

}  // namespace vga16
