// The measuring keys F5, F6, F7 and F8 of the observation screen, one table
// per key with a row per work mode: what each mode's branch calls of the
// later subsystems (recorded through their services rows), the state it
// leaves and the captions that carry state. The instrument rows run with the
// "no online link" model, so no port is opened.
#include <QAbstractButton>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

#include "../instruments/Link_Test_Support.h"
#include "../observation/test_support.h"
#include "core/PointList.h"
#include "core/SiteFiles.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "geodesy/CogoState.h"
#include "geodesy/GpsState.h"
#include "geodesy/frmGPS.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Receive.h"
#include "measurement/Key_Map.h"
#include "measurement/Measure_State.h"
#include "plan/PlanState.h"

namespace brolvex::obs_test {
namespace {

// Runs the key handlers and the reply assembler against tables of cases, one freshly opened screen
// per row. A row's before step seeds globals and controls, the handler runs once, and the check
// step reads back globals, captions and messages. The three installed services only record their
// calls, and the F5, F6 and F7 tables compare that record with the row. Mode, link and selection
// state is global and outlives a screen, so the loops call TearDown and SetUp by hand after each
// row.
class Key_Tables : public Screen_Test {
 protected:
  // The base part comes first. Services are emptied before the recorders go in, so of the services
  // installed here just these three can answer. The globals are then put at values that rows count
  // on without saying so: a row that expects ReplyAction 0, for example, relies on the 0 written
  // here.
  void SetUp() override {
    Screen_Test::SetUp();
    Uninstall_All_Services();
    test::Reset_Link_State();
    // The model the rows start from. A row about another model overrides it in its before step,
    // which runs after this, as the own-key row does with 20.
    TsModel = 23;
    BacksightDone = 0;
    ReplyAction = 0;
    TsMeasurePhase = 0;
    StakeActive = 0;
    BatterUseRtk = 0;
    SelectedCount = 0;
    GpsRegisterRequest = 0;
    GpsTargetSet = 0;
    PickTargetField = 0;
    CheckIhEntered = 0;
    BsZeroSet = 0;
    KvtFilePath = QStringLiteral("/site/obs1");
    auto& t = Services();
    // The recorders write into this fixture's calls list as a name followed by its arguments, so
    // points 1 and 2 give "Add_Length_Label 1 2". They hold a pointer to the fixture and must not
    // stay installed after it is gone, which is why TearDown removes them.
    t.Save_Stake_Setup.Install([this](const QString& f) { calls << QStringLiteral("Save_Stake_Setup ") + f; });
    t.Draw_Rosen_Plan.Install([this](Screen_Plan&, int f) { calls << QStringLiteral("Draw_Rosen_Plan %1").arg(f); });
    t.Add_Length_Label.Install([this](Long a, Long b) { calls << QStringLiteral("Add_Length_Label %1 %2").arg(a).arg(b); });
  }
  // Undoes SetUp with the base class last, so the GPS panel is unloaded before the base cleans up.
  // It also runs after rows that never showed the panel. After a loop, the last manual SetUp is
  // matched by the TearDown that gtest itself calls.
  void TearDown() override {
    Unload_frmGPS();
    Uninstall_All_Services();
    test::Reset_Link_State();
    Screen_Test::TearDown();
  }
  // The screen in a mode without its layout: the key's branch on the
  // screen's controls as they stand.
  frmMain& Screen_In(Integer mode) {
    // Opens in coordinate input and then writes WorkMode directly, so the handler branches on the
    // new mode while captions and enabled states remain those of coordinate input. A row whose
    // branch depends on a caption therefore sets that caption itself.
    frmMain& s = Open(ModeCoordInput);
    WorkMode = mode;
    return s;
  }
  static void Set(frmMain& s, const char* name, const QString& text) { s.Ctl<QLineEdit>(name)->setText(text); }
  static bool Enabled(frmMain& s, const char* name) { return s.Ctl<QWidget>(name)->isEnabled(); }

