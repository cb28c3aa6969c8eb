// A flying saucer moves about a random star field, put on and taken off the
// screen by exclusive-or images. Keys: any key (an extended one too) ends it.
#include "graphics.hpp"

using namespace vga16;

std::int16_t Driver, Mode;
std::int16_t ErrorCode;
std::int16_t FieldW, FieldH;    // the field of the stars and of the flight
std::int16_t SaucerX, SaucerY;  // first the saucer's centre, then its image's top-left corner
std::int16_t SpriteX1, SpriteY1, SpriteX2, SpriteY2;
std::int16_t SpriteW, SpriteH;
std::int16_t SpriteSize;
ImageBuffer Sprite;
std::int16_t StarNo;
std::int16_t MoveX, MoveY;  // the step per frame

void MainBlock() {
  Driver = Detect;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");
  ErrorCode = GraphResult();
  if (ErrorCode != grOk) {
    // Goes on regardless: the first drawing below stops the program.
    WriteLn(GraphErrorMsg(ErrorCode));
  } else {
    SaucerX = 100;
  }
  SaucerY = 40;
  FieldW = GetMaxX() / 2;
  FieldH = GetMaxY() / 2;

  // The saucer, in the colour and solid fill InitGraph leaves: 15.
  Ellipse(SaucerX, SaucerY, 0, 360, 20, 8);
  Ellipse(SaucerX, SaucerY - 2, 0, 360, 20, 5);
  Line(SaucerX + 7, SaucerY - 6, SaucerX + 10, SaucerY - 12);
  Line(SaucerX - 7, SaucerY - 6, SaucerX - 10, SaucerY - 12);
  Circle(SaucerX + 10, SaucerY - 12, 2);
  Circle(SaucerX - 10, SaucerY - 12, 2);
  FloodFill(SaucerX + 1, SaucerY + 4, 15);  // the band between the ellipses

  SpriteX1 = SaucerX - 21;
  SpriteY1 = SaucerY - 14;
  SpriteX2 = SaucerX + 21;
  SpriteY2 = SaucerY + 9;
  SpriteW = SpriteX2 - SpriteX1 + 1;
  SpriteH = SpriteY2 - SpriteY1 + 1;
  SpriteSize = ImageSize(SpriteX1, SpriteY1, SpriteX2, SpriteY2);
  Sprite = ImageBuffer(static_cast<std::uint16_t>(SpriteSize));
  GetImage(SpriteX1, SpriteY1, SpriteX2, SpriteY2, Sprite);
  PutImage(SpriteX1, SpriteY1, Sprite, XORPut);  // takes the saucer off again

  FieldW = 2 * FieldW;
  FieldH = 2 * FieldH;
  for (StarNo = 1; StarNo <= 2000; ++StarNo) {
    std::int16_t starX = Random(FieldW);  // x is drawn before y
    std::int16_t starY = Random(FieldH);
    PutPixel(starX, starY, 15);
  }

  SaucerX = FieldW / 2;
  SaucerY = FieldH / 2;
  MoveX = 10;
  MoveY = 10;
  do {
    // Shown for 50 ms; the second put gives the stars under it back.
    PutImage(SaucerX, SaucerY, Sprite, XORPut);
    Delay(50);
    PutImage(SaucerX, SaucerY, Sprite, XORPut);

    SaucerX += MoveX;
    SaucerY += MoveY;
    while (SaucerX < 0 || SaucerX + SpriteW + 1 > FieldW || SaucerY < 0 ||
           SaucerY + SpriteH + 1 > FieldH) {
      SaucerX -= MoveX;
      SaucerY -= MoveY;
      // -63 to 63 across, but -26 to 15 up and down: upward steps win.
      std::int16_t baseX = GetMaxX() / 10;
      MoveX = baseX - Random(GetMaxX() / 5);
      std::int16_t baseY = GetMaxY() / 30;
      MoveY = baseY - Random(GetMaxX() / 15);
      SaucerX += MoveX;
      SaucerY += MoveY;
    }
  } while (!KeyPressed());

  if (ReadKey() == '\0') ReadKey();  // the scan code of an extended key
  CloseGraph();
}
