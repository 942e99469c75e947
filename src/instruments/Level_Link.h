// The digital levels on a serial port of their own settings: opening the
// port with the level's start command, and one reading request per press of
// a measure button. The levelling code parses the replies; the reply timer
// cancels a request that gets no answer.
#pragma once

#include <QString>

#include "core/Link_Vars.h"
#include "core/Types.h"

namespace brolvex {

class InstrumentHost;
class SerialPort;

// Opens the port with the level settings and sends the model's start
// command (the level model table, instruments/Level_Models.h): -1 with
// InstrumentOnline 1 and CommLinkKind 2. A port open for another link is
// closed first, that link ended (InstrumentOnline 0, CommLinkKind 0). 0
// after "Open Comm: " and the error description, the link state otherwise
// unchanged. A start the level must
// answer and does not is told (sound 25 and LevelStartUnansweredText, or
// TsPortLostText when the device went) and closes the port again: 0.
Integer Open_Level_Port(SerialPort& comm);
// What the opening says when the level does not answer its start.
inline const QString LevelStartUnansweredText =
    QStringLiteral("レベルが応答しません。ケーブルと通信条件を確認してください。");
// Whether the port is open for the level (opened by Open_Level_Port and not
// since by the total station or the GPS receiver, which share the control):
// with the level's settings and its start sent.
bool Level_Port_Open(const SerialPort& comm);
// Asks for the reading `reading` (a backsight or a foresight, kept in
// LevelReadingAsked for the fields a failure empties): opens the port for
// the level unless it is open for it already, then drops what came before
// (a late reply to an earlier request), sets the receive threshold to 1 and
// sends the request; from here a reply counts (TsReplyLate 0, TsRequestState
// 0). False when the opening failed (it said why): nothing was sent and no
// reply is awaited.
bool Request_Level_Measurement(SerialPort& comm, Asked_Request reading);
// The request of every screen that reads the level: Request_Level_Measurement
// on the host's port, then the reply awaited as `wait_state` (100 the level
// keys of a panel, 101 a cross-section row), timed from now by the host's
// Timer1 ticking every second. A request that could not go out awaits
// nothing and empties the fields the asked reading shows, so no earlier
// figure stands there as this one's: false.
bool Ask_Level_Reading(InstrumentHost& host, Asked_Request reading, Byte wait_state);

}  // namespace brolvex
