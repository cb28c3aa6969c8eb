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
// Write mode: a copied pixel takes the pen's colour; an exclusive-ored one
// becomes its value xor the colour. A thick line's three pixels at a step
// are distinct, so each is turned once; a rectangle or polyline turns each
// pixel of its outline once, where two of its lines meet too, by marking
// the lines' pixels first and turning the marked ones after.
//
// Clipping finds the first and last major coordinate within the clip from
// the closed form of the minor coordinate (128-bit, by bisection over a
// monotonic function) and steps only between them, so a line between far-off
// points costs no more than its visible part and draws exactly the pixels
// the unclipped line would.
//
// Thickness 3: the same line again one pixel to either side across the
// minor axis (above and below a mostly horizontal line, left and right of a
// mostly vertical one).
//
// A clipped line is stepped by step_run from its first pixel within the
// clip, an index through the pixels with the pattern as a rotating
// register; the count comes from the pattern, not from the walk. Most lines
// have both ends within the clip (and a thick one its neighbours too):
// those skip the bisection and are walked by visible_walk from their first
// end, all three pixels of a thick line at each step, the box going to
// surface.changed once, from the ends (a patterned line's from its first
// and last set pixels). That second stepper is kept for speed alone
// (bench/README.md); a test holds it to the clipped path's pixels, count
// and box over many random lines.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// The pattern as a register that turns left by one bit per pixel, bit 31
// being the current pixel's bit; the 16 bits held twice make every turn of
// it the pattern again. first: the pixel's place in the pattern, counted
// from the first end given.
std::uint32_t pattern_register(std::uint16_t pattern, long long first) {
  return std::rotl((std::uint32_t{pattern} << 16) | pattern, static_cast<int>(first & 15));
}

// A stretch of a line with every pixel within the clip: count pixels, the
// major coordinate moving by major_dir from pixel to pixel. After each pixel
// the remainder r (0 <= r < d) falls by step (0 <= step <= d); when it goes
// below 0 it gains d and the minor coordinate moves by minor_dir. So pixel
// j is (major + major_dir j, minor + minor_dir q(j)) with
// q(j) = (j step + d - 1 - r) / d; last_minor is that of the last pixel.
struct Run {
  long long major, minor;  // the first pixel
  long long count;
  long long r, step, d;
  long long last_minor;
  int major_dir, minor_dir;
  bool x_major;
  std::uint32_t bits;  // pattern_register at the first pixel
};

struct Pixel {
  int x, y;
};

Pixel pixel_of(const Run& run, long long j) {
  long long n = run.last_minor;
  if (j == 0) {
    n = run.minor;
  } else if (j != run.count - 1) {
    const auto num =
        static_cast<unsigned long long>(j) * static_cast<unsigned long long>(run.step) +
        static_cast<unsigned long long>(run.d - 1 - run.r);
    const auto den = static_cast<unsigned long long>(run.d);
    // Within a surface the numbers fit 32 bits, where dividing is quicker.
    const auto q = (num | den) >> 32
                       ? num / den
                       : static_cast<std::uint32_t>(num) / static_cast<std::uint32_t>(den);
    n = run.minor + run.minor_dir * static_cast<long long>(q);
  }
  const int m = static_cast<int>(run.major + run.major_dir * j), mn = static_cast<int>(n);
  return run.x_major ? Pixel{m, mn} : Pixel{mn, m};
}

// Set bits of the low 16 bits of v, by bytes.
constexpr auto kOnes = [] {
  std::array<std::uint8_t, 256> t{};
  for (unsigned v = 0; v < 256; ++v) t[v] = static_cast<std::uint8_t>(std::popcount(v));
  return t;
}();
int ones16(std::uint32_t v) {
  return kOnes[v & 0xFF] + kOnes[(v >> 8) & 0xFF];
}

// Pixels written (0: none) and their box.
struct Written {
  long n = 0;
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};

// Writes one pixel of a line in the mode. A mark is bit 7, above every
// colour value, set by the first pass of a turned outline and cleared by
// the second, which turns the pixels it finds marked.
constexpr std::uint8_t kMark = 0x80;
template <WriteMode kMode>
[[gnu::always_inline]] inline void put(std::uint8_t* to, std::uint8_t c) {
  if constexpr (kMode == WriteMode::copy) {
    *to = c;
  } else if constexpr (kMode == WriteMode::exclusive_or) {
    *to ^= c;
  } else if constexpr (kMode == WriteMode::mark) {
    *to |= kMark;
  } else {
    const std::uint8_t v = *to;
    *to = v & kMark ? static_cast<std::uint8_t>((v & ~kMark) ^ c) : v;
  }
}

