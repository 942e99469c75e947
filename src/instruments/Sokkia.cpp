#include "instruments/Sokkia.h"

#include <QList>

#include "core/Text.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/InstrumentHost.h"
#include "instruments/Link_State.h"
#include "instruments/Srx.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

const QByteArray Dc2_Line("\x12\r\n");

// Index of the continuous mode "連続" in the mode list.
constexpr int Continuous_Mode = 5;

// A reply reduced to the text its layout reads, and where its three pieces are.
struct Layout {
  QByteArray kept;
  bool blanks;             // blank-separated pieces, else comma-separated
  int h_piece, v_piece, d_piece;  // 0-based
};

Layout Choose_Layout(const QByteArray& reply) {
  const qsizetype ea_blank = reply.indexOf("Ea ");
  if (ea_blank >= 0) return {reply.mid(ea_blank), false, 6, 5, 4};
  const qsizetype ea_comma = reply.indexOf("Ea,");
  if (ea_comma >= 0 && ea_comma < 5) return {reply.mid(ea_comma), false, 7, 6, 5};
  if (ea_comma >= 5) return {reply.mid(ea_comma - 5), false, 8, 7, 6};
  return {reply.right(28), true, 2, 1, 0};
}

QString Piece(const QList<QByteArray>& pieces, int index, bool blanks, bool cut_at_cr) {
  if (index >= pieces.size()) return QString();
  QByteArray p = pieces[index];
  if (blanks) p = p.right(7);
  if (cut_at_cr) {
    const qsizetype cr = p.indexOf('\r');
    if (cr >= 0) p.truncate(cr);
  }
  return From_Cp932(p.trimmed());
}

bool Is_Bad_Field(const QString& text) { return text.isEmpty() || text.contains(QLatin1Char('E')); }

}  // namespace

Integer Check_Sokkia_Checksum(const QByteArray& text) {
  if (TsChecksumOn != 1) return 0;
  const qsizetype cr = text.indexOf("\r\n");
  if (cr < 0) return -1;
  if (cr < 2) return -1;
  return text.mid(cr - 2, 2) == Byte_Sum_Hex(text.left(cr - 2)) ? 0 : -1;
}

Ts_Reading Parse_Sokkia_Reply(InstrumentHost& host, QByteArray& rx, int end) {
  SerialPort& comm = host.Comm();
  host.Timer1().Set_Enabled(false);
  const QByteArray reply = rx.left(end + 2);
  rx.remove(0, end + 2);
  const Layout layout = Choose_Layout(reply);
  const QString shown = From_Cp932(layout.kept);

  bool rejected = false;
  if (Check_Sokkia_Checksum(layout.kept) != 0) {
    Show_Message(QStringLiteral("チェックサムエラー =") + shown);
    rejected = true;
  } else {
    if (host.CobTSSet().ListIndex() == Continuous_Mode && DistReadingsTaken + 1 < Dist_Reading_Count()) {
      // The instrument keeps measuring: wait for the next reading of the
      // sight. What follows the reply stays in the buffer, since the next
      // reading may already be there, whole or in part.
      TsSendTime = Tick_Ms();
      host.Timer1().Set_Enabled(true);
    } else {
      // The sight is complete: whatever else came with the reply is dropped,
      // so that it cannot be taken as a further reading.
      rx.clear();
      comm.Output(Dc2_Line);
      host.LblMax().Set_Visible(false);
    }
    const QList<QByteArray> pieces = layout.kept.split(layout.blanks ? ' ' : ',');
    QString h = Piece(pieces, layout.h_piece, layout.blanks, !layout.blanks);
    QString v = Piece(pieces, layout.v_piece, layout.blanks, false);
    QString d = Piece(pieces, layout.d_piece, layout.blanks, false);
    // A missing piece counts as an empty field, so a short reply is rejected
    // like one with an empty field instead of being taken half.
    if (Is_Bad_Field(h)) {
      Show_Message(QStringLiteral("水平角の測定データエラー =") + shown);
      rejected = true;
    } else if (layout.blanks) {
      h = Format_Decimals(Parse_Double(h) * 0.0001, 4);
    }
    if (Is_Bad_Field(v)) {
      Show_Message(QStringLiteral("鉛直角の測定データエラー =") + shown);
      rejected = true;
    } else if (layout.blanks) {
      v = Format_Decimals(Parse_Double(v) * 0.0001, 4);
    }
    if (Is_Bad_Field(d)) {
      Show_Message(QStringLiteral("斜距離の測定データエラー =") + shown);
      rejected = true;
    } else if (layout.blanks) {
      // Millimetres; tenths of a millimetre on the NET 1200 (model 24).
      d = Format_Decimals(Parse_Double(d) * (Ts_Model_Code() == 24 ? 0.0001 : 0.001), 3);
    }
    if (!rejected) {
      Count_Ts_Reply();
      return Make_Ts_Reading(-1, h, v, d);
    }
  }
  comm.Output(Dc2_Line);
  host.LblMax().Set_Visible(false);
  rx = layout.kept;
  return {};
}

