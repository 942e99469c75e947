// The messages of the peer link: the text of each message by its code and
// the screen's state, the role filters, the check of received messages, and
// what a received message does on a recording screen. The link of these
// tests is never connected: its acknowledgements fall silent, and a
// display-only copy listens again on a free port of the loopback address.
#include <QCoreApplication>
#include <QHostAddress>
#include <QLocale>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <deque>
#include <gtest/gtest.h>

#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "plan/PlanRedraw.h"
#include "platform/File_Dialog.h"
#include "platform/Messages.h"
#include "instruments/Link_State.h"
#include "measurement/Lan_Link.h"
#include "measurement/Lan_Messages.h"
#include "measurement/Measure_State.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// Holds a recording screen, a link and the peer that joins them. The settings, mode and phase
// values behind them are globals that outlive a test, so a value a new test depends on has to be
// set in SetUp or in the test itself.
class Lan_Messages_Test : public ::testing::Test {
 protected:
  // Leaves the settings of a display-only copy at the prism (measure side 0, mirror side 1). Tests
  // that need another role set it on the link and leave these two settings alone. Services are
  // uninstalled here as well as in TearDown, so a test starts with none from elsewhere.
  void SetUp() override {
    Set_Clock_Service(&clock);
    Uninstall_All_Services();
    LanEnabled = 1;
    LanMeasureSide = 0;
    LanMirrorSide = 1;
    LanServerAddress = QStringLiteral("127.0.0.1");
    LanTimeout = 0.5f;
    WorkMode = ModeRadial;
    TsModel = 0;
    TsMeasurePhase = 0;
    ReplyAction = 0;
    StakeActive = 0;
    // With port 0 the system picks a free port when a display-only role makes the link listen, so
    // test runs side by side do not collide.
    link.Set_Port(quint16(0));
  }
  // The link is shut while the test clock is still installed. The clock service is cleared before
  // the fixture's members are destroyed, because the installed pointer refers to the member
  // `clock`.
  void TearDown() override {
    link.Shut_Lan_Link();
    LanEnabled = 0;
    Uninstall_All_Services();
    Set_Clock_Service(nullptr);
  }
  // Sets the role on the shared link and returns the one peer of the fixture. The role stays in
  // force until it is set again, also for peers a test builds itself on the same link.
  Lan_Peer& Peer_As(Lan_Role role) {
    link.Set_Role(role);
    return peer;
  }

  Manual_Clock clock;
  Scripted_Messages messages;
  Recording_Sounds sounds;
  Recording_Screen screen;
  // Members are built in the order they are declared, so `screen` has to stand before this
  // registration, and both `screen` and `link` before `peer`. Moving them would hand over objects
  // that are not yet constructed.
  Main_Screen_Registration registered{screen};
  Lan_Link link;
  Lan_Peer peer{screen, link};
};

// ---- The message table ---------------------------------------------------------------------

