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
  // The window's place is that of its frame, shown or not yet shown, so a
  // window placed before it is first shown stays where it was put.
  const QPoint place = form->pos();
  const QSize size = form->size();
  form->setAttribute(Qt::WA_ShowWithoutActivating);
  form->setWindowFlag(Qt::WindowStaysOnTopHint, flag == 1);  // hides a shown window
  form->resize(size);
  form->move(place);
  form->show();
}

void Place_Top_Right_Of(QWidget* form, const QWidget* main) {
  if (!form || !main) return;
  const QRect inner = main->geometry(), outer = main->frameGeometry();
  const int border = inner.left() - outer.left();
  // A window's place is that of its frame.
  form->move(inner.right() + 1 - form->width() - 2 * border, inner.top());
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
