// Stake-out end to end against scripted instruments on a pseudo-terminal:
// from a plain F6 backsight (Sokkia), F5 shots are guided and F7 records the
// staked shot in the observation log and marks the target; resumed on a
// motorised instrument (the Sokkia/Topcon SRX) a new target turns the
// instrument to it, a stream of readings is guided as it arrives (and turns
// the instrument after each), a re-display turns nothing, F7 records the
// staked point with its staked kind, and a target picked after the readings
// turns the instrument again. Batter boards with the RTK receiver guide and
// register at the fix.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <tuple>
#include <gtest/gtest.h>

#include "../geodesy/test_gps_support.h"
#include "books/Record_Book.h"
#include "core/Services.h"
#include "platform/Cp932.h"
#include "Pty_Screen_Test.h"
#include "geodesy/GpsState.h"
#include "geodesy/frmGPS.h"
#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/ManagementFile.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Topcon.h"
#include "measurement/Key_Map.h"
#include "measurement/Measure_State.h"
#include "measurement/Stake_Screen.h"
#include "support/Pty_Peer.h"

namespace brolvex::obs_test {
namespace {

class Stake_Instrument : public Pty_Screen_Test {
 protected:
  void SetUp() override {
    Pty_Screen_Test::SetUp();
    ASSERT_TRUE(site_.isValid());
    GenbaFolder = site_.path() + QLatin1Char('/');
    GuideMirrorOn = 1;   // directions as the prism holder sees them
    GuideDetailOn = 0;
    TsTrackMode = 0;
    KeptStationIndex = KeptBacksightIndex = 0;
  }
  void TearDown() override {
    if (frmMain* s = Observation_Screen()) Close_Instrument_Link(*s);
    StakeActive = 0;
    WorkFilePath.clear();
    GenbaFolder.clear();
    Pty_Screen_Test::TearDown();
  }
  static QStringList Log_Lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }
  // The screen's port opened on the terminal as a connected link.
  void Open_Port(frmMain& s) {
    s.Comm().Set_CommPort(1);
    s.Comm().Set_PortOpen(true);
    ASSERT_TRUE(s.Comm().PortOpen());
    InstrumentOnline = 1;
  }
  // A left click on a label, as the mouse gives it.
  static void Click_Label(frmMain& s, const char* name) {
    QWidget* w = s.Ctl<QWidget>(name);
    const QPointF at(w->rect().center());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(w, &e);
    }
  }
  QTemporaryDir site_;
};

const QByteArray Dc1("\x11\r\n");

