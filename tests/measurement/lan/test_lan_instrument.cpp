// The two working pairs with the instrument: the real observation screen
// drives a scripted Sokkia on a pseudo-terminal and is linked over the
// loopback address to a second copy of the link running in a process of its
// own (tests/support/lan_partner), so each copy keeps its own settings and
// measuring state as on two machines.
//
// Display-only at the instrument: the prism copy's F6, F5 and F7 ("SB",
// "SK", "T") press the same keys on the screen, which measures and relays
// each reading back. Measuring at the instrument: what is typed, measured,
// changed and saved on the screen reaches the prism copy.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <deque>
#include <gtest/gtest.h>

#include "Pty_Screen_Test.h"
#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Ts_Mode_Lists.h"
#include "core/Work_Modes.h"
#include "instruments/Distance_Readings.h"
#include "instruments/Gpt800.h"
#include "instruments/Gpt800_OneMan.h"
#include "instruments/Kvt_Log.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Topcon.h"
#include "instruments/Ts_Models.h"
#include "instruments/Link_State.h"
#include "instruments/Topcon.h"
#include "observation/Observation_State.h"
#include "measurement/Key_Map.h"
#include "measurement/Lan_Link.h"
#include "platform/Clock.h"
#include "platform/File_Dialog.h"
#include "support/Hang_Fuse.h"

namespace brolvex::obs_test {
namespace {

class Lan_Instrument : public Pty_Screen_Test {
 protected:
  void SetUp() override {
    Pty_Screen_Test::SetUp();
    LanEnabled = 1;
    // The screen opens its link as it enters its first mode, before the test
    // has chosen the port: a stored port of 0 takes any free port there and
    // never the default one, which another program under test may hold or
    // listen on (its messages would reach this copy).
    Set_Lan_Port(0);
    LanServerAddress = QStringLiteral("127.0.0.1");
    // The longest wait for an acknowledgement the setting allows: the partner
    // is another process, which a busy machine may leave waiting for a while.
    LanTimeout = 3.0f;
    Add_Point("S1", 100, 100, 10);
    Add_Point("B1", 200, 100, 10);
  }
  void TearDown() override {
    while_waiting = nullptr;
    if (partner.state() != QProcess::NotRunning) {
      partner.write("quit\n");
      if (!partner.waitForFinished(Hang_Fuse_Ms)) partner.kill();
    }
    WorkFilePath.clear();
    LanEnabled = 0;
    LanMeasureSide = 0;
    LanMirrorSide = 0;
    Set_Lan_Port(LanDefaultPort);
    Pty_Screen_Test::TearDown();
  }
  // The screen with its link in the role, and the partner in the other.
  frmMain& Start(Byte measure_side, const char* partner_role, Byte mirror_side = 0) {
    LanMeasureSide = measure_side;
    LanMirrorSide = mirror_side;
    frmMain& s = Open(ModeRadial);
    link = Winsock1_Of(&s);
    EXPECT_TRUE(link);
    // The copy that listens, here or the partner, takes a port the system
    // gives it and keeps it (no other test running beside this one can take
    // it); the other is told it.
    port = 0;
    if (measure_side == 0) {
      link->Set_Port(0);
      link->Open_Lan_Link();
      port = link->Local_Port();
      EXPECT_NE(port, 0);
    }
    // The partner stands for another machine: the logs it writes by its
    // relative names go to a folder of its own.
    partner.setWorkingDirectory(partner_folder.path());
    partner.start(QStringLiteral(BROLVEX_BIN_DIR "/lan_partner"),
                  {QString::fromLatin1(partner_role), QString::number(port)});
    EXPECT_TRUE(Wait_Line(s, "ready"));
    if (measure_side != 0) {
      port = quint16(lines[seen - 1].section(QLatin1Char(' '), 1, 1).toUInt());
      EXPECT_NE(port, 0) << "the partner listens on no port: " << Lines().toStdString();
      link->Set_Port(port);
    }
    return s;
  }
  // Pumps the screen until the partner has written a line starting so.
  bool Wait_Line(frmMain& s, const QString& start, int max_ms = Hang_Fuse_Ms) {
    bool found = false;
    Pump_Until(s, [&] {
      if (while_waiting) while_waiting();
      Read_Partner();
      for (qsizetype i = seen; i < lines.size() && !found; ++i)
        if (lines[i].startsWith(start)) {
          seen = i + 1;
          found = true;
        }
      return found;
    }, max_ms);
    return found;
  }
  void Read_Partner() {
    buffer += partner.readAllStandardOutput();
    for (qsizetype end = buffer.indexOf('\n'); end >= 0; end = buffer.indexOf('\n')) {
      lines << QString::fromUtf8(buffer.left(end));
      buffer.remove(0, end + 1);
    }
  }
  void Command(const QString& line) { partner.write((line + QLatin1Char('\n')).toUtf8()); }
  QString Lines() const { return lines.join(QStringLiteral(" / ")); }
  // The kept stake-out resumed on model 25, the stake T1 chosen, and the
  // instrument tracking and measuring by itself, with no shot yet.
  void Track_Stake(frmMain& s) {
    s.Combo1()->setCurrentIndex(ModeStake - 1);
    ASSERT_EQ(WorkMode, ModeStake);
    peer.On("\n", {"\x06OK\r\n"});   // the instrument takes every command
    BacksightReading = 0;
    WorkFilePath = AppFolder + QStringLiteral("stake.kvt");
    bool resumed = false;
    Keizoku(s, 2, 1, resumed);
    ASSERT_TRUE(resumed) << messages_.Texts().join("|").toStdString();
    Type_Enter(s, "txtSuihei", "T1");
    const int entry = int(Ts_Mode_Entries(TsModel, false).indexOf(QStringLiteral("追尾測距")));
    ASSERT_GE(entry, 0);
    s.Ctl<QComboBox>("CobTSSet")->setCurrentIndex(entry);
    ASSERT_TRUE(Pump_Until(s, [] { return TsTrackMode == 2; })) << messages_.Texts().join("|").toStdString();
    ASSERT_TRUE(KvtRecord.isEmpty());
    messages_.boxes.clear();
  }

  // What goes on at the screen's instrument while the test waits for the partner.
  std::function<void()> while_waiting;
  quint16 port = 0;
  Lan_Link* link = nullptr;
  QTemporaryDir partner_folder;
  QProcess partner;
  QByteArray buffer;
  QStringList lines;
  qsizetype seen = 0;
};

TEST_F(Lan_Instrument, PrismCopyMeasuresThroughTheDisplayOnlyCopyAtTheInstrument) {
  frmMain& s = Start(0, "measure-prism");
  // The set-up typed at the prism runs the Enter logic here.
  Command("send 2 S1");
  Command("send 3 B1");
  Command("set txtFH 1.60");
  Command("send 5");
  ASSERT_TRUE(Wait_Line(s, "sent 5")) << Lines().toStdString();
  ASSERT_TRUE(Pump_Until(s, [&] { return Text(s, "txtFH") == QStringLiteral("1.60"); }));
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("S1"));
  EXPECT_EQ(Text(s, "txtBs"), QStringLiteral("B1"));
  EXPECT_EQ(StationIndex, 1);
  // A display-only copy does not measure on its own keys.
  EXPECT_FALSE(s.Ctl<QWidget>("cmdTouroku")->isEnabled());

  // F6 at the prism: the backsight is taken here and relayed.
  peer.On("\r\n", {"1000000 0900000 0000000 \r\n"}, 1);
  Command("send 23");
  ASSERT_TRUE(Wait_Line(s, "measurement 0")) << Lines().toStdString() << " msgs "
                                              << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(BacksightDone, 1);

  // F5 at the prism: a 10 m level shot at 90°, shown here and relayed.
  peer.Clear_Rules();
  peer.On("\x11\r\n", {"0010000 0900000 0900000 \r\n"}, 1);
  const Long before = PointCount;
  Command("send 21");
  ASSERT_TRUE(Wait_Line(s, "measurement ")) << Lines().toStdString() << " msgs "
                                             << messages_.Texts().join("|").toStdString();
  const QStringList shot = lines[seen - 1].section(QLatin1Char(' '), 1).split(QLatin1Char('|'));
  ASSERT_EQ(shot.size(), 3);
  EXPECT_NEAR(Parse_Double(shot[0]), 90, 1e-9);
  EXPECT_NEAR(Parse_Double(shot[1]), 90, 1e-9);
  EXPECT_NEAR(Parse_Double(shot[2]), 10, 1e-9);
  EXPECT_NEAR(CurPointY, 110, 1e-6);
  EXPECT_EQ(PointCount, before);

  // F7 at the prism: the shown reading is registered here under the prism's name.
  Command("set txtTen P7");
  Command("send 14");
  ASSERT_TRUE(Pump_Until(s, [&] { return PointCount == before + 1; })) << Lines().toStdString();
  EXPECT_EQ(PointName[PointCount].trimmed(), QStringLiteral("P7"));
  EXPECT_NEAR(PointY[PointCount], 110, 1e-6);

  // The registration is not relayed: the prism's request timer would end
  // the connection it kept for the reading; here the prism closes it.
  Command("close");
  ASSERT_TRUE(Wait_Line(s, "closed"));
  ASSERT_TRUE(Pump_Until(s, [&] { return link->State() == 2; })) << link->State();
  // A mode change from the prism is acknowledged, then entered.
  Command("mode 5");
  Command("send 13");
  ASSERT_TRUE(Wait_Line(s, "sent 13")) << Lines().toStdString();
  ASSERT_TRUE(Pump_Until(s, [&] { return WorkMode == ModeExtensionOffset; }))
      << Lines().toStdString() << " mode " << WorkMode << " combo " << s.Combo1()->currentIndex();
  EXPECT_EQ(s.Combo1()->currentIndex(), ModeExtensionOffset - 1);
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join("|").toStdString();
}

// The prism copy's shot with the auto-collimating Topcon at the display-only
// copy: the instrument takes the aiming command but never becomes ready.
// The copy at the instrument ends the step with its cause in words, and
// answers the prism's request with that cause at once ("E,7", which the
// prism tells as a data error), not leaving it to the prism's fuse.
TEST_F(Lan_Instrument, ARefusedSetUpStepAtTheInstrumentIsThePrismsAnswer) {
  TsModel = 16;
  frmMain& s = Start(0, "measure-prism");
  s.Ctl<QComboBox>("CobTSSet")->setCurrentIndex(3);
  ASSERT_EQ(s.CobTSSet().ListIndex(), 3);
  Gpt9000AimDone = 0;
  BacksightDone = 1;  // the station is set up: F5 measures
  for (const char* c : {"ZB0", "AIM", "Z10091"}) peer.On(c, {"\x06" "006\x03\r\n"});
  peer.On("TMS", {"\x15\x03\r\n"});  // its status refused: never ready
  Command("send 21");
  ASSERT_TRUE(Wait_Line(s, "received E,7")) << Lines().toStdString() << " msgs "
                                             << messages_.Texts().join("|").toStdString();
  EXPECT_TRUE(messages_.Texts().contains(QStringLiteral("自動視準 エラー GPT"))) << messages_.Texts().join("|").toStdString();
  EXPECT_FALSE(s.Timer1().Enabled());
  EXPECT_EQ(TsRequestState, 0);
  // No reading of that request is relayed afterwards.
  Pump_Until(s, [] { return false; }, 300);
  Read_Partner();
  for (qsizetype i = seen; i < lines.size(); ++i) EXPECT_FALSE(lines[i].startsWith(u"measurement")) << lines[i].toStdString();
}

// The prism's F5 before any backsight: the key refused here in words is the
// prism's answer at once ("E,7,"), not a wait for its fuse, and nothing
// is measured.
TEST_F(Lan_Instrument, AKeyRefusedAtTheInstrumentIsThePrismsAnswerAtOnce) {
  frmMain& s = Start(0, "measure-prism");
  BacksightDone = 0;
  peer.On("\x11\r\n", {"0010000 0900000 0900000 \r\n"});
  Command("send 21");
  ASSERT_TRUE(Wait_Line(s, "received E,7")) << Lines().toStdString() << " msgs "
                                             << messages_.Texts().join("|").toStdString();
  EXPECT_FALSE(messages_.Texts().isEmpty());
  EXPECT_FALSE(s.Timer1().Enabled());
  EXPECT_EQ(TsRequestState, 0);
  EXPECT_FALSE(peer.Received().contains("\x11")) << "the instrument was asked";
}

// The prism's F7 while the instrument here tracks and measures by itself,
// with no shot since the last: refused here in words, and that refusal is
// the prism's answer at once; the tracking goes on watched for its readings.
TEST_F(Lan_Instrument, AnF7RefusedWhileTheInstrumentTracksIsThePrismsAnswerAtOnce) {
  TsModel = 25;
  Add_Point("T1", 110, 100, 10);
  frmMain& s = Start(0, "measure-prism");
  Track_Stake(s);
  if (HasFatalFailure()) return;
  Command("send 14");
  ASSERT_TRUE(Wait_Line(s, "received E,7")) << Lines().toStdString() << " msgs "
                                             << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("測定データがありません。先に測定(F5)してください。")});
  EXPECT_EQ(TsTrackMode, 2);
  EXPECT_TRUE(s.Timer1().Enabled());
  WorkFilePath.clear();
}

