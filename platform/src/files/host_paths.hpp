// What the settings and the key log ask of the host about a name: the
// host's file system natively (host_paths.cpp); a web page has no
// directories of its own (web/memory_paths.cpp).
#pragma once

#include <filesystem>
#include <string>

namespace vga16::files {

// Whether `path` names a directory (false when it cannot be looked up).
bool is_directory(const std::string& path);

// The file an output setting names, for telling two of them apart.
std::filesystem::path output_identity(const std::string& path);

// `path` from the root, or as it is when that cannot be found.
std::string absolute_path(const std::string& path);

}  // namespace vga16::files
