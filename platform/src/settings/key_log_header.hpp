// The first line of a key log: the program that was run and the settings
// that decide what it does, so that the log replays the run by itself.
//
//   # vga16 key log: hoops VGA16_TIME=10:00:00.00 VGA16_SPEED=period
//
// A value with a blank, a quote, a backslash or a control character stands
// in double quotes, with \" \\ and \xHH inside. The line is a comment of the
// key script that follows it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vga16 {

struct KeyLogHeader {
  std::string program;
  std::vector<std::pair<std::string, std::string>> settings;  // name, value
};

// The header line, with its line end.
std::string key_log_header_line(const KeyLogHeader& header);

// The header of a key log's text (its first line); nullopt with the reason
// when the text does not start with one. Only the settings that decide a
// run may stand in it.
std::optional<KeyLogHeader> parse_key_log_header(std::string_view text, std::string* why);

}  // namespace vga16
