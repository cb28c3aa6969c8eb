// Memory of a recording: a run that changes the background colour many
// times (airstrike flashes the screen) records a whole-screen frame for each
// change, and the memory in use after the recording is finished does not
// grow with the number of changes.
#include <gtest/gtest.h>
#include <malloc.h>

#include <filesystem>
#include <memory>
#include <string>

#include "display/recorder.hpp"
#include "support/files.hpp"

namespace vga16::testing {
namespace {

// Records `flashes` changes of the background colour, each followed by a
// frame in the first background (drawn pixels), and finishes the file.
// Returns the bytes that are still allocated afterwards.
long long heap_left_after_recording(int flashes) {
  const auto dir = temp_dir("recording-memory");
  const long long before = static_cast<long long>(mallinfo2().uordblks);
  {
    auto surface = std::make_unique<Surface>();
    std::string why;
    auto recorder = Recorder::start((dir / "r.gif").string(), *surface, 0, &why);
    EXPECT_NE(recorder, nullptr) << why;
    if (!recorder) return 0;
    double t = 0;
    for (int i = 0; i < flashes; ++i) {
      surface->background = static_cast<std::uint8_t>(1 + i % 15);  // a flash
      surface->changed.add_all();
      recorder->mark(surface->changed);
      recorder->advance(t, t + kFrameMs, *surface);
      t += kFrameMs;
      surface->background = 0;  // back to the first background, a pixel drawn
      surface->pixels[static_cast<std::size_t>(i % kScreenHeight) * kScreenWidth] =
          static_cast<std::uint8_t>(i % 16);
      surface->changed.add_all();
      recorder->mark(surface->changed);
      recorder->advance(t, t + kFrameMs, *surface);
      t += kFrameMs;
    }
    EXPECT_TRUE(recorder->finish(*surface, t, &why)) << why;
  }
  const long long after = static_cast<long long>(mallinfo2().uordblks);
  std::filesystem::remove_all(dir);
  return after - before;
}

TEST(RecordingMemory, DoesNotGrowWithChangesOfTheBackground) {
  heap_left_after_recording(4);  // first use: buffers the library keeps
  const long long few = heap_left_after_recording(10);
  const long long many = heap_left_after_recording(310);
  // Anything left behind per flash, even 100 bytes, would come to 30 kB here.
  EXPECT_LT(many - few, 8 * 1024) << "after 10 flashes " << few << " bytes, after 310 " << many;
}

}  // namespace
}  // namespace vga16::testing
