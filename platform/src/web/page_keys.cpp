/*
 * Drains the page's key queue into the keyboard, turning each value into one key code byte.
 */
#include "web/page_keys.hpp"

#include "cp866.hpp"
#include "web/page.hpp"

namespace vga16::web {

std::optional<std::uint8_t> key_code_of_page_value(int value) {
  if (value >= kPageKeyByte && value <= kPageKeyByte + 0xFF)
    return static_cast<std::uint8_t>(value - kPageKeyByte);
  if (value < 0 || value >= kPageKeyByte) return std::nullopt;
  int byte = Cp866FromUnicode(static_cast<char32_t>(value));
  if (byte < 0) return std::nullopt;
  return static_cast<std::uint8_t>(byte);
}

void take_page_keys(Keyboard& keyboard) {
  // Only a negative value ends the loop; a character without a code is dropped and the keys after
  // it still arrive.
  for (int value = vga16_page_next_key(); value >= 0; value = vga16_page_next_key())
    if (auto code = key_code_of_page_value(value)) keyboard.push(*code);
}

}  // namespace vga16::web
