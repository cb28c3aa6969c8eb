// Converts Hershey font data (.jhf, Debian package hershey-fonts-data) into
// one of our .CHR stroked fonts (the format is described at the top of
// platform/src/fonts/stroke_font_parser.cpp).
//
//   chrfont --hershey-dir /usr/share/hershey-fonts --face rowmant.jhf
//           --name TRIP --sizes 10,20,30,40 [--widen 5/4] [--embolden]
//           --output TRIP.CHR
//
// --widen N/D stretches every glyph (the Cyrillic letters too) across by
// N/D, rounded, advances included, for a wider face than the data holds.
// --embolden draws every stroke a second time one unit to the right (the
// advance one unit longer), for a heavier face than the data holds.
//
// The faces of our fonts (data/CMakeLists.txt makes them):
//   TRIP  rowmant.jhf   roman triplex
//   LITT  rowmans.jhf   roman simplex, small sizes
//   SANS  futuram.jhf   sans serif, double stroke
//   GOTH  gothiceng.jhf English gothic
//   SCRI  scripts.jhf   script, single stroke
//   SIMP  futural.jhf   sans serif simplex, single stroke
//   TSCR  scriptc.jhf   script, complex
//   LCOM  timesr.jhf    roman complex
//   EURO  rowmand.jhf   roman duplex, widened by 5/4
//   BOLD  timesrb.jhf   roman triplex bold, emboldened (the data's bold
//                       roman has the letters of its triplex, TRIP's face)
//
// The face's 96 records stand for ASCII 32-126 in order, its last record
// (a degree sign) becomes CP866 0xF8. The Cyrillic letters come from the
// two Cyrillic files of the same data, which hold them only in one
// (complex) style, so all our fonts share them:
// - cyrilc_1.jhf numbers its letters 2801-2826 (capitals) and 2901-2926
//   (small), in alphabetical order А-Щ and а-щ;
// - cyrillic.jhf, whose records all carry the number 12345, lays the
//   letters out on ASCII keys; we take from it the six letters of each case
//   that cyrilc_1.jhf lacks (Ъ Ы Ь Э Ю Я), at the keys listed below.
// Neither file has Ё or ё (CP866 0xF0, 0xF1): our fonts lack them too.
// cyrillic.jhf holds the small э only in the shape and size of the capital
// Э, so our э is that capital brought down to the small letters' size: its
// height from the cap line to the baseline scaled to the x-height, its
// width by the ratio of the small о to the capital О.
// Coordinates become font units with x from the glyph's left bound and y
// from the cap line (Hershey y -12); the height (cap line to baseline) is
// 21 units.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "../../platform/include/cp866.hpp"
#include "jhf.hpp"

namespace {

using chrfont::HersheyGlyph;

constexpr int kCapLine = -12;      // Hershey y of the top of capitals
constexpr int kBaseline = 9;       // Hershey y of the baseline
constexpr int kFirstCode = 32;     // the first record of a face is the blank
constexpr int kFaceRecords = 96;   // ASCII 32-126 and the degree sign
constexpr int kDegreeSign = 0xF8;  // CP866
constexpr int kMaxPointsPerStroke = 128;
constexpr int kMaxStrokes = 64;

struct CyrillicKey {
  char key;  // the ASCII key whose record holds the letter in cyrillic.jhf
  char32_t letter;
};
constexpr CyrillicKey kCyrillicKeys[] = {
    {']', U'Ъ'}, {'$', U'Ы'}, {'_', U'Ь'}, {'C', U'Э'}, {'U', U'Ю'}, {'^', U'Я'},
    {'|', U'ъ'}, {'&', U'ы'}, {'~', U'ь'}, {'c', U'э'}, {'u', U'ю'}, {'}', U'я'},
};

// Hershey y of the top of the small letters without ascenders (о, э) and
// the widths of О and о in cyrilc_1.jhf, for making the small э.
constexpr int kXHeight = -5;
constexpr int kCapitalOWidth = 16, kSmallOWidth = 14;

int scale_round(int v, int num, int den) {
  const int p = v * num;
  return p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den);
}

