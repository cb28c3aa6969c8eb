#include "run/run.hpp"

#include <signal.h>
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
void (*g_emergency_restore)() = nullptr;

extern "C" void on_stop_signal(int sig) {
  if (g_signal != 0) {
    // A second signal: the run did not get to a platform call in time.
    if (g_emergency_restore) g_emergency_restore();
    _exit(128 + sig);
  }
  g_signal = sig;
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
