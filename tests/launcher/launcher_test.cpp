// The vga16 launcher as a user meets it: the list, the wrong words, runs with settings,
// recordings of demo runs and the gallery page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>

#include "support/files.hpp"
#include "support/process.hpp"
#include "support/snapshot_read.hpp"

namespace {

using vga16::testing::read_file;
using vga16::testing::run_program;
using vga16::testing::RunResult;
using vga16::testing::temp_dir;

RunResult Launcher(const std::vector<std::string>& args, int timeout_s = 300) {
  return run_program("vga16", {}, "", timeout_s, args);
}

// Width and height from a GIF's logical screen descriptor.
std::pair<int, int> GifSize(const std::filesystem::path& gif) {
  std::string bytes = read_file(gif);
  if (bytes.size() < 10 || bytes.compare(0, 6, "GIF89a") != 0) return {0, 0};
  auto u16 = [&](int at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
  };
  return {u16(6), u16(8)};
}

// The programs as the source tree has them: every folder of programs/, and truck's copy.
// What the launcher must know: every folder of programs/ (truck twice), then the samples
// that samples/catalogue.txt lists, by the first word of each line.
std::set<std::string> ProgramsInTheSource() {
  std::set<std::string> names = {"truck2"};
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(VGA16_SOURCE_DIR) / "programs"))
    if (entry.is_directory()) names.insert(entry.path().filename().string());
  std::ifstream samples(std::filesystem::path(VGA16_SOURCE_DIR) / "samples/catalogue.txt");
  std::string line;
  while (std::getline(samples, line))
    if (!line.empty() && line[0] != '#') names.insert(line.substr(0, line.find(' ')));
  return names;
}

// The programs and samples whose catalogue line gives them the kind "text":
// their record is the text screen.
std::set<std::string> TextModeNames() {
  std::set<std::string> names;
  for (const char* list : {"programs/catalogue.txt", "samples/catalogue.txt"}) {
    std::ifstream catalogue(std::filesystem::path(VGA16_SOURCE_DIR) / list);
    std::string line;
    while (std::getline(catalogue, line)) {
      if (line.empty() || line[0] == '#') continue;
      if (line.find("| text |") != std::string::npos) names.insert(line.substr(0, line.find(' ')));
    }
  }
  return names;
}

TEST(LauncherList, NamesEveryProgramWithADescription) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"list"}}) {
    RunResult r = Launcher(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::set<std::string> listed;
    std::istringstream lines(r.out);
    std::string line;
    std::regex entry(R"(^(\w+) +\S.*$)");
    while (std::getline(lines, line)) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(line, m, entry)) << "no description: " << line;
      listed.insert(m[1]);
      EXPECT_TRUE(std::filesystem::exists(vga16::testing::bin_dir() / m[1].str())) << m[1];
    }
    EXPECT_EQ(listed, ProgramsInTheSource());
  }
}

// ./run reads the same list as it stands, without building anything: the same programs
// with the same lines; a name that is not on it (a sample of the tests' alone included) is
// refused.
TEST(LauncherList, IsTheListOfDotRun) {
  const std::string dot_run = VGA16_SOURCE_DIR "/run";
  RunResult listed = run_program(dot_run, {});
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_EQ(listed.out, Launcher({"list"}).out);
  for (const char* name : {"stripes", "nosuch"}) {
    RunResult refused = run_program(dot_run, {}, "", 30, {name});
    EXPECT_EQ(refused.exit_code, 2) << name << ": " << refused.err;
    EXPECT_EQ(refused.err, "vga16: no program named '" + std::string(name) +
                               "'; ./run without a name lists them\n");
  }
}

TEST(LauncherErrors, NameTheWrongWord) {
  struct Case {
    std::vector<std::string> args;
    std::string named;
  };
  const Case cases[] = {
      {{"run", "nosuch"}, "nosuch"},
      {{"record", "nosuch"}, "nosuch"},
      {{"frobnicate"}, "frobnicate"},
      {{"run", "hoops", "--speed", "slow"}, "slow"},
      {{"run", "hoops", "--speed", "1e3"}, "1e3"},
      {{"run", "hoops", "--speed", "0.0000001"}, "0.0000001"},
      {{"run", "hoops", "--speed", "2000000"}, "2000000"},
      {{"run", "hoops", "--scale", "9"}, "9"},
      {{"run", "hoops", "--colour", "red"}, "--colour"},
      {{"record"}, "NAME"},
  };
  for (const Case& c : cases) {
    RunResult r = Launcher(c.args);
    EXPECT_EQ(r.exit_code, 2) << c.named;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("BGI"), std::string::npos) << "no program may have run";
  }
}

