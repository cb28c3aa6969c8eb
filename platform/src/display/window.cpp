#include "display/window.hpp"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/console_parts.hpp"
#include "display/palette.hpp"
#include "display/window_geometry.hpp"
#include "display/window_keys.hpp"

#if defined(__SANITIZE_ADDRESS__)
// In a sanitizer build: the session bus library keeps a buffer to the end of
// the process whatever SDL does to shut it down; that is not ours to report.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

namespace vga16 {

struct Window::Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<std::uint32_t> pixels;  // the screen as ARGB, 640 x 480
  bool full_screen = false;

  ~Sdl() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();  // all of it, down to the session bus SDL connected to
  }
};

namespace {

bool has_value(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Drivers that show nothing a person could see.
bool invisible_driver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
                  std::strcmp(name, "evdev") == 0);
}

// Starts SDL's video on the first display that opens: the one SDL_VIDEODRIVER
// names, otherwise X11 or Wayland where their variables point to a server,
// and (insisting) the Linux console.
bool start_video(bool insist, std::string* why) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the run has its own
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (has_value("SDL_VIDEODRIVER")) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    *why = SDL_GetError();
    SDL_Quit();
    return false;
  }
  std::vector<const char*> drivers;
  if (has_value("DISPLAY")) drivers.push_back("x11");
  if (has_value("WAYLAND_DISPLAY")) drivers.push_back("wayland");
  if (insist) drivers.push_back("KMSDRM");
  if (drivers.empty()) *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  for (const char* driver : drivers) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      if (!invisible_driver(SDL_GetCurrentVideoDriver())) return true;
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    *why += (why->empty() ? "" : "; ") + std::string(driver) + ": " + SDL_GetError();
  }
  SDL_Quit();
  return false;
}

}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, int scale, bool insist,
                                     std::string* why) {
  if (!start_video(insist, why)) return nullptr;
  auto sdl = std::make_unique<Sdl>();
  if (scale <= 0) {
    SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight + 48};
    SDL_GetDisplayUsableBounds(0, &usable);
    scale = starting_scale(usable.w, usable.h);
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  sdl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 kScreenWidth * scale, kScreenHeight * scale,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (sdl->window) {
    SDL_SetWindowMinimumSize(sdl->window, kScreenWidth / 4, kScreenHeight / 4);
    sdl->renderer = SDL_CreateRenderer(sdl->window, -1, 0);
    if (!sdl->renderer) sdl->renderer = SDL_CreateRenderer(sdl->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (sdl->renderer)
    sdl->texture = SDL_CreateTexture(sdl->renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  if (!sdl->texture) {
    *why = SDL_GetError();
    return nullptr;
  }
  // Shown only now: a renderer may have made SDL create the window anew.
  SDL_ShowWindow(sdl->window);
  sdl->pixels.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0xFF000000u);
  SDL_StartTextInput();
  return std::unique_ptr<Window>(new Window(std::move(sdl)));
}

Window::Window(std::unique_ptr<Sdl> sdl) : sdl_(std::move(sdl)) {
  dirty_.add_all();
}

Window::~Window() = default;

void Window::mark(const ChangedRect& rect) {
  if (!rect.empty()) dirty_.add(rect.x1, rect.y1, rect.x2, rect.y2);
}

void Window::refresh(const Surface& surface) {
  if (surface.background != shown_background_) dirty_.add_all();
  if (!dirty_.empty()) {
    std::uint32_t colours[16];
    for (int i = 0; i < 16; ++i) {
      const Rgb& c = kPalette[i == 0 ? surface.background : i];
      colours[i] = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    }
    for (int y = dirty_.y1; y <= dirty_.y2; ++y) {
      const std::uint8_t* from = surface.row(y);
      std::uint32_t* to = sdl_->pixels.data() + static_cast<std::size_t>(y) * kScreenWidth;
      for (int x = dirty_.x1; x <= dirty_.x2; ++x) to[x] = colours[from[x] & 15];
    }
    SDL_Rect rect{dirty_.x1, dirty_.y1, dirty_.x2 - dirty_.x1 + 1, dirty_.y2 - dirty_.y1 + 1};
    const std::uint32_t* first =
        sdl_->pixels.data() + static_cast<std::size_t>(dirty_.y1) * kScreenWidth + dirty_.x1;
    SDL_UpdateTexture(sdl_->texture, &rect, first, kScreenWidth * 4);
    shown_background_ = surface.background;
    dirty_.clear();
    needs_present_ = true;
  }
  if (needs_present_) present();
}

void Window::present() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_->renderer, &w, &h);
  PictureRect place = fit_picture(w, h);
  SDL_Rect target{place.x, place.y, place.w, place.h};
  SDL_SetRenderDrawColor(sdl_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl_->renderer);
  SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, &target);
  SDL_RenderPresent(sdl_->renderer);
  needs_present_ = false;
}

void Window::toggle_full_screen() {
  sdl_->full_screen = !sdl_->full_screen;
  SDL_SetWindowFullscreen(sdl_->window, sdl_->full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  needs_present_ = true;
}

WindowEvents Window::handle_events(const std::function<void(std::uint8_t)>& key) {
  WindowEvents events;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        events.closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) events.closed = true;
        needs_present_ = true;  // exposed, resized, restored, ...
        break;
      case SDL_KEYDOWN: {
        auto modifiers = static_cast<std::uint16_t>(e.key.keysym.mod);
        WindowCommand command = window_command(e.key.keysym.sym, modifiers);
        if (command != WindowCommand::none) {
          if (e.key.repeat) break;
          if (command == WindowCommand::toggle_full_screen) toggle_full_screen();
          if (command == WindowCommand::screenshot) events.screenshot = true;
          if (command == WindowCommand::toggle_recording) events.toggle_recording = true;
          break;
        }
        KeyCodes codes = window_key_codes(e.key.keysym.sym, modifiers);
        for (int i = 0; i < codes.count; ++i) key(codes.code[i]);
        break;
      }
      case SDL_TEXTINPUT:
        for (char c : console::cp866_from_utf8(e.text.text)) key(static_cast<std::uint8_t>(c));
        break;
      default:
        break;
    }
  }
  if (needs_present_) present();
  return events;
}

}  // namespace vga16
