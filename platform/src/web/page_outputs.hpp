// The run's output files in the page's memory, handed to the page after the
// run so that it offers each one for download.
#pragma once

namespace vga16::web {

// Every output setting given whose file the run wrote: its bytes to the page
// under the file's own name.
void hand_outputs_to_page();

}  // namespace vga16::web
