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
  if (EGifPutScreenDesc(gif, kScreenWidth, kScreenHeight, 8, 0,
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
}

Recorder::~Recorder() {
  if (gif_) {
    int error = 0;
    EGifCloseFile(gif_, &error);
    std::remove(partial_name(path_).c_str());
  }
  for (ColorMapObject* map : palettes_) GifFreeMapObject(map);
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

void Recorder::write_frame(const ChangedRect& rect, std::uint8_t background, int delay_cs) {
  if (failed_) return;
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay_cs;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  std::size_t length = EGifGCBToExtension(&control, extension);
  int width = rect.x2 - rect.x1 + 1, height = rect.y2 - rect.y1 + 1;
  const ColorMapObject* palette = background == first_background_ ? nullptr : palettes_[background];
  if (!palette && gif_->Image.ColorMap) {
    // giflib lets go of the previous frame's own palette without freeing it
    // when the next frame has none.
    GifFreeMapObject(gif_->Image.ColorMap);
    gif_->Image.ColorMap = nullptr;
  }
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
          GIF_ERROR ||
      EGifPutImageDesc(gif_, rect.x1, rect.y1, width, height, false, palette) == GIF_ERROR) {
    fail("a frame could not be written");
    return;
  }
  for (int y = rect.y1; y <= rect.y2; ++y) {
    GifPixelType* line = shown_.data() + static_cast<std::size_t>(y) * kScreenWidth + rect.x1;
    if (EGifPutLine(gif_, line, width) == GIF_ERROR) {
      fail("a frame could not be written");
      return;
    }
  }
}

bool Recorder::finish(const Surface& surface, double t_ms, std::string* why) {
  if (!failed_) {
    sample(surface, t_ms);
    write_pending(std::max(0L, centiseconds(t_ms) - pending_cs_) + kHoldLastCs);
  }
  int error = 0;
  bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
  gif_ = nullptr;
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