TEST(LauncherRun, HandsOverTheSettingsAndPassesTheExitCodeBack) {
  auto dir = temp_dir("launcher-run");
  // A typed entry that is no number: the program's run-time error and its exit code.
  RunResult bad = Launcher({"run", "randmin", "--keys", R"(@0 "abc" Enter)"});
  EXPECT_EQ(bad.exit_code, 106) << bad.err;
  EXPECT_NE(bad.out.find("Runtime error 106"), std::string::npos) << bad.out;

  // Headless, stopped at 2 s, with a snapshot of the screen at that moment.
  auto png = dir / "truck.png";
  RunResult stopped = Launcher({"run", "truck", "--headless", "--speed", "fast", "--until", "2s",
                                "--snapshot", png.string()});
  EXPECT_EQ(stopped.exit_code, 0) << stopped.err;
  EXPECT_NE(stopped.err.find("2000"), std::string::npos) << stopped.err;
  auto snapshot = vga16::testing::read_snapshot(png);
  EXPECT_EQ(snapshot.width, 640);
  EXPECT_EQ(snapshot.height, 480);
}

TEST(LauncherRecord, WritesThePictureOrTheTextScreenOfTheDemo) {
  auto dir = temp_dir("launcher-record");
  RunResult gif = Launcher({"record", "truck", "-o", (dir / "truck.gif").string()});
  ASSERT_EQ(gif.exit_code, 0) << gif.err;
  EXPECT_EQ(GifSize(dir / "truck.gif"), std::make_pair(640, 480));
  EXPECT_NE(gif.err.find("of truck to"), std::string::npos) << gif.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "truck.wav")) << "truck makes no sound";

  RunResult text = Launcher({"record", "gridmin", "-o", (dir / "gridmin.txt").string()});
  ASSERT_EQ(text.exit_code, 0) << text.err;
  EXPECT_NE(read_file(dir / "gridmin.txt").find("minimym= 0.00"), std::string::npos);

  // A WAV of the same name from an earlier recording is kept, and said not to be this run's.
  std::ofstream(dir / "truck.wav") << "RIFF";
  RunResult again = Launcher({"record", "truck", "-o", (dir / "truck.gif").string()});
  ASSERT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(read_file(dir / "truck.wav"), "RIFF");
  EXPECT_NE(again.err.find("truck.wav is from an earlier run; this one made no sound"),
            std::string::npos)
      << again.err;
}

// A demo that makes a sound (the tune sample's) leaves its WAV beside the recording: the
// demo run's own sound, from where its recording starts. The launcher's own files are gone.
TEST(LauncherRecord, WritesTheDemosSoundBesideItWhenTheProgramMadeOne) {
  namespace fs = std::filesystem;
  const fs::path dir = temp_dir("launcher-sound");
  const RunResult tune = Launcher({"record", "tune", "-o", (dir / "tune.gif").string()});
  ASSERT_EQ(tune.exit_code, 0) << tune.err;
  EXPECT_NE(tune.err.find(" and " + (dir / "tune.wav").string()), std::string::npos) << tune.err;
  const RunResult direct = run_program("tune", {{"VGA16_VIDEO", "headless"},
                                                {"VGA16_TIME", "10:00:00"},
                                                {"VGA16_KEYS", "@0"},
                                                {"VGA16_RECORD", (dir / "direct.gif").string()},
                                                {"VGA16_AUDIO", (dir / "direct.wav").string()}});
  ASSERT_EQ(direct.exit_code, 0) << direct.err;
  EXPECT_GT(read_file(dir / "tune.wav").size(), 44u);
  EXPECT_EQ(read_file(dir / "tune.wav"), read_file(dir / "direct.wav"));
  EXPECT_EQ(read_file(dir / "tune.gif"), read_file(dir / "direct.gif"));
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.insert(entry.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"direct.gif", "direct.wav", "tune.gif", "tune.wav"}));
  fs::remove_all(dir);
}

// One gallery, recorded once for the tests that look at it.
class LauncherGallery : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new std::filesystem::path(temp_dir("launcher-gallery"));
    // A sound left by an earlier gallery beside a program that makes none.
    std::ofstream(*dir_ / "truck.wav") << "RIFF";
    result_ = new RunResult(Launcher({"gallery", dir_->string()}, 900));
  }
  static void TearDownTestSuite() {
    delete dir_;
    delete result_;
  }
  static std::filesystem::path* dir_;
  static RunResult* result_;
};
std::filesystem::path* LauncherGallery::dir_ = nullptr;
RunResult* LauncherGallery::result_ = nullptr;

