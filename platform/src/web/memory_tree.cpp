// The data tree of a web page: the files built into the program. Their
// directories are the ones their paths name.
#include "web/memory_tree.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "files/data_tree.hpp"
#include "files/dos_path.hpp"
#include "files/tree_files.hpp"

namespace vga16::files {
namespace {

using web::drive_c_files;
using web::MemoryFile;

// The name of the entry of `dir` that holds `path` (the file itself or a
// directory on its way), or empty when path is not below dir.
std::string_view entry_of(std::string_view path, std::string_view dir) {
  if (path.size() <= dir.size() + 1 || !path.starts_with(dir) || path[dir.size()] != '/') return {};
  path.remove_prefix(dir.size() + 1);
  return path.substr(0, path.find('/'));
}

const MemoryFile* file_at(std::string_view path) {
  for (const MemoryFile& f : drive_c_files())
    if (f.path == path) return &f;
  return nullptr;
}

bool directory_at(std::string_view path) {
  for (const MemoryFile& f : drive_c_files())
    if (!entry_of(f.path, path).empty()) return true;
  return false;
}

}  // namespace

Read read_tree_file(const std::filesystem::path& p, std::vector<std::uint8_t>* bytes) {
  const std::string path = p.string();
  const MemoryFile* file = file_at(path);
  if (!file) return directory_at(path) ? Read::unreadable : Read::missing;
  std::size_t at = 0;
  return read_all(
      [&](std::uint8_t* buffer, std::size_t size) -> long {
        const std::size_t n = std::min(size, file->bytes.size() - at);
        std::copy_n(file->bytes.data() + at, n, buffer);
        at += n;
        return static_cast<long>(n);
      },
      bytes);
}

std::filesystem::path match_entry(const std::filesystem::path& dir, std::string_view name) {
  const std::filesystem::path exact = dir / std::string(name);
  const std::string exact_path = exact.string();
  if (file_at(exact_path) || directory_at(exact_path)) return exact;
  const std::string dir_path = dir.string();
  for (const MemoryFile& f : drive_c_files()) {
    const std::string_view entry = entry_of(f.path, dir_path);
    if (!entry.empty() && same_ignoring_case(entry, name)) return dir / std::string(entry);
  }
  return exact;
}

std::string default_drive_c(const std::string& build_tree) {
  return build_tree;
}

}  // namespace vga16::files
