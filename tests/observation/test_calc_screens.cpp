// The calculation screens on the real observation screen, entered through the
// mode list: point geometry (extension, parallel line, perpendicular), area
// by coordinates, distance and ST, corner cut, GPS, BL/XY registration, area
// division and line editing. Names and values are typed with Enter; results
// are read back from the fields, the point list and the sounds played.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/Sound.h"
#include "core/frmMenu.h"
#include "geodesy/GpsState.h"
#include "instruments/Link_State.h"
#include "geodesy/frmGPS.h"
#include "plan/Plan_Install_gui.h"
#include "plan/frmLine.h"
#include "platform/Clock.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

class Calc_Screen : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Clear_Point_List();
    ShowGivenDistance = 0;
    SaveKirokubo = 0;
    OverwriteAll = 0;
    AntennaHeight = 0;
    VoiceGuideOn = 1;
  }
  void TearDown() override {
    VoiceGuideOn = 0;
    Unload_frmGPS();
    Uninstall_All_Services();
    Clear_Point_List();
    Screen_Test::TearDown();
  }
  // Enters the mode as the mode list does.
  static void Enter_Mode(frmMain& s, Integer mode) {
    s.Combo1()->setCurrentIndex(mode - 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(WorkMode, mode);
  }
  // The sound of that number was played (the voice guide is on, so each
  // number has a file of its own).
  bool Played(int sound) const {
    QString file;
    for (const Sound_Row& r : Sound_Table())
      if (r.number == sound) file = QString::fromLatin1(r.file);
    for (const auto& p : sounds_.played)
      if (p.path.endsWith(file)) return true;
    return false;
  }
  static void Press_F7(frmMain& s) { s.Ctl<QPushButton>("CmdTourokuTs")->click(); }
};

// ---- Corner cut ------------------------------------------------------------------------

TEST_F(Calc_Screen, CornerCutOfFourAtARightAngle) {
  Add_Point(QStringLiteral("1"), 10, 0);
  Add_Point(QStringLiteral("2"), 0, 0);
  Add_Point(QStringLiteral("3"), 0, 10);
  frmMain& s = Open(ModeCoordInput);
  Enter_Mode(s, ModeCornerCut);
  EXPECT_EQ(Text(s, "Label8"), QStringLiteral("点2"));
  EXPECT_EQ(Text(s, "Label9"), QStringLiteral("求B"));
  EXPECT_TRUE(Shown(s, "txtdh"));
  EXPECT_FALSE(Shown(s, "txtIH"));
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("4"));
  EXPECT_EQ(Text(s, "txtdh"), QStringLiteral("5"));
  EXPECT_EQ(CurPointName, QStringLiteral("4"));

  Type_Enter(s, "txtKikai", QStringLiteral("1"));
  Type_Enter(s, "txtBs", QStringLiteral("2"));
  Type_Enter(s, "txtSuihei", QStringLiteral("3"));
  Type_Enter(s, "txtVerti", QStringLiteral("4"));
  EXPECT_EQ(Text(s, "txtVerti"), QStringLiteral("4.000"));
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("2.828"));
  EXPECT_NEAR(CurPointX, 2.828427, 1e-6);
  EXPECT_NEAR(CurPointY, 0, 1e-9);
  EXPECT_NEAR(CurPoint2X, 0, 1e-9);
  EXPECT_NEAR(CurPoint2Y, 2.828427, 1e-6);

  // Enter in a name field takes the new name without computing anew.
  Type_Enter(s, "txtdh", QStringLiteral("Z9"));
  EXPECT_EQ(CurPointName, QStringLiteral("4"));
  // A cut length of 0 computes no cut points.
  CurPointX = CurPoint2X = -1;
  Type_Enter(s, "txtVerti", QStringLiteral("0"));
  EXPECT_EQ(CurPointX, -1);
  EXPECT_EQ(CurPoint2X, -1);
}

// ---- Point geometry --------------------------------------------------------------------

