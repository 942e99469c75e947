#include "instruments/Motor_Turn.h"

#include <cmath>
#include <numbers>

#include "core/Services.h"
#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/State.h"
#include "instruments/GeoCom.h"
#include "core/InstrumentHost.h"
#include "instruments/Link_State.h"
#include "platform/Messages.h"

namespace brolvex {

bool Turn_Has_Set_Up(Byte point_mode) {
  if (StationIndex <= 0 || BacksightIndex <= 0) return false;
  return point_mode != 1 || TargetIndex > 0;
}

Double Turn_Circle_Angle(Double x, Double y) {
  const Double included = Calc_Included_Angle(PointX[BacksightIndex], PointY[BacksightIndex], PointX[StationIndex],
                                              PointY[StationIndex], x, y);
  // A negative reading means none was kept (-1): the circle is taken as
  // zeroed on the backsight.
  return Normalize_Angle((BacksightReading < 0 ? 0 : BacksightReading) + included);
}

std::optional<Double> Stake_Zenith(InstrumentHost& host, Byte point_mode, Double x, Double y, Double target_h) {
  if (point_mode != 1 || host.ChkSenkei().Value() == 1 || target_h == NoHeight) return std::nullopt;
  const Double station_h = PointH[StationIndex];
  const Double hd = Calc_Distance(PointX[StationIndex], PointY[StationIndex], x, y);
  if (!(hd > 0) || station_h == NoHeight) return std::nullopt;
  const Double ih = Parse_Double(host.txtIH().Text());
  const Double fh = Parse_Double(host.txtFH().Text());
  if (ih == 0 && fh == 0) return std::nullopt;
  const Double e = (fh + target_h) - (ih + station_h);
  return std::numbers::pi / 2 - std::atan(e / hd);
}

Double Calc_Nonprism_Zenith(InstrumentHost& host) {
  if (NonPrismZenithReady == 0) return 90;
  const Double v = Convert_Dms_To_Rad(Parse_Double(LatestVerticalText));
  const Double sd = Parse_Double(LatestSlopeDistText);
  const Double ih = host.ChkSenkei().Value() == 1 ? KeptIH : Parse_Double(host.txtIH().Text());
  if (ih == 0) {
    Show_Message(QStringLiteral("器械高(IH)を入力してください。"));
    return 90;
  }
  const Double fh = Parse_Double(host.txtFH().Text());
  // Ground height of the measured point above the station mark.
  const Double m = sd * std::cos(v) + ih - fh;
  const Double d = Parse_Double(host.txtKyori().Text());
  const Double hm = Parse_Double(host.txtdh().Text());
  if (d == 0 || hm == 0) return 90;
  // The ground expected at the stake-out distance on the same slope.
  const Double g = d * m / hm;
  NonPrismZenithReady = 0;
  return std::numbers::pi / 2 - std::atan((g - ih) / d);
}

void Install_Motor_Protocols() {
  Services().Load_Tps1200_Prism_List.Install([] { return Load_Tps1200_Prism_List(); });
}

}  // namespace brolvex
