// Helpers for tests that run a built program as a user would: with settings
// in its environment and typed input on standard input, then look at what
// it left behind (exit code, output, call trace, snapshot).
#pragma once

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vga16::testing {

inline std::filesystem::path bin_dir() {
  return VGA16_BIN_DIR;
}

// After a timeout, out and err still hold whatever arrived before the kill.
struct RunResult {
  int exit_code = -1;  // 128 + signal when killed
  std::string out, err;
  bool timed_out = false;
};

// Runs bin/<program> with exactly the given environment (plus PATH and HOME),
// `input` on standard input (closed afterwards), for at most timeout_s, with the
// command-line arguments `args`.
inline RunResult run_program(const std::string& program,
                             const std::map<std::string, std::string>& env,
                             const std::string& input = "", int timeout_s = 120,
                             const std::vector<std::string>& args = {}) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) throw std::runtime_error("pipe");
  std::string path = (bin_dir() / program).string();
  std::vector<std::string> env_strings;
  // Unset variables are skipped. The sanitizer options pass through so that an instrumented
  // program obeys the same settings as the test run.
  for (const char* keep : {"PATH", "HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* v = std::getenv(keep)) env_strings.push_back(std::string(keep) + "=" + v);
  for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // Standard input, output and error now hold their own copies. If the child kept in_pipe[1],
    // its own standard input would never reach end of file.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      close(fd);
    std::vector<char*> envp;
    // These pointers refer to the strings in env_strings, so that vector must not change between
    // here and execve.
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> arg_strings = args;
    std::vector<char*> argv = {path.data()};
    for (auto& a : arg_strings) argv.push_back(a.data());
    argv.push_back(nullptr);
    execve(path.c_str(), argv.data(), envp.data());
    // Reached only when execve fails, so 127 can mean the program could not be started. _exit
    // keeps the forked copy from flushing the test's stdio buffers or running its exit handlers.
    _exit(127);
  }
  // While the parent held the write ends of the output pipes, its reads would never see end of
  // file and each run would last until the deadline.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // A program may exit without reading its input. Writing to it must then fail with -1, handled in
  // the loop, instead of killing the test process.
  signal(SIGPIPE, SIG_IGN);
  std::size_t written = 0;
  // A blocking write of input larger than the pipe holds could deadlock with a program that is
  // itself blocked writing output nobody reads.
  fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
  bool in_open = true;
  if (input.empty()) {
    close(in_pipe[1]);
    in_open = false;
  }
  RunResult r;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  bool out_open = true, err_open = true;
  // The loop ends when both output streams reach end of file, or at the deadline. Input and output
  // are served in the same round so that neither side can stall the other.
  while (out_open || err_open) {
    std::vector<pollfd> fds;
    if (out_open) fds.push_back({out_pipe[0], POLLIN, 0});
    if (err_open) fds.push_back({err_pipe[0], POLLIN, 0});
    if (in_open) fds.push_back({in_pipe[1], POLLOUT, 0});
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) {
      r.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    // The wait is the time left, capped at one second: with 120000 ms left it waits 1000, with 300
    // left it waits 300. When nothing is ready, revents stays 0 and the next round checks the
    // deadline again.
    poll(fds.data(), fds.size(), static_cast<int>(std::min<long long>(left, 1000)));
    for (auto& p : fds) {
      if (p.fd == in_pipe[1]) {
        if (p.revents & (POLLOUT | POLLERR | POLLHUP)) {
          ssize_t n = write(in_pipe[1], input.data() + written, input.size() - written);
          if (n > 0) written += static_cast<std::size_t>(n);
          // Closing after the last byte gives the program its end of file. A failed write also
          // ends the input, but the program's output is still collected.
          if (n < 0 || written == input.size()) {
            close(in_pipe[1]);
            in_open = false;
          }
        }
        continue;
      }
      // A closed write end may show up as POLLHUP without POLLIN. It has to reach read, whose 0
      // marks the stream as finished.
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[65536];
      ssize_t n = read(p.fd, buf, sizeof buf);
      std::string& dst = p.fd == out_pipe[0] ? r.out : r.err;
      if (n > 0) {
        dst.append(buf, static_cast<std::size_t>(n));
      } else {
        (p.fd == out_pipe[0] ? out_open : err_open) = false;
      }
    }
  }
  if (in_open) close(in_pipe[1]);
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A program returning 3 gives 3; one killed by SIGKILL, signal 9, gives 137. Since a program
  // could also return 137 itself, timed_out is what identifies a timeout.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

// A fresh directory for one test's files.
inline std::filesystem::path temp_dir(const std::string& tag) {
  // The process id separates tests running in parallel, and the clock count separates calls within
  // one process. The caller removes the directory.
  auto dir = std::filesystem::temp_directory_path() /
             ("vga16-" + tag + "-" + std::to_string(getpid()) + "-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(dir);
  return dir;
}

// A file that cannot be opened gives an empty string, not an exception.
inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// One line of a call trace: "<clock> <Name> <argument> ... [= <result> ...]".
struct TraceCall {
  double clock_ms = 0;
  std::string name;
  std::vector<std::string> args;     // texts keep their quotes
  std::vector<std::string> results;  // after " = "
  std::string line;
};

inline std::vector<std::string> split_trace_words(const std::string& s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    std::size_t start = i;
    // A quote at the start of a word keeps its spaces: 5 Name "a b" 7 gives four words. A
    // backslash skips the character after it, so an escaped quote does not end the text.
    if (s[i] == '"') {
      ++i;
      while (i < s.size() && s[i] != '"') i += (s[i] == '\\') ? 2 : 1;
      ++i;
    } else {
      while (i < s.size() && s[i] != ' ') ++i;
    }
    words.push_back(s.substr(start, i - start));
  }
  return words;
}

inline std::vector<TraceCall> read_trace(const std::filesystem::path& p) {
  std::vector<TraceCall> calls;
  std::ifstream f(p);
  std::string line;
  while (std::getline(f, line)) {
    auto words = split_trace_words(line);
    if (words.size() < 2) continue;
    TraceCall c;
    c.line = line;
    c.clock_ms = std::stod(words[0]);
    c.name = words[1];
    bool results = false;
    for (std::size_t i = 2; i < words.size(); ++i) {
      // Only a bare = switches to results; a quoted one keeps its quotes and stays an argument.
      if (words[i] == "=") {
        results = true;
        continue;
      }
      (results ? c.results : c.args).push_back(words[i]);
    }
    calls.push_back(std::move(c));
  }
  return calls;
}

// The calls of one name, in order.
inline std::vector<TraceCall> calls_named(const std::vector<TraceCall>& trace,
                                          const std::string& name) {
  std::vector<TraceCall> out;
  for (const auto& c : trace)
    if (c.name == name) out.push_back(c);
  return out;
}

// A snapshot: the 640 x 480 colour values and the 16-entry palette.
struct Snapshot {
  int width = 0, height = 0;
  std::vector<std::uint8_t> values;
  std::vector<std::array<std::uint8_t, 3>> palette;
  // Rows are stored one after another, so (5, 2) at width 640 is index 1285. Nothing checks the
  // range: x = 640 on row 0 would read the start of row 1.
  std::uint8_t at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// Reads an indexed-colour PNG keeping its pixel values (palette indices).
inline Snapshot read_snapshot(const std::filesystem::path& p) {
  Snapshot s;
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot open PNG " + p.string());
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no handlers given, libpng reports errors by jumping back here, as does the png_error call
  // below for other colour types.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    throw std::runtime_error("cannot decode PNG " + p.string());
  }
  png_init_io(png, f);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE)
    png_error(png, "not an indexed-colour PNG");
  png_set_packing(png);  // 1, 2 and 4-bit values to one byte each
  s.width = static_cast<int>(png_get_image_width(png, info));
  s.height = static_cast<int>(png_get_image_height(png, info));
  png_colorp colours = nullptr;
  int count = 0;
  // The entries belong to info, so they are copied before it is destroyed.
  png_get_PLTE(png, info, &colours, &count);
  for (int i = 0; i < count; ++i)
    s.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
  // This puts the packing request into effect, so it must follow png_set_packing and precede the
  // reading of rows. Each row then takes exactly width bytes.
  png_read_update_info(png, info);
  s.values.resize(static_cast<std::size_t>(s.width) * s.height);
  // The row pointers lead into s.values, which must already have its final size; libpng then
  // writes the pixels straight into it.
  std::vector<png_bytep> rows(s.height);
  for (int y = 0; y < s.height; ++y)
    rows[y] = s.values.data() + static_cast<std::size_t>(y) * s.width;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return s;
}

}  // namespace vga16::testing
