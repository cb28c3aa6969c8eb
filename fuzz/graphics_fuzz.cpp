// Sequences of graphics calls with arbitrary arguments: coordinates and radii
// anywhere in the 16-bit range (or, when the input's first byte asks for it,
// any int, radii excepted), every style, font, size and put mode, image buffers that are too
// short, damaged or made of the input's own bytes, and polygon counts that
// disagree with their lists. Besides the sanitizers, it checks what must
// hold after each call: pixel values 0-15, a pixel put is the pixel read, a
// buffer of ImageSize bytes always takes its image, two exclusive-or puts
// restore the screen, a copy put of a capture at its own place changes
// nothing, a flood fill paints its seed and a bar its corner.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/device.hpp"
#include "fuzz_input.hpp"
#include "graphics.hpp"
#include "run/run.hpp"
#include "services/runtime.hpp"

namespace {

using vga16::fuzz::FuzzInput;

// Stops the fuzzer with a message when an expectation fails.
void expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "graphics fuzz: %s\n", what);
    std::abort();
  }
}

void start_run_once() {
  static bool started = false;
  if (started) return;
  started = true;
  vga16::Settings s;
  s.video = vga16::VideoMode::headless;
  s.speed_factor = 0;
  s.start_time_s = 12 * 3600.0;
  s.keys = std::vector<vga16::console::ScriptKey>{};
  s.drives['C'] = VGA16_DATA_DIR;
  vga16::start_run(std::move(s));
}

bool init_device() {
  std::int16_t driver = vga16::Detect, mode = 0;
  vga16::InitGraph(driver, mode, "c:\\bp\\bgi");
  return vga16::GraphResult() == vga16::grOk;
}

// Within the lines of the mode in force.
bool on_screen(long long x, long long y) {
  return x >= 0 && x < vga16::kScreenWidth && y >= 0 && y < vga16::device().lines();
}

class CallSequence {
 public:
  explicit CallSequence(FuzzInput& in) : in_(in) { wide_ = (in_.byte() & 1) != 0; }

  void run() {
    for (int calls = 0; calls < 64 && !in_.empty(); ++calls) one_call();
  }

 private:
  int coordinate() { return wide_ ? in_.int32() : in_.int16(); }
  int angle() { return wide_ ? in_.int32() : in_.int16(); }
  // Radii stay 16-bit: the programs' range. (A curve's walk takes time in
  // proportion to its radius, on the screen or not.)
  int radius() { return in_.int16(); }

