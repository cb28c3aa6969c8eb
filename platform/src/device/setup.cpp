// Opening and closing the device, its result codes and their messages, the
// screen's size, clearing it, and the colours.
#include <array>
#include <string>
#include <string_view>

#include "device/call.hpp"
#include "device/device.hpp"
#include "display/displays.hpp"
#include "files/bgi_files.hpp"
#include "files/data_tree.hpp"
#include "files/dos_path.hpp"
#include "graphics.hpp"
#include "services/runtime.hpp"

#ifndef VGA16_DEFAULT_DRIVE_C
#define VGA16_DEFAULT_DRIVE_C "."
#endif

namespace vga16 {

namespace {

// The device's one hand-off to the displays: they start when it opens (the
// window opens at every successful InitGraph) and stop when it closes.
void set_open(Device& d, bool open) {
  d.initialised = open;
  if (!open) return stop_displays();
  d.ever_initialised = true;
  start_displays();
}

// The message of each result code from 0 down to -18.
constexpr std::array<std::string_view, 19> kErrorMessages = {
    "No error",
    "(BGI) graphics not installed",
    "Graphics hardware not detected",
    "Device driver file not found (EGAVGA.BGI)",
    "Invalid device driver file (EGAVGA.BGI)",
    "Not enough memory to load driver",
    "Out of memory in scan fill",
    "Out of memory in flood fill",
    "Font file not found",
    "Not enough memory to load font",
    "Invalid graphics mode for selected driver",
    "Graphics error",
    "Graphics I/O error",
    "Invalid font file",
    "Invalid font number",
    "Invalid device number",
    "Invalid driver",
    "Invalid version of file",
    "Invalid version",
};

}  // namespace

void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view dir) {
  Call call("InitGraph", Call::AnyState{});
  Device& d = call.device;
  const std::int16_t driver_in = driver, mode_in = mode;
  auto finish = [&](std::int16_t code) {
    d.result = code;
    // A failed InitGraph leaves no device, even after an earlier success.
    if (code != grOk && d.initialised) set_open(d, false);
    call.end({driver_in, mode_in, dir}, Returns{driver, mode});
  };
  Runtime& r = runtime();
  if (r.settings.video == VideoMode::none) return finish(grNotDetected);
  if (driver == Detect) {
    driver = VGA;
    mode = VGAHi;
  } else if (driver != VGA) {
    return finish(grNotDetected);
  } else if (!valid_mode(mode)) {
    return finish(grInvalidMode);
  }
  auto drives = r.settings.drives;
  drives.emplace('C', files::default_drive_c(VGA16_DEFAULT_DRIVE_C));
  auto host_dir = files::resolve_dos_path(dir, drives);
  if (!host_dir) return finish(grFileNotFound);
  if (int code = files::check_driver(*host_dir); code != 0)
    return finish(static_cast<std::int16_t>(code));

  if (d.driver_dir != *host_dir) {
    // Fonts come from the driver directory: a new one has its own.
    for (auto& font : d.stroke_fonts) font.reset();
    d.driver_dir = *host_dir;
  }
  d.enter_mode(mode);
  set_open(d, true);
  finish(grOk);
}

void CloseGraph() {
  Call call("CloseGraph", Call::AnyState{});
  call.end();
  if (call.device.initialised) set_open(call.device, false);
}

std::int16_t GraphResult() {
  Call call("GraphResult", Call::AnyState{});
  const std::int16_t code = call.device.result;
  call.device.result = grOk;
  call.end({}, Returns{code});
  return code;
}

String GraphErrorMsg(std::int16_t code) {
  Call call("GraphErrorMsg", Call::AnyState{});
  String s = code <= 0 && -code < static_cast<int>(kErrorMessages.size())
                 ? String(kErrorMessages[-code])
                 : "Graphics error (" + std::to_string(code) + ")";
  call.end({code}, Returns{std::string_view(s)});
  return s;
}

std::int16_t GetMaxX() {
  Call call("GetMaxX");
  call.end({}, Returns{kScreenWidth - 1});
  return kScreenWidth - 1;
}

std::int16_t GetMaxY() {
  Call call("GetMaxY");
  const auto max_y = static_cast<std::int16_t>(call.device.lines() - 1);
  call.end({}, Returns{max_y});
  return max_y;
}

void ClearDevice() {
  Call call("ClearDevice");
  Device& d = call.device;
  // The whole screen, whatever the viewport.
  call.end({}, Charge{Work::block, raster::clear({d.active(), d.screen(), {0, 0}})});
  d.state.x = d.state.y = 0;
}

void SetColor(int color) {
  Call call("SetColor");
  call.device.state.color = static_cast<std::uint8_t>(color & 15);
  call.end({color});
}

std::uint16_t GetColor() {
  Call call("GetColor");
  call.end({}, Returns{call.device.state.color});
  return call.device.state.color;
}

// Value 0 takes the colour number of entry c (entry 0's own when c is 0),
// so that every value-0 pixel shows what value c shows.
void SetBkColor(int color) {
  Call call("SetBkColor");
  DrawingState& s = call.device.state;
  s.background = static_cast<std::uint8_t>(color & 15);
  s.palette[0] = s.background == 0 ? s.palette_zero : s.palette[s.background];
  call.end({color});
}

std::uint16_t GetBkColor() {
  Call call("GetBkColor");
  call.end({}, Returns{call.device.state.background});
  return call.device.state.background;
}

}  // namespace vga16
