// The driver and stroked-font loaders on arbitrary bytes. The first byte
// chooses the loader; the rest is the file.
//
// A driver file gives one of the documented result codes. A font file is
// parsed; one that parses must hold together (every glyph's strokes and
// points inside the font's arrays, a height and sizes in range) and is then
// drawn: every code at every size, at places on and off the screen. The
// same bytes as a file in a driver directory load the same way, and so do
// they read in pieces of any size (the high bits of the first byte choose
// it); a read that fails part way through is a graphics I/O error (-12),
// whatever was read before.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "files/bgi_files.hpp"
#include "fonts/fonts.hpp"
#include "fonts/stroke_font.hpp"

namespace {

namespace fs = std::filesystem;

void expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "bgi files fuzz: %s\n", what);
    std::abort();
  }
}

// The directory's name outlives every destructor, so that it can be
// removed at exit.
char g_dir_name[] = "/tmp/vga16-fuzz-bgi-XXXXXX";

const fs::path& driver_dir() {
  static const fs::path dir = [] {
    expect(mkdtemp(g_dir_name) != nullptr, "a temporary directory");
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(g_dir_name, ec);
    });
    return fs::path(g_dir_name);
  }();
  return dir;
}

void write_file(const fs::path& p, std::span<const std::uint8_t> bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads `file` in pieces of at most `piece` bytes; once `fail_at` bytes are
// given (when set), every read fails.
vga16::files::ReadSome reader(std::span<const std::uint8_t> file, std::size_t piece,
                              std::optional<std::size_t> fail_at) {
  auto given = std::make_shared<std::size_t>(0);
  return [=](std::uint8_t* buffer, std::size_t size) -> long {
    if (fail_at && *given >= *fail_at) return -1;
    std::size_t n = std::min({size, piece, file.size() - *given});
    if (fail_at) n = std::min(n, *fail_at - *given);
    if (n > 0) std::memcpy(buffer, file.data() + *given, n);
    *given += n;
    return static_cast<long>(n);
  };
}

void check_font(const vga16::fonts::StrokeFont& font) {
  expect(font.height >= 1 && font.height <= 127, "a height in range");
  for (int px : font.size_pixels) expect(px >= 1 && px <= 255, "sizes in range");
  for (const auto& glyph : font.glyphs) {
    if (!glyph.defined) continue;
    expect(glyph.first_path + glyph.path_count <= font.paths.size(), "strokes inside the font");
    for (std::uint32_t p = glyph.first_path; p < glyph.first_path + glyph.path_count; ++p) {
      const auto& path = font.paths[p];
      expect(path.point_count >= 1, "a stroke has a point");
      expect(path.first_point + path.point_count <= font.points.size(), "points inside the font");
    }
  }
  static vga16::Surface surface;
  std::string all_codes(256, '\0');
  for (int c = 0; c < 256; ++c) all_codes[c] = static_cast<char>(c);
  for (int size = 0; size <= 5; ++size) {
    for (const auto& [x, y] : {std::pair{0, 0}, {320, 240}, {-2000, 470}, {630, -40}}) {
      vga16::fonts::draw_text(surface, x, y, all_codes, &font, size, 15);
    }
    expect(vga16::fonts::text_width(all_codes, &font, size) >= 0, "a width is not negative");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  const std::size_t piece = 1 + static_cast<std::size_t>(choice >> 4) * 61;
  const std::size_t part_way = file.size() / 2;
  if (choice % 2 == 0) {
    write_file(driver_dir() / "EGAVGA.BGI", file);
    const int code = vga16::files::check_driver(driver_dir());
    expect(code == 0 || code == -4 || code == -12 || code == -18, "a driver result code");
    expect(vga16::files::check_driver_read(reader(file, piece, std::nullopt)) == code,
           "a driver read in pieces checks as the file does");
    expect(vga16::files::check_driver_read(reader(file, piece, part_way)) == -12,
           "a driver whose read fails part way is -12");
    return 0;
  }
  std::string why;
  auto font = vga16::fonts::parse_stroke_font(file, &why);
  if (font) {
    check_font(*font);
  } else {
    expect(!why.empty(), "a refused font says why");
  }
  int code = 0;
  auto in_pieces = vga16::files::load_stroke_font_read(reader(file, piece, std::nullopt), &code);
  expect((in_pieces != nullptr) == (font != nullptr), "a font read in pieces loads as it parses");
  code = 0;
  expect(!vga16::files::load_stroke_font_read(reader(file, piece, part_way), &code) && code == -12,
         "a font whose read fails part way is -12");
  if (choice % 4 == 3) {
    write_file(driver_dir() / "trip.chr", file);  // found ignoring case
    code = 0;
    auto loaded = vga16::files::load_stroke_font(driver_dir(), "TRIP.CHR", &code);
    expect((loaded != nullptr) == (font != nullptr), "a font file loads as its bytes parse");
    if (!loaded) expect(code == -13, "a bad font file is -13");
  }
  return 0;
}
