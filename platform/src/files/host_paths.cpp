/*
 * Answers questions about host paths through the error_code overloads, so a failed lookup gives a
 * fallback value instead of throwing.
 */
#include "files/host_paths.hpp"

#include <system_error>

namespace vga16::files {

bool is_directory(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

std::filesystem::path output_identity(const std::string& path) {
  std::error_code ec;
  // weakly_canonical accepts a name whose last parts do not exist yet.
  auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  return ec ? std::filesystem::path(path).lexically_normal() : p;
}

std::string absolute_path(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.string();
}

}  // namespace vga16::files
