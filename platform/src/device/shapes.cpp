// More shapes: open polylines, elliptic pie slices, three-dimensional bars,
// and the aspect ratio that keeps circles round.
#include <algorithm>
#include <climits>
#include <span>

#include "device/aspect.hpp"
#include "device/call.hpp"
#include "device/device.hpp"
#include "graphics.hpp"

namespace vga16 {

namespace {

// a + b within int: a corner moved far off stays far off, never wraps.
int moved(int a, long long b) {
  return static_cast<int>(std::clamp<long long>(a + b, INT_MIN, INT_MAX));
}

// The lines from each of the points to the next, in the pen (one point is
// a line of one pixel).
long polyline(Device& d, const raster::PointList& points) {
  return raster::polyline(d.target(), points, d.pen());
}

// The first n of the available points; none for n below 1.
std::size_t first(int n, std::size_t available) {
  return std::min(static_cast<std::size_t>(std::max(n, 0)), available);
}

}  // namespace

void DrawPoly(int n, std::span<const PointType> points) {
  Call call("DrawPoly");
  const auto list = points.first(first(n, points.size()));
  const long pixels =
      polyline(call.device, {list.data(), list.size(), [](const void* data, std::size_t i) {
                               const PointType& p = static_cast<const PointType*>(data)[i];
                               return raster::Point{p.X, p.Y};
                             }});
  call.end({n, list}, Charge{Work::outline, pixels});
}

void DrawPoly(int n, std::span<const std::int16_t> coordinates) {
  Call call("DrawPoly");
  const std::size_t count = first(n, coordinates.size() / 2);
  const long pixels =
      polyline(call.device, {coordinates.data(), count, [](const void* data, std::size_t i) {
                               const auto* xy = static_cast<const std::int16_t*>(data);
                               return raster::Point{xy[2 * i], xy[2 * i + 1]};
                             }});
  call.end({n, coordinates.first(2 * count)}, Charge{Work::outline, pixels});
}

void Sector(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius) {
  Call call("Sector");
  Device& d = call.device;
  raster::ArcEnds ends{};
  const long pixels = raster::pie_slice(d.target(), x, y, start_angle, end_angle, x_radius,
                                        y_radius, d.fill(), d.pen(), &ends);
  d.state.arc = arc_coords(x, y, ends);
  call.end({x, y, start_angle, end_angle, x_radius, y_radius}, Charge{Work::block, pixels});
}

void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
  Call call("Bar3D");
  Device& d = call.device;
  const raster::Target t = d.target();
  // The bar's edges are copied whatever the write mode.
  raster::Pen pen = d.pen();
  pen.mode = raster::WriteMode::copy;
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int upper = std::min(y1, y2), lower = std::max(y1, y2);
  long pixels = 0;
  // The inside, strictly within the front's outline.
  const int in_left = moved(left, 1), in_right = moved(right, -1);
  const int in_upper = moved(upper, 1), in_lower = moved(lower, -1);
  if (in_left <= in_right && in_upper <= in_lower)
    pixels += raster::bar(t, in_left, in_upper, in_right, in_lower, d.fill());
  pixels += raster::rectangle(t, left, upper, right, lower, pen);
  if (depth > 0) {
    // The back's corners, up and to the right by depth.
    const int back_left = moved(left, depth), back_right = moved(right, depth);
    const int back_upper = moved(upper, -static_cast<long long>(depth));
    const int back_lower = moved(lower, -static_cast<long long>(depth));
    pixels += raster::line(t, right, lower, back_right, back_lower, pen);
    pixels += raster::line(t, back_right, back_lower, back_right, back_upper, pen);
    pixels += raster::line(t, back_right, back_upper, right, upper, pen);
    if (top) {
      pixels += raster::line(t, back_right, back_upper, back_left, back_upper, pen);
      pixels += raster::line(t, back_left, back_upper, left, upper, pen);
    }
  }
  call.end({x1, y1, x2, y2, depth, top}, Charge{Work::block, pixels});
}

void GetAspectRatio(std::uint16_t& x_asp, std::uint16_t& y_asp) {
  Call call("GetAspectRatio");
  x_asp = call.device.state.x_aspect;
  y_asp = call.device.state.y_aspect;
  call.end({}, Returns{x_asp, y_asp});
}

void SetAspectRatio(std::uint16_t x_asp, std::uint16_t y_asp) {
  Call call("SetAspectRatio");
  Device& d = call.device;
  if (x_asp == 0 || y_asp == 0) {
    d.result = grError;
  } else {
    d.state.x_aspect = x_asp;
    d.state.y_aspect = y_asp;
  }
  call.end({x_asp, y_asp});
}

}  // namespace vga16
