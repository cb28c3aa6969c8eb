// Line styles, the write mode and the fill styles through the device: fill
// patterns aligned to the screen in every filled shape, exclusive-or lines
// over a pattern, the settings read back, and the arguments refused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device_fixture.hpp"

namespace vga16 {
namespace {

using testing::DeviceTest;

// The values of the w x h region at (x0, y0) as hex digits, a row a string.
std::vector<std::string> values(int x0, int y0, int w, int h) {
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + h; ++y) {
    std::string row;
    for (int x = x0; x < x0 + w; ++x) row += "0123456789ABCDEF"[GetPixel(x, y)];
    rows.push_back(row);
  }
  return rows;
}

TEST_F(DeviceTest, AFillStylesCellAtAnOddOffsetIsAlignedToTheScreen) {
  ASSERT_EQ(init_ok(), grOk);
  SetFillStyle(SolidFill, 2);
  Bar(0, 0, 40, 40);
  // Columns 13..20 take bits 2, 1, 0, 7, 6, 5, 4, 3 of their row's byte;
  // rows 21..28 are the pattern's rows 5, 6, 7, 0, 1, ..., 4 (1C 38 70 E0
  // C1 83 07 0E), 0 bits clearing the bar beneath to 0.
  SetFillStyle(SlashFill, 9);
  Bar(13, 21, 20, 28);
  EXPECT_EQ(values(12, 20, 10, 10), (std::vector<std::string>{
                                        "2222222222",
                                        "2900000992",
                                        "2000009992",
                                        "2000099902",
                                        "2000999002",
                                        "2009990002",
                                        "2099900002",
                                        "2999000002",
                                        "2990000092",
                                        "2222222222",
                                    }));
}

// Inside each filled shape, drawn at odd places over a picture of its own,
// every pixel takes its bit of the pattern at its screen position: the
// fill colour for a 1, value 0 for a 0.
TEST_F(DeviceTest, EveryFilledShapeTakesThePatternAtItsScreenPosition) {
  ASSERT_EQ(init_ok(), grOk);
  const FillPatternType own = {0xB4, 0x01, 0x80, 0x7E, 0x5A, 0xC3, 0x3C, 0x96};
  struct ShapeCase {
    const char* name;
    std::function<void()> draw;
    int x1, y1, x2, y2;  // a box inside the shape, clear of its outline
  } cases[] = {
      {"Bar", [] { Bar(37, 45, 77, 83); }, 37, 45, 77, 83},
      {"FillPoly",
       [] {
         const PointType square[] = {{401, 51}, {441, 51}, {441, 91}, {401, 91}};
         FillPoly(4, std::span<const PointType>(square));
       },
       403, 53, 439, 89},
      {"FillEllipse", [] { FillEllipse(101, 177, 30, 20); }, 91, 172, 111, 182},
      {"PieSlice", [] { PieSlice(301, 203, 90, 180, 40); }, 280, 185, 298, 200},
      {"FloodFill",
       [] {
         Rectangle(501, 301, 541, 343);
         FloodFill(519, 322, 15);
       },
       503, 303, 539, 341},
  };
  struct StyleCase {
    std::uint16_t style;
    FillPatternType cells;
  } styles[] = {
      {EmptyFill, {0, 0, 0, 0, 0, 0, 0, 0}},
      {LtBkSlashFill, {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B}},
      {InterleaveFill, {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}},
      {UserFill, own},
  };
  for (const ShapeCase& c : cases) {
    for (const auto& [style, cells] : styles) {
      ClearDevice();
      SetFillStyle(SolidFill, 7);
      Bar(0, 0, 639, 479);
      if (style == UserFill)
        SetFillPattern(own, 13);
      else
        SetFillStyle(style, 13);
      c.draw();
      long wrong = 0;
      for (int y = c.y1; y <= c.y2; ++y)
        for (int x = c.x1; x <= c.x2; ++x) {
          const bool bit = (cells[y % 8] >> (7 - x % 8)) & 1;
          wrong += GetPixel(x, y) != (bit ? 13 : 0);
        }
      EXPECT_EQ(wrong, 0) << c.name << " in style " << style;
    }
  }
}

TEST_F(DeviceTest, AnExclusiveOrLineOverAPatternTurnsEachPixelAndDrawnTwiceRestores) {
  ASSERT_EQ(init_ok(), grOk);
  SetFillStyle(InterleaveFill, 6);
  Bar(0, 0, 99, 99);
  SetWriteMode(XORPut);
  SetColor(5);
  // Row 5 of the interleave is 0x33: columns 3..12 are 1 0 0 1 1 0 0 1 1 0,
  // values 6 and 0, turned into 6 xor 5 = 3 and 0 xor 5 = 5.
  Line(3, 5, 12, 5);
  EXPECT_EQ(values(2, 5, 12, 1), (std::vector<std::string>{"635533553350"}));
  const auto once = std::make_unique<Surface>(device().active());
  Line(3, 5, 12, 5);
  // A polyline's corner, which two of its lines share, is turned once:
  // (20, 7) is 0 in row 7 (0x33, column 4), turned to 5.
  const PointType corner[] = {{10, 7}, {20, 7}, {20, 12}};
  DrawPoly(3, std::span<const PointType>(corner));
  EXPECT_EQ(GetPixel(20, 7), 5);
  DrawPoly(3, std::span<const PointType>(corner));
  EXPECT_EQ(GetPixel(20, 7), 0);
  EXPECT_EQ(values(2, 5, 12, 1), (std::vector<std::string>{"660066006600"}));
  // Every line operation, thin and thick, solid and styled, drawn twice
  // over the pattern, leaves it as it was.
  const auto pattern = std::make_unique<Surface>(device().active());
  for (std::uint16_t thickness : {NormWidth, ThickWidth})
    for (std::uint16_t style : {SolidLn, CenterLn}) {
      SetLineStyle(style, 0, thickness);
      for (int k = 0; k < 2; ++k) {
        Line(10, 10, 90, 37);
        MoveTo(20, 80);
        LineTo(70, 15);
        Rectangle(30, 30, 60, 50);
        Rectangle(5, 60, 6, 90);
        const PointType path[] = {{70, 60}, {95, 60}, {95, 90}, {75, 70}};
        DrawPoly(4, std::span<const PointType>(path));
      }
      EXPECT_EQ(device().active().pixels, pattern->pixels) << style << " " << thickness;
    }
  // Once drawn, the line differs from the pattern: the check above is not
  // empty.
  EXPECT_NE(once->pixels, pattern->pixels);
  // In a clipping viewport, a thick rectangle across its corner turns only
  // pixels within it, and drawn again restores them.
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetViewPort(20, 20, 60, 50, true);
  Rectangle(-5, -5, 30, 20);
  long outside = 0, turned = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kScreenWidth + x;
      const bool changed = device().active().pixels[i] != pattern->pixels[i];
      turned += changed;
      outside += changed && (x < 20 || x > 60 || y < 20 || y > 50);
    }
  EXPECT_EQ(outside, 0);
  // The screen's rectangle (15, 15)-(50, 40): its right side's columns
  // 49..51 in rows 20..40, its bottom's rows 39..41 in columns 20..50,
  // meeting in four pixels; the other two sides lie outside.
  EXPECT_EQ(turned, 3 * 21 + 3 * 31 - 4);
  Rectangle(-5, -5, 30, 20);
  EXPECT_EQ(device().active().pixels, pattern->pixels);
}

