#include "files/output_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "console/escaped_text.hpp"

namespace vga16::files {
namespace {

constexpr int kMostLinks = 40;  // as the kernel follows at most
constexpr std::size_t kBufferBytes = 1 << 16;

// ---- Following links ----------------------------------------------------------

struct Resolved {
  std::string path;  // the end of the links
  bool exists = false;
  // A link of /proc (as /dev/stdout leads to): the kernel follows it to an
  // open file, which may have no name at all, so it is opened as it is.
  bool kernel_link = false;
  struct stat st {};
  int error = 0;  // errno when the name cannot be looked up
};

std::string directory_of(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  return dir.empty() ? "." : dir;
}

Resolved resolve(const std::string& path) {
  Resolved r;
  r.path = path;
  for (int links = 0;; ++links) {
    if (::lstat(r.path.c_str(), &r.st) != 0) {
      if (errno != ENOENT) r.error = errno;
      return r;
    }
    if (!S_ISLNK(r.st.st_mode)) {
      r.exists = true;
      return r;
    }
    struct stat proc {};
    if (::stat("/proc/self", &proc) == 0 && r.st.st_dev == proc.st_dev) {
      r.exists = r.kernel_link = true;
      return r;
    }
    if (links == kMostLinks) {
      r.error = ELOOP;
      return r;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(r.path.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
      r.error = n < 0 ? errno : ENAMETOOLONG;
      return r;
    }
    link.resize(static_cast<std::size_t>(n));
    r.path = link.front() == '/' ? link : directory_of(r.path) + "/" + link;
  }
}

// The run's own descriptor that a kernel link names (/proc/self/fd/N, also
// reached as /dev/fd/N or /dev/stdout), or -1 for any other.
int own_descriptor(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  struct stat dir {};
  struct stat fds {};
  if (::stat(directory_of(path).c_str(), &dir) != 0 || ::stat("/proc/self/fd", &fds) != 0 ||
      dir.st_dev != fds.st_dev || dir.st_ino != fds.st_ino)
    return -1;
  return std::stoi(name);
}

// Opens what a kernel link leads to for writing: the same open file as the
// run's descriptor it names (sharing its offset, as the console's writes
// do), or else the file the kernel finds. -1 with errno.
int open_kernel_link(const std::string& path) {
  const int own = own_descriptor(path);
  if (own < 0) return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  const int flags = ::fcntl(own, F_GETFL);
  if (flags < 0) return -1;
  if ((flags & O_ACCMODE) == O_RDONLY) {
    errno = EBADF;
    return -1;
  }
  return ::fcntl(own, F_DUPFD_CLOEXEC, 3);
}

// The longest name a file of `dir` may have.
std::size_t longest_name(const std::string& dir) {
  const long most = ::pathconf(dir.c_str(), _PC_NAME_MAX);
  return most > 0 ? static_cast<std::size_t>(most) : NAME_MAX;
}

bool name_fits(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  return name.size() + kTemporarySuffixLength <= longest_name(directory_of(path));
}

// ---- Temporary files --------------------------------------------------------------

// Six characters that differ from call to call and from process to process.
// They need not be unpredictable: the file is created exclusively.
std::string unique_characters() {
  static std::uint64_t state = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_nsec) ^
           (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
           (static_cast<std::uint64_t>(::getpid()) << 40);
  }();
  state += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  static constexpr char kDigits[] =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string out(6, '0');
  for (char& c : out) {
    c = kDigits[z % 62];
    z /= 62;
  }
  return out;
}

// Creates "<target>.XXXXXX.partial" with the permissions a new file there
// gets. -1 with errno when it cannot be created.
int create_temporary(const std::string& target, std::string* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = target + "." + unique_characters() + ".partial";
    const int fd =
        ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The temporary files not yet in place, for a stop signal to remove: fixed
// storage, since a handler may not allocate.
struct Slot {
  char path[PATH_MAX];
  volatile std::sig_atomic_t used;
};
Slot g_slots[16];

int hold_slot(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < static_cast<int>(std::size(g_slots)); ++i) {
    if (g_slots[i].used) continue;
    std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_slots[i].used = 1;
    return i;
  }
  return -1;
}

void free_slot(int* slot) {
  if (*slot >= 0) g_slots[*slot].used = 0;
  *slot = -1;
}

// ---- Targets written straight through ------------------------------------------------

int connect_socket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

// Writes all of it; 0 or the errno of the failure.
int write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

// A directory as a message names it: quoted, escaped and cut short, so that
// no byte of a strange name acts on the terminal.
std::string shown_directory(const std::string& dir) {
  std::string out = "\"";
  console::append_escaped_cut(out, dir, 100);
  return out + "\"";
}

}  // namespace

std::string output_problem(const std::string& path) {
  const Resolved r = resolve(path);
  if (r.error) return std::string("cannot be written: ") + std::strerror(r.error);
  if (r.kernel_link) {
    // Looked at without opening: a FIFO would wait for its reader.
    const int fd = own_descriptor(r.path) >= 0 ? open_kernel_link(r.path) : 0;
    if (fd < 0 || ::access(r.path.c_str(), W_OK) != 0)
      return std::string("cannot be written: ") + std::strerror(errno);
    if (fd > 0) ::close(fd);
    return {};
  }
  if (r.exists && S_ISDIR(r.st.st_mode)) return "names a directory, not a file";
  if (std::filesystem::path(r.path).filename().empty()) return "names a directory, not a file";
  if (r.exists && !S_ISREG(r.st.st_mode)) {
    if (::access(r.path.c_str(), W_OK) != 0)
      return std::string("cannot be written: ") + std::strerror(errno);
    return {};
  }
  const std::string dir = directory_of(r.path);
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return "cannot be written: directory " + shown_directory(dir) + " does not exist";
  if (::access(dir.c_str(), W_OK) != 0)
    return "cannot be written: directory " + shown_directory(dir) + " is not writable (" +
           std::strerror(errno) + ")";
  if (!name_fits(r.path))
    return "cannot be written: the name leaves no room for its temporary file (at most " +
           std::to_string(longest_name(dir) - kTemporarySuffixLength) + " characters)";
  return {};
}

OutputFile::~OutputFile() {
  discard();
}

bool OutputFile::open(const std::string& path, std::string* why) {
  discard();
  shown_ = path;
  auto fail = [&](int error, const char* detail = nullptr) {
    *why = path + ": " + std::strerror(error);
    if (detail) *why += detail;
    discard();
    return false;
  };
  // A target that changes kind while it is opened is looked at afresh.
  for (int attempt = 0; fd_ < 0; ++attempt) {
    if (attempt == 3) return fail(EAGAIN, " (the file changes while it is opened)");
    const Resolved r = resolve(path);
    if (r.error) return fail(r.error);
    target_ = r.path;
    if (r.kernel_link) {
      fd_ = open_kernel_link(target_);
      if (fd_ < 0) return fail(errno);
      break;
    }
    if (r.exists && S_ISDIR(r.st.st_mode)) return fail(EISDIR);
    if (r.exists && !S_ISREG(r.st.st_mode)) {
      const int fd = S_ISSOCK(r.st.st_mode)
                         ? connect_socket(target_)
                         : ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0 && errno == ELOOP) continue;  // a link now
      if (fd < 0) return fail(errno);
      struct stat now {};
      if (::fstat(fd, &now) == 0 && S_ISREG(now.st_mode)) {
        ::close(fd);  // a regular file now: it is replaced, not written over
        continue;
      }
      fd_ = fd;
      break;
    }
    if (!name_fits(target_)) return fail(ENAMETOOLONG, " (with its temporary suffix)");
    const int fd = create_temporary(target_, &temporary_);
    if (fd < 0) {
      temporary_.clear();
      return fail(errno);
    }
    fd_ = fd;
    slot_ = hold_slot(temporary_);
    if (r.exists) {
      // Replacing a file keeps what it was: its owner where that may be
      // given, and its permissions.
      if (::fchown(fd, r.st.st_uid, r.st.st_gid) != 0) {
        // Not ours to give: the new file stays ours.
      }
      if (::fchmod(fd, r.st.st_mode & 0777) != 0) return fail(errno);
    }
  }
  buffer_.resize(kBufferBytes);
  used_ = 0;
  error_ = 0;
  return true;
}

