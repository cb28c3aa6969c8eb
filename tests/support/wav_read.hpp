// A WAV file read back: its format and its 16-bit samples, with the sizes
// its header gives checked against the file's own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/files.hpp"

namespace vga16::testing {

struct Wav {
  bool whole = false;  // a PCM WAV whose header's sizes are the file's
  int channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> samples;
};

inline Wav read_wav(const std::filesystem::path& path) {
  const std::string b = read_file(path);
  Wav w;
  if (b.size() < 44) return w;
  auto u16 = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(b[at]) |
                                 static_cast<unsigned char>(b[at + 1]) << 8);
  };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  w.channels = static_cast<int>(u16(22));
  w.rate = static_cast<int>(u32(24));
  w.bits = static_cast<int>(u16(34));
  w.whole = b.compare(0, 4, "RIFF") == 0 && b.compare(8, 8, "WAVEfmt ") == 0 &&
            b.compare(36, 4, "data") == 0 && u32(16) == 16 && u16(20) == 1 &&
            u32(4) == b.size() - 8 && u32(40) == b.size() - 44 && u32(28) == u32(24) * u16(32) &&
            static_cast<int>(u16(32)) == w.channels * w.bits / 8;
  for (std::size_t at = 44; at + 1 < b.size(); at += 2)
    w.samples.push_back(static_cast<std::int16_t>(u16(at)));
  return w;
}

// The runs of a signal: where each stretch of sound (samples not 0) and of
// silence begins, and how long it lasts.
struct Stretch {
  bool sound;
  std::size_t first, length;
  bool operator==(const Stretch&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Stretch& s) {
  return out << (s.sound ? "sound" : "silence") << " from " << s.first << " for " << s.length;
}

inline std::vector<Stretch> stretches_of(const std::vector<std::int16_t>& samples) {
  std::vector<Stretch> runs;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const bool sound = samples[i] != 0;
    if (runs.empty() || runs.back().sound != sound) runs.push_back({sound, i, 0});
    ++runs.back().length;
  }
  return runs;
}

// The frequency of the square wave in samples[first, first + length) at
// `rate`, from the sign changes it makes (two a period).
inline double frequency_of(const std::vector<std::int16_t>& samples, std::size_t first,
                           std::size_t length, int rate) {
  int changes = 0;
  for (std::size_t i = first + 1; i < first + length; ++i)
    if ((samples[i] > 0) != (samples[i - 1] > 0)) ++changes;
  return changes / 2.0 * rate / static_cast<double>(length);
}

}  // namespace vga16::testing