TEST_F(Calc_Screen, ParallelLineStartsWithoutShift) {
  DefaultHeight = 1.5;
  Add_Point(QStringLiteral("P1"), 0, 0);
  Add_Point(QStringLiteral("P2"), 10, 0);
  frmMain& s = Open(ModeCoordInput);
  Enter_Mode(s, ModeParallelLine);
  EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("0.000")) << "no left shift of the default height";
  EXPECT_EQ(Text(s, "txtFH"), QStringLiteral("0.000"));
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("P3"));
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("P4"));
  Type_Enter(s, "txtKikai", QStringLiteral("P1"));
  Type_Enter(s, "txtBs", QStringLiteral("P2"));
  Type_Enter(s, "txtFH", QStringLiteral("1"));
  EXPECT_NEAR(CurPointX, 0, 1e-9);
  EXPECT_NEAR(CurPointY, 1, 1e-9) << "to the right of A->B";
  EXPECT_NEAR(CurPoint2X, 10, 1e-9);
  EXPECT_NEAR(CurPoint2Y, 1, 1e-9);
}

TEST_F(Calc_Screen, ExtensionFromBOrFromAByTheCheckBox) {
  Add_Point(QStringLiteral("P1"), 0, 0, 10);
  Add_Point(QStringLiteral("P2"), 10, 0, 20);
  frmMain& s = Open(ModeCoordInput);
  Enter_Mode(s, ModeExtensionOffset);
  EXPECT_EQ(Text(s, "CobTSSet"), QStringLiteral("距離"));
  EXPECT_EQ(Text(s, "CheckTrv"), QStringLiteral("A点"));
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("P3"));
  Type_Enter(s, "txtKikai", QStringLiteral("P1"));
  Type_Enter(s, "txtBs", QStringLiteral("P2"));
  Type_Enter(s, "txtSuihei", QStringLiteral("5"));
  EXPECT_EQ(Text(s, "txtSuihei"), QStringLiteral("5.000"));
  EXPECT_NEAR(CurPointX, 15, 1e-9) << "measured from B while A点 is not ticked";
  s.Ctl<QCheckBox>("CheckTrv")->click();
  EXPECT_NEAR(CurPointX, 5, 1e-9) << "ticking A点 recomputes from A";

  // The kind 方向 takes a direction in txtBs: the point B is forgotten.
  s.Control(u"CobTSSet").Set_ListIndex(1);
  EXPECT_EQ(Text(s, "Label8"), QStringLiteral("方向"));
  EXPECT_EQ(Text(s, "txtBs"), QString());
}

TEST_F(Calc_Screen, PerpendicularFootDistancesAndSide) {
  Add_Point(QStringLiteral("P1"), 0, 0, 5);
  Add_Point(QStringLiteral("P2"), 10, 0, 5);
  Add_Point(QStringLiteral("P3"), 4, 3, 5);
  frmMain& s = Open(ModeCoordInput);
  Enter_Mode(s, ModePerpendicular);
  EXPECT_FALSE(Shown(s, "txtIH"));
  Type_Enter(s, "txtKikai", QStringLiteral("P1"));
  Type_Enter(s, "txtBs", QStringLiteral("P2"));
  Type_Enter(s, "txtSuihei", QStringLiteral("P3"));
  EXPECT_EQ(Text(s, "txtVerti"), QStringLiteral("4.000"));
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("3.000"));
  EXPECT_TRUE(Shown(s, "Label4"));
  EXPECT_EQ(Text(s, "Label4"), QStringLiteral("右"));
  EXPECT_NEAR(CurPointX, 4, 1e-9);
  EXPECT_NEAR(CurPointY, 0, 1e-9);
}

// ---- Area by coordinates ---------------------------------------------------------------

