// The frame the device hands the displays: the colours its values show on
// each background, and the changed rectangle taken once.
#include "device/frame.hpp"

#include "device/palette.hpp"
#include "device_fixture.hpp"

namespace vga16 {
namespace {

using testing::DeviceTest;

TEST_F(DeviceTest, AFramesValue0ShowsTheBackgroundAndTheOtherValuesTheirStandardColours) {
  ASSERT_EQ(init_ok(), grOk);
  struct BackgroundCase {
    int set;   // SetBkColor's argument
    Rgb zero;  // what value 0 shows then
  } cases[] = {{0, {0, 0, 0}},        {3, {0, 170, 170}}, {9, {85, 85, 255}}, {14, {255, 255, 85}},
               {15, {255, 255, 255}}, {17, {0, 0, 170}},  {0, {0, 0, 0}}};
  for (const auto& c : cases) {
    SetBkColor(c.set);
    const Frame frame = take_frame();
    EXPECT_EQ(frame.colours[0], c.zero) << "background " << c.set;
    for (int v = 1; v < 16; ++v) EXPECT_EQ(frame.colours[v], kPalette[v]) << "value " << v;
    EXPECT_EQ(peek_frame().colours, frame.colours);
  }
  EXPECT_EQ(kPalette[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(kPalette[12], (Rgb{255, 85, 85}));
  // Every background in turn, each back to black first.
  for (int b = 0; b < 16; ++b) {
    SetBkColor(0);
    SetBkColor(b);
    EXPECT_EQ(peek_frame().colours[0], kPalette[b]) << "background " << b;
  }
}

TEST_F(DeviceTest, AFramesChangedRectangleIsTakenOnceAndPeekingLeavesIt) {
  ASSERT_EQ(init_ok(), grOk);
  take_frame();  // InitGraph's whole screen
  EXPECT_TRUE(take_frame().changed.empty());
  SetColor(4);
  Line(10, 20, 30, 25);
  PutPixel(5, 40, 2);
  const Frame peeked = peek_frame();
  const Frame taken = take_frame();
  for (const Frame* f : {&peeked, &taken}) {
    EXPECT_EQ(std::vector<int>({f->changed.x1, f->changed.y1, f->changed.x2, f->changed.y2}),
              std::vector<int>({5, 20, 30, 40}));
    EXPECT_EQ(f->row(40)[5], 2);
    EXPECT_EQ(f->row(20)[10], 4);
  }
  EXPECT_TRUE(take_frame().changed.empty()) << "taken already";
  EXPECT_TRUE(peek_frame().changed.empty());
}

}  // namespace
}  // namespace vga16