TEST_F(Lan_Messages_Test, EachCodeBuildsItsTextFromTheArgumentAndTheScreen) {
  // `state` prepares the screen or the globals before the text is built. An empty `expected` means
  // that the code gives no message for that role.
  struct Case {
    Byte code;
    QString text;
    Lan_Role role;
    std::function<void(Recording_Screen&)> state;
    QString expected;
  };
  const auto none = [](Recording_Screen&) {};
  const auto heights = [](Recording_Screen& s) {
    s.C(u"txtIH").text = QStringLiteral("1.50");
    s.C(u"txtFH").text = QStringLiteral("1.60");
  };
  const Lan_Role mi = Lan_Role::Measure_Instrument, mp = Lan_Role::Measure_Prism;
  // The argument is put in as it stands between the name and a closing comma, so its own commas
  // make fields. For code 9, "L," + "3,4,255,1," + "," gives "L,3,4,255,1,,". For code 11 the
  // argument begins with a comma, which leaves the first field empty, and the two heights follow:
  // "KK,,123.4500,90.1530,12.346,1.50,1.60,". Codes 4 and 5 take the height from the screen and
  // ignore the argument, and code 13 ends without a comma.
  const std::vector<Case> cases = {
      {0, {}, mi, none, "S,"},
      {1, {}, mi, none, "E,"},
      {1, "4", mi, none, "E,4,"},
      {2, " P1", mi, none, "I, P1,"},
      {3, "BS", mi, none, "B,BS,"},
      {4, "ignored", mi, heights, "IH,1.50,"},
      {5, "ignored", mi, heights, "FH,1.60,"},
      {6, "10", mi, none, "FN,10,"},
      {15, "11", mi, none, "FN,11,"},
      {7, "9", mi, [](Recording_Screen& s) { s.C(u"CobTSSet").index = 2; }, "H,2,"},
      {8, {}, mi, [](Recording_Screen& s) { s.C(u"CheckTrv").value = 1; }, "LC,1,"},
      {9, "3,4,255,1,", mi, none, "L,3,4,255,1,,"},
      {10, ",0.0020,90.0000,", mi, heights, "KB,,0.0020,90.0000,,1.50,1.60,"},
      {11, ",123.4500,90.1530,12.346", mi, heights, "KK,,123.4500,90.1530,12.346,1.50,1.60,"},
      {12, ",1.0000,90.0000,5.000", mi, heights, "KT,,1.0000,90.0000,5.000,1.50,1.60,"},
      {18, ",1,2,3", mi, heights, "OA,,1,2,3,1.50,1.60,"},
      {19, ",4,5,6", mi, heights, "OB,,4,5,6,1.50,1.60,"},
      {13, {}, mi, [](Recording_Screen&) { WorkMode = ModeExtensionOffset; }, "P,5"},
      {14, {}, mi, [](Recording_Screen& s) { s.C(u"txtTen").text = "7"; }, "T,7,"},
      {14, {}, mi, [](Recording_Screen& s) { WorkMode = ModeFieldBook; s.C(u"txtTen").text = "8"; }, "T,8,"},
      {14, {}, mi, [](Recording_Screen& s) { WorkMode = ModeStake; s.C(u"txtTen").text = "7"; }, "T,,"},
      {16, {}, mi, [](Recording_Screen& s) { s.C(u"ChkMirror").value = 1; }, "KM,1,"},
      {17, {}, mi, none, "KS,0,"},
      {20, "N1", mi,
       [](Recording_Screen&) {
         // These are globals that the loop does not put back, so a later case that reads the
         // current point would see them. The values 1.5 and -2.25 are exact in binary, and the
         // whole number 10 is expected without a decimal point.
         CurPointX = 1.5;
         CurPointY = -2.25;
         CurPointH = 10;
         CurrentMemo = QStringLiteral("杭");
       },
       "ZT,0,N1,1.5,-2.25,10,杭,"},
      {21, {}, mp, none, "SK,"},
      {21, {}, mi, none, ""},
      {23, {}, mp, none, "SB,"},
      {23, {}, Lan_Role::Display_Instrument, none, ""},
      {22, "x", mp, none, ""},
      {24, "/site/W.kvt", mi, none, "A,/site/W.kvt,"},
      {25, "a", mi, none, "LI,a,"},
      {26, "b", mi, none, "LL,b,"},
      {27, "3,5", mi, none, "CC,3,5,"},
      {28, "K1,B1,1.5,1.6,P9,", mi, none, "AA,K1,B1,1.5,1.6,P9,,"},
      {30, {}, mi, none, "TA,"},
      {31, "12.3456", mi, none, "T1,12.3456,"},
      {32, "90.0000", mi, none, "T2,90.0000,"},
      {33, "15.000", mi, none, "T3,15.000,"},
      {29, "x", mi, none, ""},
      {99, "x", mi, none, ""},
  };
  for (const Case& c : cases) {
    Recording_Screen s;
    // The mode is set back before `state` runs, because some cases change it. Without this the
    // case after the stake one would be built in stake mode, where the point name is left out
    // ("T,,").
    WorkMode = ModeRadial;
    c.state(s);
    EXPECT_EQ(Build_Lan_Message(c.code, c.text, c.role, s), c.expected) << "code " << int(c.code);
  }
}

// A comma separates the fields of a message, so a number written with a decimal comma would break
// it: 1234,5678 would arrive as the two fields 1234 and 5678, and the fields after it would move
// one place on.
TEST_F(Lan_Messages_Test, NumbersTravelWithAPointWhateverTheLocale) {
  // A default-constructed QLocale is a copy of the current default, taken here before the default
  // is replaced.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  CurPointX = 1234.5678;
  CurPointY = -0.125;
  CurPointH = 3;
  CurrentMemo.clear();
  EXPECT_EQ(Build_Lan_Message(20, QStringLiteral("A"), Lan_Role::Measure_Prism, screen),
            QStringLiteral("ZT,0,A,1234.5678,-0.125,3,,"));
  // The default locale belongs to the whole process. The check above is an EXPECT, which goes on
  // after a failure, so this line is reached and later tests do not run with the German locale.
  QLocale::setDefault(saved);
}

