// Setting the instrument's horizontal circle to a preset reading at the
// backsight: the model's own command (Topcon "J", Nikon "!HAN", GSI, GeoCOM,
// SRX "/Dc", Theo-Re "SN", Pentax "01030" or the prompted "p=0"), then the
// wait for its acknowledgement. A set that is not acknowledged, a failed
// GPT9000 auto-collimation or a refused motorised Sokkia set leaves
// TsRequestState 2 for the caller; the first is told here in words.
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

// The texts of presets 0, 1, 120, 240 and 270; empty for any other value.
Angle_Preset_Texts Angle_Preset(Integer preset);

void Set_Ts_Horizontal_Angle(InstrumentHost& host, SerialPort& comm, Integer preset);
void Send_Ts_Angle_Set(InstrumentHost& host, SerialPort& comm, const QString& signed_text, const QString& dms_text,
                       const QString& seven_digits);
// Sends "l", waits up to ten times 300 ms for "m", then sends the text: -1
// when it was sent.
Integer Send_Pentax_Prompted_Text(SerialPort& comm, const QByteArray& text);

}  // namespace brolvex
