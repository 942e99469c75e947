// Setting the instrument's horizontal circle to a preset reading at the
// backsight: the model's own command (Topcon "J", Nikon "!HAN", GSI, GeoCOM,
// SRX "/Dc", Theo-Re "SN", Pentax "01030" or the prompted "p=0"), then the
// wait for its acknowledgement, judged by the family record's set_reply. A
// set that is not acknowledged or is refused, a failed GPT9000
// auto-collimation or a refused motorised Sokkia set leaves TsRequestState 2
// for the caller, and each is told in words.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/Types.h"
#include "instruments/Ts_Models.h"

namespace brolvex {

class InstrumentHost;
class SerialPort;

// Told when the instrument does not acknowledge the set within its wait.
inline const QString AngleSetUnacknowledgedText = QStringLiteral("ゼロセットに器械が応答しません。");

// Told when the instrument refuses the set, with the code it gave.
QString Angle_Set_Refused_Text(const QString& code);

// Reads up to `ms` milliseconds what the instrument answers to a circle set
// and lets `read` judge it: a complete line (CR) or frame (ETX) that `read`
// leaves undecided is no acknowledgement, and so is nothing or a reply cut
// short. Without a reader nothing can acknowledge.
Ts_Set_Verdict Wait_For_Set_Reply(SerialPort& comm, Ts_Set_Reply_Reader read, int ms);

// The texts of presets 0, 1, 120, 240 and 270; empty for any other value.
Angle_Preset_Texts Angle_Preset(Integer preset);

// How a circle set ended: failed (not acknowledged, refused, or its sender
// told why), and what is still to be told of it (empty: nothing, or the
// sender has said it).
struct Ts_Circle_Set {
  bool failed = false;
  QString to_tell;
};
// Sends the current model's family command that sets the circle to `texts`
// and waits for its answer as the family record says (angle_ack_ms,
// set_reply). A family that sends no set waits for nothing and fails
// nothing. Every screen that presets the circle goes through here.
Ts_Circle_Set Send_Ts_Circle_Set(InstrumentHost& host, SerialPort& comm, const Angle_Preset_Texts& texts);

void Set_Ts_Horizontal_Angle(InstrumentHost& host, SerialPort& comm, Integer preset);
// Sends "l", waits up to ten times 300 ms for the prompt (the model's
// set_reply), then sends the text: -1 when it was sent.
Integer Send_Pentax_Prompted_Text(SerialPort& comm, const QByteArray& text);

}  // namespace brolvex
