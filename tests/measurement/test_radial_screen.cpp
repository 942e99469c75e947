// Radial traverse on the real observation screen against a scripted Sokkia
// instrument on a pseudo-terminal: F6 connects and takes the backsight, F5
// shows a shot, F7 registers the shown reading under the next name.
#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "Pty_Screen_Test.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/frmMenu.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "platform/Clock.h"
#include "measurement/Measure_State.h"
#include "support/Pty_Peer.h"
#include "../instruments/Nikon_Test_Support.h"
#include "instruments/Topcon.h"
#include "instruments/Gpt800.h"
#include "instruments/Gpt800_OneMan.h"
#include "instruments/Motor_Turn.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Single_Models.h"
#include <cmath>
#include <functional>
#include <utility>

namespace brolvex::obs_test {
namespace {

const QByteArray Dc1("\x11\r\n");

class Radial_Screen : public Pty_Screen_Test {
 protected:
  // F6 with both heights 1.5 m: the backsight reads 0°00'00" at 100 m.
  void Take_Level_Backsight(frmMain& s) {
    Type_Enter(s, "txtIH", "1.5");
    Type_Enter(s, "txtFH", "1.5");
    peer.On("\r\n", {"1000000 0900000 0000000 \r\n"}, 1);
    Click(s, "cmdSetuzoku");
    ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }));
  }
};

TEST_F(Radial_Screen, BacksightShowAndRegisterAgainstTheInstrument) {
  frmMain& s = Open_Radial_Setup();
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("ＢＳ(F6)"));
  EXPECT_EQ(Text(s, "cmdTouroku"), QStringLiteral("測定(F5)"));
  EXPECT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("登録(F7)"));
  ASSERT_TRUE(s.Ctl<QWidget>("cmdSetuzoku")->isEnabled());
  Type_Enter(s, "txtIH", "1.5");
  Type_Enter(s, "txtFH", "1.5");
  // The backsight reads 0°00'00" at 100 m.
  peer.On("\r\n", {"1000000 0900000 0000000 \r\n"}, 1);
  Click(s, "cmdSetuzoku");
  ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }))
      << int(TsMeasurePhase) << " online " << int(InstrumentOnline) << " sent " << peer.Received().toHex().toStdString()
      << " msgs " << messages_.Texts().join("|").toStdString() << " buf " << CommRxBuffer.toStdString();
  EXPECT_TRUE(s.Ctl<QWidget>("cmdTouroku")->isEnabled());
  EXPECT_FALSE(s.Ctl<QWidget>("cmdSetuzoku")->isEnabled());
  // F5: a level shot of 10 m at 90° is shown, not registered.
  const Long before = PointCount;
  peer.Clear_Rules();
  peer.On(Dc1, {"0010000 0900000 0900000 \r\n"}, 1);
  const QString next = Text(s, "txtTen");
  Click(s, "cmdTouroku");
  ASSERT_TRUE(Pump_Until(s, [&] { return !Text(s, "txtKyori").isEmpty() && TsRequestState == 0; }))
      << int(TsRequestState) << " sent " << peer.Received().toHex().toStdString() << " kyori "
      << Text(s, "txtKyori").toStdString() << " suihei " << Text(s, "txtSuihei").toStdString() << " msgs "
      << messages_.Texts().join("|").toStdString() << " idx " << s.CobTSSet().ListIndex();
  EXPECT_EQ(PointCount, before);
  EXPECT_NEAR(CurPointX, 100, 1e-6);
  EXPECT_NEAR(CurPointY, 110, 1e-6);
  EXPECT_EQ(ReplyAction, 2);
  // F7 registers the shown reading at once, without a new request.
  Click(s, "CmdTourokuTs");
  ASSERT_EQ(PointCount, before + 1) << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(PointName[PointCount], next);
  EXPECT_NEAR(PointY[PointCount], 110, 1e-6);
  EXPECT_NEAR(PointH[PointCount], 10, 1e-6);
  EXPECT_NE(Text(s, "txtTen"), next);   // the next name of the series
  EXPECT_EQ(ReplyAction, 0);
}

