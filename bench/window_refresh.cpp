// vga16_window_refresh [SCALE...]: times the window's refresh on the display in
// DISPLAY (bench/window runs it under Xvfb). For each scale (default 1 and 2)
// it opens the window and times, over many refreshes each:
//   full    - the whole screen changed (every pixel converted and uploaded)
//   small   - a 16 x 16 square changed (what an animation's step often is)
//   nothing - no change: refresh returns without showing anything
// and prints the median, 90th and 99th percentile and the maximum in
// microseconds. Each timed call is one Window::refresh of a frame of a 640 x 480
// surface whose pixels differ from the previous call's, so nothing is skipped.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/palette.hpp"
#include "display/frame.hpp"
#include "display/window.hpp"
#include "surface/surface.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRefreshes = 600;

struct Case {
  const char* name;
  int x1, y1, x2, y2;  // the rectangle changed before each refresh; x1 > x2: none
};

constexpr Case kCases[] = {
    {"full", 0, 0, vga16::kScreenWidth - 1, vga16::kScreenHeight - 1},
    {"small", 312, 232, 327, 247},
    {"nothing", 1, 0, 0, 0},
};

// Changes the pixels of the case's rectangle to a pattern that depends on `step`.
void change(vga16::Surface& surface, const Case& c, int step) {
  for (int y = c.y1; y <= c.y2 && c.x1 <= c.x2; ++y) {
    std::uint8_t* row = surface.row(y);
    for (int x = c.x1; x <= c.x2; ++x)
      row[x] = static_cast<std::uint8_t>((x / 8 + y / 8 + step) & 15);
  }
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[i];
}

std::string renderer_name() {
  SDL_Window* window = SDL_GetWindowFromID(1);
  SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return "unknown";
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  return std::string(SDL_GetCurrentVideoDriver()) + " / " + info.name + ", " + std::to_string(w) +
         " x " + std::to_string(h);
}

bool run_scale(int scale) {
  std::string why;
  auto window = vga16::Window::open("vga16 refresh benchmark", scale, false, &why);
  if (!window) {
    std::fprintf(stderr, "vga16_window_refresh: no window: %s\n", why.c_str());
    return false;
  }
  auto surface = std::make_unique<vga16::Surface>();
  vga16::Frame frame{surface->pixels.data(), vga16::kPalette, {}};
  auto ignore_key = [](std::uint8_t) {};
  // Let the window map and settle before timing.
  for (int i = 0; i < 30; ++i) {
    window->handle_events(ignore_key);
    window->refresh(frame);
    SDL_Delay(5);
  }
  std::printf("scale %d (%s)\n", scale, renderer_name().c_str());
  std::printf("  %-8s %10s %10s %10s %10s\n", "change", "median us", "p90 us", "p99 us", "max us");
  for (const Case& c : kCases) {
    std::vector<double> micros;
    micros.reserve(kRefreshes);
    for (int i = 0; i < kRefreshes; ++i) {
      window->handle_events(ignore_key);
      change(*surface, c, i);
      frame.changed.clear();
      if (c.x1 <= c.x2) frame.changed.add(c.x1, c.y1, c.x2, c.y2);
      auto start = Clock::now();
      window->refresh(frame);
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::printf("  %-8s %10.1f %10.1f %10.1f %10.1f\n", c.name, percentile(micros, 0.5),
                percentile(micros, 0.9), percentile(micros, 0.99), percentile(micros, 1.0));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> scales;
  for (int i = 1; i < argc; ++i) scales.push_back(std::atoi(argv[i]));
  if (scales.empty()) scales = {1, 2};
  for (int scale : scales) {
    if (scale < 1 || scale > 8) {
      std::fprintf(stderr, "vga16_window_refresh: scale %d: 1 to 8\n", scale);
      return 2;
    }
    if (!run_scale(scale)) return 1;
  }
  return 0;
}
