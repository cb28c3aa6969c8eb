#include "gallery.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "files/output_file.hpp"
#include "program_runner.hpp"

namespace vga16::launcher {
namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether the trace shows a Sound call with a tone (not Sound 0).
bool made_sound(const std::filesystem::path& trace) {
  std::ifstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    const auto name = line.find(' ');
    if (name == std::string::npos) continue;
    const std::string_view call = std::string_view(line).substr(name + 1);
    if (call.starts_with("Sound ") && call != "Sound 0") return true;
  }
  return false;
}

// Copies `from` to `to` as an output file (whole or not at all).
bool copy_as_output(const std::filesystem::path& from, const std::filesystem::path& to,
                    std::string* why) {
  files::OutputFile out;
  if (!out.open(to.string(), why)) return false;
  out.write(read_file(from));
  return out.commit(why);
}

// The clock of the trace's last line: how long the run lasted in program time.
double last_clock_seconds(const std::filesystem::path& trace) {
  std::ifstream in(trace);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last.empty() ? 0.0 : std::strtod(last.c_str(), nullptr) / 1000.0;
}

std::string html_escaped(std::string_view text) {
  std::string out;
  for (char c : text) switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  return out;
}

std::string output_name(const ProgramEntry& p) {
  return std::string(p.name) + (p.text_mode ? ".txt" : ".gif");
}

// One program's card: its picture or text screen, name, description and command.
std::string card(const ProgramEntry& p, const std::filesystem::path& dir, const DemoResult& r) {
  const bool ok = r.ok;
  std::ostringstream html;
  html << "<section class=\"program\" id=\"" << p.name << "\">\n";
  if (!ok)
    html << "<p class=\"failed\">The demo run failed.</p>\n";
  else if (p.text_mode)
    html << "<pre class=\"screen\">" << html_escaped(read_file(dir / output_name(p))) << "</pre>\n";
  else
    html << "<img src=\"" << output_name(p) << "\" width=\"640\" height=\"480\" alt=\"" << p.name
         << "\">\n";
  // The demo's sound, where this run made one (a WAV left by an earlier run is not shown).
  if (ok && !r.sound.empty())
    html << "<audio controls src=\"" << r.sound.filename().string() << "\"></audio>\n";
  html << "<h2>" << p.name << "</h2>\n<p>" << html_escaped(p.description) << "</p>\n"
       << "<code>vga16 run " << p.name << "</code>\n";
  // The web build's page of the program, where it was installed into the gallery's web/.
  const std::string web_page = "web/" + std::string(p.name) + ".html";
  if (std::filesystem::exists(dir / web_page))
    html << "<a class=\"play\" href=\"" << web_page << "\">play</a>\n";
  html << "</section>\n";
  return html.str();
}

constexpr const char* kPageHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<link rel="icon" href="data:,">
<title>vga16 gallery</title>
<style>
body { background: #111; color: #ddd; font-family: sans-serif; margin: 2em; }
main { display: flex; flex-wrap: wrap; gap: 2em; }
.program { width: 640px; }
img { image-rendering: pixelated; display: block; }
pre.screen { background: #000; color: #aaa; width: 640px; height: 480px; margin: 0;
             font-size: 12px; line-height: 19px; overflow: hidden; }
code { color: #8f8; }
.failed { color: #f66; }
a.play { margin-left: 1em; padding: 0.2em 1em; background: #264; color: #fff;
         border-radius: 4px; text-decoration: none; }
</style>
</head>
<body>
<h1>vga16 gallery</h1>
<p>Every program's demo run, recorded headless. Run one yourself with the command below it.</p>
<main>
)";

}  // namespace

std::filesystem::path wav_beside(const std::filesystem::path& output) {
  std::filesystem::path wav = output;
  wav.replace_extension(".wav");
  if (wav == output) wav += ".wav";
  return wav;
}

DemoResult record_demo(const ProgramEntry& program, const std::filesystem::path& output,
                       const RunSettings* logged) {
  DemoResult result;
  std::filesystem::path trace = output;
  trace += ".trace";
  std::filesystem::path log = output;
  log += ".log";
  // The sound goes to a file of the launcher's first, and beside the output
  // only when the program made a sound.
  std::filesystem::path sound = output;
  sound += ".sound.wav";
  RunSettings s;
  if (logged) {
    s = *logged;
  } else {
    s.time = kDemoTime;
    s.speed = "period";
    if (!program.demo.keys.empty())
      s.keys = std::string(program.demo.keys);
    else
      s.keys = "@0";  // no keys at all: neither the terminal nor standard input
    if (!program.demo.until.empty()) s.until = std::string(program.demo.until);
  }
  s.headless = true;
  s.input_from_null = true;
  (program.text_mode ? s.console : s.record) = output.string();
  s.trace = trace.string();
  s.audio = sound.string();
  s.output_log = log;

  int code = run_program(program.name, s, result.error);
  result.program_seconds = last_clock_seconds(trace);
  const bool sounded = code == 0 && made_sound(trace);
  std::string messages = read_file(log);
  std::string sound_error;
  if (sounded && !copy_as_output(sound, wav_beside(output), &sound_error))
    result.error = "its sound not written: " + sound_error;
  std::error_code ignored;
  std::filesystem::remove(trace, ignored);
  std::filesystem::remove(log, ignored);
  std::filesystem::remove(sound, ignored);
  // A text program's record is its text screen; the attribute file the console writes
  // beside it is not part of the record.
  if (program.text_mode) std::filesystem::remove(output.string() + ".attr", ignored);
  if (!sound_error.empty()) return result;
  if (code != 0) {
    if (result.error.empty()) result.error = "exit code " + std::to_string(code);
    if (!messages.empty()) result.error += "; the program said:\n" + messages;
    return result;
  }
  if (!std::filesystem::exists(output)) {
    result.error = "the run left no " + output.filename().string();
    return result;
  }
  if (sounded) result.sound = wav_beside(output);
  result.ok = true;
  return result;
}

int write_gallery(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "vga16: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return static_cast<int>(programs().size());
  }
  int failed = 0;
  std::string cards;
  const auto all = programs();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const ProgramEntry& p = all[i];
    DemoResult r = record_demo(p, dir / output_name(p));
    if (r.ok) {
      std::fprintf(stderr, "[%zu/%zu] %.*s %.1f s of program time\n", i + 1, all.size(),
                   static_cast<int>(p.name.size()), p.name.data(), r.program_seconds);
    } else {
      ++failed;
      std::fprintf(stderr, "[%zu/%zu] %.*s failed: %s\n", i + 1, all.size(),
                   static_cast<int>(p.name.size()), p.name.data(), r.error.c_str());
    }
    cards += card(p, dir, r);
  }
  // The page is written whole or not at all.
  const std::filesystem::path page = dir / "index.html";
  files::OutputFile out;
  std::string why;
  if (out.open(page.string(), &why)) out.write(kPageHead + cards + "</main>\n</body>\n</html>\n");
  if (!out.is_open() || !out.commit(&why)) {
    std::fprintf(stderr, "vga16: cannot write the gallery: %s\n", why.c_str());
    return failed + 1;
  }
  std::fprintf(stderr, "vga16: the gallery is %s\n", page.c_str());
  return failed;
}

}  // namespace vga16::launcher
