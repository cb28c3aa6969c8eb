// The palette and the colour table: what each value shows through them, the
// background as palette entry 0, what GraphDefaults sets back, and the
// colours a snapshot's palette holds after a change.
#include "device/palette.hpp"

#include <array>
#include <vector>

#include "device/frame.hpp"
#include "device_fixture.hpp"
#include "display/displays.hpp"

namespace vga16 {
namespace {

using testing::DeviceTest;

// Copies all 16 slots whatever Size says, so a comparison also covers entries that a short Size
// leaves out.
std::vector<int> entries(const PaletteType& p) {
  return std::vector<int>(p.Colors, p.Colors + 16);
}

// Reads the colour numbers in force, not the RGB they show. The struct starts zeroed, so a Size of
// 16 proves that GetPalette filled it in. The check is an EXPECT because an ASSERT cannot be used
// in a function that returns a value.
std::vector<int> palette_now() {
  PaletteType p{};
  GetPalette(p);
  EXPECT_EQ(p.Size, 16);
  return entries(p);
}

// The index is a pixel value, the element the colour table register it shows through: value 6
// shows register 20, value 12 register 60.
const std::vector<int> kDefaultEntries = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

TEST_F(DeviceTest, TheDefaultPaletteShowsTheStandardColoursThroughTheEgaTable) {
  ASSERT_EQ(init_ok(), grOk);
  EXPECT_EQ(palette_now(), kDefaultEntries);
  PaletteType d{};
  GetDefaultPalette(d);
  EXPECT_EQ(d.Size, 16);
  EXPECT_EQ(entries(d), kDefaultEntries);
  EXPECT_EQ(GetPaletteSize(), 16);
  EXPECT_EQ(GetMaxColor(), 15);
  EXPECT_EQ(peek_frame().colours, kPalette);
  // Registers by their bits rgbRGB: a high bit two thirds, a low one a third.
  struct Register {
    // Worked from the bits: 20 is 010100, low green (21) and high red (42), so {42, 21, 0}; 33 is
    // 100001, low red and high blue, so {21, 0, 42}. Registers 9, 18, 33 and 36 are in no default
    // entry, so only the table itself shows them.
    int n;
    ColourRegister levels;
  } registers[] = {{0, {0, 0, 0}},     {20, {42, 21, 0}},  {7, {42, 42, 42}},
                   {56, {21, 21, 21}}, {36, {63, 0, 0}},   {9, {0, 0, 63}},
                   {18, {0, 63, 0}},   {63, {63, 63, 63}}, {33, {21, 0, 42}}};
  for (const auto& r : registers) EXPECT_EQ(kDefaultColourTable[r.n], r.levels) << r.n;
}

TEST_F(DeviceTest, APaletteOrTableChangeShowsAtOnceOnEveryValueThatUsesIt) {
  ASSERT_EQ(init_ok(), grOk);
  SetPalette(3, 36);  // bright red
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(peek_frame().colours[3], (Rgb{255, 0, 0}));
  SetPalette(9, 36);  // two values, one register
  // 6-bit levels shown as value * 255 / 63 rounded; bits above 63 dropped.
  SetRGBPalette(36, 10, 20, 64 + 63);
  EXPECT_EQ(GraphResult(), grOk);
  const Colours c = peek_frame().colours;
  // 10 * 255 / 63 is 40.48, shown as 40; 20 gives 80.95, shown as 81; 127 keeps its low six bits,
  // 63, which gives 255. Values 3 and 9 both follow the one register.
  EXPECT_EQ(c[3], (Rgb{40, 81, 255}));
  EXPECT_EQ(c[9], (Rgb{40, 81, 255}));
  EXPECT_EQ(c[4], kPalette[4]) << "register 4 is not 36";
  EXPECT_EQ(c[12], kPalette[12]);
  // SetAllPalette: -1 keeps an entry; only the first Size entries count.
  PaletteType all{};
  all.Size = 16;
  // Without this fill the zeroed entries would send every other value to register 0.
  for (int i = 0; i < 16; ++i) all.Colors[i] = -1;
  all.Colors[1] = 63;
  all.Colors[15] = 0;
  SetAllPalette(all);
  EXPECT_EQ(GraphResult(), grOk);
  std::vector<int> expected = kDefaultEntries;
  expected[3] = expected[9] = 36;
  expected[1] = 63;
  expected[15] = 0;
  EXPECT_EQ(palette_now(), expected);
  // Entry 15 still holds 0 from the call before, and entry 2 must stay 2 although the array now
  // says 9.
  all.Size = 2;
  all.Colors[0] = 7;
  all.Colors[1] = 8;
  all.Colors[2] = 9;  // beyond the size: kept
  SetAllPalette(all);
  expected[0] = 7;
  expected[1] = 8;
  EXPECT_EQ(palette_now(), expected);
  EXPECT_EQ(peek_frame().colours[15], (Rgb{0, 0, 0}));
  EXPECT_EQ(peek_frame().colours[1], (Rgb{0, 0, 85}));  // register 8: blue low only
  // The default palette stays what it was.
  PaletteType d{};
  GetDefaultPalette(d);
  EXPECT_EQ(entries(d), kDefaultEntries);
}

TEST_F(DeviceTest, TheBackgroundIsPaletteEntry0TakingTheColourNumberOfEntryC) {
  ASSERT_EQ(init_ok(), grOk);
  SetBkColor(6);
  EXPECT_EQ(GetBkColor(), 6);
  EXPECT_EQ(palette_now()[0], 20) << "entry 6's colour number";
  EXPECT_EQ(peek_frame().colours[0], (Rgb{170, 85, 0}));
  // SetBkColor copies the number at the time of the call and makes no link, so a later change to
  // entry 6 reaches entry 0 only when SetBkColor is called again.
  SetPalette(6, 9);  // entry 0 keeps the number it took
  EXPECT_EQ(palette_now()[0], 20);
  SetBkColor(6);
  EXPECT_EQ(palette_now()[0], 9);
  SetBkColor(0);
  EXPECT_EQ(palette_now()[0], 0) << "back to entry 0's own colour";
  // Entry 0's own number has to be remembered apart from the one it shows: 62 from entry 14
  // replaces 33 for a while, and SetBkColor(0) must bring back 33, not the default 0.
  SetPalette(0, 33);
  SetBkColor(14);
  EXPECT_EQ(palette_now()[0], 62);
  SetBkColor(0);
  EXPECT_EQ(palette_now()[0], 33) << "entry 0's own colour, as SetPalette set it";
  EXPECT_EQ(GetBkColor(), 0);
  SetBkColor(16 + 12);
  EXPECT_EQ(GetBkColor(), 12) << "colours modulo 16";
  EXPECT_EQ(palette_now()[0], 60);
}

TEST_F(DeviceTest, GraphDefaultsSetsThePaletteAndTableBackAndKeepsThePixels) {
  ASSERT_EQ(init_ok(), grOk);
  PutPixel(3, 4, 5);
  SetPalette(5, 1);
  // This change is invisible to palette_now, which reads only register numbers; the comparison of
  // the frame's colours below is what proves the table was set back too.
  SetRGBPalette(0, 63, 63, 0);
  SetBkColor(2);
  SetColor(9);
  GraphDefaults();
  EXPECT_EQ(palette_now(), kDefaultEntries);
  EXPECT_EQ(peek_frame().colours, kPalette);
  EXPECT_EQ(GetBkColor(), 0);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetPixel(3, 4), 5);
}

TEST_F(DeviceTest, RefusedPaletteArgumentsSetGrErrorAndChangeNothing) {
  ASSERT_EQ(init_ok(), grOk);
  // Starts from a palette and a table that differ from the defaults, so a refused call that reset
  // them would be noticed as well.
  SetPalette(2, 44);
  SetRGBPalette(5, 1, 2, 3);
  const std::vector<int> before = palette_now();
  const Colours colours_before = peek_frame().colours;
  PaletteType too_big{};
  too_big.Size = 17;
  PaletteType bad_entry{};
  // The bad entry is the last one, so code that applied entries while still checking them would
  // already have set the first 15 to 0. The whole array has to be checked first.
  bad_entry.Size = 16;
  bad_entry.Colors[15] = 64;  // the others 0: nothing may be applied
  PaletteType below_keep{};
  below_keep.Size = 16;
  below_keep.Colors[3] = -2;
  struct Refused {
    const char* call;
    std::function<void()> run;
  } cases[] = {
      {"SetPalette -1 0", [] { SetPalette(-1, 0); }},
      {"SetPalette 16 0", [] { SetPalette(16, 0); }},
      {"SetPalette 0 64", [] { SetPalette(0, 64); }},
      {"SetPalette 0 -1", [] { SetPalette(0, -1); }},
      {"SetAllPalette size 17", [&] { SetAllPalette(too_big); }},
      {"SetAllPalette entry 64", [&] { SetAllPalette(bad_entry); }},
      {"SetAllPalette entry -2", [&] { SetAllPalette(below_keep); }},
      {"SetRGBPalette 64", [] { SetRGBPalette(64, 1, 1, 1); }},
      {"SetRGBPalette -1", [] { SetRGBPalette(-1, 1, 1, 1); }},
  };
  for (const auto& c : cases) {
    c.run();
    EXPECT_EQ(GraphResult(), grError) << c.call;
    EXPECT_EQ(palette_now(), before) << c.call;
    EXPECT_EQ(peek_frame().colours, colours_before) << c.call;
  }
}

TEST_F(DeviceTest, ASnapshotsPaletteIsWhatTheScreenShowsAtTheEnd) {
  ASSERT_EQ(init_ok(), grOk);
  SetColor(3);
  Line(0, 0, 9, 0);
  // The line is already drawn, yet it takes the new colour, because its pixels hold the value 3
  // and not an RGB.
  SetPalette(3, 36);
  SetRGBPalette(36, 63, 32, 0);
  SetRGBPalette(1, 0, 0, 21);  // entry 1 shows register 1
  SetBkColor(1);
  const auto dir = testing::temp_dir("palette-snapshot");
  made_.push_back(dir);
  std::string why;
  ASSERT_TRUE(write_snapshot(peek_frame(), (dir / "s.png").string(), &why)) << why;
  const auto snap = testing::read_snapshot(dir / "s.png");
  ASSERT_EQ(snap.palette.size(), 16u);
  // 32 * 255 / 63 is 129.52, shown as 130. The 21 in register 1 gives exactly 85 below, for value
  // 1 and for the background alike.
  EXPECT_EQ(snap.palette[3], (std::array<std::uint8_t, 3>{255, 130, 0}));
  EXPECT_EQ(snap.palette[1], (std::array<std::uint8_t, 3>{0, 0, 85}));
  EXPECT_EQ(snap.palette[0], (std::array<std::uint8_t, 3>{0, 0, 85})) << "the background, blue";
  EXPECT_EQ(snap.palette[4], (std::array<std::uint8_t, 3>{170, 0, 0}));
  EXPECT_EQ(snap.at(9, 0), 3);
}

}  // namespace
}  // namespace vga16
