// Standard input's terminal in raw mode, for keys read one by one: entered
// once, given back on every way out, and handed back to the shell around a
// stop of the job (Ctrl+Z): the saved mode before the run stops, raw mode
// again when it is continued in the foreground.
#pragma once

namespace vga16::terminal_mode {

// Saves the terminal's mode and makes it raw; false when standard input is
// not a terminal or refuses.
bool enter_raw();
// Gives the terminal its saved mode back for good (safe in a signal handler).
void restore();
// True once after the run came back from a stop to raw mode: the shell or
// another job may have written on the screen meanwhile.
bool take_continued();

}  // namespace vga16::terminal_mode