TEST_F(Stake_Instrument, PlainBacksightGuidesShotsAndRecordsTheStakedShot) {
  frmMain& s = Open_Stake_Setup();
  Type_Enter(s, "txtIH", "1.5");
  Type_Enter(s, "txtFH", "1.5");
  Type_Enter(s, "txtSuihei", "T1");
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("10.000"));
  EXPECT_EQ(Text(s, "TxtGBF"), QString());   // no reading yet: no guidance
  // F6: the backsight reads 0°00'00" at 100 m; the shots that follow are stake-out shots.
  peer.On("\r\n", {"1000000 0900000 0000000 \r\n"}, 1);
  Click(s, "cmdSetuzoku");
  ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }))
      << int(TsMeasurePhase) << " sent " << peer.Received().toHex().toStdString() << " msgs "
      << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(StakeActive, 1);
  EXPECT_EQ(RawLogOpen, 1);
  EXPECT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("登録(F7)"));
  EXPECT_TRUE(s.Ctl<QWidget>("cmdTouroku")->isEnabled());
  const QString log = WorkFilePath;
  // F5: 9.6 m along the line, level: 0.4 m short of the target, 0.25 m too low.
  struct Shot {
    const char* reply;
    const char* front_back;
    const char* front_back_word;
    const char* left_right;
  } shots[] = {
      {"0009600 0900000 0000000 \r\n", "0.400 m", "後へ", "0.000 m"},
      {"0010000 0900000 0000500 \r\n", "0.000 m", "前へ", "0.015 m"},   // 5' to the side: 15 mm
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.reply);
    peer.Clear_Rules();
    peer.On(Dc1, {shot.reply}, 1);
    s.Ctl<QLineEdit>("TxtGBF")->clear();
    Click(s, "cmdTouroku");
    ASSERT_TRUE(Pump_Until(s, [&] { return !Text(s, "TxtGBF").isEmpty() && TsRequestState == 0; }))
        << "sent " << peer.Received().toHex().toStdString() << " msgs " << messages_.Texts().join("|").toStdString();
    EXPECT_EQ(Text(s, "TxtGBF"), QString::fromUtf8(shot.front_back));
    EXPECT_EQ(Text(s, "lblGmae"), QString::fromUtf8(shot.front_back_word));
    EXPECT_EQ(Text(s, "TxtGRL"), QString::fromUtf8(shot.left_right));
    EXPECT_EQ(Text(s, "TxtGUD"), QStringLiteral("0.250 m"));
    EXPECT_EQ(Text(s, "lblGsita"), QStringLiteral("上へ"));
  }
  EXPECT_EQ(PointCount, 3);   // guidance registers nothing
  // F7 records the last shot as the target's staked sight and marks the target.
  peer.Clear_Rules();
  Click(s, "CmdTourokuTs");
  EXPECT_EQ(PointKind[3], KindTs + 21);
  EXPECT_EQ(PointCount, 3);
  const QStringList lines = Log_Lines(log);
  ASSERT_GE(lines.size(), 2);
  EXPECT_TRUE(lines[lines.size() - 2].startsWith(QStringLiteral("F,B1,,1.500,r9001,0.0000,90.0000,")))
      << lines.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(lines.last().startsWith(QStringLiteral("F,T1,,1.500,r9002,0.0500,90.0000,10.000,")))
      << lines.join(QLatin1Char('|')).toStdString();
  // A refused F7 books nothing and uses no sight number: the next booking
  // is the next sight.
  const QString kept = log + QStringLiteral(".kept");
  const struct {
    const char* what;
    void (*refuse)(const QString& log, const QString& kept);
    void (*restore)(const QString& log, const QString& kept);
  } refusals[] = {
      {"nothing measured since the last request failed", [](const QString&, const QString&) { KvtRecord.clear(); },
       [](const QString&, const QString&) {}},
      {"the log refuses the line",
       [](const QString& log, const QString& kept) {
         ASSERT_TRUE(QFile::rename(log, kept));
         ASSERT_TRUE(QFile::link(log + QStringLiteral(".nowhere"), log));
       },
       [](const QString& log, const QString& kept) {
         ASSERT_TRUE(QFile::remove(log));
         ASSERT_TRUE(QFile::rename(kept, log));
       }},
  };
  int sight = 3;
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    peer.Clear_Rules();
    peer.On(Dc1, {"0010000 0900000 0000500 \r\n"});
    Click(s, "cmdTouroku");
    ASSERT_TRUE(Pump_Until(s, [&] { return TsRequestState == 0 && !KvtRecord.isEmpty(); }));
    messages_.boxes.clear();
    r.refuse(log, kept);
    if (HasFatalFailure()) return;
    Click(s, "CmdTourokuTs");
    EXPECT_EQ(messages_.Texts().size(), 1) << messages_.Texts().join("|").toStdString();
    r.restore(log, kept);
    if (HasFatalFailure()) return;
    const qsizetype before = Log_Lines(log).size();
    if (KvtRecord.isEmpty()) {
      Click(s, "cmdTouroku");
      ASSERT_TRUE(Pump_Until(s, [&] { return TsRequestState == 0 && !KvtRecord.isEmpty(); }));
    }
    messages_.boxes.clear();
    Click(s, "CmdTourokuTs");
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join("|").toStdString();
    const QStringList now = Log_Lines(log);
    ASSERT_EQ(now.size(), before + 1);
    EXPECT_TRUE(now.last().startsWith(QStringLiteral("F,T1,,1.500,r900%1,").arg(sight)))
        << now.join(QLatin1Char('|')).toStdString();
    ++sight;
  }
}

