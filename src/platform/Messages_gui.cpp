#include "platform/Messages_gui.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QSpacerItem>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <vector>

namespace brolvex {
namespace {

using SB = QMessageBox::StandardButton;

std::vector<SB> Button_Set(int code) {
  switch (code & 7) {
    case 1: return {SB::Ok, SB::Cancel};
    case 2: return {SB::Abort, SB::Retry, SB::Ignore};
    case 3: return {SB::Yes, SB::No, SB::Cancel};
    case 4: return {SB::Yes, SB::No};
    case 5: return {SB::Retry, SB::Cancel};
    default: return {SB::Ok};
  }
}

QMessageBox::Icon Icon_Of(int code) {
  switch (code & 0x70) {
    case MsgIconStop: return QMessageBox::Critical;
    case MsgIconQuestion: return QMessageBox::Question;
    case MsgIconExclamation: return QMessageBox::Warning;
    case MsgIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// A question with no Cancel (Yes and No, Abort Retry Ignore) takes no answer
// from Escape or the close box, as the old platform's boxes took none: Qt
// would read either as No, and a user pressing Escape twice to back out of
// a form would answer "do not save".
class Answer_Only_By_Button final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Close) {
      e->ignore();
      return true;
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) return true;
    return QObject::eventFilter(watched, e);
  }
};

}  // namespace

QMessageBox* Make_Message_Box(const QString& text, int buttons, const QString& title, QWidget* parent) {
  auto* box = new QMessageBox(Icon_Of(buttons), title, text, QMessageBox::NoButton, parent);
  const std::vector<SB> set = Button_Set(buttons);
  for (SB b : set) box->addButton(b);
  const std::size_t def = std::size_t((buttons >> 8) & 3);
  box->setDefaultButton(set[def < set.size() ? def : 0]);
  // Escape and the close box answer Cancel where there is one, and OK on a box of OK alone.
  for (SB b : set)
    if (b == SB::Cancel) box->setEscapeButton(b);
  if (set.size() == 1) box->setEscapeButton(set[0]);
  const bool cancels = set.size() == 1 || std::find(set.begin(), set.end(), SB::Cancel) != set.end();
  if (!cancels) {
    box->installEventFilter(new Answer_Only_By_Button(box));
    box->setWindowFlag(Qt::WindowCloseButtonHint, false);
  }
  // A box of a short text is at least as wide as its title with the window
  // frame's buttons beside it, so the title is not cut.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
    grid->addItem(new QSpacerItem(Title_Width(title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  return box;
}

int Title_Width(const QString& title) {
  return QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title) + 150;
}

int Answer_Code(QMessageBox::StandardButton button) {
  switch (button) {
    case SB::Ok: return AnsOk;
    case SB::Cancel: return AnsCancel;
    case SB::Abort: return 3;
    case SB::Retry: return 4;
    case SB::Ignore: return 5;
    case SB::Yes: return AnsYes;
    case SB::No: return AnsNo;
    default: return AnsCancel;
  }
}

int Gui_Messages::Box(const QString& text, int buttons, const QString& title) {
  std::unique_ptr<QMessageBox> box(Make_Message_Box(text, buttons, title, QApplication::activeWindow()));
  box->exec();
  return Answer_Code(box->standardButton(box->clickedButton()));
}

std::optional<QString> Gui_Messages::Input(const QString& prompt, const QString& title,
                                           const QString& proposed) {
  bool ok = false;
  const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                             QLineEdit::Normal, proposed, &ok);
  if (!ok) return std::nullopt;
  return text;
}

void Gui_Messages::Set_Pointer(bool hourglass) {
  if (hourglass) {
    if (QGuiApplication::overrideCursor()) QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    else QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  }
}

}  // namespace brolvex
