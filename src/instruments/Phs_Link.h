// The P-in PHS data card: dialling the partner's handset with the card's AT
// dialogue, after which the total-station protocols run over the card's port
// as over a cable, and the set-up of a serial PHS adapter. The hang-up
// belongs to Close_Instrument_Link.
#pragma once

#include "core/Settings.h"

#include <QByteArray>
#include <QString>

#include "core/Types.h"

namespace brolvex {

class SerialPort;

// The number that the dial command carries: PinDialText when it is a text
// of digits, else PinDialNumber.
QString Pin_Dial_Digits();
// The dial command, the last step of the dial: "ATD" + number + "#32".
QByteArray Pin_Dial_Command();
// The S-register command of the card model: "ATS15=5" (P-in Free 1S,m@ster)
// or "ATS12=5" (P-in Free 1P).
QByteArray Pin_Card_Command();

// Opens the card's port (PinCommPort, 9600,N,8,1, RTS/CTS) and dials:
// -1 connected (sound 23 and a message), 0 when the port did not open or a
// required answer did not come (the port is then closed). PinCarrierLost is
// 0 afterwards in every case.
Integer Dial_Pin_Link(SerialPort& comm);

// The adapter's port: TsCommPort, 9600,N,8,1, no handshaking. -1 open.
Integer Open_Adapter_Port(SerialPort& comm);
// The adapter's register for the TS line settings: "ATS93=" + parity digit
// + speed code.
QByteArray Adapter_Line_Command();
// Opens the adapter's port, sends the set-up and closes it again; -1 when
// every required answer came. The caller reports the outcome.
Integer Run_Adapter_Setup(SerialPort& comm);

}  // namespace brolvex