TEST_F(Stake_Instrument, TurnGuideAndRecordTheStakedPoint) {
  TsModel = 25;
  Add_Point("T2", 0, 10, 10);
  frmMain& s = Open_Stake_Setup();
  // The kept stake-out goes on: the link opens, shots are stake-out shots,
  // booked in the kept observation's log (the mode's entry offers to go on
  // only with it).
  BacksightReading = 0;
  WorkFilePath = GenbaFolder + QStringLiteral("stake.kvt");
  bool resumed = false;
  Keizoku(s, 2, 1, resumed);
  ASSERT_TRUE(resumed);
  ASSERT_EQ(InstrumentOnline, 1);
  ASSERT_EQ(StakeActive, 1);
  Type_Enter(s, "txtIH", "1.5");
  Type_Enter(s, "txtFH", "1.5");
  // The instrument acknowledges the turn commands.
  peer.On("*/PA", {"\x06"});
  peer.On("*DHA", {"\x06", "OK\r\n"});
  peer.Clear_Received();
  // No reading yet: the new target turns the instrument towards it.
  Type_Enter(s, "txtSuihei", "T1");
  ASSERT_EQ(TargetIndex, 4);
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("10.000"));
  EXPECT_TRUE(peer.Received().contains("*DHA")) << peer.Received().toStdString();
  // A stream of readings: 0.4 m short, then on the target.
  peer.Clear_Received();
  peer.Send({"0009600 0900000 0000000 \r\n"});
  ASSERT_TRUE(Pump_Until(s, [&] { return Text(s, "TxtGBF") == QStringLiteral("0.400 m"); }))
      << Text(s, "TxtGBF").toStdString() << " buf " << CommRxBuffer.toStdString();
  EXPECT_EQ(Text(s, "lblGmae"), QStringLiteral("後へ"));
  EXPECT_EQ(Text(s, "TxtGUD"), QStringLiteral("0.250 m"));
  // The guided reading turned the instrument back onto the target.
  EXPECT_TRUE(peer.Wait_For_Received("*DHA"));
  peer.Send({"0010000 0900000 0000000 \r\n"});
  ASSERT_TRUE(Pump_Until(s, [&] { return Text(s, "TxtGBF") == QStringLiteral("0.000 m"); }));
  EXPECT_TRUE(peer.Wait_For_Received("*DHA"));
  // A re-display of the last reading (the mirror box) turns nothing.
  Pump_Until(s, [] { return false; }, 100);
  peer.Clear_Received();
  s.Ctl<QCheckBox>("ChkMirror")->setChecked(false);
  Pump_Until(s, [] { return false; }, 100);
  EXPECT_FALSE(peer.Received().contains("*/PA")) << peer.Received().toStdString();
  s.Ctl<QCheckBox>("ChkMirror")->setChecked(true);
  // F7 records the staked target with its staked kind.
  ASSERT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("登録(F7)"));
  const Long before = PointCount;
  s.Ctl<QAbstractButton>("CmdTourokuTs")->click();
  EXPECT_EQ(PointKind[4], KindTs + 21);
  EXPECT_EQ(PointCount, before);   // the target itself is marked, no new point
  // The next target picked on the plan, after the readings: its guidance
  // from the last reading, and the instrument turns to it before the next shot.
  EXPECT_TRUE(peer.Wait_Idle());
  peer.Clear_Received();
  s.Ctl<QLineEdit>("TxtGBF")->clear();
  PickTargetField = 3;   // the focus in the target field
  PickedPointIndex = 1;
  s.Put_Picked_Point();
  EXPECT_EQ(Text(s, "txtSuihei"), QStringLiteral("T2"));
  EXPECT_EQ(TargetIndex, 1);
  EXPECT_EQ(Text(s, "TxtGBF"), QStringLiteral("0.000 m"));   // 10 m away, as the last shot was
  EXPECT_TRUE(peer.Wait_For_Received("*DHA")) << peer.Received().toStdString();
}

