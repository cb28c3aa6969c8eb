// Recordings: the Recorder on frames of hand-made screens, and whole runs of
// the stripes sample recorded with VGA16_RECORD and decoded with giflib.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "device/frame.hpp"
#include "device/palette.hpp"
#include "display/recorder.hpp"
#include "display_support.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "support/screen_colours.hpp"

namespace vga16 {
namespace {

using testing::BackgroundScreen;
using testing::Colour;
using testing::colours_on;
using testing::read_gif;

void paint(Surface& s, int x1, int y1, int x2, int y2, std::uint8_t value) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) s.row(y)[x] = value;
  s.changed.add(x1, y1, x2, y2);
}

// The colours the screen shows, row by row, as a decoded picture gives them
// (a value shows the colour of its low four bits, as on the window).
std::vector<Colour> colours_of(const Surface& s, const Colours& colours) {
  std::vector<Colour> out;
  for (std::uint8_t v : s.pixels) {
    const Rgb& c = colours[v & 15];
    out.push_back({c.r, c.g, c.b});
  }
  return out;
}
std::vector<Colour> colours_of(const BackgroundScreen& s) {
  return colours_of(s, colours_on(s.background));
}

// A recorder fed the way the displays feed it: a frame of the screen at the
// end of each interval the clock moved over, in the colours of its
// background unless the test gives others.
class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::temp_dir("recorder");
    path_ = (dir_ / "r.gif").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  Frame frame() {
    Frame f{screen_->pixels.data(), colours_ ? *colours_ : colours_on(screen_->background),
            screen_->changed};
    screen_->changed.clear();
    return f;
  }
  void start(double t_ms) {
    std::string why;
    recorder_ = Recorder::start(path_, frame(), t_ms, &why);
    ASSERT_TRUE(recorder_) << why;
  }
  void advance(double from, double to) { recorder_->advance(from, to, frame()); }
  testing::Gif finish(double t_ms) {
    std::string why;
    EXPECT_TRUE(recorder_->finish(frame(), t_ms, &why)) << why;
    recorder_.reset();
    return read_gif(path_);
  }
  // Starts at 0, makes each step sampled 20 ms after the one before (a
  // frame each) and finishes; `pictures` gets the colours the screen shows
  // at the start and after each step.
  testing::Gif record_steps(std::span<const std::function<void(BackgroundScreen&)>> steps,
                            std::vector<std::vector<Colour>>& pictures) {
    start(0);
    pictures = {colours_of(*screen_)};
    double t = 0;
    for (const auto& step : steps) {
      step(*screen_);
      advance(t, t + 20);
      t += 20;
      pictures.push_back(colours_of(*screen_));
    }
    return finish(t);
  }

  std::unique_ptr<BackgroundScreen> screen_ = std::make_unique<BackgroundScreen>();
  std::optional<Colours> colours_;
  std::filesystem::path dir_;
  std::string path_;
  std::unique_ptr<Recorder> recorder_;
};

TEST_F(RecorderTest, StoresOnlyTheRectangleThatReallyChanged) {
  start(0);
  paint(*screen_, 10, 20, 29, 24, 4);
  // Marked as changed but painted with what was there: no part of a frame.
  screen_->changed.add(300, 300, 400, 400);
  advance(0, 30);
  auto gif = finish(60);
  ASSERT_EQ(gif.frames.size(), 2u);
  const auto& f = gif.frames[1];
  EXPECT_EQ(std::vector<int>({f.left, f.top, f.width, f.height}),
            std::vector<int>({10, 20, 20, 5}));
  EXPECT_EQ(gif.frames[0].width, kScreenWidth);
  EXPECT_EQ(gif.frames[0].height, kScreenHeight);
}

