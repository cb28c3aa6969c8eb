// Reads a Hershey font file in the .jhf layout: one glyph per record, each
// record a 5-character glyph number, a 3-character vertex count and then
// that many vertices as pairs of characters, each coordinate the
// character's offset from 'R'. The first pair is the glyph's left and right
// bound; the pair " R" lifts the pen. A record longer than a line (72
// columns in the original files) goes on in the next line.
#pragma once

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace chrfont {

struct HersheyPoint {
  int x, y;  // y grows downwards
};

struct HersheyGlyph {
  int number = 0;  // the record's glyph number (not unique in every file)
  int left = 0, right = 0;
  std::vector<std::vector<HersheyPoint>> strokes;
};

// The glyphs in file order, or nothing with *why set.
inline std::optional<std::vector<HersheyGlyph>> read_jhf(const std::string& path,
                                                         std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *why = "cannot read " + path;
    return std::nullopt;
  }
  std::vector<HersheyGlyph> glyphs;
  std::string line;
  int line_number = 0;
  auto fail = [&](const std::string& reason) {
    *why = path + ":" + std::to_string(line_number) + ": " + reason;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    if (line.size() < 8) return fail("record shorter than its header");
    HersheyGlyph glyph;
    int count = 0;
    try {
      glyph.number = std::stoi(line.substr(0, 5));
      count = std::stoi(line.substr(5, 3));
    } catch (...) {
      return fail("bad glyph number or vertex count");
    }
    if (count < 1) return fail("a glyph needs at least its bounds");
    std::string data = line.substr(8);
    while (data.size() < static_cast<std::size_t>(2 * count)) {
      std::string more;
      if (!std::getline(in, more)) return fail("file ends inside a record");
      ++line_number;
      if (!more.empty() && more.back() == '\r') more.pop_back();
      data += more;
    }
    if (data.size() > static_cast<std::size_t>(2 * count) &&
        data.find_first_not_of(' ', 2 * count) != std::string::npos)
      return fail("more data than the vertex count");
    glyph.left = data[0] - 'R';
    glyph.right = data[1] - 'R';
    std::vector<HersheyPoint> stroke;
    for (int i = 1; i < count; ++i) {
      const char cx = data[2 * i], cy = data[2 * i + 1];
      if (cx == ' ' && cy == 'R') {
        if (!stroke.empty()) glyph.strokes.push_back(stroke);
        stroke.clear();
        continue;
      }
      if (cx < ' ' || cx > '~' || cy < ' ' || cy > '~') return fail("vertex out of range");
      stroke.push_back(HersheyPoint{cx - 'R', cy - 'R'});
    }
    if (!stroke.empty()) glyph.strokes.push_back(stroke);
    glyphs.push_back(std::move(glyph));
  }
  return glyphs;
}

}  // namespace chrfont
