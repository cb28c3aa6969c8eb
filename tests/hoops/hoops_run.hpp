// Running hoops headless with a key script and finding the phases of the game in its trace.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/headless_run.hpp"

namespace hoops_run {

using vga16::testing::TraceCall;

using HoopsRun = vga16::testing::ProgramRun;

// Runs hoops with the keys and any further settings; the trace and the snapshot (end.png)
// land in a fresh directory.
inline HoopsRun RunHoops(const std::string& keys, const vga16::testing::Settings& extra = {}) {
  return vga16::testing::run_headless("hoops", keys, extra);
}

// The same key token `times` times, blank-separated.
inline std::string Repeat(const std::string& token, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += (i ? " " : "") + token;
  return keys;
}

inline int Arg(const TraceCall& call, std::size_t i) {
  return std::stoi(call.args.at(i));
}

// The x of every player put of the walk: the puts at y = 292 after the court's first one.
inline std::vector<int> WalkXs(const std::vector<TraceCall>& trace) {
  std::vector<int> xs;
  bool court_put_seen = false;
  for (const TraceCall& c : trace) {
    if (c.name != "PutImage" || c.args.size() < 2 || c.args[1] != "292") continue;
    if (court_put_seen) xs.push_back(Arg(c, 0));
    court_put_seen = true;
  }
  return xs;
}

// The walk's positions with repeats of the same position folded into one.
inline std::vector<int> Path(const std::vector<int>& xs) {
  std::vector<int> path;
  for (int x : xs)
    if (path.empty() || path.back() != x) path.push_back(x);
  return path;
}

// PlayerX at the shot, from the first put of the upper body at (PlayerX + 88, 250).
inline int ShotPlayerX(const std::vector<TraceCall>& trace) {
  for (const TraceCall& c : trace)
    if (c.name == "PutImage" && c.args.size() >= 2 && c.args[1] == "250") return Arg(c, 0) - 88;
  ADD_FAILURE() << "no put of the upper body";
  return 0;
}

// Trace indices of the calls with this name.
inline std::vector<std::size_t> IndicesOf(const std::vector<TraceCall>& trace,
                                          const std::string& name) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < trace.size(); ++i)
    if (trace[i].name == name) at.push_back(i);
  return at;
}

}  // namespace hoops_run