TEST_F(RecorderTest, ChangesUndoneBeforeASampleStoreNoFrame) {
  start(0);
  paint(*screen_, 0, 0, 99, 99, 9);
  advance(0, 5);  // no frame tick in (0, 5]
  paint(*screen_, 0, 0, 99, 99, 0);
  advance(5, 100);
  auto gif = finish(100);
  ASSERT_EQ(gif.frames.size(), 1u);
  EXPECT_EQ(gif.frames[0].delay_cs, 10 + 100);
}

TEST_F(RecorderTest, DelaysFollowTheFrameTicksAndAddUpToTheClock) {
  start(0);
  paint(*screen_, 0, 0, 0, 0, 1);
  advance(0, 1000);  // sampled at 20 ms
  paint(*screen_, 1, 0, 1, 0, 2);
  advance(1000, 1030);  // sampled at 1020 ms, after the change
  auto gif = finish(1500);
  ASSERT_EQ(gif.frames.size(), 3u);
  EXPECT_EQ(gif.frames[0].delay_cs, 2);
  EXPECT_EQ(gif.frames[1].delay_cs, 100);
  EXPECT_EQ(gif.frames[2].delay_cs, 48 + 100);
  EXPECT_EQ(gif.total_delay_cs(), 150 + 100);
  EXPECT_TRUE(gif.loops);
  for (const auto& f : gif.frames) EXPECT_EQ(f.disposal, DISPOSE_DO_NOT);
}

TEST_F(RecorderTest, APictureHeldLongerThanOneDelayGoesOnInOnePixelFrames) {
  start(0);
  paint(*screen_, 5, 5, 6, 6, 12);
  advance(0, 700000);  // a program waiting over eleven minutes
  auto gif = finish(700000);
  ASSERT_GE(gif.frames.size(), 3u);
  EXPECT_EQ(gif.total_delay_cs(), 70000 + 100);
  for (std::size_t i = 2; i < gif.frames.size(); ++i) {
    EXPECT_EQ(gif.frames[i].width * gif.frames[i].height, 1) << "frame " << i;
  }
  for (const auto& f : gif.frames) EXPECT_LE(f.delay_cs, 65535);
  EXPECT_EQ(gif.picture_after(gif.frames.size())[5 * kScreenWidth + 5],
            (Colour{kPalette[12].r, kPalette[12].g, kPalette[12].b}));
}

TEST_F(RecorderTest, ABackgroundChangeRepaintsValueZeroPixelsFromTheOneColourTable) {
  paint(*screen_, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 7);
  paint(*screen_, 50, 60, 59, 69, 0);  // the only value-0 pixels
  screen_->changed.clear();
  start(0);
  screen_->background = 4;
  screen_->changed.add_all();
  advance(0, 40);
  paint(*screen_, 200, 200, 200, 200, 0);
  advance(40, 80);
  screen_->background = 0;  // back to the first picture's
  screen_->changed.add_all();
  advance(80, 120);
  auto gif = finish(120);
  ASSERT_EQ(gif.frames.size(), 4u);
  ASSERT_EQ(gif.frames[0].palette.size(), 16u);
  EXPECT_EQ(gif.picture_after(1)[65 * kScreenWidth + 55], (Colour{0, 0, 0}));
  const auto& changed = gif.frames[1];
  EXPECT_EQ(std::vector<int>({changed.left, changed.top, changed.width, changed.height}),
            std::vector<int>({50, 60, 10, 10}));
  EXPECT_EQ(gif.picture_after(2)[65 * kScreenWidth + 55], (Colour{170, 0, 0}));
  EXPECT_EQ(gif.picture_after(3)[200 * kScreenWidth + 200], (Colour{170, 0, 0}))
      << "later frames keep showing the new background";
  const auto& back = gif.frames[3];
  EXPECT_EQ(std::vector<int>({back.left, back.top, back.width, back.height}),
            std::vector<int>({50, 60, 151, 141}));
  EXPECT_EQ(gif.picture_after(4)[200 * kScreenWidth + 200], (Colour{0, 0, 0}));
  for (std::size_t i = 0; i < gif.frames.size(); ++i)
    EXPECT_FALSE(gif.frames[i].local_palette) << "frame " << i << ": every colour is in the file's";
}

