// Decoding of the bytes a terminal sends for key presses.
//
// partial_ holds an unfinished escape sequence (starting with ESC) or an
// unfinished UTF-8 character, so that either may be split across feed()
// calls.
#include <cstring>

#include "console/console_parts.hpp"
#include "console/utf8.hpp"
#include "cp866.hpp"

namespace vga16::console {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::uint8_t kEscKey = 27;
constexpr std::size_t kMaxSequence = 16;

enum Scan : std::uint8_t {
  kF1 = 59,
  kHome = 71,
  kUp = 72,
  kPgUp = 73,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kPgDn = 81,
  kIns = 82,
  kDel = 83,
};

// The scan code of the final letter of ESC [ x or ESC O x, or 0.
std::uint8_t scan_of_letter(char letter) {
  switch (letter) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    default:
      return 0;
  }
}

// The scan code of ESC [ n ~, or 0.
std::uint8_t scan_of_number(std::string_view number) {
  struct Entry {
    const char* number;
    std::uint8_t scan;
  };
  static constexpr Entry kTable[] = {
      {"1", kHome},    {"7", kHome},    {"4", kEnd},     {"8", kEnd},     {"5", kPgUp},
      {"6", kPgDn},    {"2", kIns},     {"3", kDel},     {"11", kF1},     {"12", kF1 + 1},
      {"13", kF1 + 2}, {"14", kF1 + 3}, {"15", kF1 + 4}, {"17", kF1 + 5}, {"18", kF1 + 6},
      {"19", kF1 + 7}, {"20", kF1 + 8}, {"21", kF1 + 9},
  };
  for (const Entry& e : kTable)
    if (number == e.number) return e.scan;
  return 0;
}

void extended(std::vector<std::uint8_t>& keys, std::uint8_t scan) {
  keys.push_back(0);
  keys.push_back(scan);
}

// The keys of a complete control sequence ESC [ parameters final; unknown
// ones give none.
void decode_csi(std::string_view body, char final_byte, std::vector<std::uint8_t>& keys) {
  std::uint8_t scan = 0;
  if (body.empty()) {
    scan = scan_of_letter(final_byte);
  } else if (final_byte == '~') {
    scan = scan_of_number(body);
  } else if (body == "[" && final_byte >= 'A' && final_byte <= 'E') {
    scan = static_cast<std::uint8_t>(kF1 + (final_byte - 'A'));  // Linux console F1-F5
  }
  if (scan != 0) extended(keys, scan);
}

// The keys of ESC O x.
void decode_ss3(char letter, std::vector<std::uint8_t>& keys) {
  if (letter >= 'P' && letter <= 'S') {
    extended(keys, static_cast<std::uint8_t>(kF1 + (letter - 'P')));
  } else if (const std::uint8_t scan = scan_of_letter(letter); scan != 0) {
    extended(keys, scan);
  } else if (letter == 'M') {
    keys.push_back(13);  // keypad Enter
  }
}

void decode_plain(unsigned char byte, std::vector<std::uint8_t>& keys) {
  if (byte == 0) return;  // a key code of 0 would read as the lead of an extended key
  if (byte == '\r' || byte == '\n')
    keys.push_back(13);
  else if (byte == 0x7F)
    keys.push_back(8);
  else
    keys.push_back(byte);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::vector<std::uint8_t>& keys) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const auto byte = static_cast<unsigned char>(c);
    if (partial_.empty()) {
      if (c == kEsc) {
        partial_ = c;
      } else if (byte < 0x80) {
        decode_plain(byte, keys);
      } else if (utf8::sequence_length(byte) > 1) {
        partial_ = c;
      }  // a stray continuation or invalid byte is dropped
      continue;
    }

    if (partial_[0] != kEsc) {
      // Inside a UTF-8 character.
      if (!utf8::is_continuation(byte)) {
        partial_.clear();  // malformed: drop it and take this byte afresh
        --i;
        continue;
      }
      partial_ += c;
      const auto length =
          static_cast<std::size_t>(utf8::sequence_length(static_cast<unsigned char>(partial_[0])));
      if (partial_.size() < length) continue;
      const long cp = utf8::decode(partial_);
      partial_.clear();
      const int code = cp < 0 ? -1 : Cp866FromUnicode(static_cast<char32_t>(cp));
      if (code >= 0x80) keys.push_back(static_cast<std::uint8_t>(code));
      continue;
    }

    if (partial_.size() == 1) {
      // ESC and then: a sequence, or a key of its own after a lone Esc.
      if (c == '[' || c == 'O') {
        partial_ += c;
      } else {
        partial_.clear();
        keys.push_back(kEscKey);
        --i;
      }
      continue;
    }

    if (partial_[1] == 'O') {
      partial_.clear();
      if (byte >= 0x40 && byte <= 0x7E)
        decode_ss3(c, keys);
      else
        --i;  // not a sequence after all: take this byte afresh
      continue;
    }

    // ESC [ parameters... final. The Linux console's ESC [ [ x also ends at x.
    const bool linux_function_key = partial_.size() == 3 && partial_[2] == '[';
    if (byte >= 0x40 && byte <= 0x7E && !(partial_.size() == 2 && c == '[')) {
      const std::string body = partial_.substr(2);
      partial_.clear();
      decode_csi(body, c, keys);
    } else if ((byte >= 0x20 && byte <= 0x3F && !linux_function_key) ||
               (partial_.size() == 2 && c == '[')) {
      // A sequence longer than any known one cannot match: keep only its
      // start, so that it is dropped whole at its final byte.
      if (partial_.size() < kMaxSequence) partial_ += c;
    } else {
      partial_.clear();  // not a sequence after all: drop it, take this byte afresh
      --i;
    }
  }
}

void KeyDecoder::flush(std::vector<std::uint8_t>& keys) {
  // A lone ESC is the Esc key; ESC with one more byte is Esc and that key
  // (Alt+[ or Alt+O on most terminals). Longer unfinished sequences and
  // unfinished UTF-8 characters are dropped.
  if (!partial_.empty() && partial_[0] == kEsc && partial_.size() <= 2) {
    keys.push_back(kEscKey);
    if (partial_.size() == 2) keys.push_back(static_cast<std::uint8_t>(partial_[1]));
  }
  partial_.clear();
}

}  // namespace vga16::console
