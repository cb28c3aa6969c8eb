// Filled shapes: pie slices, filled ellipses, polygons, bars and flood fill,
// in the fill style (styles.cpp), their outlines always copied.
#include <algorithm>
#include <array>
#include <span>

#include "device/call.hpp"
#include "device/device.hpp"
#include "graphics.hpp"

namespace vga16 {

namespace {

constexpr std::size_t kMaxPolygonPoints = raster::kMaxPolygonPoints;

// Both forms of FillPoly: the first n points (never more than the list
// handed over holds), point_at(i) giving the i-th. A polygon of more points
// than the raster fills is refused whole: an error, nothing drawn.
template <class PointAt>
void fill_poly(int n, std::size_t available, PointAt point_at) {
  Call call("FillPoly");
  Device& d = call.device;
  const std::size_t given = std::min(static_cast<std::size_t>(std::max(n, 0)), available);
  const std::size_t count = std::min(given, kMaxPolygonPoints);
  static std::array<raster::Point, kMaxPolygonPoints> buffer;
  for (std::size_t i = 0; i < count; ++i) buffer[i] = point_at(i);
  const std::span<const raster::Point> points(buffer.data(), count);
  if (given > kMaxPolygonPoints) {
    d.result = grNoScanMem;
    return call.end({n, points});
  }
  call.end({n, points},
           Charge{Work::block, d.polygon.fill(d.target(), points, d.fill(), d.copy_pen())});
}

}  // namespace

void PieSlice(int x, int y, int start_angle, int end_angle, int radius) {
  Call call("PieSlice");
  Device& d = call.device;
  raster::ArcEnds ends{};
  const long pixels = raster::pie_slice(d.target(), x, y, start_angle, end_angle, radius,
                                        d.circle_y_radius(radius), d.fill(), d.copy_pen(), &ends);
  d.state.arc = arc_coords(x, y, ends);
  call.end({x, y, start_angle, end_angle, radius}, Charge{Work::block, pixels});
}

void FillEllipse(int x, int y, int x_radius, int y_radius) {
  Call call("FillEllipse");
  Device& d = call.device;
  // Equal radii make a circle, kept round by the aspect ratio.
  const int down = x_radius == y_radius ? d.circle_y_radius(y_radius) : y_radius;
  call.end({x, y, x_radius, y_radius},
           Charge{Work::block,
                  raster::fill_ellipse(d.target(), x, y, x_radius, down, d.fill(), d.copy_pen())});
}

void FillPoly(int n, std::span<const PointType> points) {
  fill_poly(n, points.size(), [&](std::size_t i) {
    return raster::Point{points[i].X, points[i].Y};
  });
}

void FillPoly(int n, std::span<const std::int16_t> coordinates) {
  fill_poly(n, coordinates.size() / 2, [&](std::size_t i) {
    return raster::Point{coordinates[2 * i], coordinates[2 * i + 1]};
  });
}

void Bar(int x1, int y1, int x2, int y2) {
  Call call("Bar");
  Device& d = call.device;
  call.end({x1, y1, x2, y2},
           Charge{Work::block, raster::bar(d.target(), x1, y1, x2, y2, d.fill())});
}

void FloodFill(int x, int y, int border) {
  Call call("FloodFill");
  Device& d = call.device;
  const auto border_value = static_cast<std::uint8_t>(border & 15);
  call.end({x, y, border},
           Charge{Work::flood, d.flood.fill(d.target(), x, y, border_value, d.fill())});
}

}  // namespace vga16
