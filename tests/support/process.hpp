// The one way the tests start a process: a built program (or any executable, or a piece of
// code in a forked child) with its environment, each of its three standard descriptors in a
// chosen state, a terminal of its own when asked, and a time limit. A thread of the test
// collects what it writes while it runs, so that a test can wait for a text, type, send
// signals, and then take its exit code and output.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vga16::testing {

inline std::filesystem::path bin_dir() {
  return VGA16_BIN_DIR;
}

// What one of the child's standard descriptors is.
enum class Stream {
  pipe,         // input: a pipe given Launch::input, then closed; output: collected by the test
  open_pipe,    // input: a pipe that stays open, written by Process::type
  closed,       // no descriptor at all
  broken_pipe,  // a pipe whose other end is closed before the child starts
  dev_null,     // /dev/null
  dev_full,     // /dev/full: every write fails with "no space left"
  terminal,     // the run's pseudo-terminal; the test holds its other side
};

using Environment = std::map<std::string, std::string>;

// The environment of every child: PATH, HOME and the sanitizers' options from the test's own,
// then `settings`. A run with a display (DISPLAY or SDL_VIDEODRIVER set) is not checked for
// leaks: SDL and the libraries it loads keep allocations to the end of the process, which the
// leak checker would count against it. Headless runs are still checked.
inline std::vector<std::string> child_environment(const Environment& settings) {
  std::vector<std::string> strings;
  for (const char* keep : {"PATH", "HOME", "UBSAN_OPTIONS"})
    if (const char* v = std::getenv(keep)) strings.push_back(std::string(keep) + "=" + v);
  std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  if (settings.count("DISPLAY") || settings.count("SDL_VIDEODRIVER"))
    asan += std::string(asan.empty() ? "" : ":") + "detect_leaks=0";
  if (!asan.empty()) strings.push_back("ASAN_OPTIONS=" + asan);
  for (const auto& [name, value] : settings) strings.push_back(name + "=" + value);
  return strings;
}

struct Launch {
  std::string program;  // bin/<program>; a path with a slash is taken as it is
  std::vector<std::string> args;
  Environment env;  // added to child_environment's
  // When set, this runs in the forked child instead of a program; it returns the exit code.
  std::function<int()> code;
  std::string input;  // standard input's bytes, for Stream::pipe
  Stream in = Stream::pipe, out = Stream::pipe, err = Stream::pipe;
  // On the terminal as a shell's one job: the shell gives the job a process group of its own
  // and the terminal; when the job stops (Ctrl+Z) the shell takes the terminal back, writes
  // "[1]+ Stopped" and reads lines in whatever mode the job left it, until "fg" continues the
  // job. The process group of a session's leader has no shell, and Ctrl+Z never stops it.
  bool shell_job = false;
  std::filesystem::path cwd;    // the child's working directory, when given
  long address_space_mb = 0;    // a limit on the child's memory, when > 0
  bool ends_with_test = false;  // SIGTERM to the child when the test's process ends
  double timeout_s = 120;       // run() kills the child past this
};

struct RunResult {
  int exit_code = -1;  // 128 + signal when killed
  std::string out, err;
  bool timed_out = false;
};

// The launch with all three standard descriptors on the run's terminal.
inline Launch on_terminal(Launch launch) {
  launch.in = launch.out = launch.err = Stream::terminal;
  return launch;
}

