#include "display/recorder.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "clock/clock_grid.hpp"

namespace vga16 {
namespace {

constexpr long kHoldLastCs = 100;        // the last picture stays one second
constexpr long kLongestDelayCs = 65535;  // what a frame's 16-bit delay holds

// A clock time in hundredths of a second. The clock stays within its limit;
// the clamp makes the conversion safe whatever it is given, and bounds the
// frames a held picture takes (one per 655.35 s).
long centiseconds(double t_ms) {
  return std::lround(std::clamp(t_ms, 0.0, kClockLimitMs) / 10.0);
}

// Hands what giflib writes to the output file; nothing more once a write
// failed, so that giflib stops too.
int write_bytes(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* file = static_cast<files::OutputFile*>(gif->UserData);
  file->write(bytes, static_cast<std::size_t>(length));
  return file->failed() ? 0 : length;
}

// Counts what giflib writes to the trial coder.
int count_bytes(GifFileType* gif, const GifByteType*, int length) {
  *static_cast<long*>(gif->UserData) += length;
  return length;
}

// The code size that codes indices up to `highest`: at least 2, as GIF has it.
int code_size_for(int highest) {
  int bits = 2;
  while ((1 << bits) <= highest) ++bits;
  return bits;
}

}  // namespace

std::unique_ptr<Recorder> Recorder::start(const std::string& path, const Frame& frame, double t_ms,
                                          std::string* why) {
  auto file = std::make_unique<files::OutputFile>();
  if (!file->open(path, why)) return nullptr;
  int error = 0;
  GifFileType* gif = EGifOpen(file.get(), write_bytes, &error);
  if (!gif) {
    *why = path + ": " + GifErrorString(error);
    return nullptr;
  }
  std::unique_ptr<Recorder> r(new Recorder(path, std::move(file), gif));
  EGifSetGifVersion(gif, true);
  // The trial coder's table only sets its codes' width: its colours do not
  // matter.
  ColorMapObject* any = GifMakeMapObject(16, nullptr);
  r->trial_ = EGifOpen(&r->trial_bytes_, count_bytes, &error);
  if (!any || !r->trial_ ||
      EGifPutScreenDesc(r->trial_, kScreenWidth, kScreenHeight, 8, 0, any) == GIF_ERROR)
    r->fail("the frame coder could not be set up");
  GifFreeMapObject(any);
  if (r->failed_) {
    *why = r->error_;
    return nullptr;
  }
  std::copy(frame.pixels, frame.pixels + kScreenPixels, r->shown_.begin());
  r->shown_colours_ = frame.colours;
  r->pending_.add_all();
  r->pending_cs_ = centiseconds(t_ms);
  return r;
}

Recorder::Recorder(std::string path, std::unique_ptr<files::OutputFile> file, GifFileType* gif)
    : path_(std::move(path)), file_(std::move(file)), gif_(gif) {}

void Recorder::write_header(const Frame& next) {
  header_written_ = true;
  lines_ = std::clamp(next.lines, 1, kScreenHeight);
  const std::size_t picture_pixels = static_cast<std::size_t>(lines_) * kScreenWidth;
  // The colours of the two pictures, each once, and how many pixels show
  // each; then by count, the most first, colours alike in count in the order
  // found.
  std::array<long, 16> first_values{}, next_values{};
  for (std::size_t i = 0; i < picture_pixels; ++i) ++first_values[shown_[i] & 15];
  for (std::size_t i = 0; i < picture_pixels; ++i) ++next_values[next.pixels[i] & 15];
  std::array<Rgb, 32> found{};
  std::array<long, 32> count{};
  std::size_t colours_found = 0;
  const auto add = [&](const Rgb& colour, long pixels) {
    std::size_t i = 0;
    while (i < colours_found && found[i] != colour) ++i;
    if (i == colours_found) found[colours_found++] = colour;
    count[i] += pixels;
  };
  for (int v = 0; v < 16; ++v) add(shown_colours_[v], first_values[v]);
  for (int v = 0; v < 16; ++v) add(next.colours[v], next_values[v]);
  std::array<std::uint8_t, 32> order;
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint8_t>(i);
  std::stable_sort(order.begin(), order.begin() + colours_found,
                   [&](std::uint8_t a, std::uint8_t b) { return count[a] > count[b]; });
  table_.fill(Rgb{0, 0, 0});
  GifColorType colours[16];
  for (std::size_t i = 0; i < 16; ++i) {
    if (i < colours_found) table_[i] = found[order[i]];
    colours[i] = {table_[i].r, table_[i].g, table_[i].b};
  }
  ColorMapObject* table = GifMakeMapObject(16, colours);
  const bool written =
      table && EGifPutScreenDesc(gif_, kScreenWidth, lines_, 8, 0, table) != GIF_ERROR;
  GifFreeMapObject(table);
  // Loop forever.
  static const GifByteType kLoops[3] = {1, 0, 0};
  if (!written || EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 3, kLoops) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_) == GIF_ERROR)
    fail("the header could not be written");
}

