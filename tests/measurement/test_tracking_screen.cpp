// Tracking on the observation screen, as the surveyor meets it in the
// stake-out: on every motorised model whose measurement-mode list has a
// tracking entry, the entry is chosen in the list, readings come (by
// themselves where the tracking measures continuously, by F5 elsewhere),
// each is shown as the stake's guidance, and F7 books the last one. Then the
// instrument goes silent, answers only garbage, has its cable pulled, or the
// user stops the tracking. The end is said in words once, the reading and
// the guidance are no longer shown, F7 books nothing and says why, F5 reads
// "測定(F5)", and a reading that comes after the end is not taken.
//
// Hand figures: S1 (0, 0) at 10, B1 100 m north, T1 10 m north at 10.25;
// instrument and prism heights 1.5. A reading at 0°, level, 9.6 m is
// "0.400 m" short ("後へ"); one at 10 m is on the stake ("0.000 m").
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <gtest/gtest.h>

#include "../geodesy/test_gps_support.h"
#include "Bent_Route.h"
#include "Pty_Screen_Test.h"
#include "core/Genba.h"
#include "core/Services.h"
#include "core/ManagementFile.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Ts_Mode_Lists.h"
#include "geodesy/GeodesyState.h"
#include "geodesy/GpsState.h"
#include "geodesy/frmGPS.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "measurement/Key_Map.h"
#include "measurement/Measure_State.h"
#include "platform/Clock.h"
#include "measurement/Stake_Screen.h"
#include "route/Ip_File.h"
#include "route/Ip_Kinds.h"
#include "route/Main_Points.h"
#include "route/Route_Install.h"
#include "route/Route_State.h"

namespace brolvex::obs_test::tracking_screen {
namespace {

using test::Ack_Frame;
using test::Tracking_Entries;

enum class Fault { Silent, Garbage, Gone, Lost, Stopped };

const char* Name(Fault f) {
  switch (f) {
    case Fault::Silent: return "silent";
    case Fault::Garbage: return "garbage";
    case Fault::Gone: return "unplugged";
    case Fault::Lost: return "target lost by the instrument";
    case Fault::Stopped: return "stopped by the user";
  }
  return "";
}

const QByteArray Garbage("\x7f#GARBAGE?GARBAGE%\r\n");

// A reading at 0° and level, `mm` millimetres away, as the instrument sends
// it: asked (F5) or, while its tracking measures, by itself.
QByteArray Asked_Reading(Ts_Motor m, int mm) {
  if (m == Ts_Motor::Srx) return QString::asprintf("%07d 0900000 0000000 \r\n", mm).toLatin1();
  return Topcon_Frame(QString::asprintf("?+%08dm0900000+0000000d", mm).toLatin1());
}
QByteArray Tracked_Reading(int mm) {
  return QString::asprintf("*ST2 5,0,0.0000,90.0000,%d.%03d\r\n", mm / 1000, mm % 1000).toLatin1();
}
// The status line of an instrument that has lost its target and ended its tracking.
const QByteArray Tracking_Lost("*ST2 3,0,0.0000,90.0000,0.000\r\n");

// The instrument takes every command of the list's entries, the start of
// tracking and its stop.
void Answer_Commands(Pty_Peer& p, Ts_Motor m) {
  if (m == Ts_Motor::Srx) p.On("\n", {"\x06OK\r\n"});
  else p.On("\x03\r\n", {Ack_Frame()});
}
// The instrument answers the next request of a reading (F5) with one `mm` away.
void Answer_Reading(Pty_Peer& p, Ts_Motor m, int mm) {
  if (m == Ts_Motor::Srx) p.On("\x11\r\n", {Asked_Reading(m, mm)}, 1);
  else p.On("C067", {Ack_Frame() + Asked_Reading(m, mm)}, 1);
}

class Tracking_Screen : public Pty_Screen_Test {
 protected:
  void SetUp() override {
    Pty_Screen_Test::SetUp();
    ASSERT_TRUE(site_.isValid());
    GenbaFolder = site_.path() + QLatin1Char('/');
    saved_ = {GuideMirrorOn, GuideDetailOn, KeptStationIndex, KeptBacksightIndex};
    GuideMirrorOn = 1;   // directions as the prism holder sees them
    GuideDetailOn = 0;
    KeptStationIndex = KeptBacksightIndex = 0;
  }
  void TearDown() override {
    Use_Real_Clock();
    if (frmMain* s = Observation_Screen()) Close_Instrument_Link(*s);
    StakeActive = 0;
    TsTrackMode = 0;
    TrackingPaused = 0;
    BatterFromPoint = 0;
    PickTargetField = 0;
    PickedPointIndex = 0;
    WorkFilePath.clear();
    GenbaFolder.clear();
    GuideMirrorOn = saved_.mirror;
    GuideDetailOn = saved_.detail;
    KeptStationIndex = saved_.station;
    KeptBacksightIndex = saved_.backsight;
    Pty_Screen_Test::TearDown();
  }
  QString Told() const { return messages_.Texts().join(u'|'); }
  // A row's own instrument on the link, model 25, no point registered, no
  // shot kept and nothing told.
  void Begin_Row(const Pty_Peer& device) {
    ASSERT_TRUE(device.Is_Open());
    SerialPort::Set_Device_Path(1, device.Slave_Path());
    test::Reset_Link_State();
    TsModel = 25;
    PointCount = 0;
    KvtRecord.clear();
    messages_.boxes.clear();
  }
  // The row's screen closed with its instrument silent, the link's port
  // given back to the fixture's instrument.
  void End_Row(frmMain& s, Pty_Peer& device) {
    device.Clear_Rules();
    Close_Silent(s);
    MainFormBusy = 1;
    delete Observation_Screen();
    MainFormBusy = 0;
    SerialPort::Set_Device_Path(1, peer.Slave_Path());
  }
  // A function key pressed on the keyboard, in the field that has the focus.
  static void Press(frmMain& s, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(s.focusWidget() ? s.focusWidget() : static_cast<QWidget*>(&s), &press);
  }

