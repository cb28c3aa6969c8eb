// Where the screen goes: nothing (headless), a window, recordings, and the
// snapshot at the end. Started at a successful InitGraph, or for a text
// program at its start when its window is asked for; fed by the run's
// clock: at each tick of a display (a refresh of the window, a frame of a
// recording) its listener takes the device's frame and gives it to every
// display; recordings sample it at their frame ticks, the window shows it at
// its refresh ticks.
#pragma once

#include <string>

#include "display/frame.hpp"

namespace vga16 {

// At every successful InitGraph. The first time it decides whether the run
// shows a window, starts VGA16_RECORD and registers the finishers that
// complete the snapshot and the recordings on every way out; then it opens
// the window when the run shows one (and starts pacing the clock).
void start_displays();
// A text program's start: with VGA16_VIDEO=window the window opens (as
// start_displays opens it, and falling back to the terminal alone as it
// falls back to headless) showing the console's text screen. VGA16_SNAPSHOT
// and VGA16_RECORD keep the graphics screen, which a text program never
// shows: they are left to a later InitGraph. Otherwise nothing.
void start_text_displays();
// CloseGraph: the window closes (a recording started from it ends); the
// last screen stays for the snapshot and VGA16_RECORD.
void stop_displays();

// Writes the frame's picture (its mode's lines) as an indexed-colour PNG
// whose palette is the frame's colours (whole or not at all). False with the reason when it could
// not be written.
bool write_snapshot(const Frame& frame, const std::string& path, std::string* why);

}  // namespace vga16
