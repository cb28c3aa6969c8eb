// Our drawing core on the 640 x 480 surface, one benchmark per case.
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cases.hpp"
#include "fonts/fonts.hpp"
#include "raster/raster.hpp"
#include "registry.hpp"
#include "timing.hpp"

namespace vga16::bench {
namespace {

// A canvas and the picture it starts from, on the heap.
struct Pictures {
  std::unique_ptr<Surface> canvas = std::make_unique<Surface>();
  std::unique_ptr<Surface> scene = std::make_unique<Surface>();
  // The returned function holds this, so the Pictures must outlive it and stay in place. It
  // assigns into the existing Surface instead of replacing the pointer, which keeps references and
  // pixel addresses taken from canvas valid between resets.
  auto reset() {
    return [this] { *canvas = *scene; };
  }
};

// Shared frame of the benchmarks below. It draws the starting picture once into scene, then gives
// time_operation both pixel buffers, the reset and the operation bound to the canvas. Whatever a
// caller prepares before calling this stays outside the operation, and op's result is handed on
// unchanged. A null draw_scene starts from a Surface as constructed.
template <class Op>
void time_ours(benchmark::State& state, void (*draw_scene)(Surface&), Op&& op,
               long footprint_override = -1) {
  Pictures p;
  if (draw_scene) draw_scene(*p.scene);
  Surface& s = *p.canvas;
  time_operation(
      state, s.pixels.data(), p.scene->pixels.data(), p.reset(),
      [&](long iteration) { return op(s, iteration); }, footprint_override);
}

// A start in colour 1 makes bars in kFill and a clear to 0 visible at each pixel they cover.
void ones_scene(Surface& s) {
  s.pixels.fill(1);
}

// Loaded on the first call and kept for the rest of the program, so the file is needed only once a
// stroked text benchmark runs. If loading throws, the static stays uninitialised and the next call
// tries again.
const fonts::StrokeFont& trip_font() {
  static const fonts::StrokeFontPtr font = [] {
    const std::string path = std::string(VGA16_BENCH_FONT_DIR) + "/TRIP.CHR";
    // Binary mode keeps the font's bytes free of newline translation.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator stop this from being parsed as a function
    // declaration. A file that did not open gives an empty vector, and the error is raised only
    // when the parser returns null.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::string why;
    fonts::StrokeFontPtr f = fonts::parse_stroke_font(bytes, &why);
    if (!f) throw std::runtime_error("cannot read " + path + ": " + why);
    return f;
  }();
  return *font;
}

// Circle draws without asking for the arc's ends; Arc and Ellipse ask for
// them (GetArcCoords reports them), as the device does.
void register_curves(const char* operation, const std::vector<CurveCase>& curves, bool with_ends) {
  for (const CurveCase& c : curves)
    add_benchmark(operation, c.name, kOurs, [c, with_ends](benchmark::State& st) {
      const raster::Pen pen{kInk, raster::kSolidPattern, c.thickness};
      // Value-initialised, so x_end is a defined 0 for circles, which pass no place for the ends.
      raster::ArcEnds ends{};
      time_ours(st, nullptr, [&](Surface& s, long) {
        return raster::ellipse_arc(s, c.cx, c.cy, c.start_deg, c.end_deg, c.rx, c.ry, pen,
                                   with_ends ? &ends : nullptr) +
               ends.x_end;
      });
    });
}

}  // namespace

// Registers one benchmark per case under the operation names the other sides use, so that results
// can be paired. Each function captures its case by value and builds pens, fillers, fonts and
// images before calling time_ours. Registration itself draws nothing.
void register_ours() {
  const Cases& all = cases();
  for (const LineCase& c : all.lines)
    add_benchmark("Line", c.name, kOurs, [c](benchmark::State& st) {
      const raster::Pen pen{kInk, c.pattern, c.thickness};
      time_ours(st, nullptr, [&](Surface& s, long) {
        long n = 0;
        // One operation is the whole batch of 64 lines, and the results of the calls are summed.
        for (const Segment& g : c.segments) n += raster::line(s, g.x1, g.y1, g.x2, g.y2, pen);
        return n;
      });
    });
  for (const RectangleCase& c : all.rectangles)
    add_benchmark("Rectangle", c.name, kOurs, [c](benchmark::State& st) {
      time_ours(st, nullptr, [&](Surface& s, long) {
        return raster::rectangle(s, c.x1, c.y1, c.x2, c.y2, raster::Pen{kInk});
      });
    });
  register_curves("Circle", all.circles, false);
  register_curves("Arc", all.arcs, true);
  register_curves("Ellipse", all.ellipses, true);
  for (const CurveCase& c : all.filled_ellipses)
    add_benchmark("FillEllipse", c.name, kOurs, [c](benchmark::State& st) {
      time_ours(st, nullptr, [&](Surface& s, long) {
        return raster::fill_ellipse(s, c.cx, c.cy, c.rx, c.ry, kFill, raster::Pen{kInk});
      });
    });
  for (const CurveCase& c : all.pie_slices)
    add_benchmark("PieSlice", c.name, kOurs, [c](benchmark::State& st) {
      time_ours(st, nullptr, [&](Surface& s, long) {
        // This overload takes a single radius. The pie slice cases all have rx equal to ry, so
        // passing rx alone loses nothing.
        return raster::pie_slice(s, c.cx, c.cy, c.start_deg, c.end_deg, c.rx, kFill,
                                 raster::Pen{kInk});
      });
    });
  for (const CurveCase& c : all.sectors)
    add_benchmark("Sector", c.name, kOurs, [c](benchmark::State& st) {
      time_ours(st, nullptr, [&](Surface& s, long) {
        // Sectors are elliptic, so both radii are passed, as in 300 x 150.
        return raster::pie_slice(s, c.cx, c.cy, c.start_deg, c.end_deg, c.rx, c.ry, kFill,
                                 raster::Pen{kInk});
      });
    });
  // DrawPoly: a line from each point to the next, not back to the first.
  for (const PolygonCase& c : all.polylines)
    add_benchmark("DrawPoly", c.name, kOurs, [c](benchmark::State& st) {
      time_ours(st, nullptr, [&](Surface& s, long) {
        long n = 0;
        // Starting at 1 pairs each point with the one before it. The 10 points of star5_open give
        // 9 lines, and a list of one point or none would draw nothing.
        for (std::size_t i = 1; i < c.points.size(); ++i)
          n += raster::line(s, c.points[i - 1].x, c.points[i - 1].y, c.points[i].x, c.points[i].y,
                            raster::Pen{kInk});
        return n;
      });
    });
  for (const PolygonCase& c : all.polygons)
    add_benchmark("FillPoly", c.name, kOurs, [c](benchmark::State& st) {
      // One filler serves all iterations of a run, so its construction is not part of the
      // operation.
      raster::PolygonFiller filler;
      time_ours(st, nullptr, [&](Surface& s, long) {
        return filler.fill(s, c.points, kFill, raster::Pen{kInk});
      });
    });
  for (const BlockCase& c : all.bars)
    add_benchmark("Bar", c.name, kOurs, [c](benchmark::State& st) {
      time_ours(st, ones_scene,
                [&](Surface& s, long) { return raster::bar(s, c.x1, c.y1, c.x2, c.y2, kFill); });
    });
  for (const BlockCase& c : all.bars)
    add_benchmark("BarPattern", c.name, kOurs, [c](benchmark::State& st) {
      // The fill is built once from colour and pattern, leaving only the drawing in the operation.
      const raster::Fill fill(kFill, kBarPattern);
      time_ours(st, ones_scene,
                [&](Surface& s, long) { return raster::bar(s, c.x1, c.y1, c.x2, c.y2, fill); });
    });
  add_benchmark("ClearDevice", "640x480", kOurs, [](benchmark::State& st) {
    time_ours(st, ones_scene, [](Surface& s, long) { return raster::clear(s); });
  });
  for (const FloodCase& c : all.floods)
    add_benchmark("FloodFill", c.name, kOurs, [c](benchmark::State& st) {
      raster::FloodFiller filler;
      time_ours(st, c.draw_scene, [&](Surface& s, long iteration) {
        // Of the operations here only this one uses the iteration number, which selects the fill
        // colour. The border stays kInk because the scenes draw their walls in it.
        return filler.fill(s, c.seed_x, c.seed_y, kInk, alternating_fill(iteration));
      });
    });
  for (const ImageCase& c : all.images) {
    // Both modes share the same setup and differ only in the mode, captured by value because the
    // list of pairs is gone when the benchmark runs.
    for (const auto& [operation, mode] : {std::pair{"PutImageCopy", raster::PutMode::copy},
                                          std::pair{"PutImageXor", raster::PutMode::exclusive_or}})
      add_benchmark(operation, c.name, kOurs, [c, mode](benchmark::State& st) {
        auto source = std::make_unique<Surface>();
        draw_image_scene(*source);
        // image_size and get_image take inclusive corners, hence the - 1: 64 pixels from column
        // 100 end at 163. The buffer has to be sized before the capture writes into it.
        std::vector<std::uint8_t> image(
            raster::image_size(c.src_x, c.src_y, c.src_x + c.w - 1, c.src_y + c.h - 1));
        raster::get_image(*source, c.src_x, c.src_y, c.src_x + c.w - 1, c.src_y + c.h - 1, image);
        time_ours(st, nullptr, [&](Surface& s, long) {
          // An exclusive-or put depends on what is already there: on 0 it leaves the image itself,
          // and a second put at the same place brings back the 0.
          return raster::put_image(s, c.dst_x, c.dst_y, image, mode);
        });
      });
    add_benchmark("GetImage", c.name, kOurs, [c](benchmark::State& st) {
      std::vector<std::uint8_t> image(
          raster::image_size(c.src_x, c.src_y, c.src_x + c.w - 1, c.src_y + c.h - 1));
      time_ours(
          st, draw_image_scene,
          [&](Surface& s, long) {
            raster::get_image(s, c.src_x, c.src_y, c.src_x + c.w - 1, c.src_y + c.h - 1, image);
            // Without this the compiler could drop the parts of the captured image that the single
            // returned byte does not need.
            benchmark::DoNotOptimize(image.data());
            return image[image.size() / 2];
          },
          static_cast<long>(c.w) * c.h);
    });
  }
  for (const TextCase& c : all.texts)
    add_benchmark("OutTextXY", c.name, kOurs, [c](benchmark::State& st) {
      // Fetching the font here keeps reading and parsing the file out of the operation. A null
      // font selects the 8 x 8 one.
      const fonts::StrokeFont* font = c.stroked ? &trip_font() : nullptr;
      time_ours(st, nullptr, [&](Surface& s, long) {
        return fonts::draw_text(s, c.x, c.y, c.text, font, c.size, kInk);
      });
    });
  // Centred as SetTextJustify(CenterText, CenterText) places it: the box
  // measured, then the text drawn from its corner.
  for (const TextCase& c : all.centred_texts)
    add_benchmark("CentredText", c.name, kOurs, [c](benchmark::State& st) {
      const fonts::TextStyle style{c.stroked ? &trip_font() : nullptr, c.size};
      time_ours(st, nullptr, [&](Surface& s, long) {
        // Measuring belongs to the operation, since centring needs it for each text. Halves are
        // whole pixels: a box 200 wide centred on 320 starts at 220.
        const int w = fonts::text_width(c.text, style), h = fonts::text_height(style);
        return fonts::draw_text(s, c.x - w / 2, c.y - h / 2, c.text, style, kInk);
      });
    });
  for (const PixelCase& c : all.pixels) {
    add_benchmark("PutPixel", c.name, kOurs, [c](benchmark::State& st) {
      time_ours(st, nullptr, [&](Surface& s, long) {
        long n = 0;
        // Colours run from 1 to 15 and start again, so point 14 gets 15 and point 15 gets 1. None
        // is 0, which would not show on an empty screen. Points off the screen are passed on too,
        // without a check here.
        for (std::size_t i = 0; i < c.points.size(); ++i)
          n += raster::put_pixel(s, c.points[i].x, c.points[i].y,
                                 static_cast<std::uint8_t>(1 + i % 15));
        return n;
      });
    });
    add_benchmark("GetPixel", c.name, kOurs, [c](benchmark::State& st) {
      time_ours(
          st, draw_image_scene,
          [&](Surface& s, long) {
            // Summing the colours makes the result depend on each read.
            long sum = 0;
            // Through a target, as the device reads.
            const raster::Target t(s);
            for (const raster::Point& q : c.points) sum += raster::get_pixel(t, q.x, q.y);
            return sum;
          },
          static_cast<long>(c.points.size()));
    });
  }
}

}  // namespace vga16::bench
