#include "console/escaped_text.hpp"

#include "console/utf8.hpp"

namespace vga16::console {
namespace {

void append_hex(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
}

}  // namespace

void append_escaped(std::string& out, std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const char c = text[pos];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
      ++pos;
      continue;
    }
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
      ++pos;
      continue;
    }
    // What is left below U+00A0 is a control (C0, DEL, C1) or a byte that
    // starts no valid sequence (code point -1, one byte taken).
    const utf8::Decoded d = utf8::decode_at(text, pos);
    const std::string_view sequence = text.substr(pos, d.length);
    if (d.code_point >= 0xA0) {
      out += sequence;
    } else {
      append_hex(out, sequence);
    }
    pos += d.length;
  }
}

void append_escaped_cut(std::string& out, std::string_view text, std::size_t limit) {
  if (text.size() <= limit) {
    append_escaped(out, text);
    return;
  }
  // Not inside a character: a valid one that the limit would split goes
  // whole (a character has at most three bytes after its first).
  std::size_t start = limit;
  while (start > 0 && limit - start < 3 &&
         utf8::is_continuation(static_cast<unsigned char>(text[start])))
    --start;
  const utf8::Decoded d = utf8::decode_at(text, start);
  const std::size_t end = d.code_point >= 0 && start + d.length > limit ? start : limit;
  append_escaped(out, text.substr(0, end));
  out += "...";
}

}  // namespace vga16::console
