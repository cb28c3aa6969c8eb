// UTF-8 decoding and encoding of single code points, shared by the console's
// converters, the key decoder and the key script parser.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vga16::console::utf8 {

// The number of bytes a sequence with this lead byte has (1 to 4), or 0 when
// the byte cannot start a sequence (a continuation byte, 0xC0, 0xC1, 0xF5 and
// above).
int sequence_length(unsigned char lead);

inline bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The code point of a complete sequence (its length given by the lead byte),
// or -1 when it is malformed: a bad continuation, an overlong form, a
// surrogate or a value above U+10FFFF.
long decode(std::string_view sequence);

struct Decoded {
  long code_point;     // -1 when the bytes at the position are malformed
  std::size_t length;  // bytes taken, at least 1
};
// Decodes the code point at `pos`; a malformed sequence takes one byte.
Decoded decode_at(std::string_view text, std::size_t pos);

void append(std::string& out, char32_t code_point);

}  // namespace vga16::console::utf8
