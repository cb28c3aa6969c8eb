// Code page 866: the byte encoding of every text the programs show.
//
// Programs keep their texts as CP866 bytes, as on the original machine, but
// write them readably in UTF-8: "Привет"_cp866 converts at compile time and
// refuses (does not compile) a character the code page lacks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vga16 {

// Unicode code points of CP866 bytes 0x80..0xFF (bytes below 0x80 are ASCII).
inline constexpr std::array<char32_t, 128> kCp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

// The CP866 byte of a code point, or -1 when the code page has none.
constexpr int Cp866FromUnicode(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kCp866High.size(); ++i)
    if (kCp866High[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

constexpr char32_t UnicodeFromCp866(std::uint8_t byte) {
  return byte < 0x80 ? char32_t{byte} : kCp866High[byte - 0x80];
}

// A UTF-8 string literal captured as a template argument.
template <std::size_t N>
struct Utf8Literal {
  char chars[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
  }
};

// A CP866 text fixed at compile time; converts to std::string_view.
template <std::size_t N>
struct Cp866Text {
  char bytes[N]{};
  std::size_t length = 0;
  constexpr operator std::string_view() const { return {bytes, length}; }
  constexpr std::string_view view() const { return {bytes, length}; }
};

namespace detail {
// Not constexpr on purpose: reaching it during constant evaluation is a
// compile error that names the problem.
inline void character_not_in_code_page_866() {}
inline void malformed_utf8_literal() {}
}  // namespace detail

template <Utf8Literal S>
consteval auto operator""_cp866() {
  constexpr std::size_t n = sizeof(S.chars);
  Cp866Text<n> out{};
  std::size_t i = 0;
  while (i + 1 < n) {
    auto b = static_cast<unsigned char>(S.chars[i]);
    char32_t cp = 0;
    int extra = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      detail::malformed_utf8_literal();
    }
    ++i;
    for (int k = 0; k < extra; ++k, ++i) {
      if (i + 1 >= n) detail::malformed_utf8_literal();
      auto c = static_cast<unsigned char>(S.chars[i]);
      if ((c & 0xC0) != 0x80) detail::malformed_utf8_literal();
      cp = (cp << 6) | (c & 0x3F);
    }
    int byte = Cp866FromUnicode(cp);
    if (byte < 0) detail::character_not_in_code_page_866();
    out.bytes[out.length++] = static_cast<char>(byte);
  }
  return out;
}

}  // namespace vga16
