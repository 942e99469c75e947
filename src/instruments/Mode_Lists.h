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

#include "core/Types.h"

namespace brolvex {

class InstrumentHost;

inline Byte NonPrismHeightKept = 0;  // 1 while the target height is set aside
inline Double KeptPrismHeight = 0;   // the height txtFH showed then

// The entries of CobTSSet (popup false) or of ctlList1 (popup true) for a
// model; `targets` are the lines of the model's target list (Leica models
// 3 and 6, TPS1200 model 27).
QStringList Ts_Mode_Entries(int model, bool popup, const QStringList& targets = {});
// The index selected after filling: 3 for model 15, 1 in work modes 2 and
// 61, else 3.
int Ts_Mode_Default_Index(int model, Integer work_mode);
// True when the entry measures without a prism.
bool Is_Nonprism_Entry(int model, int index);

// Refills CobTSSet and selects its default entry (running its handling).
// A set-aside target height is given back to txtFH first.
void Fill_Ts_Mode_List(InstrumentHost& host, const QStringList& targets = {});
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
