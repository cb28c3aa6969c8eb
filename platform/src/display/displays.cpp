#include "display/displays.hpp"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "device/device.hpp"
#include "device/frame.hpp"
#include "display/capture_name.hpp"
#include "display/recorder.hpp"
#include "display/window.hpp"
#include "display/window_title.hpp"
#include "run/run.hpp"
#include "services/runtime.hpp"
#include "speaker/sdl_output.hpp"
#include "speaker/speaker.hpp"

namespace vga16 {
namespace {

// Window events are handled at every refresh tick and, between ticks, by
// waits and polls at most this often.
constexpr std::chrono::milliseconds kEventInterval{2};

struct Displays {
  bool listening = false;                   // the clock's listener is set
  bool outputs_started = false;             // VGA16_SNAPSHOT and VGA16_RECORD
  std::unique_ptr<class Window> window;     // "class": the console's Window() shares the name
  std::unique_ptr<Recorder> recording;      // VGA16_RECORD
  std::unique_ptr<Recorder> key_recording;  // Ctrl+F12 in the window
  std::chrono::steady_clock::time_point events_handled{};
};

Displays& displays() {
  static Displays d;
  return d;
}

std::string program_name() {
  return program_invocation_short_name;
}

std::string shown_path(const std::string& path) {
  std::error_code ec;
  auto full = std::filesystem::absolute(path, ec);
  return ec ? path : full.string();
}

void finish_recording(std::unique_ptr<Recorder>& recording, const std::string& what) {
  if (!recording) return;
  std::string why;
  if (!recording->finish(peek_frame(), runtime().clock.now(), &why))
    run::output_failed(what + " not written: " + why);
  recording.reset();
}

void toggle_key_recording() {
  Displays& d = displays();
  if (d.key_recording) {
    std::string path = d.key_recording->path();
    std::string why;
    if (d.key_recording->finish(peek_frame(), runtime().clock.now(), &why)) {
      run::note("recording saved to " + shown_path(path));
    } else {
      run::output_failed("recording not written: " + why);
    }
    d.key_recording.reset();
    return;
  }
  std::string path =
      capture_name(runtime().settings.capture_dir, program_name(), std::time(nullptr), ".gif");
  std::string why;
  d.key_recording = Recorder::start(path, peek_frame(), runtime().clock.now(), &why);
  if (d.key_recording) {
    run::note("recording to " + shown_path(path) + " (Ctrl+F12 stops)");
  } else {
    run::output_failed("recording not started: " + why);
  }
}

void take_screenshot() {
  std::string path =
      capture_name(runtime().settings.capture_dir, program_name(), std::time(nullptr), ".png");
  std::string why;
  if (write_snapshot(peek_frame(), path, &why)) {
    run::note("screenshot saved to " + shown_path(path));
  } else {
    run::output_failed("screenshot not written: " + why);
  }
}

void handle_window_events() {
  Displays& d = displays();
  if (!d.window) return;
  d.events_handled = std::chrono::steady_clock::now();
  WindowEvents events =
      d.window->handle_events([](std::uint8_t code) { runtime().keyboard.push(code); });
  if (events.screenshot) take_screenshot();
  if (events.toggle_recording) toggle_key_recording();
  if (events.closed) {
    run::note("the window was closed");
    run::mark_stopped_from_outside();
    run::end_program(0);
  }
}

// At a tick of any display, the device's frame goes to every display.
void on_clock(double from_ms, double to_ms) {
  Displays& d = displays();
  const bool refresh = d.window && next_refresh_after(from_ms) <= to_ms;
  const bool sample = (d.recording || d.key_recording) && Recorder::samples_in(from_ms, to_ms);
  if (!refresh && !sample) return;
  const Frame frame = take_frame();
  if (d.recording) d.recording->advance(from_ms, to_ms, frame);
  if (d.key_recording) d.key_recording->advance(from_ms, to_ms, frame);
  if (!d.window) return;
  if (!refresh) {
    d.window->take(frame);
    return;
  }
  d.window->refresh(frame);
  handle_window_events();
}

// While the program waits or polls between refresh ticks.
void keep_window_alive() {
  Displays& d = displays();
  if (d.window && std::chrono::steady_clock::now() - d.events_handled >= kEventInterval)
    handle_window_events();
}

void open_window() {
  Runtime& r = runtime();
  Displays& d = displays();
  if (d.window) return;
  bool insist = r.settings.video == VideoMode::window;
  std::string why;
  d.window = Window::open(window_title(program_name()), r.settings.scale, insist, &why);
  if (!d.window) {
    if (insist) {
      run::note("VGA16_VIDEO=window: no window can be opened (" + why + "): running headless");
    } else {
      run::note(
          "no display can be opened: running headless "
          "(VGA16_RECORD=run.gif records the run, VGA16_SNAPSHOT=end.png keeps the last "
          "picture)");
    }
    r.settings.video = VideoMode::headless;
    return;
  }
  r.settings.video = VideoMode::window;
  r.keyboard.set_window_shown(true);
  if (!r.clock.paced()) r.clock.set_paced(true);
  r.keep_alive = keep_window_alive;
  speaker::use_host_audio(speaker::open_sdl_output);
  // The whole picture at once; its changes stay for the recordings' next frame.
  d.window->refresh(peek_frame());
  handle_window_events();
}

void close_window() {
  Runtime& r = runtime();
  Displays& d = displays();
  if (!d.window) return;
  if (d.key_recording) toggle_key_recording();  // says where it went
  speaker::use_host_audio(nullptr);             // before the window's end quits SDL
  d.window.reset();
  r.keyboard.set_window_shown(false);
  r.keep_alive = nullptr;
}

// The clock's listener and the way out that closes the window and completes
// the recordings: once, for the first display that starts.
void listen_once() {
  Displays& d = displays();
  if (d.listening) return;
  d.listening = true;
  runtime().clock.set_listener(on_clock);
  run::add_finisher([] {
    Displays& all = displays();
    if (all.key_recording) toggle_key_recording();  // says where it went
    finish_recording(all.recording, "VGA16_RECORD");
    speaker::use_host_audio(nullptr);  // before the window's end quits SDL
    all.window.reset();
    runtime().keep_alive = nullptr;
  });
}

// VGA16_SNAPSHOT and VGA16_RECORD, which keep the graphics screen: from the
// first InitGraph on.
void start_outputs_once() {
  Runtime& r = runtime();
  Displays& d = displays();
  if (d.outputs_started) return;
  d.outputs_started = true;
  if (!r.settings.snapshot.empty()) {
    run::add_finisher([] {
      std::string why;
      if (!write_snapshot(peek_frame(), runtime().settings.snapshot, &why))
        run::output_failed("VGA16_SNAPSHOT not written: " + why);
    });
  }
  if (!r.settings.record.empty()) {
    std::string why;
    d.recording = Recorder::start(r.settings.record, peek_frame(), r.clock.now(), &why);
    if (!d.recording) run::output_failed("VGA16_RECORD not written: " + why);
    speaker::start_wav_at(r.clock.now());  // the recording and its sound line up
  }
  listen_once();
}

}  // namespace

void start_displays() {
  start_outputs_once();
  VideoMode video = runtime().settings.video;
  if (video == VideoMode::automatic || video == VideoMode::window) open_window();
}

void start_text_displays() {
  if (runtime().settings.video != VideoMode::window) return;
  device().text_shown = true;
  listen_once();
  open_window();
}

void stop_displays() {
  close_window();
}

}  // namespace vga16
