// Every output of every program's demo run, and of the samples, byte for byte as the table
// golden/digests.txt holds them: the call trace, the snapshot, the recording, the text screen,
// standard output and the exit code. The table was taken from the code before the core was
// reshaped; a case that differs names the program and the output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue.hpp"
#include "support/files.hpp"
#include "support/process.hpp"

namespace {

using vga16::testing::read_file;
using vga16::testing::run_program;
using vga16::testing::RunResult;
using vga16::testing::temp_dir;

struct Case {
  std::string name;  // the program, or the sample
  std::string keys, until;
};

// Every program with its demo's key script and stop time, as the launcher records it, then
// the samples with a short script of their own (each ends at the key).
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const auto& p : vga16::launcher::programs())
    if (!p.sample)
      cases.push_back({std::string(p.name), p.demo.keys.empty() ? "@0" : std::string(p.demo.keys),
                       std::string(p.demo.until)});
  cases.push_back({"operations", "@2s Space", ""});
  cases.push_back({"stripes", "@3s Space", ""});
  return cases;
}

// The output files of a run, by the names the table gives them.
const std::vector<std::pair<std::string, std::string>> kOutputs = {{"trace", "trace.txt"},
                                                                   {"snapshot", "end.png"},
                                                                   {"recording", "run.gif"},
                                                                   {"console", "console.txt"},
                                                                   {"stdout", "stdout.txt"}};

// The table: "<case> <output> <value>" per line, the value a SHA-256 digest, "absent" for a
// file the run did not write, or the exit code.
std::map<std::string, std::string> Table() {
  std::map<std::string, std::string> table;
  std::ifstream in(std::filesystem::path(VGA16_SOURCE_DIR) / "tests/golden/digests.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string name, output, value;
    words >> name >> output >> value;
    table[name + " " + output] = value;
  }
  return table;
}

// The SHA-256 digest of each file that exists, by coreutils' sha256sum; "absent" otherwise.
std::map<std::string, std::string> Digests(const std::filesystem::path& dir) {
  std::map<std::string, std::string> digests;
  std::vector<std::string> files;
  for (const auto& [output, file] : kOutputs) {
    if (std::filesystem::exists(dir / file))
      files.push_back((dir / file).string());
    else
      digests[output] = "absent";
  }
  if (files.empty()) return digests;
  RunResult sums = run_program("/usr/bin/sha256sum", {}, "", 60, files);
  EXPECT_EQ(sums.exit_code, 0) << sums.err;
  std::istringstream lines(sums.out);
  std::string digest, path;
  while (lines >> digest >> path)
    for (const auto& [output, file] : kOutputs)
      if (path == (dir / file).string()) digests[output] = digest;
  return digests;
}

class Demo : public ::testing::TestWithParam<Case> {};

TEST_P(Demo, OutputsAsBefore) {
  const Case& c = GetParam();
  const std::filesystem::path dir = temp_dir("golden-" + c.name);
  std::map<std::string, std::string> env = {{"VGA16_VIDEO", "headless"},
                                            {"VGA16_TIME", "10:00:00"},
                                            {"VGA16_SPEED", "period"},
                                            {"VGA16_KEYS", c.keys},
                                            {"VGA16_TRACE", (dir / "trace.txt").string()},
                                            {"VGA16_SNAPSHOT", (dir / "end.png").string()},
                                            {"VGA16_RECORD", (dir / "run.gif").string()},
                                            {"VGA16_CONSOLE", (dir / "console.txt").string()}};
  if (!c.until.empty()) env["VGA16_UNTIL"] = c.until;
  RunResult r = run_program(c.name, env);
  ASSERT_FALSE(r.timed_out) << c.name << " did not end";
  std::ofstream(dir / "stdout.txt", std::ios::binary) << r.out;

  std::map<std::string, std::string> actual = Digests(dir);
  actual["exit"] = std::to_string(r.exit_code);
  const std::map<std::string, std::string> table = Table();
  std::string lines;  // the table's lines for this run as it is, to show when it differs
  for (const auto& [output, value] : actual) {
    const std::string key = c.name + " " + output;
    auto expected = table.find(key);
    EXPECT_TRUE(expected != table.end() && expected->second == value)
        << c.name << ": the " << output
        << " differs from the table: " << (expected == table.end() ? "no entry" : expected->second)
        << " before, " << value << " now";
    lines += key + " " + value + "\n";
  }
  if (HasFailure())
    ADD_FAILURE() << c.name << " said on standard error:\n"
                  << r.err << "\nthis run's lines:\n"
                  << lines << "its files are kept in " << dir.string();
  else
    std::filesystem::remove_all(dir);
}

// A case dropped from the runs would leave its lines unchecked: every line of the table
// belongs to a case that runs, and every case has all its lines.
TEST(GoldenTable, HoldsEveryCaseAndNoOther) {
  std::map<std::string, std::string> expected;
  for (const Case& c : Cases()) {
    for (const auto& [output, file] : kOutputs) expected[c.name + " " + output];
    expected[c.name + " exit"];
  }
  std::map<std::string, std::string> table = Table();
  for (const auto& [key, value] : table) EXPECT_TRUE(expected.count(key)) << "no case runs " << key;
  for (const auto& [key, value] : expected) EXPECT_TRUE(table.count(key)) << "no line for " << key;
}

INSTANTIATE_TEST_SUITE_P(Golden, Demo, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           return param.param.name;
                         });

}  // namespace
