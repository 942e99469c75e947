// The receive path of the instrument port, written once: every host's serial
// receive event reads the port (On_Ts_Comm, or the observation screen's own
// event, which holds back text that comes while a reply is processed) and
// hands the text to the one router Route_Ts_Text. The router sends it where
// the work mode's receive route and the model take it: the SRX tracking or
// one-man paths, the ordinary reply handling, the host's GPS reception, the
// level panel, or nowhere.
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

#include "core/Types.h"

namespace brolvex {

class InstrumentHost;

enum class Receive_Route {
  Srx_Tracking,   // the SRX's continuous tracking replies
  Gpt800,         // the one-man instrument's own receive path
  Ts_Reply,       // replies assembled and cut in CommRxBuffer
  Nmea,           // GPS text
  Level,          // the digital level of the level panel
  Drop,           // nothing is done with it
};
// Where the text of one receive event goes, by work mode and model.
Receive_Route Route_Received_Text(Integer mode, Byte model, Byte track_mode, Byte batter_rtk);

// The one router: the text of one receive event to where the current work
// mode and model take it.
void Route_Ts_Text(InstrumentHost& host, const QByteArray& text);
// The host's receive event: reads all waiting input of the host's Comm and routes it.
void On_Ts_Comm(InstrumentHost& host);
// Appends received text to the reply buffer and handles every complete
// reply in it; an incomplete rest stays for the next text.
void Assemble_Ts_Reply(InstrumentHost& host, const QByteArray& received);
// The position (0-based) of the terminator of the first reply in the
// buffer for the current model, -1 when no reply is complete yet.
int Find_Ts_Terminator(const QByteArray& buffer);
// The same for a form that reads whole frames: the motorised Topcon models
// end theirs at ETX even after a CR LF inside the frame.
int Find_Ts_Frame_End(const QByteArray& buffer);

// Cuts the first line through its CR LF off the front of `buffer` into
// `line` (with the CR LF when `with_end`); false, buffer untouched, while no
// CR LF has arrived. Drop_Crlf_Line cuts it and throws it away.
bool Cut_Crlf_Line(QByteArray& buffer, QByteArray& line, bool with_end);
bool Drop_Crlf_Line(QByteArray& buffer);
// The same on CommRxBuffer: its first reply into `line`.
bool Cut_Crlf_Reply(QByteArray& line, bool with_terminator);

// CommRxBuffer keeps at most this many bytes: a device that sends without
// ever ending a reply cannot grow it without bound.
inline constexpr int Rx_Buffer_Cap = 65536;

}  // namespace brolvex