Recorder::~Recorder() {
  if (trial_) {
    int error = 0;
    EGifCloseFile(trial_, &error);
  }
  if (gif_) {
    int error = 0;
    EGifCloseFile(gif_, &error);
  }
}

void Recorder::fail(const char* what) {
  if (failed_) return;
  failed_ = true;
  error_ = path_ + ": " + what;
  if (gif_ && gif_->Error) error_ += std::string(" (") + GifErrorString(gif_->Error) + ")";
}

namespace {

// The first frame tick strictly after t_ms.
double next_frame_tick(double t_ms) {
  return (std::floor(t_ms / kFrameMs) + 1) * kFrameMs;
}

}  // namespace

bool Recorder::samples_in(double from_ms, double to_ms) {
  return next_frame_tick(from_ms) <= to_ms;
}

void Recorder::advance(double from_ms, double to_ms, const Frame& frame) {
  const ChangedRect& c = frame.changed;
  if (!c.empty()) unsampled_.add(c.x1, c.y1, c.x2, c.y2);
  if (failed_) return;
  double tick = next_frame_tick(from_ms);
  if (tick <= to_ms) sample(frame, tick);
}

ChangedRect Recorder::changes(const Frame& frame) const {
  ChangedRect found;
  // A value whose colour changed shows anew on every pixel.
  std::array<bool, 16> recoloured{};
  bool any_recoloured = false;
  for (int v = 0; v < 16; ++v) {
    recoloured[v] = frame.colours[v] != shown_colours_[v];
    any_recoloured = any_recoloured || recoloured[v];
  }
  ChangedRect area = unsampled_;
  if (any_recoloured) area.add_all();
  if (area.empty()) return found;
  int width = area.x2 - area.x1 + 1;
  for (int y = area.y1; y <= area.y2; ++y) {
    const std::uint8_t* now = frame.row(y) + area.x1;
    const std::uint8_t* was = shown_.data() + static_cast<std::size_t>(y) * kScreenWidth + area.x1;
    if (!any_recoloured && std::memcmp(now, was, static_cast<std::size_t>(width)) == 0) continue;
    int first = -1, last = -1;
    for (int i = 0; i < width; ++i) {
      if (now[i] != was[i] || recoloured[now[i] & 15]) {
        if (first < 0) first = i;
        last = i;
      }
    }
    if (first >= 0) found.add(area.x1 + first, y, area.x1 + last, y);
  }
  return found;
}

void Recorder::sample(const Frame& frame, double t_ms) {
  ChangedRect changed = changes(frame);
  unsampled_.clear();
  if (changed.empty()) return;
  long now_cs = centiseconds(t_ms);
  if (now_cs > pending_cs_) {
    if (!header_written_) write_header(frame);
    write_pending(now_cs - pending_cs_);
    pending_ = changed;
    pending_cs_ = now_cs;
  } else {
    // No time passed that a frame could show: the pending frame takes it in.
    pending_.add(changed.x1, changed.y1, changed.x2, changed.y2);
  }
  for (int y = changed.y1; y <= changed.y2; ++y)
    std::memcpy(shown_.data() + static_cast<std::size_t>(y) * kScreenWidth + changed.x1,
                frame.row(y) + changed.x1, static_cast<std::size_t>(changed.x2 - changed.x1 + 1));
  shown_colours_ = frame.colours;
}

