// vga16: lists the programs, runs one with chosen settings, records demo runs and writes
// the gallery page.
//   vga16 [list]                     the programs, one line each
//   vga16 run NAME [options]         run a program (its exit code is the launcher's)
//   vga16 record NAME [-o FILE] [--keys LOG]  record its demo run (or a logged run) headless
//   vga16 replay LOG [options]       run a logged run again, headless or in the window
//   vga16 gallery [DIR]              record every demo and write DIR/index.html
// Exit codes: the program's own for run; 0 done, 1 a recording failed, 2 a wrong word.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <string>

#include "catalogue.hpp"
#include "gallery.hpp"
#include "logged_run.hpp"
#include "program_runner.hpp"
#include "settings/settings.hpp"

namespace {

using namespace vga16::launcher;

constexpr int kFailed = 1;
// Covers more than bad options: an unknown program name, an unreadable key log and a log of
// another program also end with 2.
constexpr int kUsageError = 2;

// The names and descriptions are string_views, so the precision passes their length instead of
// relying on a terminating null. Names are padded to 10 columns; a longer one is printed whole and
// pushes its description to the right.
void list_programs() {
  for (const ProgramEntry& p : programs())
    std::printf("%-10.*s %.*s\n", static_cast<int>(p.name.size()), p.name.data(),
                static_cast<int>(p.description.size()), p.description.data());
}

// Names the wrong word when NAME is no program.
const ProgramEntry* program_named(const std::string& name) {
  // Static, so that the returned pointer outlives the call. There is one slot: the next call
  // overwrites it, so a caller must finish with one entry before looking up another.
  static std::optional<ProgramEntry> found;
  found = find_program(name);
  if (!found)
    std::fprintf(stderr, "vga16: no program named '%s'; 'vga16 list' shows them\n", name.c_str());
  return found ? &*found : nullptr;
}

// The speed setting, checked by the programs' own rule.
std::string check_speed(const std::string& value) {
  // A CLI11 validator accepts a value by returning an empty string; other text is the error
  // message shown to the user.
  if (vga16::parse_speed(value)) return {};
  return "'" + value + "' " + vga16::kSpeedRule;
}

}  // namespace

