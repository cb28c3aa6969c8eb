#include "speaker/speaker.hpp"

#include <cstdio>

#include "console.hpp"
#include "run/run.hpp"
#include "services/runtime.hpp"
#include "speaker/tone_timeline.hpp"
#include "speaker/wav_writer.hpp"

namespace vga16 {
namespace {

struct Speaker {
  speaker::ToneTimeline tones;
  double wav_start_ms = 0;
  speaker::LiveOpener opener = nullptr;
  std::unique_ptr<speaker::LiveOutput> live;
  bool no_device = false;  // the host's audio failed to open once: silent from then on
};

Speaker& the_speaker() {
  static Speaker s;
  return s;
}

// The host's audio plays the tone now, opened when there is one to play.
void play_live() {
  Speaker& s = the_speaker();
  const std::uint16_t hz = s.tones.tone();
  if (!s.live && hz != 0 && s.opener && !s.no_device) {
    std::string why;
    s.live = s.opener(&why);
    if (!s.live) {
      s.no_device = true;
      run::note("no audio device can be opened (" + why + "): the speaker is silent");
    }
  }
  if (s.live) s.live->play(hz, runtime().clock.now());
}

void change_tone(std::uint16_t hz) {
  Runtime& r = runtime();
  // Like every call, it answers a stop signal; a port write costs no time.
  r.clock.advance(0);
  the_speaker().tones.set(r.clock.now(), hz);
  play_live();
}

}  // namespace

void Sound(std::uint16_t hz) {
  if (tracing()) trace_call("Sound", trace_int(hz));
  change_tone(hz);
}

void NoSound() {
  if (tracing()) trace_call("NoSound", "");
  change_tone(0);
}

namespace speaker {

void use_host_audio(LiveOpener opener) {
  Speaker& s = the_speaker();
  s.opener = opener;
  if (!opener) {
    s.live.reset();
    return;
  }
  play_live();
}

void start_wav_at(double t_ms) {
  the_speaker().wav_start_ms = t_ms;
}

void finish() {
  Speaker& s = the_speaker();
  Runtime& r = runtime();
  const double end_ms = r.clock.now();
  s.tones.set(end_ms, 0);
  s.live.reset();
  const std::string& path = r.settings.audio;
  if (path.empty()) return;
  bool cut = false;
  std::string why;
  if (!write_wav(path, s.tones, s.wav_start_ms, end_ms, &cut, &why)) {
    run::output_failed("VGA16_AUDIO not written: " + why);
  } else if (cut) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "VGA16_AUDIO holds the first %.0f s of the run: a WAV file holds no more",
                  static_cast<double>(kMaxWavSamples) / kSampleRate);
    run::note(line);
  }
}

}  // namespace speaker
}  // namespace vga16
