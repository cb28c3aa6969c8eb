// The nearest OpenCV 4 operation for each case, on a 640 x 480 8-bit
// single-channel cv::Mat with the same shapes, 8-connected lines (LINE_8)
// and one thread.
//
// Where OpenCV has no such operation the nearest is built from its parts,
// the same way a program would: dotted lines step a cv::LineIterator through
// the pattern; a thick line is three one-pixel lines side by side, the shape
// our thick pen draws; a filled ellipse, pie slice or polygon is the filled
// shape and then its outline; a pie slice's fill is OpenCV's filled partial
// ellipse, which is a sector; the 8 x 8 font is the smallest Hershey font
// scaled to 8 pixels and the stroked font the Hershey triplex font scaled
// to the same cap height as ours. Images are 8-bit Mats (OpenCV has no
// packed 4-bit layout): put is copyTo or bitwise_xor into the screen's
// region, get is copyTo out of it.
#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "cases.hpp"
#include "registry.hpp"
#include "timing.hpp"

namespace vga16::bench {
namespace {

struct Mats {
  cv::Mat canvas{kScreenHeight, kScreenWidth, CV_8UC1, cv::Scalar(0)};
  cv::Mat scene{kScreenHeight, kScreenWidth, CV_8UC1, cv::Scalar(0)};
};

// The same starting picture as ours: drawn by our core, copied in.
void load_scene(cv::Mat& m, void (*draw_scene)(Surface&)) {
  auto s = std::make_unique<Surface>();
  if (draw_scene) draw_scene(*s);
  std::memcpy(m.data, s->pixels.data(), s->pixels.size());
}

template <class Op>
void time_opencv(benchmark::State& state, void (*draw_scene)(Surface&), Op&& op,
                 long footprint_override = -1) {
  Mats m;
  load_scene(m.scene, draw_scene);
  time_operation(
      state, m.canvas.data, m.scene.data, [&] { m.scene.copyTo(m.canvas); },
      [&](long iteration) { return op(m.canvas, iteration); }, footprint_override);
}

void ones_scene(Surface& s) {
  s.pixels.fill(1);
}

const cv::Scalar kInkValue(kInk), kFillValue(kFill);

// A one-pixel line with a 16-bit pattern whose bit 15 is the first pixel.
long patterned_line(cv::Mat& m, cv::Point a, cv::Point b, std::uint16_t pattern) {
  cv::LineIterator it(m, a, b, cv::LINE_8);
  for (int i = 0; i < it.count; ++i, ++it)
    if ((pattern >> (15 - i % 16)) & 1) **it = kInk;
  return it.count;
}

long pen_line(cv::Mat& m, const Segment& g, std::uint16_t pattern, int thickness) {
  const bool x_major = std::abs(g.x2 - g.x1) >= std::abs(g.y2 - g.y1);
  long n = 0;
  for (int offset = thickness == 3 ? -1 : 0; offset <= (thickness == 3 ? 1 : 0); ++offset) {
    const cv::Point d = x_major ? cv::Point(0, offset) : cv::Point(offset, 0);
    const cv::Point a = cv::Point(g.x1, g.y1) + d, b = cv::Point(g.x2, g.y2) + d;
    if (pattern == raster::kSolidPattern) {
      cv::line(m, a, b, kInkValue, 1, cv::LINE_8);
      ++n;
    } else {
      n += patterned_line(m, a, b, pattern);
    }
  }
  return n;
}

// OpenCV measures angles clockwise on the screen; ours run counter-clockwise.
void curve(cv::Mat& m, const CurveCase& c, const cv::Scalar& value, int thickness) {
  cv::ellipse(m, cv::Point(c.cx, c.cy), cv::Size(c.rx, c.ry), 0, -c.end_deg, -c.start_deg, value,
              thickness, cv::LINE_8);
}

void register_curves(const char* operation, const std::vector<CurveCase>& curves) {
  for (const CurveCase& c : curves)
    add_benchmark(operation, c.name, kOpenCv, [c](benchmark::State& st) {
      time_opencv(st, nullptr, [&](cv::Mat& m, long) {
        curve(m, c, kInkValue, c.thickness);
        return m.data[0];
      });
    });
}

// A Hershey font scale that makes a capital's height the given pixels.
double hershey_scale(int font, int cap_pixels) {
  int baseline = 0;
  const cv::Size one = cv::getTextSize("H", font, 1.0, 1, &baseline);
  return static_cast<double>(cap_pixels) / one.height;
}

}  // namespace

void register_opencv() {
  cv::setNumThreads(1);
  const Cases& all = cases();
  for (const LineCase& c : all.lines)
    add_benchmark("Line", c.name, kOpenCv, [c](benchmark::State& st) {
      time_opencv(st, nullptr, [&](cv::Mat& m, long) {
        long n = 0;
        for (const Segment& g : c.segments) n += pen_line(m, g, c.pattern, c.thickness);
        return n;
      });
    });
  for (const RectangleCase& c : all.rectangles)
    add_benchmark("Rectangle", c.name, kOpenCv, [c](benchmark::State& st) {
      time_opencv(st, nullptr, [&](cv::Mat& m, long) {
        cv::rectangle(m, cv::Point(c.x1, c.y1), cv::Point(c.x2, c.y2), kInkValue, 1, cv::LINE_8);
        return m.data[0];
      });
    });
  register_curves("Circle", all.circles);
  register_curves("Arc", all.arcs);
  register_curves("Ellipse", all.ellipses);
  for (const CurveCase& c : all.filled_ellipses)
    add_benchmark("FillEllipse", c.name, kOpenCv, [c](benchmark::State& st) {
      time_opencv(st, nullptr, [&](cv::Mat& m, long) {
        curve(m, c, kFillValue, cv::FILLED);
        curve(m, c, kInkValue, 1);
        return m.data[0];
      });
    });
  // A pie slice and an elliptic sector are the same drawing: the filled curve, its outline
  // and the two radii to its ends.
  for (const auto& [operation, cases] :
       {std::pair{"PieSlice", &all.pie_slices}, std::pair{"Sector", &all.sectors}})
    for (const CurveCase& c : *cases)
      add_benchmark(operation, c.name, kOpenCv, [c](benchmark::State& st) {
        std::vector<cv::Point> arc;
        cv::ellipse2Poly(cv::Point(c.cx, c.cy), cv::Size(c.rx, c.ry), 0, -c.end_deg, -c.start_deg,
                         1, arc);
        time_opencv(st, nullptr, [&](cv::Mat& m, long) {
          curve(m, c, kFillValue, cv::FILLED);
          curve(m, c, kInkValue, 1);
          cv::line(m, cv::Point(c.cx, c.cy), arc.front(), kInkValue, 1, cv::LINE_8);
          cv::line(m, cv::Point(c.cx, c.cy), arc.back(), kInkValue, 1, cv::LINE_8);
          return m.data[0];
        });
      });
  for (const PolygonCase& c : all.polylines)
    add_benchmark("DrawPoly", c.name, kOpenCv, [c](benchmark::State& st) {
      std::vector<cv::Point> points;
      for (const raster::Point& q : c.points) points.emplace_back(q.x, q.y);
      const std::vector<std::vector<cv::Point>> lines{points};
      time_opencv(st, nullptr, [&](cv::Mat& m, long) {
        cv::polylines(m, lines, false, kInkValue, 1, cv::LINE_8);
        return m.data[0];
      });
    });
  for (const PolygonCase& c : all.polygons)
    add_benchmark("FillPoly", c.name, kOpenCv, [c](benchmark::State& st) {
      std::vector<cv::Point> points;
      for (const raster::Point& q : c.points) points.emplace_back(q.x, q.y);
      const std::vector<std::vector<cv::Point>> polygons{points};
      time_opencv(st, nullptr, [&](cv::Mat& m, long) {
        cv::fillPoly(m, polygons, kFillValue, cv::LINE_8);
        cv::polylines(m, polygons, true, kInkValue, 1, cv::LINE_8);
        return m.data[0];
      });
    });
  for (const BlockCase& c : all.bars)
    add_benchmark("Bar", c.name, kOpenCv, [c](benchmark::State& st) {
      const cv::Rect r(c.x1, c.y1, c.x2 - c.x1 + 1, c.y2 - c.y1 + 1);
      time_opencv(st, ones_scene, [&](cv::Mat& m, long) {
        m(r).setTo(kFillValue);
        return m.data[0];
      });
    });
  add_benchmark("ClearDevice", "640x480", kOpenCv, [](benchmark::State& st) {
    time_opencv(st, ones_scene, [](cv::Mat& m, long) {
      m.setTo(cv::Scalar(0));
      return m.data[0];
    });
  });
  for (const FloodCase& c : all.floods)
    add_benchmark("FloodFill", c.name, kOpenCv, [c](benchmark::State& st) {
      time_opencv(st, c.draw_scene, [&](cv::Mat& m, long iteration) {
        return cv::floodFill(m, cv::Point(c.seed_x, c.seed_y),
                             cv::Scalar(alternating_fill(iteration)), nullptr, cv::Scalar(0),
                             cv::Scalar(0), 4);
      });
    });
  for (const ImageCase& c : all.images) {
    auto image = [c] {
      cv::Mat source(kScreenHeight, kScreenWidth, CV_8UC1);
      load_scene(source, draw_image_scene);
      return source(cv::Rect(c.src_x, c.src_y, c.w, c.h)).clone();
    };
    add_benchmark("PutImageCopy", c.name, kOpenCv, [c, image](benchmark::State& st) {
      const cv::Mat sprite = image();
      time_opencv(st, nullptr, [&](cv::Mat& m, long) {
        sprite.copyTo(m(cv::Rect(c.dst_x, c.dst_y, c.w, c.h)));
        return m.data[0];
      });
    });
    add_benchmark("PutImageXor", c.name, kOpenCv, [c, image](benchmark::State& st) {
      const cv::Mat sprite = image();
      time_opencv(st, nullptr, [&](cv::Mat& m, long) {
        cv::Mat region = m(cv::Rect(c.dst_x, c.dst_y, c.w, c.h));
        cv::bitwise_xor(region, sprite, region);
        return m.data[0];
      });
    });
    add_benchmark("GetImage", c.name, kOpenCv, [c](benchmark::State& st) {
      cv::Mat captured(c.h, c.w, CV_8UC1);
      time_opencv(
          st, draw_image_scene,
          [&](cv::Mat& m, long) {
            m(cv::Rect(c.src_x, c.src_y, c.w, c.h)).copyTo(captured);
            benchmark::DoNotOptimize(captured.data);
            return captured.data[captured.total() / 2];
          },
          static_cast<long>(c.w) * c.h);
    });
  }
  for (const TextCase& c : all.texts)
    add_benchmark("OutTextXY", c.name, kOpenCv, [c](benchmark::State& st) {
      const int font = c.stroked ? cv::FONT_HERSHEY_TRIPLEX : cv::FONT_HERSHEY_PLAIN;
      // Our 8 x 8 capitals are 7 pixels high per size step; TRIP's size 2 is 20.
      const int cap = c.stroked ? 20 : 7 * c.size;
      const double scale = hershey_scale(font, cap);
      const cv::Point origin(c.x, c.y + cap);
      time_opencv(st, nullptr, [&](cv::Mat& m, long) {
        cv::putText(m, c.text, origin, font, scale, kInkValue, 1, cv::LINE_8);
        return m.data[0];
      });
    });
  // Centred the OpenCV way: getTextSize, then putText from the baseline.
  for (const TextCase& c : all.centred_texts)
    add_benchmark("CentredText", c.name, kOpenCv, [c](benchmark::State& st) {
      const int font = c.stroked ? cv::FONT_HERSHEY_TRIPLEX : cv::FONT_HERSHEY_PLAIN;
      const int cap = c.stroked ? 20 : 7 * c.size;
      const double scale = hershey_scale(font, cap);
      time_opencv(st, nullptr, [&](cv::Mat& m, long) {
        int baseline = 0;
        const cv::Size size = cv::getTextSize(c.text, font, scale, 1, &baseline);
        const cv::Point origin(c.x - size.width / 2, c.y + size.height / 2);
        cv::putText(m, c.text, origin, font, scale, kInkValue, 1, cv::LINE_8);
        return m.data[0];
      });
    });
  for (const PixelCase& c : all.pixels) {
    add_benchmark("PutPixel", c.name, kOpenCv, [c](benchmark::State& st) {
      const cv::Rect screen(0, 0, kScreenWidth, kScreenHeight);
      time_opencv(st, nullptr, [&](cv::Mat& m, long) {
        long n = 0;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
          const cv::Point q(c.points[i].x, c.points[i].y);
          if (!screen.contains(q)) continue;
          m.at<std::uint8_t>(q) = static_cast<std::uint8_t>(1 + i % 15);
          ++n;
        }
        return n;
      });
    });
    add_benchmark("GetPixel", c.name, kOpenCv, [c](benchmark::State& st) {
      const cv::Rect screen(0, 0, kScreenWidth, kScreenHeight);
      time_opencv(
          st, draw_image_scene,
          [&](cv::Mat& m, long) {
            long sum = 0;
            for (const raster::Point& p : c.points) {
              const cv::Point q(p.x, p.y);
              if (screen.contains(q)) sum += m.at<std::uint8_t>(q);
            }
            return sum;
          },
          static_cast<long>(c.points.size()));
    });
  }
}

}  // namespace vga16::bench