// The instrument here says it lost its target: its tracking ends here as
// one whose readings stop coming ends, its figures gone, told here in the
// instrument's words, and the instrument is stopped. The prism, which asks
// for its readings, is answered its next request with that end, by its
// cause, as with a time-out.
TEST_F(Lan_Instrument, TheInstrumentsOwnEndOfTrackingIsToldToThePrism) {
  TsModel = 25;
  Add_Point("T1", 110, 100, 10);
  frmMain& s = Start(0, "measure-prism");
  Track_Stake(s);
  if (HasFatalFailure()) return;
  peer.Send({"*ST2 5,0,0.0000,90.0000,9.600\r\n"});
  ASSERT_TRUE(Pump_Until(s, [&] { return KvtRecord.contains(QStringLiteral(",9.600,")); }, 5000))
      << KvtRecord.toStdString() << " guide " << Text(s, "TxtGBF").toStdString() << " msgs "
      << messages_.Texts().join("|").toStdString();
  peer.Clear_Received();
  peer.Send({"*ST2 3,0,0.0000,90.0000,0.000\r\n"});
  EXPECT_TRUE(Pump_Until(s, [&] { return !messages_.Texts().isEmpty(); }, 5000));
  EXPECT_EQ(messages_.Texts(), QStringList{TsTrackingStoppedText});
  Command("send 21");
  ASSERT_TRUE(Wait_Line(s, QStringLiteral("received E,%1,").arg(TsEndTrackingLost)))
      << Lines().toStdString() << " msgs " << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(TsTrackMode, 0);
  EXPECT_FALSE(s.Timer1().Enabled());
  EXPECT_EQ(Text(s, "cmdTouroku"), QStringLiteral("測定(F5)"));
  EXPECT_EQ(Text(s, "TxtGBF"), QString());
  EXPECT_TRUE(peer.Received().contains("*ST0\r\n")) << "the instrument was not stopped";
  WorkFilePath.clear();
}

// The prism's own request timed out there (its wait for a relay ran out
// while the instrument here was busy) and it tells its time-out. No request
// of this copy's waits for it: the tracking here is no request and goes on,
// the instrument not stopped, its readings still taken and watched.
TEST_F(Lan_Instrument, APartnersTimeOutLeavesTheTrackingAtTheInstrument) {
  TsModel = 25;
  Add_Point("T1", 110, 100, 10);
  frmMain& s = Start(0, "measure-prism");
  Track_Stake(s);
  if (HasFatalFailure()) return;
  peer.Clear_Received();
  Command("send 1 4");
  ASSERT_TRUE(Wait_Line(s, "sent 1")) << Lines().toStdString();
  Pump_Until(s, [] { return false; }, 200);
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join("|").toStdString();
  EXPECT_FALSE(peer.Received().contains("\x12")) << "the instrument was stopped";
  EXPECT_EQ(TsTrackMode, 2);
  EXPECT_EQ(Text(s, "cmdTouroku"), QStringLiteral("停止"));
  peer.Send({"*ST2 5,0,0.0000,90.0000,10.000\r\n"});
  EXPECT_TRUE(Pump_Until(s, [] { return KvtRecord.contains(QStringLiteral(",10.000,")); }))
      << KvtRecord.toStdString();
  EXPECT_TRUE(s.Timer1().Enabled());
  WorkFilePath.clear();
}

TEST_F(Lan_Instrument, ModeChangeFromThePrismIsAnsweredThenEntered) {
  frmMain& s = Start(0, "measure-prism");
  Command("mode 5");
  Command("send 13");
  ASSERT_TRUE(Wait_Line(s, "sent 13")) << Lines().toStdString();
  ASSERT_TRUE(Pump_Until(s, [&] { return WorkMode == ModeExtensionOffset; }))
      << Lines().toStdString() << " mode " << WorkMode << " combo " << s.Combo1()->currentIndex();
}

// While this display-only copy is entering a mode (the entry waits on its
// question whether to save the field book) another is chosen: by the
// partner's message, on the list, or not at all while the window is
// resized. What was chosen is entered once that entry is done, the latest
// of two wins, a message of the partner's that came after its mode acts in
// that mode, and a resize enters nothing.
TEST_F(Lan_Instrument, ModeChosenWhileAnEntryRunsIsEnteredAfterIt) {
  LanMeasureSide = 0;
  LanMirrorSide = 0;
  frmMain& s = Open(ModeFieldBook);
  Lan_Link* l = Winsock1_Of(&s);
  ASSERT_TRUE(l);
  l->Set_Port(0);
  l->Open_Lan_Link();
  ASSERT_NE(l->Local_Port(), 0);
  QTcpSocket partner_socket;
  QByteArray answers;
  // The partner's messages, each answered before the next is sent, as the
  // partner sends them.
  const auto partner_sends = [&](std::vector<QByteArray> messages) {
    return [&, messages](frmMain&) {
      const qsizetype before = answers.count("OK,");
      for (qsizetype i = 0; i < qsizetype(messages.size()); ++i) {
        partner_socket.write(messages[size_t(i)] + '\x01');
        partner_socket.flush();
        EXPECT_TRUE(Pump_Until(s, [&] {
          answers += partner_socket.readAll();
          return answers.count("OK,") > before + i;
        })) << messages[size_t(i)].toStdString();
      }
    };
  };
  struct Case {
    const char* what;
    std::function<void(frmMain&)> meanwhile;
    Integer mode;
    Long station;
  };
  const Case cases[] = {
      {"the partner's mode", partner_sends({"P,5,"}), ModeExtensionOffset, 0},
      {"the later of two", partner_sends({"P,6,", "P,5,"}), ModeExtensionOffset, 0},
      {"the station after the mode", partner_sends({"P,6,", "I,S1,"}), ModeIntersection, 1},
      {"a choice on the list", [](frmMain& f) { f.Combo1()->setCurrentIndex(ModeIntersection - 1); },
       ModeIntersection, 0},
      {"a resize", [](frmMain& f) { f.resize_form(); }, ModeRadial, 0},
  };
  messages_.default_answer = AnsNo;
  // A site open: the caption names the mode entered.
  const QString site = std::exchange(GenbaName, QStringLiteral("無線"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (WorkMode != ModeFieldBook) s.Combo1()->setCurrentIndex(ModeFieldBook - 1);
    ASSERT_EQ(WorkMode, ModeFieldBook);
    if (partner_socket.state() != QAbstractSocket::ConnectedState) {
      partner_socket.abort();
      partner_socket.connectToHost(QHostAddress::LocalHost, l->Local_Port());
      ASSERT_TRUE(Pump_Until(s, [&] {
        return l->State() == 7 && partner_socket.state() == QAbstractSocket::ConnectedState;
      }));
    }
    GridDataChanged = 1;
    messages_.while_open = [&](const QString& text) {
      if (text != QStringLiteral("野帳データを保存しますか。")) return;
      messages_.while_open = nullptr;
      c.meanwhile(s);
    };
    s.Combo1()->setCurrentIndex(ModeRadial - 1);
    messages_.while_open = nullptr;
    EXPECT_EQ(WorkMode, c.mode);
    EXPECT_EQ(s.Combo1()->currentIndex(), c.mode - 1);
    EXPECT_EQ(StationIndex, c.station);
    EXPECT_TRUE(s.windowTitle().contains(s.Combo1()->itemText(c.mode - 1))) << s.windowTitle().toStdString();
  }
  GridDataChanged = 0;
  GenbaName = site;
}

TEST_F(Lan_Instrument, MeasuringCopyAtTheInstrumentIsFollowedByThePrismCopy) {
  frmMain& s = Start(1, "display-prism");
  // Typed set-up, each field one message answered "OK,".
  Type_Enter(s, "txtKikai", "S1");
  ASSERT_TRUE(Wait_Line(s, "received I,S1,")) << Lines().toStdString();
  ASSERT_TRUE(Wait_Line(s, "call Process_Field_Enter 1")) << Lines().toStdString();
  Type_Enter(s, "txtBs", "B1");
  ASSERT_TRUE(Wait_Line(s, "received B,B1,")) << Lines().toStdString();
  Type_Enter(s, "txtIH", "1.5");
  Type_Enter(s, "txtFH", "1.5");
  ASSERT_TRUE(Wait_Line(s, "received FH,1.500,")) << Lines().toStdString();

  // F6 and F5 measure here; each reading goes to the prism copy with the heights.
  peer.On("\r\n", {"1000000 0900000 0000000 \r\n"}, 1);
  Click(s, "cmdSetuzoku");
  ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }))
      << Lines().toStdString() << " sent " << peer.Received().toHex().toStdString() << " msgs "
      << messages_.Texts().join("|").toStdString();
  ASSERT_TRUE(Wait_Line(s, "received KB,")) << Lines().toStdString();
  ASSERT_TRUE(Wait_Line(s, "measurement ")) << Lines().toStdString();
  peer.Clear_Rules();
  peer.On("\x11\r\n", {"0010000 0900000 0900000 \r\n"}, 1);
  Click(s, "cmdTouroku");
  ASSERT_TRUE(Wait_Line(s, "received KK,,")) << Lines().toStdString();
  EXPECT_TRUE(lines[seen - 1].endsWith(QStringLiteral(",1.500,1.500,"))) << lines[seen - 1].toStdString();
  ASSERT_TRUE(Wait_Line(s, "measurement ")) << Lines().toStdString();

  // A save here saves there too.
  Save_Genba_Notify(0);
  ASSERT_TRUE(Wait_Line(s, "received S,")) << Lines().toStdString();
  ASSERT_TRUE(Wait_Line(s, "call Focus_Observation_Field")) << Lines().toStdString();
  // The prism copy sends nothing back: its own field entries stay with it.
  Command("send 2 X");
  ASSERT_TRUE(Wait_Line(s, "sent 2"));
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("S1"));
}

