#include "platform/Window_gui.h"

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

}  // namespace brolvex