// Declares the subcommands, parses, then acts on the one that was chosen. `run` and `replay` hand
// over to exec_program, while `record` and `gallery` wait for their runs and report the results.
// At most one subcommand can be set, so the order of the tests at the end does not matter.
int main(int argc, char** argv) {
  CLI::App app{"vga16: the DOS-era VGA programs, run, recorded and shown in a gallery"};
  app.require_subcommand(0, 1);

  app.add_subcommand("list", "list the programs with a line on each");

  // The options below are bound to these variables by reference, so the variables must live until
  // parsing is done. An option that is not given leaves its field untouched.
  RunSettings run_settings;
  std::string run_name;
  CLI::App* run = app.add_subcommand("run", "run a program with chosen settings");
  run->add_option("NAME", run_name, "the program")->required();
  run->add_option("--speed", run_settings.speed, "period, fast or a factor of the period pace")
      ->check(check_speed);
  run->add_option("--scale", run_settings.scale, "the window's scale, 1 to 8")
      ->check(CLI::Range(1, 8));
  run->add_option("--keys", run_settings.keys, "a key script: the run's only keyboard");
  run->add_option("--until", run_settings.until, "stop at this clock time (ms, or with s)");
  run->add_option("--record", run_settings.record, "record the run to FILE.gif");
  run->add_option("--snapshot", run_settings.snapshot, "write the last screen to FILE.png");
  run->add_flag("--headless", run_settings.headless, "no window: the screen is kept in memory");
  run->add_option("--trace", run_settings.trace, "write the call trace to FILE");
  run->add_option("--keylog", run_settings.keylog, "write the run's keys to FILE, for replay");

  std::string replay_log;
  // Kept apart because the logged settings are read only after parsing; these values are then
  // copied over them.
  RunSettings replay_outputs;
  bool replay_window = false;
  CLI::App* replay = app.add_subcommand("replay", "run a logged run again with its settings");
  replay->add_option("LOG", replay_log, "the key log (VGA16_KEYLOG, vga16 run --keylog)")
      ->required();
  replay->add_flag("--window", replay_window, "in the window, paced as the run was");
  replay->add_option("--record", replay_outputs.record, "record the run to FILE.gif");
  replay->add_option("--snapshot", replay_outputs.snapshot, "write the last screen to FILE.png");
  replay->add_option("--trace", replay_outputs.trace, "write the call trace to FILE");
  replay->add_option("--scale", replay_outputs.scale, "the window's scale, 1 to 8")
      ->check(CLI::Range(1, 8));

  std::string record_name, record_output;
  CLI::App* record = app.add_subcommand("record", "record a program's demo run headless");
  record->add_option("NAME", record_name, "the program")->required();
  record->add_option("-o,--output", record_output,
                     "the file (default NAME.gif; NAME.txt for a text-mode program)");
  std::string record_keys;
  record->add_option("--keys", record_keys, "a key log of NAME: record that run, not the demo");

  // Holds the default folder, which parsing replaces only when DIR is given.
  std::string gallery_dir = "gallery";
  CLI::App* gallery = app.add_subcommand("gallery", "record every demo and write a web page");
  gallery->add_option("DIR", gallery_dir, "the folder of the page and recordings (gallery)");

  // The two help exceptions derive from ParseError, so they must be caught first; otherwise asking
  // for help would end with the usage error code. For real errors, exit() prints the message but
  // its own code is dropped in favour of 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kUsageError;
  }

  if (*run) {
    if (!program_named(run_name)) return kUsageError;
    // Coming back from this call counts as failure, so the lines after it have no success path.
    std::string error = exec_program(run_name, run_settings);
    std::fprintf(stderr, "vga16: %s\n", error.c_str());
    return kFailed;
  }
  if (*record) {
    const ProgramEntry* p = program_named(record_name);
    if (!p) return kUsageError;
    // Stays empty without --keys, and record_demo then gets a null pointer and uses the demo's own
    // settings.
    std::optional<LoggedRun> logged;
    if (!record_keys.empty()) {
      std::string why;
      logged = read_logged_run(record_keys, &why);
      if (!logged) {
        std::fprintf(stderr, "vga16: %s\n", why.c_str());
        return kUsageError;
      }
      // The output kind comes from the catalogue entry and the keys from the log, so both must
      // mean the same program.
      if (logged->program != p->name) {
        std::fprintf(stderr, "vga16: %s is a key log of %s, not of %s\n", record_keys.c_str(),
                     logged->program.c_str(), record_name.c_str());
        return kUsageError;
      }
    }
    if (record_output.empty())
      record_output = std::string(p->name) + (p->text_mode ? ".txt" : ".gif");
    DemoResult r = record_demo(*p, record_output, logged ? &logged->settings : nullptr);
    if (!r.ok) {
      std::fprintf(stderr, "vga16: recording %s failed: %s\n", record_name.c_str(),
                   r.error.c_str());
      return kFailed;
    }
    // With no sound, the last two arguments are empty strings and the message ends after the
    // output name.
    std::fprintf(stderr, "vga16: recorded %.1f s of %s to %s%s%s\n", r.program_seconds,
                 record_name.c_str(), record_output.c_str(), r.sound.empty() ? "" : " and ",
                 r.sound.c_str());
    // A WAV of the same name from an earlier recording does not belong to this one.
    const std::filesystem::path earlier_sound = wav_beside(record_output);
    // With an error code, exists() does not throw, so a failed check cannot spoil a recording that
    // has already succeeded.
    std::error_code ignored;
    if (r.sound.empty() && std::filesystem::exists(earlier_sound, ignored))
      std::fprintf(stderr, "vga16: note: %s is from an earlier run; this one made no sound\n",
                   earlier_sound.c_str());
    return 0;
  }
  if (*replay) {
    std::string why;
    std::optional<LoggedRun> logged = read_logged_run(replay_log, &why);
    if (!logged) {
      std::fprintf(stderr, "vga16: %s\n", why.c_str());
      return kUsageError;
    }
    // Called for its check and message only: a log may name a program the catalogue does not have.
    if (!program_named(logged->program)) return kUsageError;
    RunSettings& s = logged->settings;
    // Only the outputs and the scale come from this command line; the logged time, speed, stop and
    // keys stay as read.
    s.record = replay_outputs.record;
    s.snapshot = replay_outputs.snapshot;
    s.trace = replay_outputs.trace;
    s.scale = replay_outputs.scale;
    // A VGA16_VIDEO entry from the log wins over --window, and the variable is not added a second
    // time.
    const bool no_video = std::any_of(s.more.begin(), s.more.end(),
                                      [](const auto& m) { return m.first == "VGA16_VIDEO"; });
    if (!no_video) s.more.emplace_back("VGA16_VIDEO", replay_window ? "window" : "headless");
    std::string error = exec_program(logged->program, s);
    std::fprintf(stderr, "vga16: %s\n", error.c_str());
    return kFailed;
  }
  // The count of failures is reduced to 0 or 1, so 3 failed programs exit with 1. Returned as it
  // is, a count of 2 would look like a usage error.
  if (*gallery) return write_gallery(gallery_dir) == 0 ? 0 : kFailed;
  // Reached by `list` and by a command line with no subcommand.
  list_programs();
  return 0;
}
