// A recording of the screen as an animated GIF (giflib): the frames the
// displays are given, sampled every kFrameMs of the run's clock; a frame is
// stored only when the picture changed and holds only the rectangle that
// changed, shown until the next stored frame (the delays of unchanged samples
// merged into it). The file loops forever and ends with the last picture held
// one second. It depends on the clock alone, so a headless run records the
// same bytes every time. Its size is 640 by the lines of the picture the
// file's first frame is written from (the mode in force once the recording
// shows something); a mode of other lines later shows within that size.
//
// The file has one colour table of 16 colours, written with the first frame
// and taken from the colours of the first picture and the one after it: in
// the order of how many of their pixels show each colour, the most first, so
// that frames use low indices (colours alike in count in the order of the
// first picture's colours, then the next's; black fills a table of fewer).
// A frame whose pixels show only colours of that table gives each pixel the
// index of the colour it shows: value 0 on another background takes that
// colour's index, and the frame needs no table of its own. A frame showing a
// colour beyond it carries its own table, its 16 colours in the order of the
// values, and is stored whole. A frame's codes are only as wide as the highest
// index it uses needs.
//
// A frame of the file's table is stored in whichever of three forms giflib
// codes smallest: every pixel of its rectangle as it shows; the pixels that
// show what the previous frame left transparent; or those transparent only
// where they do not break a run of one colour.
#pragma once

#include <gif_lib.h>

#include <array>
#include <memory>
#include <string>

#include "display/frame.hpp"
#include "files/output_file.hpp"

namespace vga16 {

inline constexpr double kFrameMs = 20;  // 50 frames per second of the clock

class Recorder {
 public:
  // Starts recording to `path` (an output file, whole or not at all) with
  // the picture of `frame` at clock time t_ms. nullptr with the reason when
  // the file cannot be started.
  static std::unique_ptr<Recorder> start(const std::string& path, const Frame& frame, double t_ms,
                                         std::string* why);
  ~Recorder();  // an unfinished recording is discarded
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Whether (from_ms, to_ms] holds a frame tick.
  static bool samples_in(double from_ms, double to_ms);
  // The frame at the end of the interval (from_ms, to_ms] the clock moved
  // over: samples it at the first frame tick in it (the screen does not
  // change within one interval). Every frame the displays are given must
  // come here, so that no change is missed.
  void advance(double from_ms, double to_ms, const Frame& frame);
  // Samples `frame` at the end, holds the last picture one second and
  // completes the file. False with the reason when it could not be written.
  bool finish(const Frame& frame, double t_ms, std::string* why);
  const std::string& path() const { return path_; }

 private:
  Recorder(std::string path, std::unique_ptr<files::OutputFile> file, GifFileType* gif);
  // Chooses the colour table from the first picture and the one after it,
  // and writes the file's screen descriptor and loop block.
  void write_header(const Frame& next);
  void sample(const Frame& frame, double t_ms);
  ChangedRect changes(const Frame& frame) const;
  // Writes the pending frame, shown for `delay_cs` hundredths of a second.
  void write_pending(long delay_cs);
  // Writes the picture shown at `changed` (within the file's lines).
  void write_frame(const ChangedRect& changed, int delay_cs);
  // Fills the three forms of the frame at `rect` and the code sizes they
  // need (code_size_, transparent_code_size_); returns the transparent index
  // the other two use, or -1 when the frame must be stored whole. kLocal when
  // it shows a colour beyond the file's table: then the whole form holds the
  // values themselves, indices of the frame's own table.
  int prepare_forms(const ChangedRect& rect);
  // Makes `gif` code its next frame with codes of `bits` bits a pixel.
  static void set_code_size(GifFileType* gif, int bits);
  // The bytes giflib codes `pixels` of a frame of `count` pixels into.
  long coded_size(const ChangedRect& rect, const GifByteType* pixels, std::size_t count,
                  int code_size);
  void fail(const char* what);

  static constexpr std::size_t kScreenPixels = std::size_t{kScreenWidth} * kScreenHeight;
  enum Form { kWhole, kTransparent, kTransparentOutsideRuns, kForms };
  static constexpr int kLocal = -2;
  // The index of a colour the file's table does not have.
  static constexpr std::uint8_t kNotInTable = 0xFF;

  std::string path_;
  std::unique_ptr<files::OutputFile> file_;  // what gif_ writes to
  GifFileType* gif_;
  // Codes the forms of a frame to count their bytes; writes nowhere.
  GifFileType* trial_ = nullptr;
  long trial_bytes_ = 0;
  // The file's colour table, once the header is written.
  Colours table_{};
  bool header_written_ = false;
  int lines_ = kScreenHeight;  // the file's height, once the header is written
  // The picture the file shows once the pending frame is written: its
  // values and the colours they show.
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> shown_{};
  Colours shown_colours_{};
  // The index in the file's table of the colour each value of the frame
  // being written shows, or kNotInTable.
  std::array<std::uint8_t, 16> index_of_value_{};
  // The index in the file's colour table of each pixel the file shows
  // before the pending frame (kNotInTable for a colour beyond it), once a
  // frame is written.
  std::array<std::uint8_t, kScreenPixels> before_{};
  bool before_known_ = false;
  // The pending frame's rectangle row by row in each form.
  std::array<std::array<GifByteType, kScreenPixels>, kForms> forms_{};
  // The code size of the whole form, and of the two transparent ones.
  int code_size_ = 2;
  int transparent_code_size_ = 2;
  // What the frames given since the last sample changed.
  ChangedRect unsampled_;
  // The frame stored last, not yet written because its delay is not known.
  ChangedRect pending_;
  long pending_cs_ = 0;  // its start, in hundredths of a second of the clock
  bool failed_ = false;
  std::string error_;
};

}  // namespace vga16
