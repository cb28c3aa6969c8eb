/*
 * Translates an SDL key and its modifier bits by fixed cases and ranges, keeping no state between
 * calls. The two entry points do not consult each other: Alt+Enter is toggle_full_screen to
 * window_command and still 13 to window_key_codes. A caller that wants a command key kept from the
 * program must therefore ask for the command first.
 */
#include "display/window_keys.hpp"

namespace vga16 {
namespace {

constexpr KeyCodes plain(std::uint8_t c) {
  return {{c, 0}, 1};
}
constexpr KeyCodes extended(std::uint8_t scan) {
  return {{0, scan}, 2};
}
constexpr KeyCodes nothing() {
  return {{0, 0}, 0};
}

// The keypad's second meaning, taken while Num Lock is off.
KeyCodes keypad_without_num_lock(SDL_Keycode key) {
  // The scan codes match those of the separate cursor keys below, so keypad 8 and Up both give 0,
  // 72. Keypad 5 has no case and gives nothing.
  switch (key) {
    case SDLK_KP_8:
      return extended(72);
    case SDLK_KP_2:
      return extended(80);
    case SDLK_KP_4:
      return extended(75);
    case SDLK_KP_6:
      return extended(77);
    case SDLK_KP_7:
      return extended(71);
    case SDLK_KP_1:
      return extended(79);
    case SDLK_KP_9:
      return extended(73);
    case SDLK_KP_3:
      return extended(81);
    case SDLK_KP_0:
      return extended(82);
    case SDLK_KP_PERIOD:
      return extended(83);
    default:
      return nothing();
  }
}

}  // namespace

WindowCommand window_command(SDL_Keycode key, std::uint16_t modifiers) {
  bool ctrl = (modifiers & KMOD_CTRL) != 0, alt = (modifiers & KMOD_ALT) != 0;
  if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))
    return WindowCommand::toggle_full_screen;
  if (key == SDLK_F12) return ctrl ? WindowCommand::toggle_recording : WindowCommand::screenshot;
  return WindowCommand::none;
}

KeyCodes window_key_codes(SDL_Keycode key, std::uint16_t modifiers) {
  bool ctrl = (modifiers & KMOD_CTRL) != 0, alt = (modifiers & KMOD_ALT) != 0;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return plain(13);
    case SDLK_BACKSPACE:
      return plain(8);
    case SDLK_ESCAPE:
      return plain(27);
    case SDLK_TAB:
      return (modifiers & KMOD_SHIFT) ? extended(15) : plain(9);
    case SDLK_UP:
      return extended(72);
    case SDLK_DOWN:
      return extended(80);
    case SDLK_LEFT:
      return extended(75);
    case SDLK_RIGHT:
      return extended(77);
    case SDLK_HOME:
      return extended(71);
    case SDLK_END:
      return extended(79);
    case SDLK_PAGEUP:
      return extended(73);
    case SDLK_PAGEDOWN:
      return extended(81);
    case SDLK_INSERT:
      return extended(82);
    case SDLK_DELETE:
      return extended(83);
    default:
      break;
  }
  // F1 to F10 are consecutive key codes, giving 59 to 68. F11 and F12 stay outside the range and
  // give nothing.
  if (key >= SDLK_F1 && key <= SDLK_F10)
    return extended(static_cast<std::uint8_t>(59 + key - SDLK_F1));
  // A count of 0 means it was no keypad key of that table, so the Ctrl test still gets its turn.
  if (!(modifiers & KMOD_NUM)) {
    KeyCodes k = keypad_without_num_lock(key);
    if (k.count) return k;
  }
  // Ctrl with a letter gives its control code; the system sends no text then.
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z)
    return plain(static_cast<std::uint8_t>(key - SDLK_a + 1));
  return nothing();
}

}  // namespace vga16
