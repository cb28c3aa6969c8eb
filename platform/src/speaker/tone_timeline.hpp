// The speaker's tone over the run's clock, and the samples it makes.
//
// The timeline keeps each change of the tone (a frequency in hertz, 0 for
// silence) at the clock time it was made. Rendered at kSampleRate, a change
// takes effect at the sample nearest its time, and a tone is a square wave
// of kLevel that starts high at its first sample: sample k of a tone of f Hz
// (k counted from the tone's own start) is high while (k * f) mod kSampleRate
// is in the first half of the period. The arithmetic is whole numbers, so
// the same changes give the same samples on every machine.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vga16::speaker {

inline constexpr std::int64_t kSampleRate = 22050;
// A quiet fixed level: an eighth of full scale.
inline constexpr std::int16_t kLevel = 4096;

// The sample of a wave whose sample 0 lies at start_ms that is nearest to t_ms
// (negative before the start).
std::int64_t sample_at(double t_ms, double start_ms);

// Sample k of a tone of hz hertz, k counted from the tone's first sample.
std::int16_t square_wave(std::uint16_t hz, std::int64_t k);

class ToneTimeline {
 public:
  // The tone from t_ms on (times never decrease). The tone already sounding
  // changes nothing: its wave goes on unbroken.
  void set(double t_ms, std::uint16_t hz);
  std::uint16_t tone() const { return changes_.empty() ? 0 : changes_.back().hz; }
  bool ever_sounded() const { return ever_sounded_; }

  // Samples first, first + 1, ... of the timeline as a wave whose sample 0
  // lies at start_ms, into `out`.
  void render(double start_ms, std::int64_t first, std::span<std::int16_t> out) const;

 private:
  struct Change {
    double t_ms;
    std::uint16_t hz;
  };
  std::vector<Change> changes_;
  bool ever_sounded_ = false;
};

}  // namespace vga16::speaker
