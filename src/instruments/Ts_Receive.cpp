/*
 * Takes what arrives on the instrument's port, picks its consumer by work mode and model, and
 * turns total-station bytes into readings. On_Ts_Comm reads the port and Route_Ts_Text hands the
 * text on as Route_Received_Text decides. Assemble_Ts_Reply collects the pieces in CommRxBuffer,
 * which keeps an unfinished reply between calls, and parses once Find_Ts_Terminator sees an end.
 * The line cutters serve callers that take single CR LF lines instead.
 */
#include "instruments/Ts_Receive.h"

#include <algorithm>

#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/InstrumentHost.h"
#include "core/Services.h"
#include "core/Work_Modes.h"
#include "instruments/Gpt800_OneMan.h"
#include "instruments/Link_State.h"
#include "instruments/Srx.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "platform/SerialPort.h"

namespace brolvex {
int Find_Ts_Terminator(const QByteArray& buffer) {
  const Ts_Family& family = *Current_Ts_Model().family;
  if (family.waits_5600dr_marker) {
    // The search for CR LF starts at the marker, so the ends of earlier lines do not count: with
    // "9=" awaited, "0\r\n9=12\r\n" gives 7, not 1.
    const qsizetype marker = buffer.indexOf(TsPendingCommand == 4 ? "8=" : "9=");
    if (marker < 0) return -1;
    return static_cast<int>(buffer.indexOf("\r\n", marker));
  }
  // CR LF wins even when an ETX or a lone CR stands before it; the family's other terminator
  // counts only while the buffer holds no CR LF.
  const qsizetype crlf = buffer.indexOf("\r\n");
  if (crlf >= 0) return static_cast<int>(crlf);
  if (family.terminator == Ts_Terminator::Cr_Lf_Or_Etx) return static_cast<int>(buffer.indexOf('\x03'));
  if (family.terminator == Ts_Terminator::Cr_Lf_Or_Cr) return static_cast<int>(buffer.indexOf('\r'));
  return -1;
}

// For the Topcon motor protocols an ETX takes precedence over CR LF, the reverse of
// Find_Ts_Terminator, which decides when there is no ETX.
int Find_Ts_Frame_End(const QByteArray& buffer) {
  if (Is_Topcon_Motor(Current_Ts_Model().motor)) {
    const qsizetype etx = buffer.indexOf('\x03');
    if (etx >= 0) return static_cast<int>(etx);
  }
  return Find_Ts_Terminator(buffer);
}

// Cuts the first line off the front: "AB\r\nCD" gives "AB", or "AB\r\n" with with_end, and leaves
// "CD". Without a CR LF it returns false and changes neither argument.
bool Cut_Crlf_Line(QByteArray& buffer, QByteArray& line, bool with_end) {
  const qsizetype crlf = buffer.indexOf("\r\n");
  if (crlf < 0) return false;
  line = buffer.left(with_end ? crlf + 2 : crlf);
  buffer.remove(0, crlf + 2);
  return true;
}

bool Drop_Crlf_Line(QByteArray& buffer) {
  QByteArray line;
  return Cut_Crlf_Line(buffer, line, false);
}

bool Cut_Crlf_Reply(QByteArray& line, bool with_terminator) {
  return Cut_Crlf_Line(CommRxBuffer, line, with_terminator);
}

// The order of the tests matters: SRX tracking is decided before the work mode's own receiver, and
// outside field modes its text is dropped rather than parsed as a reply.
Receive_Route Route_Received_Text(Integer mode, Byte model, Byte track_mode, Byte batter_rtk) {
  const Ts_Model_Row& row = Ts_Model_Of(model);
  const Work_Mode_Row& traits = Work_Mode_Traits(mode);
  const bool field = traits.Has(Mode_Trait::Field);
  if (row.mode_choice == Ts_Mode_Choice::Srx && track_mode == 2)
    return field ? Receive_Route::Srx_Tracking : Receive_Route::Drop;
  if (field) {
    // Batter boards with RTK take fixes without the GPS panel.
    if (mode == ModeBatter && batter_rtk == 1) return Receive_Route::Nmea;
    if (row.family->own_receive) return Receive_Route::Gpt800;
    return Receive_Route::Ts_Reply;
  }
  switch (traits.receive) {
    case Mode_Receive::Ts: return Receive_Route::Ts_Reply;
    case Mode_Receive::Level: return Receive_Route::Level;
    case Mode_Receive::None: return Receive_Route::Drop;
    case Mode_Receive::Gps: break;
  }
  return Receive_Route::Nmea;
}

void Route_Ts_Text(InstrumentHost& host, const QByteArray& text) {
  const bool field = Current_Work_Mode().Has(Mode_Trait::Field);
  switch (Route_Received_Text(WorkMode, TsModel, TsTrackMode, BatterUseRtk)) {
    case Receive_Route::Srx_Tracking:
      Parse_Srx_Tracking_Reply(host, text);
      ReplyAction = 2;
      break;
    case Receive_Route::Gpt800: Receive_Gpt800_Data(host, text); break;
    case Receive_Route::Ts_Reply:
      // Cleared before the assembly, while Ts_Reply_Processed follows it on every receive in a
      // field mode, even if no reply was complete yet.
      if (field) StakeShotPending = 0;
      Assemble_Ts_Reply(host, text);
      if (field) host.Ts_Reply_Processed();
      break;
    case Receive_Route::Nmea: host.Receive_Gps_Text(text); break;
    case Receive_Route::Level: Services().Set_Level_Reading(QString::fromLatin1(text)); break;
    case Receive_Route::Drop: break;
  }
}

void On_Ts_Comm(InstrumentHost& host) {
  SerialPort& comm = host.Comm();
  // A lost device is handled before the open test, which would otherwise return without reporting
  // the loss.
  if (comm.Device_Lost()) {
    Take_Ts_Port_Lost(host);
    return;
  }
  if (!comm.PortOpen()) return;
  Route_Ts_Text(host, comm.Input());
}

void Assemble_Ts_Reply(InstrumentHost& host, const QByteArray& received) {
  CommRxBuffer += received;
  // Over the cap the oldest bytes go, so the newest, which may hold the coming terminator, stay.
  if (CommRxBuffer.size() > Rx_Buffer_Cap) CommRxBuffer.remove(0, CommRxBuffer.size() - Rx_Buffer_Cap);
  const Byte model = Ts_Model_Code();
  // One receive may bring several replies; the loop runs until no terminator is left or a branch
  // returns.
  for (;;) {
    const int end = Find_Ts_Terminator(CommRxBuffer);
    if (end < 0) return;
    if (CommRxBuffer.contains("NO CARRIER")) {
      CommRxBuffer.clear();
      PinCarrierLost = 1;
      TsRequestState = 0;
      return;
    }
    PinCarrierLost = 0;
    const bool sending_stake_values = BtSendStakeInfo == 1 || (PinEnabled == 1 && CommLinkKind == 1);
    if (sending_stake_values && CommRxBuffer.contains("^\r")) {
      PlayBeep(34);
      CommRxBuffer.clear();
      TsRequestState = 0;
      return;
    }
    if (Is_Ts_Group(model, Group_Remote_Keys)) {
      if (CommRxBuffer.contains("*RCA")) {
        // Emptied before the click handler runs, so the key line cannot be found again on the next
        // receive.
        CommRxBuffer.clear();
        host.cmdTouroku_Click();
        return;
      }
      if (CommRxBuffer.contains("*RCB")) {
        CommRxBuffer.clear();
        host.CmdTourokuTs_Click();
        return;
      }
    }
    const qsizetype before = CommRxBuffer.size();
    const Ts_Reading reading = Parse_Ts_Reply(host, CommRxBuffer, end, host.HostMeasureFlag());
    // Result 0 ends the pass here: bytes the parser left behind wait for the next receive.
    if (reading.result == 0) {
      if (BacksightDone == 1) host.cmdTouroku().Set_Enabled(true);
      TsRequestState = 0;
      return;
    }
    TsRequestState = 0;
    // Flag 0 hands the reading on, after the timer is stopped; with another flag only the button
    // is given back, once the backsight is done.
    if (reading.flag == 0) {
      if (TsNoContinuousMeasure != 1) host.Comm().Set_RThreshold(0);
      host.LblMax().Set_Visible(false);
      host.Timer1().Set_Enabled(false);
      host.Get_Rs232cTS2(reading);
    } else if (BacksightDone == 1) {
      host.cmdTouroku().Set_Enabled(true);
    }
    // A parser that took nothing would be asked again for ever: the reply is used up.
    if (before > 0 && CommRxBuffer.size() >= before) {
      // Removes through the terminator, with the LF after a CR: for "12\r\n" end is 2, through
      // goes from 3 to 4, and all four bytes go. After an ETX it is usually just the one byte.
      qsizetype through = end + 1;
      if (through < CommRxBuffer.size() && CommRxBuffer[through] == '\n') ++through;
      CommRxBuffer.remove(0, std::min(through, CommRxBuffer.size()));
    }
  }
}

}  // namespace brolvex