  // Neither SetUp nor TearDown empties this list, so the F5, F6 and F7 loops clear it before each
  // row. Without that, one row's calls would count against the next.
  QStringList calls;
};

// An empty before or check is skipped by the loops. An empty calls list is still a claim where the
// loop compares it: none of the three recorded services may have been called.
struct Key_Row {
  const char* what;
  Integer mode;
  std::function<void(frmMain&)> before;
  QStringList calls;                    // services called, in order
  std::function<void(frmMain&)> check;  // the state left (may be empty)
};

// ---- F5 -----------------------------------------------------------------------------------

TEST_F(Key_Tables, MeasureKeyF5ByMode) {
  // Shared by several rows. Their checks capture it by reference, which holds because the table is
  // both built and run inside this test.
  const QString bs_first = QStringLiteral("ＢＳ観測を実行してください。");
  const std::vector<Key_Row> rows = {
      {"radial without backsight: a shot is asked for showing, refused until the backsight", ModeRadial, {}, {},
       [&](frmMain&) {
         // SetUp left 0 here, so the 2 shows that the request was noted although the shot itself
         // was refused with the backsight message.
         EXPECT_EQ(ReplyAction, 2);
         EXPECT_TRUE(messages_.Texts().contains(bs_first));
       }},
      {"own-key model in radial: the key only disables itself", ModeRadial,
       [](frmMain& s) {
         TsModel = 20;
         // The link is only flagged as standing and no port is opened. The key is enabled first so
         // that its disabling can be seen, and the check also wants no request and no message,
         // which separates this branch from an ordinary shot.
         InstrumentOnline = 1;   // the link stands
         s.Ctl<QWidget>("cmdTouroku")->setEnabled(true);
       },
       {},
       [&](frmMain& s) {
         EXPECT_FALSE(Enabled(s, "cmdTouroku"));
         EXPECT_EQ(TsRequestState, 0);
         EXPECT_TRUE(messages_.Texts().isEmpty());
       }},
      {"field book: the same request path", ModeFieldBook, {}, {},
       [&](frmMain&) { EXPECT_TRUE(messages_.Texts().contains(bs_first)); }},
      {"stake-out shot without backsight", ModeStake, {}, {},
       [&](frmMain&) {
         EXPECT_EQ(ReplyAction, 2);
         EXPECT_TRUE(messages_.Texts().contains(bs_first));
       }},
      {"batter boards by RTK: nothing but the peer notice", ModeBatter, [](frmMain&) { BatterUseRtk = 1; }, {},
       [&](frmMain&) {
         EXPECT_EQ(ReplyAction, 0);
         EXPECT_TRUE(messages_.Texts().isEmpty());
       }},
      {"resection without a link: nothing", ModeResectionCircles, {}, {},
       [](frmMain&) { EXPECT_EQ(TsMeasurePhase, 0); }},
      {"boundary without a link: nothing", ModeBoundary, {}, {}, [](frmMain&) { EXPECT_EQ(TsMeasurePhase, 0); }},
      {"distance and direction: a length label between the two points", ModeDistanceDirection,
       [](frmMain&) {
         // These are indices into the point list, which this row leaves unfilled: the recorder
         // just notes the two numbers in the order they are passed.
         StationIndex = 1;
         BacksightIndex = 2;
       },
       {QStringLiteral("Add_Length_Label 1 2")}, {}},
      {"single element without a section name", ModeRosenStraight, [](frmMain& s) { Set(s, "txtdh", QStringLiteral(" ")); },
       {},
       [&](frmMain&) { EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("区間名を入力してください。")}); }},
      {"single element: the set-up kept under a safe file name", ModeRosenClothoid,
       [](frmMain& s) { Set(s, "txtdh", QStringLiteral("A/B:1")); }, {QStringLiteral("Save_Stake_Setup A_B_1")}, {}},
      {"GPS measuring: the next fixes are averaged into a point", ModeGpsMeasure,
       [](frmMain& s) {
         Show_frmGPS(&s).findChild<QLineEdit*>(QStringLiteral("txtGpsAnt"))->setText(QStringLiteral("1.8"));
         // Seeded with a value other than 0, so the check can tell that F5 really restarts the
         // averaged point and does not merely find it empty.
         CurPointX = 5;
         InstrumentOnline = 1;   // the receiver's link stands
         CommLinkKind = 3;
       },
       {},
       [](frmMain&) {
         EXPECT_EQ(GpsRegisterRequest, 1);
         EXPECT_EQ(GpsAverageCount, 0);
         EXPECT_EQ(CurPointX, 0);
         EXPECT_DOUBLE_EQ(AntennaHeight, 1.8);
         // The check box goes away once a request is accepted. The next row, where the request is
         // refused, expects it to remain visible, so the pair shows that the refusal comes before
         // the panel is changed.
         EXPECT_FALSE(Loaded_frmGPS()->Control(u"chkGpsLine").Visible());
       }},
      {"GPS measuring with the receiver's link not open: said, nothing asked", ModeGpsMeasure,
       [](frmMain& s) { Show_frmGPS(&s); },
       {},
       [&](frmMain&) {
         EXPECT_EQ(GpsRegisterRequest, 0);
         EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("GPSが接続されていません。接続(F6)してください。")});
         EXPECT_TRUE(Loaded_frmGPS()->Control(u"chkGpsLine").Visible());
       }},
      {"GPS replay: the replayed fixes are averaged, no receiver needed", ModeGpsReplay,
       [](frmMain& s) { Show_frmGPS(&s); },
       {},
       [&](frmMain&) {
         // No link state is set in this row, the same as in the refused row above, yet the request
         // is taken: it is the mode that decides whether a receiver is needed.
         EXPECT_EQ(GpsRegisterRequest, 1);
         EXPECT_TRUE(messages_.Texts().isEmpty());
       }},
      {"Helmert with no pick left: nothing", ModeHelmert, {}, {}, [](frmMain&) { EXPECT_EQ(SelectedCount, 0); }},
      {"Helmert: one pick taken back", ModeHelmert,
       [](frmMain&) {
         Add_Point("P1", 0, 0);
         Add_Point("P2", 1, 1);
         // Picks are stored from index 1. Taking one back lowers the count from 2 to 1, and the
         // name field must then show P1, the pick that is left, not P2, the one removed.
         SelectedCount = 2;
         SelectedPoint[1] = 1;
         SelectedPoint[2] = 2;
       },
       {}, [](frmMain& s) {
         EXPECT_EQ(SelectedCount, 1);
         EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("P1"));
       }},
      {"a mode without a branch: nothing", ModeExtensionOffset, {}, {},
       [&](frmMain&) { EXPECT_TRUE(messages_.Texts().isEmpty()); }},
  };
  for (const Key_Row& r : rows) {
    SCOPED_TRACE(r.what);
    calls.clear();
    messages_.boxes.clear();
    frmMain& s = Screen_In(r.mode);
    // Runs after the screen is open, because it needs the controls, and so that nothing done while
    // opening can overwrite the seeded values.
    if (r.before) r.before(s);
    cmdTouroku_Main(s);
    EXPECT_EQ(calls, r.calls);
    if (r.check) r.check(s);
    // Gives the next row a new screen and fresh globals. Leaving out either call would let one
    // row's link flags, picks or panel leak into the next.
    TearDown();
    SetUp();
  }
}