 public:
  // The kept stake-out resumed on the instrument, the stake T1 chosen.
  frmMain& Resume_Stake() {
    frmMain& s = Open_Stake_Setup();
    Resume(s);
    Type_Enter(s, "txtSuihei", "T1");
    return s;
  }
  // The kept radial traverse resumed, the next point to be named P1.
  frmMain& Resume_Radial() {
    frmMain& s = Open_Radial_Setup();
    Resume(s, 1);
    Type_Enter(s, "txtTen", "P1");
    return s;
  }
  // The kept batter board A to B resumed, the board point to be named K1.
  frmMain& Resume_Batter() {
    Add_Point("S1", 0, 0, 10);
    Add_Point("B1", 100, 0, 10);
    Add_Point("A", 10, -5, 10);
    Add_Point("B", 10, 5, 10.5);
    frmMain& s = Open_With_Station(ModeBatter);
    Resume(s);
    Type_Enter(s, "txtSuihei", "A");
    Type_Enter(s, "txtVerti", "B");
    return s;
  }
 protected:
  // The kept set-up resumed as the mode's menu entry does it (kind 1 the
  // radial traverse, 2 the stake-outs).
  // Without `keep_log_` the copy resumes as a partner's resume makes it do,
  // keeping no observation log of its own.
  void Resume(frmMain& s, int kind = 2) {
    BacksightReading = 0;
    // the observation log the mode keeps
    if (keep_log_) WorkFilePath = GenbaFolder + QStringLiteral("stake.kvt");
    bool resumed = false;
    Keizoku(s, kind, 1, resumed);
    EXPECT_TRUE(resumed) << Told().toStdString();
    Type_Enter(s, "txtIH", "1.5");
    Type_Enter(s, "txtFH", "1.5");
  }
  // The test clock takes over from the real one (or goes on where it is).
  // Each pass of a wait moves it on by 10 ms, or by a second while
  // `nothing_comes` holds: the instrument can send nothing more (it is
  // silent, or what it took last it never answers), so that a wait for it
  // runs out at once instead of in real time.
  void Use_Test_Clock(std::function<bool()> nothing_comes = {}) {
    clock.Advance(Tick_Ms() - clock.Tick_Ms());
    clock.on_idle = [this, nothing_comes = std::move(nothing_comes)] {
      clock.Set_Step_Ms(nothing_comes && nothing_comes() ? 1000 : 10);
    };
    Set_Clock_Service(&clock);
  }
  void Use_Real_Clock() {
    Set_Clock_Service(nullptr);
    clock.on_idle = nullptr;
  }
  static std::function<bool()> Silent() {
    return [] { return true; };
  }
  // The motorised Sokkia echoes no "*ST2", the start of its tracking
  // measurement: once it has the line, the wait for an echo can only run out.
  static std::function<bool()> Took_Tracking_Start(const Pty_Peer& device) {
    return [&device] { return device.Received().endsWith("*ST2\r\n"); };
  }
  // The entry chosen in the measurement-mode list, on the test clock.
  void Choose_Entry(QComboBox& list, int entry, const Pty_Peer& device) {
    Use_Test_Clock(Took_Tracking_Start(device));
    list.setCurrentIndex(entry);
    Use_Real_Clock();
  }
  // The link closed with the instrument silent.
  void Close_Silent(frmMain& s) {
    Use_Test_Clock(Silent());
    Close_Instrument_Link(s);
    Use_Real_Clock();
  }
  // The screen's timer ticks on the test clock until nothing is awaited any
  // more; the test time that took.
  std::int64_t Let_Time_Out(frmMain& s, std::function<bool()> nothing_comes = {}) {
    Use_Test_Clock(std::move(nothing_comes));
    const std::int64_t from = clock.Tick_Ms();
    while (s.Timer1().Enabled() && clock.Tick_Ms() - from < 60000) {
      clock.Advance(s.Timer1().Interval());
      QCoreApplication::processEvents();
      Check_Ts_Timeout(s);
    }
    Use_Real_Clock();
    return clock.Tick_Ms() - from;
  }
  QStringList Log_Lines() const {
    QFile f(WorkFilePath);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }
  QTemporaryDir site_;
  bool keep_log_ = true;
  Manual_Clock clock{10};
  struct Saved {
    decltype(GuideMirrorOn) mirror;
    decltype(GuideDetailOn) detail;
    Integer station, backsight;
  } saved_{};
};

// The guidance fields every mode here shows of a reading.
const char* const Guidance[] = {"TxtGBF", "TxtGRL", "TxtGUD", "lblGmae", "lblGsita"};

// A mode whose F7 books the tracked reading: the stake-out books the shot
// of the stake in the observation log, the batter board registers the
// board point.
struct Mode_Row {
  const char* name;
  Integer mode;
  frmMain& (Tracking_Screen::*resume)();
};
const Mode_Row Modes[] = {
    {"stake-out", ModeStake, &Tracking_Screen::Resume_Stake},
    {"batter board", ModeBatter, &Tracking_Screen::Resume_Batter},
};

TEST_F(Tracking_Screen, TrackedReadingsAreBookedByF7AndEveryEndIsTold) {
  const Fault faults[] = {Fault::Silent, Fault::Garbage, Fault::Gone, Fault::Stopped};
  int entries = 0, continuous = 0;
  for (const Mode_Row& mode : Modes) {
    for (const Ts_Model_Row& row : Ts_Model_Table()) {
      if (row.motor == Ts_Motor::None) continue;
      for (const int entry : Tracking_Entries(row.code)) {
        if (mode.mode == ModeStake) ++entries;
        for (const Fault f : faults) {
          SCOPED_TRACE(std::string(mode.name) + ", model " + std::to_string(row.code) + ", entry " +
                       std::to_string(entry) + ", " + Name(f));
          Pty_Peer device;
          ASSERT_TRUE(device.Is_Open());
          SerialPort::Set_Device_Path(1, device.Slave_Path());
          test::Reset_Link_State();
          TsModel = row.code;
          PointCount = 0;
          messages_.boxes.clear();
          Answer_Commands(device, row.motor);
          frmMain& s = (this->*mode.resume)();
          if (HasFatalFailure()) return;
          ASSERT_TRUE(s.Comm().PortOpen());
          auto* list = s.Ctl<QComboBox>("CobTSSet");
          ASSERT_EQ(list->itemText(entry), Ts_Mode_Entries(row.code, false)[entry]);
          Choose_Entry(*list, entry, device);
          ASSERT_TRUE(Pump_Until(s, [] { return TsTrackMode != 0; })) << Told().toStdString();
          ASSERT_TRUE(messages_.Texts().isEmpty()) << Told().toStdString();
          const bool by_itself = TsTrackMode == 2;
          if (by_itself && f == Fault::Silent && mode.mode == ModeStake) ++continuous;
          EXPECT_EQ(Text(s, "cmdTouroku"), by_itself ? QStringLiteral("停止") : QStringLiteral("測定(F5)"));

          // Two readings, 9.6 m and 10 m away; each is shown as it comes.
          for (const int mm : {9600, 10000}) {
            SCOPED_TRACE(mm);
            s.Ctl<QLineEdit>("TxtGBF")->clear();
            if (by_itself) {
              device.Send({Tracked_Reading(mm)});
            } else {
              device.Clear_Rules();
              Answer_Reading(device, row.motor, mm);
              Answer_Commands(device, row.motor);
              // The request's pause before it is sent passes on the test clock.
              Use_Test_Clock();
              Click(s, "cmdTouroku");
              Use_Real_Clock();
            }
            const QString distance = QString::asprintf(",%d.%03d,", mm / 1000, mm % 1000);
            ASSERT_TRUE(Pump_Until(s, [&] {
              return KvtRecord.contains(distance) && !Text(s, "TxtGBF").isEmpty() && TsRequestState == 0;
            })) << KvtRecord.toStdString() << " told " << Told().toStdString() << " sent "
                << device.Received().right(60).toHex(' ').toStdString();
            // The stake is 10 m away: 0.4 m to go, then none. The board
            // shows the shot's height on its line.
            if (mode.mode == ModeStake) {
              EXPECT_EQ(Text(s, "TxtGBF"), mm == 9600 ? QStringLiteral("0.400 m") : QStringLiteral("0.000 m"));
            } else {
              EXPECT_FALSE(Text(s, "TxtGH").isEmpty());
              EXPECT_FALSE(Text(s, "TxtLVTen").isEmpty());
            }
          }
          ASSERT_TRUE(messages_.Texts().isEmpty()) << Told().toStdString();
          if (by_itself) {
            // The watch's tick shows no "measuring" notice: nothing was asked.
            Check_Ts_Timeout(s);
            EXPECT_FALSE(s.LblMax().Visible());
            EXPECT_TRUE(s.Timer1().Enabled());
          }

          // F7 books the reading 10 m away: the stake's shot, or the board
          // point K1 at (10, 0).
          const Long stake = TargetIndex;
          const Long points = PointCount;
          auto booked = [&] { return mode.mode == ModeStake ? Log_Lines().size() : qsizetype(PointCount); };
          const qsizetype before = booked();
          if (mode.mode == ModeBatter) Type_Enter(s, "txtKyori", "K1");   // the board point's name
          Click(s, "CmdTourokuTs");
          ASSERT_EQ(booked(), before + 1) << Told().toStdString();
          if (mode.mode == ModeStake) {
            ASSERT_GE(stake, 1);
            EXPECT_EQ(PointKind[stake], KindTs + 21);
            PointKind[stake] = KindTs;
            const QString line = Log_Lines().last();
            EXPECT_TRUE(line.startsWith(QStringLiteral("F,T1,,1.500,"))) << line.toStdString();
            EXPECT_TRUE(line.contains(QStringLiteral(",0.0000,90.0000,10.000,"))) << line.toStdString();
          } else {
            ASSERT_EQ(PointCount, points + 1);
            EXPECT_EQ(PointName[PointCount], QStringLiteral("K1"));
            EXPECT_NEAR(PointX[PointCount], 10, 1e-3);
            EXPECT_NEAR(PointY[PointCount], 0, 1e-3);
          }
          ASSERT_TRUE(messages_.Texts().isEmpty()) << Told().toStdString();

          // Then the end, with no reading after the registration. Garbage
          // is all the instrument has to say once it has answered every
          // line it got and its answers are written.
          device.Clear_Rules();
          std::function<bool()> quiet;
          if (f == Fault::Silent) quiet = Silent();
          if (f == Fault::Garbage) quiet = [&device] { return device.Received().endsWith('\n') && device.Wait_Idle(0); };
          switch (f) {
            case Fault::Silent: break;
            case Fault::Garbage: device.On("\n", {Garbage}); break;
            case Fault::Gone: device.Unplug(); break;
            case Fault::Lost: break;  // model 25's own end: its table below
            case Fault::Stopped: Answer_Commands(device, row.motor); break;
          }
          if (f == Fault::Stopped) {
            // The user's stop: F5 while it measures by itself, else the list's "追尾停止".
            if (by_itself) Click(s, "cmdTouroku");
            else list->setCurrentIndex(int(Ts_Mode_Entries(row.code, false).indexOf(QStringLiteral("追尾停止"))));
          } else if (f == Fault::Gone) {
            // The port tells the loss by itself, whether a request is awaited or not.
            EXPECT_TRUE(Pump_Until(s, [&] { return !messages_.Texts().isEmpty(); })) << "the loss was not told";
          } else if (by_itself) {
            if (f == Fault::Garbage) device.Send({Garbage, Garbage});
            EXPECT_LE(Let_Time_Out(s, quiet), (TsTimeoutIndex + 4) * 1000 + 1000);
          } else {
            Use_Test_Clock(quiet);
            Click(s, "cmdTouroku");
            // The longest wait: a Topcon frame's retries.
            EXPECT_LE(Let_Time_Out(s, quiet), 15000);
          }
          Pump_Until(s, [&] { return !s.Timer1().Enabled(); }, 500);
          const QStringList said = messages_.Texts();
          EXPECT_FALSE(s.Timer1().Enabled());
          EXPECT_FALSE(s.LblMax().Visible());
          EXPECT_EQ(Text(s, "cmdTouroku"), QStringLiteral("測定(F5)"));
          const qsizetype after_first = booked();
          if (mode.mode == ModeBatter) Type_Enter(s, "txtKyori", "K2");
          if (f == Fault::Stopped) {
            // Stopped on purpose: nothing to tell, and the last reading is
            // a shot as F5 would have taken it, which F7 books.
            EXPECT_TRUE(said.isEmpty()) << Told().toStdString();
            EXPECT_EQ(TsTrackMode, 0);
            Click(s, "CmdTourokuTs");
            EXPECT_EQ(booked(), after_first + 1);
            EXPECT_TRUE(messages_.Texts().isEmpty()) << Told().toStdString();
          } else {
            ASSERT_EQ(said.size(), 1) << Told().toStdString();
            if (f == Fault::Gone) {
              EXPECT_EQ(said[0], TsPortLostText);
            } else {
              EXPECT_TRUE(said[0].startsWith(QStringLiteral("タイムアウトエラーです。"))) << Told().toStdString();
            }
            // Tracking that measured by itself has ended; so has any over a lost port.
            if (by_itself || f == Fault::Gone) {
              EXPECT_EQ(TsTrackMode, 0);
            }
            for (const char* field : Guidance) EXPECT_EQ(Text(s, field).toStdString(), "") << field;
            // F7 now books nothing and says why.
            messages_.boxes.clear();
            Click(s, "CmdTourokuTs");
            EXPECT_EQ(booked(), after_first);
            if (mode.mode == ModeStake) {
              EXPECT_EQ(PointKind[stake], KindTs);
            }
            EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("測定データがありません。先に測定(F5)してください。")});
          }

          // A reading after the end, 9 m away, is not taken. (Once plain
          // tracking is stopped, a reading unasked is the instrument's own
          // measure key, taken as ever.)
          if (f != Fault::Gone && (by_itself || f != Fault::Stopped)) {
            messages_.boxes.clear();
            const QString shown = Text(s, "TxtGBF");
            device.Send({by_itself ? Tracked_Reading(9000) : Asked_Reading(row.motor, 9000)});
            EXPECT_TRUE(device.Wait_Idle());
            // The screen takes the bytes from its port, or reads it no more.
            EXPECT_TRUE(Pump_Until(s, [&] { return s.Comm().RThreshold() == 0 || s.Comm().InBufferCount() == 0; }));
            EXPECT_EQ(Text(s, "TxtGBF"), shown);
            EXPECT_FALSE(KvtRecord.contains(QStringLiteral("9.000"))) << KvtRecord.toStdString();
            EXPECT_TRUE(messages_.Texts().isEmpty()) << Told().toStdString();
          }
          End_Row(s, device);
        }
      }
    }
  }
  // 17's "追尾開始"; 25's "追尾開始" and "追尾測距", which measures by itself.
  EXPECT_EQ(entries, 3);
  EXPECT_EQ(continuous, 1);
}

