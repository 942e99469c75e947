// The screen that drives the instrument: the observation screen frmMain, the
// set-observation form frmTuikai or the cross-section form frmOudanMain. Every
// link routine is handed the host and reaches its controls by their names
// (Comm, Timer1, LblMax, cmdTouroku, CobTSSet, ...), and calls the host's own
// routines (Get_Rs232cTS2, Guide_Stake, ...) through it.
//
// A host gives the controls it has; a control it lacks is a spare one held
// here, so the link can set it without asking which screen it talks to. The
// host's own routines do nothing unless the screen overrides them.
#pragma once

#include <QString>
#include <QStringList>

#include "core/Types.h"

namespace brolvex {

class SerialPort;

// A label, button, text box or check box of a host, as far as the link uses it.
class Host_Control {
 public:
  virtual ~Host_Control() = default;
  virtual QString Text() const = 0;     // caption of a label or button, text of a box
  virtual void Set_Text(const QString& text) = 0;
  virtual bool Enabled() const = 0;
  virtual void Set_Enabled(bool on) = 0;
  virtual bool Visible() const = 0;
  virtual void Set_Visible(bool on) = 0;
  virtual int Value() const = 0;        // a check box: 1 ticked, 0 not
  // Focus, back colour (&HBBGGRR as the screens write it) and place in
  // twips; a control that has none of these ignores them.
  virtual void Set_Focus() {}
  virtual void Set_Value(int v) { (void)v; }  // ticks (1) or clears (0) a check box
  virtual void Set_BackColor(Long bgr) { (void)bgr; }
  virtual Long BackColor() const { return -1; }
  virtual int Left() const { return 0; }
  virtual int Top() const { return 0; }
  virtual int Width() const { return 0; }
  virtual int Height() const { return 0; }
  virtual void Set_Width(int twips) { (void)twips; }
};

// A drop-down list (CobTSSet): its entries and the selected one (-1 none).
class Host_List {
 public:
  virtual ~Host_List() = default;
  virtual int ListIndex() const = 0;
  virtual void Set_ListIndex(int index) = 0;
  virtual int ListCount() const = 0;
  virtual QString List(int index) const = 0;
  virtual void Clear() = 0;
  virtual void AddItem(const QString& text) = 0;
  virtual bool Visible() const = 0;
  virtual void Set_Visible(bool on) = 0;
  // Size and place: twips for a combo box of the form (CobTSSet), pixels
  // for the pop-up list ctlList1 that the screen adds at run time.
  virtual int Width() const = 0;
  virtual void Set_Width(int w) = 0;
  virtual int Height() const = 0;
  virtual void Set_Height(int h) = 0;
  virtual void Move(int left, int top, int width) = 0;
};

// The reply timer Timer1: the host calls Check_Ts_Timeout on each tick.
class Host_Timer {
 public:
  virtual ~Host_Timer() = default;
  virtual bool Enabled() const = 0;
  virtual void Set_Enabled(bool on) = 0;
  virtual int Interval() const = 0;     // ms
  virtual void Set_Interval(int ms) = 0;
};

// Controls that only hold their state: a host's spare controls, and the
// controls of test hosts.
class Plain_Control final : public Host_Control {
 public:
  QString text;
  bool enabled = true, visible = true;
  int value = 0;
  int focus_count = 0;
  Long back_color = -1;
  int left = 0, top = 0, width = 0, height = 0;
  QString Text() const override { return text; }
  void Set_Text(const QString& t) override { text = t; }
  bool Enabled() const override { return enabled; }
  void Set_Enabled(bool on) override { enabled = on; }
  bool Visible() const override { return visible; }
  void Set_Visible(bool on) override { visible = on; }
  int Value() const override { return value; }
  void Set_Focus() override { ++focus_count; }
  void Set_Value(int v) override { value = v; }
  void Set_BackColor(Long bgr) override { back_color = bgr; }
  Long BackColor() const override { return back_color; }
  int Left() const override { return left; }
  int Top() const override { return top; }
  int Width() const override { return width; }
  int Height() const override { return height; }
  void Set_Width(int twips) override { width = twips; }
};

class Plain_List final : public Host_List {
 public:
  QStringList items;
  int index = -1;
  int ListIndex() const override { return index; }
  void Set_ListIndex(int i) override { index = i; }
  int ListCount() const override { return static_cast<int>(items.size()); }
  QString List(int i) const override { return i >= 0 && i < items.size() ? items[i] : QString(); }
  bool visible = true;
  int left = 0, top = 0, width = 0, height = 0;
  void Clear() override {
    items.clear();
    index = -1;
  }
  void AddItem(const QString& text) override { items << text; }
  bool Visible() const override { return visible; }
  void Set_Visible(bool on) override { visible = on; }
  int Width() const override { return width; }
  void Set_Width(int w) override { width = w; }
  int Height() const override { return height; }
  void Set_Height(int h) override { height = h; }
  void Move(int l, int t, int w) override {
    left = l;
    top = t;
    width = w;
  }
};

class Plain_Timer final : public Host_Timer {
 public:
  bool enabled = false;
  int interval = 1000;
  bool Enabled() const override { return enabled; }
  void Set_Enabled(bool on) override { enabled = on; }
  int Interval() const override { return interval; }
  void Set_Interval(int ms) override { interval = ms; }
};

class InstrumentHost {
 public:
  virtual ~InstrumentHost() = default;

