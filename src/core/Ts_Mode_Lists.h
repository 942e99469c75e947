// The measurement modes each total-station model offers: the entries of the
// observation screen's list CobTSSet and of its stake-out pop-up ctlList1,
// which of them measure without a prism, which target list follows them,
// and whether F6 offers the pop-up. One row per model code (TsModel); the
// instrument link fills its lists from here, and so do the F9 lists of the
// observation conditions.
#pragma once

#include <QStringList>
#include <span>

#include "core/Types.h"

namespace brolvex {

// The target lines a model lists after its modes.
enum class Ts_Target_List { None, Leica, Tps1200 };

struct Ts_Mode_Set {
  // The model's entries: from index 3 on, after "H", "HV", "H90"; with
  // `angle_entries` false they are the whole list.
  std::span<const char* const> entries;
  // The entries of ctlList1 (entry i stands for entry i + 3 of CobTSSet);
  // empty: the pop-up stays empty.
  std::span<const char* const> popup;
  bool angle_entries;
  Ts_Target_List targets;
  bool stakeout_popup;            // F6 shows ctlList1 in stake-out and batter boards
  std::span<const int> nonprism;  // indices of CobTSSet that measure without a prism
  bool one_man;                   // the one-man list: its own width, the power label, default 3
};

// The row of a model code; a code outside 0-27 has the plain list.
const Ts_Mode_Set& Ts_Mode_Set_Of(int model);

// The entries of CobTSSet (popup false) or of ctlList1 (popup true) for a
// model, followed by `targets` for the models with a target list.
QStringList Ts_Mode_Entries(int model, bool popup, const QStringList& targets = {});
// The index selected after filling: 3 for the one-man list, 1 in work modes
// 2 and 61, else 3.
int Ts_Mode_Default_Index(int model, Integer work_mode);
// True when the entry measures without a prism.
bool Is_Nonprism_Entry(int model, int index);

}  // namespace brolvex
