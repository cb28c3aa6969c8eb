/*
 * Collects key codes from a script, standard input or a window into one queue, which a caller
 * fills with pump and empties with take. Script keys and stream bytes enter the queue directly,
 * while keys typed live rest in typed_ until a pump with a later clock time. Two clocks are in
 * play: the caller's now_ms decides when keys arrive, and real time only tells how long an
 * unfinished key sequence has waited.
 */
#include "keyboard/keyboard.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "keyboard/terminal_mode.hpp"
#include "run/run.hpp"

namespace vga16 {
namespace {

double real_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void Keyboard::use_script(std::vector<console::ScriptKey> keys) {
  script_ = std::move(keys);
  script_pos_ = 0;
  scripted_ = true;
}

void Keyboard::use_stdin() {
  stdin_used_ = true;
  terminal_ = isatty(0) == 1;
  if (terminal_) {
    terminal_mode::enter_raw();
    ever_live_ = true;
  }
}

void Keyboard::restore_terminal() {
  terminal_mode::restore();
}

bool Keyboard::take_continued() {
  return terminal_ && terminal_mode::take_continued();
}

void Keyboard::read_stdin(bool block, double now_ms) {
  if (!stdin_used_ || stdin_eof_) return;
  // A terminal's keys are typed live; a stream's all count as typed ahead.
  auto take_keys = [&](const std::vector<std::uint8_t>& keys) {
    if (terminal_)
      typed_.insert(typed_.end(), keys.begin(), keys.end());
    else
      for (std::uint8_t k : keys) arrive(now_ms, k);
  };
  if (!block) {
    pollfd p{0, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) {
      // Bytes the decoder still holds are given up as keys once more than 40 ms of real time pass
      // without new input.
      if (decoder_.pending() && real_ms() - last_byte_ms_ > 40) {
        std::vector<std::uint8_t> keys;
        decoder_.flush(keys);
        take_keys(keys);
      }
      return;
    }
  }
  char buf[4096];
  ssize_t n;
  // A read cut short by a signal is retried unless the run has a signal pending; then no keys are
  // added and the input stays open.
  do {
    n = read(0, buf, sizeof buf);
  } while (n < 0 && errno == EINTR && run::pending_signal() == 0);
  std::vector<std::uint8_t> keys;
  if (n > 0) {
    decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), keys);
    last_byte_ms_ = real_ms();
  } else if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
    // A terminal gives 0 bytes when nothing is typed; only a stream ends.
    if (!terminal_ || n < 0) {
      stdin_eof_ = true;
      decoder_.flush(keys);
    }
  }
  take_keys(keys);
}

void Keyboard::pump(double now_ms) {
  if (scripted_) {
    while (script_pos_ < script_.size() && script_[script_pos_].time_ms <= now_ms)
      arrive(now_ms, script_[script_pos_++].code);
    return;
  }
  read_stdin(/*block=*/!terminal_ && !window_ && queue_.empty(), now_ms);
  // Keys read by a second pump at time 5 wait for a pump after 5. pumped_ lets the very first pump
  // deliver even at time 0, where last_pump_ms_ already stands.
  if (!typed_.empty() && (!pumped_ || now_ms > last_pump_ms_)) {
    for (std::uint8_t k : typed_) arrive(now_ms, k);
    typed_.clear();
  }
  pumped_ = true;
  last_pump_ms_ = now_ms;
}

// The queue must not be empty, so check has_key first.
std::uint8_t Keyboard::take() {
  std::uint8_t k = queue_.front();
  queue_.pop_front();
  return k;
}

bool Keyboard::ended() const {
  // Keys still in typed_ count as waiting, even after input has ended.
  if (!queue_.empty() || !typed_.empty()) return false;
  if (scripted_) return script_pos_ >= script_.size();  // the window gives no keys then
  if (window_) return false;
  if (!stdin_used_) return true;
  return stdin_eof_;
}

std::optional<double> Keyboard::next_script_time() const {
  if (scripted_ && script_pos_ < script_.size()) return script_[script_pos_].time_ms;
  return std::nullopt;
}

void Keyboard::wait_live(int ms) {
  if (terminal_ && !stdin_eof_) {
    pollfd p{0, POLLIN, 0};
    poll(&p, 1, ms);
  } else if (ms > 0) {
    usleep(static_cast<useconds_t>(ms) * 1000);
  }
}

}  // namespace vga16
