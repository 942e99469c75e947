// The message service with real boxes: QMessageBox and QInputDialog, over the
// active window, and the busy pointer as the application's override cursor.
#pragma once

#include <QMessageBox>

#include "platform/Messages.h"

namespace brolvex {

class Gui_Messages final : public Message_Service {
 public:
  int Box(const QString& text, int buttons, const QString& title) override;
  std::optional<QString> Input(const QString& prompt, const QString& title,
                               const QString& proposed) override;
  void Set_Pointer(bool hourglass) override;
};

// The box for a button code: the set in its low bits (0 OK, 1 OK/Cancel,
// 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel), plus an
// icon (16 stop, 32 question, 48 exclamation, 64 information) and 256 / 512
// to make the second / third button the default. The caller owns the box.
// The width a box keeps for its title (the title's text and the frame's buttons).
int Title_Width(const QString& title);
QMessageBox* Make_Message_Box(const QString& text, int buttons, const QString& title,
                              QWidget* parent = nullptr);
// The answer code of a button: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
int Answer_Code(QMessageBox::StandardButton button);

}  // namespace brolvex
