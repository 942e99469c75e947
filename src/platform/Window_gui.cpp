#include "platform/Window_gui.h"

#include <QProxyStyle>
#include <algorithm>

#include "platform/Twips.h"

namespace brolvex {

void Place_Twips(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(Twips_To_Pixels(left), Twips_To_Pixels(top), Twips_To_Pixels(width),
                      Twips_To_Pixels(height));
}

void Center_Form(QWidget* form, const QWidget* reference) {
  const QSize ref = reference->frameGeometry().size();
  const QSize own = form->frameGeometry().size();
  form->move(std::max(0, (ref.width() - own.width()) / 2), std::max(0, (ref.height() - own.height()) / 2));
}

void Select_All_Text(QLineEdit* field) { field->setSelection(0, int(field->text().size())); }

void Set_Form_Topmost(int flag, QWidget* form) {
  const QRect geometry = form->geometry();
  form->setAttribute(Qt::WA_ShowWithoutActivating);
  form->setWindowFlag(Qt::WindowStaysOnTopHint, flag == 1);  // hides a shown window
  form->setGeometry(geometry);
  form->show();
}

namespace {

// Drops a combo box's list down as a list of the set number of rows, where
// the style would open it as a menu as tall as the screen.
class List_Drop_Down_Style final : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

void Set_Combo_Drop_Height(QComboBox* combo) {
  if (!combo) return;
  if (!combo->property("ListDropDown").toBool()) {
    auto* style = new List_Drop_Down_Style;
    style->setParent(combo);
    combo->setStyle(style);
    combo->setProperty("ListDropDown", true);
  }
  combo->setMaxVisibleItems(25);
}

}  // namespace brolvex
