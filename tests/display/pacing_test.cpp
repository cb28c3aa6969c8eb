// The paced clock of a windowed run, in process: the refresh ticks it stops
// at, the real time it keeps, and a lag it forgives.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "clock/clock.hpp"

namespace vga16 {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

double seconds_since(steady_clock::time_point start) {
  return std::chrono::duration<double>(steady_clock::now() - start).count();
}

struct TickCase {
  double after_ms;
  double expected_ms;
};

class RefreshTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(RefreshTicks, TheNextIsStrictlyLaterAndOnTheSixtiethsGrid) {
  double tick = next_refresh_after(GetParam().after_ms);
  EXPECT_GT(tick, GetParam().after_ms);
  EXPECT_NEAR(tick, GetParam().expected_ms, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Times, RefreshTicks,
                         ::testing::Values(TickCase{0, kRefreshMs}, TickCase{5, kRefreshMs},
                                           TickCase{kRefreshMs, 2 * kRefreshMs},
                                           TickCase{3 * kRefreshMs, 4 * kRefreshMs},
                                           TickCase{1000, 61 * kRefreshMs},
                                           TickCase{3600000, 216001 * kRefreshMs}),
                         [](const auto& case_info) {
                           const auto us = std::llround(case_info.param.after_ms * 1000);
                           return "after_" + std::to_string(us) + "us";
                         });

TEST(PacedClock, HandsOverOneIntervalPerRefreshTickAtItsRealMoment) {
  Clock clock;
  clock.configure(1.0, std::nullopt, /*paced=*/true);
  std::vector<std::pair<double, double>> steps;
  std::vector<double> real_s;
  auto start = steady_clock::now();
  clock.set_listener([&](double from, double to) {
    steps.push_back({from, to});
    real_s.push_back(seconds_since(start));
  });
  clock.advance(100);
  // 100 ms holds ticks at 16.7, 33.3, 50, 66.7 and 83.3 ms, and a rest.
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps.front().first, 0);
  EXPECT_EQ(steps.back().second, 100);
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i].first, steps[i - 1].second);
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    // Not shown before its moment; late by no more than a busy machine makes it.
    EXPECT_GE(real_s[i] * 1000, steps[i].second - 0.5) << "tick " << i;
    EXPECT_LE(real_s[i] * 1000, steps[i].second + 60) << "tick " << i;
  }
}

TEST(PacedClock, ForgivesALagInsteadOfRushingThroughIt) {
  Clock clock;
  clock.configure(1.0, std::nullopt, /*paced=*/true);
  std::this_thread::sleep_for(milliseconds(600));  // the machine held the run up
  clock.advance(20);                               // the clock is far behind: forgiven
  auto start = steady_clock::now();
  clock.advance(300);
  EXPECT_GE(seconds_since(start), 0.25) << "it rushed through the lag";
}

TEST(UnpacedClock, TakesNoRealTimeAndHandsOverOneInterval) {
  Clock clock;
  clock.configure(1.0, std::nullopt, /*paced=*/false);
  int calls = 0;
  clock.set_listener([&](double, double) { ++calls; });
  auto start = steady_clock::now();
  clock.advance(5000);
  EXPECT_LT(seconds_since(start), 0.5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(clock.now(), 5000);
}

// A program that polls adds many small charges; they must reach the time a key script
// names exactly, or the key is seen one poll late.
TEST(UnpacedClock, ManySmallChargesAddUpExactly) {
  struct Case {
    double charge;
    int times;
    double total;
  };
  const Case cases[] = {{0.02, 150000, 3000}, {0.004, 250000, 1000}, {0.01, 70001, 700.01}};
  for (const Case& c : cases) {
    Clock clock;
    clock.configure(1.0, std::nullopt, /*paced=*/false);
    for (int i = 0; i < c.times; ++i) clock.advance(c.charge);
    EXPECT_EQ(clock.now(), c.total) << c.charge << " x " << c.times;
  }
}

}  // namespace
}  // namespace vga16
