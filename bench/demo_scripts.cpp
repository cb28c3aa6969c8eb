// Prints the launcher's demo runs, one program a line, tab-separated:
//   name  mode  keys  until
// mode is "text" or "graphics"; keys and until are the demo's key script and
// stop time ("-" where the demo has none). bench/programs reads it to run each
// demo itself under a chosen speed.
#include <cstdio>
#include <string_view>

#include "catalogue.hpp"

namespace {

void print_field(std::string_view value) {
  if (value.empty()) value = "-";
  std::printf("\t%.*s", static_cast<int>(value.size()), value.data());
}

}  // namespace

int main() {
  for (const vga16::launcher::ProgramEntry& p : vga16::launcher::programs()) {
    if (p.sample) continue;  // the benchmark times the programs alone
    std::printf("%.*s", static_cast<int>(p.name.size()), p.name.data());
    print_field(p.text_mode ? "text" : "graphics");
    print_field(p.demo.keys);
    print_field(p.demo.until);
    std::printf("\n");
  }
  return 0;
}
