// The 28 total-station models of the instrument list, one table row per
// model code (TsModel, the position in the list). A row says which protocol
// family speaks to the model, how its replies end, which groups it belongs
// to, what it offers, and what the measuring cycle sends at start, per
// measurement and at stop. Every routine of the link that depends on the
// model asks this table; adding a model is adding a row.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <span>

#include "core/Ts_Reading.h"
#include "core/Types.h"

namespace brolvex {

class InstrumentHost;
class SerialPort;

// The three value texts of a horizontal-circle preset.
struct Angle_Preset_Texts {
  QString signed_text;   // "+0000000"
  QString dms_text;      // "0.0000"
  QString seven_digits;  // "0000000"
};

// Where the receive routine ends a reply: at CR LF; for some families also at
// an ETX or at a lone CR when the buffer holds no CR LF.
enum class Ts_Terminator { Cr_Lf, Cr_Lf_Or_Etx, Cr_Lf_Or_Cr };

// A reply parser: `rx` is the receive buffer (the link's CommRxBuffer) and
// `end` the index in it of the terminator the receive routine found; the
// parser cuts its reply from the front of `rx` and returns the reading with
// its answer (-1: a measurement was completed).
using Ts_Reply_Parser = Ts_Reading (*)(InstrumentHost& host, QByteArray& rx, int end);
// A family's command builder: builds the command of the code (and value),
// sends it on the host's Comm and keeps its pending-command state.
using Ts_Command_Sender = void (*)(InstrumentHost& host, Byte code, const QString& value);

// How a family's request step ended: sent (the reply is awaited), ended on
// purpose (nothing to ask in this mode), a command of its set-up the
// instrument did not acknowledge (the request failed), or failed with the
// reason already told by the step.
enum class Ts_Send { Sent, Ended, Unanswered, Told };

// What a family's circle setting knows of the instrument's answer.
enum class Ts_Set_Answer {
  Acknowledged,  // the sender took the instrument's acknowledgement
  Unanswered,    // the sender waited and no acknowledgement came
  Told,          // it failed and the sender has said why
  To_Cycle,      // the sender only sent: the angle setting waits for ACK
};
// What a reply to a circle set says: the set was taken, the instrument
// refused it (with its code), or the reply is no answer to the set at all
// (garbage, a line cut short, nothing); undecided while more may come.
enum class Ts_Set_Reply { Undecided, Acknowledged, Refused, Not_Acknowledged };
struct Ts_Set_Verdict {
  Ts_Set_Reply reply = Ts_Set_Reply::Undecided;
  QString code;  // a refusal as the instrument names it
};
// Reads what has come so far after a circle set command.
using Ts_Set_Reply_Reader = Ts_Set_Verdict (*)(const QByteArray& reply);

// A family's command that sets the horizontal circle to the preset.
using Ts_Angle_Sender = Ts_Set_Answer (*)(InstrumentHost& host, SerialPort& comm, const Angle_Preset_Texts& texts);

// What a parser's result other than -1 (a complete reading) means to the
// request: 0 ends it (the parser rejected the reply and has said why) or
// leaves it waiting for the rest; 2 (an answer that is not the awaited
// reading, an acknowledgement) leaves it waiting too. A request left
// waiting has the rest of the buffer looked at at once: a reply read in
// the same receive as the answer before it has come, and no more bytes
// need follow to fetch it.
enum class Ts_Reply_Meaning {
  Zero_Ends,          // 0: rejected; the buffer is emptied and F5 given back
  Zero_Waits,         // 0: an intermediate answer; anything else completes
  Zero_Or_Two_Waits,  // 0 and 2: an intermediate answer; anything else completes
};

// A parser for a reply the instrument sends by itself, unasked, chosen by
// the host's measuring state (nullptr: the reply is an answer to a request).
using Ts_Unasked_Parser = Ts_Reply_Parser (*)(InstrumentHost& host, Byte host_byte);

// How a family's parser hands its texts over: through the out-texts, or in
// TsHorizontalText, TsVerticalText and TsSlopeDistText over several frames.
enum class Ts_Delivery { Direct, Shared };

// How the set observation takes a family's replies: by the family's parser
// with what its result means there (Sokkia: a short line is no reading;
// the shared texts: the parser hands them over in TsHorizontalText ...; the
// GSI parser's 2 ends the call), or not at all (the F5 button is given back).
enum class Tuikai_Reply_Kind { None, Sokkia, Topcon, Shared_Texts, Dr5600, Leica_Gsi, Pentax_Wild };

// One protocol family. Each protocol's source file defines its record; the
// model table points to the record of the family that speaks to a model.
struct Ts_Family {
  const char* name;
  Ts_Reply_Parser parse;        // nullptr: the replies are used up unread
  Ts_Delivery delivery;
  Ts_Terminator terminator;
  bool waits_5600dr_marker;     // the reply is cut only after "8=" / "9="
  Ts_Command_Sender send;       // nullptr: the cycle names no command of it by code
  Ts_Angle_Sender set_angle;    // nullptr: the angle setting sends nothing of the family
  int angle_ack_ms;             // the wait for ACK after the angle setting; 0: none
  Ts_Reply_Meaning meaning = Ts_Reply_Meaning::Zero_Waits;
  // A line shorter than this, or holding the status marker, is no reading
  // (an acknowledgement, an echo, a tracking status line): it is dropped
  // unparsed and nothing is sent, as the reading may still come.
  int min_reply_bytes = 0;
  const char* status_marker = nullptr;
  Ts_Unasked_Parser unasked = nullptr;
  // The family's text goes to its own flow (the one-man instrument), not to
  // the reply dispatcher.
  bool own_receive = false;
  // No link at all: nothing is opened for the model.
  bool no_link = false;
  // The command (by `send`) that ends the family's link when it is closed; -1 none.
  int close_command = -1;
  // How the set observation takes the family's replies.
  Tuikai_Reply_Kind tuikai_reply = Tuikai_Reply_Kind::None;
  // What acknowledges the family's circle set (or, on the prompted Pentax,
  // the prompt before it), at the observation screen and in the set
  // observation alike; nullptr where the sender reads its own answer (SRX,
  // GeoCOM) or the instrument answers nothing.
  Ts_Set_Reply_Reader set_reply = nullptr;
  // What the family's own flow does when its tracking ends without its stop
  // (the readings no longer came, the port went); nullptr: nothing.
  void (*tracking_ended)(InstrumentHost& host) = nullptr;
};

extern const Ts_Family Sokkia_Family;       // Sokkia.cpp
extern const Ts_Family Topcon_Family;       // Topcon.cpp
extern const Ts_Family Nikon_Family;        // Nikon.cpp
extern const Ts_Family Flex_Family;         // Nikon.cpp
extern const Ts_Family Leica_Gsi_Family;    // Leica_Gsi.cpp
extern const Ts_Family Tps1200_Family;      // GeoCom.cpp
extern const Ts_Family Pentax_Family;       // Single_Models.cpp
extern const Ts_Family Wild_Family;         // Single_Models.cpp
extern const Ts_Family Dr5600_Family;       // Single_Models.cpp
extern const Ts_Family Lts300_Family;       // Single_Models.cpp
extern const Ts_Family Nts300_Family;       // Single_Models.cpp
extern const Ts_Family Teore_Family;        // Single_Models.cpp
extern const Ts_Family Faldy_Family;        // Faldy.cpp
extern const Ts_Family Faldy_Radio_Family;  // Faldy.cpp
extern const Ts_Family Gpt800_Family;       // Gpt800.cpp
extern const Ts_Family No_Link_Family;      // Ts_Models.cpp

// Model groups, as bit flags; a routine that branches on the family uses these sets.
enum Ts_Group : unsigned {
  Group_Sokkia = 1u << 0,
  Group_Topcon = 1u << 1,
  Group_Nikon = 1u << 2,
  Group_Leica_Gsi = 1u << 3,
  Group_Pentax = 1u << 4,
  Group_Motorised = 1u << 5,     // turning, search, tracking (model 6 only with its motor option)
  Group_No_Angle_Set = 1u << 6,  // no horizontal-angle setting
  Group_Motor_Option = 1u << 7,  // motorised only with LeicaMotorOption = 1
  Group_Auto_Aim = 1u << 8,      // auto-collimates before a prism measurement and the angle setting
  Group_Remote_Keys = 1u << 9,   // the instrument's "*RCA" / "*RCB" lines act as F5 / F7
  Group_Own_Key = 1u << 11,      // measures on its own key only: F5 sends no request, the next reading
                                 // after F6 is the backsight
  Group_Nonprism_Notice = 1u << 12,  // a further non-prism search shot is announced first
  Group_Hand_Set_Circle = 1u << 13,  // the set-observation dialog cannot preset the circle: the
                                     // observer sets it by hand (輪郭を自動設定する cleared, disabled)
  Group_Nikon_Ends_With_Don = 1u << 14,  // a Nikon that ends a measurement with "$DON" again, not "$ADV"
};

// How the horizontal circle is set (the angle-setting routine reads this).
enum class Ts_Angle_Set {
  Family,        // by the family's own command
  Fixed_01030,   // the fixed command "01030" CR LF
  Fixed_P0,      // the fixed command "p=0"
  Clear_Only,    // nothing is sent, the receive buffer is only cleared
  Teore,         // a Theo-Re command
  Nothing,       // nothing is sent (the one-man instrument)
  None           // no angle setting
};

// When the backsight reply of a set-up sets the horizontal circle to zero
// (always only with BsZeroSet = 1).
enum class Ts_Backsight_Zero {
  None,
  Unless_No_Auto_Aim,    // unless SrxBsNoAutoAim = 1
  Tracking_Entry,        // with CobTSSet entry 3 chosen and NoMotorSetting = 0
  Motor_Tracking_Start,  // when the backsight was asked in a tracking setting, with LeicaMotorOption = 1
};

// What choosing an entry of the measurement-mode list does beyond selecting
// the next request's mode: the one-shot entries and targets of a model.
enum class Ts_Mode_Choice {
  None,
  Topcon_Tracking,  // tracking start and stop (Topcon motorised)
  Gpt800,           // stop, distance mode and tracking start on every choice
  Leica_Targets,    // the Leica target list
  Leica_Motor,      // search with the motor option, the target list unless a TPS1100
  GeoCom,           // search and the TPS1200 prism list
  Srx,              // tracking and targets; a closed link is opened for them
};

// How a motorised model turns to the stake-out target.
enum class Ts_Stake_Turn {
  None,
  Gsi_Tracking,     // the GSI turn command, with the motor option and the stake-out tracking setting
  GeoCom_Tracking,  // the GeoCOM turn command, with the stake-out tracking setting
  Topcon,           // the Topcon turn to the target's coordinates
  Topcon_Option,    // the same, with the stake-out turn option TopconStakeoutTurn
  Srx,              // the SRX turn to the target's coordinates
};

// Which command switches the laser pointer or guide light of the stake-out panel.
enum class Ts_Guide_Light { None, Topcon_Motor, Srx, Leica_Gsi, GeoCom };
// The motor protocol of a motorised model: how the turn and search panel is
// laid out and talks to it, how the jog runs and how a turn to a point is sent.
enum class Ts_Motor {
  None,
  Topcon_Aim,       // Topcon GPT9000: the auto-collimating turn "TLA" between beeps
  Topcon_Tracking,  // Topcon motor and non-prism: the turn "TCA" without beeps, the tracking box
  Srx,              // the Sokkia-Topcon motor instrument; its X model with TsAutoTrackModel = 1
  Tps1200,          // GeoCOM
  Tps1100,          // GSI, motorised with its motor option
};
inline bool Is_Topcon_Motor(Ts_Motor m) { return m == Ts_Motor::Topcon_Aim || m == Ts_Motor::Topcon_Tracking; }
// The Leica motor protocols, whose replies may also end at a lone CR.
inline bool Is_Leica_Motor(Ts_Motor m) { return m == Ts_Motor::Tps1100 || m == Ts_Motor::Tps1200; }
// The words of a turn the instrument did not take, by motor protocol (UTF-8).
inline const char* Turn_Failed_Text(Ts_Motor m) {
  if (Is_Topcon_Motor(m)) return "旋回 エラー GPT";
  if (m == Ts_Motor::Srx) return "指定角回転エラー";
  return "旋回観測エラー";
}

// Options of the instrument dialog that a model offers, as bit flags.
enum Ts_Option : unsigned {
  Opt_Checksum = 1u << 0,             // TsChecksumOn "ﾁｪｯｸｻﾑ"
  Opt_Stakeout_Or_Output = 1u << 1,   // TsUseStakeoutOrOutput
  Opt_Topcon_Stake_Turn = 1u << 2,    // TopconStakeoutTurn, StakeoutTurnHorizontalOnly
  Opt_Target_Or_Hide_Errors = 1u << 3,  // TsSetTargetOrHideErrors
  Opt_Servo_5600dr = 1u << 4,         // StakeoutServo5600dr
  Opt_Leica_Motor = 1u << 5,          // LeicaMotorOption
  Opt_Auto_Track_Model = 1u << 6,     // TsAutoTrackModel
};

// One step of a start, request or stop sequence.
enum class Ts_Step_Kind {
  Prepare,            // TsWaitState 0, Timer1 interval 1000
  Bytes,              // the bytes, written as one piece
  Topcon_Ack,         // the ACK frame TopconAckCrLf
  Command,            // a family command by family and code (and value)
  Wait_Ts,            // a wait of TsWaitMs
  Wait_Fixed,         // a wait of `code` ms
  Timer_Off,          // Timer1 disabled
  Clear_Shared,       // TsHorizontalText, TsVerticalText, TsSlopeDistText emptied
  Send_Time,          // TsSendTime taken
  Topcon_Start,       // TsWaitState 1, interval TopconTimerInterval, TsMeasureRequested 0
  Delay_Flush,        // Delay_Flush_Ts_Port
  Pending_3,          // TsPendingCommand 3
  Sokkia_Request,     // the model-25 set-up, the distance-mode command and DC1 (Sokkia)
  Sokkia_Plain,       // DC1 (or "z") alone: the one-way model
  Topcon_Request,     // the mode command, auto-collimation and the request (Topcon)
  Gsi_Request,        // the distance-mode command by work mode and mode index (Leica GSI)
  GeoCom_Request,     // the TPS1200 request sequence
  Topcon_Ack_Setting,   // TopconAckCrLf when TopconCrLf is 1, else TopconAck
  Topcon_Motor_Zero,    // the motor command "ZB0" with two zero values (receive threshold 0, then 1)
  Topcon_Z34093,        // Gpt9000AimDone 0, TopconLastRequest "Z34093" (the resent request)
  Srx_Command,          // an SRX command by `code` (and value); its answer is not looked at
  Srx_Command_Or_Reset, // an SRX command by `code`; refused or unanswered: "*R", TsRequestState 0, the request ends
  Flush,                // Flush_Ts_Input
};

struct Ts_Step {
  Ts_Step_Kind kind;
  const char* bytes = nullptr;   // Bytes: the bytes
  int length = 0;                // Bytes: how many (NUL may be among them)
  const Ts_Family* family = nullptr;  // Command: whose builder
  int code = 0;                  // Command: the code; Wait_Fixed: the ms
  const char* value = "";        // Command: the value text
  int only_mode = -1;            // run only at this mode index of CobTSSet (-1 always)
};

// The request's state after its steps.
struct Ts_Request_State {
  bool changes = true;             // false: the models that send nothing keep the state
  Byte wait_state = 0;
  bool topcon_interval = false;    // interval TopconTimerInterval, else 1000 ms
  bool sets_measure_requested = false;
};

struct Ts_Model_Row {
  Byte code;
  const char* list_text;           // UTF-8, exactly as the list shows it
  const Ts_Family* family;         // parser, terminator and command builder
  unsigned groups;
  Ts_Angle_Set angle_set;
  // With TsUseStakeoutOrOutput = 1 the instrument runs its own stake-out:
  // the set-up and each target are uploaded, the stake-out backsight need
  // not read 0-0-0, and the angles shown are direction angles.
  bool coordinate_upload;
  unsigned options;
  std::span<const Ts_Step> start;
  std::span<const Ts_Step> request;
  Ts_Request_State request_state;
  std::span<const Ts_Step> stop;
  Ts_Mode_Choice mode_choice;
  Ts_Motor motor = Ts_Motor::None;
  // How the model turns to a stake-out target and which command lights its
  // guide, both following from its motor protocol.
  Ts_Stake_Turn stake_turn() const;
  Ts_Guide_Light guide_light() const;
  // ---- What the observation screen's measuring flow does per model.
  Ts_Backsight_Zero backsight_zero = Ts_Backsight_Zero::None;
  // CobTSSet entries that start tracking: TrackingSelected is -1 while the
  // backsight, a first sight or a zero-set starts in them; and the entries
  // of the zero-set at a new station of the field book.
  std::span<const int> tracking_entries{};
  std::span<const int> station_tracking_entries{};
  // ---- What the set-observation dialog sends by hand: its measure request
  // with distance (empty: the dialog cannot measure with the model) and the
  // stop of a running measurement. The request ends with request_state.
  std::span<const Ts_Step> set_request() const;
  std::span<const Ts_Step> set_stop() const;
};

inline constexpr int Ts_Model_Count = 28;

std::span<const Ts_Model_Row> Ts_Model_Table();
// TsModel clamped to 0-27, so a damaged settings file cannot index past the table.
Byte Ts_Model_Code();
// The row of a code (clamped to 0-27), and of the current model.
const Ts_Model_Row& Ts_Model_Of(int code);
inline const Ts_Model_Row& Current_Ts_Model() { return Ts_Model_Of(Ts_Model_Code()); }
inline Ts_Motor Current_Ts_Motor() { return Current_Ts_Model().motor; }
inline bool Motor_Is(Ts_Motor m) { return Current_Ts_Motor() == m; }
inline bool Is_Topcon_Model() { return Is_Topcon_Motor(Current_Ts_Motor()); }
bool Is_Ts_Group(int code, Ts_Group group);
// True for a motorised model: turning, search and tracking (a model with
// the motor option only when LeicaMotorOption = 1).
bool Is_Motorised_Model(int code);
// The list texts, in code order (the instrument list CobTS).
QStringList Ts_Model_List_Texts();

// DistReadingCount clamped to 1-4: an observation record has four distance fields.
int Dist_Reading_Count();

// The serial control's settings text: TsBaudRate, TsParity, TsDataBits and
// TsStopBits, each trimmed, joined by commas (9600,N,8,1).
QString Ts_Settings_Text();

}  // namespace brolvex
