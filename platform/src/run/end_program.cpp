/*
 * Ends a program by throwing, so the stack unwinds to run_main_block, which still calls
 * finish_run.
 */
#include "run/run.hpp"

namespace vga16::run {

void end_program(int exit_code) {
  throw ProgramEnd{exit_code};
}

}  // namespace vga16::run
