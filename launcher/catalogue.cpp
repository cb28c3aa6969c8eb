// The catalogue of programs and their demo runs, as programs/catalogue.txt lists them. Each
// demo shows the program's whole story and then ends it: typed inputs for the text phases,
// the keys of play, and a key or a stop time for the programs that would otherwise run on.
#include "catalogue.hpp"

#include <algorithm>
#include <array>

namespace vga16::launcher {
namespace {

// The entries of programs/catalogue.txt, made into initialisers at configuration.
constexpr std::array kPrograms = {
#include "catalogue_entries.inc"
};

}  // namespace

std::span<const ProgramEntry> programs() {
  return kPrograms;
}

std::optional<ProgramEntry> find_program(std::string_view name) {
  auto it = std::find_if(kPrograms.begin(), kPrograms.end(),
                         [&](const ProgramEntry& p) { return p.name == name; });
  if (it == kPrograms.end()) return std::nullopt;
  return *it;
}

}  // namespace vga16::launcher
