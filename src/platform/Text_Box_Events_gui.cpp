#include "platform/Text_Box_Events_gui.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextEdit>
#include <utility>

#include "platform/Key_Filter.h"

namespace brolvex {

Text_Box_Events::Text_Box_Events(QWidget* box, Text_Box_Handlers handlers) : QObject(box), h_(std::move(handlers)) {
  box->installEventFilter(this);
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    connect(line, &QLineEdit::textChanged, this, [this](const QString&) {
      if (h_.change) h_.change();
    });
  } else if (auto* text = qobject_cast<QTextEdit*>(box)) {
    connect(text, &QTextEdit::textChanged, this, [this] {
      if (h_.change) h_.change();
    });
  }
}

namespace {

// The control character a key types: X11 gives Ctrl+A as the text "\x01",
// other platforms give the letter with the Control modifier; either is code
// 1, as Ctrl+letter (and Ctrl+[ \ ] ^ _) is the letter's code less 64.
// 0 for a key that types no control character.
int Control_Code(const QKeyEvent& key) {
  const QString text = key.text();
  if (text.size() != 1) return 0;
  const char16_t c = text[0].unicode();
  if (c >= 1 && c < 32) return c;
  const Qt::KeyboardModifiers held = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (held != Qt::ControlModifier) return 0;
  const char16_t upper = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
  return (upper > u'@' && upper <= u'_') ? upper - 64 : 0;
}

}  // namespace

bool Text_Box_Events::Key_Event(QObject*, QEvent* event) {
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    int code = 13;
    if (h_.key_press) h_.key_press(code);
    return true;
  }
  const QString text = key->text();
  if (text.isEmpty() || text[0].unicode() == 127) return false;
  if (!h_.key_press) return false;
  if (const int control = Control_Code(*key); control != 0) {
    // A control character (Ctrl+A is 1, Ctrl+C 3, Ctrl+V 22): the handler
    // sees its code, and unless it swallows it the box runs its own command
    // (select all, copy, paste...).
    int code = control;
    h_.key_press(code);
    return code == 0;
  }
  QString kept;
  for (QChar c : text) {
    int code = Key_Code_Of(c);
    h_.key_press(code);
    if (code != 0) kept += c;
  }
  if (kept == text) return false;
  if (!kept.isEmpty()) {
    if (auto* line = qobject_cast<QLineEdit*>(parent())) line->insert(kept);
  }
  return true;
}

bool Text_Box_Events::Commit_Event(QObject* watched, QEvent* event) {
  auto* im = static_cast<QInputMethodEvent*>(event);
  if (im->commitString().isEmpty() || !h_.key_press) return false;
  QString kept;
  for (QChar c : im->commitString()) {
    int code = Key_Code_Of(c);
    h_.key_press(code);
    if (code != 0) kept += c;
  }
  if (kept == im->commitString()) return false;
  // The box gets the same event with only the characters it keeps.
  QInputMethodEvent trimmed(im->preeditString(), im->attributes());
  trimmed.setCommitString(kept, im->replacementStart(), im->replacementLength());
  resending_ = true;
  QCoreApplication::sendEvent(watched, &trimmed);
  resending_ = false;
  return true;
}

bool Text_Box_Events::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: return Key_Event(watched, event);
    case QEvent::InputMethod: return resending_ ? false : Commit_Event(watched, event);
    case QEvent::MouseButtonDblClick:
      after_double_ = true;
      if (h_.dbl_click) h_.dbl_click();
      return false;
    case QEvent::MouseButtonRelease: {
      if (after_double_) {
        after_double_ = false;
        return false;
      }
      auto* w = static_cast<QWidget*>(watched);
      const auto* m = static_cast<QMouseEvent*>(event);
      if (h_.click && w->rect().contains(m->position().toPoint())) {
        // The box takes the focus and its text the caret first, as a click does.
        watched->event(event);
        h_.click();
        return true;
      }
      return false;
    }
    case QEvent::FocusIn:
      // GotFocus comes after the box has the focus.
      watched->event(event);
      if (h_.got_focus) h_.got_focus();
      return true;
    default: return false;
  }
}

Text_Box_Events* Install_Text_Box_Events(QWidget* box, Text_Box_Handlers handlers) {
  return new Text_Box_Events(box, std::move(handlers));
}

}  // namespace brolvex
