// The automatic sets of the motorised instruments: after the observer has
// sighted the face-left half of set 1, the instrument turns to every target
// of the remaining half-sets by itself, is measured and recorded, with the
// judgement of set 1 before set 2 and the circle presets of sets 2 and 3.
//
// One sequence serves the three families; what differs (commands, replies,
// waits, messages) is a field of the family's const record, each in its own
// file: SRX command set (model 25, Tuikai_Auto_Srx), GSI online of the
// TPS1100 (model 6, Tuikai_Auto_Leica), Topcon frames of the GPT9000
// (model 16, Tuikai_Auto_Gpt9000).
//
// Order of the half-sets (n targets, offsets added to the face-left
// readings of set 1):
//   1R n..1 +180°;  2R 1..n +270° (2 sets) / +240°, preset 270 / 240 at the
//   first target;  2L n..1 +90° / +60°;  3L 1..n +120°, preset 120;
//   3R n..1 +300°.  Each half-set begins on the target the last one ended on.
//
// Every wait polls the port on the clock seam and lets events run. Esc
// (AbortRequested) is looked at once a target is turned to, before it is
// measured: the sight being measured when Esc came is finished and
// recorded, the next target turned to, and the half-set stops there.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/Types.h"
#include "setobs/Tuikai_Auto_Steps.h"
#include "setobs/Tuikai_Link.h"