// The register key F7 forgets a shown reading and measures afresh, where a
// click of the button registers what the fields show (the test above). A key
// that ends without a request leaves the other keys free.
TEST_F(Radial_Screen, RegisterKeyMeasuresAfreshAndRegistersTheReply) {
  frmMain& s = Open_Radial_Setup();
  ASSERT_NO_FATAL_FAILURE(Take_Level_Backsight(s));
  peer.Clear_Rules();
  peer.On(Dc1, {"0010000 0900000 0900000 \r\n"}, 1);
  Click(s, "cmdTouroku");
  ASSERT_TRUE(Pump_Until(s, [&] { return !Text(s, "txtKyori").isEmpty() && TsRequestState == 0; }));
  ASSERT_EQ(ReplyAction, 2);
  const Long before = PointCount;
  const QString next = Text(s, "txtTen");
  auto press_f7 = [&] {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    QApplication::sendEvent(s.Ctl<QWidget>("txtTen"), &key);
  };
  // The key: the shown 10 m shot is not registered; the instrument is asked
  // again and its 20 m reply becomes the point.
  peer.Clear_Received();
  peer.On(Dc1, {"0020000 0900000 0900000 \r\n"}, 1);
  press_f7();
  ASSERT_TRUE(Pump_Until(s, [&] { return PointCount == before + 1 && TsRequestState == 0; }))
      << int(TsRequestState) << " sent " << peer.Received().toHex().toStdString() << " msgs "
      << messages_.Texts().join("|").toStdString();
  EXPECT_TRUE(peer.Received().contains(Dc1));
  EXPECT_EQ(PointName[PointCount], next);
  EXPECT_NEAR(PointX[PointCount], 100, 1e-6);
  EXPECT_NEAR(PointY[PointCount], 120, 1e-6);
  // A shot shown and no name: the key ends at the message without a
  // request, and the keys act again.
  peer.On(Dc1, {"0010000 0900000 0900000 \r\n"}, 1);
  Click(s, "cmdTouroku");
  ASSERT_TRUE(Pump_Until(s, [&] { return !Text(s, "txtKyori").isEmpty() && TsRequestState == 0; }));
  s.Ctl<QLineEdit>("txtTen")->clear();
  peer.Clear_Received();
  press_f7();
  EXPECT_TRUE(messages_.Texts().contains(QStringLiteral("点名を入力してください。")));
  EXPECT_EQ(TsRequestState, 0);
  EXPECT_FALSE(peer.Received().contains(Dc1));
  EXPECT_EQ(PointCount, before + 1);
}