// The stepper of a clipped line: draws a run and tells what it wrote. An
// index steps through the surface; a patterned pixel whose bit is clear is
// written to a spare byte instead, so the loop has no branch on the
// pattern. A patterned run is stepped only to its last set pixel. The count
// and the box come from the pattern and the run's closed form.
template <bool kSolid, WriteMode kMode>
Written step_run(std::uint8_t* const pixels, const Run& run, std::uint8_t c) {
  long long first = 0, last = run.count - 1, n = run.count;
  if constexpr (!kSolid) {
    const std::uint32_t bits = run.bits;
    const int tail = static_cast<int>(run.count & 15);
    // The first tail pixels' bits are the top tail bits of the register.
    const std::uint64_t head = tail ? bits >> (32 - tail) : 0;
    n = ones16(bits) * (run.count >> 4) + ones16(static_cast<std::uint32_t>(head));
    if (n == 0) return {};
    first = std::countl_zero(bits);
    last = run.count - 1 - std::countr_zero(std::rotl(bits, tail));
  }
  const Pixel a = pixel_of(run, first), b = pixel_of(run, last);
  const Written w{static_cast<long>(n), std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                  std::max(a.y, b.y)};
  const std::ptrdiff_t major_step = run.major_dir * (run.x_major ? 1 : kScreenWidth);
  const std::ptrdiff_t minor_step = run.minor_dir * (run.x_major ? kScreenWidth : 1);
  const long long step = run.step, d = run.d;
  std::uint8_t* at = pixels + (run.x_major ? run.minor * kScreenWidth + run.major
                                           : run.major * kScreenWidth + run.minor);
  long long r = run.r;
  [[maybe_unused]] std::uint32_t bits = run.bits;
  [[maybe_unused]] std::uint8_t spare = 0;
  for (long long j = last + 1;;) {
    std::uint8_t* to = at;
    if constexpr (!kSolid) {
      to = static_cast<std::int32_t>(bits) < 0 ? to : &spare;
      bits = std::rotl(bits, 1);
    }
    put<kMode>(to, c);
    if (--j == 0) break;
    at += major_step;
    r -= step;
    if (r < 0) {
      r += d;
      at += minor_step;
    }
  }
  return w;
}

struct Axis {
  long long lo, hi;  // visible range of the coordinate
};

// The visible run of a line in major/minor terms: the major coordinate runs
// from m1 to m1 + len (len >= 0), the minor one from n1 to n1 + dn with
// |dn| <= len. False when no pixel of it is within the axes; t_first is the
// step of the run's first pixel from the m1 end.
bool clip_run(long long m1, long long n1, long long len, long long dn, Axis major, Axis minor,
              Run& run, long long& t_first) {
  if (len == 0) {
    if (m1 < major.lo || m1 > major.hi || n1 < minor.lo || n1 > minor.hi) return false;
    run.major = m1;
    run.minor = run.last_minor = n1;
    run.count = 1;
    run.r = 0;
    run.step = 0;
    run.d = 1;
    run.major_dir = run.minor_dir = 1;
    t_first = 0;
    return true;
  }
  const i128 den = 2 * static_cast<i128>(len);
  // Minor coordinate of step t: n1 + ceil((2 t dn - len) / (2 len)); an exact
  // half rounds down, to the smaller coordinate.
  auto minor_at = [&](long long t) -> i128 {
    return n1 + ceil_div(2 * static_cast<i128>(t) * dn - len, den);
  };
  long long t_lo = std::max<long long>(0, major.lo - m1);
  long long t_hi = std::min<long long>(len, major.hi - m1);
  if (t_lo > t_hi) return false;
  // The minor coordinate is monotonic in t: bisect for the visible steps.
  auto visible_from_below = [&](long long t) {  // minor >= lo for increasing dn
    return dn >= 0 ? minor_at(t) >= minor.lo : minor_at(t) <= minor.hi;
  };
  auto visible_from_above = [&](long long t) {
    return dn >= 0 ? minor_at(t) <= minor.hi : minor_at(t) >= minor.lo;
  };
  if (!visible_from_below(t_hi) || !visible_from_above(t_lo)) return false;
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
  if (t_lo > t_hi) return false;
  // Numerator N = 2 t dn - len = q den - r at t_lo, 0 <= r < den; towards
  // smaller minor coordinates the remainder counts from the other side.
  const i128 n_start = 2 * static_cast<i128>(t_lo) * dn - len;
  const i128 q0 = ceil_div(n_start, den);
  const long long r = static_cast<long long>(q0 * den - n_start);
  const long long d = static_cast<long long>(den);
  run.major = m1 + t_lo;
  run.minor = n1 + static_cast<long long>(q0);
  run.last_minor = static_cast<long long>(minor_at(t_hi));
  run.count = t_hi - t_lo + 1;
  run.d = d;
  run.step = 2 * (dn >= 0 ? dn : -dn);
  run.r = dn >= 0 ? r : d - 1 - r;
  run.major_dir = 1;
  run.minor_dir = dn >= 0 ? 1 : -1;
  t_first = t_lo;
  return true;
}

