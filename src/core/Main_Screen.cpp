#include "core/Main_Screen.h"

namespace brolvex {

namespace {
Main_Screen* current_screen = nullptr;
}  // namespace

Main_Screen* Current_Main_Screen() { return current_screen; }

Main_Screen* Set_Current_Main_Screen(Main_Screen* screen) {
  Main_Screen* previous = current_screen;
  current_screen = screen;
  return previous;
}

}  // namespace brolvex
