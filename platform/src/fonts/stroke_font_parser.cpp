// Reads our .CHR stroked-font format.
//
// A .CHR file is ASCII text, lines ended by a line feed (LF only), tokens on
// a line separated by single spaces, numbers in decimal with an optional
// leading '-'. In order:
//
//   VGA16 stroke font           the magic line
//   version 1
//   # ...                       any number of comment lines (origin, licence)
//   name TRIP                   1-8 characters A-Z, 0-9
//   height 21                   font units from the cap line to the baseline, 1-127
//   sizes 10 20 30 40           pixels that height stands for at sizes 1-4,
//                               each 1-255, not decreasing
//   glyphs 161                  number of glyph records that follow, 0-256
//   glyph <code> <advance> <n>  per glyph: code 0-255 (strictly increasing),
//                               advance in font units 0-127, n strokes 0-64,
//   <k> <x1> <y1> ... <xk> <yk> then n stroke lines: k points (1-128; one point
//                               is a dot) joined by straight lines; x from the
//                               glyph's left edge, y downwards from the cap
//                               line, each -128..127
//   end                         the last line; nothing may follow it
//
// Codes without a record are not in the font. The parser checks every
// number against these bounds, never reads past the input and rejects
// anything else (with the line number in the reason) instead of guessing.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "fonts/fonts.hpp"
#include "fonts/stroke_font.hpp"

namespace vga16::fonts {

void StrokeFontDeleter::operator()(const StrokeFont* f) const {
  delete f;
}

namespace {

constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kMaxLineBytes = 4096;
constexpr int kMaxGlyphs = 256;
constexpr int kMaxAdvance = 127;
constexpr int kMaxStrokesPerGlyph = 64;
constexpr int kMaxPointsPerStroke = 128;
constexpr int kMaxHeight = 127;
constexpr int kMaxSizePixels = 255;

class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  // The next line without its LF; false at the end of the input or when the
  // last line has no LF or is overlong.
  bool next(std::string_view* line, std::string* why) {
    ++number_;
    if (at_ >= text_.size()) return fail(why, "unexpected end of file");
    const std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) return fail(why, "line not ended (file truncated?)");
    if (end - at_ > kMaxLineBytes) return fail(why, "line too long");
    *line = text_.substr(at_, end - at_);
    at_ = end + 1;
    return true;
  }
  bool at_end() const { return at_ >= text_.size(); }
  bool fail(std::string* why, std::string_view reason) const {
    if (why) *why = "line " + std::to_string(number_) + ": " + std::string(reason);
    return false;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  int number_ = 0;
};

// The space-separated tokens of one line.
class Tokens {
 public:
  explicit Tokens(std::string_view line) : rest_(line) {}

  bool next(std::string_view* token) {
    if (done_) return false;
    const std::size_t space = rest_.find(' ');
    *token = rest_.substr(0, space);
    if (space == std::string_view::npos)
      done_ = true;
    else
      rest_.remove_prefix(space + 1);
    return !token->empty();
  }
  bool empty() const { return done_; }

 private:
  std::string_view rest_;
  bool done_ = false;
};

bool parse_number(std::string_view token, int lo, int hi, int* value) {
  if (token.empty() || token.size() > 6) return false;
  if (token[0] == '+') return false;
  int v = 0;
  const char* first = token.data();
  const char* last = token.data() + token.size();
  auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last) return false;
  if (v < lo || v > hi) return false;
  *value = v;
  return true;
}

// Reads "<keyword> <n1> ... <nk>" with each number in [lo, hi].
bool keyword_line(LineReader& lines, std::string_view keyword, int count, int lo, int hi,
                  int* values, std::string* why) {
  std::string_view line;
  if (!lines.next(&line, why)) return false;
  Tokens tokens(line);
  std::string_view token;
  if (!tokens.next(&token) || token != keyword)
    return lines.fail(why, "expected \"" + std::string(keyword) + "\"");
  for (int i = 0; i < count; ++i) {
    if (!tokens.next(&token) || !parse_number(token, lo, hi, &values[i]))
      return lines.fail(why, "bad or out-of-range number after \"" + std::string(keyword) + "\"");
  }
  if (!tokens.empty()) return lines.fail(why, "extra text after \"" + std::string(keyword) + "\"");
  return true;
}

bool valid_name(std::string_view name) {
  if (name.empty() || name.size() > 8) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool parse_stroke(LineReader& lines, StrokeFont& font, std::string* why) {
  std::string_view line;
  if (!lines.next(&line, why)) return false;
  Tokens tokens(line);
  std::string_view token;
  int count = 0;
  if (!tokens.next(&token) || !parse_number(token, 1, kMaxPointsPerStroke, &count))
    return lines.fail(why, "bad stroke point count");
  font.paths.push_back(StrokePath{static_cast<std::uint32_t>(font.points.size()),
                                  static_cast<std::uint16_t>(count)});
  for (int i = 0; i < count; ++i) {
    int x = 0, y = 0;
    if (!tokens.next(&token) || !parse_number(token, -128, 127, &x) || !tokens.next(&token) ||
        !parse_number(token, -128, 127, &y))
      return lines.fail(why, "missing or out-of-range stroke coordinate");
    font.points.push_back(StrokePoint{static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)});
  }
  if (!tokens.empty()) return lines.fail(why, "more coordinates than the stroke's point count");
  return true;
}

