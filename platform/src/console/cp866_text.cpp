// Conversion between CP866 byte texts and UTF-8.
#include "console/console_parts.hpp"
#include "console/utf8.hpp"
#include "cp866.hpp"

namespace vga16::console {

std::string utf8_from_cp866(std::string_view cp866) {
  std::string out;
  // Two bytes a character suit Cyrillic; box-drawing characters take three in UTF-8, so the string
  // may still grow.
  out.reserve(cp866.size() * 2);
  for (char c : cp866) utf8::append(out, UnicodeFromCp866(static_cast<std::uint8_t>(c)));
  return out;
}

std::string cp866_from_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const utf8::Decoded d = utf8::decode_at(text, pos);
    pos += d.length;
    // A negative code point marks malformed input and is kept from the cast, which would make it a
    // huge value; it too ends as one '?'.
    const int byte = d.code_point < 0 ? -1 : Cp866FromUnicode(static_cast<char32_t>(d.code_point));
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

}  // namespace vga16::console
