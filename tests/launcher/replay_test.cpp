// vga16 replay and vga16 record --keys: a key log's run, from the log alone,
// and the words and files they refuse.
#include <gtest/gtest.h>

#include <fstream>

#include "support/files.hpp"
#include "support/process.hpp"

namespace {

using vga16::testing::read_file;
using vga16::testing::run_program;
using vga16::testing::RunResult;

// Each test starts from a reference run of heartshot that SetUp makes with a fixed clock and
// scripted keys, leaving a key log and a GIF in a temporary folder. One test plays that log
// through both launcher commands and compares their GIFs with the reference byte for byte. The
// other hands the launcher unusable logs and arguments and checks the exit code and the error
// text. GoogleTest builds a new fixture for each test, so the reference run is repeated and no
// files pass from one test to the next.
class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = vga16::testing::temp_dir("replay");
    // A heartshot run at a time of day of its own, which its dice come from.
    const RunResult r = run_program("heartshot", {{"VGA16_VIDEO", "headless"},
                                                  {"VGA16_TIME", "12:34:56.78"},
                                                  {"VGA16_KEYS", "@0 Space @1500 Space @4s Enter"},
                                                  {"VGA16_KEYLOG", path("heartshot.keys")},
                                                  {"VGA16_RECORD", path("run.gif")}});
    // A fatal failure here makes GoogleTest skip the test body, but TearDown still removes the
    // folder.
    ASSERT_EQ(r.exit_code, 0) << r.err;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(Replay, RecordAndReplayOfALogPlayTheLoggedRun) {
  const RunResult recorded = run_program(
      "vga16", {}, "", 120,
      {"record", "heartshot", "--keys", path("heartshot.keys"), "-o", path("record.gif")});
  ASSERT_EQ(recorded.exit_code, 0) << recorded.err;
  const RunResult replayed =
      run_program("vga16", {{"VGA16_TIME", "01:00:00"}, {"VGA16_KEYS", "Enter"}}, "", 120,
                  {"replay", path("heartshot.keys"), "--record", path("replay.gif")});
  ASSERT_EQ(replayed.exit_code, 0) << replayed.err;
  const std::string run = read_file(dir_ / "run.gif");
  // Three empty strings would compare equal, so the reference must hold something first.
  ASSERT_FALSE(run.empty());
  // Comparing inside EXPECT_TRUE keeps the binary GIF data out of the failure message.
  EXPECT_TRUE(run == read_file(dir_ / "record.gif")) << "record --keys differs from the run";
  // The launcher's own time and keys have no say in a replay.
  EXPECT_TRUE(run == read_file(dir_ / "replay.gif")) << "replay differs from the run";
}

TEST_F(Replay, WrongLogsAndWordsAreRefused) {
  std::ofstream(dir_ / "plain.keys") << "@0 Space\n";
  // This header is well formed, so the refusal has to come from the program name. Each temporary
  // stream closes at the end of its statement, so the log is on disk before the launcher reads it.
  std::ofstream(dir_ / "other.keys") << "# vga16 key log: nosuch VGA16_TIME=10:00:00.00\n@0 x\n";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"replay", path("none.keys")}, "vga16: cannot read the key log " + path("none.keys")},
      {{"replay", path("plain.keys")},
       "vga16: " + path("plain.keys") +
           " is no key log: its first line does not start with \"# vga16 key log: \""},
      {{"replay", path("other.keys")}, "vga16: no program named 'nosuch'"},
      {{"record", "hoops", "--keys", path("heartshot.keys")},
       "vga16: " + path("heartshot.keys") + " is a key log of heartshot, not of hoops"},
      {{"replay"}, "LOG is required"},
  };
  for (const auto& c : cases) {
    const RunResult r = run_program("vga16", {}, "", 60, c.args);
    EXPECT_EQ(r.exit_code, 2) << c.args[0] << " " << c.args.back();
    // The expected message need only occur somewhere in the error output.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
