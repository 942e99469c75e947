// The calculation conditions dialog "計算条件": which distances are reduced to
// the plane and with which values, how coordinates, side lengths and
// distances are rounded and shown, how traverse directions are taken and how
// triangle-division sides are rounded.
#pragma once

#include <memory>

#include "core/Forms_gui.h"

namespace brolvex {

class frmJkeisan final : public Form_Dialog {
 public:
  explicit frmJkeisan(QWidget* parent = nullptr);
  void Form_Load() override;
  void Form_Activate() override;
  void TabStrip1_Click();
  void OKButton_Click();

 private:
  void Disp_Keisan_Conditions();
  std::unique_ptr<Tab_Strip> tabs_;
};

void Show_frmJkeisan(QWidget* parent = nullptr);

}  // namespace brolvex
