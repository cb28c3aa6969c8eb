// What a key pressed in the window means: one of the window's own commands
// (full screen, screenshot, recording), or the key codes the program gets
// (Enter 13, Backspace 8, Esc 27, Tab 9, Ctrl+letter 1-26, extended keys as
// 0 and the scan code). Printable characters come as text input instead and
// are not translated here.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>

namespace vga16 {

enum class WindowCommand { none, toggle_full_screen, screenshot, toggle_recording };

WindowCommand window_command(SDL_Keycode key, std::uint16_t modifiers);

struct KeyCodes {
  std::uint8_t code[2];
  int count;  // 0: the key gives the program nothing (or comes as text)
};

KeyCodes window_key_codes(SDL_Keycode key, std::uint16_t modifiers);

}  // namespace vga16
