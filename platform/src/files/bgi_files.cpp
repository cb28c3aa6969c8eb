/*
 * Turns a driver or font file into a graphics result code or a parsed font. The bytes come either
 * from a directory entry or through a caller's read function; both ways yield a Read status and a
 * buffer, which driver_code and font_from then judge alike. The buffer counts only when the status
 * is ok.
 */
#include "files/bgi_files.hpp"

#include <vector>

#include "files/dos_path.hpp"
#include "files/tree_files.hpp"

namespace vga16::files {

// Grows the buffer by 16 KiB, reads into the new tail and trims it to what arrived, so short reads
// are fine and only 0 ends the file. The size is tested after each read, so the buffer can pass
// kLargestFile by up to one chunk before too_large is returned.
Read read_all(const ReadSome& read_some, std::vector<std::uint8_t>* bytes) {
  bytes->clear();
  constexpr std::size_t kChunk = 1 << 14;
  for (;;) {
    const std::size_t had = bytes->size();
    bytes->resize(had + kChunk);
    const long n = read_some(bytes->data() + had, kChunk);
    if (n < 0) return Read::unreadable;
    bytes->resize(had + static_cast<std::size_t>(n));
    if (n == 0) return Read::ok;
    if (bytes->size() > kLargestFile) return Read::too_large;
  }
}

namespace {

int driver_code(Read read, const std::vector<std::uint8_t>& bytes) {
  switch (read) {
    case Read::missing:
      return -3;
    case Read::unreadable:
      return -12;
    case Read::too_large:
      return -4;
    case Read::ok:
      break;
  }
  std::string text(bytes.begin(), bytes.end());
  const std::string magic = "VGA16 graphics driver\n";
  if (text.compare(0, magic.size(), magic) != 0) return -4;
  std::string rest = text.substr(magic.size());
  if (rest.compare(0, 8, "version ") != 0) return -4;
  auto eol = rest.find('\n');
  // The line must be exactly "1", with or without a newline after it: "version 10" gives -18.
  if (rest.substr(8, eol == std::string::npos ? std::string::npos : eol - 8) != "1") return -18;
  return 0;
}

// Writes *code only on failure; after a success it keeps its former value.
fonts::StrokeFontPtr font_from(Read read, const std::vector<std::uint8_t>& bytes, int* code) {
  switch (read) {
    case Read::missing:
      *code = -8;
      return nullptr;
    case Read::unreadable:
      *code = -12;
      return nullptr;
    case Read::too_large:
      *code = -13;
      return nullptr;
    case Read::ok:
      break;
  }
  std::string why;
  auto font = fonts::parse_stroke_font(bytes, &why);
  if (!font) *code = -13;
  return font;
}

}  // namespace

int check_driver(const std::filesystem::path& dir) {
  std::vector<std::uint8_t> bytes;
  const Read read = read_tree_file(match_entry(dir, "EGAVGA.BGI"), &bytes);
  return driver_code(read, bytes);
}

fonts::StrokeFontPtr load_stroke_font(const std::filesystem::path& dir, std::string_view file,
                                      int* code) {
  std::vector<std::uint8_t> bytes;
  const Read read = read_tree_file(match_entry(dir, file), &bytes);
  return font_from(read, bytes, code);
}

int check_driver_read(const ReadSome& read_some) {
  std::vector<std::uint8_t> bytes;
  const Read read = read_all(read_some, &bytes);
  return driver_code(read, bytes);
}

fonts::StrokeFontPtr load_stroke_font_read(const ReadSome& read_some, int* code) {
  std::vector<std::uint8_t> bytes;
  const Read read = read_all(read_some, &bytes);
  return font_from(read, bytes, code);
}

}  // namespace vga16::files
