// Runs a piece of code as a program's main block, the way the platform's
// main runs one: in a child process of its own (so every run starts from a
// fresh platform, seed 0 and clock 0), with the settings read from the given
// environment, standard input from a pipe or a pseudo-terminal, and the one
// way out that completes every output. The parent sees what a person would:
// exit code, standard output and standard error.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "run/main_block.hpp"

namespace vga16::testing {

struct BlockResult {
  int exit_code = -1;  // 128 + signal when killed
  std::string out, err;
  bool timed_out = false;
};

namespace detail {

// In the child: read the settings, run the block, leave by the way out.
[[noreturn]] inline void run_block_here(const std::map<std::string, std::string>& env,
                                        const std::function<void()>& block) {
  std::vector<std::string> strings;
  for (const auto& [name, value] : env) strings.push_back(name + "=" + value);
  std::vector<char*> environment;
  for (auto& s : strings) environment.push_back(s.data());
  environment.push_back(nullptr);
  const int code = run::run_main_block(environment.data(), {.main_block = block});
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(code);
}

inline int wait_for_exit(pid_t pid, bool* timed_out, int timeout_s) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      *timed_out = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    usleep(1000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace detail

// Standard input is a pipe holding `input`, closed after it.
inline BlockResult run_block(const std::map<std::string, std::string>& env,
                             const std::function<void()>& block, const std::string& input = "",
                             int timeout_s = 30) {
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe");
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    detail::run_block_here(env, block);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  signal(SIGPIPE, SIG_IGN);
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
    // The block may end before it reads; what it did not read is lost.
  }
  close(in[1]);
  BlockResult r;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  bool out_open = true, err_open = true;
  while ((out_open || err_open) && std::chrono::steady_clock::now() < deadline) {
    std::vector<pollfd> fds;
    if (out_open) fds.push_back({out[0], POLLIN, 0});
    if (err_open) fds.push_back({err[0], POLLIN, 0});
    poll(fds.data(), fds.size(), 100);
    for (auto& p : fds) {
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[65536];
      ssize_t n = read(p.fd, buf, sizeof buf);
      if (n > 0)
        (p.fd == out[0] ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
      else
        (p.fd == out[0] ? out_open : err_open) = false;
    }
  }
  close(out[0]);
  close(err[0]);
  r.exit_code = detail::wait_for_exit(pid, &r.timed_out, 1);
  return r;
}

namespace detail {

// In the child that owns the terminal: a shell with one job. The job, the
// block, gets a process group of its own and the terminal. When it stops
// (Ctrl+Z), the shell takes the terminal back, writes "[1]+ Stopped" on it
// and reads lines in whatever mode the job left the terminal in, until
// "fg": then the job has the terminal again and is continued. The shell
// ends with the job's exit code.
[[noreturn]] inline void run_block_as_shell_job(const std::map<std::string, std::string>& env,
                                                const std::function<void()>& block) {
  signal(SIGTTOU, SIG_IGN);  // a shell hands the terminal around from the background
  const pid_t job = fork();
  if (job < 0) _exit(120);
  if (job == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // no job left behind when the test kills the shell
    setpgid(0, 0);
    tcsetpgrp(0, getpid());
    signal(SIGTTOU, SIG_DFL);
    run_block_here(env, block);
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
    // A terminal left raw gives no line ends (Enter stays a CR) and reads
    // return at once with nothing: the shell then never sees "fg".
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

// A block running on a pseudo-terminal: its standard input, output and
// error are the terminal, the parent holds the other side. As a shell's
// job, the block runs under detail::run_block_as_shell_job, so that Ctrl+Z
// really stops it: the process group of a session's leader has no shell to
// continue it, and the system never stops it for Ctrl+Z.
class TerminalBlock {
 public:
  TerminalBlock(const std::map<std::string, std::string>& env, const std::function<void()>& block,
                bool as_shell_job = false) {
    std::fflush(stdout);
    std::fflush(stderr);
    winsize size{25, 80, 0, 0};
    char name[256] = {};
    pid_ = forkpty(&master_, name, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty");
    if (pid_ == 0) {
      if (as_shell_job) detail::run_block_as_shell_job(env, block);
      detail::run_block_here(env, block);
    }
    // Our own hold on the block's side keeps the terminal, and the mode the
    // block leaves it in, after the block has exited.
    slave_ = open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0) throw std::runtime_error("open terminal");
  }
  ~TerminalBlock() {
    if (!finished_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(slave_);
    close(master_);
  }
  TerminalBlock(const TerminalBlock&) = delete;
  TerminalBlock& operator=(const TerminalBlock&) = delete;

  // The terminal's mode, as the block set or left it.
  termios mode() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }
  // Waits until the block has put the terminal in raw mode; false on timeout.
  bool wait_for_raw_mode(int timeout_ms = 5000) {
    for (int waited = 0; waited < timeout_ms; waited += 5) {
      read_available();
      if (!(mode().c_lflag & ICANON)) return true;
      usleep(5000);
    }
    return false;
  }
  void type(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("write to terminal");
  }
  void signal(int sig) { kill(pid_, sig); }
  // Waits for the block to end, collecting what it wrote; the exit code.
  int finish(int timeout_s = 10) {
    bool timed_out = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      read_available();
      if (std::chrono::steady_clock::now() > deadline) {
        timed_out = true;
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      usleep(2000);
    }
    finished_ = true;
    read_available();
    if (timed_out) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // Everything the block wrote to the terminal so far.
  const std::string& output() {
    read_available();
    return output_;
  }
  // Waits until the output from `from` on holds `text`; its position, or
  // npos on timeout.
  std::size_t wait_for_output(const std::string& text, std::size_t from = 0,
                              int timeout_ms = 5000) {
    for (int waited = 0; waited < timeout_ms; waited += 5) {
      read_available();
      if (auto at = output_.find(text, from); at != std::string::npos) return at;
      usleep(5000);
    }
    return std::string::npos;
  }

 private:
  void read_available() {
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return;
      char buf[4096];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return;
      output_.append(buf, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int master_ = -1, slave_ = -1;
  bool finished_ = false;
  std::string output_;
};

}  // namespace vga16::testing