// One shot is one point on each copy. The measuring copy at the instrument
// tells its register key ("T", which presses the key here) and relays the
// reading it registers when the key measured afresh ("KT"); the prism copy
// registers the shot once, whichever of the two carries it.
TEST_F(Lan_Instrument, PrismCopyRegistersEachShotOfTheInstrumentCopyOnce) {
  struct Case {
    const char* what;
    bool shown;    // the partner's F5 showed the reading here first ("KK")
    bool relayed;  // the partner's register key measured afresh ("KT")
  } const cases[] = {
      {"the key registers the shown reading", true, false},
      {"the key measures afresh after a shown reading", true, true},
      {"the key measures afresh with nothing shown", false, true},
  };
  frmMain& s = Start(0, "measure-instrument", 1);
  Type_Enter(s, "txtKikai", "S1");
  Type_Enter(s, "txtBs", "B1");
  Command("set txtIH 1.500");
  Command("set txtFH 1.500");
  // The backsight, as the partner's F6 relays it.
  Command("send 10 ,0.0000,90.0000,0.000");
  ASSERT_TRUE(Wait_Line(s, "sent 10")) << Lines().toStdString();
  ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }))
      << Lines().toStdString() << " msgs " << messages_.Texts().join("|").toStdString();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString name = QStringLiteral("N%1").arg(++n);
    const Long before = PointCount;
    const QString shot = QStringLiteral(",%1.0000,90.0000,10.000").arg(10 * n);
    if (c.shown) {
      Command("send 11 " + shot);
      ASSERT_TRUE(Wait_Line(s, "sent 11")) << Lines().toStdString();
      ASSERT_TRUE(Pump_Until(s, [&] { return Text(s, "txtSuihei") == QStringLiteral("%1.0000").arg(10 * n); }));
    }
    Command("set txtTen " + name);
    Command("send 14");
    ASSERT_TRUE(Wait_Line(s, "sent 14")) << Lines().toStdString();
    if (c.relayed) {
      Command("send 12 " + shot);
      ASSERT_TRUE(Wait_Line(s, "sent 12")) << Lines().toStdString();
    }
    ASSERT_TRUE(Pump_Until(s, [&] { return PointCount > before; }))
        << messages_.Texts().join("|").toStdString() << " / " << Lines().toStdString();
    // The partner's next message is handled only once this one is done.
    Command("send 5");
    ASSERT_TRUE(Wait_Line(s, "sent 5")) << Lines().toStdString();
    EXPECT_EQ(PointCount, before + 1);
    EXPECT_EQ(PointName[before + 1].trimmed(), name);
    EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("N%1").arg(n + 1));
  }
  // The observation log holds each shot once.
  QFile log(WorkFilePath);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << WorkFilePath.toStdString();
  const QByteArray text = log.readAll();
  for (const char* name : {"\r\nF,N1,", "\r\nF,N2,", "\r\nF,N3,"}) EXPECT_EQ(text.count(name), 1) << name;
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join("|").toStdString();
}

// The measuring copy at the prism: its register key registers what it shows
// at once, so the instrument copy registers the shot it showed without
// relaying it; a shot the instrument copy had to measure first is relayed,
// and the prism copy registers that one.
TEST_F(Lan_Instrument, InstrumentCopyRelaysOnlyTheShotThePrismCopyCouldNotRegister) {
  frmMain& s = Start(0, "measure-prism");
  Command("send 2 S1");
  Command("send 3 B1");
  ASSERT_TRUE(Wait_Line(s, "sent 3")) << Lines().toStdString();
  peer.On("\r\n", {"1000000 0900000 0000000 \r\n"}, 1);
  Command("send 23");
  ASSERT_TRUE(Wait_Line(s, "measurement 0")) << Lines().toStdString();
  Command("close");
  ASSERT_TRUE(Wait_Line(s, "closed"));
  peer.Clear_Rules();
  peer.On("\x11\r\n", {"0010000 0900000 0900000 \r\n"});
  // F5 then F7 at the prism: one point here, nothing relayed back.
  Long before = PointCount;
  Command("send 21");
  ASSERT_TRUE(Wait_Line(s, "measurement ")) << Lines().toStdString();
  Command("set txtTen P1");
  Command("send 14");
  ASSERT_TRUE(Pump_Until(s, [&] { return PointCount == before + 1; })) << Lines().toStdString();
  Command("close");
  ASSERT_TRUE(Wait_Line(s, "closed"));
  EXPECT_FALSE(Lines().contains(QStringLiteral("received KT"))) << Lines().toStdString();
  // F7 alone: the instrument copy measures, registers and relays the shot.
  before = PointCount;
  Command("set txtTen P2");
  Command("send 14");
  ASSERT_TRUE(Wait_Line(s, "received KT,")) << Lines().toStdString();
  ASSERT_TRUE(Wait_Line(s, "measurement ")) << Lines().toStdString();
  EXPECT_EQ(PointCount, before + 1);
  EXPECT_EQ(PointName[PointCount].trimmed(), QStringLiteral("P2"));
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join("|").toStdString();
}

// A display-only copy led through the work modes by its partner, each mode
// with the set-up and a backsight the partner sends after it, writes no
// observation file without a name (".kvt" and its copies are hidden
// files): a log is named after its station, and without one there is none.
TEST_F(Lan_Instrument, PartnersModeChangesLeaveNoNamelessObservationFile) {
  frmMain& s = Start(0, "measure-instrument", 1);
  // A set-up observed first: the link counts as online.
  Type_Enter(s, "txtKikai", "S1");
  Type_Enter(s, "txtBs", "B1");
  Command("send 10 ,0.0000,90.0000,0.000");
  ASSERT_TRUE(Wait_Line(s, "sent 10")) << Lines().toStdString();
  ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }));
  for (int mode = 1; mode <= 32; ++mode) {
    // A copy in the resection by circles sends nothing, its mode change neither.
    if (Is_Separator_Entry(mode) || mode == ModeResectionCircles) continue;
    SCOPED_TRACE(mode);
    Command(QStringLiteral("mode %1").arg(mode));
    Command("send 13");
    ASSERT_TRUE(Wait_Line(s, "sent 13")) << Lines().toStdString();
    ASSERT_TRUE(Pump_Until(s, [&] { return WorkMode == mode; })) << WorkMode;
    Command("send 28 ,,1.500,1.500,,");
    ASSERT_TRUE(Wait_Line(s, "sent 28")) << Lines().toStdString();
    // The partner's backsight, while no station is named here.
    Command("send 10 ,0.0000,90.0000,0.000");
    ASSERT_TRUE(Wait_Line(s, "sent 10")) << Lines().toStdString();
    Command("send 5");
    ASSERT_TRUE(Wait_Line(s, "sent 5")) << Lines().toStdString();
    const QStringList hidden =
        QDir(GenbaFolder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(QLatin1Char(' ')).toStdString();
  }
}

// A display-only copy led through every work mode by its partner answers
// each of the partner's messages: the mode message, the point name, the
// backsight, the station and the save. In the GPS log replay the file
// dialog stays open, as a user who has not chosen yet leaves it, while the
// partner goes on sending.
TEST_F(Lan_Instrument, DisplayOnlyCopyAnswersEveryMessageInEveryWorkMode) {
  // A user who takes a while over the file dialog: it stays open until the
  // partner has had its answers to the next two messages (or has given up
  // waiting for them).
  struct Slow_User final : File_Dialog_Service {
    std::function<void()> while_open;
    File_Dialog_Service* previous = &File_Dialogs();
    int shown = 0;
    Slow_User() { Set_File_Dialog_Service(this); }
    ~Slow_User() override { Set_File_Dialog_Service(previous); }
    std::optional<QString> Run(const File_Dialog_Request&) override {
      ++shown;
      if (while_open) while_open();
      return std::nullopt;
    }
  } user;
  frmMain& s = Start(0, "measure-prism");
  const char* const messages[] = {"send 6 N1", "send 3 B1", "send 2 S1", "send 0"};
  for (int mode = 1; mode <= 66; ++mode) {
    // A copy in the resection by circles sends nothing, its mode change neither.
    if (Is_Separator_Entry(mode) || mode == ModeResectionCircles) continue;
    SCOPED_TRACE(mode);
    const qsizetype from = lines.size();
    user.while_open = [&] {
      Wait_Line(s, "sent 3");
    };
    Command(QStringLiteral("mode %1").arg(mode));
    Command("send 13");
    for (const char* m : messages) Command(QString::fromLatin1(m));
    ASSERT_TRUE(Wait_Line(s, "sent 0")) << Lines().toStdString();
    QStringList answers;
    for (qsizetype i = from; i < lines.size(); ++i)
      if (lines[i].startsWith(QStringLiteral("sent "))) answers << lines[i];
    EXPECT_EQ(answers.join(QStringLiteral(" / ")).toStdString(),
              "sent 13 acked / sent 6 acked / sent 3 acked / sent 2 acked / sent 0 acked");
    ASSERT_TRUE(Pump_Until(s, [&] { return WorkMode == mode || mode == 39 || mode == 40; })) << WorkMode;
  }
  EXPECT_EQ(user.shown, 1);
}

// F7 in radial with the instrument reading by itself, in each role of a
// pair. The measuring copy registers the current one-man reading (at the
// prism the one its partner relayed last) and tells its partner of the key
// once, or says there is none and tells nothing. The display-only copies
// register what they show on their partner's word (as for any model).
// Model 25 tracking registers the shot its fields show and tells the
// partner once too.
// In the field book the one-man instrument's frames are not taken: F7 writes
// the row typed, on the measuring copy at the prism as at the instrument,
// and F5 says it has nothing to measure with, asking the partner nothing.
struct Tracking_F7 {
  const char* what;
  Byte measure_side;
  const char* partner_role;
  Byte mirror_side;
  Integer model;
  bool current;      // the one-man instrument's last valid frame is fresh
  const char* told;  // what the key says (nothing: empty)
  Long points;       // points this copy registers
  int tells;         // "T" messages the partner gets (-1: a display-only copy, which sends only relays)
  Integer mode = ModeRadial;
  int key = 7;
  Long shots = points;  // shots booked: points registered, rows written
};

const char* const Nothing_Measured = "測定データがありません。先に測定(F5)してください。";

class Lan_Tracking_F7 : public Lan_Instrument, public ::testing::WithParamInterface<Tracking_F7> {};

