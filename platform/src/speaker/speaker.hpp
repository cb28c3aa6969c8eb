// The run's speaker: Sound and NoSound change its tone at the clock's time.
// Every change goes to the timeline that VGA16_AUDIO is written from at the
// end, and, while a window shows, to the host's audio as the paced run
// reaches it. Headless the speaker is silent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vga16::speaker {

// The host's audio: plays a square wave of hz hertz (0: silence) from the
// run's clock time t_ms on. Times never decrease; a paced run makes each
// change about when the real time reaches it.
class LiveOutput {
 public:
  virtual ~LiveOutput() = default;
  virtual void play(std::uint16_t hz, double t_ms) = 0;
};

// Opens the host's audio; nullptr with the reason when there is none.
using LiveOpener = std::unique_ptr<LiveOutput> (*)(std::string* why);

// While a window shows, the host's audio is opened the first time there is a
// tone to play; a machine without an audio device runs silent, with one note
// on standard error. nullptr closes it: the speaker is silent again.
void use_host_audio(LiveOpener opener);

// The clock time VGA16_AUDIO's first sample stands for: the start of the
// recording, so that the recording and its sound line up (otherwise the
// start of the run).
void start_wav_at(double t_ms);

// At the end of the run: the tone stops, and VGA16_AUDIO is written.
void finish();

}  // namespace vga16::speaker