// The radial traverse's F7 while the instrument measures by itself: the
// point of the last reading is registered, and the key, which turns the
// screen's timer off while it registers, leaves the readings watched for:
// a silence after it still ends the tracking in words.
TEST_F(Tracking_Screen, RadialRegistrationWhileTrackingKeepsTheWatch) {
  TsModel = 25;
  const int entry = int(Ts_Mode_Entries(TsModel, false).indexOf(QStringLiteral("追尾測距")));
  ASSERT_GE(entry, 0);
  Answer_Commands(peer, Ts_Motor::Srx);
  frmMain& s = Open_Radial_Setup();
  Resume(s, 1);
  Type_Enter(s, "txtTen", "P1");
  Choose_Entry(*s.Ctl<QComboBox>("CobTSSet"), entry, peer);
  ASSERT_EQ(TsTrackMode, 2) << Told().toStdString();
  // 10 m at 90° from the backsight: P1 at (100, 110).
  peer.Send({"*ST2 5,0,90.0000,90.0000,10.000\r\n"});
  ASSERT_TRUE(Pump_Until(s, [] { return std::fabs(CurPointY - 110) < 1e-6 && std::fabs(CurPointX - 100) < 1e-6; }))
      << CurPointX << " " << CurPointY << " told " << Told().toStdString();
  const Long points = PointCount;
  Click(s, "CmdTourokuTs");
  ASSERT_EQ(PointCount, points + 1) << Told().toStdString();
  EXPECT_EQ(PointName[PointCount], QStringLiteral("P1"));
  EXPECT_NEAR(PointY[PointCount], 110, 1e-3);
  ASSERT_TRUE(messages_.Texts().isEmpty()) << Told().toStdString();
  peer.Clear_Rules();
  EXPECT_LE(Let_Time_Out(s, Silent()), (TsTimeoutIndex + 4) * 1000 + 1000);
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("タイムアウトエラーです。 4")});
  EXPECT_EQ(TsTrackMode, 0);
  EXPECT_EQ(Text(s, "cmdTouroku"), QStringLiteral("測定(F5)"));
}

