// The whole measured path: a radial traverse observed on the real screen
// against a scripted Sokkia instrument on a pseudo-terminal writes the
// observation log through the measurement flow; closing the link finishes
// it; the log's bytes are those of the format, the reader loads the same
// sights back and the field book is made from it.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>

#include "Pty_Screen_Test.h"
#include "books/Books_Install_gui.h"
#include "books/Field_Book.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Work_Mode_Constants.h"
#include "geodesy/GpsLog.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "measurement/Measure_State.h"
#include "obsfiles/Kvt_File.h"
#include "obsfiles/Obsfiles_Install.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "support/Pty_Peer.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace brolvex::obs_test {
namespace {

const QByteArray Dc1("\x11\r\n");

// Real waits, a wall clock that stands still: the records' dates and times
// are known while the instrument answers in real time.
class Standing_Wall_Clock final : public Clock_Service {
 public:
  Standing_Wall_Clock() { timer_.start(); }
  std::int64_t Tick_Ms() override { return timer_.elapsed(); }
  void Idle_Pass(std::int64_t remaining_ms) override {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (remaining_ms > 0) QThread::msleep(1);
  }
  QDateTime Now() override { return QDateTime(QDate(2024, 5, 6), QTime(9, 5, 3)); }

 private:
  QElapsedTimer timer_;
};

class Measured_Log : public Pty_Screen_Test {
 protected:
  void SetUp() override {
    Pty_Screen_Test::SetUp();
    ASSERT_TRUE(site_.isValid());
    Set_Clock_Service(&clock_);
    Uninstall_All_Services();
    Install_Obsfiles_Services();
    Install_Books_Services();
    GenbaFolder = site_.path() + QLatin1Char('/');
    GenbaName = QStringLiteral("site");
    TsName = QStringLiteral("SET");
    InstrumentNumber = QStringLiteral("123");
    ObsObserver = QStringLiteral("YAMADA");
  }
  void TearDown() override {
    if (frmMain* s = Observation_Screen()) Close_Instrument_Link(*s);
    Uninstall_All_Services();
    GenbaFolder.clear();
    ObsFileExt.clear();
    Set_Clock_Service(nullptr);
    Pty_Screen_Test::TearDown();
  }
  // F5 with the instrument's reply, then F7 registers the shown reading.
  void Shoot(frmMain& s, const char* reply) {
    peer.Clear_Rules();
    peer.On(Dc1, {reply}, 1);
    Click(s, "cmdTouroku");
    ASSERT_TRUE(Pump_Until(s, [&] { return !Text(s, "txtKyori").isEmpty() && TsRequestState == 0; }))
        << "sent " << peer.Received().toHex().toStdString();
    Click(s, "CmdTourokuTs");
  }
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
  }
  QStringList Lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n")) << path.toStdString();
    QStringList lines = From_Cp932(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
  }

  Standing_Wall_Clock clock_;
  QTemporaryDir site_;
};

TEST_F(Measured_Log, RadialObservationWritesTheLogThatLoadsBack) {
  frmMain& s = Open_Radial_Setup();
  Type_Enter(s, "txtIH", "1.5");
  Type_Enter(s, "txtFH", "1.6");
  // The backsight reads 0°00'00" at 100 m.
  peer.On("\r\n", {"1000000 0900000 0000000 \r\n"}, 1);
  Click(s, "cmdSetuzoku");
  ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }))
      << messages_.Texts().join("|").toStdString();
  const QString log = WorkFilePath;
  EXPECT_EQ(log, GenbaFolder + QStringLiteral("S1.kvt"));
  Shoot(s, "0100000 0900000 0900000 \r\n");   // 10 m level at 90°
  Shoot(s, "0200000 0853000 0453015 \r\n");   // 20 m at 85°30', 45°30'15"
  const QString p1 = PointName[3], p2 = PointName[4];
  ASSERT_EQ(PointCount, 4);

  Close_Instrument_Link(s);
  EXPECT_EQ(RawLogOpen, 0);
  // The finished log, byte for byte: the connect step's A, B and C, the
  // station's D and E with the count of its three sightings, the backsight
  // (angles only) and both shots with their distances, the Z record.
  EXPECT_EQ(Bytes(log), Bytes(QStringLiteral(BROLVEX_FIXTURES "/measurement/S1.kvt")));
  // The copies: .kvb as appended before the finish, .kvc kept by it, both without Z.
  const QByteArray before = Bytes(GenbaFolder + QStringLiteral("S1.kvc"));
  EXPECT_TRUE(before.endsWith("F,S3,,1.600,r9003,45.3015,85.3000,200.000,,,,000,M,\r\n"));
  EXPECT_TRUE(before.contains("D,S1,,1.500,0,9911000,"));
  EXPECT_EQ(Bytes(GenbaFolder + QStringLiteral("S1.kvb")), before);

  // The reader gives the same sights back.
  const std::optional<Kvt_File> file = Read_Kvt_File(log);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->groups.size(), 1u);
  const Kvt_Group& g = file->groups[0];
  EXPECT_EQ(g.station.name, QStringLiteral("S1"));
  EXPECT_EQ(g.station.instrument_height, QStringLiteral("1.500"));
  EXPECT_EQ(g.station.Count(), 3);
  ASSERT_EQ(g.sights.size(), 3u);
  const struct { QString target, horizontal, vertical, distance; } sights[] = {
      {QStringLiteral("B1"), QStringLiteral("0.0000"), QStringLiteral("90.0000"), QString()},
      {p1, QStringLiteral("90.0000"), QStringLiteral("90.0000"), QStringLiteral("100.000")},
      {p2, QStringLiteral("45.3015"), QStringLiteral("85.3000"), QStringLiteral("200.000")},
  };
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(g.sights[k].target, sights[k].target) << k;
    EXPECT_EQ(g.sights[k].horizontal, sights[k].horizontal) << k;
    EXPECT_EQ(g.sights[k].vertical, sights[k].vertical) << k;
    EXPECT_EQ(g.sights[k].distances[0], sights[k].distance) << k;
    EXPECT_EQ(g.sights[k].target_height, QStringLiteral("1.600")) << k;
  }
  EXPECT_TRUE(file->has_z);
  // The registered points are where the sights put them.
  EXPECT_NEAR(PointY[3], 200, 1e-6);
  EXPECT_NEAR(PointX[4], 100 + 200 * std::sin(85.5 * M_PI / 180) * std::cos((45 + 30.25 / 60) * M_PI / 180), 2e-3);

  // And the field book made from the measured log, line by line.
  ObsFileExt = QStringLiteral(".kvt");
  ASSERT_TRUE(Make_Kansoku_Syubo(GenbaFolder + QStringLiteral("S1")));
  EXPECT_EQ(Lines(GenbaFolder + QStringLiteral("S1_Note.txt")),
            Lines(QStringLiteral(BROLVEX_FIXTURES "/measurement/S1_Note.txt")));
}

}  // namespace
}  // namespace brolvex::obs_test
