// What memory bandwidth allows for the block operations: memset and memcpy
// of the same rows, one byte per pixel, as few calls as the shape allows (a
// block of whole screen rows is one call).
#include <cstring>
#include <memory>
#include <vector>

#include "cases.hpp"
#include "registry.hpp"
#include "timing.hpp"

namespace vga16::bench {
namespace {

// The cast widens before the multiplication. 640 x 480 at one byte per pixel gives 307200 bytes.
constexpr std::size_t kBytes = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;

// Both vectors start zeroed and at the same size, kBytes. Assigning scene to canvas therefore fits
// in the storage canvas already has, and the data pointers time_memory takes before the first
// reset stay valid.
struct Buffers {
  std::vector<std::uint8_t> canvas = std::vector<std::uint8_t>(kBytes);
  std::vector<std::uint8_t> scene = std::vector<std::uint8_t>(kBytes);
};

// Draws the starting picture with our core on a temporary Surface, then copies its bytes out, so
// op works on plain memory that starts from the same picture as the other sides. A null draw_scene
// leaves the Surface as constructed.
template <class Op>
void time_memory(benchmark::State& state, void (*draw_scene)(Surface&), Op&& op,
                 long footprint_override = -1) {
  Buffers b;
  auto s = std::make_unique<Surface>();
  if (draw_scene) draw_scene(*s);
  std::memcpy(b.scene.data(), s->pixels.data(), kBytes);
  time_operation(
      state, b.canvas.data(), b.scene.data(), [&] { b.canvas = b.scene; },
      [&](long iteration) { return op(b.canvas.data(), iteration); }, footprint_override);
}

// Colour 1 differs from both kFill and 0, so a bar or a clear changes each pixel it covers.
void ones_scene(Surface& s) {
  s.pixels.fill(1);
}

// The block must lie inside the screen, as nothing is clipped here. The 320x240 bar at (160, 120)
// takes 240 calls of 320 bytes, the first at offset 120 * 640 + 160 = 76960.
void set_block(std::uint8_t* screen, int x, int y, int w, int h, std::uint8_t value) {
  // Full-width rows follow each other in memory, so one call covers them. This branch ignores x,
  // which has to be 0.
  if (w == kScreenWidth) {
    std::memset(screen + static_cast<std::size_t>(y) * kScreenWidth, value,
                static_cast<std::size_t>(w) * h);
    return;
  }
  for (int r = y; r < y + h; ++r)
    std::memset(screen + static_cast<std::size_t>(r) * kScreenWidth + x, value, w);
}

// Copies a w x h block between a screen and a packed w x h buffer.
void copy_block(std::uint8_t* screen, const std::uint8_t* block, int x, int y, int w, int h) {
  if (w == kScreenWidth) {
    std::memcpy(screen + static_cast<std::size_t>(y) * kScreenWidth, block,
                static_cast<std::size_t>(w) * h);
    return;
  }
  // The block's rows are w bytes apart, the screen's kScreenWidth. For the 64x32 image put at
  // (300, 300), row 1 goes from block offset 64 to screen offset 301 * 640 + 300 = 192940.
  for (int r = 0; r < h; ++r)
    std::memcpy(screen + static_cast<std::size_t>(y + r) * kScreenWidth + x,
                block + static_cast<std::size_t>(r) * w, w);
}

// The reverse of copy_block, with the same packed layout and the same need for x to be 0 at full
// width.
void read_block(const std::uint8_t* screen, std::uint8_t* block, int x, int y, int w, int h) {
  if (w == kScreenWidth) {
    std::memcpy(block, screen + static_cast<std::size_t>(y) * kScreenWidth,
                static_cast<std::size_t>(w) * h);
    return;
  }
  for (int r = 0; r < h; ++r)
    std::memcpy(block + static_cast<std::size_t>(r) * w,
                screen + static_cast<std::size_t>(y + r) * kScreenWidth + x, w);
}

}  // namespace

void register_memory() {
  const Cases& all = cases();
  for (const BlockCase& c : all.bars)
    add_benchmark("Bar", c.name, kMemset, [c](benchmark::State& st) {
      time_memory(st, ones_scene, [&](std::uint8_t* screen, long) {
        // Block corners are inclusive, hence the + 1: columns 160 to 479 are 320 pixels.
        set_block(screen, c.x1, c.y1, c.x2 - c.x1 + 1, c.y2 - c.y1 + 1, kFill);
        return screen[0];
      });
    });
  // A patterned bar's bound: the same rows set as if solid.
  for (const BlockCase& c : all.bars)
    add_benchmark("BarPattern", c.name, kMemset, [c](benchmark::State& st) {
      time_memory(st, ones_scene, [&](std::uint8_t* screen, long) {
        set_block(screen, c.x1, c.y1, c.x2 - c.x1 + 1, c.y2 - c.y1 + 1, kFill);
        return screen[0];
      });
    });
  add_benchmark("ClearDevice", "640x480", kMemset, [](benchmark::State& st) {
    time_memory(st, ones_scene, [](std::uint8_t* screen, long) {
      std::memset(screen, 0, kBytes);
      return screen[0];
    });
  });
  for (const ImageCase& c : all.images) {
    // Called when a benchmark runs, not at registration, and before time_memory, so capturing the
    // image is not part of the operation.
    auto sprite = [c] {
      auto s = std::make_unique<Surface>();
      draw_image_scene(*s);
      std::vector<std::uint8_t> block(static_cast<std::size_t>(c.w) * c.h);
      read_block(s->pixels.data(), block.data(), c.src_x, c.src_y, c.w, c.h);
      return block;
    };
    add_benchmark("PutImageCopy", c.name, kMemcpy, [c, sprite](benchmark::State& st) {
      const std::vector<std::uint8_t> block = sprite();
      time_memory(st, nullptr, [&](std::uint8_t* screen, long) {
        copy_block(screen, block.data(), c.dst_x, c.dst_y, c.w, c.h);
        return screen[0];
      });
    });
    add_benchmark("GetImage", c.name, kMemcpy, [c](benchmark::State& st) {
      std::vector<std::uint8_t> block(static_cast<std::size_t>(c.w) * c.h);
      time_memory(
          st, draw_image_scene,
          [&](std::uint8_t* screen, long) {
            read_block(screen, block.data(), c.src_x, c.src_y, c.w, c.h);
            // Only one byte of the block is returned, so this keeps the compiler from dropping the
            // rest of the copy.
            benchmark::DoNotOptimize(block.data());
            return block[block.size() / 2];
          },
          static_cast<long>(c.w) * c.h);
    });
  }
}

}  // namespace vga16::bench
