// The tracking settings dialog of the motorised instruments: search ranges,
// the one-man instrument's prism constant and turn wait, the tracking mode
// per kind of work, and the non-prism search. Its controls and captions
// depend on the model family (Leica 6 and 27, SRX 25, Topcon 16 and 17, the
// one-man 15). OK stores into the settings; the close box stores nothing.
#pragma once

#include "core/Forms_gui.h"

namespace brolvex {

class frmGts800 final : public Form_Dialog {
 public:
  explicit frmGts800(QWidget* parent = nullptr);
  void Form_Load() override;
  void Cmd2_Click();
  void cmdOK_Click();

 private:
  void Set_Srx_Options();
  void Show(const char* name, bool on);
};

// Shows frmGts800 modally, centred over `over` (the conditions dialog).
void Show_frmGts800(QWidget* over = nullptr);

}  // namespace brolvex
