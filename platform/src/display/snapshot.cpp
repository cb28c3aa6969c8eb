#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "display/displays.hpp"
#include "display/palette.hpp"

namespace vga16 {

bool write_snapshot(const Surface& surface, const std::string& path, std::string* why) {
  std::string temp = path + ".partial";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    *why = temp + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(temp.c_str());
    *why = path + ": the image could not be encoded";
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) {
    const Rgb& c = kPalette[i == 0 ? surface.background : i];
    colours[i] = {c.r, c.g, c.b};
  }
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  png_set_packing(png);  // one value per byte in, two per byte in the file
  for (int y = 0; y < kScreenHeight; ++y) png_write_row(png, const_cast<png_bytep>(surface.row(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    *why = path + ": " + std::strerror(errno ? errno : EIO);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace vga16
