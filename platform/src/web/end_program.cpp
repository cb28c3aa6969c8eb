// The way out of a run on the page. The web build catches no exceptions, so
// whatever ends the run (Halt, a run-time error, the end of the keys, the
// stop time) does not unwind to the main block's caller: the run is
// completed where it stands, as that caller would complete it (every output
// is in memory and handed to the page at the end), the page is told, and the
// program leaves to the browser with its stack as it is.
#include <emscripten.h>

#include "run/run.hpp"
#include "services/runtime.hpp"
#include "web/page_display.hpp"

namespace vga16::run {

void end_program(int exit_code) {
  // Ended again while completing the run: what is done stays done.
  if (!finishing()) exit_code = finish_run(exit_code);
  web::end_page(exit_code);
  emscripten_force_exit(exit_code);
  __builtin_unreachable();
}

}  // namespace vga16::run
