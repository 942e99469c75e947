// Shared pieces of the GPS tests: NMEA sentences built with their checksum,
// the whole GPS state back to program start, and a site folder with a
// settings store of its own.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Settings.h"
#include "core/Services.h"
#include "core/State.h"
#include "geodesy/GeodesyState.h"
#include "geodesy/GpsPanel.h"
#include "support/Plain_Gps_Panel.h"
#include "geodesy/GpsState.h"
#include "support/Recording_Screen.h"
#include "instruments/Link_State.h"
#include "platform/Clock.h"
#include "support/Test_Doubles.h"
#include "support/Hang_Fuse.h"

namespace brolvex::gps_test {

// "$" + body + "*" + the XOR of the body's characters in two upper-case digits.
inline QString Nmea(const QString& body) {
  uint x = 0;
  for (const QChar c : body) x ^= c.unicode();
  return QStringLiteral("$") + body + QStringLiteral("*") + QStringLiteral("%1").arg(x, 2, 16, QLatin1Char('0')).toUpper();
}
inline QByteArray Nmea_Line(const QString& body) { return Nmea(body).toLatin1() + "\r\n"; }

// A GGA sentence near Tokyo (zone 9) with the given time, quality and station.
inline QString Gga(const QString& time = QStringLiteral("012345.67"), int quality = 4,
                   const QString& station = QStringLiteral("0133"), const QString& talker = QStringLiteral("GP")) {
  return Nmea(talker + QStringLiteral("GGA,") + time + QStringLiteral(",3539.12345678,N,13944.56789012,E,") +
              QString::number(quality) + QStringLiteral(",12,0.84,40.123,M,36.789,M,1.6,") + station);
}

// The bytes of a file; empty when it cannot be read.
inline QByteArray Read_File(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every GPS variable and the settings the GPS path reads, at program start.
inline void Reset_Gps_State() {
  GpsLat = GpsLon = 0;
  GpsTimeText.clear(); GpsSatText.clear(); GpsDopText.clear(); GpsDiffAge.clear();
  GpsStationId.clear(); GpsStationText.clear();
  GpsQuality = 0;
  GpsX = GpsY = GpsH = 0;
  GpsSocketOpen = 0; GpsReplayRunning = 0; GpsFixHeight = Gps_Fix_Height::Elevation;
  GpsRegisterRequest = 0; GpsAverageCount = 0; GpsAverageNoHeight = 0; GpsLastPointIndex = 0; GpsBusy = 0;
  GpsMaxX = GpsMaxY = GpsMaxH = GpsMinX = GpsMinY = GpsMinH = 0;
  GpsMarkX = GpsMarkY = 0; GpsTrackCount = 0;
  GpsTargetSet = 0; GpsTargetX = GpsTargetY = GpsTargetH = 0; GpsZoomDistance = 0;
  GpsGuideOriginX = GpsGuideOriginY = 0; PlotSize = 0;
  Link = {};
  GeoidState = 0; GeoidGrid.clear();
  GpsReceiverKind = 2; GpsQualityLimit = 0; GpsAverageTimes = 1; GpsSaveLog = 0; GpsReplayInterval = 0;
  GpsOffsetX = GpsOffsetY = GpsOffsetH = 0; AntennaHeight = 0;
  GpsComPort = 1; GpsBaud = QStringLiteral("9600"); GpsFlow = 0;
  BatterUseRtk = 0; MemoOnRegister = 0; VoiceGuideOn = 0; OverwriteAll = 0;
  LocalRotation = 0; PublicX1 = PublicY1 = LocalX1 = LocalY1 = 0;
  CoordZone = 9; WorkMode = 31;
  DatumA = 6378137.0; DatumInvF = 298.257222101;
  CurPointName.clear(); CurPointX = CurPointY = 0; CurPointH = NoHeight;
  PlanView = Plan_View{};
  Services().Add_Cad_Line.Uninstall();
  Clear_Point_List();
  LastNameCount = 0;
}

// Every test starts from program start with a site folder and a settings
// store of its own, scripted boxes and recorded sounds, and leaves program
// start behind.
class Gps_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store_.path());
    saved_folder_ = GenbaFolder;
    GenbaFolder = site_.path() + QStringLiteral("/");
    Reset_Gps_State();
  }
  void TearDown() override {
    Set_Clock_Service(nullptr);
    Reset_Gps_State();
    GpsReceiverKind = 0;
    GpsAverageTimes = 0;
    CoordZone = 6;
    WorkMode = 1;
    GenbaFolder = saved_folder_;
  }
  // The plan shows the square of +-half metres about (x, y).
  void View_Around(Double x, Double y, Double half) {
    screen_.Plan().Set_View_Window(1, x - half, y - half, x + half, y + half);
    screen_.calls.clear();
  }
  // Lets events run until the condition holds, bounded in real time.
  template <typename F>
  static bool Pump_Until(F cond, int max_ms = Hang_Fuse_Ms) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < max_ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return cond();
  }
  static QByteArray Read_All(const QString& path) { return Read_File(path); }

  QTemporaryDir site_, store_;
  QString saved_folder_;
  Scripted_Messages msgs_;
  Recording_Sounds sounds_;
  Recording_Screen screen_;
  Plain_Gps_Panel panel_;
};

}  // namespace brolvex::gps_test