// Values that every stored form finds costly to code.
void paint_noise(Surface& s, int x1, int y1, int x2, int y2, unsigned seed) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      seed = seed * 1103515245u + 12345u;
      s.row(y)[x] = static_cast<std::uint8_t>((seed >> 16) & 15);
    }
  s.changed.add(x1, y1, x2, y2);
}

// A value with bits above the four shows the colour of its low four, in
// every frame, also where a frame keeps the pixels the file shows already.
TEST_F(RecorderTest, ValuesAboveFifteenShowTheirLowFourBitsInEveryFrame) {
  paint(*screen_, 0, 0, 319, kScreenHeight - 1, 0x1C);
  paint(*screen_, 320, 0, kScreenWidth - 1, kScreenHeight - 1, 0x23);
  screen_->changed.clear();
  const std::function<void(BackgroundScreen&)> steps[] = {
      // Two far corners: everything between them is kept.
      [](BackgroundScreen& s) {
        paint(s, 0, 0, 0, 0, 0x15);
        paint(s, kScreenWidth - 1, kScreenHeight - 1, kScreenWidth - 1, kScreenHeight - 1, 5);
      },
      // The same colours under other values, and one pixel really changed.
      [](BackgroundScreen& s) {
        paint(s, 10, 10, 99, 99, 12);
        paint(s, 400, 10, 499, 99, 0x33);
        paint(s, 200, 200, 200, 200, 0x1E);
      },
  };
  std::vector<std::vector<Colour>> expected;
  auto gif = record_steps(steps, expected);
  ASSERT_EQ(gif.frames.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(gif.picture_after(i + 1) == expected[i]) << "after frame " << i;
  EXPECT_NE(gif.frames[1].transparent, NO_TRANSPARENT_COLOR) << "the corners' frame keeps pixels";
}

TEST_F(RecorderTest, EachFrameComposesTheScreenAsItWasWhateverFormItIsStoredIn) {
  paint_noise(*screen_, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 7);
  screen_->changed.clear();
  // Each step one sample, so each is one frame.
  const std::function<void(BackgroundScreen&)> steps[] = {
      // Two far corners: the noise between them is kept as it was.
      [](BackgroundScreen& s) {
        paint(s, 0, 0, 0, 0, 15);
        paint(s, kScreenWidth - 1, kScreenHeight - 1, kScreenWidth - 1, kScreenHeight - 1, 15);
      },
      // New noise over a block: nothing of it kept.
      [](BackgroundScreen& s) { paint_noise(s, 100, 100, 199, 199, 3); },
      // Another background: value 0 shows another colour, value 2 the same.
      [](BackgroundScreen& s) {
        s.background = 2;
        s.changed.add_all();
      },
      // Every other row of a block new, over the new background.
      [](BackgroundScreen& s) {
        for (int y = 300; y < 400; y += 2) paint_noise(s, 300, y, 499, y, static_cast<unsigned>(y));
      },
      // Value 0 drawn where value 2 was shows no change; value 9 does.
      [](BackgroundScreen& s) {
        for (int x = 300; x < 340; ++x) {
          if (s.row(240)[x] == 2) s.row(240)[x] = 0;
          if (s.row(241)[x] == 3) s.row(241)[x] = 9;
        }
        s.changed.add(300, 240, 339, 241);
      },
      // Every colour among the changed pixels, around kept ones.
      [](BackgroundScreen& s) {
        for (int c = 0; c < 16; ++c) s.row(10)[20 + 2 * c] = static_cast<std::uint8_t>(c);
        s.changed.add(20, 10, 50, 10);
      },
  };
  std::vector<std::vector<Colour>> expected;
  auto gif = record_steps(steps, expected);
  ASSERT_EQ(gif.frames.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(gif.picture_after(i + 1) == expected[i]) << "after frame " << i;
  EXPECT_EQ(gif.frames[0].transparent, NO_TRANSPARENT_COLOR) << "nothing before it to keep";
  const auto& corners = gif.frames[1];
  EXPECT_EQ(corners.width * corners.height, kScreenWidth * kScreenHeight);
  EXPECT_NE(corners.transparent, NO_TRANSPARENT_COLOR);
  const auto kept = std::count(corners.values.begin(), corners.values.end(),
                               static_cast<std::uint8_t>(corners.transparent));
  EXPECT_GT(kept, static_cast<long>(corners.values.size()) * 9 / 10)
      << "the noise between the corners is stored as transparent, not again";
  const auto& rows = gif.frames[4];  // every other row new, after the background changed
  ASSERT_NE(rows.transparent, NO_TRANSPARENT_COLOR);
  EXPECT_GT(std::count(rows.values.begin(), rows.values.end(),
                       static_cast<std::uint8_t>(rows.transparent)),
            static_cast<long>(rows.values.size()) * 4 / 10)
      << "the rows kept as they were";
}

TEST_F(RecorderTest, ABackgroundThatChangesEveryFrameShowsInEachFrameFromTheOneTable) {
  // The first picture on another background than black, with few colours.
  screen_->background = 9;
  paint(*screen_, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 0);
  paint(*screen_, 100, 100, 300, 200, 14);
  screen_->changed.clear();
  start(0);
  std::vector<std::vector<Colour>> expected{colours_of(*screen_)};
  double t = 0;
  // Every background in turn, some twice, each over a little new drawing:
  // value 0 among the drawing, and colours the first picture did not have.
  for (int step = 0; step < 18; ++step) {
    screen_->background = static_cast<std::uint8_t>((step * 7) % 16);
    screen_->changed.add_all();
    const int x = 20 + step * 15;
    paint(*screen_, x, 300, x + 9, 309, static_cast<std::uint8_t>(step % 16));
    if (step % 3 == 0) paint_noise(*screen_, x, 320, x + 14, 340, static_cast<unsigned>(step));
    advance(t, t + 20);
    t += 20;
    expected.push_back(colours_of(*screen_));
  }
  auto gif = finish(t);
  ASSERT_EQ(gif.frames.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FALSE(gif.frames[i].local_palette) << "frame " << i;
    EXPECT_TRUE(gif.picture_after(i + 1) == expected[i]) << "after frame " << i;
    EXPECT_EQ(gif.frames[i].delay_cs, i + 1 < expected.size() ? 2 : 100) << "frame " << i;
  }
}

// The LZW code size of each frame of a GIF file, read from its blocks.
std::vector<int> code_sizes(const std::string& bytes) {
  std::vector<int> sizes;
  const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes.at(at)); };
  const auto skip_sub_blocks = [&](std::size_t at) {
    while (byte(at) != 0) at += 1 + byte(at);
    return at + 1;
  };
  std::size_t at = 13;
  if (byte(10) & 0x80) at += 3 * (std::size_t{2} << (byte(10) & 7));
  while (byte(at) != 0x3B) {
    if (byte(at) == 0x21) {
      at = skip_sub_blocks(at + 2);
    } else if (byte(at) == 0x2C) {
      const std::uint8_t packed = byte(at + 9);
      at += 10;
      if (packed & 0x80) at += 3 * (std::size_t{2} << (packed & 7));
      sizes.push_back(byte(at));
      at = skip_sub_blocks(at + 1);
    } else {
      ADD_FAILURE() << "unknown block " << int(byte(at)) << " at " << at;
      break;
    }
  }
  return sizes;
}

