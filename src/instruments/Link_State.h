// Names of the instrument link's run-time state: references into the one
// value `Link` (core/Link_Vars.h, where each member is described), so that
// `Link = {}` resets the whole link. The open link, the receive buffer and
// the raw log are named in core/State.h. The link settings themselves are
// settings-file lines (core/Settings.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "core/Link_Vars.h"
#include "core/State.h"
#include "core/Types.h"

namespace brolvex {

inline Byte& ReplyAction = Link.reply_action;
inline Byte& StakeShotPending = Link.stake_shot_pending;

// True on the copy that mirrors the LAN partner's screen: it opens no port,
// the copy at the instrument measures and sends.
inline bool Is_Mirror_Side() { return LanEnabled == 1 && LanMirrorSide == 1; }

// ---- The open link.
inline Byte& PinCarrierLost = Link.pin_carrier_lost;
inline Byte& DataReceiveMode = Link.data_receive_mode;

// ---- The observation log opened at connect time.
inline Integer& KvtSightNumber = Link.kvt_sight_number;
inline QString& KvtRecord = Link.kvt_record;
inline QString& KvtRecord2 = Link.kvt_record2;
inline QString& KvtBackupLog = Link.kvt_backup_log;
inline qint64& KvtBackupSize = Link.kvt_backup_size;

// ---- The pending request.
inline Byte& TsWaitState = Link.ts_wait_state;
inline Byte& TsMeasureRequested = Link.ts_measure_requested;
inline Integer& TsWaitRetries = Link.ts_wait_retries;
inline Integer& TsTimeoutSeconds = Link.ts_timeout_seconds;
inline Integer& TopconTimerInterval = Link.topcon_timer_interval;
inline Integer& TsMaxRetries = Link.ts_max_retries;
inline QByteArray& TopconLastRequest = Link.topcon_last_request;
inline std::int64_t& TsSendTime = Link.ts_send_time;
inline Byte& TsPendingCommand = Link.ts_pending_command;
inline Byte& TsResendCount = Link.ts_resend_count;
inline Byte& TsRequestState = Link.ts_request_state;
inline Byte& Gpt9000AimDone = Link.gpt9000_aim_done;
inline Byte& TsReplyCount = Link.ts_reply_count;
inline Byte& TsReplyLate = Link.ts_reply_late;
inline Asked_Request& LevelReadingAsked = Link.level_reading_asked;
// One more accepted reply; the count stops at 255 rather than wrap to 0.
inline void Count_Ts_Reply() {
  if (TsReplyCount < 255) ++TsReplyCount;
}
inline QString& TsHorizontalText = Link.ts_horizontal_text;
inline QString& TsVerticalText = Link.ts_vertical_text;
inline QString& TsSlopeDistText = Link.ts_slope_dist_text;

// ---- The measuring flow of the screens.
inline Byte& BacksightDone = Link.backsight_done;
inline Double& BacksightReading = Link.backsight_reading;
inline Byte& TsMeasurePhase = Link.ts_measure_phase;
inline Integer& TrackingSelected = Link.tracking_selected;
inline Integer& CancelFlag = Link.cancel_flag;
inline Byte& StakeActive = Link.stake_active;
inline QString& LatestHorizontalText = Link.latest_horizontal_text;
inline QString& LatestVerticalText = Link.latest_vertical_text;
inline QString& LatestSlopeDistText = Link.latest_slope_dist_text;

// ---- Repeated distance readings of the current sight (indexes 1 to 5 used).
inline Double (&DistReadings)[6] = Link.dist_readings;
inline Integer& DistReadingsTaken = Link.dist_readings_taken;
inline Double& ObsSlopeDist = Link.obs_slope_dist;
inline Double& Obs2SlopeDist = Link.obs2_slope_dist;
inline QString& ObsHorizontalText = Link.obs_horizontal_text;
inline QString& ObsVerticalText = Link.obs_vertical_text;

// ---- Motorised run-time state.
inline Byte& TsTrackMode = Link.ts_track_mode;
inline Integer& TrackingPaused = Link.tracking_paused;
inline Byte& NonPrismSearchOn = Link.non_prism_search_on;
inline Byte& NonPrismSearchTries = Link.non_prism_search_tries;
inline Byte& SearchStopRequest = Link.search_stop_request;

// ---- Constant frames, built once by Init_Ts_Frame_Strings.
inline QByteArray TopconAckCrLf, TopconAck, TopconNak;
inline QByteArray NikonCtAck, NikonCtNak, NikonTcAck, NikonTcNak;
inline QByteArray NikonSdHeader, NikonVaHeader, NikonHaHeader, NikonLHeader, NikonL0Header, NikonMHeader;

}  // namespace brolvex