// ---- F6 -----------------------------------------------------------------------------------

TEST_F(Key_Tables, ConnectKeyF6ByMode) {
  const std::vector<Key_Row> rows = {
      {"distance and direction: tool 55 on", ModeDistanceDirection, {}, {},
       [](frmMain& s) {
         EXPECT_EQ(PlanTool, 55);
         EXPECT_EQ(widget::Back_Color(s.Ctl<QWidget>("cmdSetuzoku")), ColorActiveKey);
       }},
      {"GPS replay without a log: nothing replayed", ModeGpsReplay,
       [](frmMain& s) {
         WorkFilePath = QStringLiteral("/nowhere/gps.log");
         // Disabled beforehand, so that finding it still disabled after F6 means the missing log
         // did not bring the register key into use.
         s.Ctl<QWidget>("cmdTouroku")->setEnabled(false);
       },
       {}, [](frmMain& s) { EXPECT_FALSE(Enabled(s, "cmdTouroku")); }},
      {"batter boards by RTK: the receiver, never the total station", ModeBatter,
       [](frmMain&) {
         // The flag sends F6 to the receiver's branch. The path, the reading and the request are
         // seeded with values that differ from what the branch must leave (empty, -1 and 0), so a
         // reset that does not happen shows up.
         BatterUseRtk = 1;
         WorkFilePath = QStringLiteral("x.log");
         BacksightReading = 1;
         GpsRegisterRequest = 1;
       },
       {}, [](frmMain&) {
         EXPECT_TRUE(WorkFilePath.isEmpty());
         EXPECT_EQ(BacksightReading, -1);
         EXPECT_EQ(GpsRegisterRequest, 0);
         EXPECT_EQ(TsMeasurePhase, 0);
       }},
      {"radial with a missing height: Yes to the question cancels the connection", ModeRadial,
       [this](frmMain& s) {
         // Turns the height question on. Only the second height is empty, which shows that one
         // missing height is enough to raise it.
         CheckIhEntered = 1;
         Set(s, "txtIH", QStringLiteral("1.5"));
         Set(s, "txtFH", QString());
         // Must be queued before the key is pressed, as the question is answered while the handler
         // runs. Yes means the user wants to type the heights first, so the link must stay at 0.
         messages_.answers = {AnsYes};
       },
       {}, [&](frmMain&) {
         EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("器械高、目標高を入力しますか｡")});
         EXPECT_EQ(InstrumentOnline, 0);
       }},
      {"a mode without a branch (coordinate input): nothing", ModeCoordInput, {}, {},
       [&](frmMain&) { EXPECT_TRUE(messages_.Texts().isEmpty()); }},
  };
  for (const Key_Row& r : rows) {
    SCOPED_TRACE(r.what);
    calls.clear();
    messages_.boxes.clear();
    frmMain& s = Screen_In(r.mode);
    if (r.before) r.before(s);
    cmdSetuzoku_Main(s, 0);
    EXPECT_EQ(calls, r.calls);
    if (r.check) r.check(s);
    TearDown();
    SetUp();
  }
}

