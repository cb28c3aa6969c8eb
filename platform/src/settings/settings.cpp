/*
 * Turns the VGA16_ variables of an environment into one checked Settings, giving up at the first
 * bad one. A table pairs most names with a reader function, which stores the value and returns an
 * empty string, or returns the reason that read_settings puts into its message. Drives are handled
 * beside the table because the letter is part of their name. Reading also touches the file system,
 * since directories, output files and key scripts are checked on the way. The output paths are
 * compared with each other last, when all of them are known.
 */
#include "settings/settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

#include "clock/clock_grid.hpp"
#include "console/escaped_text.hpp"
#include "files/host_paths.hpp"
#include "files/output_file.hpp"

namespace vga16 {
namespace {

// The factors VGA16_SPEED may scale the period costs by.
constexpr double kSlowestSpeed = 1e-6, kFastestSpeed = 1e6;

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A whole decimal number (digits, optional fraction), no sign.
std::optional<double> parse_number(std::string_view s) {
  if (s.empty() || s.size() > 32) return std::nullopt;
  bool point = false, digit = false;
  // With just digits and one point let through, strtod never sees a sign, an exponent, a
  // hexadecimal number or "inf". "5." and ".5" pass, while a lone "." fails for want of a digit.
  for (char c : s) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  double v = std::strtod(std::string(s).c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<double> parse_duration_ms(std::string_view s) {
  double unit = 1.0;
  // "ms" has to be tried before "s", which it also ends in: "250ms" would otherwise leave "250m"
  // and be refused. "1.5s" gives 1500, and a number without a unit counts as milliseconds.
  if (ends_with(s, "ms")) {
    s.remove_suffix(2);
  } else if (ends_with(s, "s")) {
    s.remove_suffix(1);
    unit = 1000.0;
  }
  auto v = parse_number(s);
  if (!v) return std::nullopt;
  return *v * unit;
}

// HH:MM:SS or HH:MM:SS.hh
std::optional<double> parse_time_of_day(std::string_view s) {
  // Reads two digits at a position, giving -1 when they are no digits or reach the limit, so 24 is
  // refused as an hour.
  auto two = [&](std::size_t at, int limit) -> int {
    if (at + 2 > s.size()) return -1;
    char a = s[at], b = s[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    int v = (a - '0') * 10 + (b - '0');
    return v < limit ? v : -1;
  };
  // The length is settled first, which keeps the fixed positions of the colons and the point in
  // range. "10:30:00.50" gives 36000 + 1800 + 0.5 = 37800.5 seconds.
  if (s.size() != 8 && s.size() != 11) return std::nullopt;
  if (s[2] != ':' || s[5] != ':') return std::nullopt;
  int h = two(0, 24), m = two(3, 60), sec = two(6, 60), hs = 0;
  if (s.size() == 11) {
    if (s[8] != '.') return std::nullopt;
    hs = two(9, 100);
  }
  if (h < 0 || m < 0 || sec < 0 || hs < 0) return std::nullopt;
  return h * 3600.0 + m * 60.0 + sec + hs / 100.0;
}

// A name or value as a message shows it: on one line, with quotes,
// backslashes and control characters escaped, and cut short when long.
std::string shown(std::string_view text) {
  constexpr std::size_t kShownBytes = 100;
  std::string out;
  console::append_escaped_cut(out, text, kShownBytes);
  return out;
}

// Reads one setting's value into the settings: empty when it is good,
// otherwise why not.
using Reader = std::string (*)(Settings&, std::string_view value);

std::string read_video(Settings& s, std::string_view value) {
  if (value == "window") {
    s.video = VideoMode::window;
  } else if (value == "headless") {
    s.video = VideoMode::headless;
  } else if (value == "none") {
    s.video = VideoMode::none;
  } else {
    return "must be window, headless or none";
  }
  return {};
}

std::string read_speed(Settings& s, std::string_view value) {
  auto factor = parse_speed(value);
  if (!factor) return kSpeedRule;
  s.speed_factor = *factor;
  return {};
}

std::string read_time(Settings& s, std::string_view value) {
  auto t = parse_time_of_day(value);
  if (!t) return "must be a time of day HH:MM:SS or HH:MM:SS.hh";
  s.start_time_s = t;
  return {};
}

std::string read_until(Settings& s, std::string_view value) {
  auto t = parse_duration_ms(value);
  if (!t) return "must be a number with an optional unit ms or s";
  // The limit is held against the number as given, before it is placed on the clock's grid.
  if (*t > kClockLimitMs) return std::string("must be at most ") + kClockLimitText;
  s.until_ms = on_clock_grid(*t);
  return {};
}

// A key script file is read whole; a million keys take some megabytes.
constexpr std::size_t kMaxScriptFileBytes = 64 << 20;

// The whole of a file of at most `limit` bytes; false with why not.
bool read_small_file(const std::string& path, std::size_t limit, std::string* text,
                     std::string* why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *why = "cannot read " + shown(path) + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // Opening a directory for reading succeeds on POSIX systems and the failure would come with the
  // first read, so it is caught here with a plainer message. When fstat itself fails, the read
  // decides.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    *why = "cannot read " + shown(path) + ": it is a directory";
    return false;
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal that arrives before any data is no failure; the read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *why = "cannot read " + shown(path) + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    text->append(buffer, static_cast<std::size_t>(n));
    // Checked after each block and not from the file's stated size, so pipes and growing files are
    // bounded too. At most one buffer beyond the limit is held in memory.
    if (text->size() > limit) {
      *why = shown(path) + " is larger than " + std::to_string(limit >> 20) + " MB";
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}

std::string read_keys(Settings& s, std::string_view value) {
  std::string why;
  std::optional<std::vector<console::ScriptKey>> keys;
  // The value is either the script itself or, after the prefix, the path of a file with it. For a
  // file the parser is asked for positions by line, and the message names the path in front of the
  // parser's reason. The keys are stored only once the whole script has parsed.
  if (value.starts_with(kKeysFilePrefix)) {
    const std::string path(value.substr(kKeysFilePrefix.size()));
    if (path.empty()) return "names no file after " + std::string(kKeysFilePrefix);
    std::string text;
    if (!read_small_file(path, kMaxScriptFileBytes, &text, &why)) return why;
    keys = console::parse_key_script(text, &why, console::ScriptPositions::lines);
    if (!keys) return "in " + shown(path) + ": " + why;
  } else {
    keys = console::parse_key_script(value, &why);
    if (!keys) return why;
  }
  s.keys = std::move(*keys);
  return {};
}

// An output file: the right extension, and a file that can be written.
template <std::string Settings::*field, const char* extension>
std::string read_output(Settings& s, std::string_view value) {
  if (value.empty()) return "is empty";
  if (!ends_with(value, extension)) return "must name a file ending in " + std::string(extension);
  // An empty answer means no problem, and just then is the path stored; otherwise the text goes
  // back as the reason.
  std::string why = files::output_problem(std::string(value));
  if (why.empty()) s.*field = std::string(value);
  return why;
}
// Named arrays, because a string literal cannot be a template argument.
constexpr char kPng[] = ".png", kGif[] = ".gif", kWav[] = ".wav", kAny[] = "";

std::string read_capture_dir(Settings& s, std::string_view value) {
  if (value.empty() || !files::is_directory(std::string(value)))
    return "must name an existing directory";
  if (access(std::string(value).c_str(), W_OK) != 0)
    return "names a directory that is not writable";
  s.capture_dir = std::string(value);
  return {};
}

std::string read_scale(Settings& s, std::string_view value) {
  // Exactly one digit, so "08" and "10" are refused. So is "0": the default of 0, the largest that
  // fits, is had by leaving the variable unset.
  if (value.size() != 1 || value[0] < '1' || value[0] > '8')
    return "must be a whole number from 1 to 8";
  s.scale = value[0] - '0';
  return {};
}

struct SettingEntry {
  std::string_view name;
  Reader read;
};

// Every setting but the drives (VGA16_DRIVE_ and a letter), with its reader.
constexpr SettingEntry kSettings[] = {
    {"VGA16_VIDEO", read_video},
    {"VGA16_SPEED", read_speed},
    {"VGA16_TIME", read_time},
    {"VGA16_UNTIL", read_until},
    {"VGA16_KEYS", read_keys},
    {"VGA16_SNAPSHOT", read_output<&Settings::snapshot, kPng>},
    {"VGA16_RECORD", read_output<&Settings::record, kGif>},
    {"VGA16_TRACE", read_output<&Settings::trace, kAny>},
    {"VGA16_CONSOLE", read_output<&Settings::console, kAny>},
    {"VGA16_KEYLOG", read_output<&Settings::keylog, kAny>},
    {"VGA16_AUDIO", read_output<&Settings::audio, kWav>},
    {"VGA16_SCALE", read_scale},
    {"VGA16_CAPTURE_DIR", read_capture_dir},
};

// The letter may be in either case here, although the rest of the name must be upper case.
bool is_drive_name(std::string_view name) {
  if (name.size() != 13 || name.substr(0, 12) != "VGA16_DRIVE_") return false;
  const char letter = name[12];
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool is_setting_name(std::string_view name) {
  return is_drive_name(name) || std::any_of(std::begin(kSettings), std::end(kSettings),
                                            [&](const SettingEntry& e) { return e.name == name; });
}

// Edits (a character inserted, removed, replaced, or two neighbours swapped)
// that turn a into b.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  // Three rows of the usual distance table are enough: `row` for the first i characters of a,
  // `previous` for i - 1 and `before` for i - 2, which the swap of neighbours looks back to.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t replace = previous[j - 1] + (a[i - 1] != b[j - 1]);
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, replace});
      // Two crossed neighbours cost one edit on top of the distance before both. For TMIE and
      // TIME, the prefixes TMI and TIM get the distance of T and T plus 1, so the whole comes to 1
      // and not 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    // Moves the rows on by one without copying: the row just filled becomes `previous`, and the
    // oldest is left to be overwritten. That is why the result is read from `previous` after the
    // loop.
    before.swap(previous);
    previous.swap(row);
  }
  return previous[b.size()];
}

// The setting an unknown VGA16_ name was most likely meant to be, if one is
// near: one edit away from a short name, two from a name of six letters or
// more after VGA16_ (case aside).
std::optional<std::string_view> nearest_setting(std::string_view name) {
  // Cutting six characters relies on the caller having seen the VGA16_ prefix; a shorter name
  // would make substr throw.
  const std::string key = upper_case(name.substr(6));
  std::optional<std::string_view> best;
  std::size_t best_distance = 0;
  auto consider = [&](std::string_view candidate, std::string_view shown_as) {
    const std::string_view letters = candidate.substr(6);
    const std::size_t allowed = letters.size() >= 6 ? 2 : 1;
    // The difference in length is the least number of edits possible, so an overlong name is
    // dismissed before any table is built for it.
    if (key.size() > letters.size() + allowed) return;
    const std::size_t d = edit_distance(key, letters);
    // Among equally near names the first one considered stays, which follows the order of the
    // table.
    if (d <= allowed && (!best || d < best_distance)) {
      best = shown_as;
      best_distance = d;
    }
  };
  for (const SettingEntry& e : kSettings) consider(e.name, e.name);
  consider("VGA16_DRIVE_C", "VGA16_DRIVE_C (any letter)");
  return best;
}

}  // namespace

std::optional<Settings> read_settings(char** environment, std::string* error) {
  Settings s;
  auto fail = [&](std::string_view name, std::string_view value, std::string_view why) {
    *error = shown(name) + "=\"" + shown(value) + "\": " + std::string(why);
    return std::nullopt;
  };
  // A null environment counts as an empty one and yields the defaults.
  for (char** e = environment; e && *e; ++e) {
    std::string_view entry(*e);
    // The first '=' divides the entry, so a value may hold more of them.
    auto eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view name = entry.substr(0, eq), value = entry.substr(eq + 1);
    // Only the prefix decides here: VGA16_speed goes on to the lookup below and ends as an unknown
    // setting with a suggestion, while vga16_speed earns a note and the run continues.
    if (name.substr(0, 6) != "VGA16_") {
      // Names are upper case: vga16_until is not read, and one line says so.
      const std::string meant = upper_case(name);
      if (is_setting_name(meant))
        s.notes.push_back(shown(name) + " is not read: setting names are upper case (" + meant +
                          ")");
      continue;
    }

    const auto* known = std::find_if(std::begin(kSettings), std::end(kSettings),
                                     [&](const SettingEntry& k) { return k.name == name; });
    if (known != std::end(kSettings)) {
      const std::string why = known->read(s, value);
      if (!why.empty()) return fail(name, value, why);
    } else if (is_drive_name(name)) {
      if (value.empty() || !files::is_directory(std::string(value)))
        return fail(name, value, "must name an existing directory");
      // Clearing this bit turns 'c' (0x63) into 'C' (0x43) and leaves upper case alone, which
      // holds because is_drive_name let only letters through. Both spellings share one entry, and
      // the later in the environment wins.
      char letter = static_cast<char>(name[12] & ~0x20);
      s.drives[letter] = std::string(value);
    } else {
      *error = shown(name) + ": unknown setting";
      if (auto meant = nearest_setting(name))
        *error += "; did you mean " + std::string(*meant) + "?";
      return std::nullopt;
    }
  }
  // Two outputs naming one file would write over each other.
  const std::pair<const char*, const std::string*> outputs[] = {
      {"VGA16_SNAPSHOT", &s.snapshot}, {"VGA16_RECORD", &s.record}, {"VGA16_TRACE", &s.trace},
      {"VGA16_CONSOLE", &s.console},   {"VGA16_KEYLOG", &s.keylog}, {"VGA16_AUDIO", &s.audio}};
  // Takes each pair once and skips outputs that are not set. Paths are compared by
  // files::output_identity and not by their text, and the message is about the later of the two in
  // the list.
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
      const std::string &a = *outputs[i].second, &b = *outputs[j].second;
      if (a.empty() || b.empty() || files::output_identity(a) != files::output_identity(b))
        continue;
      return fail(outputs[j].first, b, std::string("names the same file as ") + outputs[i].first);
    }
  }
  return s;
}

std::optional<double> parse_speed(std::string_view value) {
  if (value == "period") return 1.0;
  if (value == "fast") return 0.0;
  auto v = parse_number(value);
  // "fast" is the one way to get 0, since a number below the lower bound is refused, "0" included.
  // As parse_number knows no exponent, that bound has to be typed as 0.000001.
  if (!v || *v < kSlowestSpeed || *v > kFastestSpeed) return std::nullopt;
  return v;
}

}  // namespace vga16
