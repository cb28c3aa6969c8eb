#include "files/bgi_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "files/dos_path.hpp"

namespace vga16::files {
namespace {

constexpr std::size_t kLargestFile = 1 << 20;  // larger than any driver or font of ours

enum class Read { ok, missing, unreadable, too_large };

Read read_all(const ReadSome& read_some, std::vector<std::uint8_t>* bytes) {
  bytes->clear();
  constexpr std::size_t kChunk = 1 << 14;
  for (;;) {
    const std::size_t had = bytes->size();
    bytes->resize(had + kChunk);
    const long n = read_some(bytes->data() + had, kChunk);
    if (n < 0) return Read::unreadable;
    bytes->resize(had + static_cast<std::size_t>(n));
    if (n == 0) return Read::ok;
    if (bytes->size() > kLargestFile) return Read::too_large;
  }
}

// Reads the file at p: missing when nothing is there, unreadable when what
// is there is not a regular file or its reading fails.
Read read_file(const std::filesystem::path& p, std::vector<std::uint8_t>* bytes) {
  // Without blocking: a FIFO there is refused, not waited for.
  const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Read::missing : Read::unreadable;
  struct stat st {};
  Read result = Read::unreadable;
  if (::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
    // A directory is read too: its read fails, as it should.
    result = read_all(
        [fd](std::uint8_t* buffer, std::size_t size) -> long {
          for (;;) {
            const ssize_t n = ::read(fd, buffer, size);
            if (n >= 0 || errno != EINTR) return n;
          }
        },
        bytes);
  }
  ::close(fd);
  return result;
}

int driver_code(Read read, const std::vector<std::uint8_t>& bytes) {
  switch (read) {
    case Read::missing:
      return -3;
    case Read::unreadable:
      return -12;
    case Read::too_large:
      return -4;
    case Read::ok:
      break;
  }
  std::string text(bytes.begin(), bytes.end());
  const std::string magic = "VGA16 graphics driver\n";
  if (text.compare(0, magic.size(), magic) != 0) return -4;
  std::string rest = text.substr(magic.size());
  if (rest.compare(0, 8, "version ") != 0) return -4;
  auto eol = rest.find('\n');
  if (rest.substr(8, eol == std::string::npos ? std::string::npos : eol - 8) != "1") return -18;
  return 0;
}

fonts::StrokeFontPtr font_from(Read read, const std::vector<std::uint8_t>& bytes, int* code) {
  switch (read) {
    case Read::missing:
      *code = -8;
      return nullptr;
    case Read::unreadable:
      *code = -12;
      return nullptr;
    case Read::too_large:
      *code = -13;
      return nullptr;
    case Read::ok:
      break;
  }
  std::string why;
  auto font = fonts::parse_stroke_font(bytes, &why);
  if (!font) *code = -13;
  return font;
}

}  // namespace

int check_driver(const std::filesystem::path& dir) {
  std::vector<std::uint8_t> bytes;
  const Read read = read_file(match_entry(dir, "EGAVGA.BGI"), &bytes);
  return driver_code(read, bytes);
}

fonts::StrokeFontPtr load_stroke_font(const std::filesystem::path& dir, std::string_view file,
                                      int* code) {
  std::vector<std::uint8_t> bytes;
  const Read read = read_file(match_entry(dir, file), &bytes);
  return font_from(read, bytes, code);
}

int check_driver_read(const ReadSome& read_some) {
  std::vector<std::uint8_t> bytes;
  const Read read = read_all(read_some, &bytes);
  return driver_code(read, bytes);
}

fonts::StrokeFontPtr load_stroke_font_read(const ReadSome& read_some, int* code) {
  std::vector<std::uint8_t> bytes;
  const Read read = read_all(read_some, &bytes);
  return font_from(read, bytes, code);
}

}  // namespace vga16::files
