/*
 * Hooks the key filter into the text box's KeyPress event; the handler changes the key code in
 * place, and 0 swallows the key.
 */
#include "platform/Key_Filter_gui.h"

#include <utility>

#include "platform/Key_Filter.h"

namespace brolvex {

Text_Box_Events* Install_Key_Filter(QWidget* field, std::function<int()> key_class,
                                    std::function<void()> on_enter) {
  Text_Box_Handlers h;
  h.key_press = [key_class = std::move(key_class), on_enter = std::move(on_enter)](int& key) {
    // Handled before the class is asked, so Enter runs its action whatever the class.
    if (key == KeyEnter) {
      key = 0;
      if (on_enter) on_enter();
      return;
    }
    // An empty key_class function counts as KeyAny.
    Filter_KeyPress(key_class ? key_class() : KeyAny, key);
  };
  return Install_Text_Box_Events(field, std::move(h));
}

Text_Box_Events* Install_Key_Filter(QWidget* field, int key_class, std::function<void()> on_enter) {
  return Install_Key_Filter(field, [key_class] { return key_class; }, std::move(on_enter));
}

}  // namespace brolvex
