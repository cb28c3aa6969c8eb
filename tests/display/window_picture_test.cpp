// The pixels the window shows: its row conversions (each way this processor
// runs, against a plain lookup, with every length of tail and no write past
// the row) and its whole surface after a refresh at scales 1 to 3, read back
// through SDL's offscreen driver, for changed rectangles of every shape and
// frames whose colours change.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <random>
#include <vector>

#include "device/frame.hpp"
#include "display/window.hpp"
#include "display/window_rows.hpp"
#include "support/screen_colours.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vga16 {
namespace {

// Every byte of every colour differs, so that a byte taken from the wrong
// table, colour or place in the pixel shows.
RowPalette distinct_palette() {
  std::uint32_t pixels[16];
  for (std::uint32_t i = 0; i < 16; ++i)
    pixels[i] = (0x10 + i) | (0x40 + i) << 8 | (0x80 + i) << 16 | (0xC0 + i) << 24;
  return row_palette(pixels);
}

constexpr std::uint32_t kUntouched = 0x5A5A5A5A;

TEST(RowConverters, MatchAPlainLookupAtEveryTailLengthAndWriteNothingPastTheRow) {
  const RowPalette palette = distinct_palette();
  std::mt19937 random(7);
  std::vector<std::uint8_t> screen(700);
  for (auto& v : screen) v = static_cast<std::uint8_t>(random());  // bits above 15 too
  const auto converters = row_converters();
  ASSERT_FALSE(converters.empty());
  for (const RowConverter& converter : converters) {
    for (int count : {0, 1, 2, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 640}) {
      for (int start : {0, 1, 5}) {
        SCOPED_TRACE(::testing::Message()
                     << converter.name << ", " << count << " pixels from " << start);
        const std::uint8_t* from = screen.data() + start;
        std::vector<std::uint32_t> once(count + 4, kUntouched);
        converter.row(from, count, once.data(), palette);
        std::vector<std::uint32_t> twice(2 * count + 4, kUntouched);
        converter.doubled(from, count, twice.data(), palette);
        for (int i = 0; i < count; ++i) {
          const std::uint32_t expected = palette.pixel[from[i] & 15];
          ASSERT_EQ(once[i], expected) << "pixel " << i;
          ASSERT_EQ(twice[2 * i], expected) << "pixel " << i;
          ASSERT_EQ(twice[2 * i + 1], expected) << "pixel " << i;
        }
        for (int i = count; i < count + 4; ++i) ASSERT_EQ(once[i], kUntouched);
        for (int i = 2 * count; i < 2 * count + 4; ++i) ASSERT_EQ(twice[i], kUntouched);
      }
    }
  }
}

struct PictureCase {
  const char* name;
  int scale;
  ChangedRect marked;  // changed after the first picture; only this part is shown again
  std::uint8_t background, second_background;  // of the two frames
  bool between = false;  // the second frame taken between refreshes, shown by a third
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.name;
}

ChangedRect rect(int x1, int y1, int x2, int y2) {
  ChangedRect r;
  r.add(x1, y1, x2, y2);
  return r;
}

class WindowPicture : public ::testing::TestWithParam<PictureCase> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string why;
    window_ = Window::open("window_picture_test", GetParam().scale, false, &why);
    ASSERT_TRUE(window_) << why;
  }
  void TearDown() override {
    window_.reset();
    unsetenv("SDL_VIDEODRIVER");
  }
  // The one window SDL has open.
  static SDL_Window* sdl_window() {
    for (Uint32 id = 1; id < 1000; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
  }
  static void fill_random(Surface& s, std::mt19937& random) {
    for (auto& v : s.pixels) v = static_cast<std::uint8_t>(random());
  }

#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler sdl_allocations_;
#endif
  std::unique_ptr<class Window> window_;  // "class": the console's Window() shares the name
};