  void one_call() {
    using namespace vga16;
    switch (in_.byte() % 28) {
      case 0:
        ClearDevice();
        break;
      case 1:
        SetColor(in_.int16());
        break;
      case 2:
        SetBkColor(in_.int16());
        break;
      case 3: {
        const std::uint16_t style = in_.byte() % 6, pattern = in_.word(), t = in_.byte() % 5;
        SetLineStyle(style, pattern, t);
        break;
      }
      case 4: {
        const std::uint16_t pattern = in_.byte() % 13;
        const int color = in_.int16();
        SetFillStyle(pattern, color);
        fill_style_ = pattern;
        fill_colour_ = static_cast<std::uint8_t>(color & 15);
        break;
      }
      case 5: {
        const std::uint16_t font = in_.byte() % 12, dir = in_.byte() % 2, size = in_.word();
        SetTextStyle(font, dir, size);
        break;
      }
      case 6: {
        const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
        Line(x1, y1, x2, y2);
        break;
      }
      case 7: {
        const int x = coordinate(), y = coordinate();
        MoveTo(x, y);
        break;
      }
      case 8: {
        const int x = coordinate(), y = coordinate();
        LineTo(x, y);
        break;
      }
      case 9: {
        const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
        Rectangle(x1, y1, x2, y2);
        break;
      }
      case 10: {
        const int x = coordinate(), y = coordinate(), r = radius();
        Circle(x, y, r);
        break;
      }
      case 11: {
        const int x = coordinate(), y = coordinate(), a = angle(), b = angle(), r = radius();
        Arc(x, y, a, b, r);
        ArcCoordsType coords{};
        GetArcCoords(coords);
        break;
      }
      case 12: {
        const int x = coordinate(), y = coordinate(), a = angle(), b = angle();
        const int rx = radius(), ry = radius();
        Ellipse(x, y, a, b, rx, ry);
        break;
      }
      case 13: {
        const int x = coordinate(), y = coordinate(), a = angle(), b = angle(), r = radius();
        PieSlice(x, y, a, b, r);
        break;
      }
      case 14: {
        const int x = coordinate(), y = coordinate(), rx = radius(), ry = radius();
        FillEllipse(x, y, rx, ry);
        break;
      }
      case 15:
        fill_poly_points();
        break;
      case 16:
        fill_poly_coordinates();
        break;
      case 17:
        bar();
        break;
      case 18:
        flood_fill();
        break;
      case 19:
        put_and_get_pixel();
        break;
      case 20: {
        const int x = coordinate(), y = coordinate();
        const std::string_view text = in_.text(in_.byte() % 40);
        OutTextXY(x, y, text);
        break;
      }
      case 21:
        capture_and_put_back();
        break;
      case 22:
        put_foreign_image();
        break;
      case 23:
        put_damaged_capture();
        break;
      case 24:
        GraphErrorMsg(in_.int16());
        GetMaxX();
        GetMaxY();
        GetColor();
        GetBkColor();
        break;
      case 25: {
        // An InitGraph of any driver, mode and directory; a failure leaves
        // no device, so the sequence starts the device again.
        std::int16_t driver = in_.int16() % 12, mode = in_.int16() % 4;
        const std::string_view dir = in_.text(in_.byte() % 24);
        InitGraph(driver, mode, dir);
        if (GraphResult() != grOk) expect(init_device(), "the data tree's device starts again");
        fill_style_ = 1;
        fill_colour_ = 15;
        break;
      }
      case 26:
        CloseGraph();
        expect(init_device(), "the device starts again after CloseGraph");
        fill_style_ = 1;
        fill_colour_ = 15;
        break;
      case 27: {
        const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
        ImageSize(x1, y1, x2, y2);
        break;
      }
    }
    check_pixel(coordinate() & 1023, coordinate() & 511);
  }

  void check_pixel(int x, int y) { expect(vga16::GetPixel(x, y) <= 15, "GetPixel gives 0-15"); }

  void fill_poly_points() {
    const int n = static_cast<std::int8_t>(in_.byte());
    std::vector<vga16::PointType> points(in_.byte() % 24);
    for (auto& p : points) {
      p.X = in_.int16();
      p.Y = in_.int16();
    }
    vga16::FillPoly(n, std::span<const vga16::PointType>(points));
  }

  void fill_poly_coordinates() {
    const int n = static_cast<std::int8_t>(in_.byte());
    std::vector<std::int16_t> values(in_.byte() % 48);  // possibly an odd count
    for (auto& v : values) v = in_.int16();
    vga16::FillPoly(n, std::span<const std::int16_t>(values));
  }

  void bar() {
    const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
    vga16::Bar(x1, y1, x2, y2);
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    if (on_screen(left, top))
      expect(vga16::GetPixel(left, top) == fill_value(left, top),
             "a bar paints its top-left corner in its pattern");
  }

  void flood_fill() {
    const int x = coordinate(), y = coordinate(), border = in_.int16();
    const bool seed_inside = on_screen(x, y) && vga16::GetPixel(x, y) != (border & 15);
    vga16::FloodFill(x, y, border);
    if (seed_inside)
      expect(vga16::GetPixel(x, y) == fill_value(x, y),
             "a flood fill paints its seed in its pattern");
  }

