// The platform's main for a text program, one that shows the console alone:
// asked for with VGA16_VIDEO=window, its window opens at the start and shows
// the text screen; otherwise it runs at the terminal as any program does.
#include "display/displays.hpp"
#include "run/program_main.hpp"

int main(int argc, char** argv) {
  return vga16::run::program_main(argc, argv, vga16::start_text_displays);
}