// Window pixel (x, y) shows screen pixel (x / scale, y / scale): the second
// screen inside the marked rectangle, the first outside it, both in the
// second frame's colours.
TEST_P(WindowPicture, ShowsEachScreenPixelAsAScaledBlockOfItsColourInTheMarkedRectangleOnly) {
  const PictureCase& c = GetParam();
  std::mt19937 random(c.scale * 1000 + c.marked.x1);
  auto first = std::make_unique<Surface>();
  auto second = std::make_unique<Surface>();
  fill_random(*first, random);
  fill_random(*second, random);
  // The first frame says nothing changed: a window's first is taken whole.
  window_->refresh(Frame{first->pixels.data(), testing::colours_on(c.background), {}});
  const Colours colours = testing::colours_on(c.second_background);
  const Frame next{second->pixels.data(), colours, c.marked};
  if (c.between) {
    window_->take(next);
    window_->refresh(Frame{second->pixels.data(), colours, {}});
  } else {
    window_->refresh(next);
  }

  SDL_Window* w = sdl_window();
  ASSERT_NE(w, nullptr);
  SDL_Surface* shown = SDL_GetWindowSurface(w);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->w, kScreenWidth * c.scale);
  ASSERT_EQ(shown->h, kScreenHeight * c.scale);
  ASSERT_EQ(shown->format->BytesPerPixel, 4);
  int wrong = 0;
  for (int y = 0; y < shown->h && wrong < 5; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(shown->pixels) + y * shown->pitch);
    for (int x = 0; x < shown->w && wrong < 5; ++x) {
      const int sx = x / c.scale, sy = y / c.scale;
      const bool marked =
          sx >= c.marked.x1 && sx <= c.marked.x2 && sy >= c.marked.y1 && sy <= c.marked.y2;
      const int value = (marked ? *second : *first).row(sy)[sx] & 15;
      const Rgb& expected = colours[value];
      Uint8 r, g, b;
      SDL_GetRGB(row[x], shown->format, &r, &g, &b);
      if (r != expected.r || g != expected.g || b != expected.b) {
        ADD_FAILURE() << "window pixel " << x << ", " << y << " (screen " << sx << ", " << sy
                      << ", colour " << value << "): " << int(r) << " " << int(g) << " " << int(b);
        ++wrong;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    ScalesAndRectangles, WindowPicture,
    ::testing::Values(PictureCase{"whole_at_1", 1, rect(0, 0, 639, 479), 0, 0},
                      PictureCase{"whole_at_2", 2, rect(0, 0, 639, 479), 0, 0},
                      PictureCase{"whole_at_3", 3, rect(0, 0, 639, 479), 0, 0},
                      PictureCase{"background_at_2", 2, rect(0, 0, 639, 479), 9, 9},
                      PictureCase{"one_pixel_at_2", 2, rect(1, 1, 1, 1), 0, 0},
                      PictureCase{"last_column_at_2", 2, rect(639, 0, 639, 479), 0, 0},
                      PictureCase{"odd_run_at_1", 1, rect(3, 5, 36, 7), 0, 0},
                      PictureCase{"short_of_a_block_at_2", 2, rect(17, 100, 633, 101), 4, 4},
                      PictureCase{"odd_run_at_3", 3, rect(5, 470, 50, 479), 0, 0},
                      // New colours show on the pixels outside the changed rectangle too.
                      PictureCase{"recoloured_at_2", 2, rect(30, 40, 31, 41), 0, 12},
                      PictureCase{"taken_between_refreshes_at_1", 1, rect(100, 7, 300, 9), 3, 3,
                                  true}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// A mode of fewer lines fills the window's 480 rows: window row y shows line
// y * lines / 480 of the frame; a change of some lines shows on their rows,
// and a frame of 480 lines after it is shown whole again.
TEST(WindowStretch, ShowsEachLineOnItsNearestRowsOfTheWholeHeight) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler sdl_allocations;
#endif
  std::string why;
  auto window = Window::open("window_picture_test", 1, false, &why);
  ASSERT_TRUE(window) << why;
  SDL_Window* w = nullptr;
  for (Uint32 id = 1; id < 1000 && !w; ++id) w = SDL_GetWindowFromID(id);
  ASSERT_NE(w, nullptr);
  auto first = std::make_unique<Surface>();
  auto second = std::make_unique<Surface>();
  std::mt19937 random(11);
  for (auto* s : {first.get(), second.get()})
    for (auto& v : s->pixels) v = static_cast<std::uint8_t>(random() % 16);
  const Colours colours = testing::colours_on(0);
  // What window pixel (x, y) should show, and how many pixels do not.
  const auto wrong_pixels = [&](const std::function<int(int, int)>& value) {
    SDL_Surface* shown = SDL_GetWindowSurface(w);
    int wrong = 0;
    for (int y = 0; y < shown->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(shown->pixels) + y * shown->pitch);
      for (int x = 0; x < shown->w; ++x) {
        const Rgb& expected = colours[value(x, y)];
        Uint8 r, g, b;
        SDL_GetRGB(row[x], shown->format, &r, &g, &b);
        wrong += r != expected.r || g != expected.g || b != expected.b;
      }
    }
    return wrong;
  };
  for (int lines : {200, 350}) {
    window->refresh(Frame{first->pixels.data(), colours, {}, lines});
    EXPECT_EQ(wrong_pixels([&](int x, int y) { return first->row(y * lines / 480)[x]; }), 0)
        << lines << " lines";
    // Lines 10..12 of the second screen, columns 5..8.
    window->refresh(Frame{second->pixels.data(), colours, rect(5, 10, 8, 12), lines});
    EXPECT_EQ(wrong_pixels([&](int x, int y) {
                const int line = y * lines / 480;
                const bool marked = x >= 5 && x <= 8 && line >= 10 && line <= 12;
                return (marked ? *second : *first).row(line)[x];
              }),
              0)
        << lines << " lines, a change";
    window->refresh(Frame{first->pixels.data(), colours, {}, kScreenHeight});
    EXPECT_EQ(wrong_pixels([&](int x, int y) { return first->row(y)[x]; }), 0)
        << "480 lines after " << lines;
  }
  window.reset();
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace vga16
