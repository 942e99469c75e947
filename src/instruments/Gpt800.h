// The one-man Topcon instrument (model 15): the fixed status frames of its
// link hand-shake, the command table with its framing (text, three-digit XOR
// check, ETX, CR LF) and acknowledgement (TopconAck), the power-mode query
// and switch frames, and the parser of its tracking and angle frames. The
// flows that drive it (set-up, tracking, the power dialog, the receive
// handler) live with the motorised instruments.
//
// Every routine that waits for the instrument holds the port's Direct_Read
// and reads Comm itself, so the receive handler never takes its answer.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/Types.h"

namespace brolvex {

class InstrumentHost;

// ---- Status frames (STX, text, ETX); rebuilt by Init_Gpt800_Frames.
inline QByteArray Gpt800LinkRequest;  // STX "O81" ETX
inline QByteArray Gpt800LinkRetry;    // STX "Kt93" ETX
inline QByteArray Gpt800Ack;          // STX ACK "08" ETX
inline QByteArray Gpt800FrameO1280, Gpt800FrameO0279;  // link established
inline QByteArray Gpt800FrameO1179, Gpt800FrameO0178;  // status, waiting goes on
inline QByteArray Gpt800FrameO1078, Gpt800FrameO0077;  // status, ends the first stage
// Power mode: query, switch to LO, switch to HI (each STX text ETX).
inline QByteArray Gpt800PowerQuery, Gpt800PowerToLo, Gpt800PowerToHi;

// Validity digit of the last measurement frame (1 valid).
inline Byte Gpt800ReplyValid = 0;

// Builds the status frames above (each without CR LF).
void Init_Gpt800_Frames();

// The command text of a code 1-15 and its description for messages; false
// for code 0 and codes above 15. Code 5 uses angleText, code 12 the selected
// entry of CobTSSet (index 0-3; no entry 0-3 selected sends "ZB20").
bool Gpt800_Command_Text(InstrumentHost& host, Byte code, const QString& angleText, QByteArray& text,
                         QString& description);
// The frame of a command text: text, three-digit XOR check, ETX, CR LF.
QByteArray Gpt800_Frame(const QByteArray& text);
// Tracking set-up text (code 1) and prism constant text (code 11) from the settings.
QByteArray Gpt800_Tracking_Setup_Text();
QByteArray Gpt800_Prism_Constant_Text();

// Sends command `code` (0-15) and waits for its answer: -1 when it came.
// replyText receives what was read.
Integer Send_Gpt800_Command(InstrumentHost& host, Byte code, const QString& angleText, QByteArray& replyText);
// Sends a ready frame (nothing when blank) up to three times, 2 s each,
// until `expected` was read; -1 when it came.
Integer Send_Gpt800_And_Wait(InstrumentHost& host, const QByteArray& frame, const QByteArray& expected,
                             QByteArray& replyText);
// The link hand-shake; reportFailures 1 shows the failure messages.
// -1 when the instrument reported the link as established. Leaves receive
// events to the caller.
Integer Establish_Gpt800_Link(InstrumentHost& host, Integer reportFailures);
// Asks the power mode: 1 HI, 2 LO, 0 neither. Shows it on the power label
// of work mode 1 (LblPower) or 2 (LblPower2), given by the caller.
class Screen_Control;
void Query_Gpt800_Power_Mode(InstrumentHost& host, Byte& mode, Screen_Control* powerLabel = nullptr);
// Consumes one frame from CommRxBuffer: -1 with the three texts for a valid
// measurement, else 0. etxPosition receives the 0-based position of the
// frame's ETX in the buffer as it was.
Integer Parse_Gpt800_Reply(InstrumentHost& host, Integer& etxPosition, QString& horizontal, QString& vertical,
                           QString& distance);
// The angle field of the Topcon turn commands, Format_Topcon_Angle_Field,
// is in Topcon_Motor.h.

}  // namespace brolvex
