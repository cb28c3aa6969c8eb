// The speaker's output as a WAV file: 22050 Hz, mono, 16-bit PCM, little
// endian, the canonical 44-byte header and then the samples. An output file,
// written whole or not at all; the same timeline and times give the same
// bytes.
#pragma once

#include <cstdint>
#include <string>

#include "speaker/tone_timeline.hpp"

namespace vga16::speaker {

// The most samples a WAV file's 32-bit sizes can count.
inline constexpr std::int64_t kMaxWavSamples = (0xFFFFFFFFLL - 36) / 2;

// Writes the timeline from start_ms to end_ms (at most kMaxWavSamples; the
// rest is cut, and *cut says so). False with the reason when the file could
// not be written.
bool write_wav(const std::string& path, const ToneTimeline& tones, double start_ms, double end_ms,
               bool* cut, std::string* why);

}  // namespace vga16::speaker
