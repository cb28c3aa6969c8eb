// Captured images: a 4-byte header (width - 1, height - 1, little-endian
// 16-bit) and then the rows, two pixels per byte (the left one in the high
// nibble), each row padded to a whole byte.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "raster/image_rows.hpp"
#include "raster/plotter.hpp"
#include "raster/raster.hpp"

namespace vga16::raster {
namespace {

constexpr std::size_t kHeaderBytes = 4;

// Rounds up, so an odd last pixel gets a byte of its own: 5 pixels take 3 bytes.
std::size_t row_bytes(long long w) {
  return static_cast<std::size_t>((w + 1) / 2);
}

std::size_t data_bytes(long long w, long long h) {
  return kHeaderBytes + row_bytes(w) * static_cast<std::size_t>(h);
}

}  // namespace

// The corners may come in either order. Width is counted in groups of 8 pixels at 4 bytes each, so
// the result is never below data_bytes: 10 by 3 gives 6 + 8 * 3 = 30, against 4 + 5 * 3 = 19. Over
// the full int range the product reaches 2^63, too much for long long; results past 32 bits are
// held at the maximum.
std::uint32_t image_size(int x1, int y1, int x2, int y2) {
  const long long w = std::llabs(static_cast<long long>(x2) - x1) + 1;
  const long long h = std::llabs(static_cast<long long>(y2) - y1) + 1;
  const unsigned __int128 size = 6 + static_cast<unsigned __int128>(4 * ((w + 7) / 8)) * h;
  return size > std::numeric_limits<std::uint32_t>::max()
             ? std::numeric_limits<std::uint32_t>::max()
             : static_cast<std::uint32_t>(size);
}

// Sizes are stored less one, so both dimensions lie in 1..65536 and are never zero. The data must
// hold every row the header promises; extra bytes at the end are accepted.
std::optional<Point> image_dimensions(std::span<const std::uint8_t> image) {
  if (image.size() < kHeaderBytes) return std::nullopt;
  const int w = (image[0] | image[1] << 8) + 1;
  const int h = (image[2] | image[3] << 8) + 1;
  if (image.size() < data_bytes(w, h)) return std::nullopt;
  return Point{w, h};
}

// Reads by the screen's bounds and ignores the clip. On false the buffer is untouched; pixels off
// the screen are stored as 0.
bool get_image(const Target& t, int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
  const Surface& s = t.surface;
  const long long left = t.origin.x + static_cast<long long>(std::min(x1, x2));
  const long long top = t.origin.y + static_cast<long long>(std::min(y1, y2));
  const long long w = std::llabs(static_cast<long long>(x2) - x1) + 1;
  const long long h = std::llabs(static_cast<long long>(y2) - y1) + 1;
  if (w > 65536 || h > 65536) return false;  // the header cannot say it
  if (buffer.size() < image_size(x1, y1, x2, y2)) return false;
  buffer[0] = static_cast<std::uint8_t>((w - 1) & 0xFF);
  buffer[1] = static_cast<std::uint8_t>((w - 1) >> 8);
  buffer[2] = static_cast<std::uint8_t>((h - 1) & 0xFF);
  buffer[3] = static_cast<std::uint8_t>((h - 1) >> 8);
  const std::size_t stride = row_bytes(w);
  const long long ya = std::max<long long>(top, 0);
  const long long yb = std::min<long long>(top + h - 1, kScreenHeight - 1);
  const long long xa = std::max<long long>(left, 0);
  const long long xb = std::min<long long>(left + w - 1, kScreenWidth - 1);
  // Only the part on the screen has non-zero pixels; an image wholly on the
  // screen has every byte written below.
  const bool on_screen = ya == top && yb == top + h - 1 && xa == left && xb == left + w - 1;
  if (!on_screen)
    std::fill(buffer.begin() + kHeaderBytes,
              buffer.begin() + static_cast<std::ptrdiff_t>(data_bytes(w, h)), 0);
  // With left = -3 and w = 10, xa is 0, so i = 3 and n = 7: the first visible pixel belongs in the
  // low nibble of byte 1.
  long long i = xa - left, n = xb - xa + 1;  // where and how many visible pixels a row has
  // Wholly off the screen is still a success, with an all-zero image; leaving here keeps the row
  // pointers below within the surface.
  if (ya > yb || n <= 0) return true;
  std::uint8_t* first_row =
      buffer.data() + kHeaderBytes + static_cast<std::size_t>(ya - top) * stride;
  const std::uint8_t* src = s.row(static_cast<int>(ya)) + xa;
  const std::size_t rows = static_cast<std::size_t>(yb - ya + 1);
  // i is odd only when left is negative, so the fill above has cleared this byte and the OR leaves
  // its high nibble 0. After this step i is even, as pack_rows needs to start on a whole byte.
  if (i % 2 == 1) {  // the first visible pixel is a low nibble
    for (std::size_t r = 0; r < rows; ++r)
      first_row[r * stride + i / 2] |= src[r * kScreenWidth] & 0x0F;
    ++i;
    ++src;
    --n;
  }
  if (n > 0)
    detail::pack_rows(
        {first_row + i / 2, stride, src, kScreenWidth, static_cast<std::size_t>(n), rows});
  return true;
}

// An image past the clip's left, top or right edge is not drawn at all; one past the bottom loses
// only its lower rows.
long put_image(const Target& t, int x, int y, std::span<const std::uint8_t> image, PutMode mode) {
  const std::optional<Point> dims = image_dimensions(image);
  if (!dims) return 0;
  const long long w = dims->x, h = dims->y;
  const long long left = t.origin.x + static_cast<long long>(x);
  const long long top = t.origin.y + static_cast<long long>(y);
  if (left < t.clip.x1 || top < t.clip.y1 || left + w - 1 > t.clip.x2) return 0;
  const long long last_row = std::min<long long>(top + h - 1, t.clip.y2);
  // Must precede the cast to rows: with top two below clip.y2 the count would be -1, a huge
  // size_t.
  if (last_row < top) return 0;
  detail::Plotter p(t);
  const int ix = static_cast<int>(left), iy = static_cast<int>(top);
  const std::size_t stride = row_bytes(w);
  const std::size_t rows = static_cast<std::size_t>(last_row - top + 1);
  const detail::RowBlock block{t.surface.row(iy) + ix,      kScreenWidth,
                               image.data() + kHeaderBytes, stride,
                               static_cast<std::size_t>(w), rows};
  if (mode == PutMode::copy)
    detail::unpack_rows(block);
  else
    detail::unpack_xor_rows(block);
  p.wrote(ix, iy, static_cast<int>(left + w - 1), static_cast<int>(last_row),
          w * (last_row - top + 1));
  return p.finish();
}

}  // namespace vga16::raster
