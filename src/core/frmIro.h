// The colour settings dialog "色の設定": the colours of the plan, of the
// stake-out and batter-board screens and of the route, and the recolouring of
// all CAD lines or all symbol lines of the open site at once. Each colour is
// a sample box whose back colour is the value; a click on it opens the
// colour chooser.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/Forms_gui.h"

namespace brolvex {

class frmIro final : public Form_Dialog {
 public:
  explicit frmIro(QWidget* parent = nullptr);
  void Form_Load() override;
  void Form_Activate() override;
  void TabStrip1_Click();
  void cmdOK_Click();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  // A click on a colour sample.
  void Sample_Click(QWidget* sample);

 private:
  void Disp_Colors();
  void Get_Colors();
  std::unique_ptr<Tab_Strip> tabs_;
};

void Show_frmIro(QWidget* parent = nullptr);

// Opens the colour chooser on the colour chosen last and puts the chosen
// colour into the control's back colour; a cancelled chooser leaves it.
void Pick_Back_Color(QWidget* control);

// The colour chooser: the chosen colour (&H00BBGGRR) or nothing when
// cancelled, starting from `initial`. Installed by tests; the default is
// Qt's colour dialog.
using Color_Chooser = std::function<std::optional<Long>(Long initial)>;
Color_Chooser Set_Color_Chooser(Color_Chooser chooser);

}  // namespace brolvex
