// The catalogue of programs and their demo runs. Each demo shows the program's whole story
// and then ends it: typed inputs for the text phases, the keys of play, and a key or a stop
// time for the programs that would otherwise run on.
#include "catalogue.hpp"

#include <algorithm>
#include <array>

namespace vga16::launcher {
namespace {

constexpr std::array kPrograms = {
    ProgramEntry{"wallclock",
                 "analog wall clock set to a typed time",
                 false,
                 {R"(@0 "12 30 45" Enter @12s x)", ""}},
    ProgramEntry{"clock",
                 "analog clock with numerals and credits, set to a typed time",
                 false,
                 {R"(@0 "10 08 50" Enter @12s x)", ""}},
    ProgramEntry{"hoops",
                 "basketball: walk with the arrows, shoot with Enter",
                 false,
                 {"@0 Space @1500ms Space @2500ms Right*40 @3500ms Enter @8s Space", ""}},
    ProgramEntry{"heartshot",
                 "archery: shoot the hopping heart with an arrow",
                 false,
                 {"@0 Space @2s Space @28s Enter", ""}},
    ProgramEntry{"plotter",
                 "plot of cos x from -7 to 7 with axes, ticks and grid",
                 false,
                 {"@8s Space", ""}},
    ProgramEntry{
        "gridmin", "text mode: grid search for the minimum of a function", true, {"@2s Space", ""}},
    ProgramEntry{"randmin",
                 "text mode: random-increment search for the Rosenbrock minimum",
                 true,
                 {R"(@0 "500" Enter "-1.2" Enter "1" Enter @5s Space)", ""}},
    ProgramEntry{
        "truck", "traffic light and a truck that drives off on green", false, {"@16s Enter", ""}},
    ProgramEntry{"truck2",
                 "the second copy of truck, built from the same source",
                 false,
                 {"@16s Enter", ""}},
    ProgramEntry{
        "snowman", "a snowman whose bucket is knocked over his eyes", false, {"@12s Space", ""}},
    ProgramEntry{"hopper",
                 "a stick figure skipping a rope on a meadow",
                 false,
                 {R"(@0 "5" Enter "4" Enter @25s Space)", ""}},
    ProgramEntry{"wheels",
                 "a motorcycle with turning wheels, accelerating and braking",
                 false,
                 {"@20s Space", ""}},
    // A key is looked at only between rounds: this one ends the run after the first.
    ProgramEntry{"flight", "a helicopter bombs a boat over the sea", false, {"@10s Space", ""}},
    ProgramEntry{"saucer", "a flying saucer over a field of stars", false, {"@12s Space", ""}},
    ProgramEntry{"cyclist", "a cyclist rides past a falling apple", false, {"@30s Space", ""}},
    ProgramEntry{
        "airstrike", "a plane bombs a tank, then a sunset over the sea", false, {"@18s Enter", ""}},
    ProgramEntry{"launch", "a rocket launched from a ship at night", false, {"", ""}},
    ProgramEntry{"voyage", "two steamers sail across the sea", false, {"@16s Enter", ""}},
    ProgramEntry{"pebble", "a stone thrown into a pond, and its ripples", false, {"@8s Space", ""}},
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
