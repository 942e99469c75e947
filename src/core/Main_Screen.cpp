/*
 * Keeps a non-owning pointer to the open screen, null at start, and formats a row of whichever
 * grid is passed.
 */
#include "core/Main_Screen.h"

namespace brolvex {

namespace {
Main_Screen* current_screen = nullptr;
}  // namespace

Main_Screen* Current_Main_Screen() { return current_screen; }

Main_Screen* Set_Current_Main_Screen(Main_Screen* screen) {
  // Saved before the overwrite, so that nested registrations can put the outer screen back.
  Main_Screen* previous = current_screen;
  current_screen = screen;
  return previous;
}

void Format_Grid_Row(Screen_Grid& grid, int row, bool bold) {
  for (int col = 1; col <= 8; ++col)
    grid.Set_Cell_Style(row, col, col <= 2 || col == 8 ? 1 : 7, col != 8 && bold, 10);
  grid.Set_Row_Height(-1, 300);
  grid.Set_Row(row);
  grid.Set_Col(8);
}

}  // namespace brolvex