// F7 while model 25 tracks, where it refuses and where it books. A refusal
// leaves the key without the focus step, so the field the user was in keeps
// the focus; a booking puts it on the mode's first field. Either way the
// watch is left as the key found it: tracking that measures by itself still
// ends in words when its readings stop, a shot asked by F5 under plain
// tracking keeps the deadline of its send, and plain tracking with nothing
// asked has nothing watched until the next shot, which the keyboard's F5 or
// the instrument's own remote F5 asks. The key's hold keeps the timer out
// while the refusal is read, however long; a reading that comes meanwhile
// sets the deadline of the next one. A copy without an observation log of
// its own refuses to book: the stake is not marked, nothing is registered;
// so does a copy whose log refuses the line (a link in the site folder).
enum class Log { Kept, None, Refused };
// What runs as F7 is pressed: the instrument measuring by itself
// ("追尾測距"), or plain tracking ("追尾開始") with nothing asked, with a shot
// asked by F5 and left unanswered, or with F5's shot answered by the reading.
enum class Before { Tracks, Plain, Plain_Asked, Plain_Answered };
// After F7: under plain tracking the next shot asked (then left unanswered)
// by the keyboard's F5 or the instrument's remote F5; while the instrument
// measures by itself, its next reading booked by the keyboard's F7.
enum class Next { None, Key_F5, Remote_F5, Key_F7 };
struct F7_Row {
  const char* what;
  frmMain& (Tracking_Screen::*resume)();
  Log log;
  int reading_mm;          // 0: no reading before F7
  const char* board_name;  // the batter board's point name typed before F7
  QString told;            // empty: booked without a word
  const char* focus;       // the field focused after the key
  Before before = Before::Tracks;
  bool by_key = false;     // F7 on the keyboard, else the screen's button
  int read_ms = 0;         // how long the refusal is read, the screen's timer ticking as the box lets it
  bool reading_meanwhile = false;  // a tracked reading 10 m away comes as the refusal opens
  Next next = Next::None;
};