// ---- F7 -----------------------------------------------------------------------------------

TEST_F(Key_Tables, RegisterKeyF7ByMode) {
  const std::vector<Key_Row> rows = {
      {"radial with a computed point but no name", ModeRadial,
       [](frmMain& s) {
         // Station, backsight, angles and distance are all filled in, so the empty name is the one
         // thing left to refuse. PointCount must stay at the 2 points added here.
         Add_Point("S1", 100, 100, 10);
         Add_Point("B1", 200, 100, 10);
         StationIndex = 1;
         BacksightIndex = 2;
         BacksightReading = 0;
         Set(s, "txtKikai", QStringLiteral("S1"));
         Set(s, "txtBs", QStringLiteral("B1"));
         Set(s, "txtSuihei", QStringLiteral("90.0000"));
         Set(s, "txtVerti", QStringLiteral("90.0000"));
         Set(s, "txtKyori", QStringLiteral("10"));
         ObsSlopeDist = 10;
         Set(s, "txtTen", QString());
       },
       {}, [&](frmMain&) {
         EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("点名を入力してください。")});
         EXPECT_EQ(PointCount, 2);
       }},
      {"line editing offline", ModeLineEdit, {}, {}, [](frmMain&) { EXPECT_EQ(TsMeasureRequested, 0); }},
      {"GPS: the next pick becomes the target", ModeGpsMeasure, {}, {},
       [](frmMain&) {
         // SetUp cleared GpsTargetSet, which selects this half of the key. The next row sets it to
         // 1 and gets the other half, where the same key clears the target.
         EXPECT_EQ(PickTargetField, 80);
         EXPECT_EQ(GpsZoomDistance, 0);
       }},
      {"GPS with a target: the target cleared", ModeGpsReplay,
       [](frmMain& s) {
         // The panel has to be loaded here, because the check reads lblmess through the pointer
         // that Loaded_frmGPS returns.
         Show_frmGPS(&s);
         GpsTargetSet = 1;
       },
       {}, [](frmMain& s) {
         EXPECT_EQ(GpsTargetSet, 0);
         EXPECT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("目標(F7)"));
         EXPECT_FALSE(Loaded_frmGPS()->Control(u"lblmess").Visible());
       }},
      {"stake-out whose F7 reads BS_D: the connect key with setting 3", ModeStake,
       [](frmMain& s) {
         // In this mode the caption decides what F7 does. The two empty heights and CheckIhEntered
         // make the connect key announce itself by its question, which proves the hand-over
         // without a link.
         s.Ctl<QAbstractButton>("CmdTourokuTs")->setText(QStringLiteral("BS_D(F7)"));
         Set(s, "txtIH", QString());
         Set(s, "txtFH", QString());
         CheckIhEntered = 1;
       },
       {}, [&](frmMain&) {
         // The connect key ran: its height question comes first.
         EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("器械高、目標高を入力しますか｡")});
       }},
      {"stake-out without a measured shot: nothing recorded, no sight number used", ModeStake,
       [](frmMain&) {
         // With the backsight done, the missing shot is what stops the key. The log is marked open
         // so that an untouched sight number means the refusal came first, not that there was no
         // log to write to.
         BacksightDone = 1;
         RawLogOpen = 1;
       },
       {}, [&](frmMain&) {
         EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("測定データがありません。先に測定(F5)してください。")});
         EXPECT_EQ(KvtSightNumber, 0);
       }},
      {"inverse radial: the picks cleared", ModeInverseRadial,
       [](frmMain& s) {
         // The screen still carries the coordinate input captions, so the clearing caption is put
         // on by hand before F7 is pressed.
         s.Ctl<QAbstractButton>("CmdTourokuTs")->setText(QStringLiteral("消去(F7)"));
         SelectedCount = 2;
         Set(s, "txtSuihei", QStringLiteral("1"));
       },
       {}, [](frmMain& s) {
         EXPECT_EQ(SelectedCount, 0);
         EXPECT_TRUE(Text(s, "txtSuihei").isEmpty());
       }},
      {"boundary: the pair's line and the move question", ModeBoundary,
       [](frmMain& s) {
         Add_Point("K1", 0, 0);
         Add_Point("K2", 3, 4);
         StationIndex = 1;
         BacksightIndex = 2;
         // Both names match the selected indices, so the key reaches its move question. No answer
         // is queued, and the station name staying K1 shows that the question then counts as
         // declined.
         Set(s, "txtKikai", QStringLiteral("K1"));
         Set(s, "txtBs", QStringLiteral("K2"));
       },
       {}, [&](frmMain& s) {
         EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("移動しますか。")});
         EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("K1"));   // answered No: the set-up stays
       }},
      {"a mode without a branch: nothing", ModeExtensionOffset, {}, {},
       [&](frmMain&) { EXPECT_TRUE(messages_.Texts().isEmpty()); }},
  };
  for (const Key_Row& r : rows) {
    SCOPED_TRACE(r.what);
    calls.clear();
    messages_.boxes.clear();
    frmMain& s = Screen_In(r.mode);
    if (r.before) r.before(s);
    CmdTourokuTs_Main(s);
    EXPECT_EQ(calls, r.calls);
    if (r.check) r.check(s);
    TearDown();
    SetUp();
  }
}

