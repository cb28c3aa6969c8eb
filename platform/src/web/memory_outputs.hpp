// A web page's output files (trace, console text, WAV, key log): written to
// the program's memory, where the page takes them after the run.
#pragma once

#include <string>

namespace vga16::web {

// The bytes last committed under `path`, or nullptr when nothing was.
const std::string* written_output(const std::string& path);

}  // namespace vga16::web
