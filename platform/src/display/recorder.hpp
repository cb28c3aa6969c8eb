// A recording of the screen as an animated GIF (giflib): sampled every
// kFrameMs of the run's clock; a frame is stored only when the picture
// changed and holds only the rectangle that changed, shown until the next
// stored frame (the delays of unchanged samples merged into it); a frame
// whose background colour differs from the first picture's carries its own
// palette. The file loops forever and ends with the last picture held one
// second. It depends on the clock alone, so a headless run records the same
// bytes every time.
#pragma once

#include <gif_lib.h>

#include <array>
#include <memory>
#include <string>

#include "surface/surface.hpp"

namespace vga16 {

inline constexpr double kFrameMs = 20;  // 50 frames per second of the clock

class Recorder {
 public:
  // Starts recording to `path` (written beside it under a temporary name and
  // renamed when whole) with the screen as it is at clock time t_ms. nullptr
  // with the reason when the file cannot be started.
  static std::unique_ptr<Recorder> start(const std::string& path, const Surface& surface,
                                         double t_ms, std::string* why);
  ~Recorder();  // an unfinished recording is removed
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Part of the screen that may have changed since the last sample.
  void mark(const ChangedRect& rect);
  // The clock moved over (from_ms, to_ms]: samples the screen at the first
  // frame tick in it (the screen does not change within one interval).
  void advance(double from_ms, double to_ms, const Surface& surface);
  // Samples the screen at the end, holds the last picture one second and
  // completes the file. False with the reason when it could not be written.
  bool finish(const Surface& surface, double t_ms, std::string* why);
  const std::string& path() const { return path_; }

 private:
  Recorder(std::string path, GifFileType* gif);
  void sample(const Surface& surface, double t_ms);
  ChangedRect changes(const Surface& surface) const;
  // Writes the pending frame, shown for `delay_cs` hundredths of a second.
  void write_pending(long delay_cs);
  void write_frame(const ChangedRect& rect, std::uint8_t background, int delay_cs);
  void fail(const char* what);

  std::string path_;
  GifFileType* gif_;
  std::array<ColorMapObject*, 16> palettes_{};  // by background colour
  std::uint8_t first_background_ = 0;
  // The picture the file shows once the pending frame is written.
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> shown_{};
  std::uint8_t shown_background_ = 0;
  ChangedRect dirty_;
  // The frame stored last, not yet written because its delay is not known.
  ChangedRect pending_;
  long pending_cs_ = 0;  // its start, in hundredths of a second of the clock
  bool failed_ = false;
  std::string error_;
};

}  // namespace vga16
