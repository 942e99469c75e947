// What the measuring flow asks of the current instrument model (TsModel),
// read from the columns of the model table and of its mode lists: which
// protocol it speaks, what its keys do, how its backsight is zero-set and
// which measurement settings track.
#pragma once

#include "core/Types.h"

namespace brolvex::measure_model {

bool One_Man();          // the one-man instrument: its own receive path and F5/F6 sequence
bool No_Link();          // "オンラインしない": no link is opened
bool Own_Key();          // measures on its own key: F5 sends no request
bool Srx();              // the motorised Sokkia with the SRX tracking command set
bool Topcon_Tracking();  // the Topcon motorised non-prism model with tracking entries
bool GeoCom();           // the TPS1200 over GeoCOM
bool Gsi_Motor();        // the TPS1100 over GSI (motorised with its option)
bool Motorised();        // turning, search and tracking
bool Stakeout_Popup();   // F6 offers the measurement-setting pop-up after the backsight
bool Stakeout_Setup();   // the stake-out backsight uploads the set-up (with its option on)
bool Nonprism_Notice();  // a further non-prism search shot is announced
// Entry `index` of CobTSSet starts tracking; the second form for the
// zero-set at a new field-book station.
bool Tracking_Entry(int index);
bool Station_Tracking_Entry(int index);
// The backsight reply zero-sets the circle, with measurement setting `index`.
bool Backsight_Zero_Set(int index);
// The backsight is followed by the Leica target-type query.
bool Shows_Leica_Target_Type();
// A tracking reading is registered as one distance reading (one-man, or the
// Topcon tracking model while it tracks with TsTrackMode above 1).
bool Single_Tracking_Reading();

}  // namespace brolvex::measure_model