// One model of each protocol family through the real screen: F6 takes the
// backsight by the model's start, F7 (nothing shown yet) asks for a
// measurement by the model's request and registers its reply under the next
// name with the observation record.
TEST_F(Radial_Screen, BacksightAndRegisterForEachFamily) {
  const QByteArray topcon_ack = "\x06" "006\x03\r\n";
  struct Family_Case {
    const char* what;
    Byte model;
    std::function<void(Pty_Peer&)> script;
    Double slope, zenith_deg;   // the shot's slope distance and zenith; it points at the backsight
    Double turn_deg;            // the shot's horizontal angle from the backsight
    // With the zero set on: what goes out from F6 until the backsight has
    // been taken, in order (nothing: the case runs with the zero set off).
    std::vector<QByteArray> zero_set_sent = {};
  } cases[] = {
      {"Sokkia", 0,
       [](Pty_Peer& p) {
         p.On(QByteArray("\0\r\n", 3), {"1000000 0900000 0000000 \r\n"}, 1);
         p.On("\x11\r\n", {"0010000 0900000 0900000 \r\n"});
       },
       10, 90, 90},
      {"Topcon", 1,
       [&](Pty_Peer& p) {
         p.On("Z10091\x03\r\n", {topcon_ack});
         p.On("Z34093\x03\r\n", {topcon_ack});
         p.On("Z32091\x03\r\n", {topcon_ack});
         p.On("C067\x03\r\n", {topcon_ack, Topcon_Frame("0900000+0000000")}, 1);
         p.On("C067\x03\r\n", {topcon_ack, Topcon_Frame("?+00010000m0900000+0900000d")});
       },
       10, 90, 90},
      {"Nikon", 2,
       [](Pty_Peer& p) {
         const QByteArray ok("\x01" "TC\x06=\x04\r\n");
         for (const char* c : {"$DON", "!AVE01", "$ADV"}) p.On(test::Nikon_Command_Frame(c, 1), {ok});
         p.On(test::Nikon_Command_Frame("$MSR", 1), {ok, test::Nikon_Reply_Frame("MEASURED")});
         p.On(test::Nikon_Command_Frame("?SDS", 1), {test::Nikon_Reply_Frame(" SD 000100000")});
         p.On(test::Nikon_Command_Frame("?VAN", 1), {test::Nikon_Reply_Frame(" VA 009000000")});
         p.On(test::Nikon_Command_Frame("?HAN", 1), {test::Nikon_Reply_Frame(" HA 000000000")});
       },
       10, 90, 0},
      {"Leica GSI", 3,
       [](Pty_Peer& p) {
         for (const char* c : {"SET/160/0\r\n", "SET/161/0\r\n"}) p.On(c, {"?\r\n"});
         p.On("GET/M/WI21/WI22\r\n", {"21.104+00000000 22.104+09000000 \r\n"});
         p.On("GET/M/WI21/WI22/WI31\r\n", {"21.104+00000000 22.104+09000000 31..00+00010000 \r\n"});
       },
       10, 90, 0},
      {"Leica GeoCOM", 27,
       [](Pty_Peer& p) {
         // Angles in radians; every other command is acknowledged.
         p.On("%R1Q,2107:1\r\n", {"%R1P,0,0:0,0,1.5707963267949,0,2\r\n"});
         p.On("%R1Q,17017:2\r\n", {"%R1P,0,0:0,1.5707963267949,1.5707963267949,10.0000,2\r\n"});
         p.On("\r\n", {"%R1P,0,0:0\r\n"});
       },
       10, 90, 90,
       {"%R1Q,17019:0\r\n", "%R1Q,2113:0\r\n", "%R1Q,2107:1\r\n", "%R1Q,17031:\r\n"}},
  };
  Install_Leica_Target_List_Service();
  Install_Motor_Protocols();
  for (const Family_Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Reset_Link_State();
    peer.Clear_Rules();
    TsModel = c.model;
    BsZeroSet = c.zero_set_sent.empty() ? 0 : 1;
    PointCount = 0;
    frmMain& s = Open_Radial_Setup();
    Type_Enter(s, "txtIH", "1.5");
    Type_Enter(s, "txtFH", "1.5");
    c.script(peer);
    Click(s, "cmdSetuzoku");
    ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }))
        << "sent " << peer.Received().toHex().toStdString() << " msgs " << messages_.Texts().join("|").toStdString();
    if (!c.zero_set_sent.empty()) {
      const QByteArray sent = peer.Received();
      qsizetype at = 0;
      for (const QByteArray& line : c.zero_set_sent) {
        at = sent.indexOf(line, at);
        ASSERT_GE(at, 0) << line.toStdString() << " in " << sent.toStdString();
      }
      EXPECT_DOUBLE_EQ(BacksightReading, 0);
    }
    peer.Clear_Received();
    const QString next = Text(s, "txtTen");
    Click(s, "CmdTourokuTs");
    ASSERT_TRUE(Pump_Until(s, [] { return PointCount == 3; }))
        << "sent " << peer.Received().toHex().toStdString() << " msgs " << messages_.Texts().join("|").toStdString();
    EXPECT_EQ(PointName[3], next);
    const Double d = c.slope * std::sin(c.zenith_deg * M_PI / 180), a = c.turn_deg * M_PI / 180;
    EXPECT_NEAR(PointX[3], 100 + d * std::cos(a), 1e-3);
    EXPECT_NEAR(PointY[3], 100 + d * std::sin(a), 1e-3);
    EXPECT_EQ(TsRequestState, 0);
    EXPECT_EQ(ReplyAction, 0);
    MainFormBusy = 1;   // no save question
    delete Observation_Screen();
    MainFormBusy = 0;
    QCoreApplication::processEvents();
  }
  BsZeroSet = 0;   // the later tests take the backsight without the zero set
}