// The LP box switches the laser pointer or guide light by the model's
// commands, each protocol framed as its instrument takes it; models without
// one send nothing, and with the link closed the box goes back unticked.
TEST_F(Stake_Instrument, LpBoxSendsTheModelsGuideLightCommands) {
  const QByteArray topcon_ack = "\x06" "006\x03\r\n";
  peer.On("\x03\r\n", {topcon_ack});
  peer.On("%R1Q", {"%R1P,0,0:0\r\n"});
  peer.On("\r\n", {"\x06"});
  struct Case {
    const char* what;
    Byte model;
    Byte tps1100;
    QByteArray on, off;
  } cases[] = {
      {"Topcon with automatic aiming", 16, 0, Topcon_Frame("ZH01"), Topcon_Frame("ZH00")},
      {"Topcon motorised", 17, 0, Topcon_Frame("ZH01"), Topcon_Frame("ZH00")},
      {"SRX", 25, 0, "*/PF 2,1\r\n*GLON\r\n", "*GLOFF\r\n"},
      {"Leica TPS1100 on GSI", 6, 0, "SET/36/1\r\n", "SET/36/0\r\n"},
      {"Leica TPS1200 on GeoCOM", 27, 0, "%R1Q,1004:1\r\n", "%R1Q,1004:0\r\n"},
      {"Sokkia without a motor", 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TsModel = c.model;
    LeicaIsTps1100 = c.tps1100;
    frmMain& s = Open(ModeStake);
    Open_Port(s);
    auto* lp = s.Ctl<QCheckBox>("CheckLP");
    lp->setEnabled(true);   // as the backsight leaves it
    lp->show();
    for (bool tick : {true, false}) {
      EXPECT_TRUE(peer.Wait_Idle());
      peer.Clear_Received();
      lp->click();
      EXPECT_EQ(lp->isChecked(), tick);
      const QByteArray& expected = tick ? c.on : c.off;
      if (!expected.isEmpty()) { EXPECT_TRUE(peer.Wait_For_Received(expected)); }
      EXPECT_TRUE(peer.Wait_Idle());
      EXPECT_EQ(peer.Received(), expected) << peer.Received().toStdString();
      EXPECT_TRUE(messages_.boxes.empty());
    }
    Close_Instrument_Link(s);
    MainFormBusy = 1;
    delete Observation_Screen();
    MainFormBusy = 0;
  }
  LeicaIsTps1100 = 0;
  // A non-prism search that has used its tries ends by ticking the box, which
  // lights the guide light, and turns nothing.
  {
    TsModel = 25;
    frmMain& s = Open(ModeStake);
    Open_Port(s);
    s.Ctl<QCheckBox>("CheckLP")->setEnabled(true);
    NonPrismSearchOn = 1;
    NonPrismSearchMax = 3;
    NonPrismSearchTries = 3;
    EXPECT_TRUE(peer.Wait_Idle());
    peer.Clear_Received();
    Guide_Stake(s, Make_Ts_Reading(-1, QStringLiteral("0.0000"), QStringLiteral("90.0000"), QStringLiteral("10.000")), 1, 1);
    EXPECT_TRUE(s.Ctl<QCheckBox>("CheckLP")->isChecked());
    EXPECT_EQ(NonPrismSearchOn, 0);
    EXPECT_EQ(NonPrismSearchTries, 0);
    EXPECT_TRUE(peer.Wait_For_Received("*/PF 2,1\r\n*GLON\r\n"));
    EXPECT_TRUE(peer.Wait_Idle());
    EXPECT_EQ(peer.Received(), QByteArray("*/PF 2,1\r\n*GLON\r\n"));
    NonPrismSearchMax = 0;
    Close_Instrument_Link(s);
    MainFormBusy = 1;
    delete Observation_Screen();
    MainFormBusy = 0;
  }
  // The link closed: the tick does not stay and nothing goes out.
  TsModel = 25;
  frmMain& s = Open(ModeStake);
  InstrumentOnline = 0;
  auto* lp = s.Ctl<QCheckBox>("CheckLP");
  lp->setEnabled(true);
  peer.Clear_Received();
  lp->click();
  EXPECT_FALSE(lp->isChecked());
  EXPECT_TRUE(peer.Wait_Idle());
  EXPECT_TRUE(peer.Received().isEmpty());
}

// The power labels of the one-man instrument (LblPower on the radial screen,
// LblPower2 in the guidance panel) each switch the power mode by their own
// caption: with the link open HI goes to LO and back at once.
TEST_F(Stake_Instrument, PowerLabelsSwitchTheOneManPowerMode) {
  TsModel = 15;
  for (const char* label : {"LblPower2", "LblPower"}) {
    SCOPED_TRACE(label);
    frmMain& s = Open(ModeStake);
    Open_Port(s);
    s.Ctl<QWidget>(label)->show();
    const char* other_label = label == QByteArray("LblPower") ? "LblPower2" : "LblPower";
    const QString other = Text(s, other_label);
    EXPECT_EQ(Text(s, label), QStringLiteral("H I"));
    struct Step {
      QByteArray sent;
      const char* caption;
    } steps[] = {{"\x02I0172\x03\r\n", "LO"}, {"\x02I0071\x03\r\n", "H I"}};
    for (const Step& step : steps) {
      peer.Clear_Received();
      Click_Label(s, label);
      EXPECT_TRUE(peer.Wait_For_Received(step.sent)) << peer.Received().toStdString();
      EXPECT_EQ(peer.Received(), step.sent);
      EXPECT_EQ(Text(s, label), QString::fromUtf8(step.caption));
      EXPECT_EQ(Text(s, other_label), other);
    }
    EXPECT_TRUE(messages_.boxes.empty());   // no question with the link open
    Close_Instrument_Link(s);
    MainFormBusy = 1;
    delete Observation_Screen();
    MainFormBusy = 0;
  }
}

// Batter boards with the RTK receiver: F6 connects it, each fix with a
// height guides the board against the design line (no station needed, no
// sound, the position where the fix is), the fix's status in Label7; no GPS
// panel is open in this mode. F7 registers the board at the fix, or writes a
// board point chosen by name into the record book.
// F7 registers a board point only where a complete set-up guides the
// reading: a design line without A or B, or with a point lacking its height,
// refuses the key in words and leaves the panel empty, whether the line was
// broken before the last reading or after its guidance; a line that is
// complete again (A changed) guides and registers the reading afresh. The
// point registered is never the position an earlier reading left.
TEST_F(Stake_Instrument, BatterBoardRegistersOnlyFromACompleteDesignLine) {
  Add_Point("S1", 0, 0, 10);
  Add_Point("B1", 100, 0, 10);
  Add_Point("A", 10, -5, 10);
  Add_Point("B", 10, 5, 10.5);
  Add_Point("N", 20, 0);   // no height
  Add_Point("A2", 10, -10, 9.5);
  frmMain& s = Open_With_Station(ModeBatter);
  Type_Enter(s, "txtIH", "1.5");
  Type_Enter(s, "txtFH", "1.5");
  peer.On("\r\n", {"1000000 0900000 0000000 \r\n"}, 1);
  Click(s, "cmdSetuzoku");
  ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }))
      << messages_.Texts().join("|").toStdString();
  ASSERT_EQ(RawLogOpen, 1);
  ASSERT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("登録(F7)"));
  // F5: a level reading due north, `mm` away: the prism at (mm / 1000, 0) at height 10.
  auto measure = [&](int mm) {
    peer.Clear_Rules();
    peer.On(Dc1, {QString::asprintf("%07d 0900000 0000000 \r\n", mm).toLatin1()}, 1);
    KvtRecord.clear();
    Click(s, "cmdTouroku");
    return Pump_Until(s, [] { return !KvtRecord.isEmpty() && TsRequestState == 0; });
  };
  const struct {
    const char* what;
    const char* a;
    const char* b;
    bool measured_after;   // a reading taken after the change, 12 m away
    const char* told;      // the refusal; empty: the reading is registered
    Double x;              // where it is registered
    const char* along;     // the guidance shown for it; null: not looked at
  } rows[] = {
      {"neither A nor B", "", "", true, "点Ａを指示してください。", 0, ""},
      {"A alone", "A", "", true, "点Ｂを指示してください。", 0, ""},
      {"B alone", "", "B", true, "点Ａを指示してください。", 0, ""},
      {"A without a height", "N", "B", true, "点Ａと点Ｂには標高が必要です。", 0, ""},
      {"B without a height", "A", "N", true, "点Ａと点Ｂには標高が必要です。", 0, ""},
      {"A cleared after the guidance", "", "B", false, "点Ａを指示してください。", 0, ""},
      {"B cleared after the guidance", "A", "", false, "点Ｂを指示してください。", 0, ""},
      // A2 10 m behind the foot and 0.5 m below: the slope meets height 10 at 7.5 m.
      {"A changed before the reading", "A2", "B", true, "", 12, "2.500 m"},
      {"A changed after the guidance", "A2", "B", false, "", 10, "2.500 m"},
      // One point as A and B: no slope to guide along, yet the reading's own
      // position is registered, not the last one guided.
      {"A = B", "A", "A", true, "", 12, nullptr},
  };
  int n = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // The complete line A-B guides the reading 10 m away: 5 m from A on the line.
    Type_Enter(s, "txtSuihei", "A");
    Type_Enter(s, "txtVerti", "B");
    ASSERT_TRUE(measure(10000)) << messages_.Texts().join("|").toStdString();
    ASSERT_EQ(Text(s, "TxtGBF"), QStringLiteral("5.000 m"));
    ASSERT_NEAR(CurPointX, 10, 1e-9);
    Type_Enter(s, "txtSuihei", QString::fromUtf8(r.a));
    Type_Enter(s, "txtVerti", QString::fromUtf8(r.b));
    if (r.measured_after) {
      ASSERT_TRUE(measure(12000));
    }
    const QString told = QString::fromUtf8(r.told);
    if (!told.isEmpty()) {
      for (const char* f : {"TxtGBF", "TxtGRL", "TxtGUD", "lblGmae", "lblGH", "lblGsita"})
        EXPECT_EQ(Text(s, f), QString()) << f;
    }
    const QString name = QStringLiteral("K%1").arg(++n);
    Type_Enter(s, "txtKyori", name);
    const Long before = PointCount;
    messages_.boxes.clear();
    Click(s, "CmdTourokuTs");
    if (!told.isEmpty()) {
      EXPECT_EQ(messages_.Texts(), QStringList{told});
      EXPECT_EQ(PointCount, before);
      EXPECT_EQ(Find_Point_By_Name(name, 0), 0);
      continue;
    }
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join("|").toStdString();
    ASSERT_EQ(PointCount, before + 1);
    EXPECT_EQ(PointName[PointCount], name);
    EXPECT_NEAR(PointX[PointCount], r.x, 1e-9);
    EXPECT_NEAR(PointY[PointCount], 0, 1e-9);
    EXPECT_NEAR(PointH[PointCount], 10, 1e-9);
    if (r.along) {
      EXPECT_EQ(Text(s, "TxtGBF"), QString::fromUtf8(r.along));
    }
  }
}

