// DOS paths to host paths. A drive letter stands for a host directory; each
// component is matched case-insensitively against what is there, and ".."
// stops at the drive's root, so a path never leads outside the drive's
// directory.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vga16::files {

// drives maps upper-case letters to host directories. The drive is C when
// the path names none. nullopt when the drive has no host directory.
// Components that do not exist are kept as written (the file is then
// missing), never joined as host syntax: "/" separates like "\".
std::optional<std::filesystem::path> resolve_dos_path(std::string_view dos_path,
                                                      const std::map<char, std::string>& drives);

// Whether a and b are the same name when ASCII letters are taken upper case.
bool same_ignoring_case(std::string_view a, std::string_view b);

// The entry of `dir` whose name equals `name` ignoring case (an exact match
// first), or dir / name when there is none.
std::filesystem::path match_entry(const std::filesystem::path& dir, std::string_view name);

}  // namespace vga16::files