// A pick that repeats a neighbour of the outline is refused in words: the
// last point, and for a closed outline the first, which its closing edge
// joins to the last. An open outline may end where it began.
TEST_F(Calc_Screen, APickThatRepeatsANeighbourOfTheOutlineIsRefused) {
  for (const char* name : {"K1", "K2", "K3"}) Add_Point(QString::fromLatin1(name), name[1] - '0', 0);
  frmMain& s = Open(ModeCoordInput);
  Enter_Mode(s, ModeCoordArea);
  const struct {
    bool closed;
    std::vector<const char*> picks;
    std::vector<Long> kept;
    const char* refused;   // the point named in the refusal, if any
  } cases[] = {
      {true, {"K1", "K2", "K3"}, {1, 2, 3}, nullptr},
      {true, {"K1", "K2", "K3", "K1"}, {1, 2, 3}, "K1"},
      {true, {"K1", "K1"}, {1}, "K1"},
      {true, {"K1", "K2", "K1"}, {1, 2}, "K1"},
      {false, {"K1", "K2", "K3", "K1"}, {1, 2, 3, 1}, nullptr},
      {false, {"K1", "K2", "K2"}, {1, 2}, "K2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.picks) + (c.closed ? " closed" : " open"));
    widget::Set_Value(s.Ctl<QWidget>("ChkKakuti"), c.closed ? 1 : 0);
    SelectedCount = 0;
    messages_.boxes.clear();
    for (const char* p : c.picks) Type_Enter(s, "txtTen", QString::fromLatin1(p));
    EXPECT_EQ(std::vector<Long>(SelectedPoint.begin() + 1, SelectedPoint.begin() + 1 + SelectedCount), c.kept);
    const QStringList told =
        c.refused ? QStringList{QStringLiteral("同じ点 ") + QString::fromLatin1(c.refused) +
                                QStringLiteral(" が続けて指示されました。境界点には加えません。")}
                  : QStringList{};
    EXPECT_EQ(messages_.Texts(), told);
  }
}

TEST_F(Calc_Screen, AreaOfPickedBoundaryPointsAndTheLotKey) {
  Add_Point(QStringLiteral("K1"), 0, 0);
  Add_Point(QStringLiteral("K2"), 0, 10);
  Add_Point(QStringLiteral("K3"), 10, 10);
  Add_Point(QStringLiteral("K4"), 10, 0);
  PointKind[0] = KindScratchCentroid;
  frmMain& s = Open(ModeCoordInput);
  Enter_Mode(s, ModeCoordArea);
  EXPECT_EQ(Text(s, "Label8"), QStringLiteral("地番"));
  EXPECT_EQ(Text(s, "Label2"), QStringLiteral("面積"));
  EXPECT_EQ(Text(s, "ChkKakuti"), QStringLiteral("閉合型"));
  EXPECT_EQ(widget::Value(s.Ctl<QWidget>("ChkKakuti")), 1);
  EXPECT_EQ(Text(s, "CheckTrv"), QStringLiteral("3Dﾍﾛﾝ"));
  EXPECT_EQ(Text(s, "CmdF11"), QStringLiteral("図心(F11)"));
  EXPECT_EQ(Text(s, "cmdLine"), QStringLiteral("土量(F9)"));
  EXPECT_EQ(Text(s, "cmdF10"), QStringLiteral("除外(F10)"));
  EXPECT_FALSE(Shown(s, "txtIH"));
  EXPECT_EQ(PointKind[0], 0) << "the centroid of an earlier polygon is forgotten";

  Type_Enter(s, "txtTen", QStringLiteral("K1"));
  EXPECT_EQ(Text(s, "txtVerti"), QString()) << "one point: no area";
  Type_Enter(s, "txtTen", QStringLiteral("K2"));
  EXPECT_EQ(Text(s, "txtVerti"), QStringLiteral("0.0000000"));
  Type_Enter(s, "txtTen", QStringLiteral("nobody"));
  EXPECT_EQ(SelectedCount, 2) << "a name no point bears is ignored";
  // The last point again: no side of no length, and the user is told.
  messages_.boxes.clear();
  Type_Enter(s, "txtTen", QStringLiteral("K2"));
  EXPECT_EQ(SelectedCount, 2);
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("同じ点 K2 が続けて指示されました。境界点には加えません。")});
  messages_.boxes.clear();
  Type_Enter(s, "txtTen", QStringLiteral("K3"));
  // Enter in a boundary field above txtTen adds the point named in txtTen.
  s.Ctl<QLineEdit>("txtTen")->setText(QStringLiteral("K4"));
  Type_Enter(s, "txtKikai", QString());
  ASSERT_EQ(SelectedCount, 4);
  EXPECT_EQ(Text(s, "txtVerti"), QStringLiteral("100.0000000"));
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("K1"));
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("K4"));

  // F7: a lot name is needed.
  Press_F7(s);
  EXPECT_EQ(messages_.Texts().value(0), QStringLiteral("地番名を入力してください。"));
  // The lot file could not be written: the boundary list stays.
  messages_.boxes.clear();
  s.Ctl<QLineEdit>("txtBs")->setText(QStringLiteral("12-3/4"));
  Press_F7(s);
  EXPECT_EQ(messages_.Texts().value(0), QStringLiteral("画地ファイルを保存できませんでした。"));
  EXPECT_TRUE(Played(2));
  EXPECT_FALSE(Played(6));
  EXPECT_EQ(SelectedCount, 4);
  EXPECT_EQ(Text(s, "txtVerti"), QStringLiteral("100.0000000"));

  QStringList saved;
  Services().Save_Kakuti_File.Install([&](const QString& name, int) {
    saved << name;
    return true;
  });
  sounds_.played.clear();
  Press_F7(s);
  EXPECT_EQ(saved, QStringList{QStringLiteral("12-3_4")}) << "the lot name made file-safe";
  EXPECT_TRUE(Played(6));
  EXPECT_EQ(SelectedCount, 0);
  for (const char* f : {"txtBs", "txtKikai", "txtTen", "txtVerti"}) EXPECT_EQ(Text(s, f), QString()) << f;

  // Fewer than two points make no lot.
  Type_Enter(s, "txtTen", QStringLiteral("K1"));
  s.Ctl<QLineEdit>("txtBs")->setText(QStringLiteral("5"));
  messages_.boxes.clear();
  sounds_.played.clear();
  Press_F7(s);
  EXPECT_EQ(saved.size(), 1);
  EXPECT_TRUE(Played(2));
  EXPECT_EQ(messages_.Texts().value(0), QStringLiteral("境界点を２点以上指示してください。"));
  EXPECT_EQ(SelectedCount, 1);
}

