// Outlines: lines and the current position, rectangles, circles, arcs and
// ellipses, and the ends of the last arc, in the line style (styles.cpp).
#include "device/call.hpp"
#include "device/device.hpp"
#include "graphics.hpp"

namespace vga16 {

// Draws between the given points only; the current position is neither used nor moved.
void Line(int x1, int y1, int x2, int y2) {
  Call call("Line");
  Device& d = call.device;
  call.end({x1, y1, x2, y2},
           Charge{Work::outline, raster::line(d.target(), x1, y1, x2, y2, d.pen())});
}

void MoveTo(int x, int y) {
  Call call("MoveTo");
  // The position is kept as given, with no check against the viewport or screen.
  call.device.state.x = x;
  call.device.state.y = y;
  call.end({x, y});
}

void LineTo(int x, int y) {
  Call call("LineTo");
  Device& d = call.device;
  // The line must be drawn before the position moves, or it would start at its own end. After
  // MoveTo(10, 10), LineTo(50, 10) and LineTo(50, 30) draw two joined lines.
  const long pixels = raster::line(d.target(), d.state.x, d.state.y, x, y, d.pen());
  d.state.x = x;
  d.state.y = y;
  call.end({x, y}, Charge{Work::outline, pixels});
}

void Rectangle(int x1, int y1, int x2, int y2) {
  Call call("Rectangle");
  Device& d = call.device;
  call.end({x1, y1, x2, y2},
           Charge{Work::outline, raster::rectangle(d.target(), x1, y1, x2, y2, d.pen())});
}

void Circle(int x, int y, int radius) {
  Call call("Circle");
  Device& d = call.device;
  // A full sweep from 0 to 360 whose y radius comes from circle_y_radius, as in Arc. No ends are
  // asked for, so state.arc still holds the earlier arc's.
  call.end({x, y, radius},
           Charge{Work::outline, raster::ellipse_arc(d.target(), x, y, 0, 360, radius,
                                                     d.circle_y_radius(radius), d.pen())});
}

void Arc(int x, int y, int start_angle, int end_angle, int radius) {
  Call call("Arc");
  Device& d = call.device;
  // Zeroed first, so arc_coords never reads unset values.
  raster::ArcEnds ends{};
  const long pixels = raster::ellipse_arc(d.target(), x, y, start_angle, end_angle, radius,
                                          d.circle_y_radius(radius), d.pen(), &ends);
  // The ends exist only once ellipse_arc has run, which is why the pixel count waits in a local
  // until call.end.
  d.state.arc = arc_coords(x, y, ends);
  call.end({x, y, start_angle, end_angle, radius}, Charge{Work::outline, pixels});
}

void GetArcCoords(ArcCoordsType& coords) {
  Call call("GetArcCoords");
  // Reading does not reset the stored ends; set_defaults does, as it replaces the whole state.
  coords = call.device.state.arc;
  call.end({}, Returns{coords.X, coords.Y, coords.XStart, coords.YStart, coords.XEnd, coords.YEnd});
}

void Ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius) {
  Call call("Ellipse");
  Device& d = call.device;
  raster::ArcEnds ends{};
  // Both radii are used as given, without circle_y_radius, so equal ones need not match what Arc
  // draws. The ends are stored as in Arc, replacing the last ones.
  const long pixels = raster::ellipse_arc(d.target(), x, y, start_angle, end_angle, x_radius,
                                          y_radius, d.pen(), &ends);
  d.state.arc = arc_coords(x, y, ends);
  call.end({x, y, start_angle, end_angle, x_radius, y_radius}, Charge{Work::outline, pixels});
}

}  // namespace vga16
