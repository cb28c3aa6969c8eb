#include "run/run.hpp"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace vga16::run {
namespace {

std::vector<std::function<void()>>& finishers() {
  static std::vector<std::function<void()>> list;
  return list;
}

volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_finishing = 0;
timespec g_first_signal_at{};
void (*g_emergency_restore)() = nullptr;

// Seconds from the first stop signal to now (clock_gettime is safe in a handler).
double seconds_since_first_signal() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec - g_first_signal_at.tv_sec) +
         static_cast<double>(now.tv_nsec - g_first_signal_at.tv_nsec) / 1e9;
}

extern "C" void on_stop_signal(int sig) {
  if (g_signal == 0) {
    clock_gettime(CLOCK_MONOTONIC, &g_first_signal_at);
    g_signal = sig;
    return;
  }
  // The run is completing its files, or has had less than a second to reach a
  // platform call and stop: let it, so that nothing is left half-written.
  if (g_finishing || seconds_since_first_signal() < 1.0) return;
  // A later signal: the run is stuck outside the platform; leave at once.
  if (g_emergency_restore) g_emergency_restore();
  _exit(128 + sig);
}

extern "C" void on_fatal_signal(int sig) {
  if (g_emergency_restore) g_emergency_restore();
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void end_program(int exit_code) {
  throw ProgramEnd{exit_code};
}

void note(std::string_view line) {
  std::string text = "vga16: " + std::string(line) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void add_finisher(std::function<void()> finisher) {
  finishers().push_back(std::move(finisher));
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

}  // namespace vga16::run
