// The platform's main for a graphics program: its displays start at InitGraph.
#include "run/program_main.hpp"

int main(int argc, char** argv) {
  return vga16::run::program_main(argc, argv, nullptr);
}
