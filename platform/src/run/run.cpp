#include "run/run.hpp"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "files/output_file.hpp"

namespace vga16::run {
namespace {

std::vector<std::function<void()>>& finishers() {
  static std::vector<std::function<void()>> list;
  return list;
}

bool g_output_failed = false;
bool g_stopped_from_outside = false;
volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_finishing = 0;
timespec g_first_signal_at{};
void (*g_emergency_restore)() = nullptr;
void (*g_emergency_output_reset)() = nullptr;

// Seconds from the first stop signal to now (clock_gettime is safe in a handler).
double seconds_since_first_signal() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec - g_first_signal_at.tv_sec) +
         static_cast<double>(now.tv_nsec - g_first_signal_at.tv_nsec) / 1e9;
}

void say(const char* text) {
  std::size_t length = 0;
  while (text[length]) ++length;
  if (::write(2, text, length) < 0) {
    // Nowhere left to say it.
  }
}

extern "C" void on_stop_signal(int sig) {
  if (g_signal == 0) {
    clock_gettime(CLOCK_MONOTONIC, &g_first_signal_at);
    g_signal = sig;
    // The run ends at its next platform call, completing every output.
    if (!g_finishing) return;
  } else if (seconds_since_first_signal() < 1.0) {
    // A repeat of the first: the run has had less than a second to reach a
    // platform call, or to complete the outputs that signal asked for.
    return;
  }
  // A signal while the outputs are completed, or a later one while the run is
  // stuck outside the platform: leave at once. What is not yet in place is
  // removed, so that no output is left half-written.
  files::remove_temporary_files_now();
  say("vga16: stopped by a signal at once: outputs not yet complete are not written\n");
  if (g_emergency_output_reset) g_emergency_output_reset();
  if (g_emergency_restore) g_emergency_restore();
  _exit(128 + sig);
}

extern "C" void on_fatal_signal(int sig) {
  files::remove_temporary_files_now();
  if (g_emergency_output_reset) g_emergency_output_reset();
  if (g_emergency_restore) g_emergency_restore();
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void open_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is this one, the ones below being open.
    int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened < 0) {
      // No /dev/null (a bare chroot): a pipe stands in, read at its end or
      // refusing every write.
      int ends[2];
      if (::pipe(ends) != 0) continue;
      const bool read_end = fd == 0;
      ::close(ends[read_end ? 1 : 0]);
      opened = ends[read_end ? 0 : 1];
    }
    if (opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

void note(std::string_view line) {
  std::string text = "vga16: " + std::string(line) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void output_failed(std::string_view line) {
  note(line);
  g_output_failed = true;
}

bool any_output_failed() {
  return g_output_failed;
}

void mark_stopped_from_outside() {
  g_stopped_from_outside = true;
}

bool stopped_from_outside() {
  return g_stopped_from_outside;
}

void add_finisher(std::function<void()> finisher) {
  finishers().push_back(std::move(finisher));
}

bool finishing() {
  return g_finishing != 0;
}

void run_finishers() {
  g_finishing = 1;
  auto& list = finishers();
  while (!list.empty()) {
    auto f = std::move(list.back());
    list.pop_back();
    f();
  }
}

int pending_signal() {
  return g_signal;
}

void install_signal_handlers() {
  struct sigaction sa {};
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &sa, nullptr);
  struct sigaction fatal {};
  fatal.sa_handler = on_fatal_signal;
  sigemptyset(&fatal.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &fatal, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

void set_emergency_restore(void (*restore)()) {
  g_emergency_restore = restore;
}

void set_emergency_output_reset(void (*reset)()) {
  g_emergency_output_reset = reset;
}

void reset_output_now() {
  if (g_emergency_output_reset) g_emergency_output_reset();
}

}  // namespace vga16::run
