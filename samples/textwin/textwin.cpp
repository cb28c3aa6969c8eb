// A menu in colour inside a framed text window, with a status line.
// Keys: Up and Down move the bar, Enter picks the item shown in the status line, Esc leaves.
#include "console.hpp"

using namespace vga16;

const int MenuLeft = 30, MenuTop = 8, MenuWidth = 20, ItemCount = 4;
const String Items[ItemCount] = {String("Новая игра"_cp866), String("Загрузить"_cp866),
                                 String("Настройки"_cp866), String("Выход"_cp866)};

int Chosen = 0;

// The double frame around the menu, in the screen's own coordinates.
void DrawFrame(int x1, int y1, int x2, int y2) {
  Window(1, 1, 80, 25);
  TextBackground(Blue);
  TextColor(LightCyan);
  GotoXY(x1, y1);
  Write("╔"_cp866);
  for (int x = x1 + 1; x < x2; x++) Write("═"_cp866);
  Write("╗"_cp866);
  for (int y = y1 + 1; y < y2; y++) {
    GotoXY(x1, y);
    Write("║"_cp866);
    GotoXY(x2, y);
    Write("║"_cp866);
  }
  GotoXY(x1, y2);
  Write("╚"_cp866);
  for (int x = x1 + 1; x < x2; x++) Write("═"_cp866);
  Write("╝"_cp866);
}

void Status(std::string_view text) {
  Window(1, 25, 80, 25);
  TextBackground(Cyan);
  TextColor(Black);
  ClrScr();
  Write(" ", text);
}

void DrawItems() {
  Window(MenuLeft + 1, MenuTop + 1, MenuLeft + MenuWidth, MenuTop + ItemCount);
  for (int i = 0; i < ItemCount; i++) {
    GotoXY(1, i + 1);
    if (i == Chosen) {
      TextBackground(LightGray);
      TextColor(Black);
    } else {
      TextBackground(Blue);
      TextColor(Yellow);
    }
    Write(" ", Items[i]);
    ClrEol();
  }
}

void MainBlock() {
  TextBackground(Black);
  ClrScr();
  DrawFrame(MenuLeft, MenuTop, MenuLeft + MenuWidth + 1, MenuTop + ItemCount + 1);
  Status("Стрелки: выбор   Enter: взять   Esc: выход"_cp866);
  for (;;) {
    DrawItems();
    char key = ReadKey();
    if (key == 0) {
      key = ReadKey();
      if (key == 72) Chosen = (Chosen + ItemCount - 1) % ItemCount;
      if (key == 80) Chosen = (Chosen + 1) % ItemCount;
    } else if (key == 13) {
      Status(String("Выбрано: "_cp866) + Items[Chosen]);
      break;
    } else if (key == 27) {
      break;
    }
  }
  Window(1, 1, 80, 25);
  NormVideo();
  GotoXY(1, 24);
}