// The recording screen notes the send routine with its code and argument, so nothing goes through
// the link here. An empty field keeps its place: with no text in txtFH the argument is
// "K1,B1,1.5,,P9,", and the receiver can still tell the heights from the point name.
TEST_F(Lan_Messages_Test, SetupMessageCarriesTheFiveTrimmedFields) {
  screen.C(u"txtKikai").text = QStringLiteral(" K1 ");
  screen.C(u"txtBs").text = QStringLiteral("B1");
  screen.C(u"txtIH").text = QStringLiteral("1.5");
  screen.C(u"txtFH").text = QString();
  screen.C(u"txtTen").text = QStringLiteral("P9 ");
  Send_Lan_Setup(screen);
  Recording_Screen empty;
  Send_Lan_Setup(empty);
  ASSERT_EQ(screen.routine_calls, QStringList{"Send_Lan_Message 28 K1,B1,1.5,,P9,"});
  ASSERT_EQ(empty.routine_calls, QStringList{"Send_Lan_Message 28 ,,,,,"});
  // Five empty fields give five commas. The builder adds one after the name and one at the end,
  // which makes seven.
  EXPECT_EQ(Build_Lan_Message(28, QStringLiteral(",,,,,"), Lan_Role::Measure_Instrument, empty),
            QStringLiteral("AA,,,,,,,"));
}

TEST_F(Lan_Messages_Test, DisplayOnlyCopyLocksItsMeasuringKeys) {
  struct Case {
    Byte enabled, measure_side;
    QString register_caption;
    bool f5_f6_enabled, f7_enabled;
  };
  // The caption of CmdTourokuTs decides whether F7 is locked on a display-only copy: under
  // "測定(F7)" the key measures and is locked, under "登録(F7)" it registers and stays usable. With
  // the link off, or on the measuring side, the three keys stay enabled.
  const std::vector<Case> cases = {
      {1, 0, "測定(F7)", false, false},
      {1, 0, "登録(F7)", false, true},
      {1, 1, "測定(F7)", true, true},
      {0, 0, "測定(F7)", true, true},
  };
  for (const Case& c : cases) {
    Recording_Screen s;
    LanEnabled = c.enabled;
    LanMeasureSide = c.measure_side;
    s.C(u"CmdTourokuTs").text = c.register_caption;
    Disable_Lan_Display_Buttons(s);
    EXPECT_EQ(s.C(u"cmdTouroku").enabled, c.f5_f6_enabled);
    EXPECT_EQ(s.C(u"cmdSetuzoku").enabled, c.f5_f6_enabled);
    EXPECT_EQ(s.C(u"CmdTourokuTs").enabled, c.f7_enabled) << c.register_caption.toStdString();
  }
}

// ---- The check of received messages --------------------------------------------------------

