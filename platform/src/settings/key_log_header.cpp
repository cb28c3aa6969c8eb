/*
 * Writes the first line of a key log and reads it back, escaping setting values so that blanks,
 * quotes and line ends survive the trip. The parser walks the line with a single index, undoing
 * the writer's escapes, and stops at the first thing it cannot accept with the reason in *why. It
 * holds setting names to a fixed list, while the writer writes whatever names it is given, so the
 * caller has to pass only names on that list.
 */
#include "settings/key_log_header.hpp"

#include <cstdio>

namespace vga16 {
namespace {

constexpr std::string_view kStart = "# vga16 key log: ";

bool needs_quotes(std::string_view value) {
  if (value.empty()) return true;
  // Taken as unsigned, bytes from 0x80 up compare above the blank and stay unquoted; as signed
  // characters they would count as control characters.
  for (unsigned char c : value)
    if (c <= ' ' || c == '"' || c == '\\' || c == 0x7F) return true;
  return false;
}

std::string quoted(std::string_view value) {
  std::string out = "\"";
  for (unsigned char c : value) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < ' ' || c == 0x7F) {
      // A line end becomes the four characters \x0A, which matters because the parser cuts the
      // header at the first real one.
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      out += code;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The settings a header may name: those that change what a program does.
bool decides_the_run(std::string_view name) {
  if (name == "VGA16_TIME" || name == "VGA16_SPEED" || name == "VGA16_UNTIL" ||
      name == "VGA16_VIDEO")
    return true;
  return name.size() == 13 && name.substr(0, 12) == "VGA16_DRIVE_";
}

}  // namespace

std::string key_log_header_line(const KeyLogHeader& header) {
  // The program's name is written as it stands, so it must hold no blank, '=' or line end to be
  // read back whole.
  std::string line = std::string(kStart) + header.program;
  for (const auto& [name, value] : header.settings)
    line += " " + name + "=" + (needs_quotes(value) ? quoted(value) : value);
  return line + "\n";
}

std::optional<KeyLogHeader> parse_key_log_header(std::string_view text, std::string* why) {
  const std::string_view line = text.substr(0, text.find('\n'));
  if (line.substr(0, kStart.size()) != kStart) {
    *why = "is no key log: its first line does not start with \"" + std::string(kStart) + "\"";
    return std::nullopt;
  }
  KeyLogHeader header;
  std::size_t i = kStart.size();
  auto word_end = [&](std::size_t from) {
    while (from < line.size() && line[from] != ' ' && line[from] != '=') ++from;
    return from;
  };
  std::size_t end = word_end(i);
  header.program = std::string(line.substr(i, end - i));
  // A '=' right after the first word means that a setting stands where the name belongs.
  if (header.program.empty() || (end < line.size() && line[end] == '=')) {
    *why = "names no program in its first line";
    return std::nullopt;
  }
  i = end;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    end = word_end(i);
    const std::string name(line.substr(i, end - i));
    if (end >= line.size() || line[end] != '=' || !decides_the_run(name)) {
      *why = "has \"" + std::string(line.substr(i, end - i)) +
             "\" in its first line, which is no setting of a key log";
      return std::nullopt;
    }
    i = end + 1;
    std::string value;
    if (i < line.size() && line[i] == '"') {
      bool closed = false;
      for (++i; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
          closed = true;
          // Steps past the closing quote, so that the check after the loop sees what follows it: a
          // blank or the end of the line.
          ++i;
          break;
        }
        if (c != '\\') {
          value += c;
        } else if (i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          value += line[++i];
        } else if (i + 3 < line.size() && line[i + 1] == 'x' && hex_value(line[i + 2]) >= 0 &&
                   hex_value(line[i + 3]) >= 0) {
          // \x41 gives 4 * 16 + 1 = 65, the letter A; the index then rests on the last digit and
          // the loop moves it on.
          value += static_cast<char>(hex_value(line[i + 2]) * 16 + hex_value(line[i + 3]));
          i += 3;
        } else {
          closed = false;
          break;
        }
      }
      if (!closed || (i < line.size() && line[i] != ' ')) {
        *why = "has a malformed value of " + name + " in its first line";
        return std::nullopt;
      }
    } else {
      while (i < line.size() && line[i] != ' ') value += line[i++];
    }
    header.settings.emplace_back(name, std::move(value));
  }
  return header;
}

}  // namespace vga16