TEST_F(Tracking_Screen, F7WhileTrackingKeepsTheWatchAndFocusesByItsEnd) {
  const QString no_log = QStringLiteral("観測ログのファイルがないため、記録できません。");
  const QString nothing = QStringLiteral("測定データがありません。先に測定(F5)してください。");
  const F7_Row rows[] = {
      {"stake-out before any reading", &Tracking_Screen::Resume_Stake, Log::Kept, 0, nullptr, nothing, "txtIH"},
      {"stake-out without a log", &Tracking_Screen::Resume_Stake, Log::None, 10000, nullptr, no_log, "txtIH"},
      {"stake-out whose log refuses the line", &Tracking_Screen::Resume_Stake, Log::Refused, 10000, nullptr,
       Refused_Site_Files_Message + QStringLiteral("stake.kvt"), "txtIH"},
      {"stake-out booked", &Tracking_Screen::Resume_Stake, Log::Kept, 10000, nullptr, QString(), "txtSuihei"},
      {"batter board without a point name", &Tracking_Screen::Resume_Batter, Log::Kept, 0, "",
       QStringLiteral("点名を入力してください。"), "txtIH"},
      {"batter board before any reading", &Tracking_Screen::Resume_Batter, Log::Kept, 0, "K1", nothing, "txtIH"},
      {"radial traverse without a log", &Tracking_Screen::Resume_Radial, Log::None, 10000, nullptr, no_log,
       "txtTen"},
      {"stake-out with a shot asked", &Tracking_Screen::Resume_Stake, Log::Kept, 0, nullptr, nothing, "txtIH",
       Before::Plain_Asked},
      {"batter board with a shot asked", &Tracking_Screen::Resume_Batter, Log::Kept, 0, "K1", nothing, "txtIH",
       Before::Plain_Asked},
      {"stake-out with a shot asked, the refusal read past its deadline", &Tracking_Screen::Resume_Stake,
       Log::Kept, 0, nullptr, nothing, "txtIH", Before::Plain_Asked, false, 10000},
      {"stake-out, a reading coming while the refusal is read", &Tracking_Screen::Resume_Stake, Log::Kept, 0,
       nullptr, nothing, "txtIH", Before::Tracks, false, 3000, true},
      {"stake-out refused on the keyboard", &Tracking_Screen::Resume_Stake, Log::Kept, 0, nullptr, nothing, "txtIH",
       Before::Tracks, true, 0, false, Next::Key_F7},
      {"stake-out under plain tracking refused on the keyboard", &Tracking_Screen::Resume_Stake, Log::Kept, 0,
       nullptr, nothing, "txtIH", Before::Plain, true, 0, false,
       Next::Key_F5},
      {"stake-out under plain tracking whose log refuses the line", &Tracking_Screen::Resume_Stake, Log::Refused,
       10000, nullptr, Refused_Site_Files_Message + QStringLiteral("stake.kvt"), "txtIH", Before::Plain_Answered, false, 0,
       false, Next::Remote_F5},
  };
  TsModel = 25;
  for (const F7_Row& row : rows) {
    SCOPED_TRACE(row.what);
    Pty_Peer device;
    Begin_Row(device);
    if (HasFatalFailure()) return;
    WorkFilePath.clear();
    keep_log_ = row.log != Log::None;
    QFile::remove(site_.path() + QStringLiteral("/stake.kvt"));   // a link the row before left
    const bool tracks = row.before == Before::Tracks;
    if (row.before == Before::Plain_Asked) device.On("\x11\r\n", {});   // the shot asked is never answered
    if (row.before == Before::Plain_Answered) Answer_Reading(device, Ts_Motor::Srx, row.reading_mm);
    Answer_Commands(device, Ts_Motor::Srx);
    frmMain& s = (this->*row.resume)();
    if (HasFatalFailure()) return;
    const int entry =
        int(Ts_Mode_Entries(TsModel, false).indexOf(tracks ? QStringLiteral("追尾測距") : QStringLiteral("追尾開始")));
    ASSERT_GE(entry, 0);
    Choose_Entry(*s.Ctl<QComboBox>("CobTSSet"), entry, device);
    ASSERT_TRUE(Pump_Until(s, [] { return TsTrackMode != 0; })) << Told().toStdString();
    ASSERT_EQ(TsTrackMode, tracks ? 2 : 1);
    if (row.before == Before::Plain_Asked || row.before == Before::Plain_Answered) {
      Click(s, "cmdTouroku");
      ASSERT_TRUE(Pump_Until(s, [&] { return device.Received().contains("\x11\r\n"); })) << Told().toStdString();
    }
    if (row.before == Before::Plain_Asked) {
      ASSERT_TRUE(s.Timer1().Enabled());
      ASSERT_EQ(TsRequestState, 1);
    }
    if (row.reading_mm > 0) {
      // The radial point from S1 (100, 100) north, or the stake's shot.
      const bool radial = row.resume == &Tracking_Screen::Resume_Radial;
      const QString distance =
          QString::asprintf(",%d.%03d,", row.reading_mm / 1000, row.reading_mm % 1000);
      if (tracks) device.Send({Tracked_Reading(row.reading_mm)});
      ASSERT_TRUE(Pump_Until(s, [&] {
        return radial ? std::fabs(CurPointX - 100 - row.reading_mm / 1000.0) < 1e-6 : KvtRecord.contains(distance);
      })) << KvtRecord.toStdString() << " told " << Told().toStdString();
    }
    ASSERT_TRUE(messages_.Texts().isEmpty()) << Told().toStdString();
    if (row.board_name) Type_Enter(s, "txtKyori", QString::fromUtf8(row.board_name));
    if (row.log == Log::Refused) {
      ASSERT_TRUE(QFile::link(site_.path() + QStringLiteral("/nowhere"), WorkFilePath));
    }
    const Long stake = TargetIndex;
    const Long points = PointCount;
    const qsizetype lines = Log_Lines().size();
    if (row.read_ms > 0) {
      // The refusal stays up while the instrument goes on and the test
      // clock runs; the screen's timer ticks whenever it is on.
      messages_.while_open = [&](const QString&) {
        messages_.while_open = nullptr;
        Use_Test_Clock();
        if (row.reading_meanwhile) {
          device.Send({Tracked_Reading(10000)});
          EXPECT_TRUE(Pump_Until(s, [] { return KvtRecord.contains(",10.000,"); })) << KvtRecord.toStdString();
        }
        for (int ms = 0; ms < row.read_ms; ms += 1000) {
          clock.Advance(1000);
          if (s.Timer1().Enabled()) Check_Ts_Timeout(s);
        }
      };
    }
    s.Ctl<QLineEdit>("txtIH")->setFocus();
    if (row.by_key) Press(s, Qt::Key_F7);
    else Click(s, "CmdTourokuTs");
    messages_.while_open = nullptr;
    ASSERT_TRUE(s.focusWidget());
    EXPECT_EQ(s.focusWidget()->objectName().toStdString(), row.focus);
    if (!row.told.isEmpty()) {
      EXPECT_EQ(messages_.Texts(), QStringList{row.told});
      EXPECT_EQ(PointCount, points);
      EXPECT_EQ(Log_Lines().size(), lines);
      if (stake >= 1 && stake <= PointCount) {
        EXPECT_EQ(PointKind[stake], KindTs);
      }
    } else {
      EXPECT_TRUE(messages_.Texts().isEmpty()) << Told().toStdString();
      EXPECT_EQ(Log_Lines().size(), lines + 1);
    }
    if (row.next == Next::Key_F7) {
      // The keys act again: the next reading is booked by the keyboard's F7.
      device.Send({Tracked_Reading(9600)});
      ASSERT_TRUE(Pump_Until(s, [] { return KvtRecord.contains(",9.600,"); })) << Told().toStdString();
      const qsizetype booked = Log_Lines().size();
      Press(s, Qt::Key_F7);
      EXPECT_EQ(Log_Lines().size(), booked + 1) << Told().toStdString();
    } else if (row.next != Next::None) {
      // Nothing is watched until the next shot is asked.
      EXPECT_FALSE(s.Timer1().Enabled());
      device.Clear_Rules();
      device.On("\x11\r\n", {});
      Answer_Commands(device, Ts_Motor::Srx);
      const qsizetype asked = device.Received().count("\x11\r\n");
      if (row.next == Next::Key_F5) Press(s, Qt::Key_F5);
      else device.Send({"*RCA\r\n"});
      ASSERT_TRUE(Pump_Until(s, [&] { return device.Received().count("\x11\r\n") > asked; }))
          << "no shot asked; told " << Told().toStdString();
    }
    // Then the instrument falls silent: the deadline counts from the send,
    // or from the last reading, however long the refusal was read.
    messages_.boxes.clear();
    device.Clear_Rules();
    EXPECT_TRUE(s.Timer1().Enabled());
    EXPECT_LE(Let_Time_Out(s, Silent()), std::max((TsTimeoutIndex + 4) * 1000 - row.read_ms, 0) + 1000);
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("タイムアウトエラーです。 4")});
    if (tracks) {
      EXPECT_EQ(TsTrackMode, 0);
    }
    EXPECT_EQ(Text(s, "cmdTouroku"), QStringLiteral("測定(F5)"));
    EXPECT_TRUE(s.Ctl<QWidget>("cmdTouroku")->isEnabled());
    End_Row(s, device);
  }
  keep_log_ = true;
}