TEST_F(Lan_Messages_Test, ReceivedMessagesAreCheckedByRoleCountRangeAndText) {
  const Lan_Role mi = Lan_Role::Measure_Instrument, mp = Lan_Role::Measure_Prism,
                 di = Lan_Role::Display_Instrument, dp = Lan_Role::Display_Prism;
  struct Case {
    QString message;
    Lan_Role role;
    bool ok;
  };
  // Several limits are tested from both sides: mode 66 passes and 67 does not, and 260 path
  // characters pass where 261 do not. A path may hold commas, so its pieces are counted together:
  // 130 + 1 + 129 = 260 is taken, 130 + 1 + 130 = 261 is refused. In "KK,,1,0,90.0,..." a decimal
  // comma adds a field, and the message is refused.
  const std::vector<Case> cases = {
      {"I,P1,", dp, true},
      {" I , P1,", dp, true},
      {"I,P1", dp, true},
      {"I", dp, false},                      // no field separator
      {"I,", dp, true},
      {"I,P1,x", dp, false},                 // a field the name does not read
      {"I," + QString(65, 'A') + ",", dp, false},
      {"I,a\tb,", dp, false},                // control character
      {"I,a\x7f" "b,", dp, false},
      {"ZZ,", dp, false},                    // unknown name
      {"i,P1,", dp, false},
      {"I,P1,", mi, false},                  // a measuring copy takes acknowledgements only
      {"OK,", mi, true},
      {"OK,", dp, true},
      {"OK,x", mi, false},
      {"SK,", di, true},
      {"SK,", dp, false},
      {"SB,", di, true},
      {"KK,,1.0,90.0,12.3,1.5,1.6,", mp, true},
      {"KK,,1.0,90.0,12.3,1.5,1.6,", dp, true},
      {"KK,,1.0,90.0,12.3,1.5,1.6,", di, false},
      {"KK,,1.0,90.0,12.3,", mp, true},
      {"KK,,1.0,90.0,12.3,", dp, false},    // a display-only copy reads the heights too
      {"KB,,0.0020,90.0000,,1.5,1.6,", dp, true},
      {"KK,,1.0,90.0,1e3,1.5,1.6,", dp, false},
      {"KK,,1,0,90.0,12.3,1.5,1.6,", dp, false},
      {"KK,x,1.0,90.0,12.3,1.5,1.6,", dp, false},
      {"P,5", dp, true},
      {"P,5,", dp, true},
      {"P,66", dp, true},
      {"P,0", dp, false},
      {"P,67", dp, false},
      {"P,4", dp, false},                    // a separator of the mode list
      {"P,5.5", dp, false},
      {"P,", dp, false},
      {"H,2,", dp, true},
      {"H,-1,", dp, false},
      {"LC,1,", dp, true},
      {"LC,2,", dp, false},
      {"KS,x,", dp, false},
      {"CC,3,5,", dp, true},
      {"CC,3,256,", dp, false},
      {"L,1,2,255,1,,", dp, true},
      {"L,1,-2,255,1,,", dp, true},
      {"L,1,2,255,256,,", dp, false},
      {"L,1,40000,255,1,,", dp, false},
      {"L,1,2,", dp, false},
      {"AA,K1,B1,1.5,1.6,P9,,", dp, true},
      {"AA,K1,B1,1.5,", dp, false},
      {"ZT,0,N1,1.5,-2.25,10,m,", di, true},
      {"ZT,0,,1.5,-2.25,10,m,", di, false},
      {"ZT,0,N1,x,-2.25,10,m,", di, false},
      {"ZT,0,N1,1.5,-2.25,,m,", di, false},
      {"ZT,0,N1,1.5,-2.25,10,m,x,", di, false},
      {"ZT,0,N1,1.5,-2.25,10," + QString(256, 'm') + ",", di, false},
      {"A,/a,b/c.kvt,", dp, true},
      {"A," + QString(300, 'p') + ",", dp, false},
      // A path travels with up to 260 characters, not one more.
      {"A," + QString(260, 'p') + ",", dp, true},
      {"A," + QString(261, 'p') + ",", dp, false},
      {"A," + QString(130, 'p') + "," + QString(129, 'p') + ",", dp, true},   // a comma in the path counts
      {"A," + QString(130, 'p') + "," + QString(130, 'p') + ",", dp, false},
      {"LI," + QString(260, 'p') + ",", dp, true},
      {"LI," + QString(261, 'p') + ",", dp, false},
      {"LL," + QString(260, 'p') + ",", dp, true},
      {"LL," + QString(261, 'p') + ",", dp, false},
      {"T,,", dp, true},
      {"S,", dp, true},
      {"S,x", dp, false},
      {"E,", dp, true},
      {"E,4,", dp, true},                    // the reason of the partner's time-out
      {"E,2", di, true},
      {"E,6,", dp, true},                    // the partner's instrument unplugged
      {"E,7,", dp, true},                    // its reply refused
      {"E,8,", dp, false},
      {"E,0,", dp, false},
      {"E,x,", dp, false},
      {"E,4,x", dp, false},
      {"E,4,", mi, false},
      {"I," + QString(5000, 'A'), dp, false},
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so that a reason left by an earlier refusal cannot pass for this
    // one. The check has to give a reason when it refuses and leave the text empty when it
    // accepts.
    QString why;
    EXPECT_EQ(Check_Lan_Message(c.message, c.role, &why), c.ok) << c.message.left(40).toStdString();
    EXPECT_EQ(why.isEmpty(), c.ok) << c.message.left(40).toStdString();
  }
}

// ---- What a received message does ------------------------------------------------------------

