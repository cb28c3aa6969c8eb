// Pixels and images: putting and reading one pixel, an image's size,
// capturing a rectangle of the screen and putting an image back.
#include <cstdlib>
#include <span>

#include "device/call.hpp"
#include "device/device.hpp"
#include "graphics.hpp"

namespace vga16 {

// Only the low four bits of color count, so 17 draws as 1. What raster::put_pixel returns is the
// amount charged.
void PutPixel(int x, int y, int color) {
  Call call("PutPixel");
  Device& d = call.device;
  call.end({x, y, color},
           Charge{Work::outline,
                  raster::put_pixel(d.target(), x, y, static_cast<std::uint8_t>(color & 15))});
}

std::uint16_t GetPixel(int x, int y) {
  Call call("GetPixel");
  const std::uint16_t v = raster::get_pixel(call.device.target(), x, y);
  call.end({x, y}, Returns{v}, Charge{Work::outline, 0});
  return v;
}

std::uint16_t ImageSize(int x1, int y1, int x2, int y2) {
  Call call("ImageSize");
  const std::uint32_t size = raster::image_size(x1, y1, x2, y2);
  // A size too big for 16 bits comes back as 0; a plain cast would turn 70000 into a believable
  // 4464.
  const auto v = static_cast<std::uint16_t>(size > 65535 ? 0 : size);
  call.end({x1, y1, x2, y2}, Returns{v});
  return v;
}

void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
  Call call("GetImage");
  Device& d = call.device;
  const bool ok = raster::get_image(d.target(), x1, y1, x2, y2, buffer);
  if (!ok) d.result = grError;
  // In 64 bits: the corners may be any ints.
  const long long w = std::llabs(static_cast<long long>(x2) - x1) + 1;
  // The corners may come in either order and both count: y1 = 10, y2 = 3 gives 8 rows.
  const long long h = std::llabs(static_cast<long long>(y2) - y1) + 1;
  // The product is taken only after a successful capture, since corners at the int extremes make
  // each side up to 2^32 and would overflow even 64 bits.
  const long pixels = ok ? static_cast<long>(w * h) : 0;
  call.end({x1, y1, x2, y2, TracedImage{ok ? buffer : std::span<std::uint8_t>{}}},
           Charge{Work::block, pixels});
}

void PutImage(int x, int y, std::span<const std::uint8_t> image, std::uint16_t mode) {
  Call call("PutImage");
  Device& d = call.device;
  // Every mode other than XORPut copies, with no error for an unknown value.
  const auto put_mode = mode == XORPut ? raster::PutMode::exclusive_or : raster::PutMode::copy;
  call.end({x, y, TracedImage{image}, mode},
           Charge{Work::block, raster::put_image(d.target(), x, y, image, put_mode)});
}

}  // namespace vga16
