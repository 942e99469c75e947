// The local coordinate system dialog "任意座標系": the two points of the
// site's local grid in local ("任意") and public ("公共") coordinates. Its OK
// checks how well the two distances agree, takes the grid and writes the
// site management file; eight zeros switch the local grid off.
#pragma once

#include <QLineEdit>

#include "core/Forms_gui.h"

namespace brolvex {

class frmNini final : public Form_Dialog {
 public:
  // `genba`: the site dialog the form is centred on (none: not moved).
  explicit frmNini(const QWidget* genba = nullptr, QWidget* parent = nullptr);
  void Form_Load() override;
  void Form_Activate() override;
  void cmdOK_Click();

 private:
  const QWidget* genba_;
  QLineEdit* boxes_[8] = {};   // in the order of focus: txtLx1 ... txtKy2
};

// Shows frmNini modally over the site dialog `genba` (its owner), centred on it.
void Show_frmNini(QWidget* genba);
// Lets the site dialog's local-grid button show frmNini.
void Install_Local_Grid_Dialog();

}  // namespace brolvex