// The same pixels stepped from the other end: the remainder counted from
// the other side of the last pixel's.
void turn_around(Run& run) {
  const long long k = run.count - 1;
  const long long q_last = (run.last_minor - run.minor) * run.minor_dir;
  run.r = run.d - 1 - (run.r - k * run.step + q_last * run.d);
  run.major += run.major_dir * k;
  run.major_dir = -run.major_dir;
  std::swap(run.minor, run.last_minor);
  run.minor_dir = -run.minor_dir;
}

// Puts the ends in stepping order (major coordinate rising); true when that
// swapped them.
bool order_ends(long long& x1, long long& y1, long long& x2, long long& y2, bool x_major) {
  const bool reversed = x_major ? x2 < x1 : y2 < y1;
  if (reversed) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  return reversed;
}

// Pixel j of a line with both ends within the clip, stepped from (x1, y1).
Pixel visible_pixel(int x1, int y1, int x2, int y2, long long j) {
  const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
  const int dm = x_major ? x2 - x1 : y2 - y1, dn = x_major ? y2 - y1 : x2 - x1;
  const int len = dm >= 0 ? dm : -dm;
  Run run;
  run.major = x_major ? x1 : y1;
  run.minor = x_major ? y1 : x1;
  run.count = len + 1;
  run.last_minor = x_major ? y2 : x2;
  run.r = dn >= 0 ? len : len - 1;
  run.step = 2 * static_cast<long long>(dn >= 0 ? dn : -dn);
  run.d = len > 0 ? 2 * len : 1;
  run.major_dir = dm >= 0 ? 1 : -1;
  run.minor_dir = dn >= 0 ? 1 : -1;
  run.x_major = x_major;
  return pixel_of(run, j);
}