TEST_P(Lan_Tracking_F7, RegistersAtTheCopyThatReadsTheInstrument) {
  const Tracking_F7& c = GetParam();
  TsModel = c.model;
  frmMain& s = Start(c.measure_side, c.partner_role, c.mirror_side);
  if (HasFatalFailure()) return;
  if (c.model == 25) {
    // Model 25 tracking computes the shot from the set-up and the fields.
    Type_Enter(s, "txtKikai", "S1");
    Type_Enter(s, "txtBs", "B1");
    ASSERT_TRUE(Wait_Line(s, "received B,B1,")) << Lines().toStdString();
    TsTrackMode = 1;
  }
  if (c.mode != ModeRadial) {
    s.Combo1()->setCurrentIndex(c.mode - 1);
    ASSERT_EQ(WorkMode, c.mode);
  }
  // The reading shown: 10 m level at 90 degrees from the backsight.
  BacksightDone = 0;
  LatestSlopeDistText = QStringLiteral("10.000");
  ObsSlopeDist = 10;
  LatestHorizontalText = LatestVerticalText = QStringLiteral("90.0000");
  s.txtKyori().Set_Text(QStringLiteral("10.000"));
  s.txtSuihei().Set_Text(QStringLiteral("90.0000"));
  s.txtTen().Set_Text(QStringLiteral("P1"));
  CurPointName = QStringLiteral("P1");
  CurPointX = 100;
  CurPointY = 110;
  CurPointH = 10;
  Gpt800ReplyValid = c.current ? 1 : 0;
  TsSendTime = Tick_Ms();
  messages_.boxes.clear();
  const Integer paused = std::exchange(TrackingPaused, Integer(0));
  const Long before = PointCount, shots_before = ShotsRegistered;
  const qsizetype seen_before = lines.size();
  if (c.key == 5) s.cmdTouroku_Click();
  else s.CmdTourokuTs_Click();
  EXPECT_EQ(PointCount, before + c.points) << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(ShotsRegistered, shots_before + c.shots);
  EXPECT_EQ(messages_.Texts().join(u'|').toStdString(), c.told);
  if (c.tells >= 0) {
    // A message sent after the key: the partner has had all the key's by then.
    s.Peer().Send_Lan_Message(13, QString());
    ASSERT_TRUE(Wait_Line(s, "received P,")) << Lines().toStdString();
    const QString since = lines.mid(seen_before).join(QStringLiteral(" / "));
    EXPECT_EQ(since.count(QStringLiteral("received T,")), c.tells) << since.toStdString();
    EXPECT_FALSE(since.contains(QStringLiteral("received SK,"))) << since.toStdString();
  }
  EXPECT_EQ(TrackingPaused, 0);
  TrackingPaused = paused;
  Gpt800ReplyValid = 0;
  TsTrackMode = 0;
  CurPointName.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Roles, Lan_Tracking_F7,
    ::testing::Values(
        Tracking_F7{"OneManMeasuringAtTheInstrument", 1, "display-prism", 0, 15, true, "", 1, 1},
        Tracking_F7{"OneManMeasuringAtTheInstrumentNoCurrentReading", 1, "display-prism", 0, 15, false, Nothing_Measured, 0, 0},
        Tracking_F7{"OneManMeasuringAtThePrism", 1, "display-instrument", 1, 15, true, "", 1, 1},
        Tracking_F7{"OneManMeasuringAtThePrismNoCurrentReading", 1, "display-instrument", 1, 15, false, Nothing_Measured, 0, 0},
        Tracking_F7{"OneManDisplayOnlyAtTheInstrument", 0, "measure-prism", 0, 15, true, "", 1, -1},
        Tracking_F7{"OneManDisplayOnlyNoCurrentReading", 0, "measure-prism", 0, 15, false, "", 1, -1},
        Tracking_F7{"OneManPrismCopyNoCurrentReading", 0, "measure-instrument", 1, 15, false, "", 1, -1},
        Tracking_F7{"TrackingModel25MeasuringAtTheInstrument", 1, "display-prism", 0, 25, true, "", 1, 1},
        Tracking_F7{"OneManFieldBookRowAtThePrism", 1, "display-instrument", 1, 15, false, "", 0, 0, ModeFieldBook, 7, 1},
        Tracking_F7{"OneManFieldBookRowAtTheInstrument", 1, "display-prism", 0, 15, false, "", 0, 0, ModeFieldBook, 7, 1},
        Tracking_F7{"OneManFieldBookF5AtThePrism", 1, "display-instrument", 1, 15, false,
                    "ワンマン測量の野帳観測では測定(F5)できません。観測値を入力して登録(F7)してください。", 0, 0,
                    ModeFieldBook, 5}),
    [](const ::testing::TestParamInfo<Tracking_F7>& info) { return std::string(info.param.what); });

// The display-only copy at the prism shows the one-man instrument's readings
// as its partner relays them; when the instrument there loses the prism the
// partner relays a reading without figures, and the last reading goes here
// too, with nothing said: tracking goes on, and the next reading shows again.
TEST_F(Lan_Instrument, OneManPrismLostAtThePartnerIsForgottenHere) {
  TsModel = 15;
  Add_Point("T1", 100, 110, 10);
  frmMain& s = Start(0, "measure-instrument", 1);
  if (HasFatalFailure()) return;
  // Both copies in the stake-out, S1 looking at B1 along the X axis, the
  // stake T1 10 m along Y.
  Command("mode 2");
  s.Combo1()->setCurrentIndex(ModeStake - 1);
  ASSERT_EQ(WorkMode, ModeStake);
  Type_Enter(s, "txtKikai", "S1");
  Type_Enter(s, "txtBs", "B1");
  BacksightDone = 1;
  BacksightReading = 0;
  Type_Enter(s, "txtSuihei", "T1");
  for (const char* relay : {",91.0000,90.0000,10.400", ",,,", ",89.0000,90.0000,9.700"}) {
    SCOPED_TRACE(relay);
    const bool lost = QLatin1String(relay) == u",,,";
    Command(QStringLiteral("send 11 ") + QLatin1String(relay));
    ASSERT_TRUE(Wait_Line(s, "sent 11")) << Lines().toStdString();
    // The partner's next message is handled only once this one is done.
    Command("send 5");
    ASSERT_TRUE(Wait_Line(s, "sent 5")) << Lines().toStdString();
    // The guidance to the stake, as at the instrument.
    for (const char* guide : {"TxtGBF", "TxtGRL"})
      EXPECT_EQ(Text(s, guide).isEmpty(), lost) << guide << " " << Text(s, guide).toStdString();
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join("|").toStdString();
  }
  WorkFilePath.clear();
}

// The keys of the one-man instrument asked of the display-only copy at the
// instrument, which holds the port, by the measuring copy at the prism.
// F5 ("SK") and the restart of F6 ("SB") are answered by tracking's next
// reading; without one within the request's time-out (the instrument
// silent, or its frames not reading: the prism lost) by the time-out, said
// on both copies; an end of tracking that came while nothing was asked
// answers the next request; without tracking the key says why. F7 ("T")
// registers the reading relayed last, the one the partner registered,
// however the prism moved since, and relays that registration; with none
// relayed (or one relayed before the partner entered a work mode) it says so.
// The same in the stake-out and the batter boards, where F7 stakes the
// relayed reading. F6 before any connection connects here ("ＢＳ(F6)"): done,
// which the partner is told by the acknowledgement; a silent or unplugged
// instrument is said here and answers the partner with the refusal.
enum class One_Man_State {
  Not_Connected, Set_Up, Silent, Unplugged, Ended_Untold, Tracking, Paused, Unread, Moved, Moved_Then_Mode_Entered,
  Restart_Refused
};

struct One_Man_Request {
  const char* what;
  One_Man_State state;
  const char* key;      // the partner's key: "21" F5, "23" F6, "14" F7
  const char* answer;   // the start of what the partner gets back
  const char* told;     // what this copy says (nothing: empty)
  Long points;          // points this copy registers
  Integer mode = ModeRadial;
  const char* f6 = nullptr;  // the F6 caption afterwards (nullptr: not looked at)
  Long stakes = 0;           // stakes booked in the stake-out
};

class Lan_One_Man_Request : public Lan_Instrument, public ::testing::WithParamInterface<One_Man_Request> {};

