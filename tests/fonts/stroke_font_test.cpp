// Stroked fonts: our three .CHR files parse and hold what the programs draw
// (ASCII, the degree sign, the code page's Cyrillic letters); damaged files
// are refused with the line at fault and never crash the parser; drawing
// and measuring texts in either kind of font.
#include "fonts/stroke_font.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fonts/fonts.hpp"
#include "support/files.hpp"

namespace vga16::fonts {
namespace {

// Exercises the stroke font parser and the text drawing with the .CHR files from the data
// directory, a small font written out as text, and altered copies of both. Parser tests look at
// the glyphs, paths and points of the result, or at the message when a file is refused. Drawing
// tests render onto a Surface and compare its pixels with the bitmap glyphs or with lines drawn
// directly, and hold text_width to the same scaling.
std::vector<std::uint8_t> bytes_of(const std::string& text) {
  return {text.begin(), text.end()};
}

std::vector<std::uint8_t> font_file(const std::string& name) {
  return bytes_of(testing::read_file(std::filesystem::path(VGA16_DATA_DIR) / "BP/BGI" / name));
}

// The byte buffer is gone when this returns while the tests go on using the font, so the font must
// not point into it.
StrokeFontPtr parse_text(const std::string& text, std::string* why = nullptr) {
  const auto bytes = bytes_of(text);
  return parse_stroke_font(bytes, why);
}

// Font units of a glyph's points.
struct Extent {
  // y grows downwards, so min_y is the top of the glyph. A glyph without points keeps these start
  // values, with min_y above max_y.
  int min_y = INT_MAX, max_y = INT_MIN;
  std::vector<int> points;  // x, y, x, y, ... (to tell glyphs apart)
};
// Walks the paths in order and puts their points into one flat list. Path boundaries are not kept,
// so two glyphs with the same points split differently would count as the same shape.
Extent extent(const StrokeFont& f, int code) {
  Extent e;
  const StrokeGlyph& g = f.glyphs[code];
  for (std::uint32_t p = g.first_path; p < g.first_path + g.path_count; ++p)
    for (std::uint16_t i = 0; i < f.paths[p].point_count; ++i) {
      const StrokePoint& q = f.points[f.paths[p].first_point + i];
      e.min_y = std::min<int>(e.min_y, q.y);
      e.max_y = std::max<int>(e.max_y, q.y);
      e.points.push_back(q.x);
      e.points.push_back(q.y);
    }
  return e;
}

TEST(StrokeFontFiles, OurFontsParseWithEveryCodeTheProgramsNeed) {
  for (const char* name :
       {"TRIP", "LITT", "TSCR", "SANS", "GOTH", "SCRI", "SIMP", "LCOM", "EURO", "BOLD"}) {
    std::string why;
    auto font = parse_stroke_font(font_file(std::string(name) + ".CHR"), &why);
    // Has to stop the test, since the lines below dereference the font.
    ASSERT_TRUE(font) << name << ": " << why;
    EXPECT_EQ(font->name, name);
    EXPECT_LT(font->size_pixels[0], font->size_pixels[3]) << name;
    EXPECT_TRUE(font->glyphs[' '].defined) << name;
    // The space is a defined glyph with an advance but no strokes; it moves the pen and draws
    // nothing.
    EXPECT_EQ(font->glyphs[' '].path_count, 0) << name;
    EXPECT_GT(font->glyphs[' '].advance, 0) << name;
    for (int c = 33; c <= 126; ++c) {
      EXPECT_TRUE(font->glyphs[c].defined && font->glyphs[c].path_count > 0)
          << name << " lacks '" << static_cast<char>(c) << "'";
    }
    EXPECT_TRUE(font->glyphs[0xF8].defined) << name << " lacks the degree sign";
    EXPECT_FALSE(font->glyphs[0x01].defined) << name;
  }
}

TEST(StrokeFontFiles, CyrillicLettersAreDistinctCapitalsAndSmallLetters) {
  // Capitals reach the cap line; small letters start below it, at the
  // x-height, unless they rise above it (б, й, ф) as b, d, f do.
  const std::set<int> rising = {0xA1 /* б */, 0xA9 /* й */, 0xE4 /* ф */};
  for (const char* name : {"TRIP", "LITT", "TSCR"}) {
    auto font = parse_stroke_font(font_file(std::string(name) + ".CHR"), nullptr);
    ASSERT_TRUE(font) << name;
    // The top of о serves as the x-height, measured in units down from the cap line.
    const int x_height = extent(*font, 0xAE /* о */).min_y;
    // If о reached nearly as high as a capital, the check of the small letters below would prove
    // little.
    EXPECT_GT(x_height, font->height / 4) << name;
    std::set<std::vector<int>> shapes;
    int letters = 0;
    for (int c = 0x80; c <= 0xEF; ++c) {
      // The range holds 112 codes, of which 48 are box drawings, which leaves 64 letters: capitals
      // below 0xA0 and small letters from there on.
      if (c >= 0xB0 && c <= 0xDF) continue;  // box drawings
      ++letters;
      ASSERT_TRUE(font->glyphs[c].defined && font->glyphs[c].path_count > 0)
          << name << " lacks code 0x" << std::hex << c;
      const Extent e = extent(*font, c);
      shapes.insert(e.points);
      if (c < 0xA0) {
        EXPECT_LE(e.min_y, 1) << name << ": capital 0x" << std::hex << c
                              << " stays below the cap line";
      } else if (!rising.count(c)) {
        // One unit of tolerance lets a letter rise slightly above о, as the capitals may start one
        // unit below the cap line.
        EXPECT_GE(e.min_y, x_height - 1)
            << name << ": small letter 0x" << std::hex << c << " rises above the x-height";
      }
    }
    EXPECT_EQ(static_cast<int>(shapes.size()), letters) << name << ": two letters share a shape";
  }
}

const std::string kSmallFont =
    "VGA16 stroke font\n"
    "version 1\n"
    "# a test font\n"
    "name TEST\n"
    "height 21\n"
    "sizes 10 20 30 40\n"
    "glyphs 3\n"
    "glyph 65 10 1\n"
    "2 0 0 10 21\n"
    "glyph 66 8 2\n"
    "3 0 0 0 21 8 21\n"
    "1 4 10\n"
    "glyph 200 5 0\n"
    "end\n";

TEST(StrokeFontParser, ReadsEveryPartOfTheFormat) {
  std::string why;
  auto font = parse_text(kSmallFont, &why);
  ASSERT_TRUE(font) << why;
  EXPECT_EQ(font->name, "TEST");
  EXPECT_EQ(font->height, 21);
  EXPECT_EQ(font->size_pixels, (std::array<int, 4>{10, 20, 30, 40}));
  const StrokeGlyph& b = font->glyphs['B'];
  ASSERT_TRUE(b.defined);
  EXPECT_EQ(b.advance, 8);
  ASSERT_EQ(b.path_count, 2);
  EXPECT_EQ(font->paths[b.first_path].point_count, 3);
  // A stroke of a single point is valid and stands for a dot.
  EXPECT_EQ(font->paths[b.first_path + 1].point_count, 1);
  const StrokePoint& dot = font->points[font->paths[b.first_path + 1].first_point];
  EXPECT_EQ(dot.x, 4);
  EXPECT_EQ(dot.y, 10);
  // Glyph 200 has no strokes yet counts as defined, unlike C, which has no record at all.
  EXPECT_TRUE(font->glyphs[200].defined);
  EXPECT_FALSE(font->glyphs['C'].defined);
}

// Changes the first match only, in a copy of the text. When from is missing, the failed
// expectation is recorded and replace() then throws out_of_range, so a case cannot quietly run on
// undamaged text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(StrokeFontParser, RefusesDamagedFilesNamingTheLine) {
  struct Damage {
    const char* name;
    // A std::string can hold the zero byte of the last case. Its length of 9 is given there
    // because a plain literal would be cut to "name TE", without the damage.
    std::string text;
    const char* reason;  // a part of the message
  } cases[] = {
      {"empty", "", "empty file"},
      {"another format", replaced(kSmallFont, "VGA16 stroke font", "PK\x03\x04"), "magic"},
      {"another version", replaced(kSmallFont, "version 1", "version 2"), "line 2"},
      {"no name", replaced(kSmallFont, "name TEST\n", ""), "line 4"},
      {"lower-case name", replaced(kSmallFont, "name TEST", "name test"), "line 4"},
      {"height 0", replaced(kSmallFont, "height 21", "height 0"), "line 5"},
      {"height 128", replaced(kSmallFont, "height 21", "height 128"), "line 5"},
      {"three sizes", replaced(kSmallFont, "sizes 10 20 30 40", "sizes 10 20 30"), "line 6"},
      {"sizes decrease", replaced(kSmallFont, "sizes 10 20 30 40", "sizes 10 30 20 40"), "line 6"},
      {"a plus sign", replaced(kSmallFont, "sizes 10 20 30 40", "sizes +10 20 30 40"), "line 6"},
      {"two blanks", replaced(kSmallFont, "sizes 10 20", "sizes 10  20"), "line 6"},
      {"more glyphs than codes", replaced(kSmallFont, "glyphs 3", "glyphs 257"), "line 7"},
      {"fewer glyph records than declared", replaced(kSmallFont, "glyphs 3", "glyphs 4"),
       "line 14"},
      {"more glyph records than declared", replaced(kSmallFont, "glyphs 3", "glyphs 2"), "line 13"},
      {"codes out of order", replaced(kSmallFont, "glyph 66 8 2", "glyph 64 8 2"), "line 10"},
      {"code 256", replaced(kSmallFont, "glyph 200 5 0", "glyph 256 5 0"), "line 13"},
      {"advance 128", replaced(kSmallFont, "glyph 65 10 1", "glyph 65 128 1"), "line 8"},
      {"65 strokes", replaced(kSmallFont, "glyph 65 10 1", "glyph 65 10 65"), "line 8"},
      {"a stroke of no points", replaced(kSmallFont, "2 0 0 10 21", "0"), "line 9"},
      {"a coordinate of 128", replaced(kSmallFont, "2 0 0 10 21", "2 0 0 128 21"), "line 9"},
      {"a missing coordinate", replaced(kSmallFont, "2 0 0 10 21", "2 0 0 10"), "line 9"},
      {"an extra coordinate", replaced(kSmallFont, "2 0 0 10 21", "2 0 0 10 21 5"), "line 9"},
      {"a stroke line missing", replaced(kSmallFont, "1 4 10\n", ""), "line 12"},
      {"carriage returns", replaced(kSmallFont, "height 21\n", "height 21\r\n"), "line 5"},
      {"data after the end", kSmallFont + "glyph 67 1 0\n", "after \"end\""},
      {"the last line not ended", kSmallFont.substr(0, kSmallFont.size() - 1), "not ended"},
      {"a zero byte", replaced(kSmallFont, "name TEST", std::string("name TE\0T", 9)), "line 4"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(parse_text(c.text, &why)) << c.name;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
  }
}

TEST(StrokeFontParser, NoCutOrDamagedCopyOfARealFontCrashesIt) {
  const auto whole = font_file("TRIP.CHR");
  // The whole file has to parse first, or the refusals below would say nothing about the cuts.
  ASSERT_TRUE(parse_stroke_font(whole, nullptr));
  // Every cut short of the whole refuses the file.
  for (std::size_t n = 0; n < whole.size(); n += (n < 200 || whole.size() - n < 200) ? 1 : 97) {
    // Each length below 200 bytes is tried, then every 97th, and again each one once fewer than
    // 200 bytes are missing, down to a cut of a single byte.
    std::string why;
    ASSERT_FALSE(parse_stroke_font(std::span(whole.data(), n), &why)) << n << " bytes";
    ASSERT_FALSE(why.empty());
  }
  // Damaged bytes may give a font or not, but nothing worse.
  std::mt19937 rng(11);
  // The generator starts from a fixed seed, so a failing round comes back on every run.
  for (int round = 0; round < 300; ++round) {
    auto copy = whole;
    // The four writes may hit the same place or store the value already there, so a copy can also
    // stay undamaged.
    for (int k = 0; k < 4; ++k) copy[rng() % copy.size()] = static_cast<std::uint8_t>(rng());
    auto font = parse_stroke_font(copy, nullptr);
    if (font) {
      // Code that walks a path indexes points by first_point + i, as extent() does without a check
      // of its own, so even a damaged font that parses must keep its paths inside the array.
      for (const StrokePath& p : font->paths)
        ASSERT_LE(p.first_point + p.point_count, font->points.size());
    }
  }
}

// ---- Drawing ----------------------------------------------------------------

TEST(TextDrawing, TheBitmapFontPutsEachGlyphAtItsSizeAndOnlyItsSetPixels) {
  auto s = std::make_unique<Surface>();
  // The coloured ground shows whether the clear pixels of a glyph are left alone: they must still
  // read 2 afterwards.
  raster::bar(*s, 0, 0, 100, 50, 2);
  draw_text(*s, 10, 5, "A\x80", nullptr, 2, 14);
  for (int code : {int{'A'}, 0x80}) {
    // At size 2 a glyph is 8 * 2 = 16 pixels wide, so the second one starts at 10 + 16 = 26.
    const int left = code == 'A' ? 10 : 26;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        // Bit 7 is the leftmost column; each bit then covers a block of 2 x 2 pixels.
        const bool on = kFont8x8[code][r] & (0x80 >> c);
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            ASSERT_EQ(raster::get_pixel(*s, left + 2 * c + dx, 5 + 2 * r + dy), on ? 14 : 2)
                << "code " << code << " row " << r << " column " << c;
      }
  }
  EXPECT_EQ(text_width("A\x80", nullptr, 2), 32);
  EXPECT_EQ(text_width("abc", nullptr, 1), 24);
  EXPECT_EQ(text_width("", nullptr, 3), 0);
}

TEST(TextDrawing, StrokesArePlacedFromTheOriginWithoutAddingUpRounding) {
  auto font = parse_text(kSmallFont);
  ASSERT_TRUE(font);
  const raster::Pen pen{15, raster::kSolidPattern, 1};
  // "BA" at size 2 (20 pixels for 21 units): B from x 100, A from the pen
  // position 8 units on, round(8 * 20 / 21) = 8 pixels; A's stroke (0, 0) -
  // (10, 21) ends at round(18 * 20 / 21) = 17 and 20.
  auto drawn = std::make_unique<Surface>(), expected = std::make_unique<Surface>();
  draw_text(*drawn, 100, 50, "BA", font.get(), 2, 15);
  raster::line(*expected, 100, 50, 100, 70, pen);
  raster::line(*expected, 100, 70, 108, 70, pen);
  // 4 * 20 / 21 = 3.8 and 10 * 20 / 21 = 9.5 round to 4 and 10. The single point is expected as a
  // line from the point to itself.
  raster::line(*expected, 104, 60, 104, 60, pen);  // the dot (4, 10)
  raster::line(*expected, 108, 50, 117, 70, pen);
  EXPECT_EQ(drawn->pixels, expected->pixels);
  // Rounding each advance by itself would give 8 + 10 = 18; scaling the sum, 18 * 20 / 21 = 17.1,
  // gives 17.
  EXPECT_EQ(text_width("BA", font.get(), 2), 17);
  EXPECT_EQ(text_width("BA", font.get(), 4), 34);  // 18 * 40 / 21 = 34.3
  // Codes the font lacks draw nothing and take no room.
  EXPECT_EQ(text_width("CBAC", font.get(), 2), 17);
  auto with_gaps = std::make_unique<Surface>();
  draw_text(*with_gaps, 100, 50, "CBCA", font.get(), 2, 15);
  EXPECT_EQ(with_gaps->pixels, drawn->pixels);
}

TEST(TextDrawing, TextsFarOffTheScreenDrawNothing) {
  auto font = parse_stroke_font(font_file("TRIP.CHR"), nullptr);
  ASSERT_TRUE(font);
  auto s = std::make_unique<Surface>();
  const std::string text(255, 'W');
  // The extreme values would overflow if advances were added to the origin in plain int
  // arithmetic. In the bitmap font the text is 255 * 8 * 4 = 8160 pixels wide, so even from x
  // -100000 it ends far left of the screen.
  for (int x : {INT_MIN, -100000, 700, INT_MAX})
    for (int y : {INT_MIN, -1000, 500, INT_MAX}) {
      EXPECT_EQ(draw_text(*s, x, y, text, font.get(), 4, 15), 0) << x << ", " << y;
      EXPECT_EQ(draw_text(*s, x, y, text, nullptr, 4, 15), 0) << x << ", " << y;
    }
  // A long text from the left edge runs off the right one and stops.
  EXPECT_GT(draw_text(*s, -1000, 10, text, font.get(), 4, 15), 0);
  // The width covers the whole text and is not limited to what the screen can show.
  EXPECT_GT(text_width(text, font.get(), 4), 640);
}

}  // namespace
}  // namespace vga16::fonts
