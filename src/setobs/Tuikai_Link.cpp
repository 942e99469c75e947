/*
 * Turns the bytes of the serial link into finished sights. Text is added to CommRxBuffer, which
 * outlives the call, so a reply split over several receipts is parsed once its end has arrived.
 * The parsed texts go into the dialog's boxes, and TsRegisterMode decides whether the sight is
 * registered at once. Between calls, SecondDistanceAsked and TsReplyCount tell a first reply from
 * a second.
 */
#include "setobs/Tuikai_Link.h"

#include "core/Sound.h"
#include "core/State.h"
#include "instruments/Angle_Set.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Models.h"
#include "instruments/Ts_Receive.h"
#include "platform/SerialPort.h"
#include "setobs/Tuikai_Progress.h"
#include "setobs/Tuikai_Voice.h"

namespace brolvex {
namespace {

// The end of the first reply in the buffer: the motorised Topcon models end
// theirs at ETX even after a CR LF inside the frame.
int Reply_End(const Ts_Model_Row& model) {
  if (Is_Topcon_Motor(model.motor)) {
    const qsizetype etx = CommRxBuffer.indexOf('\x03');
    if (etx >= 0) return int(etx);
  }
  return Find_Ts_Terminator(CommRxBuffer);
}

}  // namespace

void Tuikai_Link_Host::Advance_Set(Byte flag) { Update_Set_Items(State(), flag); }

bool Get_Rs232c_Tuikai(Tuikai_Link_Host& host, const QByteArray& received) {
  CommRxBuffer += received;
  // Drops the oldest bytes, so the newest text survives when the buffer overflows.
  if (CommRxBuffer.size() > Rx_Buffer_Cap) CommRxBuffer.remove(0, CommRxBuffer.size() - Rx_Buffer_Cap);
  Tuikai_State& s = host.State();
  if (s.ReceiveRunning) return false;
  // The destructor clears the flag on every way out, including the early returns below; a flag
  // left set would block all later receipts.
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } running(s.ReceiveRunning);

  const Ts_Model_Row& model = Current_Ts_Model();
  const Tuikai_Reply_Kind kind = model.family->tuikai_reply;
  bool result = false, registered = false, prompted = false;
  int state = 0;  // 0 nothing yet, 1 the last reply failed, 2 a reading was accepted

  if (model.family->waits_5600dr_marker) {
    // Until the marker and a CR LF after it have arrived, the text stays in the buffer for the
    // next call. The search starts two characters on, behind the marker itself.
    const qsizetype marker = CommRxBuffer.indexOf(TsPendingCommand == 4 ? "8=" : "9=");
    if (marker < 0 || CommRxBuffer.indexOf("\r\n", marker + 2) < 0) return false;
  }
  auto register_sight = [&] {
    PlayBeep_Note(24, 1);
    prompted = true;
    host.Touroku_Kansoku();
    registered = true;
    s.TsRegisterMode = 0;
  };

