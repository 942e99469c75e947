// The Sokkia total stations (models 0, 14, 18, 24 and 25): line based. NUL
// CR LF starts measuring, DC1 CR LF asks for a measurement (after the
// distance-mode command of the chosen mode), DC2 CR LF ends it. A reply is
// one line in one of four layouts, optionally closed by a two-hex-digit sum
// of its character codes.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/Ts_Reading.h"
#include "core/Types.h"
#include "instruments/Ts_Models.h"

namespace brolvex {

class InstrumentHost;

// Parses the reply that ends with the CR LF whose CR is at `end` (0-based)
// in CommRxBuffer: -1 with the three texts set when the reading is
// accepted, 0 when it was rejected (the user has been told why). Sends DC2
// CR LF after the reply except while readings of the continuous mode are due.
Ts_Reading Parse_Sokkia_Reply(InstrumentHost& host, QByteArray& rx, int end);
// 0 when the sum before the first CR LF matches (or TsChecksumOn is not 1),
// -1 when it differs or the text holds no CR LF.
Integer Check_Sokkia_Checksum(const QByteArray& text);

// The per-measurement request of models 0, 14, 24 and 25 (after the wait of
// TsWaitMs): model 25's motor set-up, the distance-mode command of the mode
// index, then DC1 CR LF. Model 25 ends the request instead, sending "*R"
// and arming nothing, when the mode has no distance command (Ended) or the
// instrument did not acknowledge it (Unanswered).
Ts_Send Send_Sokkia_Request(InstrumentHost& host);
// DC1 CR LF, or "z" CR LF over the P-in card to a partner card.
void Send_Sokkia_Dc1(InstrumentHost& host);

}  // namespace brolvex
