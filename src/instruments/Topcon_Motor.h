// The motor side of the Topcon instruments (models 16 and 17): commands by
// code 0 to 28 in Topcon frames (always with CR LF), sent up to three times
// until the instrument answers, then the status, prism-constant or
// motion-end reply the code calls for, and the polling until a turn or an
// auto-aim has finished. Status replies: "TMS0000" ready, "TMS0001" busy,
// "TMS0003" a failed turn, "TMS8004" an error.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "core/Types.h"

namespace brolvex {

class InstrumentHost;
class SerialPort;

// The command text of a code (no frame); empty for code 2 and codes above 28.
QByteArray Topcon_Motor_Text(int code, Double horizontal, Double vertical);
// The 8-character angle field of a ddd.mmss value: "+", three digits of
// degrees, two of minutes, two of seconds (cut, not rounded).
QByteArray Format_Topcon_Angle_Field(Double dms);

// Sends the command of the code on the host's Comm: -1 done (for "PMR" the
// constant read into PrismConstantMm), 2 busy (or a status reply that did
// not come), 0 failed, nothing sent, or a "PMR" that held no constant. Leaves the
// receive threshold at 1, TsWaitState at 0 and Timer1 off.
Integer Send_Topcon_Motor_Command(InstrumentHost& host, int code, Double horizontal = 0, Double vertical = 0);
inline const QString TopconPrismFailedText = QStringLiteral("プリズム定数 設定エラー");
// Sets the instrument's prism constant (mm, by "PMS"); every setting of the
// constant goes through here. PrismConstantMm takes the value only once the
// instrument has answered, and true is returned; unanswered, the constant is
// kept and `words` told (a lost device is told as such; empty words: the
// caller tells it).
bool Set_Topcon_Prism_Constant(InstrumentHost& host, Double mm, const QString& words = TopconPrismFailedText);
// Sends a complete frame up to three times until the instrument's ACK comes
// within 500 ms (a NAK, or a line without the ACK, is none: the frame is sent
// again); then by reply mode: 3 the
// status or prism-constant reply within 600 ms, 2 or 4 the motion end within
// 10000 ms, else -1. Input waiting from before the frame is dropped.
// 0 when the frame was never answered. Leaves the receive threshold at 0.
Integer Send_Topcon_Command_Wait(SerialPort& comm, const QByteArray& frame, Byte reply_mode);
// Sends the text up to three times until an answer comes within 500 ms; then,
// with the flag 1, the ACK frame (even when nothing answered).
bool Send_Topcon_Text_Retry(SerialPort& comm, const QByteArray& text, Byte ack_flag);
// Starts tracking ("T34"): on only once the instrument acknowledges the
// start; otherwise told ("追尾開始 エラー GPT", or the lost device's words).
bool Start_Topcon_Tracking(InstrumentHost& host);
// Polls the status every 2 s until the instrument is ready (-1), fails or
// stops (0); at most TurnWaitSeconds / 2 polls, at least 10.
Integer Wait_Topcon_Ready(InstrumentHost& host);
// The turn text of a Topcon turn ("TCA" for kind 5 or model 17, else "TLA"),
// with the no-angle field for a missing zenith; both values ddd.mmss.
QByteArray Topcon_Turn_Text(int kind, std::optional<Double> zenith_dms, Double horizontal_dms);
// Turns the instrument to the stake-out target (point mode 1) or a picked
// point (0): the horizontal circle reading of the point (5 s steps) and,
// where the heights give one, the zenith; else horizontally only. Kind 5
// turns with "TCA", other kinds with "TLA". A failed turn is shown.
void Turn_Topcon_To_Point(InstrumentHost& host, Byte point_mode, Double x, Double y, Double target_h, Integer kind,
                          Byte nonprism);

}  // namespace brolvex
