// The page as the run's display: the canvas while the graphics device is
// open, the console panel otherwise, both refreshed at the clock's refresh
// ticks; the page's keys taken into the key queue at every tick and wait.
#pragma once

namespace vga16::web {

// Before the program's first statement: paces the clock in real time and
// makes the page the keyboard (a person may always type, so input never
// ends), the display and the speaker's audio.
void start_page();
// After the run: the last screen shown, then the end with its exit code.
void end_page(int exit_code);

}  // namespace vga16::web
