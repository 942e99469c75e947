// One measurement with a total station: the start of measuring, one request,
// the reply timer with its retries and time-outs, the reply dispatcher that
// hands a reply to its model's parser, and the stop. What is sent is read
// from the model table; the pending request is the state of Link_State.h.
//
// Every reply parser has the form (host, receive buffer, end) -> Ts_Reading:
// `end` is the 0-based index in the buffer (the link's CommRxBuffer) of the
// terminator the receive routine found; the parser removes its reply from
// the front of the buffer and returns the reading with its answer; -1 means
// a measurement was completed.
//
// Time-out reasons: 1 no answer to the Topcon start frame, 2 to a Topcon
// measurement request, 3 to the "C067" hand-shake, 4 no reply within
// TsTimeoutSeconds, 5 no digital-level reading within its time-out. The
// other causes a failed request ends with, as the copy at the instrument
// tells its partner: TsEndPortLost and TsEndRefused.
#pragma once

#include <QString>
#include <span>

#include "core/Link_Vars.h"
#include "core/Ts_Reading.h"
#include "core/Types.h"

namespace brolvex {

class InstrumentHost;
struct Ts_Step;

// The observation screen's first set-up of the link: the reply-timer
// interval and retry limit (500 and 10, then TsPara.qvn), TsTimeoutSeconds,
// and the constant frames.
void Init_Ts_Link_Timing();

// Starts measuring: the model's start commands, then the reply timer.
void Send_Ts_Initial_Request(InstrumentHost& host);
// Asks for one measurement (or starts measuring in work modes 1 and 42 with
// an angle-only mode).
void Request_Ts_Measurement(InstrumentHost& host);
// Runs a sequence of the model table on the host's port (a new request: a
// reply from now on is not late); false when a step ended the request.
bool Run_Ts_Steps(InstrumentHost& host, std::span<const Ts_Step> steps);
// The pause between two commands of the request under way, `ms` long: false
// when the request ended meanwhile (a refusal or an error told, its device
// lost, its time-out), and then nothing more of it is sent. While it
// waits, a refusal told ends the request even with the reply timer off.
bool Pause_Ts_Request(int ms);
// The tick of the host's Timer1. On a time-out the copy first tells its
// partner (code 1 with the reason: the measuring copy tells the display-only
// one, the display-only copy at the instrument the measuring one at the
// prism, whose request it answers). A copy whose partner answers its
// request waits for that answer only, up to the fuse for a silent link,
// and then says LanSilentText.
void Check_Ts_Timeout(InstrumentHost& host);
// What a copy says when the link to its partner does not carry an exchange.
inline const QString LanSilentText = QStringLiteral("LAN接続できていません。");
// The guidance of the last shot (the distances to the stake and which way
// to go) and the fields where the work mode shows the reading `asked` was
// for: a request that failed leaves none of them on the screen as current.
void Forget_Asked_Reading(InstrumentHost& host, Asked_Request asked);
// What tracking showed, when it ends without its stop: the fields of the
// reading and the guidance as Forget_Asked_Reading empties them, and those
// only tracking fills (the mode's tracking_fields).
void Forget_Tracking_Reading(InstrumentHost& host);
// Tracking that ended without the user's stop (its readings no longer
// came, its device is gone, the instrument lost its target or refused its
// restart): nothing tracks any more, the last tracked reading is no longer
// there to register nor shown, and the measure key measures again. A family
// that tracks by its own flow, without an entry of the mode list, ends its
// tracking there (its `tracking_ended`).
void End_Tracking_State(InstrumentHost& host);
// The instrument ended its tracking (it lost its target, refused the
// restart, or can no longer be reached): its last reading is no longer
// current. Tracking ends as when its readings stop coming (nothing tracked
// is shown or left to register, the measure key measures again, its
// readings are no longer watched for), and the partner is told the end when
// tracking ran; the caller says why here (and stops the instrument where
// it still tracks).
void End_Tracking_By_Instrument(InstrumentHost& host);
// A level reading's request that the level answered with an error ends
// there: no time-out follows, a reply after it is not taken, and the level
// keys of the host act again. Nothing happens when no level reading is
// awaited (TsWaitState 100 to 102).
void End_Failed_Level_Request(InstrumentHost& host);
// Ends a request under way on purpose (the work mode changes): no time-out
// is told and a reply that comes after is not used.
void End_Ts_Request_On_Purpose(InstrumentHost& host);
// Ends the reading asked of the instrument when what it was asked for is no
// longer waited on (the partner's request it answers was given up): nothing
// is sent or told of it, a reply after it is not used, and the screen is
// left as a failed request leaves it, the measure key acting again. True
// when one was under way.
bool Drop_Ts_Request(InstrumentHost& host);
// The causes of a failed request besides the time-out reasons: the
// instrument's port lost its device, and a reply or set-up the instrument
// refused (a NAK, an error code, a reply that is no reading; the copy that
// met it said why).
inline constexpr int TsEndPortLost = 6;
inline constexpr int TsEndRefused = 7;
// The instrument ended its tracking by itself (it lost its target); a copy
// whose partner met it says it in the instrument's words.
inline constexpr int TsEndTrackingLost = 8;
inline const QString TsTrackingStoppedText = QStringLiteral("追尾が停止しました。");
// Tells the user why a request failed, with sound 25: for a time-out
// "タイムアウトエラーです。 " with the reason, for the other causes their
// text (a copy whose partner met the failure says it in these words).
void Tell_Ts_Failure(int cause);
// What a request says when the instrument's port lost its device (the cable
// pulled): the link goes offline and the next key opens the port again.
inline const QString TsPortLostText = QStringLiteral("器械との接続が切れました。ケーブルを確認してください。");
// What a request says when the instrument's reply could not be used.
inline const QString TsDataErrorText = QStringLiteral("データエラーです。");
// The port lost its device (its EvLost event, or a request that met the
// loss): any request ends, the link goes offline with the port closed and
// the observation log left open, and the user is told once.
void Take_Ts_Port_Lost(InstrumentHost& host);
// A request that failed without a word yet (a command unanswered, refused
// or answered with garbage): a lost device ends it as every request that
// meets the loss does (told once), anything else in the request's words
// (none when empty: the sender has said why).
void Tell_Request_Failure(InstrumentHost& host, const QString& words);
// What a target request that failed says where its family has no words of its own.
inline const QString TsTargetSetFailedText = QStringLiteral("ターゲットの設定に失敗しました。");
inline const QString TsTargetReadFailedText = QStringLiteral("ターゲットデータの取得に失敗しました。");
// A prism or target request (its setting or its query, which the family
// sends and waits on itself) that the instrument did not answer as asked:
// an answer that comes after it is not taken for a reading, a lost device
// is told as every request that meets the loss (once), anything else in
// the family's `words` (empty: the family's sender has said why).
void End_Failed_Target_Request(InstrumentHost& host, const QString& words);
// The partner's request for the pair failed (its message "E" with the
// time-out reason or the other cause): a reply this copy still waits for is
// no longer taken (the request ends as at this copy's own time-out, the
// instrument stopped and its input dropped), and the user is told, once, in
// the words of the cause: a copy at the instrument (`at_prism` false) whose
// request had already ended told it then.
void Take_Partner_Ts_Timeout(InstrumentHost& host, int reason, bool at_prism);
// Stops a running measurement.
void Stop_Ts_Measurement(InstrumentHost& host);
// Continuous readings while tracking (the tracking measurement): the watch
// is armed as the measurement starts and renewed by each reading; when none
// has come within the request's time-out (the instrument silent, or
// answering nothing that reads) tracking ends and the time-out is told.
inline constexpr Byte TsWaitTracking = 200;
void Watch_Tracking_Readings(InstrumentHost& host);
// Tracking stopped on purpose (paused, or ended with the instrument's
// stop): its readings are no longer watched for.
void End_Tracking_Watch(InstrumentHost& host);
// A reply is awaited: the reply watch is on for a request. Tracking's watch
// of its readings is no request: it runs while the keys act.
bool Ts_Reply_Awaited(InstrumentHost& host);
// The reply watch held off while the screen books or checks a reading (a
// registration, the backsight's distance check, a reading relayed by the
// partner), so that no time-out or resend breaks into it. When the hold
// ends, a watch that was on is given back if what it watched still runs:
// tracking gets a fresh deadline for its next reading, an asked request
// keeps the deadline of its send. What ended meanwhile (a reply taken, a
// request ended, tracking stopped) is not watched again.
class Reply_Watch_Hold {
 public:
  explicit Reply_Watch_Hold(InstrumentHost& host);
  ~Reply_Watch_Hold();
  Reply_Watch_Hold(const Reply_Watch_Hold&) = delete;
  Reply_Watch_Hold& operator=(const Reply_Watch_Hold&) = delete;

 private:
  InstrumentHost& host_;
  bool was_on_;
};
// Hands the reply of `rx` that ends at `end` to the model's parser. Result
// -1 with flag 0: a complete measurement; -1 with flag 1: an intermediate
// answer, look for the next reply; 0: nothing more now.
Ts_Reading Parse_Ts_Reply(InstrumentHost& host, QByteArray& rx, int end, Byte host_byte);
// The reading kept in TsHorizontalText, TsVerticalText and TsSlopeDistText:
// the families that gather a reading over several frames gather it there,
// and the stake-out keeps its last shot there to guide to it again.
Ts_Reading Last_Ts_Reading(Integer result = -1);
// Appends the sight's distance readings to an observation record: four
// fields (readings with 3 decimals, empty ones to fill) and "000,".
void Append_Distance_Readings(QString& record);

}  // namespace brolvex
