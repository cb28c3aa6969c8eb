/*
 * Turns the first line of a key log into a program name and the settings that replay it. Time,
 * speed and stop get their own fields, other logged variables go to `more`, and the log itself
 * becomes the key source.
 */
#include "logged_run.hpp"

#include <fstream>

#include "settings/key_log_header.hpp"
#include "settings/settings.hpp"

namespace vga16::launcher {

std::optional<LoggedRun> read_logged_run(const std::filesystem::path& log, std::string* why) {
  std::ifstream in(log, std::ios::binary);
  std::string first_line;
  std::error_code ec;
  // An empty file is refused here too, since getline finds no line in it.
  if (!in || std::filesystem::is_directory(log, ec) || !std::getline(in, first_line)) {
    *why = "cannot read the key log " + log.string();
    return std::nullopt;
  }
  std::string problem;
  const auto header = parse_key_log_header(first_line, &problem);
  if (!header) {
    *why = log.string() + " " + problem;
    return std::nullopt;
  }
  LoggedRun run{header->program, {}};
  RunSettings& s = run.settings;
  s.only_given = true;
  for (const auto& [name, value] : header->settings) {
    if (name == "VGA16_TIME")
      s.time = value;
    else if (name == "VGA16_SPEED")
      s.speed = value;
    else if (name == "VGA16_UNTIL")
      s.until = value;
    else
      s.more.emplace_back(name, value);
  }
  // If no absolute path can be made, the path is used as given.
  const std::filesystem::path full = std::filesystem::absolute(log, ec);
  s.keys = std::string(kKeysFilePrefix) + (ec ? log : full).string();
  return run;
}

}  // namespace vga16::launcher