// The small letter of a capital-sized glyph (see the top of the file).
HersheyGlyph small_from_capital(const HersheyGlyph& capital) {
  HersheyGlyph small = capital;
  auto x_of = [](int x) { return scale_round(x, kSmallOWidth, kCapitalOWidth); };
  auto y_of = [](int y) {
    return kBaseline - scale_round(kBaseline - y, kBaseline - kXHeight, kBaseline - kCapLine);
  };
  small.left = x_of(capital.left);
  small.right = x_of(capital.right);
  for (auto& stroke : small.strokes)
    for (auto& p : stroke) p = {x_of(p.x), y_of(p.y)};
  return small;
}

constexpr const char* kAcknowledgement[] = {
    "The Hershey Fonts were originally created by Dr.",
    "A. V. Hershey while working at the U. S.",
    "National Bureau of Standards.",
    "The format of the Font data in this distribution",
    "was originally created by",
    "James Hurt",
    "Cognition, Inc.",
    "900 Technology Park Drive",
    "Billerica, MA 01821",
    "(mit-eddie!ci-dandelion!hurt)",
};

struct Options {
  std::string hershey_dir, face, name, sizes, output;
  int widen_num = 1, widen_den = 1;
  bool embolden = false;
};

// The glyph stretched across by num / den about x 0.
HersheyGlyph widened(const HersheyGlyph& g, int num, int den) {
  HersheyGlyph wide = g;
  wide.left = scale_round(g.left, num, den);
  wide.right = scale_round(g.right, num, den);
  for (auto& stroke : wide.strokes)
    for (auto& p : stroke) p.x = scale_round(p.x, num, den);
  return wide;
}

// The glyph with each stroke doubled one unit to its right.
HersheyGlyph emboldened(const HersheyGlyph& g) {
  HersheyGlyph bold = g;
  for (auto stroke : g.strokes) {
    for (auto& p : stroke) ++p.x;
    bold.strokes.push_back(stroke);
  }
  ++bold.right;
  return bold;
}

int usage(const std::string& why) {
  std::cerr << "chrfont: " << why
            << "\nusage: chrfont --hershey-dir DIR --face FILE.jhf --name NAME"
               " --sizes S1,S2,S3,S4 [--widen N/D] [--embolden] --output FILE.CHR\n";
  return 2;
}

std::vector<HersheyGlyph> read_or_die(const std::string& path, bool* ok) {
  std::string why;
  auto glyphs = chrfont::read_jhf(path, &why);
  if (!glyphs) {
    std::cerr << "chrfont: " << why
              << "\nchrfont: the Hershey font data comes with the Debian package "
                 "hershey-fonts-data\n";
    *ok = false;
    return {};
  }
  return *glyphs;
}

