// The modes of driver 9 and their pages: which mode is in force, switching
// it, setting every default back, the text screen in between, and which page
// is drawn on and which is shown.
#include <algorithm>

#include "device/aspect.hpp"
#include "device/call.hpp"
#include "device/device.hpp"
#include "device/mode_table.hpp"
#include "graphics.hpp"
#include "services/runtime.hpp"

namespace vga16 {

// Indexes kModes unchecked, so callers test valid_mode first. The pixels cleared are returned for
// the caller to charge: mode 0 gives 4 * 640 * 200 = 512000.
long Device::enter_mode(std::int16_t m) {
  mode = m;
  for (Surface& page : pages) {
    page.pixels.fill(0);
    page.changed.clear();
  }
  active_page = visual_page = 0;
  // The loop dropped each page's recorded changes, so the shown page is marked whole here; without
  // this the displays would not be told of the clearing.
  visual().changed.add_all();
  text_shown = false;
  set_defaults();
  return static_cast<long>(kModes[m].pages) * kScreenWidth * kModes[m].lines;
}

// The whole screen of the mode as the viewport, and circles round on it.
void Device::set_defaults() {
  // This resets the viewport, aspect, palette and current position together, so the mode's own
  // values must be set after it. With 200 lines, Y2 becomes 199.
  state = {};
  state.view.Y2 = static_cast<std::int16_t>(lines() - 1);
  state.x_aspect = default_x_aspect(lines());
}

std::int16_t GetGraphMode() {
  Call call("GetGraphMode");
  call.end({}, Returns{call.device.mode});
  return call.device.mode;
}

std::int16_t GetMaxMode() {
  Call call("GetMaxMode");
  constexpr auto kMaxMode = static_cast<std::int16_t>(kModes.size() - 1);
  call.end({}, Returns{kMaxMode});
  return kMaxMode;
}

void GetModeRange(std::int16_t driver, std::int16_t& low_mode, std::int16_t& high_mode) {
  Call call("GetModeRange", Call::AnyState{});
  // Any driver but VGA gets -1 for both ends; VGA gets 0 to 2.
  const bool ours = driver == VGA;
  low_mode = ours ? 0 : -1;
  high_mode = ours ? static_cast<std::int16_t>(kModes.size() - 1) : -1;
  call.end({driver}, Returns{low_mode, high_mode});
}

String GetModeName(std::int16_t mode) {
  Call call("GetModeName");
  // An invalid mode gives an empty name and leaves the result code alone.
  String name = valid_mode(mode) ? String(kModes[mode].name) : String();
  call.end({mode}, Returns{std::string_view(name)});
  return name;
}

String GetDriverName() {
  Call call("GetDriverName");
  String name = "EGAVGA";
  call.end({}, Returns{std::string_view(name)});
  return name;
}

void DetectGraph(std::int16_t& driver, std::int16_t& mode) {
  Call call("DetectGraph", Call::AnyState{});
  // Tests the same setting as InitGraph and reports the pair that InitGraph picks for Detect.
  const bool hardware = runtime().settings.video != VideoMode::none;
  driver = hardware ? VGA : grNotDetected;
  mode = hardware ? VGAHi : 0;
  call.end({}, Returns{driver, mode});
}

void SetGraphMode(std::int16_t mode) {
  Call call("SetGraphMode");
  Device& d = call.device;
  // A refused mode changes only the result code; the pages and drawing state stay.
  if (!valid_mode(mode)) {
    d.result = grInvalidMode;
    return call.end({mode});
  }
  // Even the mode already in force clears all pages and resets the drawing state.
  call.end({mode}, Charge{Work::block, d.enter_mode(mode)});
}

void GraphDefaults() {
  Call call("GraphDefaults");
  // Pixels, mode, page choice and result code are untouched.
  call.device.set_defaults();
  call.end();
}

void RestoreCrtMode() {
  Call call("RestoreCrtMode");
  // Only the flag changes, so the pages keep their pixels until enter_mode clears both.
  call.device.text_shown = true;
  call.end();
}

void SetActivePage(std::uint16_t page) {
  Call call("SetActivePage");
  Device& d = call.device;
  // A page the mode lacks is ignored without an error: page 2 in mode 1, which has two. The shown
  // page does not follow.
  if (page < kModes[d.mode].pages) d.active_page = page;
  call.end({page});
}

void SetVisualPage(std::uint16_t page) {
  Call call("SetVisualPage");
  Device& d = call.device;
  // Choosing the page already shown skips marking it all as changed.
  if (page < kModes[d.mode].pages && page != d.visual_page) {
    d.visual_page = page;
    d.visual().changed.add_all();  // the displays show it whole
  }
  call.end({page});
}

}  // namespace vga16
