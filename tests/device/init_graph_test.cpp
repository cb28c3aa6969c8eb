// InitGraph: the driver directory as a DOS path on a drive, the driver file
// and its failures, drivers and modes, the state it starts from, and what
// happens on drawing without a device.
#include <fstream>

#include "device_fixture.hpp"
#include "fonts/fonts.hpp"

namespace vga16 {
namespace {

using testing::DeviceTest;
using testing::drive_with_data;

// The tests lay out a drive directory, map it to a capital drive letter in the runtime settings,
// call InitGraph, and judge the outcome by GraphResult, the driver and mode handed back, messages
// and pixels. The file write puts down replaces one in BP/BGI, in binary so its bytes reach the
// disk unchanged. GraphResult clears the code it returns, so a test reads it once, straight after
// the call it checks. Failure cases come from tables whose rows name the expected code.
void write(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

TEST_F(DeviceTest, FindsTheDriverThroughEveryWayTheProgramsWriteItsDirectory) {
  const auto root = drive_with_data("paths");
  // Letter case, the slash used and a closing backslash make no difference. A path without a drive
  // or without a leading backslash still reaches C's root, and ".." at the root stays there, so
  // "c:\..\..\bp\bgi" means "c:\bp\bgi".
  for (const char* dir :
       {"c:\\BP\\bgi", "c:\\bp\\bgi\\", "c:\\Bp\\bgi", "C:\\BP\\BGI", "c:/bp/bgi", "\\bp\\bgi",
        "c:bp\\bgi", "c:\\..\\..\\bp\\bgi", "c:\\bp\\..\\bp\\.\\bgi"}) {
    EXPECT_EQ(init_from(root, dir), grOk) << dir;
  }
  // The last path names the driver file itself, where a directory is wanted. The d: path fails
  // only because D stands for nothing yet, so this loop must run before D is set.
  for (const char* dir : {"c:\\bp", "c:\\bgi", "c:\\", "d:\\bp\\bgi", "c:\\bp\\bgi\\egavga.bgi"})
    EXPECT_EQ(init_from(root, dir), grFileNotFound) << dir;
  // Another drive, once it stands for a directory.
  runtime().settings.drives['D'] = root.string();
  std::int16_t driver = Detect, mode = 0;
  // The same directory on D that was not found in the loop above, now found through the new
  // mapping.
  InitGraph(driver, mode, "d:\\BP\\BGI");
  EXPECT_EQ(GraphResult(), grOk);
}

TEST_F(DeviceTest, MissingOrDamagedDriverFilesGiveTheirCodeAndMessage) {
  struct DriverCase {
    const char* name;
    const char* content;  // nullptr: no file
    const char* file_name;
    std::int16_t code;
  } cases[] = {
      {"missing", nullptr, "EGAVGA.BGI", grFileNotFound},
      {"another file", "MZ\x90\x00 not ours", "EGAVGA.BGI", grInvalidDriver},
      {"empty", "", "EGAVGA.BGI", grInvalidDriver},
      {"magic line only", "VGA16 graphics driver\n", "EGAVGA.BGI", grInvalidDriver},
      {"another version", "VGA16 graphics driver\nversion 2\n", "EGAVGA.BGI", grInvalidVersion},
      {"ours, named in small letters", "VGA16 graphics driver\nversion 1\n", "egavga.bgi", grOk},
  };
  for (const auto& c : cases) {
    const auto root = drive_with_data("driver");
    // Needed for the last row as well as the missing one: where file names are case-sensitive, the
    // capital EGAVGA.BGI would otherwise be found and egavga.bgi would go untested.
    std::filesystem::remove(root / "BP" / "BGI" / "EGAVGA.BGI");
    if (c.content) write(root / "BP" / "BGI" / c.file_name, c.content);
    EXPECT_EQ(init_from(root), c.code) << c.name;
  }
  // The last row opened egavga.bgi, yet the texts still name the file in capitals.
  EXPECT_EQ(GraphErrorMsg(grFileNotFound), "Device driver file not found (EGAVGA.BGI)");
  EXPECT_EQ(GraphErrorMsg(grInvalidDriver), "Invalid device driver file (EGAVGA.BGI)");
}

// InitGraph takes driver and mode by reference and writes to them. Detect ignores the mode given,
// so 7 comes back as VGAHi, while a mode refused for VGA, such as 3 or -1, is handed back as it
// was.
TEST_F(DeviceTest, DriversAndModes) {
  struct ModeCase {
    std::int16_t driver, mode;
    std::int16_t code, driver_after, mode_after;
  } cases[] = {
      {Detect, 0, grOk, VGA, VGAHi},     {Detect, 7, grOk, VGA, VGAHi},
      {VGA, VGAHi, grOk, VGA, VGAHi},    {VGA, VGALo, grOk, VGA, VGALo},
      {VGA, VGAMed, grOk, VGA, VGAMed},  {VGA, 3, grInvalidMode, VGA, 3},
      {VGA, -1, grInvalidMode, VGA, -1},
  };
  for (const auto& c : cases) {
    const auto root = drive_with_data("modes");
    made_.push_back(root);
    runtime().settings.drives['C'] = root.string();
    // Copies, because InitGraph overwrites its arguments and the table must keep the values that
    // were asked for.
    std::int16_t driver = c.driver, mode = c.mode;
    InitGraph(driver, mode, "c:\\bp\\bgi");
    EXPECT_EQ(GraphResult(), c.code) << c.driver << "/" << c.mode;
    EXPECT_EQ(driver, c.driver_after) << c.driver << "/" << c.mode;
    EXPECT_EQ(mode, c.mode_after) << c.driver << "/" << c.mode;
  }
  // This stays set for the rest of the test, so it has to follow the rows that need a display.
  runtime().settings.video = VideoMode::none;
  EXPECT_EQ(init_ok(), grNotDetected);
  EXPECT_EQ(GraphResult(), grOk) << "reading the result clears it";
}

// Code -18 is the last with a text of its own. Below it, and above 0, the text is built from the
// number, checked out to both ends of a 16-bit integer.
TEST_F(DeviceTest, EveryErrorMessageOfTheTable) {
  struct Message {
    std::int16_t code;
    const char* text;
  } table[] = {
      {0, "No error"},
      {-2, "Graphics hardware not detected"},
      {-3, "Device driver file not found (EGAVGA.BGI)"},
      {-4, "Invalid device driver file (EGAVGA.BGI)"},
      {-5, "Not enough memory to load driver"},
      {-10, "Invalid graphics mode for selected driver"},
      {-12, "Graphics I/O error"},
      {-18, "Invalid version"},
      {-19, "Graphics error (-19)"},
      {-32768, "Graphics error (-32768)"},
      {1, "Graphics error (1)"},
      {32767, "Graphics error (32767)"},
  };
  for (const auto& m : table) EXPECT_EQ(GraphErrorMsg(m.code), m.text) << m.code;
  // Other codes have texts of their own, none empty.
  for (std::int16_t code = -18; code < 0; ++code) EXPECT_FALSE(GraphErrorMsg(code).empty()) << code;
}

TEST_F(DeviceTest, StartsFromTheInitialState) {
  ASSERT_EQ(init_ok(), grOk);
  // A colour and a pixel unlike the initial ones give the second InitGraph something to undo;
  // without them the checks below could pass on leftover defaults.
  SetColor(3);
  PutPixel(5, 5, 9);
  // A second InitGraph starts over.
  ASSERT_EQ(init_ok(), grOk);
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetBkColor(), 0);
  EXPECT_EQ(GetPixel(5, 5), 0);
  LineTo(3, 0);  // from the position (0, 0), solid, one pixel thick
  for (int x = 0; x <= 3; ++x) EXPECT_EQ(GetPixel(x, 0), 15) << x;
  EXPECT_EQ(GetPixel(0, 1), 0);
  // Bar takes the fill colour and pattern, not the drawing colour, and includes its far corner
  // (11, 11).
  Bar(10, 10, 11, 11);  // solid fill in 15
  EXPECT_EQ(GetPixel(11, 11), 15);
  OutTextXY(100, 100, "A");  // font 0 at size 1
  // Bit 7 of a glyph row is its leftmost pixel: a row byte of 0x30 would light columns 2 and 3.
  // The point given is the glyph's top left corner.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      EXPECT_EQ(GetPixel(100 + c, 100 + r), (fonts::kFont8x8['A'][r] & (0x80 >> c)) ? 15 : 0);
  ClearDevice();
  EXPECT_EQ(GetPixel(11, 11), 0);
}

TEST_F(DeviceTest, DrawingWithoutADeviceStopsTheProgramWithExitCode1) {
  ASSERT_EQ(init_ok(), grOk);
  // A failed InitGraph after a good one leaves no device either.
  ASSERT_EQ(init_from(testing::temp_dir("empty-drive")), grFileNotFound);
  const std::string before = runtime().screen.to_utf8();
  // The stop arrives as an exception, so the test can catch it, read the exit code and go on to
  // look at the text screen.
  try {
    Line(0, 0, 10, 10);
    FAIL() << "Line drew without a device";
  } catch (const run::ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 1);
  }
  const std::string after = runtime().screen.to_utf8();
  EXPECT_NE(after.find("BGI Error: Graphics not initialized (use InitGraph)"), std::string::npos)
      << after;
  // The queries that need no device still answer.
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(GraphErrorMsg(grOk), "No error");
}

TEST_F(DeviceTest, AMissingOrDamagedFontGivesAnErrorAndTheBitmapFontAtSize1) {
  struct FontCase {
    const char* name;
    const char* content;  // nullptr: no TRIP.CHR
    std::int16_t code;
  } cases[] = {
      {"missing", nullptr, grFontNotFound},
      {"damaged", "VGA16 stroke font\nversion 1\nname TRIP\n", grInvalidFont},
      {"not a font", "\x89PNG\r\n", grInvalidFont},
  };
  for (const auto& c : cases) {
    const auto root = drive_with_data("font");
    std::filesystem::remove(root / "BP" / "BGI" / "TRIP.CHR");
    if (c.content) write(root / "BP" / "BGI" / "TRIP.CHR", c.content);
    ASSERT_EQ(init_from(root), grOk) << c.name;
    // Leaves a stroked font at size 4 current. The failed request that follows must fall back to
    // the bitmap font at size 1, not keep this one.
    SetTextStyle(SmallFont, HorizDir, 4);  // LITT is there
    EXPECT_EQ(GraphResult(), grOk) << c.name;
    SetTextStyle(TriplexFont, HorizDir, 3);
    EXPECT_EQ(GraphResult(), c.code) << c.name;
    OutTextXY(50, 60, "Hi");
    // The reference is drawn on a blank surface with no stroked font, size 1 and colour 15. The
    // whole page is compared, so a stray pixel anywhere fails the row too.
    auto expected = std::make_unique<Surface>();
    fonts::draw_text(*expected, 50, 60, "Hi", nullptr, 1, 15);
    EXPECT_EQ(device().active().pixels, expected->pixels) << c.name << ": not font 0 size 1";
  }
  EXPECT_EQ(GraphErrorMsg(grFontNotFound), "Font file not found");
  // A font number with no file at all is an error of its own.
  SetTextStyle(TriplexFont, HorizDir, 3);
  // The Triplex request just before fails as well, and its code is left unread; GraphResult then
  // gives the code of this later call.
  SetTextStyle(11, HorizDir, 2);
  EXPECT_EQ(GraphResult(), grInvalidFontNum);
  // The loop left the same "Hi" at the same place. Without clearing it, the comparison would pass
  // even if nothing were drawn.
  ClearDevice();
  OutTextXY(50, 60, "Hi");
  auto expected = std::make_unique<Surface>();
  fonts::draw_text(*expected, 50, 60, "Hi", nullptr, 1, 15);
  EXPECT_EQ(device().active().pixels, expected->pixels) << "not font 0 size 1";
}

TEST_F(DeviceTest, StrokedFontsComeFromTheDriverDirectory) {
  ASSERT_EQ(init_ok(), grOk);
  SetTextStyle(TriplexFont, HorizDir, 3);
  ASSERT_EQ(GraphResult(), grOk);
  // Another directory without TRIP.CHR: the font of the first is not kept.
  const auto root = drive_with_data("other-dir");
  std::filesystem::remove(root / "BP" / "BGI" / "TRIP.CHR");
  // The first directory's TRIP.CHR has already been loaded by the device. Starting again from this
  // drive must drop it, or the last SetTextStyle would succeed with a font its directory does not
  // hold.
  runtime().settings.drives['C'] = root.string();
  made_.push_back(root);
  std::int16_t driver = Detect, mode = 0;
  // The ".." step leads back to the same BGI directory, so the path is good and only the font is
  // absent.
  InitGraph(driver, mode, "c:\\bp\\bgi\\..\\BGI");
  ASSERT_EQ(GraphResult(), grOk);
  SetTextStyle(TriplexFont, HorizDir, 3);
  EXPECT_EQ(GraphResult(), grFontNotFound);
}

}  // namespace
}  // namespace vga16