TEST_F(Lan_Messages_Test, ReceivedFieldMessagesFillTheFieldsAndRunTheirEnterLogic) {
  struct Case {
    QString message;
    Integer mode;
    std::vector<std::pair<const char16_t*, QString>> fields;
    std::vector<Double> enter_codes;
  };
  // Spaces around the message name are ignored but those in the field are kept, so " I , P1,"
  // fills txtKikai with " P1". In stake mode the point name goes to txtSuihei with Enter code 3
  // instead of txtTen with code 8. The heights are filled in without an Enter code.
  const std::vector<Case> cases = {
      {" I , P1,", ModeRadial, {{u"txtKikai", " P1"}}, {1}},
      {"B,BS,", ModeRadial, {{u"txtBs", "BS"}}, {2}},
      {"IH,1.5,", ModeRadial, {{u"txtIH", "1.5"}}, {}},
      {"FH,1.6,", ModeRadial, {{u"txtFH", "1.6"}}, {}},
      {"FN,10,", ModeRadial, {{u"txtTen", "10"}}, {8}},
      {"FN,10,", ModeStake, {{u"txtSuihei", "10"}, {u"txtTen", ""}}, {3}},
      {"T1,12.3456,", ModeRadial, {{u"txtSuihei", "12.3456"}}, {3}},
      {"T2,90.0000,", ModeRadial, {{u"txtVerti", "90.0000"}}, {4}},
      {"T3,15.000,", ModeRadial, {{u"txtKyori", "15.000"}}, {5}},
      {"AA,K1,B1,1.5,1.6,P9,,", ModeRadial,
       {{u"txtKikai", "K1"}, {u"txtBs", "B1"}, {u"txtIH", "1.5"}, {u"txtFH", "1.6"}, {u"txtTen", "P9"}},
       {1, 2, 8}},
      {"AA,K1,B1,1.5,1.6,S9,,", ModeStake, {{u"txtSuihei", "S9"}, {u"txtTen", ""}}, {1, 2, 3}},
      // No name: the name field is emptied and its Enter logic does not run.
      {"AA,K1,B1,1.5,1.6,,,", ModeStake, {{u"txtSuihei", ""}}, {1, 2}},
      {"AA,K1,B1,1.5,1.6,,,", ModeRadial, {{u"txtTen", ""}}, {1, 2}},
      {"E,", ModeRadial, {}, {}},
      {"DE,", ModeRadial, {}, {}},
  };
  for (const Case& c : cases) {
    // Each message gets a new screen and peer, so text and recorded calls left by one message
    // cannot satisfy the checks of the next. The link is shared, and its role is therefore set
    // again for each case.
    Recording_Screen s;
    Main_Screen_Registration on(s);
    Lan_Peer p(s, link);
    link.Set_Role(Lan_Role::Display_Prism);
    WorkMode = c.mode;
    p.Dispatch_Lan_Message(c.message);
    for (const auto& [name, text] : c.fields) EXPECT_EQ(s.C(name).text, text) << c.message.toStdString();
    std::vector<Double> codes;
    // The first value of a recorded call is the field's Enter code. Collecting the codes in call
    // order also checks the sequence: a setup message runs 1, 2 and then the point name's code.
    for (const Plan_Call& call : s.Calls_Named(QStringLiteral("Process_Field_Enter"))) codes.push_back(call.values[0]);
    EXPECT_EQ(codes, c.enter_codes) << c.message.toStdString();
  }
}

TEST_F(Lan_Messages_Test, ReceivedControlAndKeyMessagesActOnTheScreen) {
  Lan_Peer& p = Peer_As(Lan_Role::Display_Instrument);
  // The list needs entries for the index to be checked against. With four of them index 2 is
  // accepted, while 9 lies past the end and leaves the earlier choice in place.
  screen.C(u"CobTSSet").items = QStringList{"a", "b", "c", "d"};
  p.Dispatch_Lan_Message(QStringLiteral("H,2,"));
  EXPECT_EQ(screen.C(u"CobTSSet").index, 2);
  p.Dispatch_Lan_Message(QStringLiteral("H,9,"));   // an entry the list does not have
  EXPECT_EQ(screen.C(u"CobTSSet").index, 2);
  p.Dispatch_Lan_Message(QStringLiteral("LC,1,"));
  p.Dispatch_Lan_Message(QStringLiteral("KM,1,"));
  p.Dispatch_Lan_Message(QStringLiteral("KS,1,"));
  EXPECT_EQ(screen.C(u"CheckTrv").value, 1);
  EXPECT_EQ(screen.C(u"ChkMirror").value, 1);
  EXPECT_EQ(screen.C(u"ChkSyousai").value, 1);
  p.Dispatch_Lan_Message(QStringLiteral("CC,3,5,"));
  EXPECT_EQ(DistReadingsTaken, 3);
  EXPECT_EQ(DistReadingCount, 5);
  // Modes are counted from 1 in the message and list entries from 0, so mode 5 selects index 4.
  p.Dispatch_Lan_Message(QStringLiteral("P,5"));
  EXPECT_EQ(screen.C(u"Combo1").index, 4);

  WorkMode = ModeRadial;
  p.Dispatch_Lan_Message(QStringLiteral("T,7,"));
  EXPECT_EQ(screen.C(u"txtTen").text, QStringLiteral("7"));
  // In stake mode the name in a T message is not put into txtTen, which keeps the "7" of the
  // message before, but the register key is still pressed. That is why CmdTourokuTs_Click is
  // expected twice, ahead of the one cmdTouroku_Click from SK.
  WorkMode = ModeStake;
  p.Dispatch_Lan_Message(QStringLiteral("T,8,"));
  EXPECT_EQ(screen.C(u"txtTen").text, QStringLiteral("7"));
  p.Dispatch_Lan_Message(QStringLiteral("SK,"));
  EXPECT_EQ(screen.routine_calls, (QStringList{"CmdTourokuTs_Click", "CmdTourokuTs_Click", "cmdTouroku_Click"}));
}