TEST_F(DeviceTest, CurvesFillsBarsAndTextCopyInTheExclusiveOrMode) {
  ASSERT_EQ(init_ok(), grOk);
  auto draw = [] {
    ClearDevice();
    SetFillStyle(SolidFill, 2);
    Bar(0, 0, 639, 479);
    SetColor(11);
    SetFillStyle(HatchFill, 4);
    Circle(100, 100, 40);
    Arc(250, 100, 30, 300, 50);
    Ellipse(400, 100, 0, 360, 60, 25);
    PieSlice(100, 300, 20, 250, 60);
    FillEllipse(300, 300, 50, 30);
    const PointType triangle[] = {{450, 250}, {600, 280}, {480, 400}};
    FillPoly(3, std::span<const PointType>(triangle));
    OutTextXY(10, 450, "copied");
    SetTextStyle(TriplexFont, HorizDir, 2);
    OutTextXY(100, 420, "stroked");
    SetTextStyle(DefaultFont, HorizDir, 1);
    Sector(500, 120, 10, 200, 60, 40);
    Bar3D(200, 380, 260, 440, 15, true);
  };
  SetWriteMode(CopyPut);
  draw();
  const auto copied = std::make_unique<Surface>(device().active());
  SetWriteMode(XORPut);
  draw();
  EXPECT_EQ(device().active().pixels, copied->pixels);
  EXPECT_EQ(GetPixel(140, 100), 11) << "the circle's colour, not 11 xor 2";
}