bool parse_glyph(LineReader& lines, StrokeFont& font, int* last_code, std::string* why) {
  std::string_view line;
  if (!lines.next(&line, why)) return false;
  Tokens tokens(line);
  std::string_view token;
  int code = 0, advance = 0, strokes = 0;
  if (!tokens.next(&token) || token != "glyph") return lines.fail(why, "expected \"glyph\"");
  if (!tokens.next(&token) || !parse_number(token, 0, 255, &code))
    return lines.fail(why, "bad glyph code");
  if (code <= *last_code) return lines.fail(why, "glyph codes not strictly increasing");
  if (!tokens.next(&token) || !parse_number(token, 0, kMaxAdvance, &advance))
    return lines.fail(why, "bad glyph advance");
  if (!tokens.next(&token) || !parse_number(token, 0, kMaxStrokesPerGlyph, &strokes))
    return lines.fail(why, "bad glyph stroke count");
  if (!tokens.empty()) return lines.fail(why, "extra text after the glyph's stroke count");
  *last_code = code;
  StrokeGlyph& glyph = font.glyphs[code];
  glyph.defined = true;
  glyph.advance = static_cast<std::uint8_t>(advance);
  glyph.first_path = static_cast<std::uint32_t>(font.paths.size());
  glyph.path_count = static_cast<std::uint16_t>(strokes);
  for (int i = 0; i < strokes; ++i)
    if (!parse_stroke(lines, font, why)) return false;
  return true;
}

StrokeFontPtr parse(std::span<const std::uint8_t> bytes, std::string* why) {
  if (bytes.empty()) {
    if (why) *why = "empty file";
    return nullptr;
  }
  if (bytes.size() > kMaxFileBytes) {
    if (why) *why = "file too large for a font";
    return nullptr;
  }
  LineReader lines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  std::string_view line;
  if (!lines.next(&line, why)) return nullptr;
  if (line != "VGA16 stroke font") {
    if (why) *why = "not a VGA16 stroke font (bad magic line)";
    return nullptr;
  }
  int version = 0;
  if (!keyword_line(lines, "version", 1, 0, 9999, &version, why)) return nullptr;
  if (version != 1) {
    lines.fail(why, "unsupported version " + std::to_string(version));
    return nullptr;
  }

  auto font = std::make_unique<StrokeFont>();
  StrokeFont& f = *font;

  // Comment lines, then the name.
  for (;;) {
    if (!lines.next(&line, why)) return nullptr;
    if (!line.empty() && line[0] == '#') continue;
    break;
  }
  constexpr std::string_view kNameKeyword = "name ";
  if (line.substr(0, kNameKeyword.size()) != kNameKeyword ||
      !valid_name(line.substr(kNameKeyword.size()))) {
    lines.fail(why, "expected \"name\" and 1-8 characters A-Z, 0-9");
    return nullptr;
  }
  f.name = std::string(line.substr(kNameKeyword.size()));

  if (!keyword_line(lines, "height", 1, 1, kMaxHeight, &f.height, why)) return nullptr;
  if (!keyword_line(lines, "sizes", kStrokeSizeCount, 1, kMaxSizePixels, f.size_pixels.data(), why))
    return nullptr;
  for (int i = 1; i < kStrokeSizeCount; ++i) {
    if (f.size_pixels[i] < f.size_pixels[i - 1]) {
      lines.fail(why, "sizes decrease");
      return nullptr;
    }
  }
  int glyph_count = 0;
  if (!keyword_line(lines, "glyphs", 1, 0, kMaxGlyphs, &glyph_count, why)) return nullptr;
  int last_code = -1;
  for (int i = 0; i < glyph_count; ++i)
    if (!parse_glyph(lines, f, &last_code, why)) return nullptr;
  if (!lines.next(&line, why)) return nullptr;
  if (line != "end") {
    lines.fail(why, "expected \"end\" after the declared glyphs");
    return nullptr;
  }
  if (!lines.at_end()) {
    lines.fail(why, "data after \"end\"");
    return nullptr;
  }
  for (const StrokePoint& p : f.points) f.descent = std::max(f.descent, p.y - f.height);
  return StrokeFontPtr(font.release());
}

}  // namespace

StrokeFontPtr parse_stroke_font(std::span<const std::uint8_t> bytes, std::string* why) {
  try {
    return parse(bytes, why);
  } catch (const std::bad_alloc&) {
    if (why) *why = "out of memory";
    return nullptr;
  }
}

}  // namespace vga16::fonts
