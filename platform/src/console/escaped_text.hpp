// A text as a message or a trace line shows it between double quotes: '"'
// and '\' escaped with a backslash, and every byte that could end the quotes,
// break the line or act on the terminal as \xHH: the C0 controls and DEL, the
// bytes of a C1 control (U+0080 to U+009F) and bytes that are not UTF-8.
// Valid UTF-8 text stands as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vga16::console {

void append_escaped(std::string& out, std::string_view text);

// The same for a text that may be long: one longer than `limit` bytes is cut
// at a character before the limit, and "..." marks the cut.
void append_escaped_cut(std::string& out, std::string_view text, std::size_t limit);

}  // namespace vga16::console
