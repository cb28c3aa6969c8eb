// The key script: a keyboard given as text, with the clock times at which
// the keys are pressed.
//
//   @N, @Nms, @Ns   the time of the keys that follow (never decreasing)
//   Enter, F1, ...  a named key, optionally *K (K from 1 to 100000 times)
//   x               one printable character (ASCII or a CP866 character
//                   written in UTF-8), optionally *K
//   "text"          each character of the text; \" and \\ inside it
//   %HH             the key code HH (two hex digits), optionally *K: any
//                   byte the queue can hold, such as %00 %85 for F11
//   # ...           a comment, to the end of the line
//
// Times are at most the clock's limit of 100 days, and may have a fraction
// down to the clock's grain of a nanosecond (@1234.567891). "@" or "%"
// alone, or followed by "*K", is that character; a lone '"' starts a text
// (type it as "\""); a '#' that starts a token starts a comment (type the
// character as "#" or %23). A script presses at most a million key codes in
// all (an extended key counts two).
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "clock/clock_grid.hpp"
#include "console/console_parts.hpp"
#include "console/escaped_text.hpp"
#include "console/utf8.hpp"
#include "cp866.hpp"

namespace vga16::console {

namespace {

constexpr int kMaxRepeat = 100000;
// Key codes one script may press in all (16 bytes each): a few kilobytes of
// repeats could otherwise ask for gigabytes.
constexpr std::size_t kMaxKeys = 1000000;
constexpr std::size_t kMaxShownToken = 60;

struct NamedKey {
  std::string_view name;
  bool extended;
  std::uint8_t code;
};

constexpr std::array<NamedKey, 25> kNamedKeys = {{
    {"Enter", false, 13},    {"Esc", false, 27}, {"Space", false, 32}, {"Tab", false, 9},
    {"Backspace", false, 8}, {"Up", true, 72},   {"Down", true, 80},   {"Left", true, 75},
    {"Right", true, 77},     {"Home", true, 71}, {"End", true, 79},    {"PgUp", true, 73},
    {"PgDn", true, 81},      {"Ins", true, 82},  {"Del", true, 83},    {"F1", true, 59},
    {"F2", true, 60},        {"F3", true, 61},   {"F4", true, 62},     {"F5", true, 63},
    {"F6", true, 64},        {"F7", true, 65},   {"F8", true, 66},     {"F9", true, 67},
    {"F10", true, 68},
}};

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The token as it stands in a message: in double quotes, with '"', '\' and
// control characters escaped, long tokens cut short.
std::string quoted(std::string_view token) {
  std::string out = "\"";
  append_escaped_cut(out, token, kMaxShownToken);
  return out + "\"";
}

std::string shortest(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The CP866 code of a character given as a script's UTF-8, or -1.
int cp866_code(long code_point) {
  return code_point < 0 ? -1 : Cp866FromUnicode(static_cast<char32_t>(code_point));
}

// The time of "@..." in milliseconds, or nullopt when it is malformed.
std::optional<double> parse_time(std::string_view text) {
  std::size_t digits_end = 0;
  while (digits_end < text.size() && is_digit(text[digits_end])) ++digits_end;
  if (digits_end == 0) return std::nullopt;
  if (digits_end < text.size() && text[digits_end] == '.') {
    const std::size_t fraction_start = ++digits_end;
    while (digits_end < text.size() && is_digit(text[digits_end])) ++digits_end;
    if (digits_end == fraction_start) return std::nullopt;
  }
  const std::string_view unit = text.substr(digits_end);
  double scale = 1;
  if (unit == "s")
    scale = 1000;
  else if (!unit.empty() && unit != "ms")
    return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + digits_end, value);
  if (result.ec != std::errc{} || result.ptr != text.data() + digits_end) return std::nullopt;
  value *= scale;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

class ScriptParser {
 public:
  ScriptParser(std::string_view script, std::string* error, ScriptPositions positions)
      : script_(script), error_(error), positions_(positions) {}

  std::optional<std::vector<ScriptKey>> run() {
    std::size_t pos = 0;
    while (true) {
      while (pos < script_.size() && is_space(script_[pos])) ++pos;
      if (pos >= script_.size()) break;
      count_characters_up_to(pos);
      if (script_[pos] == '#') {
        while (pos < script_.size() && script_[pos] != '\n') ++pos;
        continue;
      }
      const bool ok = script_[pos] == '"' ? text_token(pos) : plain_token(pos);
      if (!ok) return std::nullopt;
      if (too_many_) {
        fail("key script presses more than " + std::to_string(kMaxKeys) + " keys by the token at " +
             where());
        return std::nullopt;
      }
    }
    return std::move(keys_);
  }

 private:
  void count_characters_up_to(std::size_t pos) {
    for (; counted_ < pos; ++counted_) {
      const char c = script_[counted_];
      if (utf8::is_continuation(static_cast<unsigned char>(c))) continue;
      ++characters_;
      ++column_;
      if (c == '\n') {
        ++line_;
        column_ = 0;
      }
    }
  }

  // Where the current token starts, as a message says it.
  std::string where() const {
    if (positions_ == ScriptPositions::lines)
      return "line " + std::to_string(line_ + 1) + ", column " + std::to_string(column_ + 1);
    return "position " + std::to_string(characters_ + 1);
  }

  bool fail(std::string message) {
    if (error_) *error_ = std::move(message);
    return false;
  }
  bool fail_token(std::string_view what, std::string_view token) {
    return fail(std::string(what) + " in key script token " + quoted(token) + " at " + where());
  }
  bool bad_token(std::string_view token) {
    return fail("bad key script token " + quoted(token) + " at " + where());
  }

  void press(std::uint8_t code) {
    if (keys_.size() + 1 > kMaxKeys) {
      too_many_ = true;
      return;
    }
    keys_.push_back({time_ms_, code});
  }
  void press_extended(std::uint8_t scan) {
    press(0);
    press(scan);
  }

  // "text": pos stands on the opening quote; on success it moves past the
  // closing one.
  bool text_token(std::size_t& pos) {
    const std::size_t start = pos;
    std::string text;  // UTF-8 with the escapes resolved
    std::size_t i = start + 1;
    bool closed = false;
    bool bad_escape = false;
    for (; i < script_.size(); ++i) {
      const char c = script_[i];
      if (c == '"') {
        closed = true;
        ++i;
        break;
      }
      if (c == '\\') {
        if (i + 1 >= script_.size()) break;
        const char next = script_[++i];
        if (next != '"' && next != '\\') bad_escape = true;
        text += next;
        continue;
      }
      text += c;
    }
    if (!closed) return fail_token("unterminated quote", script_.substr(start));
    // The closing quote must end the token.
    if (i < script_.size() && !is_space(script_[i])) {
      std::size_t end = i;
      while (end < script_.size() && !is_space(script_[end])) ++end;
      return bad_token(script_.substr(start, end - start));
    }
    const std::string_view token = script_.substr(start, i - start);
    pos = i;
    if (bad_escape) return fail_token("bad escape (only \\\" and \\\\)", token);
    for (std::size_t k = 0; k < text.size();) {
      const utf8::Decoded d = utf8::decode_at(text, k);
      k += d.length;
      if (d.code_point < 0) return fail_token("malformed UTF-8", token);
      if (d.code_point < 0x20 || d.code_point == 0x7F)
        return fail_token("control character (use a key name)", token);
      const int code = cp866_code(d.code_point);
      if (code < 0) return fail_token("character not in code page 866", token);
      press(static_cast<std::uint8_t>(code));
    }
    return true;
  }

  bool plain_token(std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < script_.size() && !is_space(script_[pos])) ++pos;
    const std::string_view token = script_.substr(start, pos - start);

    if (token.size() > 1 && token[0] == '@' && token[1] != '*') return time_token(token);

    // The key: a name or one character, then optionally *K.
    const utf8::Decoded first = utf8::decode_at(token, 0);
    const std::size_t star = token.size() > first.length ? token.find('*', 1) : token.npos;
    const std::string_view base = token.substr(0, star);
    int repeat = 1;
    if (star != token.npos) {
      const std::string_view count = token.substr(star + 1);
      int value = 0;
      const auto result = std::from_chars(count.data(), count.data() + count.size(), value);
      if (count.empty() || !is_digit(count[0]) || result.ec != std::errc{} ||
          result.ptr != count.data() + count.size() || value < 1 || value > kMaxRepeat)
        return fail_token("bad repeat count (1 to 100000)", token);
      repeat = value;
    }

    if (base.size() == 3 && base[0] == '%') {
      const int high = hex_value(base[1]), low = hex_value(base[2]);
      if (high < 0 || low < 0) return fail_token("bad key code (%00 to %FF)", token);
      for (int n = 0; n < repeat; ++n) press(static_cast<std::uint8_t>(high * 16 + low));
      return true;
    }
    for (const NamedKey& key : kNamedKeys) {
      if (base != key.name) continue;
      for (int n = 0; n < repeat; ++n) {
        if (key.extended)
          press_extended(key.code);
        else
          press(key.code);
      }
      return true;
    }
    if (base.size() == first.length) {
      const int code = cp866_code(first.code_point);
      if (code > 0x20 && code != 0x7F) {
        for (int n = 0; n < repeat; ++n) press(static_cast<std::uint8_t>(code));
        return true;
      }
    }
    return bad_token(token);
  }

  bool time_token(std::string_view token) {
    const std::optional<double> time = parse_time(token.substr(1));
    if (!time) return fail("bad key script time " + quoted(token) + " at " + where());
    if (*time > kClockLimitMs)
      return fail("key script time " + quoted(token) + " at " + where() +
                  " is beyond the limit of " + kClockLimitText);
    if (*time < time_ms_)
      return fail("key script time " + quoted(token) + " at " + where() + " goes back before " +
                  shortest(time_ms_) + " ms");
    // On the clock's grid, so that the clock reaches the time exactly.
    time_ms_ = on_clock_grid(*time);
    return true;
  }

  std::string_view script_;
  std::string* error_;
  ScriptPositions positions_;
  std::vector<ScriptKey> keys_;
  double time_ms_ = 0;
  std::size_t counted_ = 0;     // bytes of script_ counted into characters_
  std::size_t characters_ = 0;  // characters before the current token
  std::size_t line_ = 0;        // line breaks before it
  std::size_t column_ = 0;      // characters before it on its line
  bool too_many_ = false;       // more than kMaxKeys pressed
};

// A time on the clock's grid as "@<ms>": whole nanoseconds, the fraction's
// trailing zeros dropped.
std::string time_token(double ms) {
  const long long ns = std::llround(ms * 1e6);
  std::string out = "@" + std::to_string(ns / 1000000);
  if (const long long fraction = ns % 1000000; fraction != 0) {
    char digits[24];
    std::snprintf(digits, sizeof digits, ".%06lld", fraction);
    std::string_view text = digits;
    while (text.back() == '0') text.remove_suffix(1);
    out += text;
  }
  return out;
}

std::string hex_token(std::uint8_t code) {
  char text[4];
  std::snprintf(text, sizeof text, "%%%02X", code);
  return text;
}

// The token of one plain key code (the lead 0 of an extended key is %00).
std::string code_token(std::uint8_t code) {
  for (const NamedKey& key : kNamedKeys)
    if (!key.extended && key.code == code) return std::string(key.name);
  const bool cyrillic_letter = (code >= 0x80 && code <= 0xAF) || (code >= 0xE0 && code <= 0xF1);
  if ((code > 0x20 && code < 0x7F && code != '"' && code != '#') || cyrillic_letter)
    return utf8_from_cp866(std::string(1, static_cast<char>(code)));
  return hex_token(code);
}

}  // namespace

std::string key_script_text(const std::vector<ScriptKey>& keys) {
  std::string out;
  std::string last;  // the token before, not yet written
  int repeat = 0;    // and how many times in a row it came
  auto put_last = [&] {
    if (repeat == 0) return;
    out += ' ' + last;
    if (repeat > 1) out += '*' + std::to_string(repeat);
    repeat = 0;
  };
  auto put = [&](std::string token) {
    if (repeat > 0 && (token != last || repeat == kMaxRepeat)) put_last();
    last = std::move(token);
    ++repeat;
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const double t = keys[i].time_ms;
    if (i == 0 || t != keys[i - 1].time_ms) {
      put_last();
      out += (i == 0 ? "" : "\n") + time_token(t);
    }
    const std::uint8_t code = keys[i].code;
    if (code != 0 || i + 1 >= keys.size() || keys[i + 1].time_ms != t) {
      put(code_token(code));
      continue;
    }
    // An extended key: its name, or the lead and the scan code as codes.
    const std::uint8_t scan = keys[++i].code;
    const NamedKey* named = nullptr;
    for (const NamedKey& key : kNamedKeys)
      if (key.extended && key.code == scan) named = &key;
    if (named) {
      put(std::string(named->name));
    } else {
      put("%00");
      put(hex_token(scan));
    }
  }
  put_last();
  if (!out.empty()) out += '\n';
  return out;
}

std::optional<std::vector<ScriptKey>> parse_key_script(std::string_view script, std::string* error,
                                                       ScriptPositions positions) {
  return ScriptParser(script, error, positions).run();
}

}  // namespace vga16::console
