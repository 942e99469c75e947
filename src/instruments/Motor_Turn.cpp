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
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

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

int Read_Own_Reply(InstrumentHost& host, const std::function<void()>& send, QByteArray& collected, int ms,
                   const std::function<int(const QByteArray&)>& decide, const QString& words) {
  SerialPort& comm = host.Comm();
  const int threshold = comm.RThreshold();
  comm.Set_RThreshold(0);
  Drop_Waiting_Input(comm);
  collected.clear();
  const std::uint64_t shown_before = Messages_Shown();
  send();
  // The sender may have switched receive events on again: the reply is this read's.
  comm.Set_RThreshold(0);
  host.Timer1().Set_Enabled(false);
  // A reply already told of (by the decider or a parser it calls) ends the read.
  constexpr int Told = 0;
  const int verdict = Read_Port_Until(
      comm, collected, Tick_Ms(), ms,
      [&](const QByteArray& t) { return Messages_Shown() != shown_before ? Told : decide(t); }, 0);
  host.Timer1().Set_Enabled(false);
  if (verdict == 0) {
    collected.clear();
    if (Messages_Shown() == shown_before) Tell_Request_Failure(host, words);
  }
  comm.Set_RThreshold(threshold);
  return verdict;
}

void Install_Motor_Protocols() {
  Services().Load_Tps1200_Prism_List.Install([] { return Load_Tps1200_Prism_List(); });
}

}  // namespace brolvex