TEST_F(LauncherGallery, RecordsEveryProgramIntoOnePage) {
  const RunResult& r = *result_;
  const std::filesystem::path& dir = *dir_;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::string page = read_file(dir / "index.html");
  std::set<std::string> programs = ProgramsInTheSource();
  for (std::size_t i = 1; i <= programs.size(); ++i)
    EXPECT_NE(r.err.find("[" + std::to_string(i) + "/" + std::to_string(programs.size()) + "] "),
              std::string::npos)
        << r.err;
  for (const std::string& name : programs) {
    SCOPED_TRACE(name);
    EXPECT_NE(page.find("<h2>" + name + "</h2>"), std::string::npos);
    EXPECT_NE(page.find("vga16 run " + name + "<"), std::string::npos);
    bool text_mode = TextModeNames().count(name) != 0;
    if (text_mode)
      EXPECT_TRUE(std::filesystem::exists(dir / (name + ".txt")));
    else if (name == "pages")  // the 350-line mode
      EXPECT_EQ(GifSize(dir / (name + ".gif")), std::make_pair(640, 350));
    else
      EXPECT_EQ(GifSize(dir / (name + ".gif")), std::make_pair(640, 480));
    // Only a program whose demo sounded has an audio player (tune's; not truck's, though
    // a truck.wav was left in the folder).
    const std::size_t card = page.find("id=\"" + name + "\"");
    const std::string own = page.substr(card, page.find("</section>", card) - card);
    EXPECT_EQ(own.find("<audio") != std::string::npos, name == "tune") << own;
  }
  EXPECT_NE(page.find("<audio controls src=\"tune.wav\">"), std::string::npos);
  EXPECT_EQ(page.find("class=\"failed\""), std::string::npos) << "no card may say its run failed";
}

// The page in a real browser: Debian's chromium, headless, loads it in a frame of a small
// checking page that reports what it found into its own text.
TEST_F(LauncherGallery, EveryPictureAndTextScreenShowsInABrowser) {
  const std::filesystem::path& dir = *dir_;
  ASSERT_TRUE(std::filesystem::exists(dir / "index.html")) << result_->err;
  const char* chromium = "/usr/bin/chromium";
  if (!std::filesystem::exists(chromium))
    GTEST_SKIP() << "no browser: install Debian's chromium (./test installs it)";
  std::ofstream(dir / "check.html") << R"(<!DOCTYPE html>
<html><body><iframe id="gallery" src="index.html" width="1400" height="900"></iframe>
<pre id="result">pending</pre>
<script>
window.addEventListener('load', () => {
  const page = document.getElementById('gallery').contentDocument;
  const images = [...page.images];
  // A recording is as high as its mode (pages: 350 lines), shown 480 high.
  const broken = images.filter(i => !i.complete || i.naturalWidth !== 640 ||
                                    i.naturalHeight !== (i.getAttribute('src') === 'pages.gif' ? 350 : 480) ||
                                    i.height !== 480).map(i => i.getAttribute('src'));
  const screens = [...page.querySelectorAll('pre.screen')]
                      .filter(p => p.textContent.trim().length > 0 && p.offsetHeight > 0);
  document.getElementById('result').textContent =
      'images=' + images.length + ' broken=[' + broken.join(',') + '] screens=' + screens.length;
});
</script></body></html>
)";
  std::string command = std::string(chromium) +
                        " --headless=new --no-sandbox --disable-gpu --no-first-run"
                        " --allow-file-access-from-files --enable-logging=stderr --v=0"
                        " --virtual-time-budget=15000 --dump-dom 'file://" +
                        (dir / "check.html").string() + "' > '" + (dir / "dom.html").string() +
                        "' 2> '" + (dir / "browser.log").string() + "' < /dev/null";
  ASSERT_EQ(vga16::testing::run_shell(command, 120).exit_code, 0) << read_file(dir / "browser.log");
  std::string dom = read_file(dir / "dom.html");
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(dom, m, std::regex(R"(images=(\d+) broken=\[([^\]]*)\] screens=(\d+))")))
      << dom;
  std::set<std::string> programs = ProgramsInTheSource();
  const std::size_t text_screens = TextModeNames().size();
  EXPECT_GE(text_screens, 2u) << "gridmin and randmin at least";
  EXPECT_EQ(std::stoul(m[1]), programs.size() - text_screens)
      << "one picture for each graphics program";
  EXPECT_EQ(m[2], "")
      << "images that did not load as 640 wide, their mode's lines high, shown 480 high";
  EXPECT_EQ(std::stoul(m[3]), text_screens) << "a text screen for each text program";
  // The page has no script: anything it logs is an error (a missing file, say).
  std::string log = read_file(dir / "browser.log");
  std::regex page_message(R"(CONSOLE.*index\.html|Failed to load|Uncaught)");
  EXPECT_FALSE(std::regex_search(log, page_message)) << log;
}

}  // namespace
