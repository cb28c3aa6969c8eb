#include "display/recorder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/palette.hpp"

namespace vga16 {
namespace {

constexpr long kHoldLastCs = 100;        // the last picture stays one second
constexpr long kLongestDelayCs = 65535;  // what a frame's 16-bit delay holds

long centiseconds(double t_ms) {
  return std::lround(t_ms / 10.0);
}

std::string partial_name(const std::string& path) {
  return path + ".partial";
}

// Counts what giflib writes to the trial coder.
int count_bytes(GifFileType* gif, const GifByteType*, int length) {
  *static_cast<long*>(gif->UserData) += length;
  return length;
}

}  // namespace

std::unique_ptr<Recorder> Recorder::start(const std::string& path, const Surface& surface,
                                          double t_ms, std::string* why) {
  // Opened here rather than by giflib, which would make the file readable
  // by its owner only.
  int fd = ::open(partial_name(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    *why = partial_name(path) + ": " + std::strerror(errno);
    return nullptr;
  }
  int error = 0;
  GifFileType* gif = EGifOpenFileHandle(fd, &error);
  if (!gif) {
    ::close(fd);
    std::remove(partial_name(path).c_str());
    *why = partial_name(path) + ": " + GifErrorString(error);
    return nullptr;
  }
  std::unique_ptr<Recorder> r(new Recorder(path, gif));
  r->first_background_ = surface.background & 15;
  EGifSetGifVersion(gif, true);
  r->trial_ = EGifOpen(&r->trial_bytes_, count_bytes, &error);
  if (!r->trial_ || EGifPutScreenDesc(r->trial_, kScreenWidth, kScreenHeight, 8, 0,
                                      r->palettes_[0]) == GIF_ERROR) {
    r->fail("the frame coder could not be set up");
  } else if (EGifPutScreenDesc(gif, kScreenWidth, kScreenHeight, 8, 0,
                               r->palettes_[r->first_background_]) == GIF_ERROR) {
    r->fail("the header could not be written");
  } else {
    // Loop forever.
    static const GifByteType kLoops[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 3, kLoops) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif) == GIF_ERROR)
      r->fail("the header could not be written");
  }
  if (r->failed_) {
    *why = r->error_;
    return nullptr;
  }
  std::copy(surface.pixels.begin(), surface.pixels.end(), r->shown_.begin());
  r->shown_background_ = r->first_background_;
  r->pending_.add_all();
  r->pending_cs_ = centiseconds(t_ms);
  return r;
}

Recorder::Recorder(std::string path, GifFileType* gif) : path_(std::move(path)), gif_(gif) {
  for (int background = 0; background < 16; ++background) {
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i) {
      const Rgb& c = kPalette[i == 0 ? background : i];
      colours[i] = {c.r, c.g, c.b};
    }
    palettes_[background] = GifMakeMapObject(16, colours);
  }
  for (std::size_t i = 0; i < own_palettes_.size(); ++i)
    own_palettes_[i] = GifMakeMapObject(2 << i, nullptr);
}

Recorder::~Recorder() {
  if (trial_) {
    int error = 0;
    EGifCloseFile(trial_, &error);
  }
  if (gif_) {
    int error = 0;
    EGifCloseFile(gif_, &error);
    std::remove(partial_name(path_).c_str());
  }
  for (ColorMapObject* map : palettes_) GifFreeMapObject(map);
  for (ColorMapObject* map : own_palettes_) GifFreeMapObject(map);
}

void Recorder::fail(const char* what) {
  if (failed_) return;
  failed_ = true;
  error_ = partial_name(path_) + ": " + what;
  if (gif_ && gif_->Error) error_ += std::string(" (") + GifErrorString(gif_->Error) + ")";
}

void Recorder::mark(const ChangedRect& rect) {
  if (!rect.empty()) dirty_.add(rect.x1, rect.y1, rect.x2, rect.y2);
}

void Recorder::advance(double from_ms, double to_ms, const Surface& surface) {
  if (failed_) return;
  double tick = (std::floor(from_ms / kFrameMs) + 1) * kFrameMs;
  if (tick <= to_ms) sample(surface, tick);
}

