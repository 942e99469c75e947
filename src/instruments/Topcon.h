// The Topcon total stations (models 1, 16 and 17). A frame is the command
// text, the XOR of its character codes as three decimal digits, ETX and CR
// LF; the instrument acknowledges with the ACK frame (ACK "006" ETX). Every
// request opens with an ACK frame; the instrument's acknowledgement of the
// start or measurement request is answered with the "C067" hand-shake, whose
// acknowledgement is followed by the data frame: angles after the start
// (read around their "+"), slope distance and angles after a measurement
// request (read around their "m"). Every data frame taken is acknowledged
// with ACK frames in pairs.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/Ts_Reading.h"
#include "core/Types.h"
#include "instruments/Ts_Models.h"

namespace brolvex {

class InstrumentHost;

// The XOR of the character codes of the text (0 for an empty text).
void Calc_Xor_Bcc(const QByteArray& text, Integer& value);
// The frame of a command: text, three-digit check, ETX, CR LF.
QByteArray Topcon_Frame(const QByteArray& command);
// -1 when the three digits before the first ETX are the XOR of everything
// before them, else 0 (also without ETX).
Integer Check_Topcon_Bcc(const QByteArray& text);
// Builds the constant frames of the Topcon and Nikon-type protocols.
void Init_Ts_Frame_Strings();

// Parses the frame that ends at `end` (0-based: the CR of the first CR LF,
// or the first ETX when the buffer holds no CR LF): -1 with the three texts
// when a measurement was taken, 0 for a hand-shake step or a rejected frame.
Ts_Reading Parse_Topcon_Reply(InstrumentHost& host, QByteArray& rx, int end);
// The per-measurement request: the motorised models' mode command and
// model 16's auto-collimation, then the ACK frame and the request frame.
// Told when the auto-collimation failed ("自動視準 エラー GPT") and the
// request was not sent.
Ts_Send Send_Topcon_Request(InstrumentHost& host);

}  // namespace brolvex
