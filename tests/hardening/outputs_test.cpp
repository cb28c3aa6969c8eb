// Output files and what they name. For each kind of target the snapshot,
// the recording, the trace and the console file may name: what the run does
// to it and the exit code it ends with. A regular or new file is replaced
// whole, a link is followed and kept, a device, FIFO or socket is written
// straight through and stays what it is, and a target that cannot be written
// is reported and left as it was. Device nodes and full disks are made on a
// tmpfs in a private mount namespace of the test, never on the host's /dev.
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hardening/output_checks.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "support/test_name.hpp"

namespace vga16::testing {
namespace {

namespace fs = std::filesystem;

// ---- The four outputs ------------------------------------------------------------

struct Output {
  const char* variable;
  const char* file;
  // True when `path` holds what this output of pebble's run holds.
  bool (*holds)(const fs::path& path, std::string* why);
};

bool holds_trace(const fs::path& p, std::string* why) {
  const std::string text = read_file(p);
  if (text.find(" InitGraph 0 0 ") != std::string::npos && text.back() == '\n') return true;
  *why = "not pebble's trace: " + text.substr(0, 80);
  return false;
}

bool holds_console(const fs::path& p, std::string* why) {
  // pebble prints nothing: 25 empty lines.
  const std::string text = read_file(p);
  if (text == std::string(25, '\n')) return true;
  *why = "not the empty text screen: " + text.substr(0, 80);
  return false;
}

const Output kOutputs[] = {
    {"VGA16_SNAPSHOT", "s.png", png_decodes},
    {"VGA16_RECORD", "r.gif", gif_decodes},
    {"VGA16_TRACE", "t.txt", holds_trace},
    {"VGA16_CONSOLE", "c.txt", holds_console},
};

const std::string kOld = "what was there before\n";

RunResult run_pebble(const std::map<std::string, std::string>& outputs) {
  std::map<std::string, std::string> env = {
      {"VGA16_VIDEO", "headless"}, {"VGA16_SPEED", "fast"}, {"VGA16_KEYS", "@3s Space"}};
  env.insert(outputs.begin(), outputs.end());
  return run_program("pebble", env, "", 60);
}

mode_t umask_now() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// ---- Private mounts ----------------------------------------------------------------

// This test process's own mount namespace, entered once; mounts made in it
// are seen by the test and the programs it starts, and by nothing else.
// False (with the reason) where it is not permitted.
bool private_mounts(std::string* why) {
  static const std::string refused = []() -> std::string {
    if (geteuid() != 0) return "device nodes and mounts need root";
    if (unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("mount --make-rprivate /: ") + std::strerror(errno);
    return {};
  }();
  *why = refused;
  return refused.empty();
}

// A tmpfs at dir, unmounted when the test ends.
class Tmpfs {
 public:
  Tmpfs(const fs::path& dir, const char* options, unsigned long flags = 0) : dir_(dir) {
    mounted_ = mount("tmpfs", dir.c_str(), "tmpfs", flags, options) == 0;
    if (!mounted_) error_ = std::strerror(errno);
  }
  ~Tmpfs() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }

 private:
  fs::path dir_;
  bool mounted_ = false;
  std::string error_;
};

// Fills the file system of `dir` until it takes no byte more.
void fill_up(const fs::path& dir) {
  std::ofstream f(dir / "filler", std::ios::binary);
  const std::string block(4096, 'f');
  while (f.write(block.data(), static_cast<std::streamsize>(block.size()))) f.flush();
}

// ---- Readers of FIFOs and sockets --------------------------------------------------

// Collects what a FIFO or a listening socket receives until the writer
// closes it (or stop() after the run).
class Receiver {
 public:
  static std::unique_ptr<Receiver> fifo(const fs::path& p) {
    if (mkfifo(p.c_str(), 0644) != 0) return nullptr;
    // Opened without blocking: a read end that waits for the run's writer.
    const int fd = open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return fd < 0 ? nullptr : std::unique_ptr<Receiver>(new Receiver(fd, false));
  }
  static std::unique_ptr<Receiver> socket(const fs::path& p) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, p.c_str(), sizeof address.sun_path - 1);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 1) != 0)
      return nullptr;
    return std::unique_ptr<Receiver>(new Receiver(fd, true));
  }
  ~Receiver() {
    stop();
    close(fd_);
  }
  // What arrived, once the run has ended.
  std::string received() {
    stop();
    return bytes_;
  }

 private:
  Receiver(int fd, bool listening) : fd_(fd) {
    thread_ = std::thread([this, listening] { receive(listening); });
  }
  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  void receive(bool listening) {
    int from = fd_;
    for (;;) {
      pollfd p{from, POLLIN, 0};
      const int ready = poll(&p, 1, 50);
      if (ready == 0 && stop_) break;
      if (ready <= 0) continue;
      if (listening && from == fd_) {
        from = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (from < 0) break;
        continue;
      }
      char buf[65536];
      const ssize_t n = read(from, buf, sizeof buf);
      if (n > 0) {
        bytes_.append(buf, static_cast<std::size_t>(n));
      } else if (p.revents & POLLHUP || n == 0) {
        break;  // the writer has closed it
      }
    }
    if (from != fd_) close(from);
  }

  int fd_;
  std::thread thread_;
  std::atomic<bool> stop_ = false;
  std::string bytes_;
};

