// The speaker in whole runs: the tune sample's WAV, note by note; runs that
// repeat byte for byte; where the WAV starts and ends; its completion when
// the run is stopped; bad VGA16_AUDIO values; a window without an audio
// device; and the window's sound through SDL's disk driver under Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "console.hpp"
#include "console/block_run.hpp"
#include "graphics.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "support/wav_read.hpp"

namespace vga16 {
namespace {

namespace fs = std::filesystem;
using testing::Environment;
using testing::Process;
using testing::read_file;
using testing::read_wav;
using testing::Stretch;
using testing::stretches_of;
using testing::temp_dir;

constexpr double kSamplesPerMs = 22.05;

// The tune sample's notes (hz 0: a rest), each ended 20 ms before the next.
struct Note {
  int hz, ms;
};
constexpr Note kTune[] = {{262, 200}, {330, 200}, {392, 200}, {523, 400},
                          {0, 100},   {392, 200}, {523, 600}};
constexpr int kGapMs = 20;

std::size_t samples(double ms) {
  return static_cast<std::size_t>(ms * kSamplesPerMs + 0.5);
}

// The runs of sound and silence the tune makes from its start, in samples.
std::vector<Stretch> tune_runs() {
  std::vector<Stretch> runs;
  double at = 0;
  auto add = [&](bool sound, double ms) {
    if (!runs.empty() && runs.back().sound == sound) {
      runs.back().length = samples(at + ms) - runs.back().first;
    } else {
      runs.push_back({sound, samples(at), samples(at + ms) - samples(at)});
    }
    at += ms;
  };
  for (const Note& n : kTune) {
    if (n.hz == 0) {
      add(false, n.ms);
    } else {
      add(true, n.ms - kGapMs);
      add(false, kGapMs);
    }
  }
  return runs;
}

// The tune played headless (fast: only its delays take time).
testing::RunResult play_tune(const Environment& more) {
  Environment env = {{"VGA16_VIDEO", "headless"}, {"VGA16_SPEED", "fast"}};
  for (const auto& [name, value] : more) env[name] = value;
  return testing::run_program("tune", env);
}

TEST(TuneWav, HoldsEachNoteAtItsSamplesAndPitch) {
  const fs::path dir = temp_dir("tune-wav");
  // SDL's disk driver would write here if a headless run opened the host's audio.
  const testing::RunResult r = play_tune({{"VGA16_AUDIO", (dir / "tune.wav").string()},
                                          {"SDL_AUDIODRIVER", "disk"},
                                          {"SDL_DISKAUDIOFILE", (dir / "heard.raw").string()},
                                          {"VGA16_TRACE", (dir / "trace.txt").string()}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Each call is traced at its clock time.
  const std::string trace = read_file(dir / "trace.txt");
  for (const char* line :
       {"\n0.000 Sound 262\n0.000 Delay 180\n180.000 NoSound\n", "\n1300.000 Sound 523\n"})
    EXPECT_NE(trace.find(line), std::string::npos) << line;
  EXPECT_FALSE(fs::exists(dir / "heard.raw")) << "a headless run is silent";
  const testing::Wav wav = read_wav(dir / "tune.wav");
  ASSERT_TRUE(wav.whole);
  EXPECT_EQ(wav.rate, 22050);
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.bits, 16);
  EXPECT_EQ(wav.samples.size(), samples(1900));  // the run's 1.9 s, to its end
  const std::vector<Stretch> runs = stretches_of(wav.samples);
  ASSERT_EQ(runs, tune_runs());
  std::size_t note = 0;
  for (const Stretch& run : runs) {
    if (!run.sound) continue;
    while (kTune[note].hz == 0) ++note;
    const double hz = testing::frequency_of(wav.samples, run.first, run.length, wav.rate);
    EXPECT_NEAR(hz, kTune[note].hz, kTune[note].hz * 0.02) << "note " << note;
    EXPECT_EQ(wav.samples[run.first], 4096) << "a tone starts high";
    ++note;
  }
  fs::remove_all(dir);
}

TEST(TuneWav, TwoRunsGiveTheSameBytes) {
  const fs::path dir = temp_dir("tune-twice");
  // Under the period's costs the drawing moves the notes: still the same each time.
  for (const char* name : {"a.wav", "b.wav"}) {
    const testing::RunResult r =
        play_tune({{"VGA16_SPEED", "period"}, {"VGA16_AUDIO", (dir / name).string()}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
  }
  const std::string a = read_file(dir / "a.wav");
  EXPECT_GT(a.size(), 44u + 2 * samples(1900));
  EXPECT_EQ(a, read_file(dir / "b.wav"));
  fs::remove_all(dir);
}

// Where the WAV starts and ends: a short block of calls and the runs of
// sound and silence its WAV holds, with the first sample's place in its wave.
// A tone of 0.2 s with InitGraph, where a recording starts, in its middle.
void tone_across_init_graph() {
  Sound(441);
  Delay(100);
  std::int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "c:\\bp\\bgi");
  Delay(100);
  NoSound();
  Delay(20);
}

TEST(SpeakerRun, TheWavSpansTheRecordingOrTheRunAndEndsTheTone) {
  struct Case {
    const char* what;
    bool record;
    void (*block)();
    std::vector<Stretch> runs;
    std::size_t phase;  // of the first tone's first sample, in samples of its wave
  } cases[] = {
      {"a tone still on at the end stops there",
       false,
       [] {
         Sound(441);
         Delay(40);
       },
       {{true, 0, 882}},
       0},
      {"Sound 0 and NoSound alone are silence",
       false,
       [] {
         NoSound();
         Sound(0);
         Delay(20);
       },
       {{false, 0, 441}},
       0},
      {"without a recording the WAV starts with the run",
       false,
       tone_across_init_graph,
       {{true, 0, 4410}, {false, 4410, 441}},
       0},
      {"with a recording the WAV starts where it does, the wave in its phase",
       true,
       tone_across_init_graph,
       {{true, 0, 2205}, {false, 2205, 441}},
       2205},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = temp_dir("speaker-span");
    Environment env = {{"VGA16_VIDEO", "headless"},
                       {"VGA16_SPEED", "fast"},
                       {"VGA16_KEYS", "@0"},
                       {"VGA16_AUDIO", (dir / "a.wav").string()}};
    if (c.record) env["VGA16_RECORD"] = (dir / "a.gif").string();
    const testing::RunResult r = testing::run_block(env, c.block);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const testing::Wav wav = read_wav(dir / "a.wav");
    ASSERT_TRUE(wav.whole);
    EXPECT_EQ(stretches_of(wav.samples), c.runs);
    // 441 Hz: 25 samples high, 25 low.
    const std::int16_t first = (c.phase % 50) < 25 ? 4096 : -4096;
    if (c.runs.front().sound) {
      EXPECT_EQ(wav.samples.front(), first);
    }
    if (c.record) {
      EXPECT_TRUE(fs::exists(dir / "a.gif"));
    }
    fs::remove_all(dir);
  }
}

// Stopped by SIGTERM while it plays (paced: its keys come from a terminal),
// the run completes the WAV up to that moment: the first part of the
// tune's, whole, and no temporary file left.
TEST(SpeakerRun, AStopSignalCompletesTheWavSoFar) {
  const fs::path dir = temp_dir("speaker-signal");
  ASSERT_EQ(play_tune({{"VGA16_AUDIO", (dir / "whole.wav").string()}}).exit_code, 0);
  const testing::Wav whole = read_wav(dir / "whole.wav");

  Process run(testing::on_terminal({.program = "tune",
                                    .env = {{"VGA16_VIDEO", "headless"},
                                            {"VGA16_SPEED", "fast"},
                                            {"VGA16_AUDIO", (dir / "cut.wav").string()}}}));
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  run.signal(SIGTERM);
  const testing::RunResult r = run.finish(20);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 128 + SIGTERM) << r.err;
  const testing::Wav cut = read_wav(dir / "cut.wav");
  ASSERT_TRUE(cut.whole);
  EXPECT_GT(cut.samples.size(), samples(300));
  ASSERT_LT(cut.samples.size(), whole.samples.size());
  EXPECT_TRUE(std::equal(cut.samples.begin(), cut.samples.end(), whole.samples.begin()));
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().extension(), ".wav") << entry.path();
  fs::remove_all(dir);
}

TEST(SpeakerRun, ABadAudioFileStopsTheRunAtTheStart) {
  const fs::path dir = temp_dir("speaker-bad");
  fs::create_directory(dir / "taken.wav");
  struct Case {
    std::string audio;
    Environment more;
    const char* why;
  } cases[] = {
      {"tune.mp3", {}, "must name a file ending in .wav"},
      {"", {}, "is empty"},
      {(dir / "no" / "such" / "t.wav").string(), {}, "does not exist"},
      {(dir / "taken.wav").string(), {}, "directory"},
      {(dir / "t.wav").string(),
       {{"VGA16_TRACE", (dir / "t.wav").string()}},
       "names the same file as VGA16_TRACE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.audio);
    Environment more = c.more;
    more["VGA16_AUDIO"] = c.audio;
    const testing::RunResult r = play_tune(more);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err.rfind("vga16: VGA16_AUDIO=", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(dir / "t.wav"));
  }
  fs::remove_all(dir);
}

// A window (SDL's offscreen video) where no audio device opens: the run
// goes on silent with one note, and its WAV is the headless run's.
TEST(SpeakerRun, AWindowWithoutAnAudioDeviceIsSilentWithOneNote) {
  const fs::path dir = temp_dir("speaker-no-device");
  ASSERT_EQ(play_tune({{"VGA16_AUDIO", (dir / "headless.wav").string()}}).exit_code, 0);
  const testing::RunResult r = play_tune({{"VGA16_VIDEO", "window"},
                                          {"SDL_VIDEODRIVER", "offscreen"},
                                          {"SDL_AUDIODRIVER", "no-such-driver"},
                                          {"VGA16_AUDIO", (dir / "window.wav").string()}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err.rfind("vga16: no audio device can be opened (", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("the speaker is silent\n"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(read_file(dir / "window.wav"), read_file(dir / "headless.wav"));
  fs::remove_all(dir);
}

// A window under a real X server plays the tune through SDL's disk driver,
// which writes what it is given at the pace a sound card would take it:
// each note at its pitch, as long as the run's clock says, the gaps between
// them kept.
TEST(SpeakerXvfb, TheWindowPlaysTheTuneAtItsClockTimes) {
  const std::string xvfb = testing::on_path("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "no Xvfb (Debian's xvfb)";
  Process server(testing::Launch{
      .program = xvfb,
      .args = {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
      .in = testing::Stream::dev_null,
      .err = testing::Stream::dev_null,
      .ends_with_test = true});
  const std::size_t end = server.wait_for_output("\n", 0, 10000);
  if (end == std::string::npos) GTEST_SKIP() << "Xvfb did not start";
  const fs::path dir = temp_dir("speaker-xvfb");
  const testing::RunResult r = play_tune({{"VGA16_VIDEO", "window"},
                                          {"DISPLAY", ":" + server.out().substr(0, end)},
                                          {"SDL_AUDIODRIVER", "disk"},
                                          {"SDL_DISKAUDIOFILE", (dir / "heard.raw").string()}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::string raw = read_file(dir / "heard.raw");
  std::vector<std::int16_t> heard(raw.size() / 2);
  std::memcpy(heard.data(), raw.data(), heard.size() * 2);
  // What the device was given from the first note on.
  const std::vector<Stretch> all = stretches_of(heard);
  ASSERT_FALSE(all.empty());
  const std::size_t from = all.front().sound ? 0 : all.front().length;
  std::vector<Stretch> runs =
      stretches_of(std::vector<std::int16_t>(heard.begin() + from, heard.end()));
  const std::vector<Stretch> expected = tune_runs();
  ASSERT_GE(runs.size(), expected.size() - 1);  // the last silence may be cut short
  std::size_t note = 0;
  for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    EXPECT_EQ(runs[i].sound, expected[i].sound);
    // A run that fell behind its clock places a change afresh: a buffer or two.
    EXPECT_NEAR(static_cast<double>(runs[i].length), static_cast<double>(expected[i].length), 1024);
    if (!expected[i].sound) continue;
    while (kTune[note].hz == 0) ++note;
    EXPECT_NEAR(testing::frequency_of(heard, from + runs[i].first, runs[i].length, 22050),
                kTune[note].hz, kTune[note].hz * 0.02);
    ++note;
  }
  server.signal(SIGTERM);
  server.finish(10);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vga16
