/*
 * Turns a tone timeline into a WAV file: the length is fixed first, because the header that states
 * it is written before the samples. The samples are then rendered, converted to bytes and written
 * chunk by chunk, and the commit at the end completes the file.
 */
#include "speaker/wav_writer.hpp"

#include <algorithm>
#include <array>

#include "files/output_file.hpp"

namespace vga16::speaker {
namespace {

// Low byte first whatever the host's byte order; `at` is a reference, so each put leaves it at the
// next free byte.
void put16(std::uint8_t*& at, std::uint32_t v) {
  *at++ = static_cast<std::uint8_t>(v);
  *at++ = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t*& at, std::uint32_t v) {
  put16(at, v & 0xFFFF);
  put16(at, v >> 16);
}

// A four-letter literal has five chars; its closing NUL is not written.
void put_tag(std::uint8_t*& at, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) *at++ = static_cast<std::uint8_t>(tag[i]);
}

std::array<std::uint8_t, 44> header(std::int64_t samples) {
  constexpr std::uint32_t kBytesPerSample = 2;
  const auto data_bytes = static_cast<std::uint32_t>(samples * kBytesPerSample);
  std::array<std::uint8_t, 44> h{};
  std::uint8_t* at = h.data();
  put_tag(at, "RIFF");
  // The size counts what follows this field: the 36 header bytes left and the data. One second is
  // 44100 data bytes, so 44136 here. The cap on samples keeps the sum within 32 bits.
  put32(at, 36 + data_bytes);
  put_tag(at, "WAVE");
  put_tag(at, "fmt ");
  put32(at, 16);  // the format chunk's size
  put16(at, 1);   // PCM
  put16(at, 1);   // mono
  put32(at, static_cast<std::uint32_t>(kSampleRate));
  put32(at, static_cast<std::uint32_t>(kSampleRate) * kBytesPerSample);  // bytes a second
  put16(at, kBytesPerSample);                                            // bytes a frame
  put16(at, 16);                                                         // bits a sample
  put_tag(at, "data");
  put32(at, data_bytes);
  return h;
}

}  // namespace

bool write_wav(const std::string& path, const ToneTimeline& tones, double start_ms, double end_ms,
               bool* cut, std::string* why) {
  // An end before the start gives no samples, and the file is a header alone.
  const std::int64_t wanted = std::max<std::int64_t>(0, sample_at(end_ms, start_ms));
  const std::int64_t samples = std::min(wanted, kMaxWavSamples);
  *cut = samples < wanted;
  files::OutputFile file;
  if (!file.open(path, why)) return false;
  const auto head = header(samples);
  file.write(head.data(), head.size());
  // A chunk at a time, so that a long run needs no more memory than this.
  std::array<std::int16_t, 8192> chunk;
  std::array<std::uint8_t, 2 * chunk.size()> bytes;
  for (std::int64_t first = 0; first < samples && !file.failed(); first += chunk.size()) {
    // The last chunk may be short: 10000 samples go as 8192 and 1808.
    const auto count =
        static_cast<std::size_t>(std::min<std::int64_t>(chunk.size(), samples - first));
    tones.render(start_ms, first, std::span(chunk.data(), count));
    std::uint8_t* at = bytes.data();
    for (std::size_t i = 0; i < count; ++i) put16(at, static_cast<std::uint16_t>(chunk[i]));
    file.write(bytes.data(), 2 * count);
  }
  return file.commit(why);
}

}  // namespace vga16::speaker
