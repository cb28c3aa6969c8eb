// The window that shows the screen: an SDL window with the picture scaled by
// whole numbers (nearest neighbour), resizable with black borders, full
// screen on F11 or Alt+Enter. It turns its events into key codes and into
// the commands its owner carries out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "surface/surface.hpp"

namespace vga16 {

// What happened in the window since it was last asked.
struct WindowEvents {
  bool closed = false;
  bool screenshot = false;
  bool toggle_recording = false;
};

class Window {
 public:
  // Opens the window titled `title` at `scale` (0: the largest that fits the
  // desktop). `insist` also tries displays found without DISPLAY or
  // WAYLAND_DISPLAY (a Linux console). nullptr with the reason when no
  // display can be opened.
  static std::unique_ptr<Window> open(const std::string& title, int scale, bool insist,
                                      std::string* why);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Part of the screen that may have changed since the last refresh.
  void mark(const ChangedRect& rect);
  // Shows the screen if anything changed or the window needs repainting.
  void refresh(const Surface& surface);
  // Handles the pending events; keys go to `key`, one code at a time.
  WindowEvents handle_events(const std::function<void(std::uint8_t)>& key);

 private:
  struct Sdl;
  explicit Window(std::unique_ptr<Sdl> sdl);
  void present();
  void toggle_full_screen();

  std::unique_ptr<Sdl> sdl_;
  ChangedRect dirty_;    // marked, not yet taken from the surface
  ChangedRect pending_;  // taken, not yet drawn into the window
  bool needs_present_ = true;
  bool repaint_ = true;  // borders and the whole picture, as after a resize
  std::uint8_t shown_background_ = 0;
};

}  // namespace vga16
