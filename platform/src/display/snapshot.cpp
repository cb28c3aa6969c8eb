/*
 * Encodes one frame as a 16-colour palette PNG, pushing libpng's output through a callback into an
 * output file that is committed at the end.
 */
#include <png.h>

#include "display/displays.hpp"
#include "files/output_file.hpp"

namespace vga16 {
namespace {

void write_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<files::OutputFile*>(png_get_io_ptr(png));
  file->write(data, length);
  // png_error does not return: it jumps back to the setjmp in write_snapshot, which ends the
  // encoding there.
  if (file->failed()) png_error(png, "the file could not be written");
}

// libpng is given this because its default flush would treat the io pointer as a stdio FILE.
void flush_nothing(png_structp) {}

}  // namespace

bool write_snapshot(const Frame& frame, const std::string& path, std::string* why) {
  files::OutputFile file;
  if (!file.open(path, why)) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Later libpng errors land here a second time with a nonzero result. The null tests come first,
  // as png_jmpbuf needs a valid png.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    // A failed write says why when the file is given up.
    if (file.failed()) return file.commit(why);
    *why = path + ": the image could not be encoded";
    return false;
  }
  png_set_write_fn(png, &file, write_bytes, flush_nothing);
  png_set_IHDR(png, info, kScreenWidth, frame.lines, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) {
    const Rgb& c = frame.colours[i];
    colours[i] = {c.r, c.g, c.b};
  }
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  png_set_packing(png);  // one value per byte in, two per byte in the file
  for (int y = 0; y < frame.lines; ++y) png_write_row(png, const_cast<png_bytep>(frame.row(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file.commit(why);
}

}  // namespace vga16
