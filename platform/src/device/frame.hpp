// What the graphics device hands the displays: its visual page as a frame,
// with the colours its values show and the mode's lines. The displays' clock listener
// takes a frame at each of their ticks and gives it to every display, so
// that each change reaches every display once.
#pragma once

#include <cstdint>

#include "device/device.hpp"
#include "display/frame.hpp"

namespace vga16 {

// The colours a frame shows in the given state: its palette through its
// colour table.
Colours frame_colours(const DrawingState& state);

// The screen as a frame whose changed rectangle is what changed since the
// frame taken before; the next frame's starts empty.
Frame take_frame();

// The screen as the frame to be taken next, its changes left to that frame:
// for a snapshot, or a recording that starts or ends between ticks.
Frame peek_frame();

}  // namespace vga16
