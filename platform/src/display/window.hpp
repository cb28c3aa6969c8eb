// The window that shows the screen: an SDL window with the picture scaled by
// whole numbers (nearest neighbour; a mode of 200 or 350 lines stretched to
// 480 first), resizable with black borders, full
// screen on F11 or Alt+Enter. It turns its events into key codes and into
// the commands its owner carries out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "display/frame.hpp"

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

  // A frame between refreshes: what changed in it is shown at the next.
  void take(const Frame& frame);
  // A frame at a refresh: shows what changed since the last refresh, or
  // everything when the window needs repainting.
  void refresh(const Frame& frame);
  // Handles the pending events; keys go to `key`, one code at a time.
  WindowEvents handle_events(const std::function<void(std::uint8_t)>& key);

 private:
  struct Sdl;
  explicit Window(std::unique_ptr<Sdl> sdl);
  void present();
  void toggle_full_screen();

  std::unique_ptr<Sdl> sdl_;
  // The part of the picture taken from frames, not yet drawn into the window.
  ChangedRect undrawn_;
  bool taken_any_ = false;
  int lines_ = kScreenHeight;  // of the frame taken last
  bool needs_present_ = true;
  bool repaint_ = true;  // borders and the whole picture, as after a resize
};

}  // namespace vga16
