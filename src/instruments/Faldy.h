// The FALDY total stations: model 8 by cable and model 7 over radio. Both
// speak the Nikon-type frame (SOH "CT" STX text ETX check EOT), here always
// without CR LF.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/Ts_Reading.h"
#include "core/Types.h"

namespace brolvex {

class InstrumentHost;

// The bytes a command code sends (empty for unused codes).
QByteArray Faldy_Command_Bytes(Byte code);
QByteArray Faldy_Radio_Command_Bytes(Byte code);
void Send_Faldy_Command(InstrumentHost& host, Byte code);
void Send_Faldy_Radio_Command(InstrumentHost& host, Byte code);
// Take one frame through the first CR LF of CommRxBuffer; -1 with the texts
// in TsHorizontalText, TsVerticalText and TsSlopeDistText.
Ts_Reading Parse_Faldy_Reply(InstrumentHost& host, QByteArray& rx, int end);
Ts_Reading Parse_Faldy_Radio_Reply(InstrumentHost& host, QByteArray& rx, int end);


}  // namespace brolvex
