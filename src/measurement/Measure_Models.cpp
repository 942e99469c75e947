/*
 * Answers questions about the current instrument model from its row in the model table, fetched
 * again on each call. Plain traits come straight from a column or group flag, while the backsight,
 * target-type and single-reading questions also weigh current settings, so their answers can
 * change while the model stays the same. Nothing here writes state.
 */
#include "measurement/Measure_Models.h"

#include <algorithm>
#include <span>

#include "core/Settings.h"
#include "core/State.h"
#include "core/Ts_Mode_Lists.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Models.h"
#include "measurement/Measure_State.h"

namespace brolvex::measure_model {
namespace {

const Ts_Model_Row& Row() { return Current_Ts_Model(); }
bool Has(std::span<const int> entries, int index) {
  return std::find(entries.begin(), entries.end(), index) != entries.end();
}

}  // namespace

bool One_Man() { return Row().family->own_receive; }
bool No_Link() { return Row().family->no_link; }
bool Own_Key() { return (Row().groups & Group_Own_Key) != 0; }
bool Srx() { return Row().mode_choice == Ts_Mode_Choice::Srx; }
bool Topcon_Tracking() { return Row().mode_choice == Ts_Mode_Choice::Topcon_Tracking; }
bool GeoCom() { return Row().mode_choice == Ts_Mode_Choice::GeoCom; }
bool Gsi_Motor() { return Row().mode_choice == Ts_Mode_Choice::Leica_Motor; }
bool Motorised() { return (Row().groups & Group_Motorised) != 0; }
bool Stakeout_Popup() { return Ts_Mode_Set_Of(Ts_Model_Code()).stakeout_popup; }
bool Stakeout_Setup() { return Row().coordinate_upload; }
bool Nonprism_Notice() { return (Row().groups & Group_Nonprism_Notice) != 0; }
bool Tracking_Entry(int index) { return Has(Row().tracking_entries, index); }
bool Station_Tracking_Entry(int index) { return Has(Row().station_tracking_entries, index); }

bool Backsight_Zero_Set(int index) {
  if (BsZeroSet != 1) return false;
  switch (Row().backsight_zero) {
    case Ts_Backsight_Zero::None: return false;
    case Ts_Backsight_Zero::Unless_No_Auto_Aim: return SrxBsNoAutoAim != 1;
    case Ts_Backsight_Zero::Tracking_Entry: return index == 3 && NoMotorSetting == 0;
    // Ignores `index`: the tracking setting was noted in BsTrackingStart when the backsight was
    // requested, so that flag must be set before the reply is judged.
    case Ts_Backsight_Zero::Motor_Tracking_Start: return BsTrackingStart == 1 && LeicaMotorOption == 1;
  }
  // Reached only by a column value outside the four cases, which then means no zero-set.
  return false;
}

bool Shows_Leica_Target_Type() {
  return Row().mode_choice == Ts_Mode_Choice::Leica_Targets ||
         (Row().mode_choice == Ts_Mode_Choice::Leica_Motor && LeicaIsTps1100 == 0);
}

// TsTrackMode counts for the Topcon model only; a one-man instrument gives true whatever its
// value.
bool Single_Tracking_Reading() { return One_Man() || (Topcon_Tracking() && TsTrackMode > 1); }

}  // namespace brolvex::measure_model