TEST_F(RecorderTest, TheTableListsTheFirstPicturesColoursFirstAndFramesCodeOnlyTheWidthTheyNeed) {
  // Mostly the light blue background, a yellow block and a small red one.
  screen_->background = 9;
  paint(*screen_, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 0);
  paint(*screen_, 100, 100, 299, 199, 14);
  paint(*screen_, 400, 400, 409, 409, 4);
  screen_->changed.clear();
  const std::function<void(BackgroundScreen&)> steps[] = {
      [](BackgroundScreen& s) { paint(s, 10, 10, 59, 59, 14); },    // the second index only
      [](BackgroundScreen& s) { paint(s, 500, 20, 519, 39, 15); },  // the last index
      // Value 0 now shows yellow: only the second index is new.
      [](BackgroundScreen& s) {
        s.background = 14;
        s.changed.add_all();
      },
  };
  std::vector<std::vector<Colour>> expected;
  auto gif = record_steps(steps, expected);
  ASSERT_EQ(gif.frames.size(), expected.size());
  const auto colour = [](int c) { return Colour{kPalette[c].r, kPalette[c].g, kPalette[c].b}; };
  ASSERT_EQ(gif.frames[0].palette.size(), 16u);
  // By count in the first picture and the next; the colours no pixel shows
  // after them in the order of the first picture's colours (value 0 and 9
  // show one colour, listed once), and black, which neither has, last.
  const int order[16] = {9, 14, 4, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 15, 0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(gif.frames[0].palette[i], colour(order[i])) << i;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FALSE(gif.frames[i].local_palette) << "frame " << i;
    EXPECT_TRUE(gif.picture_after(i + 1) == expected[i]) << "after frame " << i;
  }
  EXPECT_EQ(code_sizes(testing::read_file(path_)), (std::vector<int>{2, 2, 4, 2}));
}

