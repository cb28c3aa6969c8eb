// What the display tests share: a decoded GIF recording (frames with their
// rectangles, delays and palettes, and the pictures they compose), and a
// program started in the background so that a test can act on its window
// while it runs.
#pragma once

#include <fcntl.h>
#include <gif_lib.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/program_run.hpp"

namespace vga16::testing {

using Colour = std::array<std::uint8_t, 3>;

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  int delay_cs = 0;
  int disposal = 0;
  int transparent = NO_TRANSPARENT_COLOR;  // the index that leaves a pixel as it was
  bool local_palette = false;
  std::vector<Colour> palette;  // the one that applies: local or global
  std::vector<std::uint8_t> values;
};

struct Gif {
  int width = 0, height = 0;
  bool loops = false;  // the application extension that repeats it forever
  std::vector<GifFrame> frames;

  long total_delay_cs() const {
    long sum = 0;
    for (const auto& f : frames) sum += f.delay_cs;
    return sum;
  }
  // The picture after frames [0, count), as colours row by row: each frame
  // pasted over the ones before it except where it is transparent.
  std::vector<Colour> picture_after(std::size_t count) const {
    std::vector<Colour> canvas(static_cast<std::size_t>(width) * height, Colour{0, 0, 0});
    for (std::size_t i = 0; i < count && i < frames.size(); ++i) {
      const GifFrame& f = frames[i];
      for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
          const std::uint8_t value = f.values[static_cast<std::size_t>(y) * f.width + x];
          if (value != f.transparent)
            canvas[static_cast<std::size_t>(f.top + y) * width + f.left + x] = f.palette[value];
        }
    }
    return canvas;
  }
};

inline Gif read_gif(const std::filesystem::path& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) throw std::runtime_error("cannot open GIF " + path.string());
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    throw std::runtime_error("cannot decode GIF " + path.string());
  }
  Gif out;
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  auto colours = [](const ColorMapObject* map) {
    std::vector<Colour> list;
    if (map)
      for (int i = 0; i < map->ColorCount; ++i)
        list.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    return list;
  };
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0")
        out.loops = true;
    }
    GifFrame f;
    f.left = image.ImageDesc.Left;
    f.top = image.ImageDesc.Top;
    f.width = image.ImageDesc.Width;
    f.height = image.ImageDesc.Height;
    f.local_palette = image.ImageDesc.ColorMap != nullptr;
    f.palette = colours(f.local_palette ? image.ImageDesc.ColorMap : gif->SColorMap);
    f.values.assign(image.RasterBits,
                    image.RasterBits + static_cast<std::size_t>(f.width) * f.height);
    GraphicsControlBlock control{};
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
      f.delay_cs = control.DelayTime;
      f.disposal = control.DisposalMode;
      f.transparent = control.TransparentColor;
    }
    out.frames.push_back(std::move(f));
  }
  DGifCloseFile(gif, &error);
  return out;
}

// The colours a snapshot shows, row by row.
inline std::vector<Colour> shown_colours(const Snapshot& s) {
  std::vector<Colour> out;
  out.reserve(s.values.size());
  for (std::uint8_t v : s.values) out.push_back(s.palette[v]);
  return out;
}

// What a background run has on standard input.
enum class Input {
  nothing,      // /dev/null: at its end at once
  silent_pipe,  // a pipe that stays open and gives nothing
  terminal,     // a pseudo-terminal the test can type into
};

// A program running in the background, its output going to files.
class BackgroundRun {
 public:
  BackgroundRun(const std::string& program, const std::map<std::string, std::string>& env,
                const std::filesystem::path& cwd, Input input = Input::nothing)
      : err_path_(cwd / (program + ".stderr")) {
    std::string path = (bin_dir() / program).string();
    std::vector<std::string> env_strings;
    for (const char* keep : {"PATH", "HOME", "UBSAN_OPTIONS"})
      if (const char* v = std::getenv(keep)) env_strings.push_back(std::string(keep) + "=" + v);
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    // SDL and the libraries it loads for a display keep allocations to the
    // end of the process, which the leak checker of a sanitizer build would
    // count against a windowed run; headless runs are still checked.
    if (env.count("DISPLAY") || env.count("SDL_VIDEODRIVER"))
      asan += std::string(asan.empty() ? "" : ":") + "detect_leaks=0";
    if (!asan.empty()) env_strings.push_back("ASAN_OPTIONS=" + asan);
    for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
    int child_in = -1;
    if (input == Input::silent_pipe) {
      int fds[2];
      if (pipe(fds) != 0) throw std::runtime_error("pipe");
      child_in = fds[0];
      input_ = fds[1];
    } else if (input == Input::terminal) {
      if (openpty(&input_, &child_in, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty");
    }
    started_ = std::chrono::steady_clock::now();
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(cwd.c_str()) != 0) _exit(126);
      if (input == Input::terminal) {
        setsid();
        ioctl(child_in, TIOCSCTTY, 0);
      }
      int in = child_in >= 0 ? child_in : open("/dev/null", O_RDONLY);
      int out = open((cwd / (program + ".stdout")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      std::vector<char*> envp;
      for (auto& s : env_strings) envp.push_back(s.data());
      envp.push_back(nullptr);
      char* argv[] = {path.data(), nullptr};
      execve(path.c_str(), argv, envp.data());
      _exit(127);
    }
    if (child_in >= 0) close(child_in);
  }
  ~BackgroundRun() {
    if (pid_ > 0 && exit_code_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (input_ >= 0) close(input_);
  }
  // Types into the terminal (or writes into the pipe).
  void type(const std::string& text) {
    if (write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      throw std::runtime_error("cannot type");
  }
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  // The exit code, or -1 when it has not ended within timeout_s.
  int wait(double timeout_s) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(timeout_s));
    while (exit_code_ < 0) {
      int status = 0;
      pid_t done = wait4(pid_, &status, WNOHANG, &usage_);
      if (done == pid_) {
        ended_ = std::chrono::steady_clock::now();
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return exit_code_;
  }
  double real_seconds() const { return std::chrono::duration<double>(ended_ - started_).count(); }
  // The processor time the run used, user and system, once it has ended.
  double cpu_seconds() const {
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage_.ru_utime) + seconds(usage_.ru_stime);
  }
  std::string err() const { return read_file(err_path_); }

 private:
  pid_t pid_ = -1;
  int input_ = -1;  // the test's end of standard input
  int exit_code_ = -1;
  std::filesystem::path err_path_;
  std::chrono::steady_clock::time_point started_, ended_;
  rusage usage_{};
};

}  // namespace vga16::testing
