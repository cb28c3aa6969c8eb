/*
 * Records tone changes in time order and turns any stretch of them into samples. A change's time
 * becomes a sample number only when rendering, so the same timeline can be rendered from any start
 * time.
 */
#include "speaker/tone_timeline.hpp"

#include <algorithm>
#include <cmath>

namespace vga16::speaker {

std::int64_t sample_at(double t_ms, double start_ms) {
  return std::llround((t_ms - start_ms) * static_cast<double>(kSampleRate) / 1000.0);
}

std::int16_t square_wave(std::uint16_t hz, std::int64_t k) {
  if (hz == 0) return 0;
  // At 441 Hz a period is 50 samples: k = 24 gives phase 10584, still high, and k = 25 gives
  // 11025, the first low one.
  const std::int64_t phase = (k * hz) % kSampleRate;
  return 2 * phase < kSampleRate ? kLevel : static_cast<std::int16_t>(-kLevel);
}

void ToneTimeline::set(double t_ms, std::uint16_t hz) {
  if (hz == tone()) return;
  if (hz != 0) ever_sounded_ = true;
  // Two changes at one time: the later one alone counts.
  if (!changes_.empty() && changes_.back().t_ms == t_ms) {
    // With the later change gone, tone() is the tone before it: 440, then 0 and 440 at one time,
    // leaves the first 440 unbroken.
    changes_.pop_back();
    if (hz == tone()) return;
  }
  changes_.push_back({t_ms, hz});
}

void ToneTimeline::render(double start_ms, std::int64_t first, std::span<std::int16_t> out) const {
  std::fill(out.begin(), out.end(), std::int16_t{0});
  const std::int64_t end = first + static_cast<std::int64_t>(out.size());
  // The change in force at sample `first`, then each one after it.
  auto in_force = std::upper_bound(
      changes_.begin(), changes_.end(), first,
      [&](std::int64_t k, const Change& c) { return k < sample_at(c.t_ms, start_ms); });
  if (in_force != changes_.begin()) --in_force;
  for (auto c = in_force; c != changes_.end(); ++c) {
    const std::int64_t from = sample_at(c->t_ms, start_ms);
    if (from >= end) break;
    if (c->hz == 0) continue;
    const std::int64_t to = c + 1 != changes_.end() ? sample_at(c[1].t_ms, start_ms) : end;
    // Counting from the tone's own start, not from `first`, keeps the wave continuous across
    // separately rendered chunks.
    for (std::int64_t k = std::max(from, first); k < std::min(to, end); ++k)
      out[static_cast<std::size_t>(k - first)] = square_wave(c->hz, k - from);
  }
}

}  // namespace vga16::speaker
