// The events of a text box in the order the forms' code relies on:
//   KeyPress  (code by reference) for each typed character, before the text
//             changes; setting the code to 0 swallows the character. Enter
//             arrives as code 13 and never reaches the box. Input-method
//             commits (Japanese text arrives without key presses) pass through
//             KeyPress one character at a time; only the characters the
//             handler keeps are committed.
//   Change    whenever the text changes, typed or set by the program.
//   Click     on a mouse release over the box (not after a double click).
//   DblClick  on a double click, after the first click's Click.
//   GotFocus  after the box took the focus.
// Character codes are those of the Japanese code page (Key_Code_Of): 0 to 255
// for a single-byte character, negative for a double-byte one. Keys that type
// no character (arrows, Delete, function keys) raise no KeyPress.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

namespace brolvex {

struct Text_Box_Handlers {
  std::function<void(int& key_code)> key_press;
  std::function<void()> change;
  std::function<void()> click;
  std::function<void()> dbl_click;
  std::function<void()> got_focus;
};

class Text_Box_Events final : public QObject {
 public:
  // Installs itself on `box` (and is owned by it); Change is raised for a
  // QLineEdit or QTextEdit.
  Text_Box_Events(QWidget* box, Text_Box_Handlers handlers);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Key_Event(QObject* watched, QEvent* event);
  bool Commit_Event(QObject* watched, QEvent* event);

  Text_Box_Handlers h_;
  bool resending_ = false;
  bool after_double_ = false;
};

Text_Box_Events* Install_Text_Box_Events(QWidget* box, Text_Box_Handlers handlers);

}  // namespace brolvex