// The fast path of a line with both ends within the clip (so every pixel
// between too), for thick its two neighbours too, stepped from its first
// end given with no clipping: the same stepping as a Run's, all three
// pixels of a thick line at each step. Stepping it from the other end
// instead would turn the remainder around (d - 1 - r) and the sign of the
// minor change, which leaves the start remainder as it is. A patterned line
// is stepped only to its last set pixel, whose place is then the final
// index; the first is the first end unless the pattern begins with clear
// bits. The box of the pixels goes to surface.changed once: a solid line's
// from its ends before the walk, a patterned one's from its first and last
// set pixels after it.
// Kept whole: g++ would otherwise split it into a clone that takes the pen on the stack.
// Clang has no such pass (nor the attribute); there it is only kept out of line.
#if defined(__clang__)
#define VGA16_WHOLE_FUNCTION [[gnu::noinline]]
#else
#define VGA16_WHOLE_FUNCTION [[gnu::noipa]]
#endif
template <bool kSolid, bool kThick, WriteMode kMode>
VGA16_WHOLE_FUNCTION long visible_walk(Surface& s, int x1, int y1, int x2, int y2, const Pen& pen) {
  std::uint8_t* const pixels = s.pixels.data();
  const int dx = x2 - x1, dy = y2 - y1;
  const int adx = dx >= 0 ? dx : -dx, ady = dy >= 0 ? dy : -dy;
  const bool x_major = adx >= ady;
  const int len = x_major ? adx : ady;
  const int wx = kThick && !x_major ? 1 : 0, wy = kThick && x_major ? 1 : 0;
  long long count = len + 1, n = count;
  [[maybe_unused]] std::uint32_t bits;
  [[maybe_unused]] Pixel a{x1, y1};
  if constexpr (!kSolid) {
    const std::uint16_t pattern = pen.pattern;
    bits = (std::uint32_t{pattern} << 16) | pattern;
    const int tail = static_cast<int>(count & 15);
    // The first tail pixels' bits are the top tail bits of the pattern.
    n = ones16(std::uint32_t{pattern} >> (16 - tail));
    if (count >= 16) n += ones16(pattern) * (count >> 4);
    if (n == 0) return 0;
    count -= std::countr_zero(std::rotl(bits, tail));  // to the last set pixel
    if ((pattern & 0x8000) == 0) [[unlikely]]
      a = visible_pixel(x1, y1, x2, y2, std::countl_zero(std::uint32_t{pattern}) - 16);
  } else {
    s.changed.add(std::min(x1, x2) - wx, std::min(y1, y2) - wy, std::max(x1, x2) + wx,
                  std::max(y1, y2) + wy);
  }
  const int dn = x_major ? dy : dx;
  const std::ptrdiff_t sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? kScreenWidth : -kScreenWidth;
  const std::ptrdiff_t major_step = x_major ? sx : sy, minor_step = x_major ? sy : sx;
  const std::ptrdiff_t across = x_major ? kScreenWidth : 1;
  const long long step = 2 * static_cast<long long>(x_major ? ady : adx), d = 2 * len;
  long long r = dn >= 0 ? len : len - 1;
  const std::uint8_t c = pen.color;
  std::uint8_t* at = pixels + static_cast<std::ptrdiff_t>(y1) * kScreenWidth + x1;
  // Where clear pixels go: room for a thick line's neighbours too.
  // Read before it is written when exclusive-oring.
  [[maybe_unused]] std::uint8_t spare[kThick ? 2 * kScreenWidth + 1 : 1];
  if constexpr (!kSolid && kMode != WriteMode::copy) std::memset(spare, 0, sizeof spare);
  [[maybe_unused]] std::uint8_t* const off = spare + (kThick ? kScreenWidth : 0);
  for (;;) {
    std::uint8_t* to = at;
    if constexpr (!kSolid) {
      to = static_cast<std::int32_t>(bits) < 0 ? to : off;
      bits = std::rotl(bits, 1);
    }
    put<kMode>(to, c);
    if constexpr (kThick) {
      put<kMode>(to - across, c);
      put<kMode>(to + across, c);
    }
    if (--count == 0) break;
    at += major_step;
    r -= step;
    if (r < 0) {
      r += d;
      at += minor_step;
    }
  }
  if constexpr (!kSolid) {
    const auto i = static_cast<std::uint32_t>(at - pixels);
    const int by = static_cast<int>(i / kScreenWidth), bx = static_cast<int>(i % kScreenWidth);
    s.changed.add(std::min(a.x, bx) - wx, std::min(a.y, by) - wy, std::max(a.x, bx) + wx,
                  std::max(a.y, by) + wy);
  }
  return static_cast<long>(kThick ? 3 * n : n);
}

// The visible run of a one-pixel line, stepped from (x1, y1), with the
// pattern's bit of its first pixel; false when no pixel of it is within
// the clip.
bool clipped_run(long long x1, long long y1, long long x2, long long y2, std::uint16_t pattern,
                 const Rect& clip, Run& run) {
  const bool x_major = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  const bool reversed = order_ends(x1, y1, x2, y2, x_major);
  const Axis xs{clip.x1, clip.x2}, ys{clip.y1, clip.y2};
  run.x_major = x_major;
  long long t_first = 0;
  const bool visible = x_major ? clip_run(x1, y1, x2 - x1, y2 - y1, xs, ys, run, t_first)
                               : clip_run(y1, x1, y2 - y1, x2 - x1, ys, xs, run, t_first);
  if (!visible) return false;
  if (reversed) {
    turn_around(run);
    const long long len = x_major ? x2 - x1 : y2 - y1;
    t_first = len - (t_first + run.count - 1);
  }
  run.bits = pattern_register(pattern, t_first);
  return true;
}

bool solid_row(long long y1, long long y2, const Pen& pen) {
  return pen.pattern == kSolidPattern && pen.mode == WriteMode::copy && y1 == y2;
}

