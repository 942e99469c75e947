// The conditions dialog of the serial instruments: the total-station page
// ("ＴＳ条件"), the GPS page ("ＧＰＳ条件") and the level page ("レベル条件"),
// chosen by ConditionsPage (6, 7, 9) before it is shown. The TS page reads a
// model's parameter file when the model is chosen and writes it on OK. Every
// edit waits for OK: closing the window puts back the TS settings of the
// opening, so neither the model nor its parameter file changes.
#pragma once

#include <functional>
#include <memory>

#include "core/Forms_gui.h"
#include "core/Types.h"

namespace brolvex {

class frmDispCon final : public Form_Dialog {
 public:
  explicit frmDispCon(QWidget* parent = nullptr);
  void Form_Load() override;
  void Form_Activate() override;
  void Fill_Ts_Page();
  void Store_Ts_Page();
  void CobTS_Click();
  void cmdOK_Click();
  void cmdGts800_Click();
  void cmdLica_Click();

 protected:
  void done(int result) override;

 private:
  struct Ts_Snapshot;
  void Fill_Level_Page();
  void Fill_Gps_Page();
  void Select_Line_Settings(QString& baud, const QString& parity, const QString& data, const QString& stop);
  void Put_Check4(int top);
  // The chosen model's option boxes and button: their ticks from the
  // settings, or (`from_settings` false) as they stand.
  void Show_Model_Boxes(bool from_settings);
  Byte PinEnabledAtOpen = 0;
  std::shared_ptr<Ts_Snapshot> opening_;
};

// Shows frmDispCon modally on the page of ConditionsPage.
void Show_frmDispCon(QWidget* parent = nullptr);

}  // namespace brolvex