// BS観測にてゼロセット with an instrument that never acknowledges the zero
// set: F6 stops the backsight (no reading taken, no backsight request) and
// says in words what failed.
TEST_F(Radial_Screen, UnacknowledgedZeroSetStopsTheBacksightAndSaysSo) {
  struct Case {
    const char* what;
    Byte model;
    std::function<void(Pty_Peer&)> script;   // everything but the zero set answered
    QByteArray zero_set;                     // what the zero set sends
    QByteArray request;                      // the backsight's request, never sent
  } cases[] = {
      {"Leica GSI", 3,
       [](Pty_Peer& p) {
         for (const char* c : {"SET/160/0\r\n", "SET/161/0\r\n"}) p.On(c, {"?\r\n"});
       },
       "SET/137/0", "GET/M/WI21"},
      {"Nikon", 2,
       [](Pty_Peer& p) {
         const QByteArray ok("\x01" "TC\x06=\x04\r\n");
         for (const char* c : {"$DON", "!AVE01", "$ADV"}) p.On(test::Nikon_Command_Frame(c, 1), {ok});
         p.On(test::Nikon_Command_Frame("?VAN", 1), {test::Nikon_Reply_Frame(" VA 009000000")});
         p.On(test::Nikon_Command_Frame("?HAN", 1), {test::Nikon_Reply_Frame(" HA 000000000")});
       },
       "!HAN0000000", "$MSR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Reset_Link_State();
    BsZeroSet = 1;
    peer.Clear_Rules();
    peer.Clear_Received();
    messages_.boxes.clear();
    TsModel = c.model;
    frmMain& s = Open_Radial_Setup();
    Type_Enter(s, "txtIH", "1.5");
    Type_Enter(s, "txtFH", "1.5");
    c.script(peer);
    Click(s, "cmdSetuzoku");
    ASSERT_TRUE(Pump_Until(s, [&] { return peer.Received().contains(c.zero_set) && !messages_.Texts().isEmpty(); }))
        << peer.Received().toHex(' ').toStdString() << " msgs " << messages_.Texts().join("|").toStdString();
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("ゼロセットに器械が応答しません。")});
    Pump_Until(s, [] { return false; }, 100);
    EXPECT_EQ(BacksightDone, 0);
    EXPECT_EQ(TsRequestState, 0);   // the keys are free again
    EXPECT_FALSE(peer.Received().contains(c.request)) << peer.Received().toStdString();
    MainFormBusy = 1;   // no save question
    delete Observation_Screen();
    MainFormBusy = 0;
    QCoreApplication::processEvents();
  }
  BsZeroSet = 0;
}

