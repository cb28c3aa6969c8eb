// The data tree on the host's file system.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "files/dos_path.hpp"
#include "files/tree_files.hpp"

namespace vga16::files {

Read read_tree_file(const std::filesystem::path& p, std::vector<std::uint8_t>* bytes) {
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

std::filesystem::path match_entry(const std::filesystem::path& dir, std::string_view name) {
  std::error_code ec;
  auto exact = dir / std::string(name);
  if (std::filesystem::exists(exact, ec)) return exact;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (same_ignoring_case(it->path().filename().string(), name)) return it->path();
  }
  return exact;
}

}  // namespace vga16::files