namespace brolvex {

enum class Ts_Motor;

// A reading of the instrument: angles as ddd.mmss values, the distance in
// metres with the decimals the instrument gave.
struct Tuikai_Reading {
  Double h = 0, v = 0, d = 0;
  int d_decimals = 3;
};
// Wait: no complete reply yet; Reading: `r` holds it; Error: an error reply;
// Not_A_Reading: a complete reply that holds no reading (the wait ends).
enum class Tuikai_Reply { Wait, Reading, Error, Not_A_Reading };

struct Tuikai_Auto_Record {
  Tuikai_Auto_Family family;
  // The longest wait for a reading in ms; 0 takes the reply time-out setting.
  int reply_wait_ms;
  // The start (the set-up commands and prompts before the first sight); false
  // ends the start.
  bool (*start)(Tuikai_Link_Host& host);
  // The steps of a face-left sight of set 1 before its measurement, and
  // those before its second distance.
  bool (*first_half_steps)(Tuikai_Link_Host& host, Byte distance);
  void (*before_second_distance)(Tuikai_Link_Host& host);
  // Sends the reading request (angles and distance when `distance` is 1).
  void (*request)(Tuikai_Link_Host& host, Byte distance);
  // Takes what the buffer holds: a reading, an error reply, or more to wait
  // for. `arrived` is set when a complete reply line came.
  Tuikai_Reply (*read)(Tuikai_Link_Host& host, QByteArray& buffer, Tuikai_Reading& r, bool& arrived);
  // The run's collimation mode (nullptr: none); false ends the run.
  bool (*collimation_mode)(Tuikai_Link_Host& host, bool semi_automatic);
  // A face change; false is a failed change.
  bool (*change_face)(Tuikai_Link_Host& host, bool to_face_right, bool semi_automatic);
  // The turn back to face left that ends a run after a face-right half-set
  // (nullptr: the face change to the left).
  void (*back_to_face_left)(Tuikai_Link_Host& host);
  // After a successful face change inside the run (nullptr: nothing).
  void (*after_face_change)(Tuikai_Link_Host& host, bool semi_automatic);
  // The aiming steps at target k of a half-set; false is a failed step
  // whose text goes to `failed`.
  bool (*aim)(Tuikai_Link_Host& host, Double h_rad, Double v_rad, Integer k, bool semi_automatic, QString& failed);
  // The stop, written after an error reply.
  QByteArray (*stop_bytes)();
  // The message after three failed steps; empty: the last failed step's text.
  const char* turn_error;
  // The TPS1100 in 全自動対回 measures a distance at every automatic sight
  // and clears what is not to be recorded.
  bool leica_distance_rules;
  // The target's prism constant is shown at each visit.
  bool shows_prism;
  // The register buttons come on after a reading only in set 1 face left.
  bool registers_in_first_half_only;
  // The preset of set 3 is sent once more before its half-set starts.
  bool presets_set3_before;
  // The largest prism constant (mm) the family's command can carry.
  Double prism_limit_mm;
  // With ﾌﾟﾘｽﾞﾑ定数を設定する (Check4) ticked, the observation frame offers the
  // prism list (Label17, ComboPrizum) whose chosen constant each face-left
  // sight of set 1 sends.
  bool prism_choice;
  // With 1対回目の正も自動視準を使用 (Check3) ticked, the observer's sights are
  // measured with distance: 測距なし (Check1) starts unticked.
  bool check3_measures_distance;
  // The family's half-set as the run calls it (Run_Srx_Half_Set,
  // Run_Leica_Half_Set, Run_Gpt9000_Half_Set): -1 success, 0 failure.
  Integer (*run_half_set)(Tuikai_Link_Host& host, Byte& distance, Byte reverse, Byte face, Double offset,
                          Integer preset);
};

extern const Tuikai_Auto_Record Srx_Auto_Record;
extern const Tuikai_Auto_Record Leica_Auto_Record;
extern const Tuikai_Auto_Record Gpt9000_Auto_Record;
// The record of the current model; nullptr for a model without automatic sets.
const Tuikai_Auto_Record* Current_Auto_Record();

// ---- The common sequence (-1 success, 0 failure).
// The start and the observer's first sight of set 1 (repeated on Yes to the
// re-measure question).
Integer Start_Auto_Sets(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f);
// One face-left sight of set 1.
Integer Sight_First_Half(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Byte& distance);
// The measure command in automatic mode: face-left sights with the
// re-measure question.
void Measure_First_Half(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f);
// The rest of all sets after 半対回終了.
Integer Run_Auto_Sets(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f);
// One automatic half-set: the targets visited in order, each turned to,
// measured and recorded (the loop of SRX_Auto_Tuikai, Lica_Auto_Tuikai and
// GPT9000AC_Auto_Tuikai).
Integer Auto_Tuikai(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Byte& distance, Byte reverse, Byte face,
                    Double offset, Integer preset);
// The half-set as the run calls it: AbortRequested cleared first, events let
// run once after it.
Integer Run_Half_Set(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Byte& distance, Byte reverse, Byte face,
                     Double offset, Integer preset);
// One reading: kind 1 angles and first distance, kind 2 the second distance.
Integer Measure_Auto_Sight(Tuikai_Link_Host& host, const Tuikai_Auto_Record& f, Byte& distance, Integer kind,
                           Integer k);
// Esc during a run: the half-set stops before its next measurement.
void Abort_Auto_Run(Tuikai_Link_Host& host);

// The prism constant as a command may carry it: a number within the limit.
bool Is_Prism_Constant_Ok(const QString& text, Double limit_mm);

// ---- The readers of the replies (plain functions on the received bytes).
// SRX: lines; an ACK line is dropped, a line of four blank-separated numeric
// fields (distance mm, zenith and circle ddd.mmss × 10000) is a reading.
Tuikai_Reply Read_Srx_Reply(QByteArray& buffer, Tuikai_Reading& r, bool& arrived);
// GSI8: the words 21. (circle), 22 (zenith) and 31 (slope distance, unit
// digit 6 0.1 mm, 8 0.01 mm, else mm) of a line longer than 30 characters;
// "@" is an error reply, and a line without a readable 21. word no reading.
Tuikai_Reply Read_Leica_Reply(QByteArray& buffer, Tuikai_Reading& r, bool& arrived);

// ---- The routines by family.
inline Integer Start_Srx_Auto_Sets(Tuikai_Link_Host& h) { return Start_Auto_Sets(h, Srx_Auto_Record); }
inline Integer Start_Leica_Auto_Sets(Tuikai_Link_Host& h) { return Start_Auto_Sets(h, Leica_Auto_Record); }
inline Integer Start_Gpt9000_Auto_Sets(Tuikai_Link_Host& h) { return Start_Auto_Sets(h, Gpt9000_Auto_Record); }
inline Integer Run_Srx_Auto_Sets(Tuikai_Link_Host& h) { return Run_Auto_Sets(h, Srx_Auto_Record); }
inline Integer Run_Leica_Auto_Sets(Tuikai_Link_Host& h) { return Run_Auto_Sets(h, Leica_Auto_Record); }
inline Integer Run_Gpt9000_Auto_Sets(Tuikai_Link_Host& h) { return Run_Auto_Sets(h, Gpt9000_Auto_Record); }
inline Integer Sight_Srx_First_Half(Tuikai_Link_Host& h, Byte& d) { return Sight_First_Half(h, Srx_Auto_Record, d); }
inline Integer Sight_Leica_First_Half(Tuikai_Link_Host& h, Byte& d) { return Sight_First_Half(h, Leica_Auto_Record, d); }
inline Integer Sight_Gpt9000_First_Half(Tuikai_Link_Host& h, Byte& d) {
  return Sight_First_Half(h, Gpt9000_Auto_Record, d);
}
inline Integer SRX_Auto_Tuikai(Tuikai_Link_Host& h, Byte& d, Byte reverse, Byte face, Double offset, Integer preset) {
  return Auto_Tuikai(h, Srx_Auto_Record, d, reverse, face, offset, preset);
}
inline Integer Lica_Auto_Tuikai(Tuikai_Link_Host& h, Byte& d, Byte reverse, Byte face, Double offset, Integer preset) {
  return Auto_Tuikai(h, Leica_Auto_Record, d, reverse, face, offset, preset);
}
inline Integer GPT9000AC_Auto_Tuikai(Tuikai_Link_Host& h, Byte& d, Byte reverse, Byte face, Double offset,
                                     Integer preset) {
  return Auto_Tuikai(h, Gpt9000_Auto_Record, d, reverse, face, offset, preset);
}
// The half-sets by family as the run calls them (Run_Half_Set with the
// family's record): AbortRequested cleared, the family's half-set run
// (Auto_Tuikai), events let run once; -1 when it succeeded, else 0.
Integer Run_Srx_Half_Set(Tuikai_Link_Host& h, Byte& d, Byte reverse, Byte face, Double offset, Integer preset);
Integer Run_Leica_Half_Set(Tuikai_Link_Host& h, Byte& d, Byte reverse, Byte face, Double offset, Integer preset);
Integer Run_Gpt9000_Half_Set(Tuikai_Link_Host& h, Byte& d, Byte reverse, Byte face, Double offset, Integer preset);
// The same half-sets as the instrument link's wrappers give them: true when
// the half-set succeeded.
inline bool Call_SRX_Auto(Tuikai_Link_Host& h, Byte& d, Byte reverse, Byte face, Double offset, Integer preset) {
  return Run_Srx_Half_Set(h, d, reverse, face, offset, preset) == -1;
}
inline bool Call_Lica_Auto(Tuikai_Link_Host& h, Byte& d, Byte reverse, Byte face, Double offset, Integer preset) {
  return Run_Leica_Half_Set(h, d, reverse, face, offset, preset) == -1;
}
inline bool Call_GPT9000AC_Auto(Tuikai_Link_Host& h, Byte& d, Byte reverse, Byte face, Double offset,
                                Integer preset) {
  return Run_Gpt9000_Half_Set(h, d, reverse, face, offset, preset) == -1;
}
inline Integer Measure_Srx_Sight(Tuikai_Link_Host& h, Byte& d, Integer kind, Integer k) {
  return Measure_Auto_Sight(h, Srx_Auto_Record, d, kind, k);
}
inline Integer Measure_Leica_Sight(Tuikai_Link_Host& h, Byte& d, Integer kind, Integer k) {
  return Measure_Auto_Sight(h, Leica_Auto_Record, d, kind, k);
}
inline Integer Measure_Gpt9000_Sight(Tuikai_Link_Host& h, Byte& d, Integer kind, Integer k) {
  return Measure_Auto_Sight(h, Gpt9000_Auto_Record, d, kind, k);
}
// One automatic sight with its distances, by family (the half-set's measuring step).
inline bool Auto_Sokutei(Tuikai_Link_Host& h, const Tuikai_Auto_Record& f, Byte& d, Integer target, Byte face) {
  return Tuikai_Auto_Sokutei(h, f.family, d, target, face, [&h, &f](Byte& dist, Integer kind, Integer k, Byte) {
    return Measure_Auto_Sight(h, f, dist, kind, k);
  });
}
inline bool SRX_Sokutei(Tuikai_Link_Host& h, Byte& d, Integer target, Byte face) {
  return Auto_Sokutei(h, Srx_Auto_Record, d, target, face);
}
inline bool Lica_Sokutei(Tuikai_Link_Host& h, Byte& d, Integer target, Byte face) {
  return Auto_Sokutei(h, Leica_Auto_Record, d, target, face);
}
inline bool GPT9000AC_Sokutei(Tuikai_Link_Host& h, Byte& d, Integer target, Byte face) {
  return Auto_Sokutei(h, Gpt9000_Auto_Record, d, target, face);
}

}  // namespace brolvex