// A batter-board point chosen by name has no reading to wait for: its F7
// goes on to register it under the chosen name (here asking, as for any
// name already in the list, whether to overwrite it), with no refusal.
TEST_F(Tracking_Screen, BatterPointChosenByNameNeedsNoReading) {
  TsModel = 25;
  Answer_Commands(peer, Ts_Motor::Srx);
  frmMain& s = Resume_Batter();
  Add_Point("K9", 10, 2, 10.2);
  // Picked for the board point's field, as a tap on the plan gives it.
  PickTargetField = 74;
  PickedPointIndex = PointCount;
  s.Put_Picked_Point();
  ASSERT_EQ(BatterFromPoint, 1) << Told().toStdString();
  ASSERT_EQ(Text(s, "txtKyori"), QStringLiteral("K9"));
  ASSERT_TRUE(KvtRecord.isEmpty());
  Click(s, "CmdTourokuTs");
  ASSERT_EQ(messages_.Texts().size(), 1) << Told().toStdString();
  EXPECT_TRUE(messages_.Texts()[0].startsWith(QStringLiteral("同一点名があります。"))) << Told().toStdString();
}

// F7 of the modes whose register key takes what their guidance left, where
// the reading or the set-up gives nothing to register: a route chainage
// that gives no stake, a station without the height a batter board is
// worked out from, a receiver's fix without a height. Each refusal is
// said in words, books, registers and asks the instrument for nothing, and
// leaves nothing paused: tracking takes its next reading, the receiver's
// next fix is guided again.
class Register_Refusal : public Tracking_Screen {
 protected:
  void SetUp() override {
    Tracking_Screen::SetUp();
    kept_route_ = {StationPrefix, StationPitch, PlusStakePitch};
  }
  void TearDown() override {
    Clear_Rosen_Data();
    std::tie(StationPrefix, StationPitch, PlusStakePitch) = kept_route_;
    Tracking_Screen::TearDown();
  }

