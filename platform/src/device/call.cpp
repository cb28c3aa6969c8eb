// Entering and ending a call of the device: the check, the trace line and
// the clock's charge.
#include "device/call.hpp"

#include "run/run.hpp"
#include "services/runtime.hpp"
#include "trace/trace.hpp"

namespace vga16 {

namespace {

std::string image_arg(std::span<const std::uint8_t> image) {
  auto dims = raster::image_dimensions(image);
  if (!dims) return " img?";
  return " img" + std::to_string(dims->x) + "x" + std::to_string(dims->y);
}

std::string values(TraceValues list) {
  std::string s;
  for (const TraceValue& v : list) v.append_to(s);
  return s;
}

}  // namespace

// Tries each alternative the variant can hold. The last branch uses std::get, which throws on a
// mismatch, so a type newly added to value_ needs its own branch before it.
void TraceValue::append_to(std::string& line) const {
  if (auto* v = std::get_if<long long>(&value_)) {
    line += trace_int(*v);
  } else if (auto* text = std::get_if<std::string_view>(&value_)) {
    line += trace_text(*text);
  } else if (auto* b = std::get_if<bool>(&value_)) {
    line += trace_bool(*b);
  } else if (auto* list = std::get_if<std::span<const PointType>>(&value_)) {
    for (const PointType& p : *list) line += trace_int(p.X) + trace_int(p.Y);
  } else if (auto* words = std::get_if<std::span<const std::int16_t>>(&value_)) {
    for (std::int16_t w : *words) line += trace_int(w);
  } else if (auto* image = std::get_if<TracedImage>(&value_)) {
    line += image_arg(image->bytes);
  } else {
    for (const raster::Point& p : std::get<std::span<const raster::Point>>(value_))
      line += trace_int(p.x) + trace_int(p.y);
  }
}

// Reached from Call's checking constructor, before the entry point has drawn or traced anything.
void Call::stop_without_device() {
  console_text("BGI Error: Graphics not initialized (use InitGraph)");
  console_line_end();
  run::end_program(1);
}

// end() calls this only while the trace is on, so the strings are built only then. Arguments and
// results are passed separately because the trace line sets them apart.
void Call::write(TraceValues args, TraceValues results) const {
  trace_call(name_, values(args), values(results));
}

}  // namespace vga16
