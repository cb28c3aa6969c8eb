// What the graphics fuzz target watches around each call: the pages as they
// were before it, to find a pixel the call had no right to change, and every
// setting a program can read back, to find a refused call that changed one.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/device.hpp"
#include "device/mode_table.hpp"
#include "graphics.hpp"

namespace vga16::fuzz {

// Stops the fuzzer with a message when an expectation fails.
inline void expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "graphics fuzz: %s\n", what);
    std::abort();
  }
}

// Where a call may change pixels.
enum class Reach {
  nothing,   // settings, readings, pages, palette
  drawing,   // the active page, inside the viewport when it clips, the screen when not
  viewport,  // the active page's viewport, clipping or not (ClearViewPort)
  screen,    // the active page's screen (ClearDevice)
  device,    // every page (InitGraph, CloseGraph, SetGraphMode)
};

// A rectangle in surface coordinates, inclusive; empty when x1 > x2.
struct Box {
  long long x1, y1, x2, y2;
};

// Copies of the mode's pages, compared after each call with what it may
// have changed, then brought up to date.
class PageWatch {
 public:
  PageWatch() : copies_(kMostPages) {}

  void take() {
    Device& d = device();
    pages_ = kModes[d.mode].pages;
    for (int p = 0; p < pages_; ++p) copies_[p] = d.pages[p].pixels;
  }

  // Every pixel of the active page that differs from its copy lies within
  // box (inclusive, in surface coordinates; it may reach off the surface):
  // where a shape, a text or a line of the call was given to lie.
  void check_within(const Box& box, int active, const char* call) const {
    const std::uint8_t* now = device().pages[active].pixels.data();
    const std::uint8_t* before = copies_[active].data();
    // The box cut to the surface: columns left..right of rows top..bottom.
    const auto left = static_cast<int>(std::clamp<long long>(box.x1, 0, kScreenWidth));
    const auto right = static_cast<int>(std::clamp<long long>(box.x2 + 1, left, kScreenWidth));
    const auto top = std::clamp<long long>(box.y1, 0, kScreenHeight);
    const auto bottom = std::clamp<long long>(box.y2, top - 1, kScreenHeight - 1);
    for (int y = 0; y < kScreenHeight; ++y) {
      const std::uint8_t* a = now + static_cast<std::size_t>(y) * kScreenWidth;
      const std::uint8_t* b = before + static_cast<std::size_t>(y) * kScreenWidth;
      const bool inside = y >= top && y <= bottom;
      const int from = inside ? left : 0, to = inside ? right : 0;  // the columns it may change
      if (std::memcmp(a, b, from) == 0 && std::memcmp(a + to, b + to, kScreenWidth - to) == 0)
        continue;
      for (int x = 0; x < kScreenWidth; ++x)
        if (a[x] != b[x] && (x < from || x >= to))
          std::fprintf(stderr, "graphics fuzz: pixel (%d, %d) outside %lld %lld %lld %lld\n", x, y,
                       box.x1, box.y1, box.x2, box.y2);
      fail(call, "drew outside the box of what it was given");
    }
  }

  // view, active and lines as they were before the call.
  void check(Reach reach, const ViewPortType& view, int active, int lines, const char* call) {
    Device& d = device();
    if (reach == Reach::device) return take();
    expect(pages_ == kModes[d.mode].pages, "only a mode call changes the number of pages");
    for (int p = 0; p < pages_; ++p) {
      if (p == active) continue;
      if (d.pages[p].pixels != copies_[p]) fail(call, "changed a page that is not the active one");
    }
    Rect may{0, 0, -1, -1};  // the rectangle the call may change, in surface rows and columns
    const Rect view_rect{view.X1, view.Y1, view.X2, view.Y2};
    const Rect screen{0, 0, kScreenWidth - 1, lines - 1};
    switch (reach) {
      case Reach::drawing:
        may = view.Clip ? view_rect : screen;
        break;
      case Reach::viewport:
        may = view_rect;
        break;
      case Reach::screen:
        may = screen;
        break;
      default:
        break;
    }
    const std::uint8_t* now = d.pages[active].pixels.data();
    const std::uint8_t* before = copies_[active].data();
    for (int y = 0; y < kScreenHeight; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
      if (y < may.y1 || y > may.y2) {
        if (std::memcmp(now + row, before + row, kScreenWidth) != 0)
          fail_at(call, y, now + row, before + row, 0, kScreenWidth);
        continue;
      }
      if (std::memcmp(now + row, before + row, may.x1) != 0)
        fail_at(call, y, now + row, before + row, 0, may.x1);
      const int right = may.x2 + 1;
      if (std::memcmp(now + row + right, before + row + right, kScreenWidth - right) != 0)
        fail_at(call, y, now + row, before + row, right, kScreenWidth);
    }
    // Outside that rectangle the copy is already what the page holds.
    for (int y = std::max(may.y1, 0); y <= may.y2; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + may.x1;
      std::memcpy(copies_[active].data() + at, now + at, may.x2 - may.x1 + 1);
    }
  }

