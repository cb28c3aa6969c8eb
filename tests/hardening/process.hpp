// Running a built program with its standard input and output in states that
// run_program cannot make (closed, a pipe whose reader is gone, /dev/full,
// a terminal), and checking the files it leaves behind.
#pragma once

#include <fcntl.h>
#include <gif_lib.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/program_run.hpp"

namespace vga16::testing {

// What a descriptor of the child is.
enum class Stream {
  pipe,         // read (or written) by the test
  closed,       // no descriptor at all
  broken_pipe,  // a pipe whose other end is closed before the program starts
  dev_full,     // /dev/full: every write fails with "no space left"
};

struct Launch {
  std::string program;
  std::map<std::string, std::string> env;
  std::string input;  // for Stream::pipe
  Stream in = Stream::pipe, out = Stream::pipe;
  int timeout_s = 60;
  bool err_closed = false;    // standard error closed instead of read by the test
  long address_space_mb = 0;  // a limit on the child's memory when > 0
};

inline std::vector<std::string> environment_of(const std::map<std::string, std::string>& env) {
  std::vector<std::string> strings;
  for (const char* keep : {"PATH", "HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* v = std::getenv(keep)) strings.push_back(std::string(keep) + "=" + v);
  for (const auto& [k, v] : env) strings.push_back(k + "=" + v);
  return strings;
}

[[noreturn]] inline void exec_program(const std::string& program,
                                      std::vector<std::string> env_strings) {
  std::string path = (bin_dir() / program).string();
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  char* argv[] = {path.data(), nullptr};
  execve(path.c_str(), argv, envp.data());
  _exit(127);
}

// Waits for the child until the deadline; kills it past the deadline.
inline int wait_exit_code(pid_t pid, std::chrono::steady_clock::time_point deadline,
                          bool* timed_out) {
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      *timed_out = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads fd until it closes or the deadline passes.
inline std::string drain(int fd, std::chrono::steady_clock::time_point deadline) {
  std::string text;
  char buf[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::min<long long>(left, 200))) <= 0) continue;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  return text;
}

// Runs a program with the streams of `launch`; standard error is always
// read by the test. Standard input given as a pipe gets launch.input and is
// then closed.
inline RunResult launch_program(const Launch& launch) {
  int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1}, err_pipe[2];
  if (pipe(err_pipe)) throw std::runtime_error("pipe");
  if (launch.in == Stream::pipe || launch.in == Stream::broken_pipe) {
    if (pipe(in_pipe)) throw std::runtime_error("pipe");
  }
  if (launch.out == Stream::pipe || launch.out == Stream::broken_pipe) {
    if (pipe(out_pipe)) throw std::runtime_error("pipe");
  }
  if (launch.out == Stream::broken_pipe) {
    close(out_pipe[0]);  // nobody will ever read what the program writes
    out_pipe[0] = -1;
  }
  if (launch.in == Stream::broken_pipe) {
    close(in_pipe[1]);  // the writer is gone: the program reads the end at once
    in_pipe[1] = -1;
  }
  auto env_strings = environment_of(launch.env);
  signal(SIGPIPE, SIG_IGN);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);  // as a shell would start it
    if (launch.address_space_mb > 0) {
      const rlim_t bytes = static_cast<rlim_t>(launch.address_space_mb) << 20;
      rlimit limit{bytes, bytes};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (launch.err_closed) {
      close(2);
    } else {
      dup2(err_pipe[1], 2);
    }
    switch (launch.in) {
      case Stream::pipe:
      case Stream::broken_pipe:
        dup2(in_pipe[0], 0);
        break;
      case Stream::closed:
        close(0);
        break;
      case Stream::dev_full:
        dup2(open("/dev/full", O_RDONLY), 0);
        break;
    }
    switch (launch.out) {
      case Stream::pipe:
      case Stream::broken_pipe:
        dup2(out_pipe[1], 1);
        break;
      case Stream::closed:
        close(1);
        break;
      case Stream::dev_full:
        dup2(open("/dev/full", O_WRONLY), 1);
        break;
    }
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      if (fd > 2) close(fd);
    exec_program(launch.program, std::move(env_strings));
  }
  close(err_pipe[1]);
  if (in_pipe[0] >= 0) close(in_pipe[0]);
  if (out_pipe[1] >= 0) close(out_pipe[1]);
  if (in_pipe[1] >= 0) {
    // Small inputs only: the pipe takes them whole.
    if (!launch.input.empty() && write(in_pipe[1], launch.input.data(), launch.input.size()) < 0) {
      // The program may have ended already; its exit code tells.
    }
    close(in_pipe[1]);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(launch.timeout_s);
  RunResult r;
  std::thread out_reader;
  if (out_pipe[0] >= 0) out_reader = std::thread([&] { r.out = drain(out_pipe[0], deadline); });
  r.err = drain(err_pipe[0], deadline);
  if (out_reader.joinable()) out_reader.join();
  r.exit_code = wait_exit_code(pid, deadline, &r.timed_out);
  close(err_pipe[0]);
  if (out_pipe[0] >= 0) close(out_pipe[0]);
  return r;
}

// A program on a terminal of its own (a pseudo-terminal whose slave end the
// test keeps open, so that the terminal's mode can be read after the
// program has gone).
class TerminalRun {
 public:
  TerminalRun(const std::string& program, const std::map<std::string, std::string>& env) {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
      throw std::runtime_error("openpty");
    tcgetattr(slave_, &before_);
    auto env_strings = environment_of(env);
    pid_ = fork();
    if (pid_ == 0) {
      close(master_);
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      dup2(slave_, 0);
      dup2(slave_, 1);
      dup2(slave_, 2);
      if (slave_ > 2) close(slave_);
      exec_program(program, std::move(env_strings));
    }
    reader_ = std::thread([this] {
      char buf[4096];
      for (;;) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 100) < 0) break;
        if (stop_) break;
        if (!(p.revents & POLLIN)) continue;
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        output_.append(buf, static_cast<std::size_t>(n));
      }
    });
  }
  ~TerminalRun() {
    if (!finished_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    stop_reading();
    close(slave_);
  }

  // The terminal goes away (its window is closed): the master end closes.
  void hang_up() { stop_reading(); }

  // Types bytes as the keyboard would; ^C (3) reaches the program as SIGINT
  // while the terminal generates signals.
  void type(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) throw std::runtime_error("write");
  }
  void signal(int sig) { kill(pid_, sig); }
  // Waits until the output holds `text` (true) or the time is up.
  bool wait_for_output(const std::string& text, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
      if (output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  int wait_exit(int timeout_s, bool* timed_out) {
    finished_ = true;
    return wait_exit_code(pid_, std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s),
                          timed_out);
  }
  std::string output() {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
  }
  // The terminal's mode now against the mode before the program started.
  bool mode_restored() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now.c_lflag == before_.c_lflag && now.c_iflag == before_.c_iflag &&
           now.c_oflag == before_.c_oflag && now.c_cc[VMIN] == before_.c_cc[VMIN] &&
           now.c_cc[VTIME] == before_.c_cc[VTIME];
  }

 private:
  void stop_reading() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

  int master_ = -1, slave_ = -1;
  pid_t pid_ = -1;
  termios before_{};
  std::thread reader_;
  std::mutex mutex_;
  std::string output_;
  std::atomic<bool> stop_ = false;
  bool finished_ = false;
};

