#include "platform/Key_Filter_gui.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <utility>

#include "platform/Key_Filter.h"

namespace brolvex {

Input_Filter::Input_Filter(QWidget* field, std::function<int()> key_class, std::function<void()> on_enter)
    : QObject(field), key_class_(std::move(key_class)), on_enter_(std::move(on_enter)) {
  field->installEventFilter(this);
}

bool Input_Filter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (on_enter_) on_enter_();
      return true;
    }
    // Keys that type no character (arrows, Delete, function keys) are not
    // filtered; neither are control characters, which pass in every class.
    const QString text = key->text();
    if (text.isEmpty() || text[0].unicode() < 32 || text[0].unicode() == 127) return false;
    const int cls = key_class_ ? key_class_() : KeyAny;
    return Filter_Text(cls, text) != text;
  }
  if (event->type() == QEvent::InputMethod && !resending_) {
    auto* im = static_cast<QInputMethodEvent*>(event);
    if (im->commitString().isEmpty()) return false;
    const int cls = key_class_ ? key_class_() : KeyAny;
    const QString kept = Filter_Text(cls, im->commitString());
    if (kept == im->commitString()) return false;
    // Hand the field the same event with only the characters it takes.
    QInputMethodEvent trimmed(im->preeditString(), im->attributes());
    trimmed.setCommitString(kept, im->replacementStart(), im->replacementLength());
    resending_ = true;
    QCoreApplication::sendEvent(watched, &trimmed);
    resending_ = false;
    return true;
  }
  return false;
}

Input_Filter* Install_Key_Filter(QWidget* field, std::function<int()> key_class, std::function<void()> on_enter) {
  return new Input_Filter(field, std::move(key_class), std::move(on_enter));
}

Input_Filter* Install_Key_Filter(QWidget* field, int key_class, std::function<void()> on_enter) {
  return Install_Key_Filter(field, [key_class] { return key_class; }, std::move(on_enter));
}

}  // namespace brolvex
