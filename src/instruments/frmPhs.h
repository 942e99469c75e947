// The P-in dialog "P-inシステム": the card's port and model, the partner's
// handset number and two flags; and, in a frame kept hidden, the set-up of a
// serial PHS adapter. OK stores into the settings; the close box stores nothing.
#pragma once

#include "core/Forms_gui.h"
#include "platform/SerialPort.h"

namespace brolvex {

class frmPhs final : public Form_Dialog {
 public:
  explicit frmPhs(QWidget* parent = nullptr);
  ~frmPhs() override;
  void Form_Load() override;
  void cmdOK_Click();
  void Command1_Click();
  SerialPort& Comm1() { return comm1_; }

 protected:
  void done(int result) override;

 private:
  SerialPort comm1_;
};

// Shows frmPhs modally, centred over `over` (the conditions dialog).
void Show_frmPhs(QWidget* over = nullptr);

}  // namespace brolvex
