// What the display tests share: a decoded GIF recording (frames with their
// rectangles, delays and palettes, and the pictures they compose), and the
// colours a snapshot shows.
#pragma once

#include <gif_lib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/snapshot_read.hpp"

namespace vga16::testing {

using Colour = std::array<std::uint8_t, 3>;

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  int delay_cs = 0;
  int disposal = 0;
  int transparent = NO_TRANSPARENT_COLOR;  // the index that leaves a pixel as it was
  bool local_palette = false;
  std::vector<Colour> palette;  // the one that applies: local or global
  std::vector<std::uint8_t> values;
};

struct Gif {
  int width = 0, height = 0;
  bool loops = false;  // the application extension that repeats it forever
  std::vector<GifFrame> frames;

  long total_delay_cs() const {
    long sum = 0;
    for (const auto& f : frames) sum += f.delay_cs;
    return sum;
  }
  // The picture after frames [0, count), as colours row by row: each frame
  // pasted over the ones before it except where it is transparent.
  std::vector<Colour> picture_after(std::size_t count) const {
    std::vector<Colour> canvas(static_cast<std::size_t>(width) * height, Colour{0, 0, 0});
    for (std::size_t i = 0; i < count && i < frames.size(); ++i) {
      const GifFrame& f = frames[i];
      for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
          const std::uint8_t value = f.values[static_cast<std::size_t>(y) * f.width + x];
          if (value != f.transparent)
            canvas[static_cast<std::size_t>(f.top + y) * width + f.left + x] = f.palette[value];
        }
    }
    return canvas;
  }
};

inline Gif read_gif(const std::filesystem::path& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) throw std::runtime_error("cannot open GIF " + path.string());
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    throw std::runtime_error("cannot decode GIF " + path.string());
  }
  Gif out;
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  auto colours = [](const ColorMapObject* map) {
    std::vector<Colour> list;
    if (map)
      for (int i = 0; i < map->ColorCount; ++i)
        list.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    return list;
  };
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0")
        out.loops = true;
    }
    GifFrame f;
    f.left = image.ImageDesc.Left;
    f.top = image.ImageDesc.Top;
    f.width = image.ImageDesc.Width;
    f.height = image.ImageDesc.Height;
    f.local_palette = image.ImageDesc.ColorMap != nullptr;
    f.palette = colours(f.local_palette ? image.ImageDesc.ColorMap : gif->SColorMap);
    f.values.assign(image.RasterBits,
                    image.RasterBits + static_cast<std::size_t>(f.width) * f.height);
    GraphicsControlBlock control{};
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
      f.delay_cs = control.DelayTime;
      f.disposal = control.DisposalMode;
      f.transparent = control.TransparentColor;
    }
    out.frames.push_back(std::move(f));
  }
  DGifCloseFile(gif, &error);
  return out;
}

// The colours a snapshot shows, row by row.
inline std::vector<Colour> shown_colours(const Snapshot& s) {
  std::vector<Colour> out;
  out.reserve(s.values.size());
  for (std::uint8_t v : s.values) out.push_back(s.palette[v]);
  return out;
}

}  // namespace vga16::testing