// A shot that arrives while the backsight is processed (its 100 ms wait
// lets events run): with the receive threshold left at 1 ("連続測距しないＴＳ")
// the shot is held until the backsight is done and then shown as a shot,
// not taken as a second backsight; with the threshold set to 0 for the
// processing it stays in the port, which the processing empties at its end.
TEST_F(Radial_Screen, ShotArrivingWhileTheBacksightIsProcessed) {
  const QByteArray shot = "0010000 0900000 0900000 \r\n";
  struct Case {
    Byte no_continuous;
    const char* suihei;   // txtSuihei afterwards
  } cases[] = {{1, "90.0000"}, {0, "0.0000"}};
  auto saved = Services().Write_Kirokubo.Take();
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.no_continuous));
    test::Reset_Link_State();
    peer.Clear_Rules();
    TsNoContinuousMeasure = c.no_continuous;
    PointCount = 0;
    frmMain& s = Open_Radial_Setup();
    // The instrument sends the shot while the backsight's record-book entry
    // is written, just before the wait.
    bool sent = false;
    Services().Write_Kirokubo.Install([&](const QString&, Double, Double, Double) {
      if (!std::exchange(sent, true)) peer.Send({shot});
    });
    peer.On("\r\n", {"1000000 0900000 0000000 \r\n"}, 1);
    Click(s, "cmdSetuzoku");
    ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }))
        << "done " << int(BacksightDone) << " phase " << int(TsMeasurePhase) << " request " << int(TsRequestState)
        << " sent " << sent << " received " << peer.Received().toHex(' ').toStdString() << " buffer "
        << CommRxBuffer.toHex(' ').toStdString() << " setting " << s.CobTSSet().ListIndex() << " msgs "
        << messages_.Texts().join("|").toStdString();
    ASSERT_TRUE(sent);
    ASSERT_TRUE(peer.Wait_Idle());
    if (c.no_continuous == 1)
      ASSERT_TRUE(Pump_Until(s, [&] { return Text(s, "txtSuihei") == QStringLiteral("90.0000"); }))
          << Text(s, "txtSuihei").toStdString();
    else
      Pump_Until(s, [] { return false; }, 300);
    EXPECT_EQ(Text(s, "txtSuihei"), QString::fromLatin1(c.suihei));
    EXPECT_EQ(BacksightDone, 1);
    EXPECT_DOUBLE_EQ(BacksightReading, 0);   // the shot did not become the backsight
    EXPECT_EQ(TsMeasurePhase, 0);
    EXPECT_EQ(PointCount, 2);                // shown at most, never registered
    if (c.no_continuous == 1) { EXPECT_NEAR(CurPointY, 110, 1e-6); }
    MainFormBusy = 1;
    delete Observation_Screen();
    MainFormBusy = 0;
    QCoreApplication::processEvents();
  }
  TsNoContinuousMeasure = 0;
  Services().Write_Kirokubo.Install(std::move(saved));
}

// A box of the backsight (the distance check) that nobody closes at the
// instrument, while the partner at the prism asks for the next shot over
// the link: its reading is shown at once, not kept until the box is closed
// (by then the partner has run out of time). The check shows its figures,
// or, with the station's elevation computed back from the backsight, asks
// whether to take it.
TEST_F(Radial_Screen, ReadingAskedWhileABoxWaitsIsShownAtOnce) {
  struct Case {
    Byte back_compute;   // BsBackComputeElevation
    int buttons;         // of the box the check shows
  } cases[] = {{0, MsgOk}, {1, MsgYesNo}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.back_compute));
    test::Reset_Link_State();
    peer.Clear_Rules();
    PointCount = 0;
    messages_.boxes.clear();
    BsBackComputeElevation = c.back_compute;
    frmMain& s = Open_Radial_Setup();
    auto* settings = s.Ctl<QComboBox>("CobTSSet");
    ASSERT_TRUE(settings);
    settings->setCurrentIndex(3);   // distances measured precisely: the backsight is checked
    Type_Enter(s, "txtIH", "1.5");
    Type_Enter(s, "txtFH", "1.5");
    peer.On("Xa\r\n", {"\x06"});
    peer.On(Dc1, {"0100000 0900000 0000000 \r\n"}, 1);
    QString box;
    bool shown = false;
    messages_.while_open = [&](const QString& text) {
      messages_.while_open = nullptr;
      box = text;
      peer.On(Dc1, {"0010000 0900000 0900000 \r\n"}, 1);
      s.cmdTouroku_Click();
      shown = Pump_Until(s, [&] { return Text(s, "txtKyori") == QStringLiteral("10.000"); });
    };
    Click(s, "cmdSetuzoku");
    ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && TsMeasurePhase == 0; }))
        << messages_.Texts().join("|").toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("観測距離と座標による距離差"))) << box.toStdString();
    ASSERT_FALSE(messages_.boxes.empty());
    EXPECT_EQ(messages_.boxes[0].buttons & 7, c.buttons);
    EXPECT_TRUE(shown) << peer.Received().toHex(' ').toStdString();
    EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("10.000"));
    MainFormBusy = 1;
    delete Observation_Screen();
    MainFormBusy = 0;
    QCoreApplication::processEvents();
  }
  BsBackComputeElevation = 0;
}