 public:
  // The instrument's tracking started, "追尾測距" measuring by itself or
  // "追尾開始" measuring on F5.
  void Start_Tracking(frmMain& s, Pty_Peer& device, bool by_itself) {
    const int entry = int(
        Ts_Mode_Entries(TsModel, false).indexOf(by_itself ? QStringLiteral("追尾測距") : QStringLiteral("追尾開始")));
    ASSERT_GE(entry, 0);
    Choose_Entry(*s.Ctl<QComboBox>("CobTSSet"), entry, device);
    ASSERT_TRUE(Pump_Until(s, [] { return TsTrackMode != 0; })) << Told().toStdString();
    ASSERT_EQ(TsTrackMode, by_itself ? 2 : 1);
  }
  // A level reading due north of the backsight's line, `mm` away: sent by
  // the instrument that tracks by itself, else asked by F5; true once taken.
  bool Read(frmMain& s, Pty_Peer& device, int mm) {
    TsSlopeDistText.clear();
    if (TsTrackMode == 2) {
      device.Send({Tracked_Reading(mm)});
    } else {
      device.Clear_Rules();
      Answer_Reading(device, Ts_Motor::Srx, mm);
      Answer_Commands(device, Ts_Motor::Srx);
      Use_Test_Clock();
      Click(s, "cmdTouroku");
      Use_Real_Clock();
    }
    const QString distance = QString::asprintf("%d.%03d", mm / 1000, mm % 1000);
    return Pump_Until(s, [&] { return TsSlopeDistText == distance && TsRequestState == 0; });
  }
  // The stake-out of a route chainage: NO.2 guided, then NO.99, which lies
  // past the route's end.
  frmMain& Route_Past_Its_End(Pty_Peer& device, bool by_itself) {
    StationPrefix = QStringLiteral("NO.");
    StationPitch = 20;
    PlusStakePitch = 20;
    Install_Route_Services();
    Lay_Bent_Route();
    frmMain& s = Resume_Stake();
    s.Ctl<QCheckBox>("ChkSenkei")->click();
    Type_Enter(s, "txtSuihei", "NO.2");
    EXPECT_EQ(TargetIndex, StakeTargetByCoords);
    Start_Tracking(s, device, by_itself);
    EXPECT_TRUE(Read(s, device, 40000)) << Told().toStdString();
    EXPECT_FALSE(Text(s, "TxtGBF").isEmpty());
    Type_Enter(s, "txtSuihei", "NO.99");
    return s;
  }
  frmMain& Route_Tracked() { return Route_Past_Its_End(device_, true); }
  frmMain& Route_Plain() { return Route_Past_Its_End(device_, false); }
  // The batter board A-B tracked, the point `index` names (once the board
  // is resumed) having lost its height: the reading guides nothing.
  template <class Index>
  frmMain& Board_Height_Lost(const Index& index) {
    frmMain& s = Resume_Batter();
    Start_Tracking(s, device_, true);
    PointH[index] = NoHeight;
    EXPECT_TRUE(Read(s, device_, 10000)) << Told().toStdString();
    Type_Enter(s, "txtKyori", "K1");
    return s;
  }
  // The station's height unknown; point B's (no design line, whatever was measured).
  frmMain& Board_Station_Without_Height() { return Board_Height_Lost(StationIndex); }
  frmMain& Board_Point_Without_Height() { return Board_Height_Lost(Target2Index); }
  // The batter board under RTK: a fix guided on the design line K1-K2, then
  // one whose height the geoid model, having no value there, cannot give.
  frmMain& Board_Fix_Without_Height() {
    gps_test::Reset_Gps_State();
    BatterUseRtk = 1;
    GpsSaveLog = 1;
    frmMain& s = Open(ModeBatter);
    Click(s, "cmdSetuzoku");
    EXPECT_EQ(InstrumentOnline, 1) << Told().toStdString();
    EXPECT_TRUE(Fix(s, QStringLiteral("012345.67")));
    Add_Point("K1", GpsX, GpsY - 5, GpsH - 0.3);
    Add_Point("K2", GpsX, GpsY + 15, GpsH + 1.7);
    Type_Enter(s, "txtSuihei", "K1");
    Type_Enter(s, "txtVerti", "K2");
    // The board example laid on the fix: 2 m to go along the line.
    EXPECT_TRUE(Fix(s, QStringLiteral("012346.67")));
    EXPECT_EQ(Text(s, "TxtGBF"), QStringLiteral("2.000 m"));
    GeoidGrid.assign(GeoidRows + 1, GeoidRow{});
    for (auto& row : GeoidGrid) row.value.fill(GeoidNoData);
    GeoidState = 2;
    EXPECT_TRUE(Fix(s, QStringLiteral("012347.67")));
    EXPECT_EQ(GpsH, NoHeight);
    Type_Enter(s, "txtKyori", "C1");
    return s;
  }
  // A fix of the receiver at the given time; true once it is shown.
  bool Fix(frmMain& s, const QString& time) {
    const QString before = GpsTimeText;
    device_.Send({gps_test::Nmea_Line(gps_test::Gga(time))});
    return Pump_Until(s, [&] { return GpsTimeText != before; });
  }
  Pty_Peer device_;
  std::tuple<QString, decltype(StationPitch), decltype(PlusStakePitch)> kept_route_;
};

