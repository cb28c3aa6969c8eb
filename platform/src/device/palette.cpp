// The palette (the colour number each value shows) and the colour table (the
// red, green and blue of each colour number). The displays read both from
// the state at every frame, so a change shows at once on every pixel.
#include "device/palette.hpp"

#include <algorithm>
#include <span>

#include "device/call.hpp"
#include "device/device.hpp"
#include "graphics.hpp"

namespace vga16 {
namespace {

constexpr int kPaletteSize = 16;

bool colour_number(int c) {
  return c >= 0 && c < 64;
}

// Ends a call whose argument (or result) is a palette: its size, then its
// entries.
void end_with_palette(const Call& call, const PaletteType& p, bool result) {
  const auto c = [&p](int i) { return static_cast<int>(p.Colors[i]); };
  const TraceValues values = {p.Size, c(0), c(1),  c(2),  c(3),  c(4),  c(5),  c(6), c(7),
                              c(8),   c(9), c(10), c(11), c(12), c(13), c(14), c(15)};
  if (result) {
    call.end({}, Returns{values});
  } else {
    call.end(values);
  }
}

void fill(PaletteType& out, const PaletteEntries& entries) {
  out.Size = kPaletteSize;
  for (int i = 0; i < kPaletteSize; ++i) out.Colors[i] = static_cast<std::int8_t>(entries[i]);
}

// Entry i takes colour number c; entry 0's is also what SetBkColor(0)
// returns to.
void set_entry(DrawingState& s, int i, std::uint8_t c) {
  s.palette[i] = c;
  if (i == 0) s.palette_zero = c;
}

}  // namespace

void SetPalette(int index, int color) {
  Call call("SetPalette");
  Device& d = call.device;
  if (index < 0 || index >= kPaletteSize || !colour_number(color)) {
    d.result = grError;
  } else {
    set_entry(d.state, index, static_cast<std::uint8_t>(color));
  }
  call.end({index, color});
}

void SetAllPalette(const PaletteType& palette) {
  Call call("SetAllPalette");
  Device& d = call.device;
  const auto end = [&] { end_with_palette(call, palette, false); };
  const int size = palette.Size;
  const auto entries =
      std::span(palette.Colors, static_cast<std::size_t>(std::min(size, kPaletteSize)));
  const bool valid = size <= kPaletteSize && std::all_of(entries.begin(), entries.end(), [](int c) {
                       return c == -1 || colour_number(c);
                     });
  if (!valid) {
    d.result = grError;
    return end();
  }
  for (int i = 0; i < size; ++i)
    if (entries[i] != -1) set_entry(d.state, i, static_cast<std::uint8_t>(entries[i]));
  end();
}

void GetPalette(PaletteType& palette) {
  Call call("GetPalette");
  fill(palette, call.device.state.palette);
  end_with_palette(call, palette, true);
}

void GetDefaultPalette(PaletteType& palette) {
  Call call("GetDefaultPalette");
  fill(palette, kDefaultPalette);
  end_with_palette(call, palette, true);
}

std::int16_t GetPaletteSize() {
  Call call("GetPaletteSize");
  call.end({}, Returns{kPaletteSize});
  return kPaletteSize;
}

std::uint16_t GetMaxColor() {
  Call call("GetMaxColor");
  call.end({}, Returns{kPaletteSize - 1});
  return kPaletteSize - 1;
}

void SetRGBPalette(int color_number, int red, int green, int blue) {
  Call call("SetRGBPalette");
  Device& d = call.device;
  if (!colour_number(color_number)) {
    d.result = grError;
  } else {
    auto six = [](int level) { return static_cast<std::uint8_t>(level & 63); };
    d.state.colour_table[color_number] = {six(red), six(green), six(blue)};
  }
  call.end({color_number, red, green, blue});
}

}  // namespace vga16
