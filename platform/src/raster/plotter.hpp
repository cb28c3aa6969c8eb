// Writes pixels into a surface with clipping, counting what it wrote and the
// bounding box of it, and hands the box to surface.changed when it is done.
// Every drawing function of the room goes through one of these, so clipping
// and change tracking live in one place.
#pragma once

#include <algorithm>
#include <cstdint>

#include "raster/row_fill.hpp"
#include "surface/surface.hpp"

namespace vga16::raster::detail {

class Plotter {
 public:
  explicit Plotter(Surface& s) : s_(s) {}
  Plotter(const Plotter&) = delete;
  Plotter& operator=(const Plotter&) = delete;
  ~Plotter() { flush(); }

  Surface& surface() { return s_; }

  void pixel(long long x, long long y, std::uint8_t c) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    s_.row(iy)[ix] = c;
    ++count_;
    grow(ix, iy, ix, iy);
  }

  // The pixels xa..xb (either order) of row y, clipped; one run fill.
  void span(long long xa, long long xb, long long y, std::uint8_t c) {
    if (y < 0 || y >= kScreenHeight) return;
    if (xa > xb) std::swap(xa, xb);
    xa = std::max<long long>(xa, 0);
    xb = std::min<long long>(xb, kScreenWidth - 1);
    if (xa > xb) return;
    const int ia = static_cast<int>(xa), ib = static_cast<int>(xb), iy = static_cast<int>(y);
    fill_run(s_.row(iy) + ia, static_cast<std::size_t>(ib - ia + 1), c);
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

  long count() const { return count_; }

  // Adds the box to surface.changed and returns the pixel count.
  long finish() {
    flush();
    return count_;
  }

 private:
  void grow(int ax1, int ay1, int ax2, int ay2) {
    x1_ = std::min(x1_, ax1);
    y1_ = std::min(y1_, ay1);
    x2_ = std::max(x2_, ax2);
    y2_ = std::max(y2_, ay2);
  }
  void flush() {
    if (x1_ <= x2_) s_.changed.add(x1_, y1_, x2_, y2_);
    x1_ = kScreenWidth;
    y1_ = kScreenHeight;
    x2_ = -1;
    y2_ = -1;
  }

  Surface& s_;
  long count_ = 0;
  int x1_ = kScreenWidth, y1_ = kScreenHeight, x2_ = -1, y2_ = -1;
};

}  // namespace vga16::raster::detail