// ---- The table of targets -----------------------------------------------------------

enum class Kind {
  regular,        // a file with something in it, mode 0640
  missing,        // nothing there
  link,           // a relative link to a file in a subdirectory
  dangling_link,  // a link to a name where nothing is
  planted_links,  // a file, with links to a victim at names a temporary file might take
  null_device,    // a character device that takes every byte
  full_device,    // a character device that refuses every byte
  fifo,           // a FIFO with a reader
  socket,         // a listening socket
  directory,      // a directory
  read_only_dir,  // a file in a directory that cannot be written
  full_disk,      // files on a file system that takes no byte more
  name_too_long,  // a name that fits, but not with the temporary suffix
};

enum class Outcome {
  replaced,   // the target (the end of a link) is a regular file holding the output
  through,    // the target is the node it was; a reader got the output
  unchanged,  // the target is as it was; the failure is on standard error
  refused,    // the run stops before the program (exit code 2), nothing written
};

struct TargetCase {
  const char* name;
  Kind kind;
  Outcome outcome;
  int exit_code;
  const char* message;  // what standard error says when the target is not written
};

const std::vector<TargetCase> kTargets = {
    {"a regular file", Kind::regular, Outcome::replaced, 0, ""},
    {"a missing file", Kind::missing, Outcome::replaced, 0, ""},
    {"a symbolic link", Kind::link, Outcome::replaced, 0, ""},
    {"a dangling symbolic link", Kind::dangling_link, Outcome::replaced, 0, ""},
    {"links planted at temporary-looking names", Kind::planted_links, Outcome::replaced, 0, ""},
    {"a null device", Kind::null_device, Outcome::through, 0, ""},
    {"a full device", Kind::full_device, Outcome::unchanged, 74, "No space left on device"},
    {"a FIFO", Kind::fifo, Outcome::through, 0, ""},
    {"a socket", Kind::socket, Outcome::through, 0, ""},
    {"a directory", Kind::directory, Outcome::refused, 2, "names a directory, not a file"},
    {"a file in a read-only directory", Kind::read_only_dir, Outcome::refused, 2,
     "is not writable"},
    {"a full disk", Kind::full_disk, Outcome::unchanged, 74, "No space left on device"},
    {"a name too long for the temporary file", Kind::name_too_long, Outcome::refused, 2,
     "the name leaves no room for its temporary file"},
};

bool needs_private_mounts(Kind kind) {
  return kind == Kind::null_device || kind == Kind::full_device || kind == Kind::full_disk ||
         (kind == Kind::read_only_dir && geteuid() == 0);
}

