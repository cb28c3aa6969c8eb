/*
 * Turns a DOS path into a host path in two passes. The text is first reduced to a list of names,
 * with ".." settled before any host lookup. Then each name is matched inside the directory found
 * for the one before.
 */
#include "files/dos_path.hpp"

#include <algorithm>
#include <vector>

namespace vga16::files {

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::optional<std::filesystem::path> resolve_dos_path(std::string_view dos_path,
                                                      const std::map<char, std::string>& drives) {
  char drive = 'C';
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    char d = dos_path[0];
    if (d >= 'a' && d <= 'z') d = static_cast<char>(d - 32);
    if (d < 'A' || d > 'Z') return std::nullopt;
    drive = d;
    // C:GAME and C:\GAME come out alike, both from the root, since a leading separator only makes
    // an empty part.
    dos_path.remove_prefix(2);
  }
  auto root = drives.find(drive);
  if (root == drives.end()) return std::nullopt;

  // Split into components on either separator; "." and empty parts vanish,
  // ".." removes the last component but never climbs above the root.
  std::vector<std::string> parts;
  std::size_t start = 0;
  // i runs one past the last character so that the final name is ended too: A\..\B leaves just B.
  for (std::size_t i = 0; i <= dos_path.size(); ++i) {
    if (i == dos_path.size() || dos_path[i] == '\\' || dos_path[i] == '/') {
      std::string_view part = dos_path.substr(start, i - start);
      start = i + 1;
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
        continue;
      }
      // A host call taking a C string would stop at the NUL and name another file.
      if (part.find('\0') != std::string_view::npos) return std::nullopt;
      parts.emplace_back(part);
    }
  }
  std::filesystem::path p = root->second;
  for (const auto& part : parts) p = match_entry(p, part);
  return p;
}

}  // namespace vga16::files
