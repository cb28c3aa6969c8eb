// Lines and rectangles.
//
// Pixel rule: along the major axis (x when |dx| >= |dy|, else y) every
// coordinate between the ends gets exactly one pixel, the one whose minor
// coordinate is nearest the ideal line; an exact tie takes the smaller minor
// coordinate. The rule depends only on the two end points, not on which is
// first, so a line drawn back over itself covers the same pixels. The
// pattern's bit 15 falls on the first end given; a clear bit leaves that
// pixel as it was.
//
// Clipping finds the first and last visible major coordinate from the
// closed form of the minor coordinate (128-bit, by bisection over a
// monotonic function) and steps only between them, so a line between far-off
// points costs no more than its visible part and draws exactly the pixels
// the unclipped line would.
//
// Thickness 3: the same line again one pixel to either side across the
// minor axis (above and below a mostly horizontal line, left and right of a
// mostly vertical one).
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "raster/line_drawing.hpp"
#include "raster/raster.hpp"

namespace vga16::raster {
namespace detail {
namespace {

using i128 = __int128;

// ceil(n / d) for d > 0.
i128 ceil_div(i128 n, i128 d) {
  i128 q = n / d;
  if (q * d < n) ++q;
  return q;
}

// One one-pixel line in major/minor terms: the major coordinate runs from m1
// to m1 + len (len >= 0), the minor one from n1 to n1 + dn with |dn| <= len.
// plot(major, minor, step) is called for every visible pixel; step counts
// from the m1 end.
struct Axis {
  long long lo, hi;  // visible range of the coordinate
};

template <class Plot>
void walk(long long m1, long long n1, long long len, long long dn, Axis major, Axis minor,
          Plot&& plot) {
  if (len == 0) {
    if (m1 >= major.lo && m1 <= major.hi && n1 >= minor.lo && n1 <= minor.hi) plot(m1, n1, 0);
    return;
  }
  const i128 den = 2 * static_cast<i128>(len);
  // Minor coordinate of step t: n1 + ceil((2 t dn - len) / (2 len)); an exact
  // half rounds down, to the smaller coordinate.
  auto minor_at = [&](long long t) -> i128 {
    return n1 + ceil_div(2 * static_cast<i128>(t) * dn - len, den);
  };
  long long t_lo = std::max<long long>(0, major.lo - m1);
  long long t_hi = std::min<long long>(len, major.hi - m1);
  if (t_lo > t_hi) return;
  // The minor coordinate is monotonic in t: bisect for the visible steps.
  auto visible_from_below = [&](long long t) {  // minor >= lo for increasing dn
    return dn >= 0 ? minor_at(t) >= minor.lo : minor_at(t) <= minor.hi;
  };
  auto visible_from_above = [&](long long t) {
    return dn >= 0 ? minor_at(t) <= minor.hi : minor_at(t) >= minor.lo;
  };
  if (!visible_from_below(t_hi) || !visible_from_above(t_lo)) return;
  {
    long long a = t_lo, b = t_hi;  // first t with visible_from_below
    while (a < b) {
      const long long mid = a + (b - a) / 2;
      if (visible_from_below(mid))
        b = mid;
      else
        a = mid + 1;
    }
    t_lo = a;
  }
  {
    long long a = t_lo, b = t_hi;  // last t with visible_from_above
    while (a < b) {
      const long long mid = a + (b - a + 1) / 2;
      if (visible_from_above(mid))
        a = mid;
      else
        b = mid - 1;
    }
    t_hi = a;
  }
  if (t_lo > t_hi) return;
  // Incremental stepping from t_lo: numerator N = 2 t dn - len = q den - r.
  const i128 n_start = 2 * static_cast<i128>(t_lo) * dn - len;
  const i128 q0 = ceil_div(n_start, den);
  long long q = static_cast<long long>(q0);
  long long r = static_cast<long long>(q0 * den - n_start);  // 0 <= r < den
  const long long d = static_cast<long long>(den);
  const long long step = 2 * dn;
  for (long long t = t_lo; t <= t_hi; ++t) {
    plot(m1 + t, n1 + q, t);
    r -= step;
    if (r < 0) {
      r += d;
      ++q;
    } else if (r >= d) {
      r -= d;
      --q;
    }
  }
}

// A line wholly on the screen, from (x1, y1) with the major coordinate
// increasing: the same stepping as walk from t = 0 (where the minor offset
// is 0 and the remainder len), on an index into the pixels, with no
// clipping. Both ends on the screen put every pixel between on it.
void visible_line(Plotter& p, int x1, int y1, long long len, long long dn, bool x_major,
                  bool reversed, std::uint16_t pattern, std::uint8_t c) {
  std::uint8_t* const pixels = p.surface().pixels.data();
  const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(y1) * kScreenWidth + x1;
  const std::ptrdiff_t major_step = x_major ? 1 : kScreenWidth;
  const std::ptrdiff_t minor_unit = x_major ? kScreenWidth : 1;
  const std::ptrdiff_t minor_step = dn >= 0 ? minor_unit : -minor_unit;
  const long long d = 2 * len, step = 2 * (dn >= 0 ? dn : -dn);
  auto steps = [&](auto&& plot) {
    std::ptrdiff_t i = start;
    long long r = len;
    if (dn >= 0) {
      for (long long t = 0; t <= len; ++t) {
        plot(i, t);
        i += major_step;
        r -= step;
        // Branch-free: the minor step comes at no predictable rhythm.
        const bool carry = r < 0;
        r += carry ? d : 0;
        i += carry ? minor_step : 0;
      }
    } else {
      for (long long t = 0; t <= len; ++t) {
        plot(i, t);
        i += major_step;
        r += step;
        const bool carry = r >= d;
        r -= carry ? d : 0;
        i += carry ? minor_step : 0;
      }
    }
  };
  if (pattern == kSolidPattern) {
    steps([&](std::ptrdiff_t i, long long) { pixels[i] = c; });
    const std::ptrdiff_t last = start + len * major_step + (dn >= 0 ? dn : -dn) * minor_step;
    const int x2 = static_cast<int>(last % kScreenWidth),
              y2 = static_cast<int>(last / kScreenWidth);
    p.wrote(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), len + 1);
    return;
  }
  // The pattern bit of pixel t, as a mask that turns one bit per step (bit
  // 15 at the first end given, which is the far end when reversed). The
  // pattern repeats every 16 pixels, so the branch is well predicted.
  std::uint32_t bit = 1u << (15 - (reversed ? len % 16 : 0));
  std::ptrdiff_t first = -1, last = -1;
  long n = 0;
  auto put = [&](std::ptrdiff_t i) {
    pixels[i] = c;
    first = first < 0 ? i : first;
    last = i;
    ++n;
  };
  if (reversed)
    steps([&](std::ptrdiff_t i, long long) {
      if (pattern & bit) put(i);
      bit = ((bit << 1) | (bit >> 15)) & 0xFFFF;
    });
  else
    steps([&](std::ptrdiff_t i, long long) {
      if (pattern & bit) put(i);
      bit = (bit >> 1) | ((bit & 1) << 15);
    });
  if (n == 0) return;
  const int fx = static_cast<int>(first % kScreenWidth),
            fy = static_cast<int>(first / kScreenWidth);
  const int lx = static_cast<int>(last % kScreenWidth), ly = static_cast<int>(last / kScreenWidth);
  p.wrote(std::min(fx, lx), std::min(fy, ly), std::max(fx, lx), std::max(fy, ly), n);
}

constexpr Axis kXAxis{0, kScreenWidth - 1};
constexpr Axis kYAxis{0, kScreenHeight - 1};

void one_line(Plotter& p, long long x1, long long y1, long long x2, long long y2,
              std::uint16_t pattern, std::uint8_t c) {
  const long long dx = x2 - x1, dy = y2 - y1;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  const bool reversed = x_major ? dx < 0 : dy < 0;
  if (reversed) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long long len = x_major ? x2 - x1 : y2 - y1;
  Surface& s = p.surface();
  if (pattern == kSolidPattern && x_major && y1 == y2) {
    p.span(x1, x2, y1, c);
    return;
  }
  if (len > 0 &&
      Surface::inside(static_cast<int>(std::clamp<long long>(x1, -1, kScreenWidth)),
                      static_cast<int>(std::clamp<long long>(y1, -1, kScreenHeight))) &&
      Surface::inside(static_cast<int>(std::clamp<long long>(x2, -1, kScreenWidth)),
                      static_cast<int>(std::clamp<long long>(y2, -1, kScreenHeight)))) {
    visible_line(p, static_cast<int>(x1), static_cast<int>(y1), len, x_major ? y2 - y1 : x2 - x1,
                 x_major, reversed, pattern, c);
    return;
  }
  if (pattern == kSolidPattern) {
    int bx1 = kScreenWidth, by1 = kScreenHeight, bx2 = -1, by2 = -1;
    long n = 0;
    auto put = [&](long long x, long long y) {
      const int ix = static_cast<int>(x), iy = static_cast<int>(y);
      s.row(iy)[ix] = c;
      ++n;
      bx1 = std::min(bx1, ix);
      bx2 = std::max(bx2, ix);
      by1 = std::min(by1, iy);
      by2 = std::max(by2, iy);
    };
    if (x_major)
      walk(x1, y1, len, y2 - y1, kXAxis, kYAxis,
           [&](long long m, long long n2, long long) { put(m, n2); });
    else
      walk(y1, x1, len, x2 - x1, kYAxis, kXAxis,
           [&](long long m, long long n2, long long) { put(n2, m); });
    p.wrote(bx1, by1, bx2, by2, n);
    return;
  }
  auto on = [&](long long t) {
    const long long from_start = reversed ? len - t : t;
    return (pattern >> (15 - from_start % 16)) & 1;
  };
  if (x_major)
    walk(x1, y1, len, y2 - y1, kXAxis, kYAxis, [&](long long m, long long n2, long long t) {
      if (on(t)) p.pixel(m, n2, c);
    });
  else
    walk(y1, x1, len, x2 - x1, kYAxis, kXAxis, [&](long long m, long long n2, long long t) {
      if (on(t)) p.pixel(n2, m, c);
    });
}

}  // namespace

void draw_line(Plotter& p, long long x1, long long y1, long long x2, long long y2, const Pen& pen) {
  if (pen.thickness != 3) {
    one_line(p, x1, y1, x2, y2, pen.pattern, pen.color);
    return;
  }
  const bool x_major = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  for (int offset = -1; offset <= 1; ++offset) {
    if (x_major)
      one_line(p, x1, y1 + offset, x2, y2 + offset, pen.pattern, pen.color);
    else
      one_line(p, x1 + offset, y1, x2 + offset, y2, pen.pattern, pen.color);
  }
}

}  // namespace detail

long line(Surface& s, int x1, int y1, int x2, int y2, const Pen& pen) {
  detail::Plotter p(s);
  detail::draw_line(p, x1, y1, x2, y2, pen);
  return p.finish();
}

// Drawn as the path (x1, y1), (x2, y1), (x2, y2), (x1, y2) and back, each
// side a line of its own with the pattern starting at its first corner.
long rectangle(Surface& s, int x1, int y1, int x2, int y2, const Pen& pen) {
  detail::Plotter p(s);
  detail::draw_line(p, x1, y1, x2, y1, pen);
  detail::draw_line(p, x2, y1, x2, y2, pen);
  detail::draw_line(p, x2, y2, x1, y2, pen);
  detail::draw_line(p, x1, y2, x1, y1, pen);
  return p.finish();
}

}  // namespace vga16::raster