// The one-man instrument on the real screen: the first F6 connects, the
// second takes the backsight from its angle frame once the user confirms
// the zero set (No leaves the backsight to be taken), tracking readings
// then come by themselves and F7 registers the last valid one under the
// next name.
TEST_F(Radial_Screen, OneManInstrumentBacksightTrackingAndRegister) {
  const QByteArray ack = "\x06" "006\x03\r\n";
  auto frame = [](int length, std::initializer_list<std::pair<int, const char*>> fields, int valid_at) {
    QByteArray f(length, '0');
    f[0] = 'Q';
    for (const auto& [at, text] : fields) f.replace(at, int(qstrlen(text)), text);
    f[valid_at] = '1';
    return Topcon_Frame(f);
  };
  const QString zero_question = QStringLiteral("０セットは済んでいますか？。");
  TsModel = 15;
  BsZeroSet = 0;
  Gpt800Step = 0;
  frmMain& s = Open_Radial_Setup();
  Type_Enter(s, "txtIH", "1.5");
  Type_Enter(s, "txtFH", "1.5");
  peer.On(Gpt800LinkRequest, {Gpt800FrameO1280});
  for (const char* trigger : {"N078", "ZSE14", "ZP1", "ZB2", "ZB1+", "F125", "F115", "T30"}) peer.On(trigger, {ack});
  // The circle reads 0°00'20": the user's Yes makes the backsight 0.
  peer.On("C32066", {frame(40, {{1, "09000000"}, {10, "00000200"}}, 33)});
  peer.On("I1072", {QByteArray("\x02" "BI2073\x03")});
  Click(s, "cmdSetuzoku");
  ASSERT_TRUE(Pump_Until(s, [] { return Gpt800Step == 1; })) << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("ＢＳ(F6)"));
  EXPECT_EQ(BacksightDone, 0);

  messages_.answers = {AnsNo};
  Click(s, "cmdSetuzoku");
  ASSERT_EQ(messages_.Texts(), QStringList{zero_question});
  EXPECT_EQ(Gpt800Step, 1);
  EXPECT_EQ(BacksightDone, 0);
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("ＢＳ(F6)"));

  messages_.boxes.clear();
  messages_.answers = {AnsYes};
  Click(s, "cmdSetuzoku");
  ASSERT_TRUE(Pump_Until(s, [] { return BacksightDone == 1 && Gpt800Step == 2; }))
      << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(messages_.Texts(), QStringList{zero_question});
  EXPECT_DOUBLE_EQ(BacksightReading, 0);
  EXPECT_EQ(Text(s, "txtSuihei"), QStringLiteral("0.0000"));
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("振向(F6)"));
  EXPECT_EQ(Text(s, "cmdTouroku"), QStringLiteral("停止(F5)"));
  EXPECT_TRUE(s.Ctl<QWidget>("CmdTourokuTs")->isEnabled());

  // A tracking reading: 10 m level at 90 degrees from the backsight. What an
  // earlier run left (a valid reading, its result point) must not answer the wait.
  const QString next = Text(s, "txtTen");
  Gpt800ReplyValid = 0;
  CurPointX = CurPointY = 0;
  peer.Send({frame(60, {{2, "000100000"}, {12, "09000000"}, {21, "09000000"}}, 54)});
  ASSERT_TRUE(Pump_Until(s, [] { return Gpt800ReplyValid == 1 && std::fabs(CurPointY - 110) < 1e-6; }))
      << CurPointX << " " << CurPointY << " " << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(PointCount, 2);   // tracking shows, F7 registers
  Click(s, "CmdTourokuTs");
  ASSERT_EQ(PointCount, 3) << messages_.Texts().join("|").toStdString();
  EXPECT_EQ(PointName[3], next);
  EXPECT_NEAR(PointX[3], 100, 1e-3);
  EXPECT_NEAR(PointY[3], 110, 1e-3);
  EXPECT_NEAR(PointH[3], 10, 1e-3);
  EXPECT_NE(Text(s, "txtTen"), next);
  EXPECT_EQ(TrackingPaused, 0);   // tracking takes its readings again

  // No current reading: the last frame was not valid, or the last valid one
  // is older than three seconds (the instrument lost the prism or went
  // silent). F7 says so, registers nothing, and tracking goes on.
  struct Stale {
    const char* what;
    Byte valid;
    std::int64_t age_ms;
  } stale[] = {{"no valid frame", 0, 0}, {"last frame four seconds old", 1, 4000}};
  for (const Stale& c : stale) {
    SCOPED_TRACE(c.what);
    messages_.boxes.clear();
    Gpt800ReplyValid = c.valid;
    TsSendTime = Tick_Ms() - c.age_ms;
    Click(s, "CmdTourokuTs");
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("測定データがありません。先に測定(F5)してください。")});
    EXPECT_EQ(PointCount, 3);
    EXPECT_EQ(TrackingPaused, 0);
  }
  // The next frame is current again and F7 registers it. Half a frame that
  // came before the key (its rest lost while the key put the readings off)
  // goes with the key's registration: the frame after it is read whole.
  messages_.boxes.clear();
  peer.Send({frame(60, {{2, "000200000"}, {12, "09000000"}, {21, "09000000"}}, 54)});
  ASSERT_TRUE(Pump_Until(s, [] { return Gpt800ReplyValid == 1 && std::fabs(CurPointY - 120) < 1e-6; }))
      << CurPointX << " " << CurPointY << " " << messages_.Texts().join("|").toStdString();
  peer.Send({frame(60, {{2, "000900000"}, {12, "09000000"}, {21, "09000000"}}, 54).left(20)});
  ASSERT_TRUE(Pump_Until(s, [] { return CommRxBuffer.contains('Q'); }));
  Click(s, "CmdTourokuTs");
  ASSERT_EQ(PointCount, 4) << messages_.Texts().join("|").toStdString();
  EXPECT_NEAR(PointY[4], 120, 1e-3);
  peer.Send({frame(60, {{2, "000300000"}, {12, "09000000"}, {21, "09000000"}}, 54)});
  EXPECT_TRUE(Pump_Until(s, [&] { return std::fabs(CurPointY - 130) < 1e-6 || !messages_.boxes.empty(); }));
  EXPECT_NEAR(CurPointY, 130, 1e-6);
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join("|").toStdString();
  Gpt800Step = 0;
}

