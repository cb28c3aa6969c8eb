// The one key queue behind KeyPressed, ReadKey and console reading, and its
// sources: a key script (keys due at clock times), standard input (a
// terminal read key by key in raw mode, or a stream read as typed ahead),
// and a window.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "console/console_parts.hpp"

namespace vga16 {

class Keyboard {
 public:
  // The script is then the only keyboard.
  void use_script(std::vector<console::ScriptKey> keys);
  // Standard input: raw mode when it is a terminal (restored on every exit).
  void use_stdin();
  void set_window_shown(bool shown) {
    window_ = shown;
    if (shown) ever_live_ = true;
  }
  bool window_shown() const { return window_; }
  // A key typed in the window; a key script leaves the window no say.
  void push(std::uint8_t code) {
    if (!scripted_) typed_.push_back(code);
  }

  // Moves due script keys and available input into the queue. A stream that
  // is not a terminal is waited for when the queue is empty (and no window
  // can give a key meanwhile), so that all it holds counts as typed ahead.
  //
  // Keys typed live (in the window, at a terminal) reach the queue only at a
  // pump whose clock time is later than the pump before: each clock time
  // then has one pump at which keys arrive, the first, which is also where
  // a key script pressing them at that time brings them.
  void pump(double now_ms);
  bool has_key() const { return !queue_.empty(); }
  std::uint8_t take();
  // No key waits and none can ever come again.
  bool ended() const;
  // The clock time of the next script key not yet due.
  std::optional<double> next_script_time() const;
  // A person may still type: a terminal or a shown window.
  bool live() const { return window_ || (terminal_ && !stdin_eof_); }
  // A person could type at some time of the run.
  bool ever_live() const { return ever_live_; }
  // Every key code that reaches the queue from now on is added to `log`,
  // with the clock time of the pump that brought it (null: none).
  void log_to(std::vector<console::ScriptKey>* log) { log_ = log; }
  // Waits up to ms of real time for terminal input.
  void wait_live(int ms);
  void restore_terminal();
  // True once after the run was stopped (Ctrl+Z) and continued with the
  // terminal raw again: what it shows may have been written over meanwhile.
  bool take_continued();

 private:
  void read_stdin(bool block, double now_ms);
  void arrive(double now_ms, std::uint8_t code) {
    queue_.push_back(code);
    if (log_) log_->push_back({now_ms, code});
  }

  std::deque<std::uint8_t> queue_;
  std::vector<std::uint8_t> typed_;  // typed live, not yet in the queue
  bool pumped_ = false;
  double last_pump_ms_ = 0;
  bool ever_live_ = false;
  std::vector<console::ScriptKey>* log_ = nullptr;
  std::vector<console::ScriptKey> script_;
  std::size_t script_pos_ = 0;
  bool scripted_ = false;
  bool stdin_used_ = false, terminal_ = false, stdin_eof_ = false;
  bool window_ = false;
  console::KeyDecoder decoder_;
  double last_byte_ms_ = 0;
};

}  // namespace vga16