// The stake-out books a staked shot only against a target: a target
// emptied after the shot was guided refuses F7 in words, books no line and
// registers nothing at the shot an earlier reading left.
TEST_F(Stake_Instrument, StakedShotNeedsATarget) {
  struct Kept {
    Byte register_point = StakeRegisterPoint;
    ~Kept() { StakeRegisterPoint = register_point; }
  } kept;
  StakeRegisterPoint = 1;
  frmMain& s = Open_Stake_Setup();
  Type_Enter(s, "txtIH", "1.5");
  Type_Enter(s, "txtFH", "1.5");
  Type_Enter(s, "txtSuihei", "T1");
  peer.On("\r\n", {"1000000 0900000 0000000 \r\n"}, 1);
  Click(s, "cmdSetuzoku");
  ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }));
  const QString log = WorkFilePath;
  peer.Clear_Rules();
  peer.On(Dc1, {"0009600 0900000 0000000 \r\n"}, 1);
  Click(s, "cmdTouroku");
  ASSERT_TRUE(Pump_Until(s, [&] { return !Text(s, "TxtGBF").isEmpty() && TsRequestState == 0; }));
  Type_Enter(s, "txtSuihei", "");
  const qsizetype lines = Log_Lines(log).size();
  const Long before = PointCount;
  messages_.boxes.clear();
  Click(s, "CmdTourokuTs");
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("杭打ち点を指示してください。")});
  EXPECT_EQ(PointCount, before);
  EXPECT_EQ(Log_Lines(log).size(), lines);
}