void Send_Sokkia_Dc1(InstrumentHost& host) {
  const bool partner_card = PinEnabled == 1 && CommLinkKind == 1 && PinPartnerIsCard == 1;
  host.Comm().Output(partner_card ? QByteArrayLiteral("z\r\n") : QByteArrayLiteral("\x11\r\n"));
}

Ts_Send Send_Sokkia_Request(InstrumentHost& host) {
  const Byte model = Ts_Model_Code();
  const int mode = host.CobTSSet().ListIndex();
  // The motorised model sets up its search or stops the motor first.
  const bool motorised = Is_Ts_Group(model, Group_Motorised);
  if (motorised && NoMotorSetting != 1) {
    if (mode >= 3 && mode <= 5) {
      if (DistReadingsTaken > 0) Send_Srx_Command(host, 28);
      else if (!(TsMeasurePhase == 1 && SrxBsNoAutoAim == 1)) Send_Srx_Tracking_Settings(host);
    } else {
      Send_Srx_Command(host, 28);
    }
  }
  // The distance-mode command of the mode: Xa precise, Xc (Xe on model 14)
  // fast, Xb continuous; the target modes set their target first.
  bool sent = false;
  Integer accepted = 0;
  auto mode_command = [&](int code, const char* value = "") {
    sent = true;
    accepted = Send_Srx_Command(host, code, QString::fromLatin1(value));
  };
  switch (mode) {
    case 3: mode_command(model == 14 ? 11 : 10); break;
    case 4: mode_command(model == 14 ? 29 : 12); break;
    case 5: mode_command(11); break;
    case 6: mode_command(36, "0"); if (accepted == -1) mode_command(10); break;
    case 7: mode_command(35, "0"); if (accepted == -1) mode_command(10); break;
    case 8: mode_command(58, "0"); if (accepted == -1) mode_command(10); break;
    default: break;
  }
  if (motorised && (!sent || accepted != -1)) {
    Send_Srx_Command(host, 19);
    TsRequestState = 0;
    return sent ? Ts_Send::Unanswered : Ts_Send::Ended;
  }
  Send_Sokkia_Dc1(host);
  return Ts_Send::Sent;
}

namespace {
// SRX "/Dc " + the ddd.mmss text (the builder puts the head before the
// value); the motorised model by command 53, and "*R" when that is refused.
// The SRX sender takes the acknowledgement itself.
Ts_Set_Answer Set_Sokkia_Angle(InstrumentHost& host, SerialPort&, const Angle_Preset_Texts& texts) {
  if (!Is_Ts_Group(Ts_Model_Code(), Group_Motorised))
    return Send_Srx_Command(host, 7, texts.dms_text) == -1 ? Ts_Set_Answer::Acknowledged : Ts_Set_Answer::Unanswered;
  if (Send_Srx_Command(host, 53, texts.dms_text) == -1) return Ts_Set_Answer::Acknowledged;
  Send_Srx_Command(host, 19);
  return Ts_Set_Answer::Unanswered;
}
}  // namespace

// A rejected reply ends the request; lines shorter than a reading and the
// tracking status lines of the motorised model are no reading.
const Ts_Family Sokkia_Family{"Sokkia", Parse_Sokkia_Reply, Ts_Delivery::Direct, Ts_Terminator::Cr_Lf, false, nullptr,
                              Set_Sokkia_Angle, 2000, Ts_Reply_Meaning::Zero_Ends, 25, "*ST2 ",
                              nullptr, false, false, -1, Tuikai_Reply_Kind::Sokkia};

}  // namespace brolvex
