// The observation conditions dialog "観測条件": what radial traverse and
// stake-out do and show, voice navigation, the name of registered staked
// points, the stake-out angle unit, boundary-point measuring, the floating
// buttons of the observation screen with their colours, and the measuring
// mode the F9 key selects in radial traverse and in stake-out.
#pragma once

#include <memory>

#include "core/Forms_gui.h"

namespace brolvex {

class frmJkansoku final : public Form_Dialog {
 public:
  explicit frmJkansoku(QWidget* parent = nullptr);
  void Form_Load() override;
  void Form_Activate() override;
  void TabStrip1_Click();
  void Combo1_Click();
  void Combo2_Click();
  void OKButton_Click();
  // A click on a button-colour box.
  void Sample_Click(QWidget* sample);

 private:
  void Disp_Kansoku_Conditions();
  std::unique_ptr<Tab_Strip> tabs_;
  bool combo_clicks_on_ = true;
};

void Show_frmJkansoku(QWidget* parent = nullptr);

// The measuring modes of an instrument model for the F9 lists.
QStringList Measure_Mode_List(int model);
// Fills the combo box with the list of TsModel and selects item 3.
void Set_Measure_Mode_List(QComboBox* combo);
// The F9 caption of a mode item: its last 2 characters when it holds a
// double-byte character, else its last 4.
QString F9_Caption(const QString& item);

}  // namespace brolvex
