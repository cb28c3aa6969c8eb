// The random-increment search: its dialogue and report on the console, the
// increments drawn after reseeding at every step, the summary's widths, and
// the errors of input that is missing or not a number.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.hpp"

namespace {

using namespace vga16::testing;

struct RandminRun {
  RunResult result;
  std::vector<TraceCall> trace;
  std::vector<std::string> screen;  // the 25 console lines
};

// A headless run at a fixed time of day, where all steps fall within one
// clock tick (nothing is charged under "fast").
RandminRun run_randmin(const std::string& input, const std::string& keys = "") {
  const auto dir = temp_dir("randmin");
  ProgramRun run = run_headless("randmin", keys,
                                {{"VGA16_TIME", "12:00:00"},
                                 {"VGA16_CONSOLE", (dir / "console.txt").string()},
                                 {"VGA16_SNAPSHOT", ""}},
                                input, dir);
  RandminRun kept{run.result, run.trace, {}};
  std::istringstream screen(read_file(dir / "console.txt"));
  std::string line;
  while (std::getline(screen, line)) kept.screen.push_back(line);
  return kept;
}

std::vector<std::string> first_lines(const RandminRun& run, std::size_t n) {
  if (run.screen.size() < n) return run.screen;
  return {run.screen.begin(), run.screen.begin() + static_cast<long>(n)};
}

TEST(Randmin, ReportsEveryImprovementOfTheIncrementRepeatedWithinOneTick) {
  // Seeded from 12:00:00.00 at every step, each step draws the same pair
  // (0.39917..., 0.77309...): the move (-0.01008, +0.02731) from (-1.2, 1)
  // keeps lowering the value 24.2, five times over.
  RandminRun run = run_randmin("5\n-1.2\n1.0\n");
  EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
  const std::vector<std::string> expected = {
      "Расчет минимума функции методом случайных приращений",
      "Задайте количество шагов вычисления",
      "5",
      "Задайте начальные координаты: х1->-1.2",
      "x2->1.0",
      "y0 на 1 равна   23.98",
      "y0 на 2 равна   23.78",
      "y0 на 3 равна   23.60",
      "y0 на 4 равна   23.44",
      "y0 на 5 равна   23.30",
      "Функция минимальна в точке с координатами x1=-1.25 x2=1.14",
      "и равна 23.30",
      "расчет выполнен за    5 шагов",
      ""};
  EXPECT_EQ(first_lines(run, expected.size()), expected);

  auto randomize = calls_named(run.trace, "Randomize");
  auto draws = calls_named(run.trace, "Random");
  EXPECT_EQ(randomize.size(), 5u);
  ASSERT_EQ(draws.size(), 10u);
  for (std::size_t k = 0; k < draws.size(); ++k) {
    EXPECT_TRUE(draws[k].args.empty()) << draws[k].line;  // the real form, in [0, 1)
    EXPECT_EQ(draws[k].results, draws[k % 2].results) << draws[k].line;
  }
  EXPECT_EQ(draws[0].results, std::vector<std::string>{"0.39917349838651717"});
}

TEST(Randmin, ImprovementLineHasTheStepWithoutBlanksAndTheValueInSevenCharacters) {
  // From (-2, 8) the value 1609 needs all seven characters; the step
  // numbers grow from one digit to two without padding.
  RandminRun run = run_randmin("12\n-2\n8\n");
  EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
  const std::regex line(R"(y0 на ([1-9][0-9]*) равна ( *[0-9]+\.[0-9]{2}))");
  int improvements = 0;
  for (const std::string& s : run.screen) {
    if (s.rfind("y0 ", 0) != 0) continue;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(s, m, line)) << s;
    ++improvements;
    EXPECT_EQ(m[1].str(), std::to_string(improvements)) << s;
    EXPECT_EQ(m[2].length(), 7) << s;
  }
  EXPECT_EQ(improvements, 12);
}

TEST(Randmin, FromTheMinimumNothingImprovesAndThePointStays) {
  RandminRun run = run_randmin("", R"(@0 "30" Enter "1" Enter "1" Enter @1s x)");
  EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
  // The final ReadKey takes the scripted key; no note of input ending.
  EXPECT_EQ(run.result.err, "");
  const std::vector<std::string> expected = {
      "Расчет минимума функции методом случайных приращений",
      "Задайте количество шагов вычисления",
      "30",
      "Задайте начальные координаты: х1->1",
      "x2->1",
      "Функция минимальна в точке с координатами x1=1.00 x2=1.00",
      "и равна 0.00",
      "расчет выполнен за   30 шагов",
      ""};
  EXPECT_EQ(first_lines(run, expected.size()), expected);
  auto keys = calls_named(run.trace, "ReadKey");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].results, std::vector<std::string>{"120"});
}

TEST(Randmin, OneStepIsOneTrialAndTheCountIsShownInFourCharacters) {
  RandminRun run = run_randmin("1\n-1.2\n1.0\n");
  EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
  EXPECT_EQ(calls_named(run.trace, "Randomize").size(), 1u);
  EXPECT_EQ(calls_named(run.trace, "Random").size(), 2u);
  ASSERT_GE(run.screen.size(), 9u);
  EXPECT_EQ(run.screen[5], "y0 на 1 равна   23.98");
  EXPECT_EQ(run.screen[8], "расчет выполнен за    1 шагов");
}

TEST(Randmin, InputThatEndsOrIsNoNumberIsARunTimeError) {
  struct Case {
    const char* input;
    int code;
    std::size_t error_row;  // 0-based row of the error line on the screen
  };
  const Case cases[] = {
      // Only the step count: the start point is read after input has ended.
      {"5\n", 100, 4},
      {"5\n-1.2\n", 100, 5},
      {"x\n", 106, 3},
      {"5\n1,5\n", 106, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    RandminRun run = run_randmin(c.input);
    EXPECT_EQ(run.result.exit_code, c.code) << run.result.err;
    ASSERT_GT(run.screen.size(), c.error_row);
    // The error stands on a line of its own, also after a prompt.
    EXPECT_TRUE(std::regex_match(
        run.screen[c.error_row],
        std::regex("Runtime error " + std::to_string(c.code) + " at [0-9A-F]{4}:[0-9A-F]{4}\\.")))
        << run.screen[c.error_row];
    EXPECT_TRUE(calls_named(run.trace, "Randomize").empty());
  }
}

}  // namespace