void OutputFile::write(const void* data, std::size_t size) {
  if (fd_ < 0 || error_) return;
  if (used_ + size > buffer_.size()) {
    if (!write_out()) return;
    if (size >= buffer_.size()) {
      error_ = write_all(fd_, static_cast<const char*>(data), size);
      return;
    }
  }
  std::memcpy(buffer_.data() + used_, data, size);
  used_ += size;
}

bool OutputFile::write_out() {
  if (!error_ && used_ > 0) error_ = write_all(fd_, buffer_.data(), used_);
  used_ = 0;
  return error_ == 0;
}

bool OutputFile::commit(std::string* why) {
  if (fd_ < 0) {
    *why = shown_ + ": not open";
    return false;
  }
  write_out();
  if (!error_ && !temporary_.empty() && ::fsync(fd_) != 0) error_ = errno;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && !error_ && errno != EINTR) error_ = errno;
  if (!error_ && !temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
    error_ = errno;
  if (error_) {
    *why = shown_ + ": " + std::strerror(error_);
    discard();
    return false;
  }
  free_slot(&slot_);
  temporary_.clear();
  return true;
}

void OutputFile::discard() {
  close_file();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  free_slot(&slot_);
  temporary_.clear();
  buffer_.clear();
  buffer_.shrink_to_fit();
  used_ = 0;
}

void OutputFile::close_file() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void remove_temporary_files_now() {
  for (Slot& slot : g_slots) {
    if (!slot.used) continue;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    ::unlink(slot.path);
    slot.used = 0;
  }
}

}  // namespace vga16::files
