// One-man operation with the GPT800 (model 15): the observation screen's F6
// steps through connecting (hand-shake and horizontal-and-vertical tracking),
// the backsight (zero set or its confirmation, the station records, slope
// distance tracking) and later restarts of tracking; F5 pauses and resumes
// tracking; the power label shows and switches the HI/LO power mode; the
// receive handler turns the frames the instrument sends on its own into
// readings; a dropped P-in link is redialled on request.
//
// Every routine runs on the GUI thread with the observation screen as host.
// The command sequences pause TsWaitMs before each command (on the clock
// service) and leave receive events on when they end.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/Types.h"

namespace brolvex {

class InstrumentHost;
class Screen_Control;

// 0 not connected, 1 connected and waiting for the backsight, 2 backsight
// taken and the instrument tracking the prism. The observation screen sets
// it back to 0 when it lays itself out for a work mode, and to 2 when an
// interrupted observation is resumed.
inline Byte Gpt800Step = 0;

// The F6 step machine (steps 0 and 1; nothing at other steps).
void Run_Gpt800_Setup_Step(InstrumentHost& host);
// Takes the backsight reading (texts ddd.mmss and metres): screen fields,
// mode entry "ﾌｧｲﾝ1mm", BacksightReading and the station records.
void Take_Gpt800_Backsight(InstrumentHost& host, const QString& horizontal, const QString& vertical,
                           const QString& distance);
// Switches to the turning step once the backsight is taken.
void Finish_Gpt800_Backsight(InstrumentHost& host);
// Tracking (re)started at the instrument, its start acknowledged: its
// readings are taken and watched from now on, and F5 pauses it.
void Gpt800_Tracking_Started(InstrumentHost& host);
// Tracking that ended without F5's pause (its readings no longer came, its
// port went, the P-in call dropped and was not dialled again, a restart was
// not acknowledged): nothing received is read or watched any more, its last
// reading is gone, and F5 shows "再開(F5)", so that the next F5 restarts it.
// The family's end of tracking in the request cycle.
void End_Gpt800_Tracking(InstrumentHost& host);
// Re-establishes the link and restarts slope-distance tracking; always 0.
Integer Restart_Gpt800_Tracking(InstrumentHost& host);
// F5: pauses tracking (STOP, and standby unless alwaysStandby is 0 and
// KeepTrackingStakeout is 1) or resumes it.
void Toggle_Gpt800_Tracking(InstrumentHost& host, Integer alwaysStandby);
// The receive handler for model 15: status frames and tracking readings.
void Receive_Gpt800_Data(InstrumentHost& host, const QByteArray& received);
// A click on the power label (LblPower or LblPower2): with the link closed
// the port is opened for a query and a question, and closed again.
void Toggle_Gpt800_Power_Mode(InstrumentHost& host, Screen_Control& label);
// Asks to redial a dropped P-in link; -1 when the link is up again.
Integer Redial_Gpt800_Pin(InstrumentHost& host);

}  // namespace brolvex
