// The transfer-port dialog "システム条件" of the main menu: the data-transfer
// port's line settings, ACK/NAK per transferred line and the wait between
// lines. OK stores into the settings; the close box stores nothing.
#pragma once

#include "core/Forms_gui.h"

namespace brolvex {

class frmSystem2 final : public Form_Dialog {
 public:
  explicit frmSystem2(QWidget* parent = nullptr);
  void Form_Load() override;
  void cmdOK_Click();
};

// Shows frmSystem2 modally (the main menu's Show_frmSystem2 row).
void Show_frmSystem2(QWidget* parent = nullptr);

// Installs the dialogs' rows at start: Close_CommM and Show_frmSystem2.
void Install_Link_Dialogs();

}  // namespace brolvex
