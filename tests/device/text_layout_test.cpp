// Texts placed by their justification, turned, measured, at the user size,
// in installed fonts, and the arguments the text operations refuse.
#include <array>
#include <memory>
#include <set>
#include <string>

#include "device_fixture.hpp"
#include "fonts/fonts.hpp"
#include "support/files.hpp"

namespace vga16 {
namespace {

namespace fs = std::filesystem;

// Installed fonts live as long as the process: each test starts without.
class TextLayoutTest : public testing::DeviceTest {
 protected:
  // Slots 11 onwards of stroke_fonts belong to the installed fonts, matching the number 11 that
  // the first InstallUserFont returns. File names, loaded fonts and the count are cleared
  // together, so a later test can't get an old font under a number handed out anew. The base
  // TearDown runs last, after the device has been used here.
  void TearDown() override {
    Device& d = device();
    for (int i = 0; i < kUserFonts; ++i) {
      d.user_font_files[i].clear();
      d.stroke_fonts[11 + i].reset();
    }
    d.user_font_count = 0;
    DeviceTest::TearDown();
  }
};

// The smallest rectangle around the pixels of value v; x1 > x2 when none.
struct Box {
  // The start values lie beyond the screen on the wrong side, so the first matching pixel replaces
  // all four through min and max. If nothing matches, they stay 640, 480, -1, -1, which equals no
  // real box.
  int x1 = 640, y1 = 480, x2 = -1, y2 = -1;
  bool operator==(const Box&) const = default;
};
// Scans the whole active page in screen coordinates, whatever the viewport is, and returns
// inclusive corners. Other drawing in colour v would widen the box, so the tests clear the screen
// between texts.
Box box_of(std::uint8_t v) {
  Box b;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (device().active().row(y)[x] == v) {
        b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
      }
  return b;
}
// Lets a failed EXPECT_EQ print the corners of both boxes in readable form.
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << b.x1 << "," << b.y1 << " - " << b.x2 << "," << b.y2;
}

TEST_F(TextLayoutTest, TheJustificationPlacesTheBoxAroundThePoint) {
  ASSERT_EQ(init_ok(), grOk);
  // 0xDB is a full 8 x 8 block, so the pixels drawn are the text's box.
  const std::string two = "\xDB\xDB", three = "\xDB\xDB\xDB";
  // The text is held by reference, so the strings it names must outlive the table; both are locals
  // declared before it.
  struct PlaceCase {
    std::uint16_t direction, size, horiz, vert;
    const std::string& text;
    Box box;
  } cases[] = {
      // Horizontal, 16 x 8 at size 1, placed at (100, 50).
      {HorizDir, 1, LeftText, TopText, two, {100, 50, 115, 57}},
      {HorizDir, 1, CenterText, CenterText, two, {92, 46, 107, 53}},
      {HorizDir, 1, RightText, BottomText, two, {84, 42, 99, 49}},
      {HorizDir, 2, CenterText, TopText, two, {84, 50, 115, 65}},
      // Turned: 8 wide (TextHeight) and 24 high (TextWidth).
      {VertDir, 1, LeftText, TopText, three, {100, 50, 107, 73}},
      {VertDir, 1, CenterText, CenterText, three, {96, 38, 103, 61}},
      {VertDir, 1, RightText, TopText, three, {92, 50, 99, 73}},
      {VertDir, 1, LeftText, BottomText, three, {100, 26, 107, 49}},
  };
  // Centring takes half the size off the point: 100 - 16 / 2 = 92, and 16 columns from there end
  // at 107. Right justification takes off all of it, 100 - 16 = 84 to 99, so the point itself lies
  // just outside the box.
  for (const PlaceCase& c : cases) {
    ClearDevice();
    SetTextStyle(DefaultFont, c.direction, c.size);
    SetTextJustify(c.horiz, c.vert);
    ASSERT_EQ(GraphResult(), grOk);
    OutTextXY(100, 50, c.text);
    EXPECT_EQ(box_of(15), c.box) << "direction " << c.direction << " size " << c.size << " justify "
                                 << c.horiz << " " << c.vert;
  }
}

TEST_F(TextLayoutTest, InAViewportTheBoxIsPlacedFromItsCornerAndCutAtItsEdges) {
  ASSERT_EQ(init_ok(), grOk);
  SetViewPort(100, 100, 200, 200, true);
  SetTextJustify(CenterText, CenterText);
  // Centred on (50, 50) of the viewport: 16 x 8 around (150, 150).
  OutTextXY(50, 50, "\xDB\xDB");
  EXPECT_EQ(box_of(15), (Box{142, 146, 157, 153}));
  // Turned, right-aligned on its right edge, 8 x 24 from (193, 95): cut at
  // the viewport's top (row 100).
  ClearDevice();
  SetTextStyle(DefaultFont, VertDir, 1);
  SetTextJustify(RightText, CenterText);
  // The box runs from x = 101 - 8 = 93 to 100, the viewport's last column, and from y = 7 - 24 / 2
  // = -5 to 18. Five of its 24 rows are therefore lost above the top edge.
  OutTextXY(101, 7, "\xDB\xDB\xDB");
  EXPECT_EQ(box_of(15), (Box{193, 100, 200, 118}));
  // OutText starts at the position, counted from the corner too.
  ClearDevice();
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  // This has to come after ClearDevice, which puts the position back to 0, 0.
  MoveTo(10, 20);
  OutText("\xDB");
  EXPECT_EQ(box_of(15), (Box{110, 120, 117, 127}));
  EXPECT_EQ(GetX(), 18);
}

TEST_F(TextLayoutTest, AStrokedTextIsDrawnInItsJustifiedBox) {
  ASSERT_EQ(init_ok(), grOk);
  // TRIP: 21 units cap line to baseline, 7 below; size 1 is 10 pixels for
  // 21 units. "H" advances 24 units: 24 * 10 / 21 = 11.4 wide, 28 * 10 / 21
  // = 13.3 high.
  SetTextStyle(TriplexFont, HorizDir, 1);
  // Sizes are rounded to the nearest pixel, once for the whole string: "HH" below is 23, not twice
  // 11.
  EXPECT_EQ(TextWidth("H"), 11);
  EXPECT_EQ(TextHeight("H"), 13);
  EXPECT_EQ(TextWidth("HH"), 23);  // 48 units: 22.9
  SetTextStyle(TriplexFont, HorizDir, 8);
  EXPECT_EQ(TextWidth("H"), 91);    // 24 * 80 / 21 = 91.4
  EXPECT_EQ(TextHeight("H"), 107);  // 28 * 80 / 21 = 106.7
  // Right and bottom: the same picture as the left-top text at
  // (x - 91, y - 107).
  const fonts::TextStyle style{device().stroke_fonts[TriplexFont].get(), 8};
  SetTextJustify(RightText, BottomText);
  ClearDevice();
  OutTextXY(300, 200, "H");
  auto expected = std::make_unique<Surface>();
  fonts::draw_text(*expected, 209, 93, "H", style, 15);
  // Comparing the complete page also catches stray pixels outside the text's box.
  EXPECT_EQ(device().active().pixels, expected->pixels);
  // Turned and centred: a box 107 wide and 91 high around (300, 200).
  SetTextStyle(TriplexFont, VertDir, 8);
  SetTextJustify(CenterText, CenterText);
  ClearDevice();
  OutTextXY(300, 200, "H");
  fonts::TextStyle turned = style;
  turned.vertical = true;
  expected = std::make_unique<Surface>();
  // The halves are rounded down: 107 / 2 = 53 and 91 / 2 = 45. A different rounding would shift
  // the picture by one pixel and fail the comparison.
  fonts::draw_text(*expected, 300 - 53, 200 - 45, "H", turned, 15);
  EXPECT_EQ(device().active().pixels, expected->pixels);
}

TEST_F(TextLayoutTest, OutTextMovesOnOnlyWhenHorizontalAndLeftJustified) {
  ASSERT_EQ(init_ok(), grOk);
  // The field moved is the expected horizontal advance in pixels; the vertical position must stay
  // at 30 in each case.
  struct MoveCase {
    std::uint16_t font, direction, horiz;
    int moved;
  } cases[] = {
      {DefaultFont, HorizDir, LeftText, 16}, {DefaultFont, HorizDir, CenterText, 0},
      {DefaultFont, HorizDir, RightText, 0}, {DefaultFont, VertDir, LeftText, 0},
      {TriplexFont, HorizDir, LeftText, 23},  // TextWidth("HH") at size 1
  };
  for (const MoveCase& c : cases) {
    ClearDevice();
    SetTextStyle(c.font, c.direction, 1);
    SetTextJustify(c.horiz, TopText);
    // ClearDevice resets the position, so it is set only after the screen has been emptied.
    MoveTo(40, 30);
    OutText("HH");
    EXPECT_EQ(device().state.x, 40 + c.moved) << c.font << " " << c.direction << " " << c.horiz;
    EXPECT_EQ(device().state.y, 30);
    // Drawn where OutTextXY draws it.
    const auto drawn = device().active().pixels;
    // The picture drawn by OutText was copied above, so the page can be reused for the same text
    // through OutTextXY.
    ClearDevice();
    OutTextXY(40, 30, "HH");
    EXPECT_EQ(device().active().pixels, drawn);
  }
  // Two texts in a row join up.
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  ClearDevice();
  MoveTo(0, 0);
  OutText("\xDB");
  OutText("\xDB");
  // The second block starts at x = 8, where the first left the position, so the two fill columns 0
  // to 15.
  EXPECT_EQ(box_of(15), (Box{0, 0, 15, 7}));
}

TEST_F(TextLayoutTest, TheUserSizeScalesSize4AndFont0IgnoresIt) {
  ASSERT_EQ(init_ok(), grOk);
  SetTextStyle(TriplexFont, HorizDir, 4);
  const int width4 = TextWidth("H"), height4 = TextHeight("H");
  EXPECT_EQ(width4, 46);   // 24 * 40 / 21 = 45.7
  EXPECT_EQ(height4, 53);  // 28 * 40 / 21 = 53.3
  // Factors of 1/1 must give exactly the sizes measured at size 4, the base that the user size
  // multiplies.
  SetUserCharSize(1, 1, 1, 1);
  EXPECT_EQ(TextWidth("H"), width4);
  EXPECT_EQ(TextHeight("H"), height4);
  // Width and height have separate factors: 40 * 2 / 1 = 80 pixels across and 40 * 1 / 2 = 20 down
  // for 21 units. The call also selects the user size by itself, without a SetTextStyle, as the
  // CharSize check below shows.
  SetUserCharSize(2, 1, 1, 2);
  EXPECT_EQ(TextWidth("H"), 91);   // 24 * 80 / 21 = 91.4
  EXPECT_EQ(TextHeight("H"), 27);  // 28 * 20 / 21 = 26.7
  TextSettingsType t{};
  GetTextSettings(t);
  EXPECT_EQ(t.CharSize, UserCharSize);
  // Selecting size 0 again keeps the user size; font 0 draws it at size 1.
  SetTextStyle(TriplexFont, HorizDir, 5);
  SetTextStyle(TriplexFont, HorizDir, UserCharSize);
  EXPECT_EQ(TextWidth("H"), 91);
  SetTextStyle(DefaultFont, HorizDir, UserCharSize);
  EXPECT_EQ(TextWidth("H"), 8);
  EXPECT_EQ(TextHeight("H"), 8);
}

TEST_F(TextLayoutTest, GetTextSettingsReportsWhatWasSetAndInitGraphSetsItBack) {
  ASSERT_EQ(init_ok(), grOk);
  TextSettingsType t{};
  GetTextSettings(t);
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ((std::array{t.Font, t.Direction, t.CharSize, t.Horiz, t.Vert}),
            (std::array<std::uint16_t, 5>{DefaultFont, HorizDir, 1, LeftText, TopText}));
  // Each of the five settings differs from its start value, so the check after InitGraph can tell
  // a reset from a value left alone.
  SetTextStyle(GothicFont, VertDir, 7);
  SetTextJustify(RightText, BottomText);
  ASSERT_EQ(GraphResult(), grOk);
  GetTextSettings(t);
  EXPECT_EQ((std::array{t.Font, t.Direction, t.CharSize, t.Horiz, t.Vert}),
            (std::array<std::uint16_t, 5>{GothicFont, VertDir, 7, RightText, BottomText}));
  std::int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "c:\\bp\\bgi");
  GetTextSettings(t);
  EXPECT_EQ((std::array{t.Font, t.Direction, t.CharSize, t.Horiz, t.Vert}),
            (std::array<std::uint16_t, 5>{DefaultFont, HorizDir, 1, LeftText, TopText}));
}

