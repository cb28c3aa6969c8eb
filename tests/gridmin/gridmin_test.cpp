// The grid search's report: its opening lines for the built-in start, the
// five lines of every pass, the convergence at (1, 1), and its end when no
// key can come.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.hpp"

namespace {

using namespace vga16::testing;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// One run with standard input closed, as from an empty file.
struct GridminRun {
  RunResult result;
  std::vector<std::string> lines;
};

const GridminRun& run_once() {
  static const GridminRun run = [] {
    GridminRun r;
    r.result = run_program("gridmin", {{"VGA16_VIDEO", "headless"}, {"VGA16_SPEED", "fast"}});
    r.lines = lines_of(r.result.out);
    return r;
  }();
  return run;
}

struct Summary {
  std::string f, x1, x2;
  bool operator==(const Summary&) const = default;
};

const std::regex kSummary(R"(min f= (-?\d+\.\d{7})pri x1= (-?\d+\.\d{5}) i x2= (-?\d+\.\d{5}))");
const std::regex kProbe(R"(fung= -?\d+\.\d{2})");

TEST(Gridmin, OpensWithTheStartValueAndTheFirstTwoPasses) {
  const GridminRun& run = run_once();
  const std::vector<std::string> expected = {
      "f= 5.03", "fung= 4.04", "fung= 4.04", "fung= 6.34", "fung= 7.11",
      // The first two probes tie; the first of them is taken.
      "min f= 4.0400000pri x1= -1.00000 i x2= 1.20000", "fung= 3.82", "fung= 3.37", "fung= 4.84",
      "fung= 5.03", "min f= 3.3696000pri x1= -0.80000 i x2= 1.00000"};
  ASSERT_GE(run.lines.size(), expected.size()) << run.result.out;
  EXPECT_EQ(std::vector<std::string>(run.lines.begin(), run.lines.begin() + expected.size()),
            expected);
}

// The whole report, line by line, against the one in expected_output.txt,
// worked out apart from this system. Line 31 holds an x1 of -5.55e-17
// (-1.2 with 0.2 added six times), written -0.00000.
TEST(Gridmin, PrintsTheExpectedReportLineForLine) {
  const GridminRun& run = run_once();
  std::ifstream file(VGA16_SOURCE_DIR "/tests/gridmin/expected_output.txt");
  ASSERT_TRUE(file) << "tests/gridmin/expected_output.txt cannot be read";
  std::stringstream expected_text;
  expected_text << file.rdbuf();
  const std::vector<std::string> expected = lines_of(expected_text.str());
  ASSERT_EQ(expected.size(), 1187u);
  ASSERT_EQ(run.lines.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k)
    ASSERT_EQ(run.lines[k], expected[k]) << "line " << k + 1;
  EXPECT_EQ(run.lines[30], "min f= 1.0400000pri x1= -0.00000 i x2= 0.20000");
  EXPECT_EQ(run.result.out, expected_text.str());
}

TEST(Gridmin, EveryPassIsFourProbesAndASummary) {
  const GridminRun& run = run_once();
  ASSERT_GE(run.lines.size(), 7u);
  // Between the first line and the final one, passes of five lines.
  const std::size_t body = run.lines.size() - 2;
  ASSERT_EQ(body % 5, 0u) << "lines between the first and the last: " << body;
  std::vector<Summary> summaries;
  for (std::size_t pass = 0; pass < body / 5; ++pass) {
    for (std::size_t k = 0; k < 4; ++k) {
      const std::string& probe = run.lines[1 + pass * 5 + k];
      ASSERT_TRUE(std::regex_match(probe, kProbe)) << "pass " << pass << ": " << probe;
    }
    std::smatch m;
    const std::string& summary = run.lines[1 + pass * 5 + 4];
    ASSERT_TRUE(std::regex_match(summary, m, kSummary)) << "pass " << pass << ": " << summary;
    summaries.push_back({m[1], m[2], m[3]});
  }
  // The least value never grows from pass to pass, and the last pass, the
  // one that found nothing at the smallest step, repeats the one before it.
  for (std::size_t k = 1; k < summaries.size(); ++k)
    EXPECT_LE(std::stod(summaries[k].f), std::stod(summaries[k - 1].f)) << "pass " << k;
  EXPECT_EQ(summaries.back(), summaries[summaries.size() - 2]);
  // The search is far longer than the screen and simply scrolls on.
  EXPECT_GT(run.lines.size(), 1000u);
}

TEST(Gridmin, ConvergesToTheMinimumAtOneOne) {
  const GridminRun& run = run_once();
  ASSERT_GE(run.lines.size(), 2u);
  EXPECT_EQ(run.lines.back(), "minimym= 0.00");
  std::smatch m;
  const std::string& last = run.lines[run.lines.size() - 2];
  ASSERT_TRUE(std::regex_match(last, m, kSummary)) << last;
  EXPECT_EQ(m[1].str(), "0.0000000");
  EXPECT_NEAR(std::stod(m[2]), 1.0, 0.00002) << last;
  EXPECT_NEAR(std::stod(m[3]), 1.0, 0.00002) << last;
}

TEST(Gridmin, FinishesWhenNoKeyCanComeOrAKeyIsPressed) {
  // Standard input at its end: the wait for a key ends the run at once.
  const GridminRun& run = run_once();
  EXPECT_FALSE(run.result.timed_out);
  EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
  EXPECT_NE(run.result.err.find("input ended"), std::string::npos) << run.result.err;

  // A key from the script ends it the ordinary way, without a note; the
  // key is waited for, never read.
  const ProgramRun keyed = run_headless("gridmin", "@5s x", {{"VGA16_SNAPSHOT", ""}});
  EXPECT_EQ(keyed.result.exit_code, 0) << keyed.result.err;
  EXPECT_EQ(keyed.result.err.find("input ended"), std::string::npos) << keyed.result.err;
  const auto& trace = keyed.trace;
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back().line.substr(trace.back().line.find(' ') + 1), "KeyPressed = true");
  EXPECT_GE(trace.back().clock_ms, 5000.0);
  EXPECT_TRUE(calls_named(trace, "ReadKey").empty());
  EXPECT_EQ(keyed.result.out, run.result.out);
}

}  // namespace