TEST_F(DeviceTest, TheSettingsReadBackAsGivenAndInitGraphSetsThemBack) {
  ASSERT_EQ(init_ok(), grOk);
  LineSettingsType line{};
  FillSettingsType fill{};
  FillPatternType cells{};
  GetLineSettings(line);
  GetFillSettings(fill);
  GetFillPattern(cells);
  EXPECT_EQ((std::vector<int>{line.LineStyle, line.Pattern, line.Thickness}),
            (std::vector<int>{SolidLn, 0xFFFF, NormWidth}));
  EXPECT_EQ((std::vector<int>{fill.Pattern, fill.Color}), (std::vector<int>{SolidFill, 15}));
  EXPECT_EQ(cells, (FillPatternType{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

  struct LineCase {
    std::uint16_t style, pattern, thickness, reported;
  } lines[] = {{CenterLn, 0x1234, 0, 0xFC78}, {UserBitLn, 0x1234, ThickWidth, 0x1234}};
  for (const LineCase& c : lines) {
    SetLineStyle(c.style, c.pattern, c.thickness);
    GetLineSettings(line);
    EXPECT_EQ((std::vector<int>{line.LineStyle, line.Pattern, line.Thickness}),
              (std::vector<int>{c.style, c.reported, c.thickness}));
  }
  const FillPatternType own = {1, 2, 3, 4, 5, 6, 7, 8};
  SetFillPattern(own, 20);
  GetFillSettings(fill);
  GetFillPattern(cells);
  EXPECT_EQ((std::vector<int>{fill.Pattern, fill.Color}), (std::vector<int>{UserFill, 4}));
  EXPECT_EQ(cells, own);
  // Another style keeps the user pattern, for UserFill to select again.
  SetFillStyle(HatchFill, 3);
  GetFillSettings(fill);
  GetFillPattern(cells);
  EXPECT_EQ((std::vector<int>{fill.Pattern, fill.Color}), (std::vector<int>{HatchFill, 3}));
  EXPECT_EQ(cells, own);
  SetFillStyle(UserFill, 6);
  Bar(0, 0, 7, 7);
  EXPECT_EQ(values(0, 7, 8, 1), (std::vector<std::string>{"00006000"}));  // row 7: 0x08
  SetWriteMode(XORPut);

  ASSERT_EQ(init_ok(), grOk);
  GetLineSettings(line);
  GetFillSettings(fill);
  GetFillPattern(cells);
  EXPECT_EQ(line.LineStyle, SolidLn);
  EXPECT_EQ(fill.Pattern, SolidFill);
  EXPECT_EQ(cells[0], 0xFF);
  SetColor(3);
  Line(0, 0, 9, 0);
  Line(0, 0, 9, 0);
  EXPECT_EQ(GetPixel(5, 0), 3) << "the write mode is copy again";
}

// A refused argument sets its code and leaves every setting and what the
// next drawing draws as it was.
TEST_F(DeviceTest, RefusedStylesSetTheirCodeAndChangeNothing) {
  ASSERT_EQ(init_ok(), grOk);
  struct Refused {
    const char* call;
    std::function<void()> make;
    std::int16_t code;
  } cases[] = {
      {"SetLineStyle 5 0 1", [] { SetLineStyle(5, 0, NormWidth); }, grError},
      {"SetLineStyle 65535 0 1", [] { SetLineStyle(0xFFFF, 0, NormWidth); }, grError},
      {"SetLineStyle 4 255 2", [] { SetLineStyle(UserBitLn, 0x00FF, 2); }, grError},
      {"SetLineStyle 0 0 4", [] { SetLineStyle(SolidLn, 0, 4); }, grError},
      {"SetLineStyle 1 0 65535", [] { SetLineStyle(DottedLn, 0, 0xFFFF); }, grError},
      {"SetFillStyle 13 4", [] { SetFillStyle(13, 4); }, grError},
      {"SetFillStyle 65535 4", [] { SetFillStyle(0xFFFF, 4); }, grError},
      {"SetWriteMode 2 (ignored)", [] { SetWriteMode(2); }, grOk},
      {"SetWriteMode -1 (ignored)", [] { SetWriteMode(-1); }, grOk},
  };
  auto settings = [] {
    LineSettingsType line{};
    FillSettingsType fill{};
    FillPatternType cells{};
    GetLineSettings(line);
    GetFillSettings(fill);
    GetFillPattern(cells);
    std::vector<int> all{line.LineStyle, line.Pattern, line.Thickness, fill.Pattern, fill.Color};
    all.insert(all.end(), cells.begin(), cells.end());
    return all;
  };
  // Lines in the exclusive-or mode over a bar in the fill style.
  auto drawing = [] {
    ClearDevice();
    Bar(0, 0, 60, 60);
    Line(0, 30, 60, 35);
    Rectangle(10, 10, 50, 50);
    return std::make_unique<Surface>(device().active());
  };
  for (const Refused& c : cases) {
    SetLineStyle(CenterLn, 0, ThickWidth);
    SetFillPattern({0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}, 5);
    SetFillStyle(HatchFill, 9);
    SetWriteMode(XORPut);
    SetColor(12);
    const auto before = settings();
    const auto drawn = drawing();
    c.make();
    EXPECT_EQ(GraphResult(), c.code) << c.call;
    EXPECT_EQ(settings(), before) << c.call;
    EXPECT_EQ(drawing()->pixels, drawn->pixels) << c.call;
  }
}

}  // namespace
}  // namespace vga16
