// The small single-model families: Pentax (models 4, 11, 12, 13), Wild (5),
// 5600DR (10), LTS-300 (19), NTS-300 (20) and Theo-Re (22). Each gives its
// command sender where it has one and its reply parser in the form of the
// request cycle: (host, end, horizontal, vertical, distance) -> -1 for a
// complete measurement. The Pentax and Wild parsers fill the out-texts, the
// others TsHorizontalText, TsVerticalText and TsSlopeDistText.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/Ts_Reading.h"
#include "core/Types.h"

namespace brolvex {

class InstrumentHost;

Ts_Reading Parse_Pentax_Reply(InstrumentHost& host, QByteArray& rx, int end);
Ts_Reading Parse_Wild_Reply(InstrumentHost& host, QByteArray& rx, int end);
// A GSI8 angle word's eight data digits (dddmmsst) as ddd.mmss text,
// rounded to whole seconds.
QString Wild_Angle_Text(const QByteArray& digits);

void Send_5600dr_Command(InstrumentHost& host, Byte code, const QString& value);
Ts_Reading Parse_5600dr_Reply(InstrumentHost& host, QByteArray& rx, int end);
void Send_Lts300_Command(InstrumentHost& host, Byte code);
Ts_Reading Parse_Lts300_Reply(InstrumentHost& host, QByteArray& rx, int end);
Ts_Reading Parse_Nts300_Reply(InstrumentHost& host, QByteArray& rx, int end);
bool Send_Teore_Command(InstrumentHost& host, Byte code);
Ts_Reading Parse_Teore_Reply(InstrumentHost& host, QByteArray& rx, int end);

}  // namespace brolvex