// ---- Distance and direction, ST ---------------------------------------------------------

TEST_F(Calc_Screen, DistanceDirectionAndStOfTypedPoints) {
  Add_Point(QStringLiteral("A"), 0, 0, 10);
  Add_Point(QStringLiteral("B"), 10, 10, 12.5);
  Add_Point(QStringLiteral("C"), 20, 0, 10);
  ShowSphericalDist = 0;
  frmMain& s = Open(ModeCoordInput);
  Enter_Mode(s, ModeDistanceDirection);
  EXPECT_EQ(Text(s, "Label1"), QStringLiteral("平面"));
  EXPECT_EQ(Text(s, "Label2"), QStringLiteral("方向"));
  EXPECT_EQ(Text(s, "cmdTouroku"), QStringLiteral("作図(F5)"));
  EXPECT_FALSE(Shown(s, "CmdTourokuTs")) << "the record key needs the record book";
  EXPECT_FALSE(Shown(s, "txtTen"));
  Type_Enter(s, "txtKikai", QStringLiteral("A"));
  Type_Enter(s, "txtBs", QStringLiteral("B"));
  EXPECT_EQ(Text(s, "txtSuihei"), QStringLiteral("14.142"));
  EXPECT_EQ(Text(s, "txtVerti"), QStringLiteral("45.0000"));
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("2.500"));

  Enter_Mode(s, ModeStCalc);
  EXPECT_EQ(Text(s, "Label4"), QStringLiteral("平面")) << "shown although its field is hidden";
  EXPECT_TRUE(Shown(s, "Label4"));
  EXPECT_FALSE(Shown(s, "txtIH"));
  EXPECT_FALSE(Shown(s, "cmdTouroku"));
  Type_Enter(s, "txtKikai", QStringLiteral("A"));
  Type_Enter(s, "txtBs", QStringLiteral("B"));
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("14.142"));
  EXPECT_EQ(Text(s, "txtTen"), QString());
  Type_Enter(s, "txtSuihei", QStringLiteral("C"));
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("14.142"));
  EXPECT_EQ(Text(s, "txtVerti"), QStringLiteral("90.0000"));
}

// ---- GPS --------------------------------------------------------------------------------

