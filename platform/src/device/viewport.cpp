// The viewport and the current position: setting and reading the viewport,
// clearing it, reading the position and moving it by a distance, with or
// without a line.
#include <algorithm>
#include <climits>

#include "device/call.hpp"
#include "device/device.hpp"
#include "graphics.hpp"

namespace vga16 {

namespace {

// a + b within int: a position moved far off stays far off, never wraps.
int moved(int a, int b) {
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}

// A coordinate as a 16-bit word, clamped.
std::int16_t word(int v) {
  return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  Call call("SetViewPort");
  Device& d = call.device;
  const bool on_screen = x1 >= 0 && y1 >= 0 && x2 < kScreenWidth && y2 < d.lines();
  if (on_screen && x1 <= x2 && y1 <= y2) {
    d.state.view = {static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
                    static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2), clip};
    d.state.x = d.state.y = 0;
  } else {
    d.result = grError;
  }
  call.end({x1, y1, x2, y2, clip});
}

void GetViewSettings(ViewPortType& viewport) {
  Call call("GetViewSettings");
  viewport = call.device.state.view;
  call.end({}, Returns{viewport.X1, viewport.Y1, viewport.X2, viewport.Y2, viewport.Clip});
}

void ClearViewPort() {
  Call call("ClearViewPort");
  Device& d = call.device;
  const ViewPortType& v = d.state.view;
  const raster::Target whole_view(d.active(), {v.X1, v.Y1, v.X2, v.Y2}, {v.X1, v.Y1});
  d.state.x = d.state.y = 0;
  call.end({}, Charge{Work::block, raster::clear(whole_view)});
}

std::int16_t GetX() {
  Call call("GetX");
  const std::int16_t x = word(call.device.state.x);
  call.end({}, Returns{x});
  return x;
}

std::int16_t GetY() {
  Call call("GetY");
  const std::int16_t y = word(call.device.state.y);
  call.end({}, Returns{y});
  return y;
}

void MoveRel(int dx, int dy) {
  Call call("MoveRel");
  DrawingState& s = call.device.state;
  s.x = moved(s.x, dx);
  s.y = moved(s.y, dy);
  call.end({dx, dy});
}

void LineRel(int dx, int dy) {
  Call call("LineRel");
  Device& d = call.device;
  const int x = moved(d.state.x, dx), y = moved(d.state.y, dy);
  const long pixels = raster::line(d.target(), d.state.x, d.state.y, x, y, d.pen());
  d.state.x = x;
  d.state.y = y;
  call.end({dx, dy}, Charge{Work::outline, pixels});
}

}  // namespace vga16