class Batter_Rtk : public Pty_Screen_Test {
 protected:
  void SetUp() override {
    Pty_Screen_Test::SetUp();
    gps_test::Reset_Gps_State();
    BatterUseRtk = 1;
    kept_ = {SaveKirokubo, KirokuboByDate};
  }
  void TearDown() override {
    if (frmMain* s = Observation_Screen()) Close_Instrument_Link(*s);
    Unload_frmGPS();
    gps_test::Reset_Gps_State();
    Services().Write_Kirokubo.Uninstall();
    std::tie(SaveKirokubo, KirokuboByDate) = kept_;
    GenbaName.clear();
    Pty_Screen_Test::TearDown();
  }
  // The record book of the site "batter", written as the program installs it.
  void Keep_Record_Book() {
    SaveKirokubo = 1;
    KirokuboByDate = 0;
    GenbaName = QStringLiteral("batter");
    QFile::remove(Record_Book_Path());
    Services().Write_Kirokubo.Install([](const QString& name, Double x, Double y, Double h) {
      if (Main_Screen* screen = Current_Main_Screen()) Write_Kirokubo(*screen, name, x, y, h);
    });
  }
  static QString Record_Book_Path() { return GenbaFolder + GenbaName + QStringLiteral(".txt"); }
  static QString Record_Book() {
    QFile f(Record_Book_Path());
    return f.open(QIODevice::ReadOnly) ? From_Cp932(f.readAll()) : QString();
  }
  // The design line A (K1) - B (K2) about the fix at (x, y, h), typed by name.
  void Type_Design_Line(frmMain& s, Double x, Double y, Double h) {
    Add_Point("K1", x, y - 5, h - 0.3);
    Add_Point("K2", x, y + 15, h + 1.7);
    Type_Enter(s, "txtSuihei", "K1");
    Type_Enter(s, "txtVerti", "K2");
    ASSERT_EQ(Text(s, "txtTen"), QStringLiteral("10.00 %"));
  }
  bool Played(const char* file) const {
    for (const auto& p : sounds_.played)
      if (p.path.endsWith(QLatin1String(file))) return true;
    return false;
  }
  std::tuple<Byte, Byte> kept_{};
};