TEST_F(Lan_Messages_Test, RelayedReadingsGoToTheMeasurementHandlerWithTheirPhase) {
  struct Case {
    QString name;
    Byte phase, action;
  };
  // The message name alone sets what the reading is for. KT is the one that sets the reply action;
  // the others set a phase and leave the action at 0.
  for (const Case& c : std::vector<Case>{{"KK", 2, 0}, {"KT", 0, 1}, {"OA", 4, 0}, {"OB", 5, 0}}) {
    Recording_Screen s;
    Main_Screen_Registration on(s);
    Lan_Peer p(s, link);
    link.Set_Role(Lan_Role::Display_Prism);
    s.timer.enabled = true;
    WorkMode = ModeRadial;
    // The value 9 is none of the expected ones, so the checks below pass only if the message sets
    // both variables, also where the expected value is 0.
    TsMeasurePhase = 9;
    ReplyAction = 9;
    p.Dispatch_Lan_Message(c.name + QStringLiteral(",,123.4500,90.1530,12.346,1.50,1.60,"));
    ASSERT_EQ(s.measurements.size(), 1u) << c.name.toStdString();
    EXPECT_EQ(s.measurements[0], (std::array<QString, 3>{"123.4500", "90.1530", "12.346"}));
    EXPECT_EQ(TsMeasurePhase, c.phase) << c.name.toStdString();
    EXPECT_EQ(ReplyAction, c.action) << c.name.toStdString();
    EXPECT_EQ(s.C(u"txtIH").text, QStringLiteral("1.50"));
    EXPECT_EQ(s.C(u"txtFH").text, QStringLiteral("1.60"));
    EXPECT_FALSE(s.timer.enabled);
  }
  // At the prism a measuring copy keeps its own heights.
  link.Set_Role(Lan_Role::Measure_Prism);
  // This relay ends after the distance and carries no heights, a form that is accepted at a
  // measuring prism but refused by a display-only copy. The 1.40 typed here must survive it, and a
  // reading that arrives in stake mode sets StakeActive, which SetUp had cleared.
  screen.C(u"txtIH").text = QStringLiteral("1.40");
  WorkMode = ModeStake;
  peer.Dispatch_Lan_Message(QStringLiteral("KK,,1.0,90.0,5.0,"));
  EXPECT_EQ(screen.C(u"txtIH").text, QStringLiteral("1.40"));
  EXPECT_EQ(StakeActive, 1);
  EXPECT_EQ(screen.measurements.size(), 1u);
}

TEST_F(Lan_Messages_Test, RelayedRegistrationRegistersThePointWithoutTouchingTheHeights) {
  // The point list is global. The count of 1 and the look at index 1 hold only if the list was
  // empty before the message.
  Clear_Point_List();
  Lan_Peer& p = Peer_As(Lan_Role::Display_Instrument);
  screen.C(u"txtIH").text = QStringLiteral("1.40");
  p.Dispatch_Lan_Message(QStringLiteral("ZT,0,N1,1.5,-2.25,10,杭,"));
  ASSERT_EQ(PointCount, 1);
  EXPECT_EQ(PointName[1].trimmed(), QStringLiteral("N1"));
  EXPECT_DOUBLE_EQ(PointX[1], 1.5);
  EXPECT_DOUBLE_EQ(PointY[1], -2.25);
  EXPECT_EQ(screen.C(u"txtIH").text, QStringLiteral("1.40"));
  EXPECT_TRUE(screen.measurements.empty());
}

