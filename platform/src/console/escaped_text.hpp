// A text as a message or a trace line shows it between double quotes: '"'
// and '\' escaped with a backslash, control characters as \xHH, so that
// nothing in it ends the quotes, breaks the line or acts on the terminal.
#pragma once

#include <string>
#include <string_view>

namespace vga16::console {

void append_escaped(std::string& out, std::string_view text);

}  // namespace vga16::console
