// A snapshot read back: its colour values and palette, as the PNG holds them.
#pragma once

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace vga16::testing {

// A snapshot: the 640 x 480 colour values and the 16-entry palette.
struct Snapshot {
  int width = 0, height = 0;
  std::vector<std::uint8_t> values;
  std::vector<std::array<std::uint8_t, 3>> palette;
  std::uint8_t at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// Reads an indexed-colour PNG keeping its pixel values (palette indices).
inline Snapshot read_snapshot(const std::filesystem::path& p) {
  Snapshot s;
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot open PNG " + p.string());
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    throw std::runtime_error("cannot decode PNG " + p.string());
  }
  png_init_io(png, f);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE)
    png_error(png, "not an indexed-colour PNG");
  png_set_packing(png);  // 1, 2 and 4-bit values to one byte each
  s.width = static_cast<int>(png_get_image_width(png, info));
  s.height = static_cast<int>(png_get_image_height(png, info));
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  for (int i = 0; i < count; ++i)
    s.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
  png_read_update_info(png, info);
  s.values.resize(static_cast<std::size_t>(s.width) * s.height);
  std::vector<png_bytep> rows(s.height);
  for (int y = 0; y < s.height; ++y)
    rows[y] = s.values.data() + static_cast<std::size_t>(y) * s.width;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return s;
}

}  // namespace vga16::testing
