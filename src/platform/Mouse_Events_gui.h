// The mouse events of a control in the order the forms' code relies on:
// MouseDown, MouseMove (only while a button is held, or always when the
// control tracks the mouse), MouseUp and then Click. Buttons: 1 left,
// 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; positions in twips of
// the control. Click is raised after a release over the control; a push
// button raises it through its own click (so the keyboard clicks it too).
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

namespace brolvex {

struct Mouse_Handlers {
  std::function<void(int button, int shift, int x, int y)> down;
  std::function<void(int button, int shift, int x, int y)> move;
  std::function<void(int button, int shift, int x, int y)> up;
  std::function<void()> click;
};

class Mouse_Events final : public QObject {
 public:
  Mouse_Events(QWidget* control, Mouse_Handlers handlers);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Mouse_Handlers h_;
  bool button_click_ = false;
};

Mouse_Events* Install_Mouse_Events(QWidget* control, Mouse_Handlers handlers);

}  // namespace brolvex