// Writes one glyph record; false when it does not fit the format.
bool write_glyph(std::ostream& out, int code, const HersheyGlyph& g, std::string* why) {
  const int advance = g.right - g.left;
  if (advance < 0 || advance > 127) {
    *why = "advance out of range";
    return false;
  }
  std::vector<std::vector<chrfont::HersheyPoint>> strokes;
  for (const auto& stroke : g.strokes) {
    std::vector<chrfont::HersheyPoint> kept;
    for (const auto& p : stroke) {
      const chrfont::HersheyPoint q{p.x - g.left, p.y - kCapLine};
      if (q.x < -128 || q.x > 127 || q.y < -128 || q.y > 127) {
        *why = "coordinate out of range";
        return false;
      }
      if (kept.empty() || kept.back().x != q.x || kept.back().y != q.y) kept.push_back(q);
    }
    // Long strokes are split into pieces that share their joining point.
    for (std::size_t first = 0; first < kept.size();) {
      const std::size_t last = std::min(kept.size(), first + kMaxPointsPerStroke);
      strokes.emplace_back(kept.begin() + first, kept.begin() + last);
      if (last == kept.size()) break;
      first = last - 1;
    }
  }
  if (strokes.size() > kMaxStrokes) {
    *why = "too many strokes";
    return false;
  }
  out << "glyph " << code << ' ' << advance << ' ' << strokes.size() << '\n';
  for (const auto& stroke : strokes) {
    out << stroke.size();
    for (const auto& p : stroke) out << ' ' << p.x << ' ' << p.y;
    out << '\n';
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--embolden") {
      o.embolden = true;
      continue;
    }
    if (i + 1 >= argc) return usage("missing value after " + arg);
    const std::string value = argv[++i];
    if (arg == "--hershey-dir")
      o.hershey_dir = value;
    else if (arg == "--face")
      o.face = value;
    else if (arg == "--name")
      o.name = value;
    else if (arg == "--sizes")
      o.sizes = value;
    else if (arg == "--output")
      o.output = value;
    else if (arg == "--widen") {
      char rest = 0;
      if (std::sscanf(value.c_str(), "%d/%d%c", &o.widen_num, &o.widen_den, &rest) != 2 ||
          o.widen_num < 1 || o.widen_den < 1 || o.widen_num > 4 * o.widen_den)
        return usage("--widen needs a ratio N/D between 1/D and 4, e.g. 5/4");
    } else
      return usage("unknown option " + arg);
  }
  if (o.hershey_dir.empty() || o.face.empty() || o.name.empty() || o.sizes.empty() ||
      o.output.empty())
    return usage("all options are required");
  int sizes[4] = {};
  if (std::sscanf(o.sizes.c_str(), "%d,%d,%d,%d", &sizes[0], &sizes[1], &sizes[2], &sizes[3]) != 4)
    return usage("--sizes needs four pixel heights, e.g. 10,20,30,40");

  bool ok = true;
  const auto face = read_or_die(o.hershey_dir + "/" + o.face, &ok);
  const auto alphabetic = read_or_die(o.hershey_dir + "/cyrilc_1.jhf", &ok);
  const auto keyed = read_or_die(o.hershey_dir + "/cyrillic.jhf", &ok);
  if (!ok) return 1;
  if (face.size() != kFaceRecords)
    return usage(o.face + " does not hold " + std::to_string(kFaceRecords) + " glyphs");
  if (keyed.size() != kFaceRecords)
    return usage("cyrillic.jhf does not hold " + std::to_string(kFaceRecords) + " glyphs");

  std::map<int, const HersheyGlyph*> by_code;
  for (int i = 0; i + 1 < kFaceRecords; ++i) by_code[kFirstCode + i] = &face[i];
  by_code[kDegreeSign] = &face[kFaceRecords - 1];
  int cyrillic = 0;
  for (const auto& g : alphabetic) {
    char32_t letter = 0;
    if (g.number >= 2801 && g.number <= 2826) letter = U'А' + (g.number - 2801);
    if (g.number >= 2901 && g.number <= 2926) letter = U'а' + (g.number - 2901);
    if (letter == 0) continue;
    by_code[vga16::Cp866FromUnicode(letter)] = &g;
    ++cyrillic;
  }
  HersheyGlyph small_e;
  for (const auto& k : kCyrillicKeys) {
    const HersheyGlyph* g = &keyed[k.key - kFirstCode];
    if (k.letter == U'э') {
      small_e = small_from_capital(*g);
      g = &small_e;
    }
    by_code[vga16::Cp866FromUnicode(k.letter)] = g;
    ++cyrillic;
  }
  if (cyrillic != 64) {
    std::cerr << "chrfont: found " << cyrillic << " of the 64 Cyrillic letters\n";
    return 1;
  }

  std::ofstream out(o.output, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::cerr << "chrfont: cannot write " << o.output << "\n";
    return 1;
  }
  out << "VGA16 stroke font\nversion 1\n";
  out << "# " << o.name << ": converted by tools/chrfont from the Hershey font data of the"
      << " Debian package hershey-fonts-data (" << o.face << ", cyrilc_1.jhf, cyrillic.jhf).\n";
  for (const char* line : kAcknowledgement) out << "# " << line << '\n';
  out << "name " << o.name << '\n';
  out << "height " << (kBaseline - kCapLine) << '\n';
  out << "sizes " << sizes[0] << ' ' << sizes[1] << ' ' << sizes[2] << ' ' << sizes[3] << '\n';
  out << "glyphs " << by_code.size() << '\n';
  for (const auto& [code, glyph] : by_code) {
    std::string why;
    HersheyGlyph shaped = widened(*glyph, o.widen_num, o.widen_den);
    if (o.embolden) shaped = emboldened(shaped);
    if (!write_glyph(out, code, shaped, &why)) {
      std::cerr << "chrfont: code " << code << ": " << why << "\n";
      return 1;
    }
  }
  out << "end\n";
  out.close();
  if (!out) {
    std::cerr << "chrfont: error writing " << o.output << "\n";
    return 1;
  }
  return 0;
}