// ---- F8 -----------------------------------------------------------------------------------

TEST_F(Key_Tables, MemoKeyF8ByModeAndCaption) {
  const std::vector<Key_Row> rows = {
      {"field book: a row inserted", ModeFieldBook, {}, {}, {}},
      {"memo tool on in a calculation mode", ModeHelmert,
       [](frmMain& s) { s.Ctl<QAbstractButton>("CmdMemo")->setText(QStringLiteral("ﾒﾓ(F8)")); }, {},
       [](frmMain& s) {
         // The first press must set both the current and the saved tool. The second press, made
         // inside this check, must bring the tool back to 0 and the button to its plain colour.
         EXPECT_EQ(PlanTool, 15);
         EXPECT_EQ(SavedPlanTool, 15);
         EXPECT_EQ(widget::Back_Color(s.Ctl<QWidget>("CmdMemo")), ColorActiveKey);
         CmdMemo_Main(s);   // and off again
         EXPECT_EQ(PlanTool, 0);
         EXPECT_EQ(widget::Back_Color(s.Ctl<QWidget>("CmdMemo")), ColorButtonFace);
       }},
      {"turn key while the link cannot be opened: the button stays", ModeStake,
       [](frmMain& s) { s.Ctl<QAbstractButton>("CmdMemo")->setText(QStringLiteral("振向(F8)")); }, {},
       [](frmMain& s) {
         EXPECT_EQ(widget::Back_Color(s.Ctl<QWidget>("CmdMemo")), ColorButtonFace);
         EXPECT_EQ(PlanTool, 0);
       }},
  };
  for (const Key_Row& r : rows) {
    SCOPED_TRACE(r.what);
    // The field book is opened for real because its check needs the laid-out grid. The other rows
    // need no more than the mode number and a caption.
    frmMain& s = r.mode == ModeFieldBook ? Open(ModeFieldBook) : Screen_In(r.mode);
    if (r.before) r.before(s);
    if (r.mode == ModeFieldBook) {
      // Gives the insertion a known place. The row count is read after this and before the key, so
      // 3 rows must become 4.
      s.Grid1().Set_Rows(3);
      s.Grid1().Set_Row(1);
    }
    const int grid_rows = s.Grid1().Rows();
    CmdMemo_Main(s);
    if (r.mode == ModeFieldBook) { EXPECT_EQ(s.Grid1().Rows(), grid_rows + 1); }
    if (r.check) r.check(s);
    TearDown();
    SetUp();
  }
}

