// Runs a built program without a window, with a key script, and keeps what it
// left behind (call trace, final picture) in a fresh directory of its own.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/process.hpp"
#include "support/snapshot_read.hpp"
#include "support/trace_read.hpp"

namespace vga16::testing {

using Settings = std::map<std::string, std::string>;

// One headless run: its result, its call trace and the directory holding the
// trace ("trace.txt") and the final picture ("end.png").
struct ProgramRun {
  RunResult result;
  std::vector<TraceCall> trace;
  std::filesystem::path dir;

  std::filesystem::path trace_file() const { return dir / "trace.txt"; }
  std::filesystem::path snapshot_file() const { return dir / "end.png"; }
  std::string trace_text() const { return read_file(trace_file()); }
  Snapshot picture() const { return read_snapshot(snapshot_file()); }
  // The final picture when the program wrote one.
  std::optional<Snapshot> picture_if_written() const {
    if (!std::filesystem::exists(snapshot_file())) return std::nullopt;
    return picture();
  }
};

// The environment of a headless run: no window, fast clock, the trace and the
// final picture in `dir`, and the key script unless it is empty; then
// `settings` add to or override these (an empty value leaves that setting out).
inline Settings headless_environment(const std::filesystem::path& dir, const std::string& keys,
                                     const Settings& settings) {
  Settings env = {{"VGA16_VIDEO", "headless"},
                  {"VGA16_SPEED", "fast"},
                  {"VGA16_TRACE", (dir / "trace.txt").string()},
                  {"VGA16_SNAPSHOT", (dir / "end.png").string()}};
  if (!keys.empty()) env["VGA16_KEYS"] = keys;
  for (const auto& [name, value] : settings) {
    if (value.empty())
      env.erase(name);
    else
      env[name] = value;
  }
  return env;
}

// Runs bin/<program> headless in the environment headless_environment gives;
// `input` goes to standard input. The files go to `dir` when given, else to a
// fresh directory.
inline ProgramRun run_headless(const std::string& program, const std::string& keys,
                               const Settings& settings = {}, const std::string& input = "",
                               std::filesystem::path dir = {}) {
  ProgramRun run;
  run.dir = dir.empty() ? temp_dir(program) : std::move(dir);
  run.result = run_program(program, headless_environment(run.dir, keys, settings), input);
  run.trace = read_trace(run.trace_file());
  return run;
}

// What a run leaves once its directory is gone: the result, the trace and the
// final picture when the program wrote one.
struct KeptRun {
  RunResult result;
  std::vector<TraceCall> trace;
  std::optional<Snapshot> snapshot;
};

// Keeps what `run` left in memory and removes its directory.
inline KeptRun keep_and_remove(const ProgramRun& run) {
  KeptRun kept{run.result, run.trace, run.picture_if_written()};
  std::filesystem::remove_all(run.dir);
  return kept;
}

}  // namespace vga16::testing