TEST_F(Batter_Rtk, FixesGuideTheBoard) {
  frmMain& s = Open(ModeBatter);
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("接続(F6)"));
  EXPECT_EQ(Text(s, "Label4"), QStringLiteral("An"));
  EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("2.000"));
  EXPECT_EQ(AntennaHeight, 2.0);
  EXPECT_FALSE(Shown(s, "txtKikai"));
  EXPECT_FALSE(Shown(s, "txtFH"));
  Click(s, "cmdSetuzoku");
  ASSERT_EQ(InstrumentOnline, 1) << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("切断(F6)"));
  // A first fix before the design line: its position, no guidance.
  peer.Send({gps_test::Nmea_Line(gps_test::Gga())});
  ASSERT_TRUE(Pump_Until(s, [] { return GpsX != 0; })) << CommRxBuffer.toStdString();
  EXPECT_TRUE(Text(s, "Label7").contains(QStringLiteral("N12"))) << Text(s, "Label7").toStdString();
  EXPECT_TRUE(Text(s, "TxtGBF").isEmpty());
  // The design line through the fix: A 5 m behind it 0.3 m lower, B 15 m
  // beyond it, 2 m above A (the board example, laid on the fix).
  const Double x = GpsX, y = GpsY, h = GpsH;
  Add_Point("1", x, y - 5, h - 0.3);
  Add_Point("2", x, y + 15, h + 1.7);
  Type_Enter(s, "txtSuihei", "1");
  Type_Enter(s, "txtVerti", "2");
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("10.00 %"));
  sounds_.played.clear();
  peer.Send({gps_test::Nmea_Line(gps_test::Gga(QStringLiteral("012346.67")))});
  ASSERT_TRUE(Pump_Until(s, [&] { return !Text(s, "TxtGBF").isEmpty(); })) << CommRxBuffer.toStdString();
  EXPECT_EQ(Text(s, "TxtGBF"), QStringLiteral("2.000 m"));
  EXPECT_EQ(Text(s, "TxtGUD"), QStringLiteral("0.200 m"));
  EXPECT_EQ(Text(s, "lblGsita"), QStringLiteral("上へ"));
  EXPECT_EQ(Text(s, "lblGmae"), QStringLiteral("前へ"));
  EXPECT_EQ(Text(s, "TxtGRL"), QStringLiteral("0.000 m"));
  EXPECT_EQ(Text(s, "txtdh"), QStringLiteral("5.000"));
  EXPECT_EQ(Text(s, "TxtGH"), Format_Decimals(h, 3));
  EXPECT_NEAR(CurPointX, x, 1e-9);
  EXPECT_NEAR(CurPointY, y, 1e-9);
  EXPECT_EQ(StationIndex, 0);
  EXPECT_TRUE(sounds_.played.empty());   // the forward/back sound is silent with RTK
  // The antenna height typed in its field is the receiver's from the next fix on.
  Type_Enter(s, "txtIH", "1.8");
  EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("1.800"));
  peer.Send({gps_test::Nmea_Line(gps_test::Gga(QStringLiteral("012347.67")))});
  ASSERT_TRUE(Pump_Until(s, [&] { return AntennaHeight == 1.8; }));
}

// F7 with the receiver connected and its log kept registers the board at
// the current fix under the name in txtKyori; without a name it refuses.
TEST_F(Batter_Rtk, F7RegistersTheBoardAtTheFix) {
  GpsSaveLog = 1;
  Keep_Record_Book();
  frmMain& s = Open(ModeBatter);
  Click(s, "cmdSetuzoku");
  ASSERT_EQ(InstrumentOnline, 1) << messages_.Texts().join("|").toStdString();
  ASSERT_EQ(RawLogOpen, 1);
  peer.Send({gps_test::Nmea_Line(gps_test::Gga())});
  ASSERT_TRUE(Pump_Until(s, [] { return GpsX != 0; })) << CommRxBuffer.toStdString();
  const Double x = GpsX, y = GpsY, h = GpsH;
  Type_Design_Line(s, x, y, h);
  const Long before = PointCount;
  ASSERT_TRUE(s.Ctl<QWidget>("CmdTourokuTs")->isEnabled());
  // No board name: the alarm, nothing registered.
  sounds_.played.clear();
  Click(s, "CmdTourokuTs");
  EXPECT_TRUE(Played("Alarm.wav"));
  EXPECT_EQ(PointCount, before);
  // Named: the fix becomes the board point, guided as it is registered.
  Type_Enter(s, "txtKyori", "C1");
  Click(s, "CmdTourokuTs");
  ASSERT_EQ(PointCount, before + 1) << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(PointName[PointCount], QStringLiteral("C1"));
  EXPECT_NEAR(PointX[PointCount], x, 1e-9);
  EXPECT_NEAR(PointY[PointCount], y, 1e-9);
  EXPECT_NEAR(PointH[PointCount], h, 1e-9);
  EXPECT_EQ(PointKind[PointCount], KindTs);
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("C2"));   // the next name of the series
  EXPECT_EQ(Text(s, "TxtGBF"), QStringLiteral("2.000 m"));
  EXPECT_EQ(GpsBusy, 0);
  const QString book = Record_Book();
  EXPECT_TRUE(book.contains(QStringLiteral("丁張設置"))) << book.toStdString();
  EXPECT_TRUE(book.contains(QStringLiteral("視準点：C1"))) << book.toStdString();
  // The next fixes are guided again.
  s.Ctl<QLineEdit>("TxtGBF")->clear();
  peer.Send({gps_test::Nmea_Line(gps_test::Gga(QStringLiteral("012346.67")))});
  ASSERT_TRUE(Pump_Until(s, [&] { return !Text(s, "TxtGBF").isEmpty(); })) << CommRxBuffer.toStdString();
}