// ---- The instrument's own lines on the screen --------------------------------------------

// The remote keys of the Sokkia two-way models press F5 and F7 of the
// screen; a lost modem carrier and the partner device's "^" empty the buffer
// with any reply in it.
TEST_F(Key_Tables, RemoteKeysCarrierAndPartnerLinesByModel) {
  // One complete reply line with its CR LF. The digits 0900000 are what the horizontal field shows
  // as 90.0000, the text the loop looks for.
  const QByteArray shot = "0010000 0900000 0900000 \r\n";
  struct Case {
    const char* what;
    Byte model;
    Byte stake_info;
    QByteArray text;
    Byte reply_action;   // after the line: 2 F5 ran, 1 F7 asked for a measurement
    Byte carrier_lost;
    bool shown;          // the shot reached the fields
  } cases[] = {
      {"*RCA on the two-way Sokkia is F5", 0, 0, "*RCA\r\n", 2, 0, false},
      {"*RCB on the motorised Sokkia is F7", 25, 0, "*RCB\r\n", 1, 0, false},
      {"*RCA on a model without remote keys is no key", 14, 0, "*RCA\r\n", 0, 0, false},
      {"NO CARRIER drops the reply before it", 0, 0, shot + "NO CARRIER\r\n", 0, 1, false},
      {"^ CR of the stake-out partner drops the reply", 0, 1, "^\r" + shot, 0, 0, false},
      {"the same reply alone is shown, for F7 to register", 0, 0, shot, 2, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.boxes.clear();
    frmMain& s = Open(ModeRadial);
    // Set after opening, so the case's model is in force when the text arrives. The link flag and
    // the finished backsight let a remote F5 go through without being refused, and ReplyAction
    // starts at 0 so that a 1 or 2 comes from the line itself.
    TsModel = c.model;
    BtSendStakeInfo = c.stake_info;
    InstrumentOnline = 1;
    BacksightDone = 1;
    ReplyAction = 0;
    s.Ctl<QWidget>("CmdTourokuTs")->setEnabled(true);
    Assemble_Ts_Reply(s, c.text);
    // Holds for every case: a key line, a dropped reply and a shown one must each leave nothing
    // behind that could be joined to the next line.
    EXPECT_TRUE(CommRxBuffer.isEmpty());
    EXPECT_EQ(ReplyAction, c.reply_action);
    EXPECT_EQ(PinCarrierLost, c.carrier_lost);
    // Compares two truth values, so it fails both when an expected shot is absent and when a
    // dropped one still reaches the field.
    EXPECT_EQ(Text(s, "txtSuihei") == QStringLiteral("90.0000"), c.shown) << Text(s, "txtSuihei").toStdString();
    // Put back by hand, since the list of globals in SetUp does not name it.
    BtSendStakeInfo = 0;
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace brolvex::obs_test
