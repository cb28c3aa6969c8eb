// VGA16_KEYLOG: every key code that reached the queue, at the clock time of
// the pump that brought it, written at the end of the run as a key script
// whose first line names the program and the settings that decide the run.
//
// How the run ended decides how far its replay goes. Ended from outside (a
// signal, the window closed, the stop time), the replay stops where the
// clock then stood. Ended by the program with a keyboard a person could
// type at, the replay's keyboard must not end when its keys are used up
// (the live one never did): a stop one nanosecond after the end keeps it
// open and is never reached. Otherwise the keyboard ended as the script
// does, and the log names no stop.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "clock/clock_grid.hpp"
#include "files/host_paths.hpp"
#include "run/run.hpp"
#include "services/runtime.hpp"
#include "settings/key_log_header.hpp"

namespace vga16 {
namespace {

std::string time_of_day_text(double seconds) {
  const long long hundredths = std::llround(seconds * 100);
  char text[64];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", hundredths / 360000,
                hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
  return text;
}

std::string speed_text(double factor) {
  if (factor == 0) return "fast";
  if (factor == 1) return "period";
  // The fewest decimals that read back as the same factor (VGA16_SPEED takes
  // no exponent).
  char text[64];
  for (int decimals = 0; decimals < 30; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, factor);
    if (std::strtod(text, nullptr) == factor) break;
  }
  return text;
}

// A clock time in whole nanoseconds as VGA16_UNTIL reads it.
std::string until_text(long long ns) {
  char text[40];
  std::snprintf(text, sizeof text, "%lld.%06lldms", ns / 1000000, ns % 1000000);
  return text;
}

}  // namespace

void start_key_log() {
  Runtime& r = runtime();
  if (r.settings.keylog.empty()) return;
  std::string why;
  if (!r.key_log.file.open(r.settings.keylog, &why)) {
    run::note("VGA16_KEYLOG not written: " + why);
    run::end_program(run::pending_signal() ? 128 + run::pending_signal() : run::kOutputFailed);
  }
  r.key_log.video_none = r.settings.video == VideoMode::none;
  r.keyboard.log_to(&r.key_log.keys);
}

void finish_key_log() {
  Runtime& r = runtime();
  if (!r.key_log.file.is_open()) return;
  r.keyboard.log_to(nullptr);
  KeyLogHeader header{r.program, {}};
  header.settings.emplace_back("VGA16_TIME", time_of_day_text(*r.settings.start_time_s));
  header.settings.emplace_back("VGA16_SPEED", speed_text(r.settings.speed_factor));
  const long long end_ns = std::llround(r.clock.now() * 1e6);
  if (run::pending_signal() || run::stopped_from_outside())
    header.settings.emplace_back("VGA16_UNTIL", until_text(end_ns));
  else if ((r.keyboard.ever_live() || r.settings.until_ms) &&
           static_cast<double>(end_ns + 1) / 1e6 <= kClockLimitMs)
    header.settings.emplace_back("VGA16_UNTIL", until_text(end_ns + 1));
  if (r.key_log.video_none) header.settings.emplace_back("VGA16_VIDEO", "none");
  for (const auto& [letter, dir] : r.settings.drives) {
    header.settings.emplace_back(std::string("VGA16_DRIVE_") + letter, files::absolute_path(dir));
  }
  r.key_log.file.write(key_log_header_line(header));
  r.key_log.file.write(console::key_script_text(r.key_log.keys));
  std::string why;
  if (!r.key_log.file.commit(&why)) run::output_failed("VGA16_KEYLOG not written: " + why);
}

}  // namespace vga16
