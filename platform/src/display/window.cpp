#include "display/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/console_parts.hpp"
#include "display/window_geometry.hpp"
#include "display/window_keys.hpp"
#include "display/window_rows.hpp"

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

// The picture is drawn straight into the window's own pixels (SDL's window
// surface: shared memory with the X server on X11), scaled there, and only
// the changed rectangle is handed to the display. No renderer: showing a
// small change costs about its own area, not the window's.
struct Window::Sdl {
  SDL_Window* window = nullptr;
  SDL_Surface* drawn_to = nullptr;  // the window surface last drawn into (SDL owns it)
  int drawn_w = 0, drawn_h = 0;
  PictureRect place{};
  std::vector<std::uint16_t> source_column;  // for each picture column, its screen column
  std::vector<std::uint16_t> source_row;     // for each picture row, its screen row
  std::vector<std::uint8_t> screen;          // the frames' colour values as last taken
  Colours colours{};                         // and the colours they show
  bool full_screen = false;

  ~Sdl() {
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

bool drawable(const SDL_Surface* surface) {
  return surface && (surface->format->BytesPerPixel == 4 || surface->format->BytesPerPixel == 2);
}

// Converts screen pixels x1..x2, y1..y2 through `colours` into their place in
// the window surface, each picture pixel showing its nearest screen pixel.
// A picture row that shows the same screen row as the one above is a copy.
// 32-bit pixels at one or two times the size go through the row loops of
// window_rows.hpp; other sizes and 16-bit pixels are converted here.
template <typename Pixel>
SDL_Rect draw_picture(SDL_Surface* target, const PictureRect& place,
                      const std::vector<std::uint16_t>& source_column,
                      const std::vector<std::uint16_t>& source_row, const std::uint8_t* screen,
                      const std::uint32_t (&colours)[16], const ChangedRect& rect) {
  PixelRun columns = picture_run(rect.x1, rect.x2, kScreenWidth, place.w);
  PixelRun rows = picture_run(rect.y1, rect.y2, kScreenHeight, place.h);
  SDL_Rect drawn{place.x + columns.first, place.y + rows.first, columns.count, rows.count};
  if (columns.count == 0 || rows.count == 0) return drawn;
  Pixel palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = static_cast<Pixel>(colours[i]);
  [[maybe_unused]] const RowPalette row_colours = row_palette(colours);
  auto* base = static_cast<std::uint8_t*>(target->pixels);
  const std::size_t span = static_cast<std::size_t>(columns.count) * sizeof(Pixel);
  const Pixel* previous = nullptr;
  int previous_source = -1;
  for (int r = rows.first; r < rows.first + rows.count; ++r) {
    auto* to =
        reinterpret_cast<Pixel*>(base + static_cast<std::size_t>(place.y + r) * target->pitch) +
        place.x + columns.first;
    int source = source_row[r];
    if (source == previous_source) {
      std::memcpy(to, previous, span);
    } else {
      const std::uint8_t* from = screen + static_cast<std::size_t>(source) * kScreenWidth;
      if (place.w == kScreenWidth) {
        if constexpr (sizeof(Pixel) == 4) {
          convert_row(from + columns.first, columns.count, to, row_colours);
        } else {
          for (int c = 0; c < columns.count; ++c) to[c] = palette[from[columns.first + c] & 15];
        }
      } else if (place.w == 2 * kScreenWidth) {
        // Even columns start a pair showing one screen pixel.
        const std::uint8_t* pixel = from + columns.first / 2;
        Pixel* out = to;
        int left = columns.count;
        if (columns.first & 1) {
          *out++ = palette[*pixel++ & 15];
          --left;
        }
        const int pairs = left / 2;
        if constexpr (sizeof(Pixel) == 4) {
          convert_row_doubled(pixel, pairs, out, row_colours);
        } else {
          for (int i = 0; i < pairs; ++i) {
            const Pixel p = palette[pixel[i] & 15];
            out[2 * i] = p;
            out[2 * i + 1] = p;
          }
        }
        if (left & 1) out[2 * pairs] = palette[pixel[pairs] & 15];
      } else {
        const std::uint16_t* column = source_column.data() + columns.first;
        for (int c = 0; c < columns.count; ++c) to[c] = palette[from[column[c]] & 15];
      }
      previous = to;
      previous_source = source;
    }
  }
  return drawn;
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
  // On X11 the window's pixels are shared memory with the server: cheaper to
  // show a part of than a texture drawn by OpenGL (a processor's work under
  // Xvfb). SDL_FRAMEBUFFER_ACCELERATION in the environment still decides.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  sdl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 kScreenWidth * scale, kScreenHeight * scale,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  SDL_Surface* first = nullptr;
  if (sdl->window) {
    SDL_SetWindowMinimumSize(sdl->window, kScreenWidth / 4, kScreenHeight / 4);
    first = SDL_GetWindowSurface(sdl->window);
  }
  if (!first) {
    *why = SDL_GetError();
    return nullptr;
  }
  if (!drawable(first)) {
    *why = std::string("the window's pixel format is not supported: ") +
           SDL_GetPixelFormatName(first->format->format);
    return nullptr;
  }
  // Shown only now: SDL may have created the window anew for its pixels.
  SDL_ShowWindow(sdl->window);
  sdl->screen.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
  SDL_StartTextInput();
  return std::unique_ptr<Window>(new Window(std::move(sdl)));
}

Window::Window(std::unique_ptr<Sdl> sdl) : sdl_(std::move(sdl)) {}

Window::~Window() = default;

void Window::take(const Frame& frame) {
  // The first frame is taken whole, and so is a frame of another mode; new
  // colours show on every pixel.
  ChangedRect copied = frame.changed;
  if (!taken_any_ || frame.lines != lines_) copied.add_all();
  taken_any_ = true;
  lines_ = frame.lines;
  if (frame.colours != sdl_->colours) {
    sdl_->colours = frame.colours;
    undrawn_.add_all();
  }
  copied.y2 = std::min(copied.y2, lines_ - 1);
  if (copied.empty()) return;
  // The screen holds the frame's lines stretched to its 480 rows.
  const PixelRun rows = stretched_rows(copied.y1, copied.y2, lines_);
  if (rows.count == 0) return;
  const std::size_t width = static_cast<std::size_t>(copied.x2 - copied.x1 + 1);
  for (int r = rows.first; r < rows.first + rows.count; ++r)
    std::memcpy(sdl_->screen.data() + static_cast<std::size_t>(r) * kScreenWidth + copied.x1,
                frame.row(stretched_line(r, lines_)) + copied.x1, width);
  undrawn_.add(copied.x1, rows.first, copied.x2, rows.first + rows.count - 1);
}

void Window::refresh(const Frame& frame) {
  take(frame);
  if (!undrawn_.empty()) needs_present_ = true;
  if (needs_present_) present();
}

void Window::present() {
  needs_present_ = false;
  SDL_Surface* target = SDL_GetWindowSurface(sdl_->window);
  if (!drawable(target)) return;  // shown again at the next event or change
  if (target != sdl_->drawn_to || target->w != sdl_->drawn_w || target->h != sdl_->drawn_h)
    repaint_ = true;
  if (repaint_) {
    sdl_->drawn_to = target;
    sdl_->drawn_w = target->w;
    sdl_->drawn_h = target->h;
    sdl_->place = fit_picture(target->w, target->h);
    const PictureRect& place = sdl_->place;
    sdl_->source_column.resize(static_cast<std::size_t>(place.w));
    for (int c = 0; c < place.w; ++c)
      sdl_->source_column[c] = static_cast<std::uint16_t>(c * kScreenWidth / place.w);
    sdl_->source_row.resize(static_cast<std::size_t>(place.h));
    for (int r = 0; r < place.h; ++r)
      sdl_->source_row[r] = static_cast<std::uint16_t>(r * kScreenHeight / place.h);
    undrawn_.add_all();
  }
  std::uint32_t colours[16];
  for (int i = 0; i < 16; ++i) {
    const Rgb& c = sdl_->colours[i];
    colours[i] = SDL_MapRGB(target->format, c.r, c.g, c.b);
  }
  const bool lock = SDL_MUSTLOCK(target);
  if (lock && SDL_LockSurface(target) != 0) return;
  if (repaint_) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  SDL_Rect drawn{0, 0, 0, 0};
  if (!undrawn_.empty()) {
    drawn =
        target->format->BytesPerPixel == 4
            ? draw_picture<std::uint32_t>(target, sdl_->place, sdl_->source_column,
                                          sdl_->source_row, sdl_->screen.data(), colours, undrawn_)
            : draw_picture<std::uint16_t>(target, sdl_->place, sdl_->source_column,
                                          sdl_->source_row, sdl_->screen.data(), colours, undrawn_);
  }
  if (lock) SDL_UnlockSurface(target);
  // After a repaint or an exposure the whole window; otherwise the change.
  const bool whole = repaint_ || undrawn_.empty();
  if (whole)
    SDL_UpdateWindowSurface(sdl_->window);
  else if (drawn.w > 0 && drawn.h > 0)
    SDL_UpdateWindowSurfaceRects(sdl_->window, &drawn, 1);
  undrawn_.clear();
  repaint_ = false;
}

void Window::toggle_full_screen() {
  sdl_->full_screen = !sdl_->full_screen;
  SDL_SetWindowFullscreen(sdl_->window, sdl_->full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  needs_present_ = true;
  repaint_ = true;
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
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED)
          repaint_ = true;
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
