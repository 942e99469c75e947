// The screen that drives the instrument: the observation screen frmMain, the
// set-observation form frmTuikai or the cross-section form frmOudanMain. Every
// link routine is handed the host and reaches its controls by their names
// (Comm, Timer1, LblMax, cmdTouroku, CobTSSet, ...) through the one control
// adapter, and calls the host's own routines (Get_Rs232cTS2, Guide_Stake, ...)
// through it.
//
// A host gives the controls it has; a name it lacks gives a spare control
// held here, so the link can set it without asking which screen it talks to.
// The host's own routines do nothing unless the screen overrides them.
//
// The observation screen's whole interface, Main_Screen (core/Main_Screen.h),
// is an InstrumentHost with more facets.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "core/Screen_Control.h"
#include "core/Ts_Reading.h"
#include "core/Types.h"

namespace brolvex {

class SerialPort;

// The peer links of a screen: the second copy of the program over the LAN
// (Winsock1) and the GPS receiver over TCP (Winsock2).
// How long a copy waits for its partner's answer to a request before it
// takes the link for gone silent: twice the longest reply wait TS条件 offers
// (a set-up answered, then a reading) and ten seconds for the link itself.
inline constexpr int PartnerAnswerFuseMs = 2 * 60000 + 10000;

class Screen_Peer {
 public:
  virtual ~Screen_Peer() = default;
  // Sends a message (code, text) to the linked peer; nothing without a link.
  virtual void Send_Lan_Message(Byte code, const QString& text) { (void)code, (void)text; }
  virtual bool Winsock1_Connected() const { return false; }
  virtual void Close_Lan_Link() {}
  // At the prism, while the partner's copy at the instrument answers this
  // copy's request on the connection kept for it: that copy owns the
  // request's deadline (it knows its model and what the request takes, a
  // zero set and a reading together) and sends back the reading or its
  // time-out; this copy waits for either, up to PartnerAnswerFuseMs.
  virtual bool Awaits_Partner_Answer() const { return false; }
  // At the instrument, while a request of the partner's copy at the prism
  // is being carried out here: it cannot be (`cause`, TsEndPortLost ...),
  // and the partner is answered so at once instead of waiting for a reading
  // that will not come. Nothing when no request of the partner is owed.
  virtual void Answer_Owed_Request(int cause) { (void)cause; }
  // GpsSocketOpen and Close_Gps_Socket.
  virtual bool Gps_Socket_Open() const { return false; }
  virtual void Close_Gps_Socket() {}
};

class InstrumentHost {
 public:
  virtual ~InstrumentHost() = default;

  // ---- The port, the reply timer and the controls.
  virtual SerialPort& Comm() = 0;
  virtual Screen_Timer& Timer1() { return spare_timer_; }
  // The control of that name; a name the host lacks gives a spare one.
  virtual Screen_Control& Control(QStringView name) { return spares_.Get(name); }
  // The peer links; a host without them gives one that does nothing.
  virtual Screen_Peer& Peer() { return no_peer_; }

