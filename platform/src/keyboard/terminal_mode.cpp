#include "keyboard/terminal_mode.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "run/run.hpp"

namespace vga16::terminal_mode {
namespace {

termios g_saved;
termios g_raw_mode;
volatile std::sig_atomic_t g_raw = 0;        // raw mode is wanted: entered and not restored
volatile std::sig_atomic_t g_continued = 0;  // raw again after a stop, not yet taken

// Only the foreground job may set the terminal's mode; a job in the
// background that tried would be stopped for it.
bool in_foreground() {
  return tcgetpgrp(0) == getpgrp();
}

// Raw mode again, when the job is continued in the foreground (a job
// continued in the background gets it when it is brought forward).
void resume_raw() {
  if (g_raw && in_foreground() && tcsetattr(0, TCSANOW, &g_raw_mode) == 0) g_continued = 1;
}

extern "C" void on_continue(int) {
  const int saved_errno = errno;
  resume_raw();
  errno = saved_errno;
}

extern "C" void on_terminal_stop(int sig) {
  const int saved_errno = errno;
  // The shell gets the terminal in its own colours; the console draws its
  // screen again, colours and all, when the job is continued.
  if (in_foreground()) run::reset_output_now();
  if (g_raw && in_foreground()) tcsetattr(0, TCSANOW, &g_saved);
  // Stop the way the signal would have without us, then take it again.
  struct sigaction ours {};
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  sigaction(sig, &by_default, &ours);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, sig);
  raise(sig);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);  // stops here until SIGCONT
  sigprocmask(SIG_BLOCK, &just_this, nullptr);
  sigaction(sig, &ours, nullptr);
  // A job whose process group has no shell left to continue it is not
  // stopped at all (the system drops the stop); it goes on raw at once.
  resume_raw();
  errno = saved_errno;
}

void install_job_control_handlers() {
  struct sigaction sa {};
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_terminal_stop;
  sigaction(SIGTSTP, &sa, nullptr);
  sa.sa_handler = on_continue;
  sigaction(SIGCONT, &sa, nullptr);
}

}  // namespace

bool enter_raw() {
  if (isatty(0) != 1 || tcgetattr(0, &g_saved) != 0) return false;
  g_raw_mode = g_saved;
  // Keys one by one without echo (the console echoes what it reads);
  // output processing, Ctrl+C and Ctrl+Z stay as they were.
  g_raw_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  g_raw_mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR);
  g_raw_mode.c_cc[VMIN] = 0;
  g_raw_mode.c_cc[VTIME] = 0;
  if (tcsetattr(0, TCSANOW, &g_raw_mode) != 0) return false;
  g_raw = 1;
  run::set_emergency_restore(restore);
  install_job_control_handlers();
  return true;
}

void restore() {
  if (g_raw) {
    g_raw = 0;
    tcsetattr(0, TCSANOW, &g_saved);
  }
}

bool take_continued() {
  if (!g_continued) return false;
  g_continued = 0;
  return true;
}

}  // namespace vga16::terminal_mode