  void put_and_get_pixel() {
    const int x = coordinate(), y = coordinate(), color = in_.int16();
    vga16::PutPixel(x, y, color);
    if (on_screen(x, y)) expect(vga16::GetPixel(x, y) == (color & 15), "a pixel put is read back");
  }

  // A capture into a buffer of ImageSize bytes, then puts of it: exclusive-or
  // twice restores the screen, a copy at its own place changes nothing.
  void capture_and_put_back() {
    using namespace vga16;
    const int x1 = in_.int16() % 700, y1 = in_.int16() % 520;
    const int x2 = in_.int16() % 700, y2 = in_.int16() % 520;
    const std::uint16_t size = ImageSize(x1, y1, x2, y2);
    if (size == 0) return;
    image_.assign(size, 0);
    GraphResult();
    GetImage(x1, y1, x2, y2, image_);
    expect(GraphResult() == grOk, "a buffer of ImageSize bytes takes its image");
    const int px = coordinate(), py = coordinate();
    const auto before = device().active().pixels;
    PutImage(px, py, image_, XORPut);
    PutImage(px, py, image_, XORPut);
    expect(device().active().pixels == before, "two exclusive-or puts restore the screen");
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    const int right = std::max(x1, x2), bottom = std::max(y1, y2);
    if (on_screen(left, top) && on_screen(right, bottom)) {
      PutImage(left, top, image_, NormalPut);
      expect(device().active().pixels == before, "a capture put back at its place changes nothing");
    }
  }

  // An image made of the input's own bytes, of any length and header.
  void put_foreign_image() {
    const auto bytes = in_.bytes(in_.word() % 600);
    const int x = coordinate(), y = coordinate();
    vga16::PutImage(x, y, bytes, in_.word() % 4);
  }

  // A real capture, cut short or with its header changed, or a buffer that
  // is too small for GetImage.
  void put_damaged_capture() {
    using namespace vga16;
    const int x1 = in_.int16() % 700, y1 = in_.int16() % 520;
    const int x2 = in_.int16() % 700, y2 = in_.int16() % 520;
    const std::uint16_t size = ImageSize(x1, y1, x2, y2);
    const std::size_t shorter = in_.word();
    image_.assign(size > shorter ? size - shorter : 0, 0);
    GetImage(x1, y1, x2, y2, image_);
    if (image_.size() >= 4 && (in_.byte() & 1)) {
      image_[in_.byte() % 4] = in_.byte();
    }
    image_.resize(image_.size() > shorter ? image_.size() - shorter : image_.size());
    const int x = coordinate(), y = coordinate();
    PutImage(x, y, image_, in_.word() % 3);
    GraphResult();
  }

  // What a fill in the style in force gives the screen's pixel (x, y): the fill colour
  // where the style's 8 x 8 cell has a 1 bit, value 0 where it has a 0 (UserFill is
  // solid, since no sequence sets it).
  std::uint8_t fill_value(int x, int y) const {
    static constexpr std::uint8_t kCells[13][8] = {
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
        {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},
        {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},
        {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},
        {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
        {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
        {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
        {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    const bool set = (kCells[fill_style_][y % 8] >> (7 - x % 8)) & 1;
    return set ? fill_colour_ : 0;
  }

  FuzzInput& in_;
  bool wide_ = false;
  std::uint16_t fill_style_ = 1;
  std::uint8_t fill_colour_ = 15;
  std::vector<std::uint8_t> image_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  start_run_once();
  if (!init_device()) {
    std::fprintf(stderr, "graphics fuzz: no device from %s\n", VGA16_DATA_DIR);
    std::abort();
  }
  FuzzInput in(data, size);
  try {
    CallSequence(in).run();
  } catch (const vga16::run::ProgramEnd& end) {
    std::fprintf(stderr, "graphics fuzz: the program ended with code %d\n", end.exit_code);
    std::abort();
  }
  return 0;
}
