/*
 * Builds a capture's path from program name, local time and extension, probing the disk for a free
 * name without creating the file.
 */
#include "display/capture_name.hpp"

#include <filesystem>

namespace vga16 {

std::string capture_name(const std::string& directory, const std::string& program, std::time_t when,
                         const std::string& extension) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = program + "-" + stamp;
  if (!directory.empty()) base = (std::filesystem::path(directory) / base).string();
  std::string name = base + extension;
  std::error_code ec;
  // A failed check sets ec and counts as absent, so an error ends the search instead of throwing.
  for (int n = 2; std::filesystem::exists(name, ec); ++n)
    name = base + "-" + std::to_string(n) + extension;
  return name;
}

}  // namespace vga16
