// Keys from the page into the run's key queue.
#pragma once

#include <optional>

#include "keyboard/keyboard.hpp"

namespace vga16::web {

// The key code byte of a value the page queued (see vga16_page_next_key):
// a typed character in code page 866, or the key code byte it carries;
// nothing for a character the code page lacks.
std::optional<std::uint8_t> key_code_of_page_value(int value);

// Moves every key the page has queued into the keyboard.
void take_page_keys(Keyboard& keyboard);

}  // namespace vga16::web