// One output's target as the case made it.
struct Target {
  fs::path named;    // what the variable names
  fs::path landing;  // where the output ends up (the end of a link)
  std::unique_ptr<Receiver> receiver;
  struct stat before {};
};

class OutputTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(OutputTarget, IsTreatedAsItsKindAsks) {
  const TargetCase& c = GetParam();
  std::string why;
  if (needs_private_mounts(c.kind) && !private_mounts(&why))
    GTEST_SKIP() << "no private mount namespace (" << why << "): " << c.name << " not tried";
  const fs::path dir = temp_dir("target");
  std::unique_ptr<Tmpfs> tmpfs;
  if (c.kind == Kind::null_device || c.kind == Kind::full_device)
    tmpfs = std::make_unique<Tmpfs>(dir, "size=64k,mode=0755");
  if (c.kind == Kind::full_disk) tmpfs = std::make_unique<Tmpfs>(dir, "size=256k,mode=0755");
  if (tmpfs) {
    ASSERT_TRUE(tmpfs->mounted()) << tmpfs->error();
  }
  const fs::path victim = dir / "victim";
  std::set<std::string> planted;

  std::map<std::string, std::string> env;
  std::vector<Target> targets;
  for (const Output& o : kOutputs) {
    Target t;
    t.named = t.landing = dir / o.file;
    switch (c.kind) {
      case Kind::regular:
      case Kind::full_disk:
        std::ofstream(t.named, std::ios::binary) << kOld;
        fs::permissions(t.named, fs::perms(0640));
        break;
      case Kind::missing:
        break;
      case Kind::link:
        fs::create_directories(dir / "real");
        std::ofstream(dir / "real" / o.file, std::ios::binary) << kOld;
        fs::permissions(dir / "real" / o.file, fs::perms(0604));
        fs::create_symlink(fs::path("real") / o.file, t.named);
        t.landing = dir / "real" / o.file;
        break;
      case Kind::dangling_link:
        fs::create_directories(dir / "real");
        fs::create_symlink(fs::path("real") / o.file, t.named);
        t.landing = dir / "real" / o.file;
        break;
      case Kind::planted_links:
        std::ofstream(victim, std::ios::binary) << kOld;
        for (const std::string& name :
             {std::string(o.file) + ".partial", std::string(o.file) + ".000000.partial",
              std::string(".") + o.file + ".partial"}) {
          fs::create_symlink(victim, dir / name);
          planted.insert(name);
        }
        break;
      case Kind::null_device:
      case Kind::full_device:
        ASSERT_EQ(
            mknod(t.named.c_str(), S_IFCHR | 0666, makedev(1, c.kind == Kind::null_device ? 3 : 7)),
            0)
            << std::strerror(errno);
        break;
      case Kind::fifo:
        t.receiver = Receiver::fifo(t.named);
        ASSERT_TRUE(t.receiver) << std::strerror(errno);
        break;
      case Kind::socket:
        t.receiver = Receiver::socket(t.named);
        ASSERT_TRUE(t.receiver) << std::strerror(errno);
        break;
      case Kind::directory:
        fs::create_directories(t.named / "inside");
        break;
      case Kind::read_only_dir:
        fs::create_directories(dir / "locked");
        t.named = t.landing = dir / "locked" / o.file;
        break;
      case Kind::name_too_long: {
        const std::string file = o.file;
        const std::string ext = file.substr(file.find('.'));
        t.named = t.landing = dir / (std::string(255 - ext.size(), 'n') + ext);
        break;
      }
    }
    lstat(t.named.c_str(), &t.before);
    env[o.variable] = t.named.string();
    targets.push_back(std::move(t));
  }
  std::unique_ptr<Tmpfs> locked;
  if (c.kind == Kind::read_only_dir) {
    if (geteuid() == 0) {
      // Root writes into any directory its mode forbids: a read-only mount.
      locked = std::make_unique<Tmpfs>(dir / "locked", "size=64k", MS_RDONLY);
      ASSERT_TRUE(locked->mounted()) << locked->error();
    } else {
      fs::permissions(dir / "locked", fs::perms(0555));
    }
  }
  if (c.kind == Kind::full_disk) fill_up(dir);

