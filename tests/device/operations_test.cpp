// The device's operations over the raster: colours taken modulo 16, the
// background colour of value 0, image sizes and buffers, arc ends, line
// styles, text sizes, and the snapshot that shows the screen.
#include <memory>
#include <vector>

#include "device/frame.hpp"
#include "device_fixture.hpp"
#include "display/displays.hpp"
#include "fonts/fonts.hpp"

namespace vga16 {
namespace {

using testing::DeviceTest;

TEST_F(DeviceTest, ColoursAbove15AreTakenModulo16) {
  ASSERT_EQ(init_ok(), grOk);
  struct ColourCase {
    int given, used;
  } cases[] = {{15, 15}, {16, 0}, {20, 4}, {31, 15}, {100, 4}, {255, 15}, {256, 0}};
  for (const auto& c : cases) {
    SetColor(c.given);
    EXPECT_EQ(GetColor(), c.used) << c.given;
    Line(0, 0, 5, 0);
    EXPECT_EQ(GetPixel(3, 0), c.used) << c.given;
    SetFillStyle(SolidFill, c.given);
    Bar(10, 10, 12, 12);
    EXPECT_EQ(GetPixel(11, 11), c.used) << c.given;
    PutPixel(20, 20, c.given);
    EXPECT_EQ(GetPixel(20, 20), c.used) << c.given;
    SetBkColor(c.given);
    EXPECT_EQ(GetBkColor(), c.used) << c.given;
  }
  // A border colour above 15 stops the fill at its colour modulo 16.
  ClearDevice();
  SetColor(14);
  Rectangle(100, 100, 110, 110);
  SetFillStyle(SolidFill, 2);
  FloodFill(105, 105, 30);
  EXPECT_EQ(GetPixel(105, 105), 2);
  EXPECT_EQ(GetPixel(50, 50), 0);
}

// The snapshot's palette entry 0 is the colour value-0 pixels show.
std::array<std::uint8_t, 3> shown_for_zero(const std::string& tag) {
  const auto path = testing::temp_dir(tag) / "screen.png";
  std::string why;
  EXPECT_TRUE(write_snapshot(peek_frame(), path.string(), &why)) << why;
  const auto snap = testing::read_snapshot(path);
  std::filesystem::remove_all(path.parent_path());
  EXPECT_EQ(snap.palette.size(), 16u);
  return snap.palette.at(0);
}

TEST_F(DeviceTest, SetBkColorShowsOnEveryValue0PixelPresentAndFuture) {
  ASSERT_EQ(init_ok(), grOk);
  SetColor(12);
  Line(0, 0, 100, 0);
  SetBkColor(3);
  EXPECT_EQ(GetPixel(200, 200), 0) << "GetPixel gives the stored value";
  EXPECT_EQ(GetPixel(50, 0), 12);
  EXPECT_EQ(shown_for_zero("bk-present"), (std::array<std::uint8_t, 3>{0, 170, 170}));
  // Pixels made 0 later show it too: cleared, barred and put.
  ClearDevice();
  SetFillStyle(SolidFill, 0);
  Bar(0, 0, 50, 50);
  EXPECT_EQ(GetPixel(25, 25), 0);
  EXPECT_EQ(shown_for_zero("bk-future"), (std::array<std::uint8_t, 3>{0, 170, 170}));
  // The other entries keep the standard colours.
  SetBkColor(14);
  const auto path = testing::temp_dir("bk-palette") / "screen.png";
  std::string why;
  ASSERT_TRUE(write_snapshot(peek_frame(), path.string(), &why)) << why;
  const auto snap = testing::read_snapshot(path);
  std::filesystem::remove_all(path.parent_path());
  EXPECT_EQ(snap.palette[0], (std::array<std::uint8_t, 3>{255, 255, 85}));
  EXPECT_EQ(snap.palette[3], (std::array<std::uint8_t, 3>{0, 170, 170}));
  EXPECT_EQ(snap.palette[14], (std::array<std::uint8_t, 3>{255, 255, 85}));
  EXPECT_EQ(snap.width, 640);
  EXPECT_EQ(snap.height, 480);
}

TEST_F(DeviceTest, ImageSizeIs0Above65535Bytes) {
  ASSERT_EQ(init_ok(), grOk);
  struct SizeCase {
    int x1, y1, x2, y2;
    std::uint16_t size;
  } cases[] = {
      {0, 0, 0, 0, 10},        {0, 0, 639, 203, 65286}, {0, 0, 639, 204, 0},
      {0, 0, 15, 8190, 65534}, {0, 0, 15, 8191, 0},     {-32768, -32768, 32767, 32767, 0},
      {639, 479, 0, 0, 0},  // the whole screen: 153606 bytes
  };
  for (const auto& c : cases)
    EXPECT_EQ(ImageSize(c.x1, c.y1, c.x2, c.y2), c.size)
        << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2;
}

TEST_F(DeviceTest, GetImageRefusesABufferTooSmallAndPutImageRestoresWithExclusiveOr) {
  ASSERT_EQ(init_ok(), grOk);
  SetFillStyle(SolidFill, 9);
  Bar(10, 10, 30, 20);
  const std::uint16_t size = ImageSize(5, 5, 35, 25);
  ImageBuffer small(size - 1, 0xEE);
  GetImage(5, 5, 35, 25, small);
  EXPECT_EQ(GraphResult(), grError);
  for (std::uint8_t b : small) ASSERT_EQ(b, 0xEE);
  ImageBuffer image(size);
  GetImage(5, 5, 35, 25, image);
  EXPECT_EQ(GraphResult(), grOk);
  const auto before = device().active().pixels;
  PutImage(200, 300, image, XORPut);
  EXPECT_EQ(GetPixel(210, 310), 9);
  PutImage(200, 300, image, XORPut);
  EXPECT_EQ(device().active().pixels, before);
  PutImage(630, 300, image, NormalPut);  // would end right of x 639
  EXPECT_EQ(device().active().pixels, before);
}

TEST_F(DeviceTest, GetArcCoordsGivesTheLastArcsCentreAndEnds) {
  ASSERT_EQ(init_ok(), grOk);
  ArcCoordsType a{};
  Arc(300, 200, 360, 180, 50);
  GetArcCoords(a);
  EXPECT_EQ(a.X, 300);
  EXPECT_EQ(a.Y, 200);
  EXPECT_EQ(a.XStart, 350);
  EXPECT_EQ(a.YStart, 200);
  EXPECT_EQ(a.XEnd, 250);
  EXPECT_EQ(a.YEnd, 200);
  EXPECT_EQ(GetPixel(300, 150), 15) << "the upper half";
  EXPECT_EQ(GetPixel(300, 250), 0);
  Ellipse(100, 100, 90, 270, 30, 20);
  GetArcCoords(a);
  EXPECT_EQ(a.X, 100);
  EXPECT_EQ(a.XStart, 100);
  EXPECT_EQ(a.YStart, 80);
  EXPECT_EQ(a.XEnd, 100);
  EXPECT_EQ(a.YEnd, 120);
  PieSlice(400, 300, 0, 90, 40);
  GetArcCoords(a);
  EXPECT_EQ(a.XStart, 440);
  EXPECT_EQ(a.YEnd, 260);
}

TEST_F(DeviceTest, LineStylesAndThicknessApplyToLinesAndRectangles) {
  ASSERT_EQ(init_ok(), grOk);
  SetFillStyle(SolidFill, 2);
  Bar(0, 0, 100, 100);
  SetLineStyle(DottedLn, 0, NormWidth);
  Line(0, 5, 7, 5);
  const int dotted[8] = {15, 15, 2, 2, 15, 15, 2, 2};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(GetPixel(x, 5), dotted[x]) << x;
  SetLineStyle(SolidLn, 0, ThickWidth);
  Rectangle(20, 20, 40, 40);
  EXPECT_EQ(GetPixel(30, 19), 15);
  EXPECT_EQ(GetPixel(30, 21), 15);
  EXPECT_EQ(GetPixel(30, 22), 2);
  Circle(70, 70, 10);
  EXPECT_EQ(GetPixel(81, 70), 15);
  EXPECT_EQ(GetPixel(79, 70), 15);
  SetLineStyle(SolidLn, 0, 0);  // thickness 0 counts as 1
  Line(0, 90, 10, 90);
  EXPECT_EQ(GetPixel(5, 89), 2);
}

// 16 pixels of a line drawn over a bar of colour 2: bit 15 of the result is
// the first pixel, set where the line's colour 15 shows.
std::uint16_t drawn_pattern(int y) {
  std::uint16_t bits = 0;
  for (int x = 0; x < 16; ++x)
    if (GetPixel(x, y) == 15) bits = static_cast<std::uint16_t>(bits | (0x8000 >> x));
  return bits;
}

TEST_F(DeviceTest, EachLineStyleDrawsItsPatternAndAStyleThatDoesNotExistChangesNothing) {
  ASSERT_EQ(init_ok(), grOk);
  SetFillStyle(SolidFill, 2);
  Bar(0, 0, 100, 100);
  struct StyleCase {
    std::uint16_t style, pattern, drawn;
  } cases[] = {
      {SolidLn, 0x1234, 0xFFFF},  {DottedLn, 0x1234, 0xCCCC}, {2, 0x1234, 0xFC78},
      {DashedLn, 0x1234, 0xF8F8}, {4, 0x1234, 0x1234},
  };
  int y = 0;
  for (const auto& c : cases) {
    SetLineStyle(c.style, c.pattern, NormWidth);
    EXPECT_EQ(GraphResult(), grOk) << c.style;
    Line(0, y, 15, y);
    EXPECT_EQ(drawn_pattern(y), c.drawn) << c.style;
    y += 4;
  }
  // Style 5 sets grError and keeps the user pattern and the thickness.
  SetLineStyle(5, 0xFFFF, ThickWidth);
  EXPECT_EQ(GraphResult(), grError);
  Line(0, 40, 15, 40);
  EXPECT_EQ(drawn_pattern(40), 0x1234);
  EXPECT_EQ(drawn_pattern(41), 0) << "still thickness 1";
}

// A line style is for lines, rectangles and polygons: curves and the edges
// of pie slices and filled ellipses are drawn solid whatever it is.
TEST_F(DeviceTest, CurvesAndTheirFilledShapesIgnoreTheLinePattern) {
  ASSERT_EQ(init_ok(), grOk);
  SetFillStyle(SolidFill, 4);
  auto draw_curves = [] {
    Circle(100, 100, 40);
    Arc(250, 100, 30, 300, 50);
    Ellipse(400, 100, 0, 360, 60, 25);
    PieSlice(100, 300, 20, 250, 60);
    FillEllipse(300, 300, 50, 30);
  };
  for (std::uint16_t thickness : {NormWidth, ThickWidth}) {
    ClearDevice();
    SetLineStyle(SolidLn, 0, thickness);
    draw_curves();
    const auto solid = std::make_unique<Surface>(device().active());
    ClearDevice();
    SetLineStyle(DottedLn, 0, thickness);
    draw_curves();
    EXPECT_EQ(device().active().pixels, solid->pixels) << "thickness " << thickness;
  }
}

// Sizes are kept from 1 to 10 and every font scales by all of them; size 0
// is the user size (1/1 until SetUserCharSize: size 4's metrics), which the
// 8 x 8 font draws at size 1.
TEST_F(DeviceTest, TextSizesAreKeptFrom1To10AndSizeZeroIsTheUserSize) {
  ASSERT_EQ(init_ok(), grOk);
  struct SizeCase {
    std::uint16_t font, asked;
    int drawn;
  } cases[] = {
      {DefaultFont, 0, 1}, {DefaultFont, 3, 3}, {DefaultFont, 10, 10}, {DefaultFont, 99, 10},
      {TriplexFont, 0, 0}, {TriplexFont, 4, 4}, {TriplexFont, 9, 9},   {SmallFont, 65535, 10},
  };
  for (const auto& c : cases) {
    ClearDevice();
    SetTextStyle(c.font, HorizDir, c.asked);
    ASSERT_EQ(GraphResult(), grOk) << c.font << " size " << c.asked;
    OutTextXY(5, 5, "Ag");
    const fonts::StrokeFont* font =
        c.font == DefaultFont ? nullptr : device().stroke_fonts[c.font].get();
    auto expected = std::make_unique<Surface>();
    fonts::draw_text(*expected, 5, 5, "Ag", font, c.drawn, 15);
    EXPECT_EQ(device().active().pixels, expected->pixels) << c.font << " size " << c.asked;
  }
}

TEST_F(DeviceTest, FillPolyFillsUpTo4096PointsAndRefusesMoreWithAnError) {
  ASSERT_EQ(init_ok(), grOk);
  SetFillStyle(SolidFill, 2);
  const PointType corners[] = {{10, 10}, {200, 10}, {200, 120}, {10, 120}};
  struct LimitCase {
    std::size_t points;
    std::int16_t result;
    std::uint16_t inside, corner;  // pixel values drawn
  } cases[] = {{600, grOk, 2, 15}, {4096, grOk, 2, 15}, {4097, grNoScanMem, 0, 0}};
  for (const LimitCase& c : cases) {
    ClearDevice();
    std::vector<PointType> points;
    for (std::size_t i = 0; i < c.points; ++i) points.push_back(corners[i * 4 / c.points]);
    FillPoly(static_cast<int>(c.points), std::span<const PointType>(points));
    EXPECT_EQ(GraphResult(), c.result) << c.points;
    EXPECT_EQ(GetPixel(100, 60), c.inside) << c.points;
    EXPECT_EQ(GetPixel(10, 10), c.corner) << c.points;
  }
  EXPECT_EQ(GraphErrorMsg(grNoScanMem), "Out of memory in scan fill");
}

}  // namespace
}  // namespace vga16