TEST_P(Lan_One_Man_Request, IsAnsweredWithTheReadingOrWhyNone) {
  const One_Man_Request& c = GetParam();
  TsModel = 15;
  frmMain& s = Start(0, "measure-prism");
  if (HasFatalFailure()) return;
  const auto reading = [](const char* horizontal) {
    return Make_Ts_Reading(-1, QString::fromLatin1(horizontal), QStringLiteral("90.0000"), QStringLiteral("10.000"));
  };
  const bool connect_only =
      c.state == One_Man_State::Set_Up || c.state == One_Man_State::Silent || c.state == One_Man_State::Unplugged;
  // The instrument acknowledges the commands of a connect and a restart
  // and reads its power mode, unless it is silent.
  const auto script_instrument = [&] {
    peer.On(Gpt800LinkRequest, {Gpt800FrameO1280});
    for (const char* trigger : {"N078", "ZSE14", "ZP1", "ZB2", "ZB1+", "F125", "F115", "T30"})
      peer.On(trigger, {QByteArray("\x06" "006\x03\r\n")});
    peer.On("I1072", {QByteArray("\x02" "BI2073\x03")});
  };
  if (c.state != One_Man_State::Silent) script_instrument();
  TurnWaitSeconds = 1;
  if (c.mode != ModeRadial) {
    // Both copies in the mode; the stake T1 10 m along Y, the boards along
    // T1 to T2.
    Add_Point("T1", 100, 110, 10);
    Add_Point("T2", 120, 110, 10);
    Command(QStringLiteral("mode %1").arg(c.mode));
    s.Combo1()->setCurrentIndex(c.mode - 1);
    ASSERT_EQ(WorkMode, c.mode);
  }
  if (c.state == One_Man_State::Ended_Untold) s.Peer().Send_Lan_Message(1, QString::number(4));
  if (connect_only) {
    Type_Enter(s, "txtKikai", "S1");
    Type_Enter(s, "txtBs", "B1");
    if (c.state == One_Man_State::Unplugged) peer.Unplug();
  } else if (c.state != One_Man_State::Not_Connected && c.state != One_Man_State::Ended_Untold) {
    // S1 looking at B1 along the X axis; tracking runs.
    Type_Enter(s, "txtKikai", "S1");
    Type_Enter(s, "txtBs", "B1");
    BacksightReading = 0;
    if (c.mode == ModeRadial) {
      ASSERT_EQ(Open_Ts_Link(s, s.Comm(), 0), -1);
    } else {
      // The stake-out and the boards book their shots in the observation log.
      ASSERT_EQ(Start_Ts_Observation(s), -1);
      BacksightDone = 1;
      TsMeasurePhase = 0;
      if (c.mode == ModeStake) {
        Type_Enter(s, "txtSuihei", "T1");
      } else {
        TargetIndex = PointCount - 1;
        Target2Index = PointCount;
        s.txtKyori().Set_Text(QStringLiteral("P1"));
      }
    }
    Gpt800Step = 2;
    TrackingPaused = 0;
    s.cmdTouroku().Set_Text(QStringLiteral("停止(F5)"));
    Watch_Tracking_Readings(s);
    // The instrument sends its frames on: the watch sees it is not silent.
    while_waiting = [&] {
      if (TsWaitState == TsWaitTracking) Watch_Tracking_Readings(s);
    };
    // No request waits and no connection is open: a relay would be told as
    // failing to go at once.
    Handle_Tracking_Measurement(s, reading("90.0000"));
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(u'|').toStdString();
  }
  if (c.state == One_Man_State::Restart_Refused) {
    // The instrument refuses a restart of its tracking here (its link set
    // up again): tracking ends, said here, while nothing is asked.
    while_waiting = nullptr;
    peer.Clear_Rules();
    peer.On("F115", {});  // before the good instrument's rule, so it wins
    script_instrument();
    Restart_Gpt800_Tracking(s);
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("SD 追尾開始 エラー GPT8000")});
  }
  if (c.state == One_Man_State::Paused) {
    // Paused by F5 here: the link is open, no readings come.
    while_waiting = nullptr;
    End_Tracking_Watch(s);
    TrackingPaused = 1;
    s.cmdTouroku().Set_Text(QStringLiteral("再開(F5)"));
  }
  if (c.state == One_Man_State::Moved || c.state == One_Man_State::Moved_Then_Mode_Entered) {
    // The partner's F5 answered with the shot 10 m along Y; then the prism
    // moves to 10 m back along X, which only this copy sees.
    Command("send 21");
    ASSERT_TRUE(Wait_Line(s, "sent 21")) << Lines().toStdString();
    ASSERT_TRUE(Pump_Until(s, [&] { return link->Owes_Answer(); }));
    Handle_Tracking_Measurement(s, reading("90.0000"));
    ASSERT_TRUE(Wait_Line(s, "received KK,,90.0000,")) << Lines().toStdString();
    ASSERT_TRUE(Pump_Until(s, [&] { return !link->Owes_Answer(); }));
    Handle_Tracking_Measurement(s, reading("180.0000"));
    EXPECT_EQ(TsHorizontalText, QStringLiteral("180.0000"));
    if (c.state == One_Man_State::Moved_Then_Mode_Entered) {
      // The partner enters the stake-out; this copy follows.
      Command("mode 2");
      Command("send 13");
      ASSERT_TRUE(Wait_Line(s, "sent 13")) << Lines().toStdString();
      ASSERT_TRUE(Pump_Until(s, [&] { return WorkMode == ModeStake; })) << Lines().toStdString();
    }
    Command("set txtTen P1");
  }
  messages_.boxes.clear();
  const Long before = PointCount;
  const Long sights_before = KvtSightNumber;
  Command(QStringLiteral("send ") + QLatin1String(c.key));
  ASSERT_TRUE(Wait_Line(s, QStringLiteral("sent ") + QLatin1String(c.key))) << Lines().toStdString();
  ASSERT_TRUE(Pump_Until(s, [&] {
    if (while_waiting) while_waiting();
    Read_Partner();
    return link->Owes_Answer() || Lines().contains(QStringLiteral("received E,")) ||
           Lines().contains(QStringLiteral("received KT,")) || Lines().contains(QStringLiteral("received OK,"));
  }));
  // A reading answers; in the unread state the frames that come do not read.
  if (c.state == One_Man_State::Tracking) Handle_Tracking_Measurement(s, reading("90.0000"));
  EXPECT_TRUE(Wait_Line(s, QStringLiteral("received ") + QLatin1String(c.answer))) << Lines().toStdString();
  EXPECT_EQ(messages_.Texts().join(u'|').toStdString(), c.told);
  EXPECT_EQ(PointCount, before + c.points);
  if (c.points > 0) {
    EXPECT_EQ(PointName[PointCount].trimmed(), QStringLiteral("P1"));
    EXPECT_NEAR(PointX[PointCount], 100, 1e-6);
    EXPECT_NEAR(PointY[PointCount], 110, 1e-6);
  }
  if (c.f6) {
    EXPECT_EQ(Text(s, "cmdSetuzoku").toStdString(), c.f6);
  }
  // A stake is booked in the log without a point (points, here, are the
  // shots of the other modes).
  if (c.mode == ModeStake) {
    EXPECT_EQ(KvtSightNumber - sights_before, c.stakes);
  }
  while_waiting = nullptr;
  End_Tracking_Watch(s);
  Gpt800Step = 0;
  WorkFilePath.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Tracking, Lan_One_Man_Request,
    ::testing::Values(
        One_Man_Request{"NotConnected", One_Man_State::Not_Connected, "21", "E,7,", "器械が接続されていません。", 0},
        One_Man_Request{"EndedWhileNothingWasAsked", One_Man_State::Ended_Untold, "21", "E,4,", "", 0},
        One_Man_Request{"EndedByTheInstrumentWhileNothingWasAsked", One_Man_State::Restart_Refused, "21", "E,8,", "",
                        0},
        One_Man_Request{"Tracking", One_Man_State::Tracking, "21", "KK,,90.0000,90.0000,10.000,", "", 0},
        One_Man_Request{"TrackingPaused", One_Man_State::Paused, "21", "E,7,",
                        "測定データがありません。先に測定(F5)してください。", 0},
        One_Man_Request{"NoReadingForF5", One_Man_State::Unread, "21", "E,4,", "タイムアウトエラーです。 4", 0},
        One_Man_Request{"RestartTracking", One_Man_State::Tracking, "23", "KK,,90.0000,90.0000,10.000,", "", 0},
        One_Man_Request{"NoReadingAfterTheRestart", One_Man_State::Unread, "23", "E,4,", "タイムアウトエラーです。 4", 0},
        One_Man_Request{"RegistersTheRelayedReading", One_Man_State::Moved, "14", "KT,,90.0000,90.0000,10.000,", "", 1},
        One_Man_Request{"NothingRelayedToRegister", One_Man_State::Tracking, "14", "E,7,",
                        "測定データがありません。先に測定(F5)してください。", 0},
        One_Man_Request{"ARelayedReadingIsForgottenWithAModeEntry", One_Man_State::Moved_Then_Mode_Entered, "14",
                        "E,7,", "測定データがありません。先に測定(F5)してください。", 0},
        One_Man_Request{"StakesTheRelayedReading", One_Man_State::Moved, "14", "OK,", "", 0, ModeStake, nullptr, 1},
        One_Man_Request{"NothingRelayedToStake", One_Man_State::Tracking, "14", "E,7,",
                        "測定データがありません。先に測定(F5)してください。", 0, ModeStake},
        One_Man_Request{"RegistersTheRelayedBoardPoint", One_Man_State::Moved, "14", "OK,", "",
                        1, ModeBatter},
        One_Man_Request{"NothingRelayedForTheBoards", One_Man_State::Tracking, "14", "E,7,",
                        "測定データがありません。先に測定(F5)してください。", 0, ModeBatter},
        One_Man_Request{"Connects", One_Man_State::Set_Up, "23", "OK,", "", 0, ModeRadial, "ＢＳ(F6)"},
        One_Man_Request{"ConnectsInTheStakeOut", One_Man_State::Set_Up, "23", "OK,", "", 0, ModeStake, "ＢＳ(F6)"},
        One_Man_Request{"ConnectsToASilentInstrument", One_Man_State::Silent, "23", "E,7,", "接続できていません。", 0,
                        ModeRadial, "開始(F6)"},
        One_Man_Request{"ConnectsToAnUnpluggedInstrument", One_Man_State::Unplugged, "23", "E,", "Open Comm: No such file or directory", 0,
                        ModeRadial, "開始(F6)"}),
    [](const ::testing::TestParamInfo<One_Man_Request>& info) { return std::string(info.param.what); });

// F5 of the one-man instrument at the measuring copy at the prism asks the
// copy at the instrument; the end of tracking it answers with is told, and
// the reading relayed before is no longer taken as current.
TEST_F(Lan_Instrument, OneManF5AtThePrismAsksThePartnerAndTakesItsEnd) {
  TsModel = 15;
  frmMain& s = Start(1, "display-instrument", 1);
  if (HasFatalFailure()) return;
  // F6 here, and the backsight it takes at the instrument copy relayed: F5
  // here asks for a reading, pausing is the instrument copy's.
  Command("asking");
  s.cmdSetuzoku_Click();
  ASSERT_TRUE(Wait_Line(s, "received SB,")) << Lines().toStdString();
  Command("send 10 ,0.0000,90.0000,0.000");
  ASSERT_TRUE(Wait_Line(s, "sent 10")) << Lines().toStdString();
  ASSERT_TRUE(Pump_Until(s, [] { return Gpt800Step == 2; })) << messages_.Texts().join(u'|').toStdString();
  EXPECT_EQ(Text(s, "cmdTouroku"), QStringLiteral("測定(F5)"));
  Gpt800ReplyValid = 1;
  messages_.boxes.clear();
  s.cmdTouroku_Click();
  ASSERT_TRUE(Wait_Line(s, "received SK,")) << Lines().toStdString();
  EXPECT_TRUE(s.Peer().Awaits_Partner_Answer());
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(u'|').toStdString();
  Command("send 1 4");
  ASSERT_TRUE(Pump_Until(s, [&] { return !messages_.Texts().isEmpty(); }));
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("タイムアウトエラーです。 4")});
  EXPECT_EQ(Gpt800ReplyValid, 0);
  EXPECT_FALSE(s.Peer().Awaits_Partner_Answer());
  Gpt800Step = 0;
}

// F6 of the one-man instrument at the measuring copy at the prism: the copy
// at the instrument runs the step, and this copy waits for its answer, which
// ends the request here: the step done with nothing to relay (its connect),
// the backsight, or why the step failed, said here too. Each answer gives
// up the connection kept for it, and what is typed next reaches the
// partner.
struct Prism_F6 {
  const char* what;
  const char* answer;  // the partner's line (nullptr: its key is done and it acknowledges)
  const char* told;    // what this copy says (nothing: empty)
  Byte step;           // Gpt800Step here afterwards
};

class Lan_One_Man_F6_At_The_Prism : public Lan_Instrument, public ::testing::WithParamInterface<Prism_F6> {};

TEST_P(Lan_One_Man_F6_At_The_Prism, EndsWithThePartnersAnswer) {
  const Prism_F6& c = GetParam();
  TsModel = 15;
  frmMain& s = Start(1, "display-instrument", 1);
  if (HasFatalFailure()) return;
  if (c.answer) Command("asking");
  messages_.boxes.clear();
  s.cmdSetuzoku_Click();
  ASSERT_TRUE(Wait_Line(s, "received SB,")) << Lines().toStdString();
  // A partner that answers on its own may have answered by now.
  if (c.answer) {
    EXPECT_TRUE(s.Peer().Awaits_Partner_Answer());
    Command(QString::fromLatin1(c.answer));
  }
  ASSERT_TRUE(Pump_Until(s, [&] { return link->State() == 0; })) << Lines().toStdString();
  EXPECT_FALSE(s.Peer().Awaits_Partner_Answer());
  EXPECT_EQ(messages_.Texts().join(u'|').toStdString(), c.told);
  EXPECT_EQ(Gpt800Step, c.step);
  EXPECT_FALSE(s.Timer1().Enabled());
  Type_Enter(s, "txtKikai", "S1");
  EXPECT_TRUE(Wait_Line(s, "received I,S1,")) << Lines().toStdString();
  Gpt800Step = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Lan_One_Man_F6_At_The_Prism,
    ::testing::Values(Prism_F6{"Connected", nullptr, "", 0},
                      Prism_F6{"Backsight", "send 10 ,0.0000,90.0000,0.000", "", 2},
                      Prism_F6{"StepRefused", "send 1 7", "データエラーです。", 0},
                      Prism_F6{"NoReadingAfterTheRestart", "send 1 4", "タイムアウトエラーです。 4", 0}),
    [](const ::testing::TestParamInfo<Prism_F6>& info) { return std::string(info.param.what); });

