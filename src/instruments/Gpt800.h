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

#include "core/Ts_Reading.h"
#include "core/Types.h"

namespace brolvex {

class InstrumentHost;

// ---- Status frames (STX, text, ETX), without CR LF.
inline constexpr char Gpt800LinkRequest[] = "\x02O81\x03";
inline constexpr char Gpt800LinkRetry[] = "\x02Kt93\x03";
inline constexpr char Gpt800Ack[] = "\x02\x06" "08\x03";
// The link established.
inline constexpr char Gpt800FrameO1280[] = "\x02O1280\x03";
inline constexpr char Gpt800FrameO0279[] = "\x02O0279\x03";
// Status: the waiting goes on.
inline constexpr char Gpt800FrameO1179[] = "\x02O1179\x03";
inline constexpr char Gpt800FrameO0178[] = "\x02O0178\x03";
// Status: ends the first stage.
inline constexpr char Gpt800FrameO1078[] = "\x02O1078\x03";
inline constexpr char Gpt800FrameO0077[] = "\x02O0077\x03";
// Power mode: query, switch to LO, switch to HI.
inline constexpr char Gpt800PowerQuery[] = "\x02I1072\x03";
inline constexpr char Gpt800PowerToLo[] = "\x02I0172\x03";
inline constexpr char Gpt800PowerToHi[] = "\x02I0071\x03";

// Validity digit of the last measurement frame (1 valid).
inline Byte Gpt800ReplyValid = 0;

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
// Consumes one frame from the receive buffer `rx`: the reading with result
// -1 for a valid measurement, else result 0. etxPosition receives the
// 0-based position of the frame's ETX in the buffer as it was.
Ts_Reading Parse_Gpt800_Reply(InstrumentHost& host, QByteArray& rx, Integer& etxPosition);
// The instrument has lost the prism while it tracks: what the last reading
// showed is no longer current (its fields and guidance; the fields of a shot
// book that hold the observation, elsewhere the point name), though
// tracking goes on and its next valid frame shows again. The copy that
// reads the frames and the display-only copy at the prism, which is told by
// a relayed reading without figures, forget it alike.
void Forget_Gpt800_Reading(InstrumentHost& host);
// A relayed reading without figures: the instrument lost the prism.
inline const QString Gpt800PrismLostRelay = QStringLiteral(",,,");
// The angle field of the Topcon turn commands, Format_Topcon_Angle_Field,
// is in Topcon_Motor.h.

}  // namespace brolvex
