// tools/chrfont's shaping options: --widen stretches every glyph across,
// --embolden doubles every stroke one unit to the right; bad values are
// refused with exit code 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fonts/fonts.hpp"
#include "fonts/stroke_font.hpp"
#include "support/files.hpp"
#include "support/process.hpp"

namespace vga16::fonts {
namespace {

namespace fs = std::filesystem;

// Runs the converter as a separate program, writes its fonts into a temporary directory that is
// removed after each test, and parses them back with parse_stroke_font. One test converts the same
// face plain, widened and emboldened, and works out the expected wide and bold strokes from the
// plain font, so no glyph data is kept here. The other passes bad ratios and looks at the exit
// code, the message and the output file.
const std::string kTool = "../tools/chrfont";  // beside bin/ in the build tree

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};

// The points of a glyph's strokes, stroke by stroke.
std::vector<std::vector<Point>> strokes_of(const StrokeFont& f, int code) {
  std::vector<std::vector<Point>> out;
  const StrokeGlyph& g = f.glyphs[code];
  // A glyph has a run of consecutive paths and each path a run of points, so a coordinate is
  // reached through both first_path and first_point.
  for (std::uint32_t p = g.first_path; p < g.first_path + g.path_count; ++p) {
    out.emplace_back();
    for (std::uint16_t i = 0; i < f.paths[p].point_count; ++i) {
      const StrokePoint& q = f.points[f.paths[p].first_point + i];
      out.back().push_back({q.x, q.y});
    }
  }
  return out;
}

class ChrfontTool : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::temp_dir("chrfont"); }
  void TearDown() override { fs::remove_all(dir_); }

  // The extra arguments follow the fixed ones, so runs differ only in the output name and the
  // shaping options. A name must be converted here before font() can read it.
  testing::RunResult convert(const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args = {
        "--hershey-dir", VGA16_HERSHEY_DIR, "--face",      "rowmans.jhf", "--name",
        "TEST",          "--sizes",         "10,20,30,40", "--output",    (dir_ / name).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return testing::run_program(kTool, {}, "", 60, args);
  }
  StrokeFontPtr font(const std::string& name) {
    const std::string text = testing::read_file(dir_ / name);
    std::string why;
    auto f = parse_stroke_font(std::vector<std::uint8_t>(text.begin(), text.end()), &why);
    // A failed parse is only recorded and the null pointer is still returned, so the caller has to
    // check it.
    EXPECT_TRUE(f) << name << ": " << why;
    return f;
  }

  fs::path dir_;
};

TEST_F(ChrfontTool, WidenAndEmboldenReshapeEveryGlyphAndNothingElse) {
  for (auto [name, extra] : {std::pair<std::string, std::vector<std::string>>{"plain", {}},
                             {"wide", {"--widen", "2/1"}},
                             {"bold", {"--embolden"}}}) {
    const auto r = convert(name, extra);
    ASSERT_EQ(r.exit_code, 0) << name << ": " << r.err;
  }
  const auto plain = font("plain"), wide = font("wide"), bold = font("bold");
  ASSERT_TRUE(plain && wide && bold);
  int glyphs = 0;
  for (int code = 0; code < 256; ++code) {
    const StrokeGlyph& p = plain->glyphs[code];
    ASSERT_EQ(wide->glyphs[code].defined, p.defined) << code;
    ASSERT_EQ(bold->glyphs[code].defined, p.defined) << code;
    if (!p.defined) continue;
    ++glyphs;
    // An advance of 10 must become 20 when widened and 11 when emboldened.
    EXPECT_EQ(wide->glyphs[code].advance, 2 * p.advance) << code;
    EXPECT_EQ(bold->glyphs[code].advance, p.advance + 1) << code;
    const auto strokes = strokes_of(*plain, code);
    // Twice as wide: every x doubled (from the glyph's left bound), y kept.
    auto doubled = strokes;
    for (auto& s : doubled)
      for (auto& q : s) q.x *= 2;
    EXPECT_EQ(strokes_of(*wide, code), doubled) << code;
    // Bold: the strokes, then each again one unit to the right.
    auto twice = strokes;
    // Shifted copies follow all the original strokes, so S1, S2 gives S1, S2, S1 + 1, S2 + 1. Each
    // s is a copy, which leaves strokes unshifted.
    for (auto s : strokes) {
      for (auto& q : s) ++q.x;
      twice.push_back(s);
    }
    EXPECT_EQ(strokes_of(*bold, code), twice) << code;
  }
  // Undefined codes are skipped above, so without this floor an empty font would pass.
  EXPECT_GT(glyphs, 150);
  EXPECT_EQ(wide->height, plain->height);
  EXPECT_EQ(bold->descent, plain->descent);
}

TEST_F(ChrfontTool, RefusesBadShapingValues) {
  // 9/2 is well formed but must be refused like the malformed ones.
  for (const char* value : {"0/1", "1/0", "5", "9/2", "5/4x", "-1/2"}) {
    const auto r = convert("bad", {"--widen", value});
    EXPECT_EQ(r.exit_code, 2) << value;
    EXPECT_NE(r.err.find("--widen"), std::string::npos) << value << ": " << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "bad")) << value;
  }
}

}  // namespace
}  // namespace vga16::fonts
