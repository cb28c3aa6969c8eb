/*
 * Converts between code points and their UTF-8 bytes, keeping no state. The lead byte alone fixes
 * a sequence's length; decoding then checks the remaining bytes and the resulting value, and
 * scanning a text steps one byte past anything malformed, so a caller's loop always advances.
 */
#include "console/utf8.hpp"

namespace vga16::console::utf8 {

int sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF5) return 4;
  return 0;
}

long decode(std::string_view sequence) {
  if (sequence.empty()) return -1;
  const auto lead = static_cast<unsigned char>(sequence[0]);
  const int length = sequence_length(lead);
  if (length == 0 || sequence.size() != static_cast<std::size_t>(length)) return -1;
  if (length == 1) return lead;
  static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
  static constexpr long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // For E2 98 BA the lead leaves 2; adding six bits per byte gives 0x98, then 0x263A.
  long cp = lead & kLeadMask[length];
  for (int i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(sequence[i]);
    if (!is_continuation(c)) return -1;
    cp = (cp << 6) | (c & 0x3F);
  }
  // The lead byte cannot rule out every overlong form: E0 80 80 has a valid shape but yields 0,
  // below 0x800.
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

// `pos` must lie inside the text, since its byte is read before any check. A sequence cut off by
// the end counts as malformed.
Decoded decode_at(std::string_view text, std::size_t pos) {
  const int length = sequence_length(static_cast<unsigned char>(text[pos]));
  if (length == 0 || pos + length > text.size()) return {-1, 1};
  const long cp = decode(text.substr(pos, length));
  if (cp < 0) return {-1, 1};
  return {cp, static_cast<std::size_t>(length)};
}

void append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace vga16::console::utf8