// The stepper of a clipped line for the pen.
template <bool kSolid>
Written step_in_mode(std::uint8_t* pixels, const Run& run, const Pen& pen) {
  switch (pen.mode) {
    case WriteMode::copy:
      return step_run<kSolid, WriteMode::copy>(pixels, run, pen.color);
    case WriteMode::exclusive_or:
      return step_run<kSolid, WriteMode::exclusive_or>(pixels, run, pen.color);
    case WriteMode::mark:
      return step_run<kSolid, WriteMode::mark>(pixels, run, pen.color);
    default:
      return step_run<kSolid, WriteMode::turn_marked>(pixels, run, pen.color);
  }
}
Written step(std::uint8_t* pixels, const Run& run, const Pen& pen) {
  return pen.pattern == kSolidPattern ? step_in_mode<true>(pixels, run, pen)
                                      : step_in_mode<false>(pixels, run, pen);
}

// The walk for the pen; the two passes of a turned outline out of line.
template <bool kSolid, bool kThick>
[[gnu::noinline]] long marking_walk(Surface& s, int x1, int y1, int x2, int y2, const Pen& pen) {
  return pen.mode == WriteMode::mark
             ? visible_walk<kSolid, kThick, WriteMode::mark>(s, x1, y1, x2, y2, pen)
             : visible_walk<kSolid, kThick, WriteMode::turn_marked>(s, x1, y1, x2, y2, pen);
}
template <bool kThick>
[[gnu::always_inline]] inline long walk(Surface& s, int x1, int y1, int x2, int y2,
                                        const Pen& pen) {
  const bool solid = pen.pattern == kSolidPattern;
  if (pen.mode == WriteMode::copy) [[likely]]
    return solid ? visible_walk<true, kThick, WriteMode::copy>(s, x1, y1, x2, y2, pen)
                 : visible_walk<false, kThick, WriteMode::copy>(s, x1, y1, x2, y2, pen);
  if (pen.mode == WriteMode::exclusive_or)
    return solid ? visible_walk<true, kThick, WriteMode::exclusive_or>(s, x1, y1, x2, y2, pen)
                 : visible_walk<false, kThick, WriteMode::exclusive_or>(s, x1, y1, x2, y2, pen);
  return solid ? marking_walk<true, kThick>(s, x1, y1, x2, y2, pen)
               : marking_walk<false, kThick>(s, x1, y1, x2, y2, pen);
}

// Offsets of a thick line's two neighbours: across its minor axis.
Pixel neighbour_offset(long long x1, long long y1, long long x2, long long y2) {
  const bool x_major = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  return x_major ? Pixel{0, 1} : Pixel{1, 0};
}

}  // namespace

void draw_clipped_line(Plotter& p, long long x1, long long y1, long long x2, long long y2,
                       const Pen& pen) {
  const int lines = pen.thickness == 3 ? 3 : 1;
  const Pixel o = lines == 3 ? neighbour_offset(x1, y1, x2, y2) : Pixel{0, 0};
  for (int k = 0; k < lines; ++k) {
    const long long offset = lines == 3 ? k - 1 : 0;
    const long long ax = x1 + offset * o.x, ay = y1 + offset * o.y;
    const long long bx = x2 + offset * o.x, by = y2 + offset * o.y;
    if (solid_row(ay, by, pen)) {
      p.span(ax, bx, ay, pen.color);
      continue;
    }
    Run run;
    if (!clipped_run(ax, ay, bx, by, pen.pattern, p.clip(), run)) continue;
    const Written w = step(p.surface().pixels.data(), run, pen);
    p.wrote(w.x1, w.y1, w.x2, w.y2, w.n);
  }
}

// Whether both ends lie within the clip drawn in by (ix, iy) on every side:
// a thick line's neighbours are within the clip when its ends are within
// the clip drawn in by one pixel across the line.
bool ends_within(const Rect& clip, long long x1, long long y1, long long x2, long long y2,
                 int ix = 0, int iy = 0) {
  return std::min(x1, x2) >= clip.x1 + ix && std::max(x1, x2) <= clip.x2 - ix &&
         std::min(y1, y2) >= clip.y1 + iy && std::max(y1, y2) <= clip.y2 - iy;
}

// How a line is drawn: a line whose ends, and for thick its neighbours'
// ends, lie within the clip by the walk (thin or thick); every other line,
// and a solid copied row (a span), by the clipped path.
enum class Way { thin_walk, thick_walk, clipped };

Way way_of(const Rect& clip, long long x1, long long y1, long long x2, long long y2,
           const Pen& pen) {
  if (solid_row(y1, y2, pen)) return Way::clipped;
  if (pen.thickness != 3) return ends_within(clip, x1, y1, x2, y2) ? Way::thin_walk : Way::clipped;
  const Pixel o = neighbour_offset(x1, y1, x2, y2);
  return ends_within(clip, x1, y1, x2, y2, o.x, o.y) ? Way::thick_walk : Way::clipped;
}