TEST_F(Lan_Messages_Test, ReceivedLineIsAddedAndDrawnOrRefusedWhenItsEndsAreUnknown) {
  std::vector<std::vector<Long>> added;
  Long answer = 5;
  Services().Add_Cad_Line.Install([&](Integer kind, Long from, Long to, Long colour, Integer style, Double r,
                                      Double a1, Double a2) -> Integer {
    added.push_back({kind, from, to, colour, style, Long(r), Long(a1), Long(a2)});
    return Integer(answer);
  });
  Lan_Peer& p = Peer_As(Lan_Role::Display_Prism);
  p.Dispatch_Lan_Message(QStringLiteral("L,3,-4,255,2,,"));
  ASSERT_EQ(added.size(), 1u);
  // The leading 1 is the kind of line. The message supplies 3, -4, 255 and 2 as ends, colour and
  // style, and radius and angles are passed as 0 for a straight line.
  EXPECT_EQ(added[0], (std::vector<Long>{1, 3, -4, 255, 2, 0, 0, 0}));
  ASSERT_EQ(screen.Calls_Named(QStringLiteral("Draw_Plan")).size(), 1u);
  EXPECT_EQ(screen.Calls_Named(QStringLiteral("Draw_Plan"))[0].values, std::vector<Double>{-1});
  EXPECT_TRUE(messages.boxes.empty()) << messages.Texts().join(u'|').toStdString();
  // Ends that name no point of this site: refused in words, and the
  // connection it came on is closed.
  answer = 0;
  p.Dispatch_Lan_Message(QStringLiteral("L,3,99,255,2,,"));
  // The count is still 1 from the first line, so the refused one caused no redraw.
  EXPECT_EQ(screen.Calls_Named(QStringLiteral("Draw_Plan")).size(), 1u);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text,
            LanRefusedText + QStringLiteral("\n受信: L,3,99,255,2,,\nこの現場にない点を指しています"));
}

TEST_F(Lan_Messages_Test, MalformedMessagesDoNothing) {
  Lan_Peer& p = Peer_As(Lan_Role::Display_Prism);
  // Each text fails for its own reason, among them a missing separator, an extra field, a relay
  // without heights, a control character and a request meant for the copy at the instrument. Had
  // "P,4" been accepted, Combo1 would stand at 3 instead of -1.
  for (const char* m : {"I", "I,P1,x", "KK,,1.0,90.0,12.3,", "P,4", "ZZ,1,", "T,\x01,", "SK,"})
    p.Dispatch_Lan_Message(QString::fromLatin1(m));
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_TRUE(screen.routine_calls.isEmpty());
  EXPECT_TRUE(screen.measurements.empty());
  EXPECT_TRUE(screen.C(u"txtKikai").text.isEmpty());
  EXPECT_EQ(screen.C(u"Combo1").index, -1);
}

TEST_F(Lan_Messages_Test, NothingIsDispatchedWhileTheLinkIsOff) {
  LanEnabled = 0;
  Peer_As(Lan_Role::Display_Prism).Dispatch_Lan_Message(QStringLiteral("I,P1,"));
  EXPECT_TRUE(screen.C(u"txtKikai").text.isEmpty());
}