// The prism's requests with a model that measures on its own key, asked of
// the display-only copy at the instrument: F6 ("SB") leaves the backsight
// to that key, F5 ("SK") the shot, F7 ("T") with nothing shown the shot it
// registers. The request is not answered before the reading: the key's
// reading is relayed and taken at the prism. With the key never pressed
// the request ends on both copies in words within its time-out, and a
// press after that is a shot the instrument sends by itself: relayed to
// nobody, registered nowhere, and nothing more is said of it. An ordinary
// model, whose reading this copy asks for, is the contrast.
struct Own_Key_Request {
  std::string what;
  Integer model;
  const char* key;       // the partner's key: "21" F5, "23" F6, "14" F7
  bool pressed;          // the instrument's reading comes (its own key, or the reply to the request)
  const char* relay;     // the relay the prism takes
  bool heights_asked = false;  // F6 first asks whether to type the heights (answered no)
};

// The instrument's sentence of a measurement: 90 degrees level, 10 m.
QByteArray Own_Key_Sentence() {
  const QByteArray body = "PMDLA,1,2,3,90.0,x,90.0,y,10.0";
  int x = 0;
  for (char c : body) x ^= static_cast<unsigned char>(c);
  return "$" + body + "*" + QByteArray::number(x, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

std::vector<Own_Key_Request> Own_Key_Requests() {
  struct Key {
    const char* name;
    const char* code;
    const char* relay;
  };
  const Key keys[] = {{"F6", "23", "KB,"}, {"F5", "21", "KK,"}, {"F7", "14", "KK,"}};
  std::vector<Own_Key_Request> rows;
  for (const Ts_Model_Row& row : Ts_Model_Table()) {
    if ((row.groups & Group_Own_Key) == 0) continue;
    for (const Key& k : keys)
      for (bool pressed : {true, false})
        rows.push_back({"Model" + std::to_string(row.code) + k.name + (pressed ? "Pressed" : "NeverPressed"), Integer(row.code),
                        k.code, pressed, k.relay});
    rows.push_back({"Model" + std::to_string(row.code) + "F6AfterTheHeightsQuestion", Integer(row.code), "23", true,
                    "KB,", true});
  }
  // Sokkia, whose reading this copy asks for.
  for (const Key& k : keys) rows.push_back({std::string("Model0") + k.name + "Asked", 0, k.code, true, k.relay});
  return rows;
}

class Lan_Own_Key_Request : public Lan_Instrument, public ::testing::WithParamInterface<Own_Key_Request> {};

TEST_P(Lan_Own_Key_Request, IsAnsweredByTheReadingOrItsTimeOut) {
  const Own_Key_Request& c = GetParam();
  TsModel = c.model;
  frmMain& s = Start(0, "measure-prism");
  if (HasFatalFailure()) return;
  const bool own_key = c.model != 0;
  // An instrument that sends its readings by itself is set up as one that
  // does not measure on and on: the port's receive events stay on.
  if (own_key) TsNoContinuousMeasure = 1;
  if (!own_key) {
    // The Sokkia answers the backsight's request and the shot's alike.
    peer.On("\r\n", {"0010000 0900000 0900000 \r\n"}, 1);
  }
  const Byte asks_heights = std::exchange(CheckIhEntered, Byte(c.heights_asked ? 1 : 0));
  const auto restore = qScopeGuard([asks_heights] { CheckIhEntered = asks_heights; });
  if (c.heights_asked) messages_.answers = {AnsNo};
  Type_Enter(s, "txtKikai", "S1");
  Type_Enter(s, "txtBs", "B1");
  if (std::string(c.key) != "23") {
    // The station is set up, the link open: F5 and F7 measure.
    ASSERT_EQ(Start_Ts_Observation(s), -1) << messages_.Texts().join(u'|').toStdString();
    BacksightDone = 1;
    TsMeasurePhase = 0;
  }
  messages_.boxes.clear();
  const auto answered = [&] {
    Read_Partner();
    const QString since = lines.mid(seen).join(QStringLiteral(" / "));
    return since.contains(QStringLiteral("received OK,")) || since.contains(QStringLiteral("received E,"));
  };
  Command(QStringLiteral("send ") + QLatin1String(c.key));
  ASSERT_TRUE(Wait_Line(s, QStringLiteral("sent ") + QLatin1String(c.key))) << Lines().toStdString();
  // The key has been carried out once the request is owed and was not
  // answered in its handling.
  ASSERT_TRUE(Pump_Until(s, [&] { return link->Owes_Answer() || answered(); })) << Lines().toStdString();
  if (own_key) {
    EXPECT_FALSE(answered()) << "answered before the reading: " << Lines().toStdString() << " msgs "
                             << messages_.Texts().join(u'|').toStdString();
    if (c.pressed) peer.Send({Own_Key_Sentence()});
  }
  if (c.pressed) {
    ASSERT_TRUE(Wait_Line(s, QStringLiteral("received ") + QLatin1String(c.relay)))
        << Lines().toStdString() << " msgs " << messages_.Texts().join(u'|').toStdString();
    ASSERT_TRUE(Wait_Line(s, "measurement ")) << Lines().toStdString();
    const QStringList taken = lines[seen - 1].section(QLatin1Char(' '), 1).split(QLatin1Char('|'));
    ASSERT_EQ(taken.size(), 3);
    EXPECT_NEAR(Parse_Double(taken[2]), 10, 1e-9);
    if (!c.heights_asked) {
      EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(u'|').toStdString();
    }
    EXPECT_TRUE(Pump_Until(s, [&] { return !link->Owes_Answer(); }));
    return;
  }
  // Never pressed: the time-out on both copies.
  ASSERT_TRUE(Wait_Line(s, "received E,4,")) << Lines().toStdString() << " msgs "
                                              << messages_.Texts().join(u'|').toStdString();
  EXPECT_TRUE(Pump_Until(s, [&] { return !messages_.Texts().isEmpty(); }));
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("タイムアウトエラーです。 4")});
  EXPECT_FALSE(link->Owes_Answer());
  // Pressed after that: the reading goes to nobody, and the prism's next
  // request is not answered with it.
  messages_.boxes.clear();
  const Long shots = ShotsRegistered;
  peer.Send({Own_Key_Sentence()});
  Command("send 2 S1");
  ASSERT_TRUE(Wait_Line(s, "sent 2")) << Lines().toStdString();
  Pump_Until(s, [&] { return s.Comm().InBufferCount() == 0; });
  Read_Partner();
  for (qsizetype i = seen; i < lines.size(); ++i)
    EXPECT_FALSE(lines[i].startsWith(u"received K")) << lines[i].toStdString();
  EXPECT_EQ(ShotsRegistered, shots);
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Models, Lan_Own_Key_Request, ::testing::ValuesIn(Own_Key_Requests()),
                         [](const ::testing::TestParamInfo<Own_Key_Request>& info) { return info.param.what; });


// A question the user here answers while carrying out the prism's request
// holds that request's handling; meanwhile the prism gives up on it (its
// fuse closes the connection) and sends its next request on a new one, or
// sends it once the question is answered. What the held key then answers
// belongs to the request given up: it goes to nobody, is kept for no later
// request, and the prism's first answer is its new request's own.
struct Late_Answer {
  const char* what;
  const char* old_key;      // the request given up: "23" F6, "21" F5
  const char* question;     // asked while it is carried out
  std::deque<int> answers;  // the user's answers, that question's first
  const char* old_answer;   // what that request would have been answered with
  const char* new_key;      // the prism's next request
  const char* new_answer;   // the start of its answer
  bool sent_after = false;  // the next request comes once the question is answered
};

class Lan_Late_Answer : public Lan_Instrument, public ::testing::WithParamInterface<Late_Answer> {};