// True when the GIF decodes whole with giflib and is 640 x 480 with at
// least one frame; *why says what failed.
inline bool gif_decodes(const std::filesystem::path& p, std::string* why) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(p.c_str(), &error);
  if (!gif) {
    *why = std::string("cannot open: ") + GifErrorString(error);
    return false;
  }
  const bool slurped = DGifSlurp(gif) == GIF_OK;
  if (!slurped) *why = std::string("cannot decode: ") + GifErrorString(gif->Error);
  const bool sized = gif->SWidth == 640 && gif->SHeight == 480 && gif->ImageCount > 0;
  if (slurped && !sized) *why = "not 640 x 480 with a frame";
  DGifCloseFile(gif, &error);
  return slurped && sized;
}

inline bool png_decodes(const std::filesystem::path& p, std::string* why) {
  try {
    Snapshot s = read_snapshot(p);
    if (s.width == 640 && s.height == 480) return true;
    *why = "not 640 x 480";
  } catch (const std::exception& e) {
    *why = e.what();
  }
  return false;
}

// Files whose names hold ".partial": what a run may never leave behind.
inline std::vector<std::string> partial_files(const std::filesystem::path& dir) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".partial") != std::string::npos)
      found.push_back(e.path().filename().string());
  return found;
}

}  // namespace vga16::testing