// The questions a received message raises are the user's: shown and
// answered as when the key was pressed here, with the link holding back what
// comes while a box is open.
TEST_F(Lan_Messages_Test, QuestionsAReceivedMessageRaisesAreShownToTheUser) {
  // Answers as a user would and notes at each box whether the link was holding back further
  // messages at that moment. The hold ends with the dispatch, so it can be seen only from inside
  // the box.
  struct User final : Message_Service {
    Lan_Link& link;
    std::deque<int> answers;
    QStringList texts;
    std::vector<bool> held;
    explicit User(Lan_Link& l) : link(l) {}
    int Box(const QString& text, int, const QString&) override {
      texts << text;
      held.push_back(link.Dispatch_Held());
      // There must be an answer queued for each box, since front() on an empty deque is undefined.
      // Input takes none from the queue, so two answers serve the three questions below.
      const int a = answers.front();
      answers.pop_front();
      return a;
    }
    std::optional<QString> Input(const QString&, const QString&, const QString& proposed) override {
      held.push_back(link.Dispatch_Held());
      // The added mark shows that the text handed back is what the user entered and not the
      // proposal passed through unchanged.
      return proposed + QStringLiteral("!");
    }
    void Set_Pointer(bool) override {}
  } user(link);
  user.answers = {AnsYes, AnsCancel};
  std::vector<int> answers;
  std::optional<QString> typed;
  // A "TA," message runs this service, so the three questions are asked from within the dispatch,
  // where the hold has to be in force.
  Services().Save_Kvt_From_Grid.Install([&] {
    answers.push_back(Ask_Message(QStringLiteral("野帳(KVT)を保存しますか。"), MsgYesNo));
    answers.push_back(Ask_Message(QStringLiteral("?"), MsgYesNoCancel));
    typed = Messages().Input(QStringLiteral("IH"), QString(), QStringLiteral("1.5"));
  });
  Set_Message_Service(&user);
  Peer_As(Lan_Role::Display_Prism).Dispatch_Lan_Message(QStringLiteral("TA,"));
  // The fixture's messages are put back before `user` goes out of scope, so that the installed
  // service does not point to a destroyed object.
  Set_Message_Service(&messages);
  EXPECT_EQ(answers, (std::vector<int>{AnsYes, AnsCancel}));
  EXPECT_EQ(typed, QStringLiteral("1.5!"));
  EXPECT_EQ(user.texts, (QStringList{QStringLiteral("野帳(KVT)を保存しますか。"), QStringLiteral("?")}));
  EXPECT_EQ(user.held, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(link.Dispatch_Held());
}

// ---- The role filters of sending ---------------------------------------------------------------

// A partner on the loopback address that takes every connection and keeps
// the bytes it was sent.
class Wire_Partner {
 public:
  Wire_Partner() { server_.listen(QHostAddress::LocalHost, 0); }
  quint16 Port() const { return server_.serverPort(); }
  // Both ends of the connection live on this thread, so the event loop has to run here for the
  // partner to accept and read. Twenty passes leave room for data that comes some passes after its
  // connection. The buffer is emptied on return, so a call gives just what came since the one
  // before.
  QByteArray Received() {
    for (int i = 0; i < 20; ++i) {
      QCoreApplication::processEvents();
      while (QTcpSocket* s = server_.nextPendingConnection()) sockets_.push_back(s);
      for (QTcpSocket* s : sockets_) bytes_ += s->readAll();
    }
    const QByteArray out = bytes_;
    bytes_.clear();
    return out;
  }

 private:
  QTcpServer server_;
  // The sockets are children of `server_`, which deletes them when it is destroyed. These pointers
  // own nothing and must not be deleted here.
  std::vector<QTcpSocket*> sockets_;
  QByteArray bytes_;
};

TEST_F(Lan_Messages_Test, SendingSetsOneDistanceReadingAndStopsAtTheRoleFilters) {
  struct Case {
    Lan_Role role;
    Byte code;
    Integer mode;
    Byte busy;
    QByteArray wire;
  };
  const Lan_Role mi = Lan_Role::Measure_Instrument, mp = Lan_Role::Measure_Prism,
                 dp = Lan_Role::Display_Prism;
  // An empty `wire` means that nothing may reach the partner. The same code 2 is sent or stopped
  // depending on role, mode and the busy flag, so a case differs from the first one by the
  // condition it tests.
  const std::vector<Case> cases = {
      {mi, 2, ModeRadial, 0, "I,P1,\x01"},
      {mi, 2, ModeResectionCircles, 0, ""},
      {mi, 2, ModeRadial, 1, ""},
      {dp, 2, ModeRadial, 0, ""},
      {mp, 11, ModeRadial, 0, ""},       // the prism never relays
      {mp, 2, ModeRadial, 0, "I,P1,\x01"},
      {mp, 21, ModeRadial, 0, "SK,\x01"},
      {mi, 21, ModeRadial, 0, ""},       // builds nothing away from the prism
      {mi, 22, ModeRadial, 0, ""},
  };
  Wire_Partner partner;
  for (const Case& c : cases) {
    link.Set_Role(c.role);
    link.Set_Port(partner.Port());
    WorkMode = c.mode;
    MainFormBusy = c.busy;
    // Set to 3 so that the fall to 1 can be seen. It is expected also where a filter stops the
    // message, so the count is changed before or apart from the filters.
    DistReadingCount = 3;
    peer.Send_Lan_Message(c.code, QStringLiteral("P1"));
    EXPECT_EQ(DistReadingCount, 1);
    EXPECT_EQ(partner.Received(), c.wire) << int(c.role) << " code " << int(c.code);
    // A request from the prism keeps its connection open for the relay. Closing it here keeps that
    // waiting state out of the next case, which then connects afresh.
    link.Close_Lan_Link();
  }
  // Neither SetUp nor TearDown touches this flag, so the test clears it itself; left at 1 it would
  // stop messages in later tests.
  MainFormBusy = 0;
  LanEnabled = 0;
  DistReadingCount = 3;
  // With the link switched off the call returns before it changes anything, so the count stays at
  // 3 here.
  peer.Send_Lan_Message(2, QStringLiteral("P1"));
  EXPECT_EQ(DistReadingCount, 3);
}

}  // namespace
}  // namespace brolvex