  const RunResult r = run_pebble(env);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.err;

  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Output& o = kOutputs[i];
    Target& t = targets[i];
    SCOPED_TRACE(o.variable);
    struct stat after {};
    const bool there = lstat(t.named.c_str(), &after) == 0;
    switch (c.outcome) {
      case Outcome::replaced: {
        ASSERT_TRUE(there);
        if (c.kind == Kind::link || c.kind == Kind::dangling_link) {
          ASSERT_TRUE(S_ISLNK(after.st_mode)) << "the link is kept";
          EXPECT_EQ(fs::read_symlink(t.named), fs::path("real") / o.file);
        }
        struct stat landed {};
        ASSERT_EQ(lstat(t.landing.c_str(), &landed), 0);
        ASSERT_TRUE(S_ISREG(landed.st_mode));
        EXPECT_TRUE(o.holds(t.landing, &why)) << why;
        // A replaced file keeps its mode; a new one gets the umask's.
        const mode_t expected = c.kind == Kind::regular ? 0640
                                : c.kind == Kind::link  ? 0604
                                                        : (0666 & ~umask_now());
        EXPECT_EQ(landed.st_mode & 0777, expected);
        break;
      }
      case Outcome::through: {
        ASSERT_TRUE(there);
        EXPECT_EQ(after.st_mode & S_IFMT, t.before.st_mode & S_IFMT) << "still what it was";
        EXPECT_EQ(after.st_rdev, t.before.st_rdev);
        EXPECT_EQ(after.st_ino, t.before.st_ino) << "never replaced";
        if (t.receiver) {
          const fs::path copy = temp_dir("received") / o.file;
          std::ofstream(copy, std::ios::binary) << t.receiver->received();
          EXPECT_TRUE(o.holds(copy, &why)) << why;
          fs::remove_all(copy.parent_path());
        }
        break;
      }
      case Outcome::unchanged:
        ASSERT_TRUE(there);
        EXPECT_EQ(after.st_mode, t.before.st_mode);
        EXPECT_EQ(after.st_ino, t.before.st_ino);
        EXPECT_EQ(after.st_rdev, t.before.st_rdev);
        if (S_ISREG(after.st_mode)) {
          EXPECT_EQ(read_file(t.named), kOld);
        }
        EXPECT_NE(r.err.find(std::string(o.variable) + " not written: " + t.named.string() + ": " +
                             c.message),
                  std::string::npos)
            << r.err;
        break;
      case Outcome::refused:
        EXPECT_EQ(there, t.before.st_mode != 0);
        if (c.kind == Kind::directory) {
          EXPECT_TRUE(fs::is_directory(t.named / "inside"));
        }
        break;
    }
  }
  if (c.outcome == Outcome::refused) {
    // The first output setting read is named, with the reason, on one line.
    EXPECT_NE(r.err.find("VGA16_CONSOLE"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  if (c.kind == Kind::planted_links) {
    EXPECT_EQ(read_file(victim), kOld);
    for (const std::string& name : planted) EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
  }
  // No temporary file is left behind, whatever happened.
  const std::vector<std::string> left = partial_files(dir);
  EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), planted);
  locked.reset();
  tmpfs.reset();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Table, OutputTarget, ::testing::ValuesIn(kTargets),
                         vga16::testing::NamedCase());