void Recorder::write_pending(long delay_cs) {
  long first = std::min(delay_cs, kLongestDelayCs);
  write_frame(pending_, static_cast<int>(first));
  // A picture held longer than one frame's delay goes on in frames that
  // repeat one pixel of it.
  ChangedRect corner;
  corner.add(0, 0, 0, 0);
  for (long left = delay_cs - first; left > 0; left -= kLongestDelayCs)
    write_frame(corner, static_cast<int>(std::min(left, kLongestDelayCs)));
}

int Recorder::prepare_forms(const ChangedRect& rect) {
  const int width = rect.x2 - rect.x1 + 1;
  GifByteType* whole = forms_[kWhole].data();
  for (int v = 0; v < 16; ++v) {
    auto at = std::find(table_.begin(), table_.end(), shown_colours_[v]);
    index_of_value_[v] =
        at == table_.end() ? kNotInTable : static_cast<std::uint8_t>(at - table_.begin());
  }
  // First each pixel's index in the file's table and which indices the
  // changed pixels use.
  std::array<bool, 16> changed{};
  bool any_kept = false, beyond_table = false;
  int highest = 0, highest_changed = 0;
  for (int y = rect.y1; y <= rect.y2; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + rect.x1;
    const std::uint8_t* values = shown_.data() + at;
    const std::uint8_t* was = before_.data() + at;
    GifByteType* out = whole + static_cast<std::size_t>(y - rect.y1) * width;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t index = index_of_value_[values[x] & 15];
      if (index == kNotInTable) {
        beyond_table = true;
        break;
      }
      out[x] = index;
      highest = std::max<int>(highest, index);
      if (before_known_ && was[x] == index) {
        any_kept = true;
      } else {
        changed[index] = true;
        highest_changed = std::max<int>(highest_changed, index);
      }
    }
    if (beyond_table) break;
  }
  if (beyond_table) {
    // The frame's own table: each value its own index.
    highest = 0;
    for (int y = rect.y1; y <= rect.y2; ++y) {
      const std::uint8_t* values = shown_.data() + static_cast<std::size_t>(y) * kScreenWidth;
      GifByteType* out = whole + static_cast<std::size_t>(y - rect.y1) * width;
      for (int x = 0; x < width; ++x) {
        out[x] = values[rect.x1 + x] & 15;
        highest = std::max<int>(highest, out[x]);
      }
    }
    code_size_ = code_size_for(highest);
    return kLocal;
  }
  code_size_ = code_size_for(highest);
  // The transparent index: the lowest that no changed pixel shows.
  auto unused = std::find(changed.begin(), changed.end(), false);
  if (!any_kept || unused == changed.end()) return -1;
  const int clear = static_cast<int>(unused - changed.begin());
  transparent_code_size_ = code_size_for(std::max(highest_changed, clear));
  const int beyond = 1 << transparent_code_size_;
  GifByteType* transparent = forms_[kTransparent].data();
  GifByteType* outside_runs = forms_[kTransparentOutsideRuns].data();
  for (int y = rect.y1; y <= rect.y2; ++y) {
    const std::uint8_t* was = before_.data() + static_cast<std::size_t>(y) * kScreenWidth + rect.x1;
    const std::size_t row = static_cast<std::size_t>(y - rect.y1) * width;
    int previous = -1;
    for (int x = 0; x < width; ++x) {
      const GifByteType index = whole[row + x];
      const bool kept = before_known_ && was[x] == index;
      transparent[row + x] = kept ? static_cast<GifByteType>(clear) : index;
      // A kept pixel of the colour before it goes on with that colour's run,
      // unless its index is too wide for the codes.
      outside_runs[row + x] =
          kept && (previous != index || index >= beyond) ? static_cast<GifByteType>(clear) : index;
      previous = outside_runs[row + x];
    }
  }
  return clear;
}

void Recorder::set_code_size(GifFileType* gif, int bits) {
  // giflib codes a frame without a table of its own with codes as wide as
  // the file's table needs; the file's table is written already, so its
  // width here only sets the frame's (every index of the frame is below
  // 2^bits).
  gif->SColorMap->BitsPerPixel = bits;
}

