// The measurement-mode list CobTSSet of the observation screen and its
// stake-out pop-up ctlList1: their entries for each model, the default
// choice, applying a choice (the one-shot commands of the motorised models
// and the targets of the SRX model), and setting the target height aside
// while a non-prism entry is chosen.
//
// Choosing an entry always runs its handling, also when the index does not
// change: Select_Ts_Mode runs it, as the screens' list boxes do for a
// program's selection.
#pragma once

#include <QString>
#include <QStringList>

#include "core/Ts_Mode_Lists.h"
#include "core/Types.h"

namespace brolvex {

class InstrumentHost;
class Screen_Control;

inline Byte NonPrismHeightKept = 0;  // 1 while the target height is set aside
inline Double KeptPrismHeight = 0;   // the height txtFH showed then
// Thins the stake-out voice guidance while tracking; a tracking start
// begins a new count. Shared with the stake-out guidance.
inline Byte VoiceGuideCount = 0;

// The entries of each model, its default and its non-prism entries are the
// rows of core/Ts_Mode_Lists.h.

// Refills CobTSSet and selects its default entry (running its handling);
// in work modes 2 and 61 also refills ctlList1. The Leica models 3 and 6
// list the targets of LicaTarget.txt, model 27 the prisms of TPS1200Pr.txt;
// the second form takes those lines from the caller instead.
// A set-aside target height is given back to txtFH first.
void Fill_Ts_Mode_List(InstrumentHost& host);
void Fill_Ts_Mode_List(InstrumentHost& host, const QStringList& targets);
// Refills the stake-out pop-up `list` (the host's ctlList1) in work modes 2
// and 61 and selects its first entry, running its click handling.
void Fill_Stakeout_Mode_List(InstrumentHost& host, Screen_Control& list);
void Fill_Stakeout_Mode_List(InstrumentHost& host, Screen_Control& list, const QStringList& targets);
// The click handling of ctlList1, whose selection is `index`: chooses entry
// index + 3 of CobTSSet, captions cmdSetuzoku with the pop-up's selected
// entry and " (F6)", hides the pop-up. The screen calls it on a click.
void Click_Stakeout_Mode(InstrumentHost& host, int index);
// Selects an entry of ctlList1 from the program; runs its click handling.
void Select_Stakeout_Mode(InstrumentHost& host, int index);
// Shows ctlList1 under the F6 button: -1 shown, 0 not offered (no backsight
// yet, not stake-out or batter boards, or a model without the list).
Integer Show_Ts_Mode_List(InstrumentHost& host);
// Back to the first stake-out entry, F6 captioned with it in light yellow.
void Reset_Ts_Mode_Button(InstrumentHost& host);
// Selects an entry of CobTSSet and runs its handling, as the screen's click
// does: Apply_Ts_Mode_Selection, the peer message 7, the target height.
// Selections made while the handling runs only move the highlight.
void Select_Ts_Mode(InstrumentHost& host, int index);
void Apply_Ts_Mode_Selection(InstrumentHost& host, int index);
void Switch_Nonprism_Target_Height(InstrumentHost& host);

// The SRX target of entries 12-21 of model 25: message and command code.
struct Srx_Target_Row {
  int index;
  const char* message;
  int code;
};
const Srx_Target_Row* Srx_Target_Of(int index);

}  // namespace brolvex
