// vga16_run_timed OUT COMMAND [ARG...]: runs COMMAND as a child process and
// writes to the file OUT one line, "wall_us user_us system_us", its wall-clock
// time and the processor time the child used (getrusage of the waited child,
// microsecond resolution, unlike /usr/bin/time's hundredths). Exits with the
// child's exit code, 128 + the signal that killed it, or 127 if it could not
// start.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

long micros(const timeval& t) {
  return static_cast<long>(t.tv_sec) * 1000000L + static_cast<long>(t.tv_usec);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: vga16_run_timed OUT COMMAND [ARG...]\n");
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) {
    std::fprintf(stderr, "vga16_run_timed: fork: %s\n", std::strerror(errno));
    return 127;
  }
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    std::fprintf(stderr, "vga16_run_timed: %s: %s\n", argv[2], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) {
      std::fprintf(stderr, "vga16_run_timed: wait: %s\n", std::strerror(errno));
      return 127;
    }
  auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::fprintf(stderr, "vga16_run_timed: %s: %s\n", argv[1], std::strerror(errno));
    return 127;
  }
  std::fprintf(out, "%ld %ld %ld\n", static_cast<long>(wall.count()), micros(usage.ru_utime),
               micros(usage.ru_stime));
  std::fclose(out);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}