// A name of the run's own standard output or error (a link to /proc/self/fd/N
// as /dev/stdout is, made here in a directory of the test's own) writes to
// that descriptor, beside what else the run writes there; the link stays.
TEST(OwnDescriptors, NamingOneWritesToIt) {
  const fs::path dir = temp_dir("own");
  fs::create_symlink("/proc/self/fd/1", dir / "stdout");
  fs::create_symlink("/proc/self/fd/2", dir / "stderr");
  const RunResult r = run_program("gridmin", {{"VGA16_VIDEO", "headless"},
                                              {"VGA16_SPEED", "fast"},
                                              {"VGA16_TRACE", (dir / "stdout").string()},
                                              {"VGA16_CONSOLE", (dir / "stderr").string()}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("0.000 WriteLn \"min f= \""), std::string::npos) << "the trace";
  EXPECT_NE(r.out.find("min f= 0.0000000pri x1= 1.00000"), std::string::npos) << "the console";
  EXPECT_NE(r.err.find("\nmin f= 0.0000000pri x1= 1.00000"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir / "stdout"));
  EXPECT_TRUE(fs::is_symlink(dir / "stderr"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  fs::remove_all(dir);
}

// ---- While the run goes on -------------------------------------------------------------

// A target taken by a directory, or its directory removed, while the
// program runs (after the settings were checked): the file cannot be put in
// place; the run says so, exits with 74 and leaves no temporary file. The
// target is changed only once the recording's temporary file exists, which
// shows the program is running.
TEST(OutputDuringTheRun, ATargetTakenOrItsDirectoryRemovedIsReported) {
  for (const char* variable : {"VGA16_SNAPSHOT", "VGA16_RECORD"}) {
    for (const bool remove_directory : {false, true}) {
      SCOPED_TRACE(std::string(variable) + (remove_directory ? ", directory removed" : ", taken"));
      const bool snapshot = std::string(variable) == "VGA16_SNAPSHOT";
      const fs::path dir = temp_dir("taken");
      const fs::path recordings = snapshot ? temp_dir("taken-recording") : dir;
      const fs::path target = dir / (snapshot ? "s.png" : "r.gif");
      std::map<std::string, std::string> settings = {
          {"VGA16_VIDEO", "headless"}, {"VGA16_SPEED", "fast"}, {variable, target.string()}};
      if (snapshot) settings["VGA16_RECORD"] = (recordings / "r.gif").string();
      Process run(on_terminal({.program = "pebble", .env = settings}));
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (partial_files(recordings).empty() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ASSERT_FALSE(partial_files(recordings).empty()) << "the recording never started";
      if (remove_directory) {
        fs::remove_all(dir);
      } else {
        fs::create_directories(target / "inside");
      }
      run.type(" ");  // it waits for a key
      const RunResult r = run.finish(30);
      ASSERT_FALSE(r.timed_out);
      EXPECT_EQ(r.exit_code, 74);
      EXPECT_NE(r.out.find(std::string(variable) + " not written: " + target.string()),
                std::string::npos)
          << r.out;
      if (remove_directory) {
        EXPECT_FALSE(fs::exists(dir));
      } else {
        EXPECT_TRUE(fs::is_directory(target / "inside"));
        EXPECT_TRUE(partial_files(dir).empty());
      }
      EXPECT_TRUE(run.terminal_mode_restored());
      fs::remove_all(dir);
      if (snapshot) fs::remove_all(recordings);
    }
  }
}

// Two runs writing one trace: one (pebble) starts first and waits for a
// key while another (gridmin, whose trace is twice as long) runs to its end;
// then the first ends. The target holds the last one's trace, whole: none of
// the other's lines, no line broken.
TEST(OutputDuringTheRun, OfTwoRunsWritingOneTargetTheLastWinsWhole) {
  const fs::path dir = temp_dir("two");
  const fs::path trace = dir / "t.txt";
  Process first(on_terminal({.program = "pebble",
                             .env = {{"VGA16_VIDEO", "headless"},
                                     {"VGA16_SPEED", "fast"},
                                     {"VGA16_TRACE", trace.string()}}}));
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (partial_files(dir).empty() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_FALSE(partial_files(dir).empty()) << "the first run never started its trace";
  const RunResult second = run_program(
      "gridmin",
      {{"VGA16_VIDEO", "headless"}, {"VGA16_SPEED", "fast"}, {"VGA16_TRACE", trace.string()}});
  EXPECT_EQ(second.exit_code, 0) << second.err;
  EXPECT_NE(read_file(trace).find(" WriteLn "), std::string::npos) << "the second run's trace";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // pebble is drawn and waits
  first.type(" ");
  const RunResult first_result = first.finish(30);
  EXPECT_EQ(first_result.exit_code, 0) << first_result.out;
  ASSERT_FALSE(first_result.timed_out);
  const std::string text = read_file(trace);
  EXPECT_EQ(text.find(" WriteLn "), std::string::npos) << "a line of the second run";
  EXPECT_NE(text.find(" InitGraph 0 0 "), std::string::npos);
  EXPECT_TRUE(text.ends_with(" ReadKey = 32\n")) << text.substr(text.size() - 80);
  const std::regex trace_line(R"([0-9]+\.[0-9]{3} [A-Za-z]+( .*)?)");
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    ASSERT_TRUE(std::regex_match(line, trace_line)) << line;
  EXPECT_TRUE(partial_files(dir).empty());
  fs::remove_all(dir);
}

// A signal while the outputs are completed ends the run at once (here the
// snapshot waits for a reader of its FIFO that never comes): exit code
// 128 + the signal, and the trace, not yet in place, is not left half
// written nor as a temporary file.
TEST(OutputDuringTheRun, ASignalWhileTheOutputsAreCompletedEndsTheRunAtOnce) {
  const fs::path dir = temp_dir("finishing");
  const fs::path fifo = dir / "s.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  Process run(on_terminal({.program = "pebble",
                           .env = {{"VGA16_VIDEO", "headless"},
                                   {"VGA16_SPEED", "fast"},
                                   {"VGA16_UNTIL", "1s"},
                                   {"VGA16_SNAPSHOT", fifo.string()},
                                   {"VGA16_TRACE", (dir / "t.txt").string()}}}));
  // The stop time is reached at once; then the snapshot's open waits.
  ASSERT_NE(run.wait_for_output("stopped", 0, 20000), std::string::npos) << run.out();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_FALSE(partial_files(dir).empty()) << "the trace is not being completed";
  const auto sent = std::chrono::steady_clock::now();
  run.signal(SIGTERM);
  const RunResult r = run.finish(10);
  ASSERT_FALSE(r.timed_out) << "the signal did not end the run";
  EXPECT_EQ(r.exit_code, 128 + SIGTERM);
  EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(2));
  EXPECT_FALSE(fs::exists(dir / "t.txt"));
  EXPECT_TRUE(partial_files(dir).empty());
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(run.terminal_mode_restored());
  fs::remove_all(dir);
}

// ---- Closed standard descriptors ----------------------------------------------------------

// With standard output or standard error closed, the trace does not take
// its descriptor: it holds trace lines only, never the console's text nor
// the run's notes.
TEST(ClosedDescriptors, NeverLetTheTraceTakeTheirPlace) {
  const std::regex trace_line(R"([0-9]+\.[0-9]{3} [A-Za-z]+( .*)?)");
  for (const bool close_stderr : {false, true}) {
    SCOPED_TRACE(close_stderr ? "2>&-" : ">&-");
    const fs::path dir = temp_dir("closed");
    const fs::path trace = dir / "t.txt";
    const RunResult r = run({.program = "gridmin",
                             .env = {{"VGA16_VIDEO", "headless"},
                                     {"VGA16_SPEED", "fast"},
                                     {"VGA16_TRACE", trace.string()},
                                     {"VGA16_CONSOLE", (dir / "c.txt").string()}},
                             .out = close_stderr ? Stream::pipe : Stream::closed,
                             .err = close_stderr ? Stream::closed : Stream::pipe});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    ASSERT_TRUE(fs::exists(trace)) << r.err;
    std::istringstream lines(read_file(trace));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
      ASSERT_TRUE(std::regex_match(line, trace_line)) << "line " << count + 1 << ": " << line;
    EXPECT_GT(count, 10);
    // What the console showed is in the console file all the same.
    EXPECT_NE(read_file(dir / "c.txt").find("min f="), std::string::npos);
    if (!close_stderr) {
      EXPECT_NE(r.err.find("input ended"), std::string::npos) << r.err;
    }
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace vga16::testing
