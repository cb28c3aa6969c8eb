// A file of the data tree read whole. Where the files are is one of two
// sides: the host's directories in the native build (host_tree.cpp), the
// files built into the program on a web page (web/memory_tree.cpp). Each
// side gives this and match_entry (dos_path.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "files/bgi_files.hpp"

namespace vga16::files {

inline constexpr std::size_t kLargestFile = 1 << 20;  // larger than any driver or font of ours

enum class Read { ok, missing, unreadable, too_large };

// Everything `read_some` gives, up to just past kLargestFile.
Read read_all(const ReadSome& read_some, std::vector<std::uint8_t>* bytes);

// The file at p: missing when nothing is there, unreadable when what is
// there is not a regular file or its reading fails.
Read read_tree_file(const std::filesystem::path& p, std::vector<std::uint8_t>* bytes);

}  // namespace vga16::files