TEST_P(Lan_Late_Answer, GoesOutOnNoLaterConnection) {
  const Late_Answer& c = GetParam();
  frmMain& s = Start(0, "measure-prism");
  if (HasFatalFailure()) return;
  // The Sokkia answers a backsight's request and a shot's alike.
  peer.On("\r\n", {"0010000 0900000 0900000 \r\n"}, 1);
  const Byte asks_heights = std::exchange(CheckIhEntered, Byte(1));
  const auto restore = qScopeGuard([asks_heights] { CheckIhEntered = asks_heights; });
  Type_Enter(s, "txtKikai", "S1");
  Type_Enter(s, "txtBs", "B1");
  messages_.boxes.clear();
  messages_.answers = c.answers;
  bool given_up = false;
  messages_.while_open = [&](const QString& text) {
    if (text != QString::fromUtf8(c.question)) return;
    messages_.while_open = nullptr;
    Command("close");
    ASSERT_TRUE(Wait_Line(s, "closed")) << Lines().toStdString();
    if (c.sent_after) {
      ASSERT_TRUE(Pump_Until(s, [&] { return link->State() == 2; })) << link->State();
      given_up = true;
      return;
    }
    Command(QStringLiteral("send ") + QLatin1String(c.new_key));
    ASSERT_TRUE(Wait_Line(s, QStringLiteral("sent ") + QLatin1String(c.new_key))) << Lines().toStdString();
    // The new request has come here and waits for the question.
    ASSERT_TRUE(Pump_Until(s, [&] { return link->Owes_Answer(); })) << Lines().toStdString();
    EXPECT_TRUE(link->Dispatch_Held());
    given_up = true;
  };
  Command(QStringLiteral("send ") + QLatin1String(c.old_key));
  ASSERT_TRUE(Pump_Until(s, [&] { return given_up; })) << Lines().toStdString() << " msgs "
                                                        << messages_.Texts().join(u'|').toStdString();
  const qsizetype since = seen;
  if (c.sent_after) {
    // The backsight taken meanwhile: F5 measures.
    ASSERT_EQ(Start_Ts_Observation(s), -1) << messages_.Texts().join(u'|').toStdString();
    BacksightDone = 1;
    TsMeasurePhase = 0;
    Command(QStringLiteral("send ") + QLatin1String(c.new_key));
  }
  ASSERT_TRUE(Wait_Line(s, "received ")) << Lines().toStdString() << " msgs "
                                         << messages_.Texts().join(u'|').toStdString();
  EXPECT_TRUE(lines[seen - 1].startsWith(QStringLiteral("received ") + QLatin1String(c.new_answer)))
      << "the prism's first answer: " << lines[seen - 1].toStdString() << " (the request given up is answered with "
      << c.old_answer << ") " << lines.mid(since).join(QStringLiteral(" / ")).toStdString() << " msgs "
      << messages_.Texts().join(u'|').toStdString();
  EXPECT_TRUE(Pump_Until(s, [&] { return !link->Owes_Answer(); })) << Lines().toStdString();
  EXPECT_TRUE(messages_.answers.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Lan_Late_Answer,
    ::testing::Values(
        // The heights to be typed first: F6 refused, told as "E,7,".
        Late_Answer{"RefusalOfF6", "23", "器械高、目標高を入力しますか｡", {AnsYes, AnsNo}, "E,7,", "23", "KB,"},
        // No backsight yet: F5 refused in words, told as "E,7,".
        Late_Answer{"RefusalOfF5", "21", "ＢＳ観測を実行してください。", {AnsOk, AnsNo}, "E,7,", "23", "KB,"},
        Late_Answer{"RefusalOfF5BeforeTheNextRequest", "21", "ＢＳ観測を実行してください。", {AnsOk}, "E,7,", "21",
                    "KK,", true}),
    [](const ::testing::TestParamInfo<Late_Answer>& info) { return std::string(info.param.what); });

// The prism's request whose key here leaves a reading to come (asked of the
// instrument, or left to its own key), given up by the prism before that
// reading came: its fuse closes the connection, and its next request comes
// on a new one. The reading, or its time-out, is that request's only: it is
// dropped (said here), and the next request is answered by its own reading
// or refusal, whether it came while a question held the old key, before
// the old reading came, or after its time-out.
enum class Give_Up {
  In_Question,     // while the key's question is open; the next request waits for it
  Before_Reading,  // once the reading is asked; the next request comes before it
  After_Time_Out   // once the reading is asked; the next comes after its time-out here
};

struct Given_Up_Reading {
  const char* what;
  Integer model;
  Give_Up when;
  const char* old_key;      // the request given up: "23" F6, "21" F5, "14" F7
  std::deque<int> answers;  // the user's answers here, in order
  const char* new_key;      // the prism's next request
  const char* new_answer;   // the start of its answer
  const char* told;         // what this copy says, in order
};

class Lan_Given_Up_Reading : public Lan_Instrument, public ::testing::WithParamInterface<Given_Up_Reading> {};

TEST_P(Lan_Given_Up_Reading, AnswersNoLaterRequest) {
  const Given_Up_Reading& c = GetParam();
  TsModel = c.model;
  frmMain& s = Start(0, "measure-prism");
  if (HasFatalFailure()) return;
  const bool own_key = c.model != 0;
  if (own_key) TsNoContinuousMeasure = 1;
  // The Sokkia answers one request: the one the question holds at once;
  // otherwise it is silent until the prism has given up, and answers the
  // next request.
  const auto answers_once = [&] { peer.On("\r\n", {"0010000 0900000 0900000 \r\n"}, 1); };
  if (!own_key && c.when == Give_Up::In_Question) answers_once();
  const Byte asks_heights = std::exchange(CheckIhEntered, Byte(c.when == Give_Up::In_Question ? 1 : 0));
  const auto restore = qScopeGuard([asks_heights] { CheckIhEntered = asks_heights; });
  Type_Enter(s, "txtKikai", "S1");
  Type_Enter(s, "txtBs", "B1");
  if (std::string(c.old_key) != "23") {
    ASSERT_EQ(Start_Ts_Observation(s), -1) << messages_.Texts().join(u'|').toStdString();
    BacksightDone = 1;
    TsMeasurePhase = 0;
  }
  messages_.boxes.clear();
  messages_.answers = c.answers;
  const auto send_next = [&] {
    Command(QStringLiteral("send ") + QLatin1String(c.new_key));
    ASSERT_TRUE(Wait_Line(s, QStringLiteral("sent ") + QLatin1String(c.new_key))) << Lines().toStdString();
  };
  const auto give_up = [&] {
    Command("close");
    ASSERT_TRUE(Wait_Line(s, "closed")) << Lines().toStdString();
  };
  bool given_up = false;
  if (c.when == Give_Up::In_Question) {
    messages_.while_open = [&](const QString&) {
      messages_.while_open = nullptr;
      give_up();
      send_next();
      // The next request has come here and waits for the question.
      ASSERT_TRUE(Pump_Until(s, [&] { return link->Owes_Answer(); })) << Lines().toStdString();
      EXPECT_TRUE(link->Dispatch_Held());
      given_up = true;
    };
  }
  const qsizetype since = seen;
  Command(QStringLiteral("send ") + QLatin1String(c.old_key));
  if (c.when == Give_Up::In_Question) {
    ASSERT_TRUE(Pump_Until(s, [&] { return given_up; })) << Lines().toStdString() << " msgs "
                                                          << messages_.Texts().join(u'|').toStdString();
  } else {
    // The key has asked for its reading: the request is owed, not answered.
    ASSERT_TRUE(Pump_Until(s, [&] {
      return link->Owes_Answer() && (TsRequestState == 1 || s.Timer1().Enabled() || TsMeasurePhase == 1);
    })) << Lines().toStdString();
    give_up();
    if (c.when == Give_Up::After_Time_Out) {
      ASSERT_TRUE(Pump_Until(s, [&] { return !messages_.Texts().isEmpty(); })) << Lines().toStdString();
    }
    if (!own_key) {
      peer.Clear_Rules();
      answers_once();
    }
    send_next();
  }
  ASSERT_TRUE(Wait_Line(s, "received ")) << Lines().toStdString() << " msgs "
                                         << messages_.Texts().join(u'|').toStdString();
  EXPECT_TRUE(lines[seen - 1].startsWith(QStringLiteral("received ") + QLatin1String(c.new_answer)))
      << "the prism's first answer: " << lines[seen - 1].toStdString() << " "
      << lines.mid(since).join(QStringLiteral(" / ")).toStdString() << " msgs "
      << messages_.Texts().join(u'|').toStdString();
  EXPECT_TRUE(Pump_Until(s, [&] { return !link->Owes_Answer(); })) << Lines().toStdString();
  EXPECT_EQ(messages_.Texts().join(u'|').toStdString(), c.told);
  EXPECT_TRUE(messages_.answers.empty());
  messages_.while_open = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Lan_Given_Up_Reading,
    ::testing::Values(
        // F6 goes on without the heights: the backsight is asked; the next
        // F6 is refused, the heights to be typed first.
        Given_Up_Reading{"BacksightAskedInTheQuestion", 0, Give_Up::In_Question, "23", {AnsNo, AnsOk, AnsYes}, "23",
                         "E,7,", "器械高、目標高を入力しますか｡|LAN接続できていません。|器械高、目標高を入力しますか｡"},
        // The same left to the instrument's own key.
        Given_Up_Reading{"OwnKeyBacksightInTheQuestion", 20, Give_Up::In_Question, "23", {AnsNo, AnsOk, AnsYes}, "23",
                         "E,7,", "器械高、目標高を入力しますか｡|LAN接続できていません。|器械高、目標高を入力しますか｡"},
        // The shot asked, the next F5 before it came: it asks its own.
        Given_Up_Reading{"ShotAskedBeforeTheNextF5", 0, Give_Up::Before_Reading, "21", {}, "21", "KK,",
                         "LAN接続できていません。"},
        // F7 with nothing shown asks for the shot it registers: the same.
        Given_Up_Reading{"F7ShotAskedBeforeTheNextF7", 0, Give_Up::Before_Reading, "14", {}, "14", "KK,",
                         "LAN接続できていません。"},
        // The shot's time-out came after the prism gave up: no answer of the next.
        Given_Up_Reading{"ShotTimedOutBeforeTheNextF5", 0, Give_Up::After_Time_Out, "21", {}, "21", "KK,",
                         "タイムアウトエラーです。 4"}),
    [](const ::testing::TestParamInfo<Given_Up_Reading>& info) { return std::string(info.param.what); });

// The one-man instrument's answers that come right after a question here:
// F6 ("SB") asks whether the circle was zeroed before the backsight it
// relays (KB), F7 ("T") whether to overwrite the point before the
// registration it relays (KT). The prism gives up while the question is
// open and sends its next request: the old answer reaches no later request,
// and the next one is answered by its own.
class Lan_One_Man_Late_Answer : public Lan_Instrument, public ::testing::WithParamInterface<Given_Up_Reading> {};

TEST_P(Lan_One_Man_Late_Answer, ReachesNoLaterRequest) {
  const Given_Up_Reading& c = GetParam();
  ASSERT_EQ(c.when, Give_Up::In_Question);
  TsModel = c.model;
  frmMain& s = Start(0, "measure-prism");
  if (HasFatalFailure()) return;
  // The instrument acknowledges every command, reads its power mode, and
  // its angle frame shows the circle at 0.
  peer.On(Gpt800LinkRequest, {Gpt800FrameO1280});
  for (const char* trigger : {"N078", "ZSE14", "ZP1", "ZB2", "ZB1+", "F125", "F115", "T30"})
    peer.On(trigger, {QByteArray("\x06" "006\x03\r\n")});
  peer.On("I1072", {QByteArray("\x02" "BI2073\x03")});
  QByteArray angles(40, '0');
  angles[0] = 'Q';
  angles.replace(1, 8, "09000000");
  angles[33] = '1';
  peer.On("C32066", {Topcon_Frame(angles)});
  const Byte zero_set = std::exchange(BsZeroSet, Byte(0));
  const auto restore = qScopeGuard([zero_set] { BsZeroSet = zero_set; });
  TurnWaitSeconds = 1;
  Type_Enter(s, "txtKikai", "S1");
  Type_Enter(s, "txtBs", "B1");
  const auto reading = [] {
    return Make_Ts_Reading(-1, QStringLiteral("90.0000"), QStringLiteral("90.0000"), QStringLiteral("10.000"));
  };
  if (std::string(c.old_key) == "23") {
    // Connected here: the partner's F6 takes the backsight.
    Run_Gpt800_Setup_Step(s);
    ASSERT_EQ(Gpt800Step, 1) << messages_.Texts().join(u'|').toStdString();
  } else {
    // Tracking, and the partner's F5 answered with the shot 10 m along Y,
    // which F7 registers as P1, a point the site has.
    Add_Point("P1", 1, 1, 1);
    BacksightReading = 0;
    ASSERT_EQ(Open_Ts_Link(s, s.Comm(), 0), -1);
    Gpt800Step = 2;
    TrackingPaused = 0;
    s.cmdTouroku().Set_Text(QStringLiteral("停止(F5)"));
    Watch_Tracking_Readings(s);
    // The instrument sends its frames on: the watch sees it is not silent.
    while_waiting = [&] {
      if (TsWaitState == TsWaitTracking) Watch_Tracking_Readings(s);
    };
    Command("send 21");
    ASSERT_TRUE(Wait_Line(s, "sent 21")) << Lines().toStdString();
    ASSERT_TRUE(Pump_Until(s, [&] { return link->Owes_Answer(); }));
    Handle_Tracking_Measurement(s, reading());
    ASSERT_TRUE(Wait_Line(s, "received KK,")) << Lines().toStdString();
    ASSERT_TRUE(Pump_Until(s, [&] { return !link->Owes_Answer(); }));
    Command("set txtTen P1");
  }
  messages_.boxes.clear();
  messages_.answers = c.answers;
  bool given_up = false;
  messages_.while_open = [&](const QString&) {
    messages_.while_open = nullptr;
    Command("close");
    ASSERT_TRUE(Wait_Line(s, "closed")) << Lines().toStdString();
    Command(QStringLiteral("send ") + QLatin1String(c.new_key));
    ASSERT_TRUE(Wait_Line(s, QStringLiteral("sent ") + QLatin1String(c.new_key))) << Lines().toStdString();
    ASSERT_TRUE(Pump_Until(s, [&] {
      if (while_waiting) while_waiting();
      return link->Owes_Answer();
    })) << Lines().toStdString();
    EXPECT_TRUE(link->Dispatch_Held());
    given_up = true;
  };
  const qsizetype since = seen;
  Command(QStringLiteral("send ") + QLatin1String(c.old_key));
  ASSERT_TRUE(Pump_Until(s, [&] {
    if (while_waiting) while_waiting();
    return given_up;
  })) << Lines().toStdString() << " msgs "
                                                        << messages_.Texts().join(u'|').toStdString();
  ASSERT_TRUE(Wait_Line(s, "received ")) << Lines().toStdString() << " msgs "
                                         << messages_.Texts().join(u'|').toStdString();
  EXPECT_TRUE(lines[seen - 1].startsWith(QStringLiteral("received ") + QLatin1String(c.new_answer)))
      << "the prism's first answer: " << lines[seen - 1].toStdString() << " "
      << lines.mid(since).join(QStringLiteral(" / ")).toStdString() << " msgs "
      << messages_.Texts().join(u'|').toStdString();
  EXPECT_TRUE(Pump_Until(s, [&] { return !link->Owes_Answer(); })) << Lines().toStdString();
  EXPECT_EQ(messages_.Texts().join(u'|').toStdString(), c.told);
  EXPECT_TRUE(messages_.answers.empty());
  messages_.while_open = nullptr;
  while_waiting = nullptr;
  End_Tracking_Watch(s);
  Gpt800Step = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Questions, Lan_One_Man_Late_Answer,
    ::testing::Values(
        // The backsight relayed after the zero question is lost; the next
        // F7 finds no reading relayed to register.
        Given_Up_Reading{"BacksightAfterTheZeroQuestion", 15, Give_Up::In_Question, "23", {AnsYes, AnsOk, AnsOk}, "14",
                         "E,7,",
                         "０セットは済んでいますか？。|LAN接続できていません。|"
                         "測定データがありません。先に測定(F5)してください。"},
        // The registration after the overwrite question is lost; the next
        // F7 registers the same reading again and relays its own.
        Given_Up_Reading{"RegistrationAfterTheOverwriteQuestion", 15, Give_Up::In_Question, "14", {AnsYes, AnsOk, AnsYes},
                         "14", "KT,",
                         "同一点名があります。\r\n[ P1 ]\r\n上書きしますか｡ |LAN接続できていません。|"
                         "同一点名があります。\r\n[ P1 ]\r\n上書きしますか｡ "}),
    [](const ::testing::TestParamInfo<Given_Up_Reading>& info) { return std::string(info.param.what); });

// A question the key asks here while carrying out the prism's request: the
// answer that stops the key is its refusal, the prism's answer at once
// ("E,7,", told there as a data error); the answer that lets it go on
// leaves the request to the key's own end, the reading relayed or "OK,"
// for a key done without one, and the prism is told nothing.
enum class Asked_Key {
  Backsight,          // F6 of the Sokkia: the heights first
  One_Man_Connect,    // F6 of the one-man instrument before any connection: the heights first
  One_Man_Backsight,  // its F6 once connected: the circle zeroed by hand?
  Register_Taken_Name, // F7 of a shot under a name the site has: kept, then booked anyway?
  Boundary_Register    // F7 of the boundary: the station moved on or not, registered either way
};

struct Question_Answer {
  const char* what;
  Asked_Key key;
  int answer;                 // the user's answer to the question that decides
  const char* prism_answer;   // the start of what the prism gets back
  const char* prism_shows;    // what the prism tells its user (nothing: empty)
};

class Lan_Question_Answer : public Lan_Instrument, public ::testing::WithParamInterface<Question_Answer> {};

TEST_P(Lan_Question_Answer, StopsTheRequestOnlyWhenItStopsTheKey) {
  const Question_Answer& c = GetParam();
  const bool one_man = c.key == Asked_Key::One_Man_Connect || c.key == Asked_Key::One_Man_Backsight;
  TsModel = one_man ? 15 : 0;
  frmMain& s = Start(0, "measure-prism");
  if (HasFatalFailure()) return;
  if (one_man) {
    peer.On(Gpt800LinkRequest, {Gpt800FrameO1280});
    for (const char* trigger : {"N078", "ZSE14", "ZP1", "ZB2", "ZB1+", "F125", "F115", "T30"})
      peer.On(trigger, {QByteArray("\x06" "006\x03\r\n")});
    peer.On("I1072", {QByteArray("\x02" "BI2073\x03")});
    // The angle frame of the backsight: vertical 90, horizontal 0.
    QByteArray angles(40, '0');
    angles[0] = 'Q';
    angles.replace(1, 8, "09000000");
    angles[33] = '1';
    peer.On("C32066", {Topcon_Frame(angles)});
  } else {
    // The Sokkia answers the backsight's request and a shot's alike.
    peer.On("\r\n", {"0010000 0900000 0900000 \r\n"}, 1);
  }
  const bool heights = c.key == Asked_Key::Backsight || c.key == Asked_Key::One_Man_Connect;
  const Byte asks_heights = std::exchange(CheckIhEntered, Byte(heights ? 1 : 0));
  const Byte zero_by_command = std::exchange(BsZeroSet, Byte(0));
  const auto restore = qScopeGuard([asks_heights, zero_by_command] {
    CheckIhEntered = asks_heights;
    BsZeroSet = zero_by_command;
  });
  Type_Enter(s, "txtKikai", "S1");
  Type_Enter(s, "txtBs", "B1");
  const char* key = "23";
  QStringList asked;
  switch (c.key) {
    case Asked_Key::Backsight:
    case Asked_Key::One_Man_Connect: asked << QStringLiteral("器械高、目標高を入力しますか｡"); break;
    case Asked_Key::One_Man_Backsight:
      ASSERT_EQ(Open_Ts_Link(s, s.Comm(), 0), -1) << messages_.Texts().join(u'|').toStdString();
      Gpt800Step = 1;
      asked << QStringLiteral("０セットは済んでいますか？。");
      break;
    case Asked_Key::Register_Taken_Name:
      // The backsight and a shot, taken for the prism; its F7 then names
      // the shot B1, the backsight's name: not overwritten, booked or not.
      Command("send 23");
      ASSERT_TRUE(Wait_Line(s, "measurement ")) << Lines().toStdString();
      peer.Clear_Rules();
      peer.On("\x11\r\n", {"0010000 0900000 0900000 \r\n"}, 1);
      Command("send 21");
      ASSERT_TRUE(Wait_Line(s, "measurement ")) << Lines().toStdString();
      ASSERT_TRUE(Pump_Until(s, [&] { return !link->Owes_Answer(); }));
      Command("set txtTen B1");
      key = "14";
      asked << QStringLiteral("同一点名があります。\r\n[ B1 ]\r\n上書きしますか｡ ") << QStringLiteral("野帳(KVT)を保存しますか。");
      messages_.answers = {AnsNo};
      break;
    case Asked_Key::Boundary_Register:
      Command(QStringLiteral("mode %1").arg(ModeBoundary));
      s.Combo1()->setCurrentIndex(ModeBoundary - 1);
      ASSERT_EQ(WorkMode, ModeBoundary);
      key = "14";
      asked << QStringLiteral("移動しますか。");
      break;
  }
  messages_.boxes.clear();
  messages_.answers.push_back(c.answer);
  const Long shots = ShotsRegistered;
  Command(QStringLiteral("send ") + QLatin1String(key));
  ASSERT_TRUE(Wait_Line(s, QStringLiteral("sent ") + QLatin1String(key))) << Lines().toStdString();
  const qsizetype since = seen;
  ASSERT_TRUE(Wait_Line(s, QStringLiteral("received "))) << Lines().toStdString() << " msgs "
                                                          << messages_.Texts().join(u'|').toStdString();
  EXPECT_TRUE(lines[seen - 1].startsWith(QStringLiteral("received ") + QLatin1String(c.prism_answer)))
      << lines.mid(since).join(QStringLiteral(" / ")).toStdString() << " msgs "
      << messages_.Texts().join(u'|').toStdString();
  EXPECT_EQ(messages_.Texts(), asked);
  if (c.key == Asked_Key::Register_Taken_Name) {
    EXPECT_EQ(ShotsRegistered - shots, c.answer == AnsYes ? 1 : 0);
  }
  // What the prism told: its lines up to the next reply here.
  EXPECT_TRUE(Pump_Until(s, [&] { return !link->Owes_Answer(); })) << Lines().toStdString();
  Command("send 2 S1");
  ASSERT_TRUE(Wait_Line(s, "sent 2")) << Lines().toStdString();
  QStringList shown;
  for (qsizetype i = since; i < lines.size(); ++i)
    if (lines[i].startsWith(u"shown ")) shown << lines[i].mid(6);
  EXPECT_EQ(shown.join(u'|').toStdString(), c.prism_shows);
  EXPECT_TRUE(messages_.answers.empty());
  Gpt800Step = 0;
  WorkFilePath.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Lan_Question_Answer,
    ::testing::Values(
        Question_Answer{"BacksightHeightsToBeTyped", Asked_Key::Backsight, AnsYes, "E,7,", "データエラーです。"},
        Question_Answer{"BacksightHeightsLeft", Asked_Key::Backsight, AnsNo, "KB,", ""},
        Question_Answer{"OneManConnectHeightsToBeTyped", Asked_Key::One_Man_Connect, AnsYes, "E,7,",
                        "データエラーです。"},
        Question_Answer{"OneManConnectHeightsLeft", Asked_Key::One_Man_Connect, AnsNo, "OK,", ""},
        Question_Answer{"OneManBacksightZeroed", Asked_Key::One_Man_Backsight, AnsYes, "KB,", ""},
        Question_Answer{"OneManBacksightNotZeroed", Asked_Key::One_Man_Backsight, AnsNo, "E,7,", "データエラーです。"},
        Question_Answer{"TakenNameBooked", Asked_Key::Register_Taken_Name, AnsYes, "OK,", ""},
        Question_Answer{"TakenNameNotBooked", Asked_Key::Register_Taken_Name, AnsNo, "E,7,", "データエラーです。"},
        Question_Answer{"BoundaryStationMoved", Asked_Key::Boundary_Register, AnsYes, "OK,", ""},
        Question_Answer{"BoundaryStationKept", Asked_Key::Boundary_Register, AnsNo, "OK,", ""}),
    [](const ::testing::TestParamInfo<Question_Answer>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace brolvex::obs_test
