// The point-name dialog "登録点名": confirms or changes the name under which a
// staked point is registered. The caller hands it "top of the plan (pixels),
// left of F5 (twips), proposed name," in DialogText; afterwards DialogText
// holds the chosen name, or is empty when the dialog was closed otherwise.
#pragma once

#include "core/Forms_gui.h"

class QLineEdit;

namespace brolvex {

class frmTenIn final : public Form_Dialog {
 public:
  explicit frmTenIn(QWidget* parent = nullptr);
  void Form_Load() override;
  void cmdOK_Click();

 private:
  QLineEdit* name_ = nullptr;
};

void Show_frmTenIn(QWidget* parent = nullptr);

}  // namespace brolvex
