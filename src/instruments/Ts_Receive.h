// The receive routine of the instrument hosts, written once: every host's
// serial receive event calls On_Ts_Comm, which reads the port and feeds the
// text to the one-man, SRX tracking or ordinary reply handling.
//
// The ordinary handling appends to CommRxBuffer and cuts it at the model's
// reply terminator (CR LF; an ETX or a lone CR for some families; the 5600DR
// first waits for its "8=" or "9="). Before a reply goes to the dispatcher it
// looks for the modem's "NO CARRIER", for the "^" CR with which a stake-out
// partner device answers, and for the remote keys "*RCA" and "*RCB" of the
// Sokkia instruments. A complete measurement goes to the host's
// Get_Rs232cTS2.
#pragma once

#include <QByteArray>

namespace brolvex {

class InstrumentHost;

// The host's receive event: reads all waiting input of the host's Comm.
void On_Ts_Comm(InstrumentHost& host);
// The ordinary handling of received text.
void Receive_Ts_Text(InstrumentHost& host, const QByteArray& received);
// The position (0-based) of the terminator of the first reply in the
// buffer for the current model, -1 when no reply is complete yet.
int Find_Ts_Terminator(const QByteArray& buffer);

// Cuts the first reply through its CR LF from CommRxBuffer into `line`
// (with the CR LF when `with_terminator`); false, buffer untouched, while
// no CR LF has arrived.
bool Cut_Crlf_Reply(QByteArray& line, bool with_terminator);

// CommRxBuffer keeps at most this many bytes: a device that sends without
// ever ending a reply cannot grow it without bound.
inline constexpr int Rx_Buffer_Cap = 65536;

}  // namespace brolvex
