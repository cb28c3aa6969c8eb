// The DOS path resolver on arbitrary paths, over two drives laid out as
// small directory trees. Whatever the path (any bytes, "..", host syntax,
// drive letters of every kind), a resolved path lies inside its drive's
// directory: it begins with the drive's directory, has no "." or ".."
// component after it, and, where it exists on the host, its canonical form
// lies inside the drive's canonical directory too. A drive without a
// directory resolves to nothing.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "files/dos_path.hpp"

namespace {

namespace fs = std::filesystem;

void expect(bool ok, const char* what, std::string_view path) {
  if (!ok) {
    std::fprintf(stderr, "dos path fuzz: %s (path \"%.*s\")\n", what, static_cast<int>(path.size()),
                 path.data());
    std::abort();
  }
}

struct Drives {
  fs::path base, c, d;
  std::map<char, std::string> map;
};

// The base directory's name outlives every destructor, so that it can be
// removed at exit.
char g_base_name[] = "/tmp/vga16-fuzz-dos-XXXXXX";

const Drives& drives() {
  static const Drives made = [] {
    if (!mkdtemp(g_base_name)) std::abort();
    Drives m;
    m.base = g_base_name;
    m.c = m.base / "drive-c";
    m.d = m.base / "drive-d";
    fs::create_directories(m.c / "BP" / "BGI");
    fs::create_directories(m.c / "bp" / "Sub");
    fs::create_directories(m.d / "Games");
    std::ofstream(m.c / "BP" / "BGI" / "EGAVGA.BGI") << "driver\n";
    std::ofstream(m.base / "SECRET.TXT") << "outside every drive\n";
    m.map = {{'C', m.c.string()}, {'D', m.d.string()}};
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(g_base_name, ec);
    });
    return m;
  }();
  return made;
}

bool has_dot_component(const fs::path& relative) {
  for (const auto& part : relative)
    if (part == "." || part == "..") return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Drives& m = drives();
  const std::string_view dos(reinterpret_cast<const char*>(data), size);
  const auto host = vga16::files::resolve_dos_path(dos, m.map);

  char letter = 'C';
  if (dos.size() >= 2 && dos[1] == ':') letter = static_cast<char>(dos[0] & ~0x20);
  const bool mapped = letter == 'C' || letter == 'D';
  if (!mapped) {
    expect(!host, "a drive without a directory resolves to nothing", dos);
    return 0;
  }
  if (!host) return 0;  // refused (a NUL inside a component)

  const fs::path& root = letter == 'C' ? m.c : m.d;
  const std::string text = host->string();
  expect(text.compare(0, root.string().size(), root.string()) == 0 &&
             (text.size() == root.string().size() || text[root.string().size()] == '/'),
         "the path begins with the drive's directory", dos);
  const fs::path relative = host->lexically_relative(root);
  expect(relative == "." || !has_dot_component(relative), "no . or .. after the drive", dos);
  std::error_code ec;
  if (fs::exists(*host, ec)) {
    const std::string canonical = fs::canonical(*host, ec).string();
    const std::string canonical_root = fs::canonical(root).string();
    expect(!ec && canonical.compare(0, canonical_root.size(), canonical_root) == 0,
           "an existing path lies inside the drive", dos);
  }
  return 0;
}
