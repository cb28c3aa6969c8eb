// A web page's names: it has no directories of its own (drive C is built
// into the program, web/memory_tree.cpp), and its working directory is the
// root.
#include "files/host_paths.hpp"

namespace vga16::files {

bool is_directory(const std::string& /*path*/) {
  return false;
}

std::filesystem::path output_identity(const std::string& path) {
  return std::filesystem::path(absolute_path(path)).lexically_normal();
}

std::string absolute_path(const std::string& path) {
  return path.starts_with('/') ? path : "/" + path;
}

}  // namespace vga16::files
