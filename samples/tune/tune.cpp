// Plays a short tune on the speaker with Sound, Delay and NoSound, drawing
// each note as a bar as it sounds, then ends by itself. Keys: none.
#include "graphics.hpp"

using namespace vga16;

struct Note {
  std::uint16_t Hz;  // 0: a rest
  std::uint16_t Ms;
};

// C E G, high C, a rest, G, high C held.
const Note Tune[] = {{262, 200}, {330, 200}, {392, 200}, {523, 400},
                     {0, 100},   {392, 200}, {523, 600}};
// Each note stops this long before the next begins, so that two notes
// of one pitch are heard apart.
const std::uint16_t Gap = 20;

std::int16_t Driver, Mode;

// A bar as high as the note: the higher the pitch, the taller.
void DrawNote(int Index, std::uint16_t Hz) {
  int Left = 40 + Index * 80;
  SetFillStyle(SolidFill, 9 + Index % 6);
  Bar(Left, GetMaxY() - Hz * 3 / 4, Left + 60, GetMaxY() - 20);
}

void MainBlock() {
  Driver = Detect;
  InitGraph(Driver, Mode, "c:\\bp\\bgi");
  int Index = 0;
  for (const Note& N : Tune) {
    if (N.Hz == 0) {
      Delay(N.Ms);
    } else {
      DrawNote(Index, N.Hz);
      Sound(N.Hz);
      Delay(static_cast<std::uint16_t>(N.Ms - Gap));
      NoSound();
      Delay(Gap);
    }
    ++Index;
  }
  CloseGraph();
}