namespace detail {

// A descriptor that the next exec closes.
inline int cloexec(int fd) {
  if (fd >= 0) fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

// The shell of Launch::shell_job, in the child that owns the terminal; `job` runs the job.
[[noreturn]] inline void run_as_shell_job(const std::function<void()>& job_body) {
  signal(SIGTTOU, SIG_IGN);  // a shell hands the terminal around from the background
  const pid_t job = fork();
  if (job < 0) _exit(120);
  if (job == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // no job left behind when the test kills the shell
    setpgid(0, 0);
    tcsetpgrp(0, getpid());
    signal(SIGTTOU, SIG_DFL);
    job_body();
  }
  setpgid(job, job);
  tcsetpgrp(0, job);
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) < 0) _exit(121);
    if (!WIFSTOPPED(status))
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    tcsetpgrp(0, getpgrp());
    const char stopped[] = "\r\n[1]+ Stopped\r\n";
    if (write(1, stopped, sizeof stopped - 1) < 0) _exit(122);
    // A terminal left raw gives no line ends (Enter stays a CR) and reads return at once with
    // nothing: the shell then never sees "fg".
    std::string line;
    for (;;) {
      char c = 0;
      const ssize_t n = read(0, &c, 1);
      if (n <= 0) {
        usleep(1000);
        continue;
      }
      if (c != '\n') {
        line += c;
      } else if (line == "fg") {
        break;
      } else {
        line.clear();
      }
    }
    tcsetpgrp(0, job);
    kill(-job, SIGCONT);
  }
}

}  // namespace detail