ChangedRect Recorder::changes(const Surface& surface) const {
  ChangedRect found;
  bool background_changed = (surface.background & 15) != shown_background_;
  ChangedRect area = dirty_;
  if (background_changed) area.add_all();  // every value-0 pixel shows another colour
  if (area.empty()) return found;
  int width = area.x2 - area.x1 + 1;
  for (int y = area.y1; y <= area.y2; ++y) {
    const std::uint8_t* now = surface.row(y) + area.x1;
    const std::uint8_t* was = shown_.data() + static_cast<std::size_t>(y) * kScreenWidth + area.x1;
    if (!background_changed && std::memcmp(now, was, static_cast<std::size_t>(width)) == 0)
      continue;
    int first = -1, last = -1;
    for (int i = 0; i < width; ++i) {
      if (now[i] != was[i] || (background_changed && now[i] == 0)) {
        if (first < 0) first = i;
        last = i;
      }
    }
    if (first >= 0) found.add(area.x1 + first, y, area.x1 + last, y);
  }
  return found;
}

void Recorder::sample(const Surface& surface, double t_ms) {
  ChangedRect changed = changes(surface);
  dirty_.clear();
  if (changed.empty()) return;
  long now_cs = centiseconds(t_ms);
  if (now_cs > pending_cs_) {
    write_pending(now_cs - pending_cs_);
    pending_ = changed;
    pending_cs_ = now_cs;
  } else {
    // No time passed that a frame could show: the pending frame takes it in.
    pending_.add(changed.x1, changed.y1, changed.x2, changed.y2);
  }
  for (int y = changed.y1; y <= changed.y2; ++y)
    std::memcpy(shown_.data() + static_cast<std::size_t>(y) * kScreenWidth + changed.x1,
                surface.row(y) + changed.x1, static_cast<std::size_t>(changed.x2 - changed.x1 + 1));
  shown_background_ = surface.background & 15;
}

void Recorder::write_pending(long delay_cs) {
  long first = std::min(delay_cs, kLongestDelayCs);
  write_frame(pending_, shown_background_, static_cast<int>(first));
  // A picture held longer than one frame's delay goes on in frames that
  // repeat one pixel of it.
  ChangedRect corner;
  corner.add(0, 0, 0, 0);
  for (long left = delay_cs - first; left > 0; left -= kLongestDelayCs)
    write_frame(corner, shown_background_, static_cast<int>(std::min(left, kLongestDelayCs)));
}

int Recorder::prepare_forms(const ChangedRect& rect, std::uint8_t background) {
  const int width = rect.x2 - rect.x1 + 1;
  GifByteType* whole = forms_[kWhole].data();
  // First the colours (0 standing for the background's) and which appear.
  std::array<bool, 16> shown{}, changed{};
  bool any_kept = false;
  for (int y = rect.y1; y <= rect.y2; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + rect.x1;
    const std::uint8_t* values = shown_.data() + at;
    const std::uint8_t* was = before_.data() + at;
    GifByteType* out = whole + static_cast<std::size_t>(y - rect.y1) * width;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t colour = values[x] == 0 ? background : values[x];
      out[x] = colour == background ? 0 : colour;
      shown[out[x]] = true;
      if (before_known_ && was[x] == colour) {
        any_kept = true;
      } else {
        changed[out[x]] = true;
      }
    }
  }
  // Then the index of each colour and the transparent one (at kClear).
  constexpr int kClear = 16;
  std::array<GifByteType, 17> index_of{};
  int clear = -1;
  if (background == first_background_) {
    frame_palette_ = nullptr;
    for (int c = 0; c < 16; ++c) index_of[c] = static_cast<GifByteType>(c);
    auto unused = std::find(changed.begin(), changed.end(), false);
    if (any_kept && unused != changed.end()) clear = static_cast<int>(unused - changed.begin());
  } else {
    int count = 0;
    GifColorType listed[16];
    for (int c = 0; c < 16; ++c) {
      if (c != 0 && !shown[c]) continue;
      const Rgb& rgb = kPalette[c == 0 ? background : c];
      listed[count] = {rgb.r, rgb.g, rgb.b};
      index_of[c] = static_cast<GifByteType>(count++);
    }
    if (any_kept && count < 16) {
      clear = count;
      listed[count++] = {0, 0, 0};
    }
    std::size_t size = 0;
    while ((2 << size) < count) ++size;
    ColorMapObject* palette = own_palettes_[size];
    for (int i = 0; i < palette->ColorCount; ++i)
      palette->Colors[i] = i < count ? listed[i] : listed[0];
    frame_palette_ = palette;
  }
  if (clear < 0) {
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * (rect.y2 - rect.y1 + 1); i < n;
         ++i)
      whole[i] = index_of[whole[i]];
    return -1;
  }
  index_of[kClear] = static_cast<GifByteType>(clear);
  GifByteType* transparent = forms_[kTransparent].data();
  GifByteType* outside_runs = forms_[kTransparentOutsideRuns].data();
  for (int y = rect.y1; y <= rect.y2; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + rect.x1;
    const std::uint8_t* was = before_.data() + at;
    const std::size_t row = static_cast<std::size_t>(y - rect.y1) * width;
    int previous = -1;
    for (int x = 0; x < width; ++x) {
      const GifByteType colour_index = whole[row + x];
      const bool kept = was[x] == (colour_index == 0 ? background : colour_index);
      const GifByteType shows = index_of[colour_index];
      whole[row + x] = shows;
      transparent[row + x] = kept ? index_of[kClear] : shows;
      // A kept pixel of the colour before it goes on with that colour's run.
      outside_runs[row + x] = kept && previous != shows ? index_of[kClear] : shows;
      previous = outside_runs[row + x];
    }
  }
  return clear;
}