  // ---- Controls every host has.
  virtual SerialPort& Comm() = 0;
  virtual Host_Timer& Timer1() { return spare_timer_; }
  virtual Host_Control& LblMax() { return spare_[0]; }        // "　測　定　中"
  virtual Host_Control& cmdTouroku() { return spare_[1]; }    // "登録(F5)"
  virtual Host_Control& CmdTourokuTs() { return spare_[2]; }  // "登録(F7)"
  virtual Host_List& CobTSSet() { return spare_list_; }       // measurement-mode list

  // ---- Controls of the observation screen (other hosts give spares).
  virtual Host_Control& txtSuihei() { return spare_[3]; }
  virtual Host_Control& txtVerti() { return spare_[4]; }
  virtual Host_Control& txtKyori() { return spare_[5]; }
  virtual Host_Control& txtFH() { return spare_[6]; }
  virtual Host_Control& txtIH() { return spare_[7]; }
  virtual Host_Control& txtKikai() { return spare_[8]; }
  virtual Host_Control& txtBs() { return spare_[9]; }
  virtual Host_Control& txtTen() { return spare_[10]; }
  virtual Host_Control& txtdh() { return spare_[11]; }
  virtual Host_Control& TxtGRL() { return spare_[12]; }
  virtual Host_Control& TxtGBF() { return spare_[13]; }
  virtual Host_Control& TxtGUD() { return spare_[14]; }
  virtual Host_Control& ChkSenkei() { return spare_[15]; }
  virtual Host_Control& CmdLvBs() { return spare_[16]; }
  virtual Host_Control& CmdLvFs() { return spare_[17]; }
  // ---- Level buttons of the cross-section form.
  virtual Host_Control& CmdDLVBs() { return spare_[18]; }
  virtual Host_Control& CmdDLVFs() { return spare_[19]; }
  // ---- Function buttons and labels of the observation screen.
  virtual Host_Control& cmdSetuzoku() { return spare_[20]; }  // "接続(F6)"
  virtual Host_Control& CmdMemo() { return spare_[21]; }      // F8, "振向(F8)" for motorised models
  virtual Host_Control& LblPower() { return spare_[22]; }     // GPT800 power mode, radial traverse
  virtual Host_Control& LblPower2() { return spare_[23]; }    // the same in stake-out
  virtual Host_Control& ChkMirror() { return spare_[24]; }    // mirror side of the jog
  // The pop-up list of stake-out modes under F6; its click runs
  // Click_Stakeout_Mode (instruments/Mode_Lists.h).
  virtual Host_List& ctlList1() { return spare_popup_; }
  // Fits the drop-down height of a list to its entries.
  virtual void Set_Combo_Drop_Height(Host_List& list) { (void)list; }

  // ---- The host's measuring state handed to the reply dispatcher
  // (HostMeasureFlag of the observation screen; only model 27 reads it).
  virtual Byte HostMeasureFlag() const { return 0; }

  // ---- The host's own routines that the link calls.
  // The measurement handler: one complete reading. The observation screen
  // registers, guides or records by work mode (its Get_Rs232cTS2); the
  // cross-section form stores the texts and runs its measurement step.
  virtual void Get_Rs232cTS2(const QString& horizontal, const QString& vertical, const QString& distance) {
    (void)horizontal, (void)vertical, (void)distance;
  }
  // The register buttons F5 and F7, as a remote key of the instrument presses them.
  virtual void cmdTouroku_Click() {}
  virtual void CmdTourokuTs_Click() {}
  // Stake-out and batter-board guidance, stake-out set-up, radial traverse.
  virtual void Guide_Stake(const QString& horizontal, const QString& vertical, const QString& distance,
                           int flag, int flag2) {
    (void)horizontal, (void)vertical, (void)distance, (void)flag, (void)flag2;
  }
  virtual void Guide_Batter_Measure(const QString& horizontal, const QString& vertical,
                                    const QString& distance) {
    (void)horizontal, (void)vertical, (void)distance;
  }
  virtual void Set_Stake_Target(int no_redraw) { (void)no_redraw; }
  virtual void Calc_Radial_Point(int flag) { (void)flag; }
  virtual void Calc_Radial_Point_Gpt800() {}
  // The peer link over the LAN (Winsock1).
  virtual void Send_Lan_Message(Byte code, const QString& text) { (void)code, (void)text; }
  virtual bool Winsock1_Connected() const { return false; }
  virtual void Close_Lan_Link() {}
  // The GPS receiver over TCP (Winsock2): GpsSocketOpen, Close_Gps_Socket.
  virtual bool Gps_Socket_Open() const { return false; }
  virtual void Close_Gps_Socket() {}

 private:
  Plain_Control spare_[25];
  Plain_List spare_list_;
  Plain_List spare_popup_;
  Plain_Timer spare_timer_;
};

}  // namespace brolvex
