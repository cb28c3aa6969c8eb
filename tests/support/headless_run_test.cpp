// The environment a headless run gets: the defaults, and what the settings
// given by a suite add, override or leave out.
#include "support/headless_run.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vga16::testing;

// Each row passes a key script and settings to headless_environment and compares the map it
// returns with the one written out by hand. The function only builds strings, so no program starts
// and no directory is made.
TEST(HeadlessEnvironment, DefaultsAndTheSettingsOverThem) {
  // These must equal the directory passed in the loop below joined with the file names
  // headless_environment appends.
  const std::string trace = "/run/dir/trace.txt", snapshot = "/run/dir/end.png";
  struct Case {
    const char* what;
    std::string keys;
    Settings settings;
    // The complete environment, not just the changes: maps compare whole, so a variable too many
    // fails the row as a missing one does.
    Settings expected;
  };
  // Settings are applied after the key script, so a VGA16_KEYS among them replaces "@0 x" or, when
  // empty, erases it. In the last row two of the four defaults go the same way, and erasing
  // VGA16_UNTIL, which was never set, changes nothing.
  const Case cases[] = {
      {"no keys, no settings",
       "",
       {},
       {{"VGA16_VIDEO", "headless"},
        {"VGA16_SPEED", "fast"},
        {"VGA16_TRACE", trace},
        {"VGA16_SNAPSHOT", snapshot}}},
      {"a key script and a setting of its own",
       "@0 x",
       {{"VGA16_UNTIL", "3s"}},
       {{"VGA16_VIDEO", "headless"},
        {"VGA16_SPEED", "fast"},
        {"VGA16_TRACE", trace},
        {"VGA16_SNAPSHOT", snapshot},
        {"VGA16_KEYS", "@0 x"},
        {"VGA16_UNTIL", "3s"}}},
      {"defaults and the key script overridden",
       "@0 x",
       {{"VGA16_SPEED", "period"}, {"VGA16_VIDEO", "none"}, {"VGA16_KEYS", "@5s Enter"}},
       {{"VGA16_VIDEO", "none"},
        {"VGA16_SPEED", "period"},
        {"VGA16_TRACE", trace},
        {"VGA16_SNAPSHOT", snapshot},
        {"VGA16_KEYS", "@5s Enter"}}},
      {"empty values leave defaults, the key script and unknown settings out",
       "@0 x",
       {{"VGA16_SNAPSHOT", ""}, {"VGA16_SPEED", ""}, {"VGA16_KEYS", ""}, {"VGA16_UNTIL", ""}},
       {{"VGA16_VIDEO", "headless"}, {"VGA16_TRACE", trace}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(headless_environment("/run/dir", c.keys, c.settings), c.expected);
  }
}

}  // namespace
