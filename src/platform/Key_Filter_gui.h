// The key filter applied to a text field: typed characters and input-method
// commits (Japanese text arrives as a commit, without key presses) pass only
// as far as the field's class allows; Enter is swallowed and runs the field's
// Enter action. The class is asked anew for each key, as a field may take any
// text in one work mode and numbers only in another.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

namespace brolvex {

class Input_Filter final : public QObject {
 public:
  // Installs itself on `field` (and is owned by it).
  Input_Filter(QWidget* field, std::function<int()> key_class, std::function<void()> on_enter);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<int()> key_class_;
  std::function<void()> on_enter_;
  bool resending_ = false;
};

// Filters `field` by `key_class` (asked on each key); Enter runs `on_enter`.
Input_Filter* Install_Key_Filter(QWidget* field, std::function<int()> key_class,
                                 std::function<void()> on_enter = {});
// The same with a fixed class.
Input_Filter* Install_Key_Filter(QWidget* field, int key_class, std::function<void()> on_enter = {});

}  // namespace brolvex
