// The text window sample run headless as a porter runs it: the menu in its
// frame, the bar moved by the arrow keys, the status line, as the text
// screen and its attribute file keep them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/process.hpp"

namespace vga16 {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_program;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// n cells of one attribute, as the attribute file writes them.
std::string cells(int n, const char* attr) {
  std::string out;
  for (int i = 0; i < n; ++i) out += attr;
  return out;
}

TEST(Textwin, TheBarFollowsTheArrowsAndEnterPicksItsItem) {
  struct Case {
    const char* keys;
    int bar_row;         // the screen row of the bar (light grey)
    const char* status;  // the status line at the end
  };
  const Case cases[] = {
      {"Down Down Up Down Enter", 11, " Выбрано: Настройки"},
      {"Up Enter", 12, " Выбрано: Выход"},  // Up from the first item goes round
      {"Down Esc", 10, " Стрелки: выбор   Enter: взять   Esc: выход"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const fs::path dir = testing::temp_dir("textwin");
    const fs::path screen = dir / "screen.txt";
    const auto r = run_program(
        "textwin",
        {{"VGA16_VIDEO", "headless"}, {"VGA16_KEYS", c.keys}, {"VGA16_CONSOLE", screen.string()}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto text = lines_of(read_file(screen));
    ASSERT_EQ(text.size(), 25u);
    const std::string margin(29, ' ');
    EXPECT_EQ(text[7], margin + "╔════════════════════╗");
    EXPECT_EQ(text[8], margin + "║ Новая игра         ║");
    EXPECT_EQ(text[9], margin + "║ Загрузить          ║");
    EXPECT_EQ(text[10], margin + "║ Настройки          ║");
    EXPECT_EQ(text[11], margin + "║ Выход              ║");
    EXPECT_EQ(text[12], margin + "╚════════════════════╝");
    EXPECT_EQ(text[24], c.status);

    const auto attrs = lines_of(read_file(fs::path(screen.string() + ".attr")));
    ASSERT_EQ(attrs.size(), 25u);
    // The frame light cyan on blue, the items yellow on blue, the bar black on
    // light grey, black around; the status line black on cyan.
    const std::string outside = cells(29, "07");
    EXPECT_EQ(attrs[7], outside + cells(22, "1B") + cells(29, "07"));
    for (int row = 9; row <= 12; ++row) {
      SCOPED_TRACE(row);
      const char* item = row == c.bar_row ? "70" : "1E";
      EXPECT_EQ(attrs[row - 1], outside + "1B" + cells(20, item) + "1B" + cells(29, "07"));
    }
    EXPECT_EQ(attrs[12], outside + cells(22, "1B") + cells(29, "07"));
    EXPECT_EQ(attrs[24], cells(80, "30"));
    EXPECT_EQ(attrs[0], cells(80, "07"));
    fs::remove_all(dir);
  }
}

// Asked for a window where no display opens, the sample says so once and runs on the
// terminal alone: the same text screen, attributes and standard output as headless.
TEST(Textwin, WithoutADisplayTheWindowAskedForFallsBackWithOneNote) {
  const fs::path dir = testing::temp_dir("textwin-nodisplay");
  std::string outputs[2];
  const char* videos[2] = {"headless", "window"};
  testing::RunResult runs[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path screen = dir / (std::string(videos[i]) + ".txt");
    runs[i] = run_program("textwin", {{"VGA16_VIDEO", videos[i]},
                                      {"DISPLAY", ":9999"},
                                      {"VGA16_KEYS", "Down Enter"},
                                      {"VGA16_CONSOLE", screen.string()}});
    ASSERT_EQ(runs[i].exit_code, 0) << runs[i].err;
    outputs[i] = read_file(screen) + read_file(fs::path(screen.string() + ".attr")) + runs[i].out;
  }
  EXPECT_EQ(runs[0].err, "");
  const std::string note = "vga16: VGA16_VIDEO=window: no window can be opened (";
  EXPECT_EQ(runs[1].err.rfind(note, 0), 0u) << runs[1].err;
  EXPECT_EQ(std::count(runs[1].err.begin(), runs[1].err.end(), '\n'), 1) << runs[1].err;
  EXPECT_NE(runs[1].err.find("): running headless\n"), std::string::npos) << runs[1].err;
  EXPECT_TRUE(outputs[0] == outputs[1]) << "the fallback's outputs differ from headless";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vga16