  // Shorthands of Control for the names the link uses most.
  Screen_Control& LblMax() { return Control(u"LblMax"); }              // "　測　定　中"
  Screen_Control& cmdTouroku() { return Control(u"cmdTouroku"); }      // "登録(F5)"
  Screen_Control& CmdTourokuTs() { return Control(u"CmdTourokuTs"); }  // "登録(F7)"
  Screen_Control& CobTSSet() { return Control(u"CobTSSet"); }          // measurement-mode list
  Screen_Control& txtSuihei() { return Control(u"txtSuihei"); }
  Screen_Control& txtVerti() { return Control(u"txtVerti"); }
  Screen_Control& txtKyori() { return Control(u"txtKyori"); }
  Screen_Control& txtFH() { return Control(u"txtFH"); }
  Screen_Control& txtIH() { return Control(u"txtIH"); }
  Screen_Control& txtKikai() { return Control(u"txtKikai"); }
  Screen_Control& txtBs() { return Control(u"txtBs"); }
  Screen_Control& txtTen() { return Control(u"txtTen"); }
  Screen_Control& txtdh() { return Control(u"txtdh"); }
  Screen_Control& TxtGRL() { return Control(u"TxtGRL"); }
  Screen_Control& TxtGBF() { return Control(u"TxtGBF"); }
  Screen_Control& TxtGUD() { return Control(u"TxtGUD"); }
  Screen_Control& ChkSenkei() { return Control(u"ChkSenkei"); }
  Screen_Control& CmdLvBs() { return Control(u"CmdLvBs"); }
  Screen_Control& CmdLvFs() { return Control(u"CmdLvFs"); }
  // Level buttons of the cross-section form.
  Screen_Control& CmdDLVBs() { return Control(u"CmdDLVBs"); }
  Screen_Control& CmdDLVFs() { return Control(u"CmdDLVFs"); }
  Screen_Control& cmdSetuzoku() { return Control(u"cmdSetuzoku"); }   // "接続(F6)"
  Screen_Control& CmdMemo() { return Control(u"CmdMemo"); }           // F8, "振向(F8)" for motorised models
  Screen_Control& LblPower() { return Control(u"LblPower"); }         // GPT800 power mode, radial traverse
  Screen_Control& LblPower2() { return Control(u"LblPower2"); }       // the same in stake-out
  Screen_Control& ChkMirror() { return Control(u"ChkMirror"); }       // mirror side of the jog
  // The pop-up list of stake-out modes under F6, placed in pixels; its click
  // runs Click_Stakeout_Mode (instruments/Mode_Lists.h).
  Screen_Control& ctlList1() { return Control(u"ctlList1"); }
  // Fits the drop-down height of a list to its entries.
  virtual void Set_Combo_Drop_Height(Screen_Control& list) { (void)list; }

  // ---- The host's measuring state handed to the reply dispatcher
  // (HostMeasureFlag of the observation screen; only model 27 reads it).
  virtual Byte HostMeasureFlag() const { return 0; }

  // ---- The host's own routines that the link calls.
  // The measurement handler: one complete reading. The observation screen
  // registers, guides or records by work mode (its Get_Rs232cTS2); the
  // cross-section form stores the texts and runs its measurement step.
  virtual void Get_Rs232cTS2(const Ts_Reading& reading) { (void)reading; }
  // The register buttons F5 and F7, as a remote key of the instrument presses them.
  virtual void cmdTouroku_Click() {}
  virtual void CmdTourokuTs_Click() {}
  // Stake-out and batter-board guidance, stake-out set-up, radial traverse.
  // The batter-board guidance with empty texts takes the GPS position
  // (GpsX, GpsY, GpsH) as the measured point.
  virtual void Guide_Stake(const Ts_Reading& reading, int flag, int flag2) { (void)reading, (void)flag, (void)flag2; }
  virtual void Guide_Batter_Measure(const Ts_Reading& reading) { (void)reading; }
  virtual void Set_Stake_Target(int no_redraw) { (void)no_redraw; }
  // What the receive router hands the host: the text of a GPS receiver on
  // the port, and the end of an ordinary reply's processing in a field mode
  // (a stake-out search may measure again).
  virtual void Receive_Gps_Text(const QByteArray& text) { (void)text; }
  virtual void Ts_Reply_Processed() {}
  virtual void Calc_Radial_Point(int flag) { (void)flag; }
  virtual void Calc_Radial_Point_Gpt800() {}

 protected:
  // The spare control of that name, for hosts that hold some controls plainly.
  Plain_Control& Spare(QStringView name) { return spares_.Get(name); }

 private:
  Plain_Controls spares_;
  Plain_Timer spare_timer_;
  Screen_Peer no_peer_;
};

}  // namespace brolvex
