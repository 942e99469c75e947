// State of the instrument link, for the whole life of the process: the open
// link, the one pending request (only one instrument conversation runs at a
// time), the texts of the last reading, the repeated distance readings of the
// current sight, the observation-log state and the motorised run-time state.
// The link settings themselves are settings-file lines (core/Settings.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "core/State.h"
#include "core/Types.h"

namespace brolvex {

// What the next measured reply is for: 1 register it, 2 show it only, 0 nothing pending.
inline Byte ReplyAction = 0;
// 1 after a stake-out shot; cleared before each reply assembly in the field modes.
inline Byte StakeShotPending = 0;

// True on the copy that mirrors the LAN partner's screen: it opens no port,
// the copy at the instrument measures and sends.
inline bool Is_Mirror_Side() { return LanEnabled == 1 && LanMirrorSide == 1; }

// ---- The open link (InstrumentOnline and CommLinkKind are in core/State.h).
inline Byte PinCarrierLost = 0;     // 1 after the modem reported "NO CARRIER"
inline Byte DataReceiveMode = 0;    // receive mode of the data-transfer port; 0 plain text

// ---- The observation log opened at connect time (RawLogOpen, RawLogFileNo
// and WorkFilePath are in core/State.h).
inline Integer KvtSightNumber = 0;  // number of the last sight of the set-up
inline QString KvtRecord;           // observation record of the last shot
inline QString KvtRecord2;          // record of the second sight of a resection
// The log whose .kvb backup equals it as this process last wrote both, and
// that length in bytes (-1 none): the backup grows line by line only then.
inline QString KvtBackupLog;
inline qint64 KvtBackupSize = -1;

// ---- The pending request.
// What the reply timer waits for: 0 a plain reply, 1 the Topcon start frame's
// answer, 2 a Topcon measurement request's answer, 3 the "C067" hand-shake,
// 100-102 a digital-level reading; other values keep the timer without time-out.
inline Byte TsWaitState = 0;
inline Byte TsMeasureRequested = 0;     // 1 after a measurement request, 0 after a start
inline Integer TsWaitRetries = 0;       // ticks counted for the pending Topcon frame
inline Integer TsTimeoutSeconds = 4;    // TsTimeoutIndex + 4
inline Integer TopconTimerInterval = 300;  // ms between ticks while a Topcon frame is pending
inline Integer TsMaxRetries = 10;       // highest tick count tolerated for a Topcon frame
inline QByteArray TopconLastRequest;    // "Z32091" or "Z34093", resent on retry
inline std::int64_t TsSendTime = 0;     // monotonic ms of the last request or resend
inline Byte TsPendingCommand = 0;       // code of the framed command whose answer is awaited
inline Byte TsResendCount = 0;
inline Byte TsRequestState = 0;         // 0 idle, 1 request sent, 2 the last angle setting failed
inline Byte Gpt9000AimDone = 0;
inline Byte TsReplyCount = 0;           // accepted replies; the set-observation form clears it
// One more accepted reply; the count stops at 255 rather than wrap to 0.
inline void Count_Ts_Reply() {
  if (TsReplyCount < 255) ++TsReplyCount;
}
inline QString TsHorizontalText, TsVerticalText, TsSlopeDistText;  // texts of the last reading

// ---- The measuring flow of the screens.
inline Byte BacksightDone = 0;          // 1 once the backsight of the set-up was observed
inline Double BacksightReading = 0;     // circle reading on the backsight, radians
inline Byte TsMeasurePhase = 0;         // 0 idle, 1 backsight after connecting, 2 other, 3 measuring, 4 register, 5 connecting
inline Integer TrackingSelected = 0;    // -1 while a tracking entry of the mode list measures
inline Integer CancelFlag = 0;
// Set by Esc during an automatic set run: the waits on the port give up at
// once until the run clears it for its closing commands.
inline bool TsWaitAbandoned = false;
inline Byte StakeActive = 0;            // 1 while shots go towards a stake-out target
inline QString LatestHorizontalText, LatestVerticalText, LatestSlopeDistText;

// ---- Repeated distance readings of the current sight (indexes 1 to 5 used).
inline Double DistReadings[6] = {};
inline Integer DistReadingsTaken = 0;
inline Double ObsSlopeDist = 0;
inline Double Obs2SlopeDist = 0;    // slope distance of the second sight of a pair
inline QString ObsHorizontalText, ObsVerticalText;  // angles of the sight's first reading

// ---- Motorised run-time state.
inline Byte TsTrackMode = 0;            // 0 none, 1 tracking, 2 tracking with continuous measurement
inline Integer TrackingPaused = -1;     // -1 while tracking status lines are ignored
inline Byte NonPrismSearchOn = 0;
inline Byte NonPrismSearchTries = 0;
inline Byte SearchStopRequest = 0;      // 0 idle, 1 the turn panel waits, 2 its stop was pressed

// ---- Constant frames, built once by Init_Ts_Frame_Strings.
inline QByteArray TopconAckCrLf, TopconAck, TopconNak;
inline QByteArray NikonCtAck, NikonCtNak, NikonTcAck, NikonTcNak;
inline QByteArray NikonSdHeader, NikonVaHeader, NikonHaHeader, NikonLHeader, NikonL0Header, NikonMHeader;

}  // namespace brolvex
