// Text: the text style, with the stroked fonts loaded from the driver
// directory on first use, and the fonts a program installs.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "device/call.hpp"
#include "device/device.hpp"
#include "files/bgi_files.hpp"
#include "graphics.hpp"

namespace vga16 {

namespace {

constexpr std::array<const char*, 11> kFontFiles = {"",         "TRIP.CHR", "LITT.CHR", "SANS.CHR",
                                                    "GOTH.CHR", "SCRI.CHR", "SIMP.CHR", "TSCR.CHR",
                                                    "LCOM.CHR", "EURO.CHR", "BOLD.CHR"};
constexpr std::size_t kLongestName = 255;

// The file of a stroked font number, or nullptr when it has none.
const char* font_file(const Device& d, std::uint16_t font) {
  if (font < kFontFiles.size()) return kFontFiles[font];
  const int user = font - static_cast<int>(kFontFiles.size());
  return user < d.user_font_count ? d.user_font_files[user].c_str() : nullptr;
}

// The result code of making a font usable: the 8 x 8 font always is; a
// stroked one is loaded from the driver directory the first time.
std::int16_t load_font(Device& d, std::uint16_t font) {
  if (font == DefaultFont) return grOk;
  const char* file = font_file(d, font);
  if (file == nullptr) return grInvalidFontNum;
  if (d.stroke_fonts[font]) return grOk;
  int code = 0;
  d.stroke_fonts[font] = files::load_stroke_font(d.driver_dir, file, &code);
  return d.stroke_fonts[font] ? grOk : static_cast<std::int16_t>(code);
}

// The file name a program's font name stands for: as given, with ".CHR"
// when it has no extension; empty when it is not a plain file name.
std::string user_font_file(std::string_view name) {
  if (name.empty() || name.size() > kLongestName || name == "." || name == "..") return {};
  if (name.find_first_of("/\\:") != std::string_view::npos) return {};
  if (name.find('\0') != std::string_view::npos) return {};
  std::string file(name);
  if (file.find('.') == std::string::npos) file += ".CHR";
  return file;
}

bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

}  // namespace

void SetTextStyle(std::uint16_t font, std::uint16_t direction, std::uint16_t size) {
  Call call("SetTextStyle");
  Device& d = call.device;
  if (direction > VertDir) {
    d.result = grError;
  } else if (std::int16_t code = load_font(d, font); code == grOk) {
    d.state.font = font;
    d.state.text_direction = direction;
    d.state.text_size = std::min<std::uint16_t>(size, 10);
  } else {
    // A font that cannot be used leaves the 8 x 8 font at size 1.
    d.result = code;
    d.state.font = DefaultFont;
    d.state.text_direction = direction;
    d.state.text_size = 1;
  }
  call.end({font, direction, size});
}

std::int16_t InstallUserFont(std::string_view name) {
  // Only a name is kept: the file is read when the font is selected.
  Call call("InstallUserFont", Call::AnyState{});
  Device& d = call.device;
  const std::string file = user_font_file(name);
  std::int16_t number = grError;
  for (std::uint16_t f = 1; f < kFontFiles.size() + d.user_font_count && !file.empty(); ++f)
    if (same_name(file, font_file(d, f))) number = static_cast<std::int16_t>(f);
  if (number == grError && !file.empty() && d.user_font_count < kUserFonts) {
    d.user_font_files[d.user_font_count] = file;
    number = static_cast<std::int16_t>(kFontFiles.size() + d.user_font_count);
    ++d.user_font_count;
  }
  if (number == grError) d.result = grError;
  call.end({name}, Returns{number});
  return number;
}

}  // namespace vga16
