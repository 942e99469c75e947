// Run-time state of the instrument link, as one value: the open link, the
// one pending request (only one instrument conversation runs at a time), the
// texts of the last reading, the repeated distance readings of the current
// sight, the observation-log state and the motorised run-time state. The
// member initialisers are the values at program start, so `Link = {}` puts
// the whole link back to them.
//
// The program reaches the members through their module-level names, which
// are references into `Link`: the open link, the receive buffer and the
// raw log in core/State.h (the GPS link and the lower subsystems read them
// too), the rest in instruments/Link_State.h. The link settings themselves
// are settings-file lines (core/Settings.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "core/Types.h"

namespace brolvex {

// What a request asks for, as far as the screens show its reading: the total
// station's reading, or the digital level's backsight or foresight.
enum class Asked_Request : Byte { Ts_Reading, Level_Backsight, Level_Foresight };

struct Link_State_Vars {
  // ---- The one receive buffer of the serial link (bytes pass untouched).
  QByteArray comm_rx_buffer;

  // ---- The open link, shared by the instrument link and the GPS link.
  Byte instrument_online = 0;   // 1 while the total-station, level or GPS link is open
  Byte comm_link_kind = 0;      // 0 nothing, 1 total station over the P-in card, 2 level, 3 GPS
  Byte pin_carrier_lost = 0;    // 1 after the modem reported "NO CARRIER"
  Byte data_receive_mode = 0;   // receive mode of the data-transfer port; 0 plain text

  // ---- The observation log opened at connect time.
  Byte raw_log_open = 0;
  Integer raw_log_file_no = 0;
  QString work_file_path;
  Integer kvt_sight_number = 0;  // number of the last sight of the set-up
  QString kvt_record;            // observation record of the last shot
  QString kvt_record2;           // record of the second sight of a resection
  // The log whose .kvb backup equals it as this process last wrote both, and
  // that length in bytes (-1 none): the backup grows line by line only then.
  QString kvt_backup_log;
  qint64 kvt_backup_size = -1;

  // ---- The pending request.
  // What the next measured reply is for: 1 register it, 2 show it only, 0 nothing pending.
  Byte reply_action = 0;
  // 1 after a stake-out shot; cleared before each reply assembly in the field modes.
  Byte stake_shot_pending = 0;
  // What the reply timer waits for: 0 a plain reply, 1 the Topcon start frame's
  // answer, 2 a Topcon measurement request's answer, 3 the "C067" hand-shake,
  // 100-102 a digital-level reading; other values keep the timer without time-out.
  Byte ts_wait_state = 0;
  Byte ts_measure_requested = 0;       // 1 after a measurement request, 0 after a start
  Integer ts_wait_retries = 0;         // ticks counted for the pending Topcon frame
  Integer ts_timeout_seconds = 4;      // TsTimeoutIndex + 4
  Integer topcon_timer_interval = 300; // ms between ticks while a Topcon frame is pending
  Integer ts_max_retries = 10;         // highest tick count tolerated for a Topcon frame
  QByteArray topcon_last_request;      // "Z32091" or "Z34093", resent on retry
  std::int64_t ts_send_time = 0;       // monotonic ms of the last request or resend
  Byte ts_pending_command = 0;         // code of the framed command whose answer is awaited
  Byte ts_resend_count = 0;
  Byte ts_request_state = 0;           // 0 idle, 1 request sent, 2 the last angle setting failed
  Byte gpt9000_aim_done = 0;
  Byte ts_reply_count = 0;             // accepted replies; the set-observation form clears it
  Byte ts_reply_late = 0;              // 1 from a request's failed end to the next request: a reply now is late
  // The reading the last level request asked for.
  Asked_Request level_reading_asked = Asked_Request::Level_Backsight;
  // Texts of the last reading.
  QString ts_horizontal_text, ts_vertical_text, ts_slope_dist_text;

  // ---- The measuring flow of the screens.
  Byte backsight_done = 0;       // 1 once the backsight of the set-up was observed
  Double backsight_reading = 0;  // circle reading on the backsight, radians
  // 0 idle, 1 backsight after connecting, 2 other, 3 measuring, 4 register, 5 connecting
  Byte ts_measure_phase = 0;
  Integer tracking_selected = 0;  // -1 while a tracking entry of the mode list measures
  Integer cancel_flag = 0;
  Byte stake_active = 0;  // 1 while shots go towards a stake-out target
  QString latest_horizontal_text, latest_vertical_text, latest_slope_dist_text;

  // ---- Repeated distance readings of the current sight (indexes 1 to 5 used).
  Double dist_readings[6] = {};
  Integer dist_readings_taken = 0;
  Double obs_slope_dist = 0;
  Double obs2_slope_dist = 0;  // slope distance of the second sight of a pair
  QString obs_horizontal_text, obs_vertical_text;  // angles of the sight's first reading

  // ---- Motorised run-time state.
  Byte ts_track_mode = 0;         // 0 none, 1 tracking, 2 tracking with continuous measurement
  Integer tracking_paused = -1;   // -1 while tracking status lines are ignored
  Byte non_prism_search_on = 0;
  Byte non_prism_search_tries = 0;
  Byte search_stop_request = 0;   // 0 idle, 1 the turn panel waits, 2 its stop was pressed
};

inline Link_State_Vars Link;

}  // namespace brolvex
