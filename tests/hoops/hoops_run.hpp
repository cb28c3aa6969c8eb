// Running hoops headless with a key script and finding the phases of the game in its trace.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/program_run.hpp"

namespace hoops_run {

using vga16::testing::TraceCall;

struct HoopsRun {
  vga16::testing::RunResult result;
  std::vector<TraceCall> trace;
  std::filesystem::path dir;
};

// Runs hoops with the keys and any further settings; the trace and the snapshot (end.png)
// land in a fresh directory.
inline HoopsRun RunHoops(const std::string& keys,
                         const std::map<std::string, std::string>& extra = {}) {
  HoopsRun run;
  run.dir = vga16::testing::temp_dir("hoops");
  std::map<std::string, std::string> env = {{"VGA16_VIDEO", "headless"},
                                            {"VGA16_SPEED", "fast"},
                                            {"VGA16_KEYS", keys},
                                            {"VGA16_TRACE", (run.dir / "trace.txt").string()},
                                            {"VGA16_SNAPSHOT", (run.dir / "end.png").string()}};
  for (const auto& [name, value] : extra) env[name] = value;
  run.result = vga16::testing::run_program("hoops", env);
  run.trace = vga16::testing::read_trace(run.dir / "trace.txt");
  return run;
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
