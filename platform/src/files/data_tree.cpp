/*
 * Follows the running program's link under /proc to the data tree installed beside it, or returns
 * build_tree when the link or tree cannot be found.
 */
#include "files/data_tree.hpp"

#include <filesystem>
#include <system_error>

namespace vga16::files {

std::string default_drive_c(const std::string& build_tree) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // From /usr/bin/x, two parent steps give /usr.
    std::filesystem::path installed = self.parent_path().parent_path() / "share/vga16/data";
    if (std::filesystem::is_directory(installed / "BP", ec)) return installed.string();
  }
  return build_tree;
}

}  // namespace vga16::files