TEST_F(TextLayoutTest, EveryStrokedFontLoadsAndDrawsItsOwnPicture) {
  ASSERT_EQ(init_ok(), grOk);
  // A set keeps equal pictures once, so two fonts that draw alike, for instance because one was
  // loaded in place of another, would leave fewer than ten.
  std::set<std::vector<std::uint8_t>> pictures;
  for (std::uint16_t font : {TriplexFont, SmallFont, SansSerifFont, GothicFont, SmallScriptFont,
                             SimplexFont, ScriptFont, ComplexFont, EuropeanFont, BoldFont}) {
    SetTextStyle(font, HorizDir, 4);
    ASSERT_EQ(GraphResult(), grOk) << font;
    // Without this the texts would pile up, and the pictures would differ even if two fonts were
    // the same.
    ClearDevice();
    OutTextXY(10, 10, "Rag");
    const auto& p = device().active().pixels;
    pictures.insert(std::vector<std::uint8_t>(p.begin(), p.end()));
  }
  EXPECT_EQ(pictures.size(), 10u);
}

TEST_F(TextLayoutTest, AnInstalledFontIsReadWhenSelected) {
  const fs::path root = testing::drive_with_data("user-font");
  // The installed font is a copy of the file behind ComplexFont, so both must draw the same
  // picture below. By default copy_file fails if the target exists, so the drive has to start
  // without MINE.CHR.
  fs::copy_file(root / "BP/BGI/LCOM.CHR", root / "BP/BGI/MINE.CHR");
  ASSERT_EQ(init_from(root), grOk);
  // The name is matched without regard to case, and the extension may be left out: "mine" and
  // "MINE.CHR" share number 11. A built-in font's file name gives that font's own number and uses
  // no slot.
  EXPECT_EQ(InstallUserFont("mine"), 11);
  EXPECT_EQ(InstallUserFont("MINE.CHR"), 11);  // known already
  EXPECT_EQ(InstallUserFont("lcom.chr"), ComplexFont);
  // Installing only registers the name: a file that does not exist still gets the next number and
  // no error.
  EXPECT_EQ(InstallUserFont("GONE.CHR"), 12);
  EXPECT_EQ(GraphResult(), grOk);
  SetTextStyle(11, HorizDir, 2);
  ASSERT_EQ(GraphResult(), grOk);
  OutTextXY(20, 20, "Мир");
  const auto mine = device().active().pixels;
  ClearDevice();
  SetTextStyle(ComplexFont, HorizDir, 2);
  OutTextXY(20, 20, "Мир");
  EXPECT_EQ(device().active().pixels, mine);
  // A missing file is found out when selected, and again each time.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // A failed selection falls back to DefaultFont at size 1 instead of keeping the previous font.
    // The second round shows that the failure does not leave number 12 looking like a loaded font.
    SetTextStyle(12, HorizDir, 2);
    EXPECT_EQ(GraphResult(), grFontNotFound);
    TextSettingsType t{};
    GetTextSettings(t);
    EXPECT_EQ(t.Font, DefaultFont);
    EXPECT_EQ(t.CharSize, 1);
  }
  // Ten installed fonts at most.
  for (int i = 2; i < kUserFonts; ++i) EXPECT_EQ(InstallUserFont("F" + std::to_string(i)), 11 + i);
  // MINE and GONE hold the first two slots and the loop above filled the rest, so a new name finds
  // no room.
  EXPECT_EQ(InstallUserFont("ELEVENTH"), grError);
  EXPECT_EQ(GraphResult(), grError);
  // Known names are looked up before the room is checked, so F5 still answers 11 + 5 = 16 with the
  // table full.
  EXPECT_EQ(InstallUserFont("F5"), 16);  // a known one still answers
}

