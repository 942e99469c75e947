// The new-site dialog "新規現場": a name, a zone and a datum make a new, empty
// site folder with its management file, which is then the open site.
#pragma once

#include "core/Forms_gui.h"

namespace brolvex {

class frmGenbaNew final : public Form_Dialog {
 public:
  explicit frmGenbaNew(QWidget* parent = nullptr);
  void Form_Load() override;
  void Form_Activate() override;
  void cmdOK_Click();
  void cmdCancel_Click();
};

void Show_frmGenbaNew(QWidget* parent = nullptr);

}  // namespace brolvex
