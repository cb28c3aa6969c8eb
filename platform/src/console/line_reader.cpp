// Console line input: tokens are taken from the line last collected; a new
// line is collected, with echo and Backspace editing, only when nothing of
// the current one is left.
#include "console/console_parts.hpp"

namespace vga16::console {

namespace {

constexpr std::size_t kMaxLineLength = 127;
constexpr int kEnter = 13;
constexpr int kLineFeed = 10;
constexpr int kBackspace = 8;
constexpr int kExtendedLead = 0;
constexpr char kLineEnd = '\r';

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

LineReader::LineReader(std::function<int()> next_key, std::function<void(std::uint8_t)> echo)
    : next_key_(std::move(next_key)), echo_(std::move(echo)) {}

// Collects one line into pending_. Enter (or a line feed) ends it and is
// echoed as 13; Backspace erases the last typed character; an extended key
// (0 and its scan code) and other control keys are ignored; characters past
// the 127th are ignored. When input ends, what was typed so far counts as a
// line for reading numbers (without an echoed line end), but it has no Enter
// for ReadLn to wait for; false when nothing was typed.
bool LineReader::collect_line() {
  pending_.clear();
  pos_ = 0;
  ended_by_enter_ = false;
  for (;;) {
    int key = next_key_();
    if (key == kExtendedLead) {
      if (next_key_() >= 0) continue;  // the scan code goes with it
      key = -1;
    }
    if (key < 0) {
      if (pending_.empty()) return false;
      pending_ += kLineEnd;
      return true;
    }
    if (key == kEnter || key == kLineFeed) {
      echo_(kEnter);
      pending_ += kLineEnd;
      ended_by_enter_ = true;
      return true;
    }
    if (key == kBackspace) {
      if (!pending_.empty()) {
        pending_.pop_back();
        echo_(kBackspace);
      }
      continue;
    }
    if (key < 32 || key > 255) continue;
    if (pending_.size() >= kMaxLineLength) continue;
    pending_ += static_cast<char>(key);
    echo_(static_cast<std::uint8_t>(key));
  }
}

std::optional<std::string> LineReader::read_token() {
  for (;;) {
    while (pos_ < pending_.size() && (is_blank(pending_[pos_]) || pending_[pos_] == kLineEnd))
      ++pos_;
    if (pos_ < pending_.size()) break;
    if (!collect_line()) return std::nullopt;
  }
  const std::size_t start = pos_;
  while (pos_ < pending_.size() && !is_blank(pending_[pos_]) && pending_[pos_] != kLineEnd) ++pos_;
  return pending_.substr(start, pos_ - start);
}

bool LineReader::skip_line() {
  if (pos_ < pending_.size()) {  // the rest of a line a read began
    pos_ = pending_.size();
    return true;
  }
  // Waiting for a line: typing cut off by the end of input never gets its Enter.
  if (!collect_line()) return false;
  pos_ = pending_.size();
  return ended_by_enter_;
}

}  // namespace vga16::console