TEST_F(TextLayoutTest, RefusedArgumentsSetGrErrorAndChangeNothing) {
  ASSERT_EQ(init_ok(), grOk);
  SetTextStyle(TriplexFont, HorizDir, 2);
  SetTextJustify(CenterText, TopText);
  // SetUserCharSize also switches to the user size, so the style is set again afterwards to leave
  // size 3 together with the factors 3/2 and 5/4.
  SetUserCharSize(3, 2, 5, 4);
  SetTextStyle(TriplexFont, HorizDir, 3);
  ASSERT_EQ(GraphResult(), grOk);
  // Gathers the nine text settings into one comparable value, so a refused call that changes any
  // of them shows up in a single check.
  auto text_state = [] {
    const DrawingState& s = device().state;
    return std::array<int, 9>{s.font,       s.text_direction, s.text_size,
                              s.text_horiz, s.text_vert,      s.user_mult_x,
                              s.user_div_x, s.user_mult_y,    s.user_div_y};
  };
  const auto before = text_state();
  // The calls are plain function pointers, so the lambdas can't capture anything. The last five
  // cases are names that are empty, carry a directory or drive, or are just "..".
  struct RefusedCase {
    const char* call;
    void (*make)();
    std::int16_t code;
  } cases[] = {
      {"SetTextJustify 3 2", [] { SetTextJustify(3, TopText); }, grError},
      {"SetTextJustify 0 3", [] { SetTextJustify(LeftText, 3); }, grError},
      {"SetTextJustify 65535 65535", [] { SetTextJustify(65535, 65535); }, grError},
      {"SetTextStyle 1 2 1", [] { SetTextStyle(TriplexFont, 2, 1); }, grError},
      {"SetUserCharSize 1 0 1 1", [] { SetUserCharSize(1, 0, 1, 1); }, grError},
      {"SetUserCharSize 1 1 1 0", [] { SetUserCharSize(1, 1, 1, 0); }, grError},
      {"InstallUserFont \"\"", [] { InstallUserFont(""); }, grError},
      {"InstallUserFont \"..\\\\TRIP.CHR\"", [] { InstallUserFont("..\\TRIP.CHR"); }, grError},
      {"InstallUserFont \"BGI/TRIP.CHR\"", [] { InstallUserFont("BGI/TRIP.CHR"); }, grError},
      {"InstallUserFont \"C:TRIP.CHR\"", [] { InstallUserFont("C:TRIP.CHR"); }, grError},
      {"InstallUserFont \"..\"", [] { InstallUserFont(".."); }, grError},
  };
  for (const RefusedCase& c : cases) {
    c.make();
    EXPECT_EQ(GraphResult(), c.code) << c.call;
    EXPECT_EQ(text_state(), before) << c.call << " changed the state";
    EXPECT_EQ(device().user_font_count, 0) << c.call;
  }
  // And the refused names are not taken as fonts.
  EXPECT_EQ(InstallUserFont("..\\TRIP.CHR"), grError);
}

}  // namespace
}  // namespace vga16