TEST_F(Calc_Screen, GpsScreenFloatsThePanelAndKeepsAnAntennaHeight) {
  frmMain& s = Open(ModeCoordInput);
  s.activateWindow();
  Enter_Mode(s, ModeGpsMeasure);
  EXPECT_EQ(AntennaHeight, 2.0);
  frmGPS* gps = Loaded_frmGPS();
  ASSERT_NE(gps, nullptr);
  EXPECT_TRUE(gps->isVisible());
  EXPECT_TRUE(gps->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(gps->Control(u"txtGpsAnt").Text(), QStringLiteral("2.000"));
  EXPECT_FALSE(Shown(s, "Frame8"));
  EXPECT_TRUE(Shown(s, "cmdTouroku"));
  EXPECT_FALSE(s.Ctl<QWidget>("cmdTouroku")->isEnabled()) << "F5 waits for the receiver";
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("接続(F6)"));
  EXPECT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("目標(F7)"));

  // The antenna height typed in the panel stays across the modes.
  auto* ant = gps->findChild<QLineEdit*>(QStringLiteral("txtGpsAnt"));
  ant->setText(QStringLiteral("1.25"));
  int key = 13;
  gps->txtGpsAnt_KeyPress(key);
  EXPECT_EQ(AntennaHeight, 1.25);
  EXPECT_EQ(ant->text(), QStringLiteral("1.250"));
  EXPECT_EQ(s.focusWidget(), s.PicMain()) << "the screen's focus goes to the plan";
  auto* name = gps->findChild<QLineEdit*>(QStringLiteral("txtGpsname"));
  name->setText(QString());
  key = 13;
  gps->txtGpsname_KeyPress(key);
  EXPECT_EQ(CurPointName, QString());

  dialogs_.answers = {QString()};
  Enter_Mode(s, ModeGpsReplay);
  EXPECT_EQ(AntennaHeight, 1.25);
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("開始(F6)"));
  EXPECT_FALSE(s.Ctl<QWidget>("cmdTouroku")->isEnabled());
}

TEST_F(Calc_Screen, GpsLogReplayedByTheStartKey) {
  Manual_Clock clock{10};
  Set_Clock_Service(&clock);
  GpsReplayInterval = 2;
  frmMain& s = Open(ModeCoordInput);
  dialogs_.answers = {QStringLiteral(BROLVEX_FIXTURES "/gps/replay.nme")};
  Enter_Mode(s, ModeGpsReplay);
  ASSERT_EQ(dialogs_.requests.size(), 1u);
  EXPECT_EQ(WorkFilePath, QStringLiteral(BROLVEX_FIXTURES "/gps/replay.nme"));
  s.Ctl<QPushButton>("cmdSetuzoku")->click();
  EXPECT_EQ(GpsReplayRunning, 0);
  EXPECT_EQ(GpsTimeText, QStringLiteral("9:00:04.00")) << "the last fix of the log was shown";
  EXPECT_TRUE(s.Ctl<QWidget>("cmdTouroku")->isEnabled());
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("開始(F6)"));

  // Without a log: sound 2 and no replay.
  WorkFilePath = QStringLiteral("/nowhere/none.nme");
  GpsTimeText.clear();
  s.Ctl<QPushButton>("cmdSetuzoku")->click();
  EXPECT_TRUE(Played(2));
  EXPECT_EQ(GpsTimeText, QString());
  Set_Clock_Service(nullptr);
}

