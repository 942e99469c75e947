// The key filter applied to a text field: typed characters and input-method
// commits pass only as far as the field's class allows; Enter is swallowed
// and runs the field's Enter action. The class is asked anew for each key, as
// a field may take any text in one work mode and numbers only in another.
// Built on the text box's KeyPress event (Text_Box_Events_gui.h).
#pragma once

#include <QWidget>
#include <functional>

#include "platform/Text_Box_Events_gui.h"

namespace brolvex {

// Filters `field` by `key_class` (asked on each key); Enter runs `on_enter`.
Text_Box_Events* Install_Key_Filter(QWidget* field, std::function<int()> key_class,
                                    std::function<void()> on_enter = {});
// The same with a fixed class.
Text_Box_Events* Install_Key_Filter(QWidget* field, int key_class, std::function<void()> on_enter = {});

}  // namespace brolvex
