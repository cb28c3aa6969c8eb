/*
 * Turns a RunSettings into an environment block and starts a program with it, in place of the
 * launcher or as a child that is waited for. Both ways find the program with program_path, build
 * its variables with environment_for and end in exec_with. The redirections of input and output
 * are made only in the forked child, so the launcher's own descriptors stay as they were.
 */
#include "program_runner.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

extern char** environ;

namespace vga16::launcher {
namespace {

// A setting that changes what a program does, or which keys it gets.
bool decides_the_run(std::string_view name) {
  for (std::string_view n :
       {"VGA16_TIME", "VGA16_SPEED", "VGA16_UNTIL", "VGA16_KEYS", "VGA16_VIDEO", "VGA16_KEYLOG"})
    if (name == n) return true;
  return name.starts_with("VGA16_DRIVE_");
}

// The launcher's environment with each chosen setting put in (replacing one already set).
std::vector<std::string> environment_for(const RunSettings& s) {
  std::vector<std::pair<const char*, const std::optional<std::string>*>> chosen = {
      {"VGA16_SPEED", &s.speed},     {"VGA16_SCALE", &s.scale},   {"VGA16_KEYS", &s.keys},
      {"VGA16_UNTIL", &s.until},     {"VGA16_RECORD", &s.record}, {"VGA16_SNAPSHOT", &s.snapshot},
      {"VGA16_CONSOLE", &s.console}, {"VGA16_TRACE", &s.trace},   {"VGA16_TIME", &s.time}};
  chosen.push_back({"VGA16_AUDIO", &s.audio});
  // Stays empty unless headless is set, and an empty choice replaces nothing: an inherited
  // VGA16_VIDEO then passes through unless only_given drops it. The list holds pointers, so this
  // local has to live until the list is last read.
  std::optional<std::string> video;
  if (s.headless) video = "headless";
  chosen.push_back({"VGA16_VIDEO", &video});

  chosen.push_back({"VGA16_KEYLOG", &s.keylog});

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    // Drops a deciding variable even when no new value is given: with only_given, an inherited
    // VGA16_SPEED=2 goes although speed is empty, while VGA16_SCALE=2 stays.
    bool replaced = s.only_given && decides_the_run(entry.substr(0, entry.find('=')));
    // The "=" in the prefix makes the whole name match, so VGA16_KEYS does not catch
    // VGA16_KEYSET=1.
    for (auto& [name, value] : chosen)
      if (value->has_value() && entry.starts_with(std::string(name) + "=")) replaced = true;
    for (auto& [name, value] : s.more)
      if (entry.starts_with(name + "=")) replaced = true;
    if (!replaced) env.emplace_back(entry);
  }
  for (auto& [name, value] : chosen)
    if (value->has_value()) env.push_back(std::string(name) + "=" + **value);
  for (auto& [name, value] : s.more) env.push_back(name + "=" + value);
  return env;
}

// Replaces this process with the program and its environment; returns only on failure.
void exec_with(const std::filesystem::path& path, std::vector<std::string>& env) {
  // These pointers borrow the strings of env, which must stay unchanged until execve; the null
  // pointer marks the end of the list.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = path.string();
  char* argv[] = {program.data(), nullptr};
  execve(program.c_str(), argv, envp.data());
}

// In the child: standard input and output as the settings ask, then the program.
[[noreturn]] void start_in_child(const std::filesystem::path& path, const RunSettings& s,
                                 std::vector<std::string>& env) {
  if (s.input_from_null) {
    int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0) dup2(null_fd, 0);
  }
  if (s.output_log) {
    int log_fd = open(s.output_log->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log_fd >= 0) {
      // Both descriptors share one open file and its offset, so output and errors follow each
      // other instead of overwriting.
      dup2(log_fd, 1);
      dup2(log_fd, 2);
    }
  }
  exec_with(path, env);
  // _exit skips the exit handlers and stream buffers copied from the launcher, which exit would
  // run and flush a second time.
  _exit(127);
}

}  // namespace

std::filesystem::path program_path(std::string_view name) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path dir = ec ? std::filesystem::current_path() : self.parent_path();
  return dir / std::string(name);
}

std::string exec_program(std::string_view name, const RunSettings& settings) {
  std::filesystem::path path = program_path(name);
  std::vector<std::string> env = environment_for(settings);
  exec_with(path, env);
  return "cannot start " + path.string() + ": " + std::strerror(errno);
}

int run_program(std::string_view name, const RunSettings& settings, std::string& error) {
  std::filesystem::path path = program_path(name);
  // Tested before the fork because here the reason can still go into error; a child could hand
  // back only a status.
  if (access(path.c_str(), X_OK) != 0) {
    error = "cannot start " + path.string() + ": " + std::strerror(errno);
    return -1;
  }
  std::vector<std::string> env = environment_for(settings);
  pid_t pid = fork();
  if (pid < 0) {
    error = std::string("cannot start a process: ") + std::strerror(errno);
    return -1;
  }
  if (pid == 0) start_in_child(path, settings, env);
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR just waits again.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) {
      error = std::string("lost the program's process: ") + std::strerror(errno);
      return -1;
    }
  // An exit status is 0 to 255, so it cannot be confused with -1.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  error = std::string("the program was killed by signal ") + std::to_string(WTERMSIG(status));
  return -1;
}

}  // namespace vga16::launcher