// Any line but a thin walk.
[[gnu::noinline]] long other_line(const Target& t, long long x1, long long y1, long long x2,
                                  long long y2, const Pen& pen) {
  if (way_of(t.clip, x1, y1, x2, y2, pen) == Way::thick_walk)
    return walk<true>(t.surface, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                      static_cast<int>(y2), pen);
  Plotter p(Target(t.surface, t.clip, {0, 0}));
  draw_clipped_line(p, x1, y1, x2, y2, pen);
  return p.finish();
}

void draw_line(Plotter& p, long long x1, long long y1, long long x2, long long y2, const Pen& pen) {
  const Way way = way_of(p.clip(), x1, y1, x2, y2, pen);
  if (way == Way::clipped) return draw_clipped_line(p, x1, y1, x2, y2, pen);
  const int ax = static_cast<int>(x1), ay = static_cast<int>(y1);
  const int bx = static_cast<int>(x2), by = static_cast<int>(y2);
  p.counted(way == Way::thin_walk ? walk<false>(p.surface(), ax, ay, bx, by, pen)
                                  : walk<true>(p.surface(), ax, ay, bx, by, pen));
}

namespace {

// The lines from each of count points to the next (one point: a line of
// one pixel), at(i) giving the i-th in surface coordinates. In
// exclusive-or the lines' pixels are marked first, then each marked one
// turned and its mark cleared, so that a pixel two lines share is turned
// once; the count is then the lines' pixels as a copy counts them.
template <class PointAt>
void draw_path(Plotter& p, std::size_t count, PointAt at, const Pen& pen) {
  auto lines = [&](Plotter& into, const Pen& in) {
    if (count == 1) return draw_line(into, at(0).x, at(0).y, at(0).x, at(0).y, in);
    for (std::size_t i = 1; i < count; ++i)
      draw_line(into, at(i - 1).x, at(i - 1).y, at(i).x, at(i).y, in);
  };
  if (pen.mode != WriteMode::exclusive_or) return lines(p, pen);
  Pen marking = pen;
  marking.mode = WriteMode::mark;
  lines(p, marking);
  marking.mode = WriteMode::turn_marked;
  Plotter uncounted(Target(p.surface(), p.clip(), {0, 0}));
  lines(uncounted, marking);
}

struct PathPoint {
  long long x, y;
};

}  // namespace

}  // namespace detail

long line(const Target& t, int x1, int y1, int x2, int y2, const Pen& pen) {
  const long long ax = t.origin.x + static_cast<long long>(x1);
  const long long ay = t.origin.y + static_cast<long long>(y1);
  const long long bx = t.origin.x + static_cast<long long>(x2);
  const long long by = t.origin.y + static_cast<long long>(y2);
  // The commonest line first, the same choice as way_of's.
  if (pen.thickness != 3 && detail::ends_within(t.clip, ax, ay, bx, by) &&
      !detail::solid_row(ay, by, pen)) [[likely]]
    return detail::walk<false>(t.surface, static_cast<int>(ax), static_cast<int>(ay),
                               static_cast<int>(bx), static_cast<int>(by), pen);
  return detail::other_line(t, ax, ay, bx, by, pen);
}

// Drawn as the path (x1, y1), (x2, y1), (x2, y2), (x1, y2) and back, each
// side a line of its own with the pattern starting at its first corner.
long rectangle(const Target& t, int x1, int y1, int x2, int y2, const Pen& pen) {
  detail::Plotter p(t);
  const long long ax = t.origin.x + static_cast<long long>(x1);
  const long long ay = t.origin.y + static_cast<long long>(y1);
  const long long bx = t.origin.x + static_cast<long long>(x2);
  const long long by = t.origin.y + static_cast<long long>(y2);
  const detail::PathPoint corners[] = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}, {ax, ay}};
  detail::draw_path(
      p, 5, [&](std::size_t i) { return corners[i]; }, pen);
  return p.finish();
}

long polyline(const Target& t, const PointList& points, const Pen& pen) {
  detail::Plotter p(t);
  if (points.count == 0) return 0;
  detail::draw_path(
      p, points.count,
      [&](std::size_t i) {
        const Point q = points.at(points.data, i);
        return detail::PathPoint{t.origin.x + static_cast<long long>(q.x),
                                 t.origin.y + static_cast<long long>(q.y)};
      },
      pen);
  return p.finish();
}

}  // namespace vga16::raster
