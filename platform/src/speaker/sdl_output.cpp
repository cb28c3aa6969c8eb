#include "speaker/sdl_output.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "speaker/tone_timeline.hpp"

namespace vga16::speaker {
namespace {

// Samples of one buffer of the device: about 23 ms at 22050 Hz.
constexpr int kBufferSamples = 512;
// A change is placed this many buffers ahead of what the device plays, and
// afresh when it would fall further ahead than kFurthestBuffers.
constexpr int kAheadBuffers = 2;
constexpr int kFurthestBuffers = 8;

class SdlOutput : public LiveOutput {
 public:
  ~SdlOutput() override {
    if (device_) {
      drain();
      SDL_CloseAudioDevice(device_);
    }
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool open(std::string* why) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the run has its own
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      *why = SDL_GetError();
      return false;
    }
    started_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = static_cast<int>(kSampleRate);
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = &SdlOutput::fill;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
      *why = SDL_GetError();
      return false;
    }
    rate_ = have.freq > 0 ? have.freq : static_cast<int>(kSampleRate);
    buffer_ = have.samples > 0 ? have.samples : kBufferSamples;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void play(std::uint16_t hz, double t_ms) override {
    SDL_LockAudioDevice(device_);
    const long long ahead = static_cast<long long>(kAheadBuffers) * buffer_;
    long long at =
        anchored_ ? anchor_sample_ + std::llround((t_ms - anchor_ms_) * rate_ / 1000.0) : -1;
    if (at < played_ || at > played_ + static_cast<long long>(kFurthestBuffers) * buffer_) {
      at = std::max(played_ + ahead, changes_.empty() ? 0 : changes_.back().sample);
      anchor_sample_ = at;
      anchor_ms_ = t_ms;
      anchored_ = true;
    }
    changes_.push_back({at, hz});
    SDL_UnlockAudioDevice(device_);
  }

 private:
  // Waits until the device has played every change it was given (the last
  // notes before the window closes), which is never more than a few
  // buffers ahead.
  void drain() {
    for (int waited_ms = 0; waited_ms < 500; waited_ms += 5) {
      SDL_LockAudioDevice(device_);
      const bool done = changes_.empty();
      SDL_UnlockAudioDevice(device_);
      if (done) return;
      SDL_Delay(5);
    }
  }

  struct Change {
    long long sample;  // in the device's stream
    std::uint16_t hz;
  };

  // On SDL's audio thread (SDL_LockAudioDevice keeps play() out meanwhile):
  // the wave, each change taken at its sample. A new tone starts high, as
  // the recorded one does.
  static void fill(void* self_pointer, Uint8* stream, int length) {
    auto* self = static_cast<SdlOutput*>(self_pointer);
    auto* out = reinterpret_cast<Sint16*>(stream);
    const int count = length / static_cast<int>(sizeof(Sint16));
    for (int i = 0; i < count; ++i, ++self->played_) {
      while (!self->changes_.empty() && self->changes_.front().sample <= self->played_) {
        if (self->changes_.front().hz != self->hz_) {
          self->hz_ = self->changes_.front().hz;
          self->phase_ = 0;
        }
        self->changes_.pop_front();
      }
      if (self->hz_ == 0) {
        out[i] = 0;
        continue;
      }
      out[i] = 2 * self->phase_ < self->rate_ ? kLevel : static_cast<Sint16>(-kLevel);
      self->phase_ = (self->phase_ + self->hz_) % self->rate_;
    }
  }

  bool started_ = false;  // SDL's audio is initialised
  SDL_AudioDeviceID device_ = 0;
  int rate_ = static_cast<int>(kSampleRate);
  int buffer_ = kBufferSamples;
  // Shared with the audio thread, under the device's lock.
  std::deque<Change> changes_;
  long long played_ = 0;  // samples the device was given
  bool anchored_ = false;
  long long anchor_sample_ = 0;  // the change placed afresh last, and its clock time
  double anchor_ms_ = 0;
  std::uint16_t hz_ = 0;
  int phase_ = 0;  // the wave's position: (samples * hz) mod rate
};

}  // namespace

std::unique_ptr<LiveOutput> open_sdl_output(std::string* why) {
  auto output = std::make_unique<SdlOutput>();
  if (!output->open(why)) return nullptr;
  return output;
}

}  // namespace vga16::speaker
