// The save-as dialog "名前を付けて現場を保存": copies the open site's folder
// under a new name and saves the data in memory into the copy. The site that
// was open stays open.
#pragma once

#include "core/Forms_gui.h"

namespace brolvex {

class frmGenbaInput final : public Form_Dialog {
 public:
  explicit frmGenbaInput(QWidget* parent = nullptr);
  void Form_Load() override;
  void cmdOK_Click();
  void CmdCancel_Click();
};

void Show_frmGenbaInput(QWidget* parent = nullptr);

}  // namespace brolvex
