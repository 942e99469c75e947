/*
 * Each hook is one std::function in a function-local static, created on first use and empty until
 * set. Setting again replaces the earlier handler; setting an empty one makes the call do nothing
 * again.
 */
#include "platform/Form_Hooks.h"

#include <utility>

namespace brolvex {
namespace {

std::function<void()>& Redraw_Handler() {
  static std::function<void()> h;
  return h;
}
std::function<void()>& Menu_Handler() {
  static std::function<void()> h;
  return h;
}

}  // namespace

void Redraw_Plan() {
  if (Redraw_Handler()) Redraw_Handler()();
}
void Set_Redraw_Plan_Handler(std::function<void()> handler) { Redraw_Handler() = std::move(handler); }

void Enable_Menu_Buttons() {
  if (Menu_Handler()) Menu_Handler()();
}
void Set_Enable_Menu_Buttons_Handler(std::function<void()> handler) { Menu_Handler() = std::move(handler); }

}  // namespace brolvex
