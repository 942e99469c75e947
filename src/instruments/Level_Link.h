// The digital levels on a serial port of their own settings: opening the
// port with the level's start command, and one reading request per press of
// a measure button. The levelling code parses the replies; the reply timer
// cancels a request that gets no answer.
#pragma once

#include <QByteArray>

#include "core/Types.h"

namespace brolvex {

class SerialPort;

// What a level model sends after opening and per reading, CR LF included
// (empty: nothing).
QByteArray Level_Start_Command(int level_model);
QByteArray Level_Request_Command(int level_model);

// Opens the port with the level settings and sends the model's start
// command: -1 with InstrumentOnline 1 and CommLinkKind 2; 0 after
// "Open Comm: " and the error description, the link state unchanged.
Integer Open_Level_Port(SerialPort& comm);
// Opens the port when it is closed (nothing is sent when that fails), then
// drops what came before (a late reply to an earlier request), sets the
// receive threshold to 1 and sends the request; from here a reply counts
// (TsReplyLate 0).
void Request_Level_Measurement(SerialPort& comm);

}  // namespace brolvex