// A routine reading the port lets events run while it waits. The menu's
// leave and the close box are refused in words meanwhile, so that neither
// the screen nor its port goes under the read; once it is over, the menu
// leaves as ever.
TEST_F(Radial_Screen, LeaveWhileThePortIsReadIsRefused) {
  frmMain& s = Open_Radial_Setup();
  ASSERT_NO_FATAL_FAILURE(Take_Level_Backsight(s));
  ASSERT_TRUE(s.Comm().PortOpen());
  QPointer<frmMain> alive(&s);
  QAction* leave = s.findChild<QAction*>(QStringLiteral("mnuFileEnd"));
  ASSERT_NE(leave, nullptr);
  const QString busy = QStringLiteral("測定中です。測定が終わってから操作してください。");
  Manual_Clock clock(10);
  Set_Clock_Service(&clock);
  int idles = 0;
  clock.on_idle = [&] {
    if (++idles == 1) leave->trigger();
    if (idles == 2 && alive) alive->close();
  };
  QByteArray got;
  const int verdict = Read_Port_Until(
      s.Comm(), got, Tick_Ms(), 100, [](const QByteArray&) { return Keep_Reading; }, -7);
  Set_Clock_Service(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(verdict, -7);
  ASSERT_TRUE(alive);
  EXPECT_EQ(messages_.Texts(), QStringList({busy, busy}));
  EXPECT_TRUE(s.isVisible());
  EXPECT_TRUE(s.Comm().PortOpen());
  EXPECT_EQ(MainFormBusy, 0);
  // The leave shows the menu an earlier test made; it goes back as it was.
  frmMenu* menu = Menu_Form();
  const bool menu_shown = menu && menu->isVisible();
  leave->trigger();
  EXPECT_EQ(MainFormBusy, 1);
  if (menu && !menu_shown) menu->hide();
  EXPECT_EQ(messages_.Texts().count(busy), 2);
}

}  // namespace
}  // namespace brolvex::obs_test
