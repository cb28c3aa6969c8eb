#include "files/bgi_files.hpp"

#include <fstream>
#include <iterator>
#include <vector>

#include "files/dos_path.hpp"

namespace vga16::files {
namespace {

constexpr std::uintmax_t kLargestFile = 1 << 20;  // larger than any driver or font of ours

enum class Read { ok, missing, unreadable, too_large };

Read read_small_file(const std::filesystem::path& p, std::vector<std::uint8_t>* bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return Read::missing;
  auto size = std::filesystem::file_size(p, ec);
  if (ec) return Read::unreadable;
  if (size > kLargestFile) return Read::too_large;
  std::ifstream f(p, std::ios::binary);
  if (!f) return Read::unreadable;
  bytes->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  if (f.bad()) return Read::unreadable;
  return Read::ok;
}

}  // namespace

int check_driver(const std::filesystem::path& dir) {
  std::vector<std::uint8_t> bytes;
  switch (read_small_file(match_entry(dir, "EGAVGA.BGI"), &bytes)) {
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
  if (rest.substr(8, eol == std::string::npos ? std::string::npos : eol - 8) != "1") return -18;
  return 0;
}

fonts::StrokeFontPtr load_stroke_font(const std::filesystem::path& dir, std::string_view file,
                                      int* code) {
  std::vector<std::uint8_t> bytes;
  switch (read_small_file(match_entry(dir, file), &bytes)) {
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

}  // namespace vga16::files
