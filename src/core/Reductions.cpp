/*
 * Turns a measured ground distance into a plane distance and back by way of the sea-level
 * distance, and checks a backsight shot against stored coordinates. Calc_Ground_Distance divides
 * by the scale factor and then raises the line to its elevation; Reduce_Distance takes the two
 * steps the other way round. Both first set the shared Last... distances and scale factor to the
 * unreduced state and overwrite them only when the switch is on.
 */
#include "core/Reductions.h"

#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Modes.h"
#include "platform/Messages.h"

namespace brolvex {
namespace {

constexpr Double EarthRadius = 6370000;
constexpr Double M0 = 0.9999;
// 6370000 x 0.9999, as the scale-factor formula has always used it.
constexpr Double RadiusTimesM0 = 6369363;
// Heights below this are "no height" (the point list marks them -9999).
constexpr Double LowestHeight = -10;

Double Mean_Elevation(Double ih, Double fh, Double h1, Double h2) {
  Double hm;
  // With entered values h1 and h2 are ignored. Otherwise the sum covers the instrument axis (ih +
  // h1) and the target (h2 + fh): 1.5 + 50 + 60 + 1.5 halves to 56.5.
  if (ReductionUseInput == 1) hm = (ih + fh) * 0.5 + MeanElevation;
  else if (h1 >= LowestHeight && h2 >= LowestHeight) hm = (ih + h1 + h2 + fh) * 0.5;
  else hm = 0;
  LastMeanElevation = hm;
  return hm;
}

// LastMeanElevation is not reset here, so after an unreduced call it keeps its earlier value.
void Leave_Unreduced(Double d) {
  LastScaleFactor = 1;
  LastHorizDistance = LastSeaLevelDistance = LastPlaneDistance = d;
}

bool Is_Point(Long index) { return index >= 1 && index <= PointCount && index < PointSlots; }

QString Mm(Double x) { return Format_Decimals(x, 3); }

}  // namespace

Double Calc_Scale_Factor(Double x1, Double y1, Double x2, Double y2) {
  (void)x1;
  (void)x2;
  if (ReductionUseInput == 1) return ScaleFactor;
  // At y1 = y2 = 10000 the fraction is about 0.00000123 and the result rounds to 0.999901; at y =
  // 0 it is 0.9999.
  return Round_Decimals(M0 * (1 + (y1 * y2 + y1 * y1 + y2 * y2) / (RadiusTimesM0 * EarthRadius * M0 * 6)), 6);
}

Double Sea_Level_To_Ground(Double d, Double ih, Double fh, Double h1, Double h2) {
  const Double hm = Mean_Elevation(ih, fh, h1, h2);
  return d * (hm + EarthRadius + GeoidHeight) / EarthRadius;
}

Double Ground_To_Sea_Level(Double d, Double ih, Double fh, Double h1, Double h2) {
  const Double hm = Mean_Elevation(ih, fh, h1, h2);
  return d * EarthRadius / (hm + EarthRadius + GeoidHeight);
}

Double Calc_Ground_Distance(Double x1, Double y1, Double h1, Double x2, Double y2, Double h2,
                            Double& ih, Double& fh) {
  const Double d = Round_Decimals(Calc_Distance(x1, y1, x2, y2), 3);
  Leave_Unreduced(d);
  if (StakeDistCorrect != 1) return d;
  // Both are references, so the caller's own values become 0, but only past the switch test above.
  if (WorkMode == ModeInverseRadial) ih = fh = 0;
  const Double m = Calc_Scale_Factor(x1, y1, x2, y2);
  // ds is rounded before it is raised, so the stored sea-level distance is exactly the one used:
  // 100 / 0.9999 gives 100.010.
  const Double ds = Round_Decimals(d / m, 3);
  const Double dg = Round_Decimals(Sea_Level_To_Ground(ds, ih, fh, h1, h2), 3);
  LastSeaLevelDistance = ds;
  LastScaleFactor = m;
  LastHorizDistance = dg;
  return dg;
}

Double Reduce_Distance(Byte kind, Double d, Double x1, Double y1, Double h1, Double x2, Double y2,
                       Double h2, Double ih, Double fh) {
  Leave_Unreduced(d);
  bool on = false;
  switch (kind) {
    case DistStake: on = StakeDistCorrect == 1; break;
    case DistRadial:
    case DistTraverse: on = TraverseDistCorrect == 1; break;
    case DistResection: on = ResectionDistCorrect == 1; break;
    case DistBoundary: on = BoundaryDistCorrect == 1; break;
    default: break;
  }
  if (!on) return d;
  // With elevation and geoid height summing to 637 m, 100 m comes down to 99.990, and a scale
  // factor of 0.9999 then makes it 99.980.
  const Double ds = Round_Decimals(Ground_To_Sea_Level(d, ih, fh, h1, h2), 3);
  const Double m = Calc_Scale_Factor(x1, y1, x2, y2);
  const Double dp = Round_Decimals(m * ds, 3);
  LastSeaLevelDistance = ds;
  LastPlaneDistance = dp;
  LastScaleFactor = m;
  return dp;
}

Double Reduce_Distance_To_Point(Double& d, Integer index, Double h, Double ih, Double fh) {
  d = Round_Decimals(d, 3);
  if (index < 0 || index >= PointSlots) {
    Leave_Unreduced(d);
    return d;
  }
  CurPointX = PointX[index];
  CurPointY = PointY[index];
  // Set before the call, which reads the second end from these globals. Equal Y values at both
  // ends give the scale factor at the point itself.
  CurPointH = PointH[index] != NoHeight ? h : NoHeight;
  return Reduce_Distance(DistResection, d, PointX[index], PointY[index], PointH[index], CurPointX, CurPointY,
                         CurPointH, ih, fh);
}

bool Check_Backsight_Distance(const QString& ih_text, const QString& fh_text,
                              const QString& zenith_text, Double slope_distance) {
  const Long st = StationIndex, bs = BacksightIndex;
  if (!Is_Point(st) || !Is_Point(bs)) return false;
  Double z = Parse_Double(zenith_text);
  if (Is_Dms_Invalid(z)) return false;
  // Zero is taken as a level sight: the sine is 1 and the slope distance stays as it is.
  if (z == 0) z = 90;

  const Double ih = Parse_Double(ih_text), fh = Parse_Double(fh_text);
  const Double zr = Convert_Dms_To_Rad(z);
  // The sine is negative for zenith angles above 180 degrees, hence the absolute value.
  const Double hd = Round_Decimals(std::fabs(std::sin(zr) * slope_distance), 3);
  const Double v = std::cos(zr) * slope_distance;
  const Double dh = Round_Decimals(v + ih - fh, 3);
  // Kept from here on, even when the function later returns false.
  KeptIH = ih;
  KeptFH = fh;

  const Byte kind = WorkMode == ModeRadial ? DistRadial : DistStake;
  // The far end's height comes from the sighting, not from the stored backsight height.
  const Double d_obs = Reduce_Distance(kind, hd, PointX[st], PointY[st], PointH[st], PointX[bs], PointY[bs],
                                       PointH[st] + dh, ih, fh);
  const Double d_calc = Round_Decimals(Calc_Distance(PointX[st], PointY[st], PointX[bs], PointY[bs]), 3);
  const Double diff = std::fabs(d_obs - d_calc);

  const bool plane = (Current_Work_Mode().Has(Mode_Trait::Stakeout) && StakeDistCorrect == 1) ||
                     (WorkMode == ModeRadial && TraverseDistCorrect == 1);
  const QString crlf = QStringLiteral("\r\n");
  QString text = QStringLiteral("観測距離と座標による距離差") + crlf + crlf;
  text += (plane ? QStringLiteral("計算距離(平面)＝") : QStringLiteral("計算距離＝")) + Mm(d_calc) + "m" + crlf;
  text += (plane ? QStringLiteral("観測距離(平面)＝") : QStringLiteral("観測距離＝")) + Mm(d_obs) + "m" + crlf;
  text += QStringLiteral(" 距離差　＝") + Mm(diff) + "m" + crlf + crlf;
  if (PointH[bs] == NoHeight) {
    Show_Message(text);
    return false;
  }

  // Not rounded, unlike dh, so the station gets the full value while the message shows
  // millimetres. Backsight 52.000, v 2.000, ih 1.500 and fh 1.300 give 2.200 and 49.800.
  const Double dh_exact = v + ih - fh;
  const Double back_computed = PointH[bs] - dh_exact;
  text += QStringLiteral("器械点標高　　 　 ＝ ") + Mm(PointH[st]) + crlf;
  text += QStringLiteral("器械点標高(逆算)＝ ") + Mm(back_computed) + crlf + crlf;
  if (PointH[st] != NoHeight)
    text += QStringLiteral("比高の較差＝ ") + Mm(std::fabs((PointH[bs] - PointH[st]) - dh_exact)) + crlf + crlf;

  if (BsBackComputeElevation != 1) {
    Show_Message(text);
    return false;
  }
  text += QStringLiteral("器械点の標高を書き換えますか。");
  if (Ask_Message(text, MsgYesNo, MessageTitle) != AnsYes) return false;
  // This also gives a height to a station that had none, since only the backsight's is required.
  PointH[st] = back_computed;
  return true;
}

}  // namespace brolvex