// Colours of a frame beyond the file's table (value 3 made to show a colour
// that neither of the pictures the table was made from showed) come with a
// table of the frame's own; a frame whose pixels show only colours of the
// file's table does without, even while other colours are beyond it.
TEST_F(RecorderTest, AFrameShowingAColourBeyondTheFilesTableCarriesItsOwn) {
  Colours first{};
  for (int v = 0; v < 16; ++v)
    first[v] = {static_cast<std::uint8_t>(16 * v), static_cast<std::uint8_t>(255 - 8 * v), 77};
  Colours beyond = first;
  beyond[3] = {1, 2, 3};
  colours_ = first;
  paint(*screen_, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 1);
  paint(*screen_, 100, 100, 199, 149, 3);
  screen_->changed.clear();
  start(0);
  std::vector<std::vector<Colour>> expected{colours_of(*screen_, first)};
  struct Step {
    const char* what;
    const Colours* colours;
    std::function<void(BackgroundScreen&)> draw;
    bool local;  // the frame carries its own table
  };
  const Step steps[] = {
      {"the table made", &first, [](BackgroundScreen& s) { paint(s, 10, 10, 19, 19, 2); }, false},
      {"value 3 beyond the table", &beyond, [](BackgroundScreen&) {}, true},
      {"value 5 drawn, of the table", &beyond,
       [](BackgroundScreen& s) { paint(s, 300, 300, 309, 309, 5); }, false},
      {"value 3 drawn beside its rectangle", &beyond,
       [](BackgroundScreen& s) { paint(s, 200, 100, 209, 109, 3); }, true},
      // Over pixels the file shows in a colour beyond its table: none of
      // them is left as it was.
      {"value 0 drawn over value 3", &beyond,
       [](BackgroundScreen& s) {
         paint(s, 100, 100, 149, 149, 0);
         paint(s, 100, 400, 100, 400, 5);
       },
       false},
      // Value 3's pixels show anew, in a colour of the table again, among
      // pixels the file shows already.
      {"back to the table", &first, [](BackgroundScreen& s) { paint(s, 400, 400, 409, 409, 7); },
       false},
  };
  double t = 0;
  for (const Step& step : steps) {
    colours_ = *step.colours;
    step.draw(*screen_);
    advance(t, t + 20);
    t += 20;
    expected.push_back(colours_of(*screen_, *step.colours));
  }
  auto gif = finish(t);
  ASSERT_EQ(gif.frames.size(), expected.size());
  EXPECT_FALSE(gif.frames[0].local_palette);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i == 0 ? "the first picture" : steps[i - 1].what);
    if (i > 0) {
      EXPECT_EQ(gif.frames[i].local_palette, steps[i - 1].local);
    }
    EXPECT_TRUE(gif.picture_after(i + 1) == expected[i]);
  }
  const auto& own = gif.frames[2];
  EXPECT_EQ(std::vector<int>({own.left, own.top, own.width, own.height}),
            std::vector<int>({100, 100, 100, 50}))
      << "only the pixels of value 3 show anew";
  ASSERT_EQ(own.palette.size(), 4u) << "as wide as the frame's codes: values up to 3";
  EXPECT_EQ(own.palette[3], (Colour{1, 2, 3}));
}