// The user leaves the screen from its menu while the log plays (its waits
// let the menu in): the replay stops there, on a screen that lives until the
// replay has returned, and the screen goes after it. Entered again from the
// menu before that, the screen is a new one, which stays.
TEST_F(Calc_Screen, LeavingWhileTheLogPlaysStopsItOnALiveScreen) {
  Manual_Clock clock{10};
  Set_Clock_Service(&clock);
  const auto restore = qScopeGuard([] { Set_Clock_Service(nullptr); });
  GpsReplayInterval = 2;
  for (const bool enter_again : {false, true}) {
    SCOPED_TRACE(enter_again ? "entered again" : "left");
    frmMain& s = Open(ModeCoordInput);
    dialogs_.answers = {QStringLiteral(BROLVEX_FIXTURES "/gps/replay.nme")};
    Enter_Mode(s, ModeGpsReplay);
    QPointer<frmMain> alive(&s);
    // Entered while in use, the screen is the same one.
    Show_frmMain();
    EXPECT_EQ(Observation_Screen(), &s);
    QAction* leave = s.findChild<QAction*>(QStringLiteral("mnuFileEnd"));
    ASSERT_NE(leave, nullptr);
    frmMenu* menu = Menu_Form();
    const bool menu_shown = menu && menu->isVisible();
    bool left = false, entered = false, gone_in_wait = false;
    int shown_after_leave = 0;
    QString shown;
    clock.on_idle = [&] {
      if (!left && !GpsTimeText.isEmpty()) {
        left = true;
        shown = GpsTimeText;
        QTimer::singleShot(0, leave, &QAction::trigger);
        return;
      }
      if (!left) return;
      if (!alive) gone_in_wait = true;
      // (The screen entered again shows its own.)
      if (!enter_again && GpsTimeText != shown) ++shown_after_leave;
      if (enter_again && !entered && MainFormBusy == 1) {
        entered = true;
        QTimer::singleShot(0, [] { Show_frmMain(); });
      }
    };
    s.Ctl<QPushButton>("cmdSetuzoku")->click();
    clock.on_idle = nullptr;
    EXPECT_TRUE(left);
    EXPECT_FALSE(gone_in_wait) << "the screen went while the replay waited";
    ASSERT_TRUE(alive);
    EXPECT_EQ(GpsReplayRunning, 0);
    EXPECT_EQ(shown_after_leave, 0) << "the replay went on after the leave";
    if (!enter_again) {
      EXPECT_EQ(GpsTimeText, shown);
    }
    QPointer<frmMain> again(Observation_Screen());
    EXPECT_EQ(again != alive, enter_again);
    EXPECT_EQ(MainFormBusy, enter_again ? 0 : 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    if (enter_again) {
      ASSERT_TRUE(again);
      EXPECT_TRUE(again->isVisible());
      EXPECT_EQ(Observation_Screen(), again.data());
    }
    if (menu && !menu_shown) menu->hide();
    GpsTimeText.clear();
    MainFormBusy = 0;
  }
}

// ---- BL/XY registration -----------------------------------------------------------------

TEST_F(Calc_Screen, BlToXyAsksBeforeOverwritingAPointOfThatName) {
  CoordZone = 9;
  Add_Point(QStringLiteral("P1"), 1, 2, 3);
  frmMain& s = Open(ModeCoordInput);
  Enter_Mode(s, ModeBlToXy);
  Type_Enter(s, "TextBL1", QStringLiteral("35.3"));
  Type_Enter(s, "TextBL2", QStringLiteral("140.3"));
  s.Ctl<QLineEdit>("txtBLxy")->setText(QStringLiteral("P1"));
  messages_.answers = {AnsNo};
  s.Ctl<QPushButton>("cmdTouroku")->click();
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_TRUE(messages_.boxes[0].text.contains(QStringLiteral("上書きしますか")));
  EXPECT_EQ(PointX[1], 1) << "refused: the point stays";
  messages_.answers = {AnsYes};
  s.Ctl<QPushButton>("cmdTouroku")->click();
  EXPECT_EQ(PointCount, 1);
  EXPECT_NEAR(PointX[1], -55267.30712, 1e-4);
  EXPECT_EQ(PointH[1], NoHeight);
  // A new name is added without a question.
  messages_.boxes.clear();
  s.Ctl<QLineEdit>("txtBLxy")->setText(QStringLiteral("Q1"));
  s.Ctl<QPushButton>("cmdTouroku")->click();
  EXPECT_TRUE(messages_.boxes.empty());
  ASSERT_EQ(PointCount, 2);
  EXPECT_EQ(PointName[2], QStringLiteral("Q1"));
  EXPECT_EQ(Text(s, "txtBLxy"), QStringLiteral("Q2"));
  CoordZone = 6;
}

// ---- Area division ----------------------------------------------------------------------

TEST_F(Calc_Screen, DivisionPanelOfBothModesAndItsSteps) {
  int steps = 0;
  Long selected_at_step = -1;
  Services().Calc_Kakuti_Division.Install([&](int) {
    ++steps;
    selected_at_step = SelectedCount;
  });
  frmMain& s = Open(ModeCoordInput);
  CurPointName.clear();
  Enter_Mode(s, ModeDivideDirection);
  EXPECT_TRUE(Shown(s, "Frame12"));
  EXPECT_FALSE(Shown(s, "Frame8"));
  EXPECT_TRUE(Shown(s, "Option1"));
  EXPECT_EQ(Text(s, "Label40"), QStringLiteral("境界"));
  EXPECT_EQ(Text(s, "txtBKyoukai"), QString());
  EXPECT_EQ(Text(s, "txtBKyuten1"), QString()) << "no point: no name to suggest";
  EXPECT_EQ(Text(s, "txtBKyuten2"), QString());
  EXPECT_FALSE(Shown(s, "cmdTouroku"));
  EXPECT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("登録(F7)"));

  Add_Point(QStringLiteral("N7"), 0, 0);
  CurPointName.clear();
  Enter_Mode(s, ModeDividePoint);
  EXPECT_FALSE(Shown(s, "Option1"));
  EXPECT_FALSE(Shown(s, "Option2"));
  EXPECT_EQ(Text(s, "Label40"), QStringLiteral("距離"));
  EXPECT_EQ(Text(s, "txtBKyoukai"), QStringLiteral("0.000"));
  EXPECT_EQ(Text(s, "txtBKyuten1"), QStringLiteral("N8"));
  EXPECT_EQ(Text(s, "txtBKyuten2"), QStringLiteral("N9"));
  // The current result point is itself a registered point (a stake just
  // set out): the names proposed are the next free ones, never its own.
  CurPointName = QStringLiteral("N7");
  Enter_Mode(s, ModeDivideDirection);
  EXPECT_EQ(Text(s, "txtBKyuten1"), QStringLiteral("N8"));
  EXPECT_EQ(Text(s, "txtBKyuten2"), QStringLiteral("N9"));
  Enter_Mode(s, ModeDividePoint);

  // Enter in the lot name always reads the lot again; the other boxes step on.
  SelectedCount = 3;
  Type_Enter(s, "txtBKakuti", QStringLiteral("L1"));
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(selected_at_step, 0);
  EXPECT_EQ(QApplication::focusWidget(), s.Ctl<QWidget>("txtBTen1"));
  SelectedCount = 3;
  Type_Enter(s, "txtBTen1", QStringLiteral("N7"));
  EXPECT_EQ(selected_at_step, 3);
  EXPECT_EQ(QApplication::focusWidget(), s.Ctl<QWidget>("txtBTen2"));
  Type_Enter(s, "txtBZanti", QStringLiteral("R"));
  EXPECT_EQ(steps, 2) << "Enter in the remainder's name does nothing";
}