// One child process, started by the constructor; killed by the destructor if still running.
class Process {
 public:
  explicit Process(const Launch& launch) : launch_(launch) {
    ::signal(SIGPIPE, SIG_IGN);  // the test writes to pipes whose reader may be gone
    const bool terminal = launch.in == Stream::terminal || launch.out == Stream::terminal ||
                          launch.err == Stream::terminal;
    if (terminal) {
      winsize size{25, 80, 0, 0};
      if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("openpty");
      detail::cloexec(master_);
      detail::cloexec(slave_);
      tcgetattr(slave_, &mode_before_);
    }
    // The child's side of each standard descriptor (-1: closed) and the test's side.
    const Stream streams[3] = {launch.in, launch.out, launch.err};
    int child_fd[3] = {-1, -1, -1};
    int test_fd[3] = {-1, -1, -1};
    for (int i = 0; i < 3; ++i) {
      switch (streams[i]) {
        case Stream::pipe:
        case Stream::open_pipe:
        case Stream::broken_pipe: {
          int fds[2];
          if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
          child_fd[i] = i == 0 ? fds[0] : fds[1];
          test_fd[i] = i == 0 ? fds[1] : fds[0];
          if (streams[i] == Stream::broken_pipe) {
            close(test_fd[i]);  // nobody writes (or reads) the other end
            test_fd[i] = -1;
          }
          break;
        }
        case Stream::closed:
          break;
        case Stream::dev_null:
          child_fd[i] = open("/dev/null", (i == 0 ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
          break;
        case Stream::dev_full:
          child_fd[i] = open("/dev/full", (i == 0 ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
          break;
        case Stream::terminal:
          child_fd[i] = slave_;
          break;
      }
    }
    // Everything the child needs is made before the fork.
    std::string path = launch.program.find('/') != std::string::npos
                           ? launch.program
                           : (bin_dir() / launch.program).string();
    std::vector<std::string> env_strings = child_environment(launch.env);
    std::vector<char*> envp;
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> arg_strings = launch.args;
    std::vector<char*> argv = {path.data()};
    for (auto& a : arg_strings) argv.push_back(a.data());
    argv.push_back(nullptr);
    const rlim_t limit_bytes = static_cast<rlim_t>(launch.address_space_mb) << 20;

    std::fflush(stdout);
    std::fflush(stderr);
    started_ = std::chrono::steady_clock::now();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      ::signal(SIGPIPE, SIG_DFL);  // as a shell would start it
      if (launch.ends_with_test) prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (launch.address_space_mb > 0) {
        rlimit limit{limit_bytes, limit_bytes};
        setrlimit(RLIMIT_AS, &limit);
      }
      if (terminal) {
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
      }
      // The sources are all above 2 (the test's own 0-2 are open), so none is overwritten.
      for (int i = 0; i < 3; ++i)
        if (child_fd[i] >= 0) dup2(child_fd[i], i);
      for (int i = 0; i < 3; ++i)
        if (child_fd[i] < 0) close(i);
      // A forked piece of code runs on without an exec: the other sides must go, or its input
      // would never end.
      for (int fd : {test_fd[0], test_fd[1], test_fd[2], child_fd[0], child_fd[1], child_fd[2],
                     master_, slave_})
        if (fd > 2) close(fd);
      if (!launch.cwd.empty() && chdir(launch.cwd.c_str()) != 0) _exit(126);
      auto body = [&] {
        if (launch.code) {
          const int code = launch.code();
          std::fflush(stdout);
          std::fflush(stderr);
          _exit(code);
        }
        execve(path.c_str(), argv.data(), envp.data());
        _exit(127);
      };
      if (launch.shell_job) detail::run_as_shell_job(body);
      body();
    }
    for (int i = 0; i < 3; ++i)
      if (child_fd[i] >= 0 && child_fd[i] != slave_) close(child_fd[i]);
    input_ = test_fd[0];
    out_fd_ = test_fd[1];
    err_fd_ = test_fd[2];
    if (launch.in == Stream::pipe && launch.input.empty()) close_input();
    start_pump();
  }

  ~Process() {
    if (exit_code_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    stop_pump();
    for (int fd : {input_.load(), out_fd_.load(), err_fd_.load(), master_, slave_})
      if (fd >= 0) close(fd);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Types bytes into standard input: the terminal when it is one (where ^C reaches the child as
  // SIGINT while the terminal makes signals), otherwise the open pipe.
  void type(std::string_view bytes) {
    const int fd = launch_.in == Stream::terminal ? master_ : input_.load();
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("cannot type into the child's input");
  }
  void signal(int sig) { kill(pid_, sig); }
  // The terminal goes away (its window is closed): the test's side of it closes.
  void hang_up() {
    stop_pump();
    if (master_ >= 0) close(master_);
    master_ = -1;
    start_pump();
  }

  // The exit code (128 + signal when killed), or -1 while it has not ended within timeout_s.
  // Once it has ended, what it wrote has all been collected.
  int wait(double timeout_s) {
    const auto deadline = after(timeout_s);
    while (exit_code_ < 0) {
      int status = 0;
      if (wait4(pid_, &status, WNOHANG, &usage_) == pid_) {
        ended_ = std::chrono::steady_clock::now();
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        collect_the_rest();
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return exit_code_;
  }
  // Waits for the end; past timeout_s the child is killed (and the result says so).
  RunResult finish(double timeout_s) {
    RunResult r;
    if (wait(timeout_s) < 0) {
      r.timed_out = true;
      kill(pid_, SIGKILL);
      wait(60);
    }
    r.exit_code = exit_code_;
    r.out = out();
    r.err = err();
    return r;
  }

  // Standard output so far (what the terminal shows when it is the terminal), standard error.
  std::string out() {
    std::lock_guard<std::mutex> lock(mutex_);
    return launch_.out == Stream::terminal ? terminal_ : out_;
  }
  std::string err() {
    std::lock_guard<std::mutex> lock(mutex_);
    return launch_.err == Stream::terminal ? terminal_ : err_;
  }
  // Waits until standard output from `from` on holds `text`; its position, or npos on timeout.
  std::size_t wait_for_output(const std::string& text, std::size_t from = 0,
                              int timeout_ms = 5000) {
    const auto deadline = after(timeout_ms / 1000.0);
    do {
      if (auto at = out().find(text, from); at != std::string::npos) return at;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::string::npos;
  }

  // The terminal's mode, as the child set or left it (the test's hold on the terminal keeps it
  // after the child has gone).
  termios terminal_mode() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }
  // Waits until the child has put the terminal in raw mode; false on timeout.
  bool wait_for_raw_mode(int timeout_ms = 5000) {
    for (int waited = 0; waited < timeout_ms; waited += 5) {
      if (!(terminal_mode().c_lflag & ICANON)) return true;
      usleep(5000);
    }
    return false;
  }
  // The terminal's mode now against its mode before the child started.
  bool terminal_mode_restored() const {
    const termios now = terminal_mode();
    return now.c_lflag == mode_before_.c_lflag && now.c_iflag == mode_before_.c_iflag &&
           now.c_oflag == mode_before_.c_oflag && now.c_cc[VMIN] == mode_before_.c_cc[VMIN] &&
           now.c_cc[VTIME] == mode_before_.c_cc[VTIME];
  }

  // Once it has ended: its time from start to end, and the processor time it used.
  double real_seconds() const { return std::chrono::duration<double>(ended_ - started_).count(); }
  double cpu_seconds() const {
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage_.ru_utime) + seconds(usage_.ru_stime);
  }

 private:
  static std::chrono::steady_clock::time_point after(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(seconds));
  }

  void close_input() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }

  // The thread that writes Launch::input and reads the pipes and the terminal.
  void start_pump() {
    stop_ = false;
    pump_ = std::thread([this] { pump(); });
  }
  void stop_pump() {
    stop_ = true;
    if (pump_.joinable()) pump_.join();
  }
  void pump() {
    std::size_t written = 0;
    if (launch_.in == Stream::pipe && input_ >= 0) fcntl(input_, F_SETFL, O_NONBLOCK);
    while (!stop_) {
      std::vector<pollfd> fds;
      if (launch_.in == Stream::pipe && input_ >= 0) fds.push_back({input_, POLLOUT, 0});
      for (int fd : {out_fd_.load(), err_fd_.load(), master_})
        if (fd >= 0) fds.push_back({fd, POLLIN, 0});
      if (fds.empty()) return;
      if (poll(fds.data(), fds.size(), 20) <= 0) continue;
      for (const pollfd& p : fds) {
        if (!p.revents) continue;
        if (p.fd == input_) {
          const ssize_t n =
              write(input_, launch_.input.data() + written, launch_.input.size() - written);
          if (n > 0) written += static_cast<std::size_t>(n);
          // Written whole, or the child has gone without reading it all.
          if (n < 0 || written == launch_.input.size()) close_input();
          continue;
        }
        char buf[65536];
        const ssize_t n = read(p.fd, buf, sizeof buf);
        if (n <= 0) {
          if (p.fd == master_) continue;  // the test's hold on the terminal keeps it open
          close(p.fd);
          if (p.fd == out_fd_)
            out_fd_ = -1;
          else
            err_fd_ = -1;
          continue;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        (p.fd == out_fd_   ? out_
         : p.fd == err_fd_ ? err_
                           : terminal_)
            .append(buf, static_cast<std::size_t>(n));
      }
    }
  }
  // After the end: the pipes to their end (a child of the child may still hold them: not for
  // ever), then what the terminal still holds.
  void collect_the_rest() {
    const auto deadline = after(10);
    while ((out_fd_ >= 0 || err_fd_ >= 0) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop_pump();
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (master_ < 0 || poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
      char buf[65536];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      std::lock_guard<std::mutex> lock(mutex_);
      terminal_.append(buf, static_cast<std::size_t>(n));
    }
  }

  Launch launch_;
  pid_t pid_ = -1;
  std::atomic<int> input_ = -1, out_fd_ = -1, err_fd_ = -1;  // the test's sides of the pipes
  int master_ = -1, slave_ = -1;                             // the terminal's two sides
  termios mode_before_{};
  std::thread pump_;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::string out_, err_, terminal_;
  int exit_code_ = -1;
  std::chrono::steady_clock::time_point started_, ended_;
  rusage usage_{};
};

// The executable of that name found on PATH, as a shell finds it; empty when there is none.
inline std::string on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// Runs the child to its end (killed past launch.timeout_s).
inline RunResult run(const Launch& launch) {
  Process child(launch);
  return child.finish(launch.timeout_s);
}

// The common case: bin/<program> with these settings, `input` on standard input.
inline RunResult run_program(const std::string& program, const Environment& env,
                             const std::string& input = "", double timeout_s = 120,
                             const std::vector<std::string>& args = {}) {
  return run(
      {.program = program, .args = args, .env = env, .input = input, .timeout_s = timeout_s});
}

// A command line run by /bin/sh, standard input /dev/null.
inline RunResult run_shell(const std::string& command, double timeout_s = 300) {
  return run({.program = "/bin/sh",
              .args = {"-c", command},
              .in = Stream::dev_null,
              .timeout_s = timeout_s});
}

}  // namespace vga16::testing