// A registered point chosen as the board point by name: F7 writes it into
// the record book under that name and plays the register sound; no point is
// added.
TEST_F(Batter_Rtk, F7WritesABoardPointChosenByName) {
  Keep_Record_Book();
  VoiceGuideOn = 1;
  frmMain& s = Open(ModeBatter);
  Type_Design_Line(s, 1000, 2000, 30);
  Add_Point("P9", 1000, 2000, 30);   // 5 m from A on the line, 0.3 m above it
  const Long before = PointCount;
  PickTargetField = 74;
  PickedPointIndex = PointCount;
  s.Put_Picked_Point();
  ASSERT_EQ(Text(s, "txtKyori"), QStringLiteral("P9"));
  ASSERT_EQ(BatterFromPoint, 1);
  EXPECT_EQ(Text(s, "TxtGBF"), QStringLiteral("2.000 m"));
  ASSERT_TRUE(s.Ctl<QWidget>("CmdTourokuTs")->isEnabled());
  sounds_.played.clear();
  Click(s, "CmdTourokuTs");
  EXPECT_TRUE(Played("Touroku.wav"));
  EXPECT_EQ(PointCount, before);
  const QString book = Record_Book();
  EXPECT_TRUE(book.contains(QStringLiteral("丁張設置"))) << book.toStdString();
  EXPECT_TRUE(book.contains(QStringLiteral("視準点：P9"))) << book.toStdString();
  EXPECT_TRUE(book.contains(QStringLiteral("Ｘ＝ 1000.000"))) << book.toStdString();
}


// Under RTK as with the instrument, F7 registers the fix only against a
// complete design line; without A or B, or with a point lacking its height,
// it refuses in words and the panel shows no guidance.
TEST_F(Batter_Rtk, F7NeedsACompleteDesignLine) {
  GpsSaveLog = 1;
  frmMain& s = Open(ModeBatter);
  Click(s, "cmdSetuzoku");
  ASSERT_EQ(InstrumentOnline, 1) << messages_.Texts().join("|").toStdString();
  peer.Send({gps_test::Nmea_Line(gps_test::Gga())});
  ASSERT_TRUE(Pump_Until(s, [] { return GpsX != 0; })) << CommRxBuffer.toStdString();
  const Double x = GpsX, y = GpsY, h = GpsH;
  Type_Design_Line(s, x, y, h);
  Add_Point("N", x + 1, y);   // no height
  const struct {
    const char* a;
    const char* b;
    const char* told;
  } rows[] = {{"", "", "点Ａを指示してください。"},
              {"K1", "", "点Ｂを指示してください。"},
              {"", "K2", "点Ａを指示してください。"},
              {"N", "K2", "点Ａと点Ｂには標高が必要です。"}};
  const char* stamps[] = {"012346.67", "012347.67"};
  int fix = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.told);
    SCOPED_TRACE(r.a);
    // A fix guided on the complete line, then the line broken and a new fix.
    Type_Enter(s, "txtSuihei", "K1");
    Type_Enter(s, "txtVerti", "K2");
    s.Ctl<QLineEdit>("TxtGBF")->clear();
    peer.Send({gps_test::Nmea_Line(gps_test::Gga(QString::fromLatin1(stamps[fix++ % 2])))});
    ASSERT_TRUE(Pump_Until(s, [&] { return !Text(s, "TxtGBF").isEmpty(); })) << CommRxBuffer.toStdString();
    Type_Enter(s, "txtSuihei", QString::fromUtf8(r.a));
    Type_Enter(s, "txtVerti", QString::fromUtf8(r.b));
    const QString guided = GpsTimeText;
    peer.Send({gps_test::Nmea_Line(gps_test::Gga(QString::fromLatin1(stamps[fix++ % 2])))});
    ASSERT_TRUE(Pump_Until(s, [&] { return GpsTimeText != guided; }));
    for (const char* f : {"TxtGBF", "TxtGRL", "TxtGUD", "lblGmae", "lblGH", "lblGsita"})
      EXPECT_EQ(Text(s, f), QString()) << f;
    Type_Enter(s, "txtKyori", "C1");
    const Long before = PointCount;
    messages_.boxes.clear();
    Click(s, "CmdTourokuTs");
    EXPECT_EQ(messages_.Texts(), QStringList{QString::fromUtf8(r.told)});
    EXPECT_EQ(PointCount, before);
    EXPECT_EQ(GpsBusy, 0);
  }
}

}  // namespace
}  // namespace brolvex::obs_test
