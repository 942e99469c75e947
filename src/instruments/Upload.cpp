/*
 * Sends point coordinates to the instrument line by line and reports whether it took them.
 * Send_Ts_Point_Data picks the points for a mode, the line builders turn them into text, and
 * Send_Ts_Line_Checksum sends each one and waits for its ACK. For these two senders -1 is success
 * and 0 covers refused, skipped and timed out.
 */
#include "instruments/Upload.h"

#include "core/Text.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/InstrumentHost.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"

namespace brolvex {
namespace {

constexpr Long Route_Target = 30001;

// Index 0 is refused although the list has that place: with 10 entries, 1 to 9 pass. PointY and
// PointH are read with the same index and must be as long.
bool Valid_Point(Long index) { return index > 0 && index < static_cast<Long>(PointX.size()); }

void Report_Timeout() { Show_Message(QStringLiteral("タイムアウトエラーです。")); }

}  // namespace

QByteArray Upload_Coordinate_Line(const char* command, Double x, Double y, Double h) {
  return QByteArray(command) + ' ' + Format_Decimals(x, 3).toLatin1() + ',' + Format_Decimals(y, 3).toLatin1() +
         ',' + Format_Decimals(h, 3).toLatin1();
}

// The sum covers the added comma: "A" becomes "A,", 65 + 44 = 109, hence "A,6D".
QByteArray Upload_Line_With_Sum(const QByteArray& line) {
  const QByteArray with_comma = line + ',';
  return with_comma + Byte_Sum_Hex(with_comma);
}

Integer Send_Ts_Line_Checksum(InstrumentHost& host, QByteArray& line) {
  if (TsChecksumOn == 1) line = Upload_Line_With_Sum(line);
  SerialPort& comm = host.Comm();
  // Set back to 1 before the result is looked at, so a missing ACK cannot leave it at 0.
  comm.Set_RThreshold(0);
  const Integer r = Send_Ts_Line_Wait_Ack(comm, line);
  comm.Set_RThreshold(1);
  if (r == -1) return -1;
  PlayBeep(2);
  return 0;
}

Integer Send_Ts_Point_Data(InstrumentHost& host, Integer mode) {
  if (InstrumentOnline == 0) return 0;
  if (mode == 0) {
    if (!Valid_Point(StationIndex) || !Valid_Point(BacksightIndex)) return 0;
    const auto s = static_cast<size_t>(StationIndex), b = static_cast<size_t>(BacksightIndex);
    // A point without height goes as -9999.000, as the instrument expects for
    // a plan-only set-up.
    QByteArray line = Upload_Coordinate_Line("/Da", PointX[s], PointY[s], PointH[s]);
    // Here -1 means go on: each line goes only after the ACK of the one before, and a missing ACK
    // at either step falls through to the one timeout message.
    if (Send_Ts_Line_Checksum(host, line) == -1) {
      line = Upload_Coordinate_Line("/Dd", PointX[b], PointY[b], PointH[b]);
      if (Send_Ts_Line_Checksum(host, line) == -1) {
        Double angle = Calc_Direction_Angle(PointX[s], PointY[s], PointX[b], PointY[b]);
        Round_Angle_Setting(angle);
        line = "/Dc " + Format_Decimals(Convert_To_Dms(0, angle), 4).toLatin1();
        if (Send_Ts_Line_Checksum(host, line) == -1) return -1;
      }
    }
    Report_Timeout();
    return 0;
  }
  if (mode == 2) {
    if (TargetIndex <= 0) return 0;
    // X and Y are already in place, but the height must be cleared, or that of the last listed
    // point would be sent.
    if (TargetIndex == Route_Target) {
      StakeTargetH = 0;
    } else {
      if (!Valid_Point(TargetIndex)) return 0;
      const auto t = static_cast<size_t>(TargetIndex);
      StakeTargetX = PointX[t];
      StakeTargetY = PointY[t];
      StakeTargetH = PointH[t];
    }
    QByteArray line = Upload_Coordinate_Line("/Df", StakeTargetX, StakeTargetY, StakeTargetH);
    if (Send_Ts_Line_Checksum(host, line) == -1) return -1;
    Report_Timeout();
    return 0;
  }
  return 0;
}

Integer Send_Stakeout_Values(InstrumentHost& host) {
  // Stricter than Send_Ts_Point_Data, which refuses only 0.
  if (InstrumentOnline != 1) return 0;
  const QString line = QStringLiteral("^^^,") + host.txtSuihei().Text() + QLatin1Char(',') + host.txtVerti().Text() +
                       QLatin1Char(',') + host.txtKyori().Text() + QStringLiteral(",\r\n");
  host.Comm().Output(To_Cp932(line));
  return 0;
}

}  // namespace brolvex
