// Where the screen goes: nothing (headless), a window, a recording, and the
// snapshot at the end. Started at the first successful InitGraph; refreshed
// as the run's clock passes refresh ticks.
#pragma once

#include <string>

#include "surface/surface.hpp"

namespace vga16 {

// Opens what the settings ask for; registers the finishers that complete the
// snapshot and recording on every way out.
void start_displays();
// CloseGraph: the window closes; the last screen stays for the snapshot.
void stop_displays();

// Writes the screen as an indexed-colour PNG (whole or not at all). False
// with the reason when it could not be written.
bool write_snapshot(const Surface& surface, const std::string& path, std::string* why);

}  // namespace vga16