TEST_F(RecorderTest, AChangeInTheSameHundredthAsTheStartJoinsTheFirstFrame) {
  start(19.99);
  paint(*screen_, 0, 0, 9, 9, 14);
  advance(19.99, 20);
  auto gif = finish(20);
  ASSERT_EQ(gif.frames.size(), 1u);
  EXPECT_EQ(gif.picture_after(1)[0], (Colour{kPalette[14].r, kPalette[14].g, kPalette[14].b}));
  EXPECT_EQ(gif.frames[0].delay_cs, 100);
}

TEST_F(RecorderTest, AnUnfinishedRecordingLeavesNoFile) {
  start(0);
  recorder_.reset();  // the run ended without completing it
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST(RecorderStart, ReportsADirectoryThatCannotBeWritten) {
  auto screen = std::make_unique<Surface>();
  std::string why;
  EXPECT_FALSE(Recorder::start("/nonexistent-dir/r.gif", Frame{screen->pixels.data(), kPalette, {}},
                               0, &why));
  EXPECT_NE(why.find("/nonexistent-dir/r.gif"), std::string::npos) << why;
}

// ---- Whole runs ----------------------------------------------------------------

struct RunCase {
  const char* name;
  std::map<std::string, std::string> settings;
  long end_cs;  // the run's clock at its end
};

class RecordedRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(RecordedRun, DelaysAddUpToTheClockAndTheLastPictureIsTheScreen) {
  auto dir = testing::temp_dir("recorded");
  auto env = GetParam().settings;
  env["VGA16_VIDEO"] = "headless";
  env["VGA16_RECORD"] = (dir / "run.gif").string();
  env["VGA16_SNAPSHOT"] = (dir / "end.png").string();
  auto r = testing::run_program("stripes", env, "", 30);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto gif = read_gif(dir / "run.gif");
  EXPECT_EQ(gif.total_delay_cs(), GetParam().end_cs + 100);
  EXPECT_EQ(gif.frames.back().delay_cs >= 100, true);
  auto snapshot = testing::read_snapshot(dir / "end.png");
  EXPECT_TRUE(gif.picture_after(gif.frames.size()) == testing::shown_colours(snapshot));
  // The same settings give the same file.
  auto first = testing::read_file(dir / "run.gif");
  auto again = testing::run_program("stripes", env, "", 30);
  ASSERT_EQ(again.exit_code, 0) << again.err;
  EXPECT_TRUE(first == testing::read_file(dir / "run.gif"));
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Stripes, RecordedRun,
    ::testing::Values(
        RunCase{"fast_until_a_key", {{"VGA16_SPEED", "fast"}, {"VGA16_KEYS", "@1500ms x"}}, 200},
        RunCase{
            "period_until_stopped", {{"VGA16_SPEED", "period"}, {"VGA16_UNTIL", "2300ms"}}, 230}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

struct HeldCase {
  const char* name;
  const char* keys;
  long end_cs;       // the run's clock at its end
  const char* note;  // what standard error says, or nothing
};

class HeldPicture : public ::testing::TestWithParam<HeldCase> {};

// A picture held for days (a key pressed only after 100 days, or never before
// the clock's limit ends the run) takes one frame, continued only as often as
// a frame's 16-bit delay of 655.35 s needs: a few hundred kilobytes for the
// longest run, written at once.
TEST_P(HeldPicture, TakesOneFrameContinuedEvery655Seconds) {
  const HeldCase& c = GetParam();
  auto dir = testing::temp_dir("held");
  auto r = testing::run_program("stripes",
                                {{"VGA16_VIDEO", "headless"},
                                 {"VGA16_SPEED", "fast"},
                                 {"VGA16_KEYS", c.keys},
                                 {"VGA16_RECORD", (dir / "run.gif").string()}},
                                "", 30);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, c.note);
  auto gif = read_gif(dir / "run.gif");
  EXPECT_EQ(gif.total_delay_cs(), c.end_cs + 100);
  // Black, the stripes, the blue background, then the square from 820 ms to
  // the end and one second more.
  const long held_cs = c.end_cs + 100 - 82;
  const long pieces = (held_cs + 65534) / 65535;
  ASSERT_EQ(gif.frames.size(), 3u + pieces);
  EXPECT_EQ(gif.frames[3].delay_cs, 65535);
  for (std::size_t i = 4; i < gif.frames.size(); ++i) {
    ASSERT_EQ(gif.frames[i].width * gif.frames[i].height, 1) << "frame " << i;
    ASSERT_EQ(gif.frames[i].delay_cs, i + 1 < gif.frames.size() ? 65535 : held_cs % 65535)
        << "frame " << i;
  }
  EXPECT_LT(std::filesystem::file_size(dir / "run.gif"), 20000 + 24 * pieces);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Stripes, HeldPicture,
    ::testing::Values(HeldCase{"a_key_after_100_days", "@8639999s x", 863999950, ""},
                      HeldCase{"stopped_at_the_clock_limit", "@8640000s x", 864000000,
                               "vga16: stopped at 8640000000.000 ms (the clock's limit of 100 "
                               "days)\n"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(RecordedRunFrames, EachChangeOfTheStripesIsOneFrameOfItsRectangle) {
  auto dir = testing::temp_dir("frames");
  auto r = testing::run_program("stripes",
                                {{"VGA16_VIDEO", "headless"},
                                 {"VGA16_SPEED", "fast"},
                                 {"VGA16_KEYS", "@1500ms x"},
                                 {"VGA16_RECORD", (dir / "run.gif").string()}},
                                "", 30);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto gif = read_gif(dir / "run.gif");
  struct Expected {
    int left, top, width, height, delay_cs;
  };
  // Black at InitGraph; the stripes (stripe 0 is black already) at 20 ms; the
  // blue background on stripe 0 at 520 ms; the square at 820 ms; held from
  // there to the end at 2000 ms (the key at 1500 ms, then half a second after
  // CloseGraph) and one second more. The loop of redrawing ends on the same
  // picture and adds no frame.
  const Expected expected[] = {{0, 0, 640, 480, 2},
                               {40, 0, 600, 480, 50},
                               {0, 0, 40, 480, 30},
                               {100, 100, 40, 40, 118 + 100}};
  ASSERT_EQ(gif.frames.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& f = gif.frames[i];
    const auto& e = expected[i];
    EXPECT_EQ(std::vector<int>({f.left, f.top, f.width, f.height, f.delay_cs}),
              std::vector<int>({e.left, e.top, e.width, e.height, e.delay_cs}))
        << "frame " << i;
    EXPECT_FALSE(f.local_palette) << "frame " << i;
  }
  EXPECT_EQ(gif.picture_after(2)[10 * kScreenWidth + 10], (Colour{0, 0, 0}));
  EXPECT_EQ(gif.picture_after(3)[10 * kScreenWidth + 10], (Colour{0, 0, 170}))
      << "stripe 0 on the blue background";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vga16