  // Runs until no reply end is left. After a parse nothing here cuts the reply out, so the family
  // parser has to take it from the buffer or the loop would not end.
  for (;;) {
    const int end = Reply_End(model);
    if (end < 0) break;
    if (CommRxBuffer.contains("NO CARRIER")) {
      CommRxBuffer.clear();
      PinCarrierLost = 1;
      return result;
    }
    PinCarrierLost = 0;
    if (PinEnabled == 1 && CommRxBuffer == "^\r\n") {
      PlayBeep(34);
      CommRxBuffer.clear();
      TsRequestState = 0;
      return result;
    }
    // A reply after the dialog's request has ended without it (timed out)
    // is no reading of the next request: it is dropped unread and
    // unanswered, as at the observation screen.
    if (TsReplyLate == 1) {
      CommRxBuffer.clear();
      return result;
    }
    QString h, v, d;
    auto parse = [&] {
      const Ts_Reading reading = model.family->parse(host, CommRxBuffer, end);
      h = reading.horizontal_text, v = reading.vertical_text, d = reading.distance_text;
      return reading.result;
    };
    switch (kind) {
      case Tuikai_Reply_Kind::Sokkia:
        // A short line is no reading: only it is dropped, what follows stays.
        if (end < Sokkia_Min_Reply - 2) {
          // Adding the two terminator characters to end gives the line's length: end 22 means 24
          // characters and is dropped, end 23 means 25 and is parsed.
          CommRxBuffer.remove(0, end + 2);
          continue;
        }
        [[fallthrough]];
      case Tuikai_Reply_Kind::Topcon:
        state = parse() != 0 ? 0 : 1;
        break;
      case Tuikai_Reply_Kind::Shared_Texts: {
        const bool ok = parse() != 0;
        state = ok || TsPendingCommand == 0 ? 0 : 1;
        h = TsHorizontalText, v = TsVerticalText, d = TsSlopeDistText;
        break;
      }
      case Tuikai_Reply_Kind::Dr5600:
        state = parse() != 0 ? 0 : 1;
        h = TsHorizontalText, v = TsVerticalText, d = TsSlopeDistText;
        break;
      case Tuikai_Reply_Kind::Leica_Gsi: {
        const Integer r = parse();
        if (r == 0) state = 1;
        if (r == 2) return result;
        break;
      }
      case Tuikai_Reply_Kind::Pentax_Wild:
        if (parse() == 0) state = 1;
        break;
      case Tuikai_Reply_Kind::None:
        host.Enable_Measure_Buttons(true);
        return result;
    }
    if (state == 1) {
      // After a failed reply in automatic mode the buttons come back only in set 1 on face 0; in
      // the other half sets they keep their state.
      if (!host.Is_Automatic_Mode() || (s.SetNo == 1 && s.FaceNo == 0)) host.Enable_Measure_Buttons(true);
      continue;
    }
    host.Comm().Set_RThreshold(0);
    state = 2;
    PlayBeep_Note(1, 0);
    if (s.NoDistanceThisSight == 1) d.clear();
    // A second reply fills the second distance alone; the angles stay as the first one gave them.
    if (TsReplyCount == 2) {
      host.Control(u"txtKyori2").Set_Text(d);
      result = true;
      if (s.TsRegisterMode <= 1) register_sight();
    } else {
      host.txtSuihei().Set_Text(h);
      host.txtVerti().Set_Text(v);
      host.Control(u"txtKyori1").Set_Text(d);
      // With a distance count of 0.5 the first reply completes the sight; from 1 on a second
      // distance is due unless distances are off.
      const bool second_follows = s.DSetCount >= 1 && s.NoDistanceFromNow != 1 && s.NoDistanceThisSight != 1;
      if (!second_follows) {
        if (s.TsRegisterMode <= 1) register_sight();
        result = true;
        if (!prompted && (s.DirectionCount == 0 || s.NoDistanceThisSight == 1)) {
          PlayBeep_Note(24, 1);
          prompted = true;
        }
      }
    }
    host.Enable_Measure_Buttons(true);
    s.ReplyWaiting = 0;
  }
  if (state == 2) {
    if (s.DSetCount < 1 || s.NoDistanceFromNow == 1) {
      if (!registered && !prompted) PlayBeep_Note(24, 1);
    } else if (s.SecondDistanceAsked == 0 && s.NoDistanceThisSight == 0 && TsReplyCount == 1) {
      // Set before the request, so the same sight does not ask for another distance.
      s.SecondDistanceAsked = 1;
      host.Request_Tuikai_Measurement();
    } else if (TsReplyCount == 2) {
      if (!registered && !prompted) PlayBeep_Note(24, 1);
    }
  }
  return result;
}

void Send_Comm_Output(SerialPort& comm, const QByteArray& text) {
  if (comm.PortOpen()) comm.Output(text);
}

Ts_Circle_Set Set_Ts_Suihei(InstrumentHost& host, const QString& signed_text, const QString& dotted,
                            const QString& digits) {
  return Send_Ts_Circle_Set(host, host.Comm(), {signed_text, dotted, digits});
}

}  // namespace brolvex