// The area, and the distance of mode 50, take numbers only; the boundary of
// mode 49 takes a point name.
TEST_F(Calc_Screen, DivisionNumberFieldsFilterTheirKeys) {
  Services().Calc_Kakuti_Division.Install([](int) {});
  frmMain& s = Open(ModeCoordInput);
  struct Case { Integer mode; const char* field; const char* typed; const char* kept; };
  const Case cases[] = {
      {ModeDivideDirection, "txtBMenseki", "1a2.5-", "12.5-"},
      {ModeDividePoint, "txtBMenseki", "3x4", "34"},
      {ModeDividePoint, "txtBKyoukai", "1.5m", "1.5"},
      {ModeDivideDirection, "txtBKyoukai", "K1境", "K1境"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Enter_Mode(s, c.mode);
    auto* field = s.Ctl<QLineEdit>(c.field);
    field->setFocus();
    field->clear();
    for (QChar ch : QString::fromUtf8(c.typed)) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(field->text(), QString::fromUtf8(c.kept));
  }
}

// Ctrl+A selects the whole value, so what is typed next replaces it, in a
// box that filters its keys as in one that does not; X11 sends the key with
// the control character, other platforms with the letter.
TEST_F(Calc_Screen, CtrlASelectsTheDistanceToTypeOver) {
  Services().Calc_Kakuti_Division.Install([](int) {});
  frmMain& s = Open(ModeCoordInput);
  Enter_Mode(s, ModeDividePoint);
  auto* field = s.Ctl<QLineEdit>("txtBKyoukai");
  for (const QString& text : {QStringLiteral("\x01"), QStringLiteral("a")}) {
    SCOPED_TRACE(int(text[0].unicode()));
    field->setFocus();
    field->setText(QStringLiteral("0.000"));
    QKeyEvent ctrl_a(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, text);
    QApplication::sendEvent(field, &ctrl_a);
    EXPECT_EQ(field->selectedText(), QStringLiteral("0.000"));
    for (QChar ch : QStringLiteral("10")) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(field->text(), QStringLiteral("10"));
  }
}

// ---- Line editing -----------------------------------------------------------------------

TEST_F(Calc_Screen, LineEditingOffersTheKeptSetUp) {
  int panels = 0;
  Services().Show_Line_Panel.Install([&] { ++panels; });
  Add_Point(QStringLiteral("S"), 0, 0);
  Add_Point(QStringLiteral("B"), 10, 0);
  KeptStationIndex = 1;
  KeptBacksightIndex = 2;
  frmMain& s = Open(ModeCoordInput);
  Enter_Mode(s, ModeLineEdit);
  EXPECT_EQ(panels, 1);
  EXPECT_EQ(PlanTool, 27);
  EXPECT_EQ(StationIndex, 1);
  EXPECT_EQ(BacksightIndex, 2);
  for (const char* k : {"cmdTouroku", "cmdSetuzoku", "CmdTourokuTs", "cmdLine", "Frame8"})
    EXPECT_FALSE(Shown(s, k)) << k;

  // A kept set-up that no longer fits the list is dropped with the reading.
  KeptStationIndex = 7;
  BacksightReading = 1.0;
  Enter_Mode(s, ModeCoordInput);
  Enter_Mode(s, ModeLineEdit);
  EXPECT_EQ(StationIndex, 0);
  EXPECT_EQ(BacksightReading, 0);
}

// Enter in the line panel's three boxes, in the order a surveyor types them:
// each name box resolves its point and asks for the zero set (a name not
// found too), the angle box draws the guide line once both points are known.
TEST_F(Calc_Screen, LinePanelEnterResolvesAsksForTheZeroSetAndDrawsTheGuide) {
  Add_Point(QStringLiteral("S"), 0, 0);
  Add_Point(QStringLiteral("B"), 10, 0);
  KeptStationIndex = KeptBacksightIndex = 0;
  Install_Plan_Form_Services();   // the panel shown and set up as the program does
  frmMain& s = Open(ModeCoordInput);
  Enter_Mode(s, ModeLineEdit);
  frmLine* panel = Loaded_frmLine();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(PlanTool, 27);
  auto box = [panel](const char* name) { return panel->findChild<QLineEdit*>(QLatin1String(name)); };
  const QString zero_set = QStringLiteral("ＢＳ観測角を、０－０－０にしてください。");
  struct Row {
    const char* field;
    const char* typed;
    const char* text_after;    // the box's text afterwards
    Long station, backsight;   // the indices afterwards
    bool asks;                 // the zero-set message
    const char* focus;         // the box with the focus afterwards (a pick goes to
                               // the backsight once the focus moved there)
    bool guide;                // a guide line end was computed
  };
  const Row rows[] = {
      {"txtCadSuihei", "90", "90", 0, 0, false, "txtCadSuihei", false},   // nothing known yet
      {"txtCadKikai", "Z", "", 0, 0, true, "txtCadBs", false},            // no such point
      {"txtCadKikai", "S", "S", 1, 0, true, "txtCadBs", false},
      {"txtCadBs", "B", "B", 1, 2, true, "txtCadBs", true},
      {"txtCadSuihei", "90", "90", 1, 2, false, "txtCadSuihei", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.field << " " << r.typed);
    QLineEdit* field = box(r.field);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->clear();
    for (QChar c : QString::fromLatin1(r.typed)) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(field, &press);
    }
    messages_.boxes.clear();
    if (r.asks) BacksightReading = 1;
    CurPointX = CurPointY = -1;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(field, &enter);
    EXPECT_EQ(field->text(), QString::fromLatin1(r.text_after));
    EXPECT_EQ(StationIndex, r.station);
    EXPECT_EQ(BacksightIndex, r.backsight);
    EXPECT_EQ(messages_.Texts(), r.asks ? QStringList{zero_set} : QStringList{});
    if (r.asks) {
      EXPECT_EQ(BacksightReading, 0);
      EXPECT_EQ(PickTargetField, QByteArray(r.field) == "txtCadKikai" ? 23 : 0);
    }
    EXPECT_EQ(panel->focusWidget(), box(r.focus));
    EXPECT_EQ(CurPointX != -1, r.guide);
  }
  // The angle 90-00-00 from S->B (north) points the guide east of S.
  EXPECT_NEAR(CurPointX, 0, 1e-6);
  EXPECT_GT(CurPointY, 0);
  // Another mode unloads the panel with the screen's other satellite forms.
  Enter_Mode(s, ModeCoordInput);
  EXPECT_EQ(Loaded_frmLine(), nullptr);
}

}  // namespace
}  // namespace brolvex::obs_test
