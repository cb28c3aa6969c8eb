// The key queue's arrivals: keys typed live reach the queue at the first pump
// at a clock time later than the pump before, and the log of arrivals holds
// each key with that pump's time, so that a key script pressing it then brings
// it to the same pump.
#include "keyboard/keyboard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vga16 {
namespace {

std::string arrivals(const std::vector<console::ScriptKey>& log) {
  std::string out;
  for (const auto& k : log) {
    char item[48];
    std::snprintf(item, sizeof item, "%s%.6f:%d", out.empty() ? "" : " ", k.time_ms, k.code);
    out += item;
  }
  return out;
}

struct Step {
  const char* what;    // "push" or "pump"
  double now_ms;       // for a pump
  int code;            // for a push
  bool waiting_after;  // after a pump: a key waits
};

TEST(KeyboardArrivals, TypedKeysArriveAtTheFirstPumpOfALaterTime) {
  const Step steps[] = {
      {"push", 0, 'a', false},      {"pump", 10, 0, true},   // the first pump of all takes it
      {"push", 0, 'b', false},      {"pump", 10, 0, true},   // 'a' still waits; 'b' held back
      {"take", 0, 'a', false},      {"pump", 10, 0, false},  // at the same time: still held
      {"pump", 10.000001, 0, true},                          // the clock moved: 'b' arrives
      {"take", 0, 'b', false},      {"push", 0, 0, false},   // an extended key: both at once
      {"push", 0, 72, false},       {"pump", 10.000001, 0, false}, {"pump", 25, 0, true},
      {"take", 0, 0, false},        {"take", 0, 72, false},
  };
  Keyboard keyboard;
  keyboard.set_window_shown(true);
  std::vector<console::ScriptKey> log;
  keyboard.log_to(&log);
  for (const Step& s : steps) {
    const std::string step = std::string(s.what) + " " + std::to_string(s.now_ms);
    if (std::string(s.what) == "push") {
      keyboard.push(static_cast<std::uint8_t>(s.code));
    } else if (std::string(s.what) == "take") {
      ASSERT_TRUE(keyboard.has_key()) << step;
      EXPECT_EQ(keyboard.take(), s.code) << step;
    } else {
      keyboard.pump(s.now_ms);
      EXPECT_EQ(keyboard.has_key(), s.waiting_after) << step;
    }
    EXPECT_FALSE(keyboard.ended()) << step;  // a shown window can always give a key
  }
  EXPECT_EQ(arrivals(log), "10.000000:97 10.000001:98 25.000000:0 25.000000:72");
}

TEST(KeyboardArrivals, ScriptKeysArriveWhenDueAndTheWindowHasNoSay) {
  Keyboard keyboard;
  keyboard.use_script({{5, 'x'}, {5, 'y'}, {7.5, 'z'}});
  keyboard.set_window_shown(true);
  std::vector<console::ScriptKey> log;
  keyboard.log_to(&log);
  keyboard.push('w');
  for (double now : {4.999999, 6.0, 6.0, 9.0}) keyboard.pump(now);
  EXPECT_EQ(arrivals(log), "6.000000:120 6.000000:121 9.000000:122");
  std::string taken;
  while (keyboard.has_key()) taken += static_cast<char>(keyboard.take());
  EXPECT_EQ(taken, "xyz");
  EXPECT_TRUE(keyboard.ended());
}

}  // namespace
}  // namespace vga16
