// Writes pixels into a target's surface, clipped to the target's rectangle,
// counting what it wrote and the bounding box of it, and hands the box to
// surface.changed when it is done. Every drawing function of the room goes
// through one of these, so clipping and change tracking live in one place.
// Its coordinates are the surface's: the drawing functions add the target's
// origin before they come here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "raster/raster.hpp"
#include "raster/row_fill.hpp"
#include "surface/surface.hpp"

namespace vga16::raster::detail {

class Plotter {
 public:
  explicit Plotter(const Target& t) : s_(t.surface), clip_(t.clip) {}
  Plotter(const Plotter&) = delete;
  Plotter& operator=(const Plotter&) = delete;
  ~Plotter() { flush(); }

  Surface& surface() { return s_; }
  const Rect& clip() const { return clip_; }
  bool inside(long long x, long long y) const {
    return x >= clip_.x1 && x <= clip_.x2 && y >= clip_.y1 && y <= clip_.y2;
  }

  void pixel(long long x, long long y, std::uint8_t c) {
    if (!inside(x, y)) return;
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    s_.row(iy)[ix] = c;
    ++count_;
    grow(ix, iy, ix, iy);
  }

  // The pixels xa..xb (either order) of row y, clipped; one run fill.
  void span(long long xa, long long xb, long long y, std::uint8_t c) {
    int ia, ib;
    if (!clip_span(xa, xb, y, ia, ib)) return;
    const int iy = static_cast<int>(y);
    fill_run(s_.row(iy) + ia, static_cast<std::size_t>(ib - ia + 1), c);
    count_ += ib - ia + 1;
    grow(ia, iy, ib, iy);
  }

  // The same in a fill, its pattern aligned to the surface.
  void span(long long xa, long long xb, long long y, const Fill& f) {
    int ia, ib;
    if (!clip_span(xa, xb, y, ia, ib)) return;
    const int iy = static_cast<int>(y);
    fill_span(s_.row(iy), ia, ib, iy, f);
    count_ += ib - ia + 1;
    grow(ia, iy, ib, iy);
  }

  // Records pixels written directly into the surface (already clipped).
  void wrote(int x1, int y1, int x2, int y2, long n) {
    if (n <= 0) return;
    count_ += n;
    grow(x1, y1, x2, y2);
  }

  // Counts pixels written directly into the surface by a writer that added
  // their box to surface.changed itself.
  void counted(long n) { count_ += n; }

  // Adds the box to surface.changed and returns the pixel count.
  long finish() {
    flush();
    return count_;
  }

 private:
  bool clip_span(long long xa, long long xb, long long y, int& ia, int& ib) const {
    if (y < clip_.y1 || y > clip_.y2) return false;
    if (xa > xb) std::swap(xa, xb);
    xa = std::max<long long>(xa, clip_.x1);
    xb = std::min<long long>(xb, clip_.x2);
    if (xa > xb) return false;
    ia = static_cast<int>(xa);
    ib = static_cast<int>(xb);
    return true;
  }
  void grow(int ax1, int ay1, int ax2, int ay2) {
    x1_ = std::min(x1_, ax1);
    y1_ = std::min(y1_, ay1);
    x2_ = std::max(x2_, ax2);
    y2_ = std::max(y2_, ay2);
  }
  void flush() {
    if (x1_ <= x2_) s_.changed.add(x1_, y1_, x2_, y2_);
    x1_ = y1_ = kNone;
    x2_ = y2_ = -1;
  }

  static constexpr int kNone = std::numeric_limits<int>::max();  // no box yet

  Surface& s_;
  Rect clip_;
  long count_ = 0;
  int x1_ = kNone, y1_ = kNone, x2_ = -1, y2_ = -1;
};

}  // namespace vga16::raster::detail
