// Memory of a recording: a run that changes the background colour many
// times (airstrike flashes the screen) records a whole-screen frame for each
// change, and the memory in use after the recording is finished does not
// grow with the number of changes; nor when each flash shows a colour
// beyond the file's table, a frame with a table of its own.
#include <gtest/gtest.h>
#include <malloc.h>

#include <filesystem>
#include <memory>
#include <string>

#include "device/frame.hpp"
#include "display/recorder.hpp"
#include "support/files.hpp"
#include "support/screen_colours.hpp"

namespace vga16::testing {
namespace {

// Records `flashes` changes of the background colour, each followed by a
// frame in the first background (drawn pixels), and finishes the file; if
// `beyond`, value 0 shows a new colour at every flash. Returns the bytes that
// are still allocated afterwards.
long long heap_left_after_recording(int flashes, bool beyond) {
  const auto dir = temp_dir("recording-memory");
  const long long before = static_cast<long long>(mallinfo2().uordblks);
  {
    auto surface = std::make_unique<testing::BackgroundScreen>();
    // The screen as the device would hand it over, its changes taken.
    int flashes_shown = 0;
    const auto frame = [&] {
      Frame f{surface->pixels.data(), testing::colours_on(surface->background), surface->changed};
      if (beyond && surface->background != 0)
        f.colours[0] = {1, 2, static_cast<std::uint8_t>(++flashes_shown)};
      surface->changed.clear();
      return f;
    };
    std::string why;
    auto recorder = Recorder::start((dir / "r.gif").string(), frame(), 0, &why);
    EXPECT_NE(recorder, nullptr) << why;
    if (!recorder) return 0;
    double t = 0;
    for (int i = 0; i < flashes; ++i) {
      surface->background = static_cast<std::uint8_t>(1 + i % 15);  // a flash
      surface->changed.add_all();
      recorder->advance(t, t + kFrameMs, frame());
      t += kFrameMs;
      surface->background = 0;  // back to the first background, a pixel drawn
      surface->pixels[static_cast<std::size_t>(i % kScreenHeight) * kScreenWidth] =
          static_cast<std::uint8_t>(i % 16);
      surface->changed.add_all();
      recorder->advance(t, t + kFrameMs, frame());
      t += kFrameMs;
    }
    EXPECT_TRUE(recorder->finish(frame(), t, &why)) << why;
  }
  const long long after = static_cast<long long>(mallinfo2().uordblks);
  std::filesystem::remove_all(dir);
  return after - before;
}

TEST(RecordingMemory, DoesNotGrowWithChangesOfTheBackground) {
  for (bool beyond : {false, true}) {
    SCOPED_TRACE(beyond ? "in colours beyond the table" : "in colours of the table");
    heap_left_after_recording(4, beyond);  // first use: buffers the library keeps
    const long long few = heap_left_after_recording(10, beyond);
    const long long many = heap_left_after_recording(310, beyond);
    // Anything left behind per flash, even 30 bytes, would come to 9 kB here.
    EXPECT_LT(many - few, 8 * 1024) << "after 10 flashes " << few << " bytes, after 310 " << many;
  }
}

}  // namespace
}  // namespace vga16::testing
