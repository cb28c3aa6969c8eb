// The one way in and out of every entry point of the device:
//
//   void Line(int x1, int y1, int x2, int y2) {
//     Call call("Line");           // the program stops here without a device
//     Device& d = call.device;
//     long pixels = raster::line(d.target(), x1, y1, x2, y2, d.pen());
//     call.end({x1, y1, x2, y2}, Charge{Work::outline, pixels});
//   }
//
// end() writes the call's trace line (its arguments, and its results after
// "=" when it has any) and then charges the clock, so that the line carries
// the time at which the call began. Every entry point ends its call exactly
// once, on every way out.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "clock/clock.hpp"
#include "device/device.hpp"
#include "raster/raster.hpp"
#include "services/runtime.hpp"

namespace vga16 {

// An image argument, traced as " img<w>x<h>" from its header, or " img?"
// when the bytes hold no image.
struct TracedImage {
  std::span<const std::uint8_t> bytes;
};

// One argument or result of a trace line, formatted only when the trace is on.
class TraceValue {
 public:
  TraceValue(std::integral auto v) : value_(static_cast<long long>(v)) {}
  TraceValue(bool v) : value_(v) {}                                  // " true" or " false"
  TraceValue(std::span<const PointType> points) : value_(points) {}  // " X Y" each
  TraceValue(std::span<const std::int16_t> values) : value_(values) {}
  TraceValue(std::string_view cp866) : value_(cp866) {}
  TraceValue(TracedImage image) : value_(image) {}
  TraceValue(std::span<const raster::Point> points) : value_(points) {}  // " x y" each

  void append_to(std::string& line) const;

 private:
  std::variant<long long, std::string_view, TracedImage, std::span<const raster::Point>, bool,
               std::span<const PointType>, std::span<const std::int16_t>>
      value_;
};

using TraceValues = std::initializer_list<TraceValue>;

// What a call returns, traced after its arguments.
struct Returns {
  Returns(TraceValues v) : values(v) {}
  TraceValues values;
};

// The work a call did, for the clock.
struct Charge {
  Work work;
  long pixels;
};

class Call {
 public:
  // Most operations need an initialised device: without one the program
  // stops with a message and exit code 1.
  explicit Call(std::string_view name) : device(vga16::device()), name_(name) {
    if (!device.initialised) stop_without_device();
  }
  // InitGraph, CloseGraph, GraphResult and GraphErrorMsg work in any state.
  struct AnyState {};
  Call(std::string_view name, AnyState) : device(vga16::device()), name_(name) {}

  // Inline: without a trace, a call costs one test and nothing is formatted.
  void end(TraceValues args = {}, Returns results = {}) const {
    if (tracing()) write(args, results.values);
  }
  void end(TraceValues args, Charge charge) const { end(args, {}, charge); }
  void end(TraceValues args, Returns results, Charge charge) const {
    Runtime& r = runtime();  // once: the pixel calls spend more on the way out than on the pixel
    if (r.trace.on()) write(args, results.values);
    r.clock.charge_drawing(charge.work, charge.pixels);
  }

  Device& device;

 private:
  void write(TraceValues args, TraceValues results) const;
  [[noreturn]] static void stop_without_device();
  std::string_view name_;
};

}  // namespace vga16