long Recorder::coded_size(const ChangedRect& rect, const GifByteType* pixels, std::size_t count) {
  trial_bytes_ = 0;
  if (EGifPutImageDesc(trial_, rect.x1, rect.y1, rect.x2 - rect.x1 + 1, rect.y2 - rect.y1 + 1,
                       false, frame_palette_ ? frame_palette_ : palettes_[first_background_]) ==
          GIF_ERROR ||
      EGifPutLine(trial_, const_cast<GifByteType*>(pixels), static_cast<int>(count)) == GIF_ERROR)
    return -1;
  return trial_bytes_;
}

void Recorder::write_frame(const ChangedRect& rect, std::uint8_t background, int delay_cs) {
  if (failed_) return;
  const int width = rect.x2 - rect.x1 + 1, height = rect.y2 - rect.y1 + 1;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  const int clear = prepare_forms(rect, background);
  Form chosen = kWhole;
  if (clear >= 0) {
    long smallest = coded_size(rect, forms_[kWhole].data(), count);
    for (Form form : {kTransparent, kTransparentOutsideRuns}) {
      long size = coded_size(rect, forms_[form].data(), count);
      if (size < 0 || smallest < 0) {
        fail("a frame could not be coded");
        return;
      }
      if (size < smallest) {
        smallest = size;
        chosen = form;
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
  const ColorMapObject* palette = frame_palette_;
  if (!palette && gif_->Image.ColorMap) {
    // giflib lets go of the previous frame's own palette without freeing it
    // when the next frame has none.
    GifFreeMapObject(gif_->Image.ColorMap);
    gif_->Image.ColorMap = nullptr;
  }
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
          GIF_ERROR ||
      EGifPutImageDesc(gif_, rect.x1, rect.y1, width, height, false, palette) == GIF_ERROR ||
      // The whole rectangle at once: giflib's coder carries on across lines
      // alike.
      EGifPutLine(gif_, forms_[chosen].data(), static_cast<int>(count)) == GIF_ERROR) {
    fail("a frame could not be written");
    return;
  }
  for (int y = rect.y1; y <= rect.y2; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + rect.x1;
    for (int x = 0; x < width; ++x)
      before_[at + x] = shown_[at + x] == 0 ? background : shown_[at + x];
  }
  before_known_ = true;
}

bool Recorder::finish(const Surface& surface, double t_ms, std::string* why) {
  if (!failed_) {
    sample(surface, t_ms);
    write_pending(std::max(0L, centiseconds(t_ms) - pending_cs_) + kHoldLastCs);
  }
  int error = 0;
  bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
  gif_ = nullptr;
  if (trial_) EGifCloseFile(trial_, &error);
  trial_ = nullptr;
  if (!closed && !failed_) {
    failed_ = true;
    error_ = partial_name(path_) + ": " + GifErrorString(error);
  }
  if (!failed_ && std::rename(partial_name(path_).c_str(), path_.c_str()) != 0) {
    failed_ = true;
    error_ = path_ + ": " + std::strerror(errno);
  }
  if (failed_) {
    std::remove(partial_name(path_).c_str());
    *why = error_;
    return false;
  }
  return true;
}

}  // namespace vga16