long Recorder::coded_size(const ChangedRect& rect, const GifByteType* pixels, std::size_t count,
                          int code_size) {
  trial_bytes_ = 0;
  set_code_size(trial_, code_size);
  if (EGifPutImageDesc(trial_, rect.x1, rect.y1, rect.x2 - rect.x1 + 1, rect.y2 - rect.y1 + 1,
                       false, nullptr) == GIF_ERROR ||
      EGifPutLine(trial_, const_cast<GifByteType*>(pixels), static_cast<int>(count)) == GIF_ERROR)
    return -1;
  return trial_bytes_;
}

void Recorder::write_frame(const ChangedRect& changed, int delay_cs) {
  if (failed_) return;
  // The file holds the recording's lines: a change below them only holds
  // the picture, by one pixel of it.
  ChangedRect rect = changed;
  rect.y2 = std::min(rect.y2, lines_ - 1);
  if (rect.empty()) {
    rect.clear();
    rect.add(0, 0, 0, 0);
  }
  const int width = rect.x2 - rect.x1 + 1, height = rect.y2 - rect.y1 + 1;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  const int clear = prepare_forms(rect);
  Form chosen = kWhole;
  int code_size = code_size_;
  if (clear >= 0) {
    long smallest = coded_size(rect, forms_[kWhole].data(), count, code_size_);
    for (Form form : {kTransparent, kTransparentOutsideRuns}) {
      long size = coded_size(rect, forms_[form].data(), count, transparent_code_size_);
      if (size < 0 || smallest < 0) {
        fail("a frame could not be coded");
        return;
      }
      if (size < smallest) {
        smallest = size;
        chosen = form;
        code_size = transparent_code_size_;
      }
    }
  }
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay_cs;
  control.TransparentColor = chosen == kWhole ? NO_TRANSPARENT_COLOR : clear;
  GifByteType extension[4];
  std::size_t length = EGifGCBToExtension(&control, extension);
  set_code_size(gif_, code_size);
  // A local table as wide as the frame's codes (giflib takes their width
  // from it).
  ColorMapObject* own = nullptr;
  if (clear == kLocal) {
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i)
      colours[i] = {shown_colours_[i].r, shown_colours_[i].g, shown_colours_[i].b};
    own = GifMakeMapObject(1 << code_size, colours);
  }
  const bool written =
      (clear != kLocal || own) &&
      EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
          GIF_ERROR &&
      EGifPutImageDesc(gif_, rect.x1, rect.y1, width, height, false, own) != GIF_ERROR &&
      // The whole rectangle at once: giflib's coder carries on across lines
      // alike.
      EGifPutLine(gif_, forms_[chosen].data(), static_cast<int>(count)) != GIF_ERROR;
  GifFreeMapObject(own);
  // giflib keeps a copy of a frame's own table, which it would drop without
  // freeing at the next frame that has none.
  GifFreeMapObject(gif_->Image.ColorMap);
  gif_->Image.ColorMap = nullptr;
  if (!written) {
    fail("a frame could not be written");
    return;
  }
  for (int y = 0; y < height; ++y) {
    const std::size_t at = static_cast<std::size_t>(rect.y1 + y) * kScreenWidth + rect.x1;
    if (clear == kLocal) {
      for (int x = 0; x < width; ++x) before_[at + x] = index_of_value_[shown_[at + x] & 15];
    } else {
      std::memcpy(before_.data() + at, forms_[kWhole].data() + static_cast<std::size_t>(y) * width,
                  static_cast<std::size_t>(width));
    }
  }
  before_known_ = true;
}

bool Recorder::finish(const Frame& frame, double t_ms, std::string* why) {
  const ChangedRect& c = frame.changed;
  if (!c.empty()) unsampled_.add(c.x1, c.y1, c.x2, c.y2);
  if (!failed_) {
    sample(frame, t_ms);
    if (!header_written_) write_header(frame);
    write_pending(std::max(0L, centiseconds(t_ms) - pending_cs_) + kHoldLastCs);
  }
  int error = 0;
  bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
  gif_ = nullptr;
  if (trial_) EGifCloseFile(trial_, &error);
  trial_ = nullptr;
  if (!closed && !failed_) {
    failed_ = true;
    error_ = path_ + ": " + GifErrorString(error);
  }
  // A write that failed says why better than giflib does.
  if (file_->failed() || !failed_) {
    if (file_->commit(why)) return true;
    failed_ = true;
    return false;
  }
  file_->discard();
  *why = error_;
  return false;
}

}  // namespace vga16
