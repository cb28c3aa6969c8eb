// The speaker's samples worked out by hand: the square wave's period and
// phase, where each change of the tone takes effect in a timeline, and the
// WAV file's bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "speaker/tone_timeline.hpp"
#include "speaker/wav_writer.hpp"
#include "support/files.hpp"

namespace vga16::speaker {
namespace {

constexpr std::int16_t kHigh = kLevel, kLow = -kLevel;

TEST(SquareWave, HasThePeriodOfItsFrequencyAndStartsHigh) {
  struct Case {
    std::uint16_t hz;
    std::int64_t k;
    std::int16_t expected;
  } cases[] = {
      // 441 Hz: a period of exactly 50 samples, 25 high and 25 low.
      {441, 0, kHigh},
      {441, 24, kHigh},
      {441, 25, kLow},
      {441, 49, kLow},
      {441, 50, kHigh},
      {441, 22050 * 3 + 25, kLow},
      // 1000 Hz: 22.05 samples; the halves are 12 and 11 samples long, then 11 and 11.
      {1000, 11, kHigh},
      {1000, 12, kLow},
      {1000, 22, kLow},
      {1000, 23, kHigh},
      {1000, 33, kHigh},
      {1000, 34, kLow},
      // The highest tone the rate shows: every other sample.
      {11025, 0, kHigh},
      {11025, 1, kLow},
      {11025, 2, kHigh},
      // No tone: silence.
      {0, 0, 0},
      {0, 7, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(square_wave(c.hz, c.k), c.expected) << c.hz << " Hz, sample " << c.k;
}

// Where the tone sounds in a timeline rendered from start_ms: sample
// `first` up to `end` is sample `phase` on of a tone of hz (in between and
// around, silence).
struct Stretch {
  std::int64_t first, end;
  std::uint16_t hz;
  std::int64_t phase;
};

struct TimelineCase {
  const char* what;
  std::vector<std::pair<double, std::uint16_t>> changes;  // (clock ms, hz)
  double start_ms;
  std::vector<Stretch> sounding;
};

TEST(ToneTimeline, PutsEachChangeAtItsNearestSample) {
  // 20 ms is 441 samples; 100 ms 2205.
  const TimelineCase cases[] = {
      {"a tone between silences", {{100, 441}, {200, 0}}, 0, {{2205, 4410, 441, 0}}},
      {"the same tone again goes on unbroken",
       {{0, 441}, {20, 441}, {40, 0}},
       0,
       {{0, 882, 441, 0}}},
      {"a new pitch starts its wave afresh",
       {{0, 441}, {20, 882}, {40, 0}},
       0,
       {{0, 441, 441, 0}, {441, 882, 882, 0}}},
      {"a tone begun before the start goes on in its phase",
       {{0, 441}, {40, 0}},
       20,
       {{0, 441, 441, 441}}},
      {"of changes at one time the last counts",
       {{20, 441}, {20, 0}, {40, 882}, {40, 441}, {60, 0}},
       0,
       {{882, 1323, 441, 0}}},
      // 1 ms is 22.05 samples, 3 ms 66.15.
      {"a change between samples takes the nearest", {{1, 441}, {3, 0}}, 0, {{22, 66, 441, 0}}},
      {"a tone still on sounds to the end", {{50, 441}}, 0, {{1103, 5000, 441, 0}}},
  };
  constexpr std::size_t kSamples = 5000;
  for (const TimelineCase& c : cases) {
    SCOPED_TRACE(c.what);
    ToneTimeline tones;
    for (auto [t, hz] : c.changes) tones.set(t, hz);
    std::vector<std::int16_t> expected(kSamples, 0);
    for (const Stretch& s : c.sounding)
      for (std::int64_t k = s.first; k < s.end; ++k)
        expected[static_cast<std::size_t>(k)] = square_wave(s.hz, s.phase + k - s.first);

    std::vector<std::int16_t> whole(kSamples);
    tones.render(c.start_ms, 0, whole);
    EXPECT_EQ(whole, expected);
    // In pieces that do not divide the stretches, the same samples.
    std::vector<std::int16_t> pieces(kSamples);
    for (std::size_t first = 0; first < kSamples; first += 333) {
      const std::size_t count = std::min<std::size_t>(333, kSamples - first);
      tones.render(c.start_ms, static_cast<std::int64_t>(first),
                   std::span(pieces.data() + first, count));
    }
    EXPECT_EQ(pieces, expected);
  }
}

TEST(ToneTimeline, KnowsWhetherItEverSounded) {
  ToneTimeline tones;
  tones.set(0, 0);
  EXPECT_FALSE(tones.ever_sounded());
  tones.set(5, 440);
  tones.set(6, 0);
  EXPECT_TRUE(tones.ever_sounded());
  EXPECT_EQ(tones.tone(), 0);
}

TEST(WavWriter, WritesTheHeaderAndTheSamplesLittleEndian) {
  const auto dir = testing::temp_dir("wav");
  ToneTimeline tones;
  tones.set(100, 441);
  tones.set(110, 0);
  bool cut = true;
  std::string why;
  // From 100 ms to 120 ms: 441 samples, of which the first 10 ms (220.5, so 221) sound.
  ASSERT_TRUE(write_wav((dir / "a.wav").string(), tones, 100, 120, &cut, &why)) << why;
  EXPECT_FALSE(cut);
  const std::string bytes = testing::read_file(dir / "a.wav");
  const unsigned char header[44] = {
      'R',  'I',  'F', 'F', 0x96, 0x03, 0,   0,                             // 36 + 882 bytes follow
      'W',  'A',  'V', 'E', 'f',  'm',  't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,  // PCM, mono
      0x22, 0x56, 0,   0,                                                   // 22050 Hz
      0x44, 0xAC, 0,   0,                                                   // 44100 bytes a second
      2,    0,    16,  0,                         // 2 bytes a frame, 16 bits
      'd',  'a',  't', 'a', 0x72, 0x03, 0,   0};  // 882 bytes of samples
  ASSERT_EQ(bytes.size(), 44u + 882u);
  EXPECT_EQ(bytes.substr(0, 44), std::string(reinterpret_cast<const char*>(header), 44));
  auto sample = [&](std::size_t k) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[44 + 2 * k]) |
                                     static_cast<unsigned char>(bytes[45 + 2 * k]) << 8);
  };
  EXPECT_EQ(bytes.substr(44, 2), std::string("\x00\x10", 2));       // +4096
  EXPECT_EQ(bytes.substr(44 + 50, 2), std::string("\x00\xF0", 2));  // sample 25: -4096
  EXPECT_EQ(sample(220), kHigh);  // 220 = 4 * 50 + 20: the first half of a period
  EXPECT_EQ(sample(221), 0);
  EXPECT_EQ(sample(440), 0);

  // Ending where it starts (or before): a header and no samples.
  ASSERT_TRUE(write_wav((dir / "b.wav").string(), tones, 100, 90, &cut, &why)) << why;
  EXPECT_EQ(testing::read_file(dir / "b.wav").size(), 44u);

  EXPECT_FALSE(write_wav((dir / "no" / "c.wav").string(), tones, 0, 10, &cut, &why));
  EXPECT_NE(why.find("c.wav"), std::string::npos) << why;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vga16::speaker