TEST_F(Register_Refusal, LeavesNothingPausedOrStale) {
  const struct {
    const char* what;
    frmMain& (Register_Refusal::*arrive)();
    QString told;
    bool by_key;   // F7 on the keyboard, else the screen's button
  } rows[] = {
      {"stake-out of a route chainage past its end, tracking by itself", &Register_Refusal::Route_Tracked,
       QStringLiteral("杭打ち点を指示してください。"), false},
      {"stake-out of a route chainage past its end, plain tracking", &Register_Refusal::Route_Plain,
       QStringLiteral("杭打ち点を指示してください。"), true},
      {"batter board from a station without a height", &Register_Refusal::Board_Station_Without_Height,
       QStringLiteral("器械点には標高が必要です。"), false},
      {"batter board under RTK, a fix without a height", &Register_Refusal::Board_Fix_Without_Height,
       QStringLiteral("GPSの位置に標高がありません。"), false},
      {"batter board whose point B has no height", &Register_Refusal::Board_Point_Without_Height,
       QStringLiteral("点Ａと点Ｂには標高が必要です。"), true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Begin_Row(device_);
    if (HasFatalFailure()) return;
    device_.Clear_Rules();
    Answer_Commands(device_, Ts_Motor::Srx);
    frmMain& s = (this->*row.arrive)();
    if (HasFatalFailure()) return;
    const bool gps = BatterUseRtk == 1;
    const Long points = PointCount;
    const qsizetype lines = Log_Lines().size();
    const QByteArray asked = device_.Received();
    messages_.boxes.clear();
    QWidget* const window = s.Ctl<QLineEdit>("txtIH")->window();
    s.Ctl<QLineEdit>("txtIH")->setFocus();
    ASSERT_EQ(window->focusWidget(), s.Ctl<QLineEdit>("txtIH"));
    if (row.by_key) Press(s, Qt::Key_F7);
    else Click(s, "CmdTourokuTs");
    EXPECT_EQ(messages_.Texts(), QStringList{row.told});
    // A refused key leaves the cursor where the user had it.
    EXPECT_EQ(window->focusWidget(), s.Ctl<QLineEdit>("txtIH"));
    EXPECT_EQ(PointCount, points);
    EXPECT_EQ(Log_Lines().size(), lines);
    if (WorkMode == ModeBatter) {
      for (const char* field : Guidance) EXPECT_EQ(Text(s, field).toStdString(), "") << field;
    }
    if (gps) {
      // The receiver's next fix with a height is guided again.
      EXPECT_EQ(GpsBusy, 0);
      GeoidState = 0;
      EXPECT_TRUE(Fix(s, QStringLiteral("012348.67")));
      EXPECT_EQ(Text(s, "TxtGBF"), QStringLiteral("2.000 m"));
    } else {
      EXPECT_EQ(device_.Received(), asked);
      // Tracking goes on: its next reading is taken.
      EXPECT_EQ(TrackingPaused, 0);
      if (TrackingPaused == 0) {
        EXPECT_TRUE(Read(s, device_, 9600)) << Told().toStdString();
      }
    }
    Unload_frmGPS();
    End_Row(s, device_);
    BatterUseRtk = 0;
    GeoidState = 0;
    GeoidGrid.clear();
  }
}

// The figures a tracked reading shows in each mode that takes one, once
// the tracking that measures by itself ends without the user's stop: the
// instrument falls silent, answers only garbage, has its cable pulled, or
// says itself that it lost its target. The end is told, F5 measures again,
// and none of the figures is left beside the next name as if it were
// current (the radial sight's angles and distance, the stake's angle,
// distance and guidance, the board point's distance and guidance); what the
// user typed stays, and the stake-out's and the batter board's F7 book
// nothing and say why. Tracking started again fills them with its next
// reading. The user's stop leaves them: F7 still books that reading.
TEST_F(Tracking_Screen, TrackedFiguresGoWithAnEndWithoutTheStop) {
  const struct {
    const char* name;
    frmMain& (Tracking_Screen::*resume)();
    std::vector<const char*> figures;
    std::vector<const char*> typed;
    bool f7_books_shown;  // F7 books the reading shown (the radial traverse's measures one)
  } modes[] = {
      {"radial traverse", &Tracking_Screen::Resume_Radial, {"txtSuihei", "txtVerti", "txtKyori"},
       {"txtTen", "txtIH", "txtFH"}, false},
      {"stake-out", &Tracking_Screen::Resume_Stake, {"txtTen", "txtdh", "TxtGBF", "TxtGRL", "lblGmae"},
       {"txtSuihei", "txtIH", "txtFH"}, true},
      {"batter board", &Tracking_Screen::Resume_Batter, {"TxtGH", "TxtLVTen", "txtdh", "TxtGBF", "TxtGRL", "lblGmae"},
       {"txtSuihei", "txtVerti", "txtKyori"}, true},
  };
  const QString nothing_measured = QStringLiteral("測定データがありません。先に測定(F5)してください。");
  TsModel = 25;
  const int entry = int(Ts_Mode_Entries(TsModel, false).indexOf(QStringLiteral("追尾測距")));
  ASSERT_GE(entry, 0);
  for (const auto& mode : modes) {
    for (const Fault f : {Fault::Silent, Fault::Garbage, Fault::Gone, Fault::Lost, Fault::Stopped}) {
      SCOPED_TRACE(std::string(mode.name) + ", " + Name(f));
      Pty_Peer device;
      Begin_Row(device);
      if (HasFatalFailure()) return;
      Answer_Commands(device, Ts_Motor::Srx);
      frmMain& s = (this->*mode.resume)();
      if (HasFatalFailure()) return;
      auto* list = s.Ctl<QComboBox>("CobTSSet");
      const auto shown = [&] {
        return std::all_of(mode.figures.begin(), mode.figures.end(), [&](const char* n) { return !Text(s, n).isEmpty(); });
      };
      const auto texts = [&](const std::vector<const char*>& names) {
        QStringList t;
        for (const char* n : names) t << Text(s, n);
        return t;
      };
      Choose_Entry(*list, entry, device);
      ASSERT_EQ(TsTrackMode, 2) << Told().toStdString();
      device.Send({Tracked_Reading(9600)});
      ASSERT_TRUE(Pump_Until(s, shown)) << texts(mode.figures).join(u'|').toStdString() << " told "
                                        << Told().toStdString();
      if (WorkMode == ModeBatter) Type_Enter(s, "txtKyori", "K1");   // the board point's name
      const QStringList figures = texts(mode.figures);
      const QStringList typed = texts(mode.typed);

      device.Clear_Rules();
      switch (f) {
        case Fault::Silent: EXPECT_LE(Let_Time_Out(s, Silent()), (TsTimeoutIndex + 4) * 1000 + 1000); break;
        case Fault::Garbage:
          device.On("\n", {Garbage});
          device.Send({Garbage, Garbage});
          EXPECT_LE(Let_Time_Out(s, [&device] { return device.Wait_Idle(0); }), (TsTimeoutIndex + 4) * 1000 + 1000);
          break;
        case Fault::Gone:
          device.Unplug();
          EXPECT_TRUE(Pump_Until(s, [&] { return !messages_.Texts().isEmpty(); })) << "the loss was not told";
          break;
        case Fault::Lost:
          // The instrument takes the stop it is then sent.
          Answer_Commands(device, Ts_Motor::Srx);
          device.Send({Tracking_Lost});
          EXPECT_TRUE(Pump_Until(s, [&] { return !messages_.Texts().isEmpty(); })) << "the end was not told";
          break;
        case Fault::Stopped:
          Answer_Commands(device, Ts_Motor::Srx);
          Click(s, "cmdTouroku");
          break;
      }
      Pump_Until(s, [&] { return !s.Timer1().Enabled(); }, 500);
      EXPECT_EQ(TsTrackMode, 0);
      EXPECT_FALSE(s.Timer1().Enabled());
      EXPECT_EQ(Text(s, "cmdTouroku"), QStringLiteral("測定(F5)"));
      EXPECT_EQ(texts(mode.typed), typed);
      if (f == Fault::Stopped) {
        EXPECT_TRUE(messages_.Texts().isEmpty()) << Told().toStdString();
        EXPECT_EQ(texts(mode.figures), figures);
      } else {
        const QString told = f == Fault::Gone   ? TsPortLostText
                             : f == Fault::Lost ? TsTrackingStoppedText
                                                : QStringLiteral("タイムアウトエラーです。 4");
        EXPECT_EQ(messages_.Texts(), QStringList{told});
        for (const char* n : mode.figures) EXPECT_EQ(Text(s, n).toStdString(), "") << n;
      }
      if (f != Fault::Stopped && mode.f7_books_shown) {
        // F7 registers and books nothing of the reading gone, and says why.
        messages_.boxes.clear();
        const Long points = PointCount;
        const qsizetype lines = Log_Lines().size();
        Click(s, "CmdTourokuTs");
        EXPECT_EQ(PointCount, points);
        EXPECT_EQ(Log_Lines().size(), lines);
        EXPECT_EQ(messages_.Texts(), QStringList{nothing_measured}) << Told().toStdString();
      }

      // Tracking started again shows its next reading, 10 m away. (A pulled
      // cable gives none.)
      if (f != Fault::Gone) {
        device.Clear_Rules();
        Answer_Commands(device, Ts_Motor::Srx);
        messages_.boxes.clear();
        Choose_Entry(*list, entry, device);
        ASSERT_EQ(TsTrackMode, 2) << Told().toStdString();
        for (const char* n : mode.figures) s.Control(QString::fromLatin1(n)).Set_Text(QString());
        device.Send({Tracked_Reading(10000)});
        EXPECT_TRUE(Pump_Until(s, shown)) << texts(mode.figures).join(u'|').toStdString() << " told "
                                          << Told().toStdString();
        EXPECT_NE(texts(mode.figures), figures);
      }
      End_Row(s, device);
    }
  }
}

}  // namespace
}  // namespace brolvex::obs_test::tracking_screen
