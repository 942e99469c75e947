// The turn and search panel: jog, turn to an angle, search and lock,
// tracking, guide light and laser pointer of the motorised instruments
// (Topcon 16 and 17, SRX 25, TPS1200 27, TPS1100 6). The form binds its
// controls to the panel logic of Search_Panel.h and lays itself out by the
// model's family when it loads.
//
// Control arrays are named with the index in brackets, as the other forms
// do: CmdJog(0)..CmdJog(3) ("←", "→", "↓", "↑"), Option1(0) and Option1(1),
// Option2(0)..Option2(2).
#pragma once

#include "core/Forms_gui.h"
#include "core/Widget_Control_gui.h"
#include "instruments/Search_Panel.h"

class QScrollBar;

namespace brolvex {

class InstrumentHost;

class frmSerch final : public Form_Dialog, public Search_Form {
 public:
  explicit frmSerch(InstrumentHost& host, QWidget* parent = nullptr);
  ~frmSerch() override;
  void Form_Load() override;

  // "終了": keeps the jog speed and closes, unless a search or stop runs.
  void cmdOK_Click();
  // The TPS1200 reply handling reports a lock while the panel is shown.
  void cmdOK_Click1200() { panel_.cmdOK_Click1200(); }
  // The close box (and Esc): closes without keeping the speed; refused while busy.
  void reject() override;
  Panel_Search& Panel() { return panel_; }
  const Jog_Control& Jog() const { return jog_; }

  // ---- Search_Form
  Screen_Control& Control(QStringView name) override;
  void Close_Panel() override { cmdOK_Click(); }
  void Resend_Laser_Pointer() override;
  bool Jog_Running() const override { return Jog_Lit(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // While shown, the panel is the one a TPS1200 lock is reported to.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QWidget* Named(const char* name) const;
  void Show(const char* name, bool on);
  void Move_Top(const char* name, int top_twips);
  void Layout_For_Family();
  void Show_Absolute_Page(bool absolute);
  void Label4_Click();
  void Label3_Click();
  void Jog_Start(int direction);
  void Jog_Stop();
  void Set_Jog_Colour(int direction, bool running);
  bool Jog_Lit() const;
  bool Form_KeyDown(int key);
  bool Form_KeyUp();
  void HScroll2_Change(bool committed);
  void Scroll_Event(QScrollBar* bar, int axis);
  // The write-backs of every unload; false (sound 2) while busy.
  bool Form_Unload();
  void Check5_Click();
  void Check6_Click();
  void Sync_Search_Boxes();

  InstrumentHost& host_;
  Panel_Search panel_;
  Jog_Control jog_;
  Integer ArrowKeyHeld = 0;
  int scroll_press_value_[2] = {0, 0};
  Widget_Controls controls_{this};
  std::unique_ptr<Screen_Control> option2_;
};

// Opens the panel modally on the host's port. The caller has checked the
// model and opened the port.
void Show_frmSerch(InstrumentHost& host);

}  // namespace brolvex
