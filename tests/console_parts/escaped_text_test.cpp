// The escaping of texts in messages and trace lines: what could end the
// quotes, break the line or act on the terminal becomes \xHH per byte;
// valid text, every character a trace can hold among it, stays as it is.
#include "console/escaped_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/console_parts.hpp"

namespace vga16::console {
namespace {

std::string escaped(std::string_view text) {
  std::string out;
  append_escaped(out, text);
  return out;
}

std::string cut(std::string_view text, std::size_t limit) {
  std::string out;
  append_escaped_cut(out, text, limit);
  return out;
}

TEST(EscapedText, ControlsAndBytesThatAreNotUtf8AreEscaped) {
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"plain text 123", "plain text 123"},
      {"a\"b\\c", "a\\\"b\\\\c"},
      {std::string("\0\t\n\r\x1b\x7f", 6), "\\x00\\x09\\x0A\\x0D\\x1B\\x7F"},
      {"Жук € 😀 \xC2\xA0", "Жук € 😀 \xC2\xA0"},  // U+00A0 is the first after the C1 controls
      {"\xC2\x80|\xC2\x85|\xC2\x9F", "\\xC2\\x80|\\xC2\\x85|\\xC2\\x9F"},  // C1 controls
      {"\xFF\xFE|\x80|\xC0\xAF", "\\xFF\\xFE|\\x80|\\xC0\\xAF"},           // never UTF-8, overlong
      {"\xED\xA0\x80|\xF4\x90\x80\x80",
       "\\xED\\xA0\\x80|\\xF4\\x90\\x80\\x80"},  // surrogate, too high
      {"\xD0", "\\xD0"},                         // cut off at the end
      {"\xE2\x82x", "\\xE2\\x82x"},              // a sequence broken
  };
  for (const Case& c : cases) EXPECT_EQ(escaped(c.text), c.shown) << c.text;
}

// A trace's text is the UTF-8 of CP866 bytes: each stands as it did, only
// the C0 controls, DEL, '"' and '\' escaped.
TEST(EscapedText, EveryCp866CharacterOfATraceStandsAsItIs) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string utf8 = utf8_from_cp866(std::string(1, static_cast<char>(byte)));
    const bool escapes = byte < 0x20 || byte == 0x7F || byte == '"' || byte == '\\';
    EXPECT_EQ(escaped(utf8) == utf8, !escapes) << byte << ": " << escaped(utf8);
  }
}

TEST(EscapedText, ALongTextIsCutBeforeACharacter) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string shown;
  } cases[] = {
      {"abcdef", 6, "abcdef"},
      {"abcdefg", 6, "abcdef..."},
      {"abcd\n\n", 5, "abcd\\x0A..."},  // the limit counts the text, not its escapes
      {"abcdЖЖ", 5, "abcd..."},         // not inside Ж
      {"abЖЖЖ", 6, "abЖЖ..."},
      {"ab€€", 4, "ab..."},  // not inside €
      {"a😀😀", 4, "a..."},    // nor inside a four-byte character
      {"a" + std::string(10, '\x80'), 5,
       "a\\x80\\x80\\x80\\x80..."},  // no characters to keep whole
  };
  for (const Case& c : cases) EXPECT_EQ(cut(c.text, c.limit), c.shown) << c.text;
}

}  // namespace
}  // namespace vga16::console