 private:
  struct Rect {
    int x1, y1, x2, y2;
  };

  [[noreturn]] static void fail(const char* call, const char* what) {
    std::fprintf(stderr, "graphics fuzz: %s %s\n", call, what);
    std::abort();
  }
  [[noreturn]] static void fail_at(const char* call, int y, const std::uint8_t* now,
                                   const std::uint8_t* before, int from, int to) {
    const ViewPortType& v = device().state.view;
    for (int x = from; x < to; ++x)
      if (now[x] != before[x])
        std::fprintf(stderr, "graphics fuzz: pixel (%d, %d) was %d, is %d\n", x, y, before[x],
                     now[x]);
    std::fprintf(stderr, "graphics fuzz: viewport now %d %d %d %d clip %d\n", v.X1, v.Y1, v.X2,
                 v.Y2, v.Clip);
    fail(call, "changed a pixel outside what it may draw on");
  }

  std::vector<std::array<std::uint8_t, kScreenWidth * kScreenHeight>> copies_;
  int pages_ = 0;
};

// Every setting a program can read back (through the Get... calls, and the
// few that only the screen shows: the colour table, the write mode, the
// pages, the text screen's showing), the text style apart.
struct ReadBack {
  std::vector<long long> settings;
  std::array<long long, 9> text{};  // font, direction, size, justification, user size
  ColourTable colour_table{};

  bool operator==(const ReadBack&) const = default;
};

inline ReadBack read_back() {
  ReadBack r;
  r.settings.reserve(64);
  auto add = [&r](long long v) { r.settings.push_back(v); };
  ViewPortType view{};
  GetViewSettings(view);
  for (long long v : {view.X1, view.Y1, view.X2, view.Y2}) add(v);
  add(view.Clip);
  add(GetX());
  add(GetY());
  LineSettingsType line{};
  GetLineSettings(line);
  for (long long v : {line.LineStyle, line.Pattern, line.Thickness}) add(v);
  FillSettingsType fill{};
  GetFillSettings(fill);
  add(fill.Pattern);
  add(fill.Color);
  FillPatternType pattern{};
  GetFillPattern(pattern);
  for (std::uint8_t row : pattern) add(row);
  std::uint16_t x_asp = 0, y_asp = 0;
  GetAspectRatio(x_asp, y_asp);
  add(x_asp);
  add(y_asp);
  PaletteType palette{};
  GetPalette(palette);
  add(palette.Size);
  for (std::int8_t c : palette.Colors) add(c);
  add(GetColor());
  add(GetBkColor());
  add(GetGraphMode());
  add(GetMaxY());
  const Device& d = device();
  add(d.active_page);
  add(d.visual_page);
  add(d.text_shown);
  add(static_cast<int>(d.state.write_mode));
  TextSettingsType text{};
  GetTextSettings(text);
  r.text = {text.Font,          text.Direction,      text.CharSize,
            text.Horiz,         text.Vert,           d.state.user_mult_x,
            d.state.user_div_x, d.state.user_mult_y, d.state.user_div_y};
  r.colour_table = d.state.colour_table;
  return r;
}

}  // namespace vga16::fuzz
