#include "display/displays.hpp"

#include <cstdlib>

#include "device/device.hpp"
#include "run/run.hpp"
#include "services/runtime.hpp"

namespace vga16 {

void start_displays() {
  Runtime& r = runtime();
  if (r.settings.video == VideoMode::automatic) {
    run::note("no window display in this build: running headless "
              "(VGA16_RECORD=run.gif records the run, VGA16_SNAPSHOT=end.png keeps the last picture)");
    r.settings.video = VideoMode::headless;
  }
  if (!r.settings.snapshot.empty()) {
    run::add_finisher([] {
      std::string why;
      if (!write_snapshot(device().surface, runtime().settings.snapshot, &why))
        run::note("VGA16_SNAPSHOT not written: " + why);
    });
  }
}

void stop_displays() {}

}  // namespace vga16
