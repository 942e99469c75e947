// The keys F1 to F4, F7, F9, F10 and F11 and the save command on the real
// screen, each as a table with a row per work mode: what the key reaches
// (a services row recorded here, a point registered, a file written) and
// the sounds and messages it gives.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/Genba.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "geodesy/test_cogo_support.h"
#include "instruments/Link_State.h"
#include "measurement/Measure_State.h"
#include "observation/Result_Grids.h"
#include "plan/PlanState.h"
#include "platform/Cp932.h"
#include "support/Recording_Screen.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

using cogo_test::Sound_Numbers;

// Fixture for the work-mode tables. A test calls Record_Rows where it wants service calls caught,
// opens the screen, and then for a table row selects the mode with Combo_Set, calls Forget,
// presses the key and compares calls_, the sounds and the messages. Forget has to come after
// Combo_Set and the field setup, or whatever those steps record would be counted as the key's own.
class Keys_By_Mode : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Clear_Point_List();
    KvtFilePath.clear();
    VoiceGuideOn = 1;   // every numbered sound under its own file
    ZoomFactor = 2;
    DirectHandwriting = 0;
    ASSERT_TRUE(site_.isValid());
    // The trailing slash is part of the value, because paths are built by plain joining, as in
    // GenbaFolder + "体積/12-3.csv".
    GenbaFolder = site_.path() + QLatin1Char('/');
  }
  void TearDown() override {
    // The installed lambdas hold this fixture's pointer and write into calls_, so the rows have to
    // go before the fixture does; a row left behind would write into a destroyed object during a
    // later test.
    Uninstall_All_Services();
    Clear_Point_List();
    KvtFilePath.clear();
    GenbaFolder.clear();
    DirectHandwriting = 0;
    Screen_Test::TearDown();
  }
  // Reduces the recorded sounds to their numbers. This depends on VoiceGuideOn being 1 in SetUp,
  // which gives the numbered sounds separate files and so lets the numbers be told apart.
  std::vector<int> Sounds() { return Sound_Numbers(sounds_); }
  // Puts the text straight into the widget without the Enter that Type_Enter adds, so a test can
  // set a name or value as it stands at the moment the key is pressed.
  static void Caption_Of_Field(frmMain& s, const char* name, const QString& text) {
    widget::Set_Text(s.Ctl<QWidget>(name), text);
  }
  // Drops what has been recorded but leaves messages_.answers and dialogs_.answers alone, so a
  // test can queue an answer first and call this just before pressing the key.
  void Forget() {
    sounds_.played.clear();
    messages_.boxes.clear();
    calls_.clear();
  }
  // Measures the requested plan window by its y extent. The absolute value makes the result
  // independent of which edge is the larger, so a smaller result means zoomed in.
  Double Window_Width(frmMain& s) {
    const Plan_Window w = s.Plan().Requested_Window();
    return std::fabs(w.y2 - w.y1);
  }
  // Services rows that record their calls in calls_.
  void Record_Rows() {
    Services().Save_Kvt_From_Grid.Install([this] { calls_ << QStringLiteral("Save_Kvt_From_Grid"); });
    Services().Load_Kvt_To_Grid.Install([this](const QString& path, const QString& name, Integer kind) {
      calls_ << QStringLiteral("Load_Kvt_To_Grid %1 %2 %3").arg(path, name).arg(kind);
    });
    // Returns false, that is, no result. The F7 table expects sound 2 in the three modes that
    // reach this row.
    Services().Calc_Route_Result.Install([this](Integer m) {
      calls_ << QStringLiteral("Calc_Route_Result %1").arg(m);
      return false;
    });
    Services().Register_Route_Entry.Install([this](Integer m) { calls_ << QStringLiteral("Register_Route_Entry %1").arg(m); });
    Services().Write_Kirokubo.Install([this](const QString&, Double, Double, Double) { calls_ << QStringLiteral("Write_Kirokubo"); });
    Services().Register_Kakuti_Division.Install([this] { calls_ << QStringLiteral("Register_Kakuti_Division"); });
    // Returns true so that the key carries on: the ModeSyuboPrint row of the F7 table expects
    // Show_frmText right after this call.
    Services().Make_Kansoku_Syubo.Install([this](const QString& base, bool) {
      calls_ << QStringLiteral("Make_Kansoku_Syubo ") + base;
      return true;
    });
    Services().Show_frmText.Install([this] { calls_ << QStringLiteral("Show_frmText"); });
    Services().Parse_Chainage_Text.Install([](const QString& text, Double& chainage) {
      bool ok = false;
      chainage = text.toDouble(&ok);
      return ok;
    });
    // Notes WorkMode at the time of the call. The field book part of the F10 test needs this,
    // since the mode is 64 while the form runs and is back to ModeFieldBook once the key returns.
    Services().Show_frmTuikai.Install([this] { calls_ << QStringLiteral("Show_frmTuikai %1").arg(WorkMode); });
    Services().Make_Tin.Install([this] {
      calls_ << QStringLiteral("Make_Tin");
      // The 7 is the triangle count that the F11 table looks for in the message "三角形数： 7".
      return Tin_Build_Result{7, 0, true};
    });
    Services().Show_FormWireframe.Install([this] { calls_ << QStringLiteral("Show_FormWireframe"); });
    Services().Write_Main_Point_Sheet.Install([this] { calls_ << QStringLiteral("Write_Main_Point_Sheet"); });
    Services().Write_Center_Sheet.Install([this] { calls_ << QStringLiteral("Write_Center_Sheet"); });
    Services().Print_Point_List.Install([this] { calls_ << QStringLiteral("Print_Point_List"); });
    Services().Save_Oudan_Data.Install([this] { calls_ << QStringLiteral("Save_Oudan_Data"); });
  }

  QTemporaryDir site_;
  QStringList calls_;
};

// ---- F1 to F4 ------------------------------------------------------------------------

TEST_F(Keys_By_Mode, F1SavesTheFieldBookOrTogglesTheZoomBox) {
  Record_Rows();
  frmMain& s = Open(ModeCoordInput);
  struct Row {
    Integer mode;
    bool saves;
  };
  for (const Row r : {Row{ModeFieldBook, true}, Row{ModeExtensionOffset, false}, Row{ModeCoordSend, false},
                      Row{ModeTraverseLink, false}}) {
    SCOPED_TRACE(r.mode);
    s.Combo_Set(r.mode);
    // The key toggles this state, so it is put back to 0 for each row; otherwise the first press
    // could turn the box off instead of on.
    ZoomBoxState = 0;
    Forget();
    s.cmdZoom_Click();
    if (r.saves) {
      EXPECT_EQ(calls_, QStringList{"Save_Kvt_From_Grid"});
      EXPECT_EQ(ZoomBoxState, 0);
      continue;
    }
    EXPECT_TRUE(calls_.isEmpty());
    EXPECT_EQ(ZoomBoxState, 10);
    EXPECT_EQ(widget::Back_Color(s.Ctl<QWidget>("cmdZoom")), 0x80FFFF);
    EXPECT_EQ(Sounds(), std::vector<int>{1});
    s.cmdZoom_Click();   // pressed again: off
    EXPECT_EQ(ZoomBoxState, 0);
    EXPECT_EQ(widget::Back_Color(s.Ctl<QWidget>("cmdZoom")), widget::ButtonFace);
  }
}

// Each row starts from the same 100 by 100 window and compares its width before and after the key,
// so the zoom is judged by direction and not by an exact factor. The file rows check what is
// passed to the recorded loader and what is left in KvtFilePath and KvtFileName.
TEST_F(Keys_By_Mode, F3AndF4ZoomOrOpenAnObservationFile) {
  Record_Rows();
  Add_Point(QStringLiteral("A"), 0, 0);
  Add_Point(QStringLiteral("B"), 100, 100);
  // A folder whose name holds a dot: only the file's extension is dropped.
  const QString folder = site_.path() + QStringLiteral("/obs.2026/");
  QDir().mkpath(folder);
  // An empty file is enough, because Load_Kvt_To_Grid is a recording row here and does not read
  // it.
  QFile f(folder + QStringLiteral("T1.kvt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  struct Row {
    Integer mode;
    bool f3;                 // else F4
    bool guidance;           // the stake-out guidance picture shown
    bool choose;             // the file dialog answers with T1.kvt, else Cancel
    int zoom;                // +1 in, -1 out, 0 the view kept
    bool beep;
    bool loads;
  };
  const Row rows[] = {
      {ModeRadial, true, false, false, +1, true, false},
      {ModeRadial, false, false, false, -1, true, false},
      {ModeCoordInput, true, false, false, +1, true, false},
      {ModeStake, true, true, false, 0, true, false},
      {ModeStake, false, true, false, 0, true, false},
      {ModeFieldBook, true, false, false, 0, false, false},   // cancelled: nothing at all
      {ModeFieldBook, true, false, true, 0, true, true},      // loads; the zoom finds the plan hidden
      {ModeSyuboPrint, false, false, true, 0, false, true},
      {ModeSyuboPrint, false, false, false, 0, false, false},
  };
  frmMain& s = Open(ModeCoordInput);
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.mode << (r.f3 ? " F3" : " F4") << (r.choose ? " chosen" : ""));
    s.Combo_Set(r.mode);
    // Set after Combo_Set and before the width is measured, so neither the mode change nor the
    // previous row's zoom counts as this key's work.
    s.Plan().Set_View_Window(0, 0, 0, 100, 100);
    if (r.guidance) s.Ctl<QWidget>("picGtr")->show();
    dialogs_.answers.clear();
    if (r.choose) dialogs_.answers.push_back(folder + QStringLiteral("T1.kvt"));
    const Double before = Window_Width(s);
    Forget();
    if (r.f3) s.cmdIn_Click();
    else s.cmDout_Click();
    const Double after = Window_Width(s);
    // Turns the two widths into the table's sign: a width that falls from 100 to 50 gives +1, one
    // that grows to 200 gives -1, and a change within 1e-9 gives 0.
    EXPECT_EQ(after < before - 1e-9 ? 1 : after > before + 1e-9 ? -1 : 0, r.zoom);
    EXPECT_EQ(Sounds(), r.beep ? std::vector<int>{1} : std::vector<int>{});
    if (r.loads) {
      ASSERT_EQ(calls_.size(), 1);
      EXPECT_EQ(calls_[0], QStringLiteral("Load_Kvt_To_Grid ") + folder + QStringLiteral("T1.kvt T1 0"));
      // The stored path keeps its folder and loses the extension, ending in "/obs.2026/T1".
      // Cutting at the dot in the folder name instead would leave a path ending in "/obs". The
      // loader still gets the full path, then the bare name T1 and the kind 0.
      EXPECT_EQ(KvtFilePath, folder + QStringLiteral("T1")) << KvtFilePath.toStdString();
      EXPECT_EQ(KvtFileName, QStringLiteral("T1.kvt"));
    } else {
      EXPECT_TRUE(calls_.isEmpty());
    }
    // Hidden again because the same screen serves the next row, which may expect the plan to zoom
    // without the guidance picture.
    s.Ctl<QWidget>("picGtr")->hide();
  }
}

// ---- F7 ------------------------------------------------------------------------------

// The branches that hand the work to the subsystem owning it, a row per mode.
TEST_F(Keys_By_Mode, F7ReachesWhatEachModeRegisters) {
  Record_Rows();
  struct Row {
    Integer mode;
    QStringList calls;
    std::vector<int> sounds;
  };
  // The numbers in the expected calls are the mode passed on to the service, so a key that reached
  // the right service with the wrong mode would fail too.
  const std::vector<Row> rows = {
      {ModeRosenStraight, {"Calc_Route_Result 15"}, {2}},
      {ModeRosenClothoid, {"Calc_Route_Result 18"}, {2}},
      {ModeRosenInverseWidth, {"Calc_Route_Result 54"}, {2}},
      {ModeJyudanCurve, {"Write_Kirokubo"}, {}},
      {ModeOffsetCurve, {"Write_Kirokubo"}, {}},
      {ModeDistanceDirection, {"Write_Kirokubo"}, {}},
      {ModeStCalc, {"Write_Kirokubo"}, {}},
      {ModeDivideDirection, {"Register_Kakuti_Division"}, {}},
      {ModeDividePoint, {"Register_Kakuti_Division"}, {}},
      {ModeRosenIp, {"Register_Route_Entry 52"}, {}},
      {ModeRosenCenterWidth, {"Register_Route_Entry 53"}, {}},
      {ModeSyuboPrint, {"Make_Kansoku_Syubo /site/T1", "Show_frmText"}, {}},
  };
  frmMain& s = Open(ModeCoordInput);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    s.Combo_Set(r.mode);
    // Set after the mode change, just before the key, so that the base name in the expected call
    // is certain to be this one.
    if (r.mode == ModeSyuboPrint) KvtFilePath = QStringLiteral("/site/T1");
    Forget();
    s.CmdTourokuTs_Click();
    EXPECT_EQ(calls_, r.calls);
    EXPECT_EQ(Sounds(), r.sounds);
  }
}

// Stored needs both fields filled and a chainage that parses. A blank in either one, including a
// chainage of a single space, ends quietly with no entry and no message; the refusal with sound 2
// is kept for text that is present but unreadable.
TEST_F(Keys_By_Mode, F7OfTheChainageBreakRefusesAnUnreadableChainage) {
  Record_Rows();
  frmMain& s = Open(ModeRosenBrake);
  struct Row {
    const char *position, *chainage;
    bool stored, refused;
  };
  for (const Row r : {Row{"120", "110.5", true, false}, Row{"120", "No.x", false, true},
                      Row{"", "110.5", false, false}, Row{"120", " ", false, false}}) {
    SCOPED_TRACE(r.chainage);
    Caption_Of_Field(s, "txtKikai", r.position);
    Caption_Of_Field(s, "txtSuihei", r.chainage);
    Forget();
    s.CmdTourokuTs_Click();
    EXPECT_EQ(calls_, r.stored ? QStringList{"Register_Route_Entry 63"} : QStringList{});
    EXPECT_EQ(!messages_.boxes.empty(), r.refused);
    if (r.refused) {
      EXPECT_TRUE(messages_.boxes[0].text.startsWith(QStringLiteral("追加距離を読み取れません。")));
      EXPECT_EQ(Sounds(), std::vector<int>{2});
    }
  }
}

// P1-P2 and P3-P4 are the two diagonals of a 100 m square, so they cross at (50, 50). The four
// points have height 5, which shows that the result gets NoHeight even when its sources agree on a
// height. The test enters no name, so P5 is the one the screen supplies.
TEST_F(Keys_By_Mode, F7IntersectionRegistersTheResultWithoutHeight) {
  Add_Point(QStringLiteral("P1"), 0, 0, 5);
  Add_Point(QStringLiteral("P2"), 100, 100, 5);
  Add_Point(QStringLiteral("P3"), 0, 100, 5);
  Add_Point(QStringLiteral("P4"), 100, 0, 5);
  frmMain& s = Open(ModeIntersection);
  Type_Enter(s, "txtKikai", QStringLiteral("P1"));
  Type_Enter(s, "txtBs", QStringLiteral("P2"));
  Type_Enter(s, "txtSuihei", QStringLiteral("P3"));
  Type_Enter(s, "txtVerti", QStringLiteral("P4"));
  s.CmdTourokuTs_Click();
  ASSERT_EQ(PointCount, 5);
  EXPECT_EQ(PointName[5], QStringLiteral("P5"));
  EXPECT_NEAR(PointX[5], 50, 1e-9);
  EXPECT_NEAR(PointY[5], 50, 1e-9);
  EXPECT_EQ(PointH[5], NoHeight);
}

TEST_F(Keys_By_Mode, F7ParallelLineRegistersBothEnds) {
  Add_Point(QStringLiteral("A"), 0, 0);
  Add_Point(QStringLiteral("B"), 100, 0);
  frmMain& s = Open(ModeParallelLine);
  Type_Enter(s, "txtKikai", QStringLiteral("A"));
  Type_Enter(s, "txtBs", QStringLiteral("B"));
  Type_Enter(s, "txtIH", QStringLiteral("0"));
  Type_Enter(s, "txtFH", QStringLiteral("10"));
  Caption_Of_Field(s, "txtKyori", QStringLiteral("Q1"));
  Caption_Of_Field(s, "txtTen", QStringLiteral("Q2"));
  // Read back from the fields, so the registered names are compared with what the fields really
  // hold when the key is pressed.
  const QString first = Text(s, "txtKyori"), second = Text(s, "txtTen");
  Forget();
  s.CmdTourokuTs_Click();
  ASSERT_EQ(PointCount, 4) << testing::PrintToString(Sounds());
  EXPECT_EQ(PointName[3], first);
  EXPECT_EQ(PointName[4], second);
  EXPECT_NEAR(PointX[3], 0, 1e-9);
  EXPECT_NEAR(PointX[4], 100, 1e-9);
  // Compared by absolute value: the offset of 10 from the line A-B is checked, but not the side it
  // falls on.
  EXPECT_NEAR(std::fabs(PointY[3]), 10, 1e-9);
  EXPECT_EQ(PointH[3], NoHeight);
}

// Deleting sets PointKind to 99 and leaves the record in its place, so B and C keep the indexes 2
// and 3 through the whole test. The three ways are tried in turn on the same screen: the point
// shown, then the range while its button is lit, then the current grid row.
TEST_F(Keys_By_Mode, F7DeletesTheShownPointTheRangeOrTheListedRow) {
  Add_Point(QStringLiteral("A"), 0, 0);
  Add_Point(QStringLiteral("B"), 10, 0);
  Add_Point(QStringLiteral("C"), 20, 0);
  frmMain& s = Open(ModeRenameDelete);
  // Nothing shown: refused.
  Forget();
  s.CmdTourokuTs_Click();
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("削除する点を指示してください。")});
  // The point shown.
  Type_Enter(s, "txtKikai", QStringLiteral("A"));
  Forget();
  // Cleared so that the check below sees the flag being set by the deletion and not by earlier
  // steps.
  GenbaChanged = 0;
  s.CmdTourokuTs_Click();
  EXPECT_EQ(PointKind[1], 99);
  EXPECT_EQ(Sounds(), std::vector<int>{1});
  EXPECT_TRUE(GenbaChanged);
  EXPECT_EQ(Text(s, "txtKikai"), QString());
  // The range: asked first; an empty range is refused.
  Services().Get_Selected_Points.Install([] { return std::vector<Long>{}; });
  s.cmdSetuzoku_Click();
  ASSERT_EQ(widget::Back_Color(s.Ctl<QWidget>("cmdSetuzoku")), 0x80FFFF);
  messages_.answers = {AnsYes};
  Forget();
  s.CmdTourokuTs_Click();
  EXPECT_EQ(messages_.Texts(),
            (QStringList{QStringLiteral("範囲内の座標を削除しますか。"), QStringLiteral("範囲内に座標がありません。")}));
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  // The 2 is the list index of B. Installing the row again replaces the empty selection used
  // above.
  Services().Get_Selected_Points.Install([] { return std::vector<Long>{2}; });
  messages_.answers = {AnsNo};
  s.CmdTourokuTs_Click();
  EXPECT_EQ(PointKind[2], KindTs) << "No keeps the points";
  messages_.answers = {AnsYes};
  s.CmdTourokuTs_Click();
  EXPECT_EQ(PointKind[2], 99);
  // The listed row.
  s.cmdSetuzoku_Click();   // range off
  widget::Set_Value(s.Ctl<QWidget>("ChkKakuti"), 1);
  Flex_Grid& g = *s.Grid1_Widget();
  ASSERT_TRUE(g.isVisible());
  // Row 0 is left out of the search, so 0 can stand for not found and the assertion below stops
  // the test before a wrong row is deleted.
  int row = 0;
  for (int r = 1; r < g.Rows(); ++r)
    if (g.Text_Matrix(r, 1) == QStringLiteral("C")) row = r;
  ASSERT_GT(row, 0);
  g.Set_Row(row);
  s.CmdTourokuTs_Click();
  EXPECT_EQ(PointKind[3], 99);
  EXPECT_EQ(g.Text_Matrix(row, 1), QString());
}

// Row 1 starts with its four cells filled. The key is pressed with columns 1, 2 and 3 current, and
// column 4 is empty afterwards although it was never selected here, so a press can clear more than
// the current cell.
TEST_F(Keys_By_Mode, F7OfTheTransformationClearsThePickOfTheCurrentCell) {
  frmMain& s = Open(ModeHelmert);
  Flex_Grid& g = *s.Grid1_Widget();
  for (int c = 1; c <= 4; ++c) g.Set_Text_Matrix(1, c, QString::number(c));
  for (int col : {1, 2, 3}) {
    SCOPED_TRACE(col);
    g.Set_Row(1);
    g.Set_Col(col);
    s.CmdTourokuTs_Click();
  }
  EXPECT_EQ(g.Text_Matrix(1, 1), QString());
  EXPECT_EQ(g.Text_Matrix(1, 3), QString());
  EXPECT_EQ(g.Text_Matrix(1, 2), QString());
  EXPECT_EQ(g.Text_Matrix(1, 4), QString());
}

// The extension point keeps the height it was computed with only in the
// kinds that compute one (along A-B and along the 3D slope line).
TEST_F(Keys_By_Mode, F7ExtensionKeepsTheHeightOnlyAlongTheLineAndIn3d) {
  struct Row {
    int kind;          // entry of CobTSSet
    const char* text;  // its text
    const char* bs;    // txtBs: point B or a direction
    Double x, y, h;    // the registered point
  };
  // Five metres along a 45 degree slope are 3.5355 across and 3.5355 up, so the 3D row ends at x
  // 13.5355 and height 23.5355. The first row measures its 5 m on the level instead: the grade
  // from height 10 to 20 over 10 m is 1, which gives x 15 and height 25.
  const Double r = 5 / std::sqrt(2.0);
  const Row rows[] = {
      {0, "距離", "P2", 15, 0, 25},                  // from B, the grade of A-B carried on
      {1, "方向", "90", 0, 5, NoHeight},
      {2, "夾角", "P2", 0, 5, NoHeight},             // 90 degrees from A-B
      {3, "３Ｄ", "P2", 10 + r, 0, 20 + r},          // 5 m further along the 45 degree slope
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // The list is rebuilt for each row so that the new point lands at index 3 and E1 is free
    // again.
    Clear_Point_List();
    Add_Point(QStringLiteral("P1"), 0, 0, 10);
    Add_Point(QStringLiteral("P2"), 10, 0, 20);
    // The screen is opened on the first pass and reused on the later ones.
    frmMain& s = Observation_Screen() ? *Observation_Screen() : Open(ModeExtensionOffset);
    s.Combo_Set(ModeExtensionOffset);
    s.Control(u"CobTSSet").Set_ListIndex(row.kind);
    // Guards the table itself: if the entries of CobTSSet were reordered, the test would stop here
    // instead of testing another kind under this row's numbers.
    ASSERT_EQ(Text(s, "CobTSSet"), QString::fromUtf8(row.text));
    Type_Enter(s, "txtKikai", QStringLiteral("P1"));
    Type_Enter(s, "txtBs", QString::fromLatin1(row.bs));
    if (row.kind == 2) Type_Enter(s, "txtVerti", QStringLiteral("90"));
    Type_Enter(s, "txtSuihei", QStringLiteral("5"));
    Caption_Of_Field(s, "txtTen", QStringLiteral("E1"));
    Forget();
    s.CmdTourokuTs_Click();
    ASSERT_EQ(PointCount, 3) << testing::PrintToString(Sounds());
    EXPECT_EQ(PointName[3], QStringLiteral("E1"));
    EXPECT_NEAR(PointX[3], row.x, 1e-9);
    EXPECT_NEAR(PointY[3], row.y, 1e-9);
    // NoHeight is a marker and is compared exactly, while a computed height gets a tolerance.
    if (row.h == NoHeight) { EXPECT_EQ(PointH[3], NoHeight); }
    else EXPECT_NEAR(PointH[3], row.h, 1e-9);
    EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("E2")) << "the next name offered";
    EXPECT_EQ(QApplication::focusWidget(), s.Ctl<QWidget>("txtSuihei"));
  }
}

TEST_F(Keys_By_Mode, F7CornerCutRegistersBothCutPointsWithoutHeight) {
  Add_Point(QStringLiteral("1"), 10, 0, 3);
  Add_Point(QStringLiteral("2"), 0, 0, 3);
  Add_Point(QStringLiteral("3"), 0, 10, 3);
  frmMain& s = Open(ModeCornerCut);
  // Qt reports a focus widget for the active window, and the focus is checked after the key.
  s.activateWindow();
  Type_Enter(s, "txtKikai", QStringLiteral("1"));
  Type_Enter(s, "txtBs", QStringLiteral("2"));
  Type_Enter(s, "txtSuihei", QStringLiteral("3"));
  // The 4 is the length of the cut itself, not of the legs. The corner at point 2 is a right
  // angle, so each leg is 4 / √2 = 2.828 and the cut runs from (2.828, 0) to (0, 2.828).
  Type_Enter(s, "txtVerti", QStringLiteral("4"));
  Caption_Of_Field(s, "txtTen", QStringLiteral("K1"));
  Caption_Of_Field(s, "txtdh", QStringLiteral("K2"));
  Forget();
  // Given a value other than 0 so that the reset by the key can be seen.
  KirokuboCallCount = 3;
  s.CmdTourokuTs_Click();
  ASSERT_EQ(PointCount, 5);
  const Double c = 4 / std::sqrt(2.0);
  const struct {
    const char* name;
    Double x, y;
  } expected[] = {{"K1", c, 0}, {"K2", 0, c}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(PointName[4 + i], QString::fromLatin1(expected[i].name));
    EXPECT_NEAR(PointX[4 + i], expected[i].x, 1e-9);
    EXPECT_NEAR(PointY[4 + i], expected[i].y, 1e-9);
    EXPECT_EQ(PointH[4 + i], NoHeight);
  }
  EXPECT_EQ(Sounds(), std::vector<int>{6});
  EXPECT_EQ(KirokuboCallCount, 0);
  EXPECT_EQ(QApplication::focusWidget(), s.Ctl<QWidget>("txtKikai"));
  // No cut length: nothing computed, nothing registered.
  Type_Enter(s, "txtVerti", QStringLiteral("0"));
  Forget();
  s.CmdTourokuTs_Click();
  EXPECT_EQ(PointCount, 5);
  EXPECT_EQ(Sounds(), std::vector<int>{2});
}

TEST_F(Keys_By_Mode, F7CentreLineRegistersTheCentrePointsUnderNumberedNames) {
  // Left and right edge points of a road 10 m wide running north.
  for (int i = 0; i < 3; ++i) {
    Add_Point(QStringLiteral("L%1").arg(i + 1), 20.0 * i, -5);
    Add_Point(QStringLiteral("R%1").arg(i + 1), 20.0 * i, 5);
  }
  frmMain& s = Open(ModeCenterIntersection);
  Flex_Grid& g = *s.Grid1_Widget();
  // A heading row, three filled rows and one empty row after them. Columns 1 and 2 hold the names
  // of a pair, columns 3 and 4 its point numbers.
  g.Set_Rows(5);
  for (int row = 1; row <= 3; ++row) {
    g.Set_Text_Matrix(row, 1, PointName[2 * row - 1]);
    g.Set_Text_Matrix(row, 2, PointName[2 * row]);
    g.Set_Text_Matrix(row, 3, QString::number(2 * row - 1));
    g.Set_Text_Matrix(row, 4, QString::number(2 * row));
  }
  Caption_Of_Field(s, "txtTen", QStringLiteral("C1"));
  Forget();
  s.CmdTourokuTs_Click();
  ASSERT_EQ(PointCount, 9) << messages_.Texts().join('|').toStdString();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PointName[7 + i], QStringLiteral("C%1").arg(i + 1));
    EXPECT_NEAR(PointX[7 + i], 20.0 * i, 1e-9);
    EXPECT_NEAR(PointY[7 + i], 0, 1e-9);
    EXPECT_EQ(PointH[7 + i], NoHeight);
  }
  // Both files offered, both declined.
  EXPECT_EQ(messages_.Texts(), (QStringList{"計算書を保存しますか？。", "入力データを保存しますか？。"}));
  // A base name without a number to count on is refused.
  Caption_Of_Field(s, "txtTen", QStringLiteral("C"));
  Forget();
  s.CmdTourokuTs_Click();
  EXPECT_EQ(PointCount, 9);
  EXPECT_EQ(messages_.Texts(), QStringList{"求点名に数値を付加してください。"});
}

// ---- F9 ------------------------------------------------------------------------------

class Volume_Key : public Keys_By_Mode {
 protected:
  void SetUp() override {
    Keys_By_Mode::SetUp();
    // The extra 0.4 mm shows where heights are rounded: the reference height passed to the model
    // is expected to be exactly 10.0, and the report prints 10.000.
    Add_Point(QStringLiteral("B1"), 0, 0, 10.0004);
    Add_Point(QStringLiteral("B2"), 10, 0, 12);
    Add_Point(QStringLiteral("B3"), 0, 10, 14);
    // Stands in for the volume calculation, which the key runs twice. Flag 1 gives the boundary
    // model with area 50 and volume 100; flag 0 gives the whole model, with a further triangle of
    // area 25 and a volume of 150. The triangle with Deleted 1 stays in both lists and in the
    // count, so the report has to leave it out of its rows by itself.
    Services().Calc_Tin_Volume.Install([this](Double reference, Integer flag) {
      references_.push_back(reference);
      Tin_Volume_Result r;
      r.triangles = {Triangle(0, 50, 1, 2, 3), Triangle(1, 9, 3, 2, 1)};
      if (flag == 0) r.triangles.push_back(Triangle(0, 25, 3, 2, 1));
      r.count = Long(r.triangles.size());
      r.area = flag == 1 ? 50 : 75;
      r.volume = flag == 1 ? Double(100) : Double(150);
      return r;
    });
    Services().Show_FormWireframe.Install([this] { calls_ << QStringLiteral("Show_FormWireframe"); });
  }
  // Brings the screen to a boundary of B1, B2, B3 and the given parcel name, opening it if needed.
  // The boundary is filled after Combo_Set so that it is what the key finds.
  frmMain& Parcel(const QString& name) {
    frmMain& s = Observation_Screen() ? *Observation_Screen() : Open(ModeCoordArea);
    s.Combo_Set(ModeCoordArea);
    SelectedCount = 3;
    // SelectedPoint is counted from 1, so three points take four places and index 0 stays unused.
    SelectedPoint.assign(4, 0);
    for (int i = 1; i <= 3; ++i) SelectedPoint[i] = i;
    Caption_Of_Field(s, "txtBs", name);
    return s;
  }
  static TinTriangleRec Triangle(Integer deleted, Double area, Long a, Long b, Long c) {
    TinTriangleRec t;
    t.Deleted = deleted;
    t.Area = area;
    t.PointA = a;
    t.PointB = b;
    t.PointC = c;
    return t;
  }
  std::vector<Double> references_;
};

// The name's outer spaces are dropped for the file name. The counts 2 and 3 include the deleted
// triangle, while the rows leave it out and number on without a gap. The row volumes are 50 ×
// (12.000 − 10.0004) = 99.98 and 25 × 1.9996 = 49.99, but the totals below them are the model's
// own 100 and 150. The parcel's volume is the difference of the two runs, 150 − 100 = 50.
TEST_F(Volume_Key, TheParcelsVolumeReportAndMessage) {
  frmMain& s = Parcel(QStringLiteral(" 12-3 "));
  s.cmdLine_Click();
  ASSERT_EQ(references_, (std::vector<Double>{10.0, 10.0}));
  const auto lines = Read_Cp932_Lines(GenbaFolder + QStringLiteral("体積/12-3.csv"));
  ASSERT_TRUE(lines);
  const QStringList expected = {
      "標高基準値,10.000", "外周平均標高,12.000", "三角形個数,2", "外周面積,50.0000000", "外周体積,100.0000000",
      "番号,点名,点名,点名,面積,標高,標高,標高,平均標高,標高差,体積,",
      "1,B1,B2,B3,50.0000000,10.000,12.000,14.000,12.000,2.000,99.9800000,",
      ",,,,,,,,,,100.0000000,",
      "", "", "標高基準値,10.000", "外周平均標高,12.000", "三角形個数,3", "全体面積,75.0000000",
      "外周体積,100.0000000", "全体体積,150.0000000", "    体積,50.0000000",
      "番号,点名,点名,点名,面積,標高,標高,標高,平均標高,標高差,体積,",
      "1,B1,B2,B3,50.0000000,10.000,12.000,14.000,12.000,2.000,99.9800000,",
      "2,B3,B2,B1,25.0000000,14.000,12.000,10.000,12.000,2.000,49.9900000,",
      ",,,,,,,,,,150.0000000,",
  };
  EXPECT_EQ(*lines, expected);
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_TRUE(messages_.boxes[0].text.startsWith(QStringLiteral("標高基準値＝ 10.000 m\r\n\r\n(外周平均標高＝ 12.000 m)\r\n\r\n")));
  EXPECT_TRUE(messages_.boxes[0].text.endsWith(QStringLiteral("　　体積＝ 50.0000 m3")));
  EXPECT_EQ(calls_, QStringList{"Show_FormWireframe"});
}

TEST_F(Volume_Key, RefusalsAndAReportThatCannotBeWritten) {
  struct Row {
    const char* parcel;
    bool no_height;        // the second boundary point loses its height
    bool folder_blocked;   // a file stands where the report folder goes
    const char* message;   // the first message's start
    bool computed;
  };
  const Row rows[] = {
      {"P", true, false, "標高のない境界点があります。\r\nB2", false},
      {"  ", false, false, "地番名を入力してください。", false},
      {"P", false, true, "標高基準値＝ ", true},
      {"../x", false, false, "標高基準値＝ ", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.parcel);
    // Set on every pass, because the point list lasts through the whole table and the first row's
    // missing height would otherwise spoil the rows after it.
    PointH[2] = r.no_height ? NoHeight : 12;
    const QString folder = GenbaFolder + QStringLiteral("体積");
    // The report folder may be left over as a folder or as a blocking file, and each of the two
    // calls removes one of these forms.
    QDir(folder).removeRecursively();
    QFile::remove(folder);
    if (r.folder_blocked) {
      QFile block(folder);
      ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    }
    frmMain& s = Parcel(QString::fromUtf8(r.parcel));
    references_.clear();
    Forget();
    s.cmdLine_Click();
    ASSERT_FALSE(messages_.boxes.empty());
    EXPECT_TRUE(messages_.boxes[0].text.startsWith(QString::fromUtf8(r.message))) << messages_.boxes[0].text.toStdString();
    EXPECT_EQ(!references_.empty(), r.computed);
    if (r.folder_blocked) {
      // The order matters: the volume is told first and the failed save second, so a report that
      // cannot be written does not cost the user the result.
      ASSERT_EQ(messages_.boxes.size(), 2u);
      EXPECT_TRUE(messages_.boxes[1].text.startsWith(QStringLiteral("土量計算書を保存できませんでした。")));
    }
    // Each of the three characters "../" becomes an underscore, so "../x" is written as ___x.csv
    // inside the report folder instead of one level above it.
    if (QByteArray(r.parcel) == "../x") { EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/___x.csv"))); }
    QFile::remove(folder);
  }
}

// However the boundary was filled (picked, read from a lot, left by another
// step), a point twice in a row or a last point that is the first again is
// dropped before the model is built, and the user is told; a boundary that
// then has fewer than three points is refused as such.
TEST_F(Volume_Key, ARepeatedBoundaryPointIsDroppedAndTold) {
  // Only neighbours count as repeated: {1, 2, 1, 3} is kept as it is, since its two 1s are apart.
  // In {1, 2, 2, 1} the second 2 goes and so does the closing 1, which leaves two points; the
  // model is then not built, used stays empty, and both messages are expected.
  const struct {
    std::vector<Long> given, used;
  } cases[] = {
      {{1, 2, 3}, {1, 2, 3}},          {{1, 2, 2, 3}, {1, 2, 3}}, {{1, 1, 2, 3, 3}, {1, 2, 3}},
      {{1, 2, 3, 1}, {1, 2, 3}},       {{1, 2, 1, 3}, {1, 2, 1, 3}}, {{1, 2, 2, 1}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.given));
    frmMain& s = Parcel(QStringLiteral("P"));
    SelectedCount = Long(c.given.size());
    SelectedPoint.assign(c.given.size() + 1, 0);
    std::copy(c.given.begin(), c.given.end(), SelectedPoint.begin() + 1);
    std::vector<Long> used;
    Services().Calc_Tin_Volume.Install([&](Double, Integer) {
      // Copies the boundary at the moment the model is asked for, which is after the repeated
      // points have been dropped. SelectedPoint starts at index 1, so the copy does too.
      used.assign(SelectedPoint.begin() + 1, SelectedPoint.begin() + 1 + SelectedCount);
      Tin_Volume_Result r;
      r.count = 1;
      r.area = 50;
      r.volume = 100;
      return r;
    });
    Forget();
    s.cmdLine_Click();
    const QStringList told = messages_.Texts();
    EXPECT_EQ(used, c.used);
    EXPECT_EQ(told.contains(QStringLiteral("境界点に同じ点が続けて並んでいます。重なる点は除きました。")),
              c.given != c.used)
        << told.join(u'|').toStdString();
    EXPECT_EQ(told.contains(QStringLiteral("境界点を３点以上指示してください。")), c.used.empty());
  }
}

// The model's files could not be written (体積/ or TIN/ unwritable): the
// volume is told, and the 3-D view, which draws from those files, is not
// opened empty.
TEST_F(Volume_Key, NoThreeDViewWithoutTheModelsFiles) {
  // Takes the place of the row from SetUp. The volume is valid and files_written alone is false,
  // so the missing 3-D view can have no other cause here.
  Services().Calc_Tin_Volume.Install([](Double, Integer) {
    Tin_Volume_Result r;
    r.count = 1;
    r.area = 50;
    r.volume = 100;
    r.files_written = false;
    return r;
  });
  frmMain& s = Parcel(QStringLiteral("P"));
  Forget();
  s.cmdLine_Click();
  EXPECT_FALSE(calls_.contains(QStringLiteral("Show_FormWireframe"))) << calls_.join(u' ').toStdString();
  ASSERT_FALSE(messages_.boxes.empty());
  EXPECT_TRUE(messages_.boxes[0].text.startsWith(QStringLiteral("標高基準値＝ ")));
  EXPECT_EQ(messages_.boxes.back().text,
            QStringLiteral("TINファイルを保存できませんでした。\r\nTINファイルがないため3D表示は開きません。"));
}

TEST_F(Keys_By_Mode, F9ByMode) {
  frmMain& s = Open(ModeCoordInput);
  // Fewer than three boundary points: sound 2, nothing computed.
  Services().Calc_Tin_Volume.Install([this](Double, Integer) {
    calls_ << QStringLiteral("Calc_Tin_Volume");
    return Tin_Volume_Result{};
  });
  s.Combo_Set(ModeCoordArea);
  SelectedPoint.assign(3, 0);
  SelectedPoint[1] = 1, SelectedPoint[2] = 2;
  SelectedCount = 2;
  Forget();
  s.cmdLine_Click();
  EXPECT_TRUE(calls_.isEmpty());
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  EXPECT_EQ(messages_.Texts().value(0), QStringLiteral("境界点を３点以上指示してください。"));
  // Mode 54 takes back the last row while at least two data rows show.
  s.Combo_Set(ModeRosenInverseWidth);
  Flex_Grid& g = *s.Grid1_Widget();
  g.show();
  g.Set_Cols(6);
  // One heading row and two data rows, the smallest grid from which a row can still be taken back.
  g.Set_Rows(3);
  for (int c = 1; c <= 5; ++c) g.Set_Text_Matrix(1, c, QStringLiteral("x"));
  s.cmdLine_Click();
  EXPECT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Col(), 1);
  // The x put into column 3 of row 1 is gone too, so taking back the last row also touches the row
  // that remains.
  EXPECT_EQ(g.Text_Matrix(1, 3), QString());
  s.cmdLine_Click();
  EXPECT_EQ(g.Rows(), 2) << "one data row stays";
  // Other modes: nothing.
  for (Integer mode : {ModeCoordInput, ModeTraverseLink, ModeCoordSend}) {
    s.Combo_Set(mode);
    Forget();
    s.cmdLine_Click();
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(messages_.boxes.empty());
  }
}

TEST_F(Keys_By_Mode, F9DeletesFieldBookRowsAfterTheQuestion) {
  frmMain& s = Open(ModeFieldBook);
  Flex_Grid& g = *s.Grid1_Widget();
  struct Row {
    int rows, selected;
    int answer;
    int rows_after;
    bool first_emptied;
  };
  const Row rows[] = {
      {2, 1, AnsYes, 2, true},    // the single data row: emptied, kept
      {4, 1, AnsYes, 4, false},   // row 1 of several: never removed
      {4, 2, AnsYes, 3, false},   // a middle row: removed
      {4, 3, AnsYes, 4, false},   // the last row: nothing removed
      {4, 2, AnsNo, 4, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.rows << "/" << r.selected << "/" << r.answer);
    // The row count and the names are set again for each case, because the case before may have
    // removed or emptied a row of the same grid.
    g.Set_Rows(r.rows);
    for (int row = 1; row < r.rows; ++row) g.Set_Text_Matrix(row, 1, QStringLiteral("S%1").arg(row));
    g.Set_Row(r.selected);
    messages_.answers = {r.answer};
    Forget();
    s.cmdLine_Click();
    // Sound 26 goes with the question and not with the deletion, so it is expected after No as
    // well.
    EXPECT_EQ(Sounds(), std::vector<int>{26});
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].text, QStringLiteral("削除しますか。"));
    EXPECT_EQ(g.Rows(), r.rows_after);
    EXPECT_EQ(g.Text_Matrix(1, 1).isEmpty(), r.first_emptied);
    if (r.rows == 4 && r.selected == 2 && r.answer == AnsYes) { EXPECT_EQ(g.Text_Matrix(2, 1), QStringLiteral("S3")); }
  }
}

// ---- F10 -----------------------------------------------------------------------------

TEST_F(Keys_By_Mode, F10CyclesHandwritingOrTogglesTheLeaveOutTool) {
  Record_Rows();
  struct Step {
    Integer tool;
    Long colour;
    const char* caption;
  };
  struct Row {
    Integer mode;
    Byte direct;
    std::vector<Step> presses;
  };
  const Row rows[] = {
      {ModeExtensionOffset, 1, {{30, 0x80FFFF, "手書(F10)"}, {30, 0x0000FF, "消去(F10)"}, {0, widget::ButtonFace, "手書(F10)"}}},
      {ModeRadial, 1, {{30, 0x80FFFF, "手書(F10)"}, {30, 0x0000FF, "消去(F10)"}}},
      {ModeCoordArea, 0, {{46, 0x00FFFF, nullptr}, {0, widget::ButtonFace, nullptr}}},
      {ModeRadial, 0, {{46, 0x00FFFF, nullptr}, {0, widget::ButtonFace, nullptr}}},
  };
  frmMain& s = Open(ModeCoordInput);
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.mode << " direct " << int(r.direct));
    DirectHandwriting = r.direct;
    s.Combo_Set(r.mode);
    // The state the F1 key gives an open zoom box, set so that the leave-out tool has something to
    // end.
    ZoomBoxState = 10;
    for (const Step& step : r.presses) {
      s.cmdF10_Click();
      EXPECT_EQ(PlanTool, step.tool);
      EXPECT_EQ(widget::Back_Color(s.Ctl<QWidget>("cmdF10")), step.colour);
      if (step.caption) { EXPECT_EQ(Text(s, "cmdF10"), QString::fromUtf8(step.caption)); }
    }
    if (r.direct == 0) { EXPECT_EQ(ZoomBoxState, 0) << "the leave-out tool ends the zoom box"; }
  }
  // The field book: the set-observation form runs under its own mode.
  s.Combo_Set(ModeFieldBook);
  Forget();
  s.cmdF10_Click();
  EXPECT_EQ(calls_, QStringList{"Show_frmTuikai 64"});
  EXPECT_EQ(WorkMode, ModeFieldBook);
}

// ---- F11 -----------------------------------------------------------------------------

TEST_F(Keys_By_Mode, F11ByMode) {
  Record_Rows();
  const QString Too_Few_Section_Points = QStringLiteral("横断の点が足りません。「断面」にチェックを付けて点を入力してください。");
  struct Row {
    Integer mode;
    bool box_ticked;                  // CheckTrv
    std::optional<int> answer;        // the print question asked, with this answer
    QStringList calls;
    QString message;                  // a message besides the question
    std::vector<int> sounds;
  };
  const std::vector<Row> rows = {
      {ModeRadial, false, {}, {"Make_Tin", "Show_FormWireframe"}, "三角形数： 7", {}},
      {ModeStake, false, {}, {}, {}, {1}},   // no link, backsight or measurement
      {ModeCoordArea, false, {}, {}, {}, {}},   // no centroid computed
      {ModeCoordArea, true, {}, {}, "自動三斜が実行されていません。", {}},
      {ModeRosenIp, false, {}, {"Write_Main_Point_Sheet"}, {}, {}},
      {ModeRosenCenterWidth, false, AnsYes, {"Write_Center_Sheet"}, {}, {}},
      {ModeCoordSend, false, AnsNo, {}, {}, {}},
      {ModeCoordSend, false, AnsYes, {"Print_Point_List"}, {}, {}},
      {ModeCoordInput, false, AnsYes, {}, {}, {}},
      {ModeRosenInverseWidth, false, {}, {}, Too_Few_Section_Points, {2}},   // without the section box
      {ModeRosenInverseWidth, true, {}, {}, Too_Few_Section_Points, {2}},    // too few rows
  };
  frmMain& s = Open(ModeCoordInput);
  // These globals outlive a single test, so they are set here and not taken as found. With
  // SansyaDone at 0 the ticked ModeCoordArea row gets the message that 自動三斜 has not been run.
  InstrumentOnline = 0;
  SansyaDone = 0;
  PointKind[0] = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.mode << (r.box_ticked ? " ticked" : ""));
    s.Combo_Set(r.mode);
    widget::Set_Value(s.Ctl<QWidget>("CheckTrv"), r.box_ticked ? 1 : 0);
    if (r.answer) messages_.answers = {*r.answer};
    Forget();
    s.CmdF11_Click();
    EXPECT_EQ(calls_, r.calls);
    EXPECT_EQ(Sounds(), r.sounds);
    QStringList texts = messages_.Texts();
    if (r.answer) {
      ASSERT_FALSE(texts.isEmpty());
      // The question is taken off the list first, so the comparison below sees just the messages
      // that came besides it.
      EXPECT_EQ(texts.takeFirst(), QStringLiteral("印刷しますか。"));
    }
    EXPECT_EQ(texts, r.message.isEmpty() ? QStringList{} : QStringList{r.message});
  }
}

// ---- The save command ------------------------------------------------------------------

TEST_F(Keys_By_Mode, SaveCommandBeepsSavesAndPutsTheFocusBack) {
  frmMain& s = Open(ModeRadial);
  s.activateWindow();
  GenbaOpen = -1;
  GenbaName = QStringLiteral("T");
  struct Row {
    Byte silent;
    std::vector<int> sounds;
  };
  for (const Row& r : {Row{0, {1, 7}}, Row{1, {1}}}) {
    SCOPED_TRACE(int(r.silent));
    GenbaChanged = 1;
    // The focus starts in a field other than the expected txtTen, so the check fails if the save
    // command does not move it.
    widget::Set_Focus(s.Ctl<QWidget>("txtKikai"));
    Forget();
    Save_Genba_Notify(r.silent);
    EXPECT_EQ(Sounds(), r.sounds);
    EXPECT_FALSE(GenbaChanged);
    EXPECT_EQ(QApplication::focusWidget(), s.Ctl<QWidget>("txtTen"));
  }
  // Put back by hand, since this fixture's TearDown does not reset it.
  GenbaOpen = 0;
}

// Every save tells the linked copy to save too: code 0 with no text, after
// the local save and the focus step, silent or not.
TEST_F(Keys_By_Mode, SaveCommandTellsThePeerToSave) {
  // A recording screen is registered here and no real one is opened, so the calls the save command
  // makes to the main screen can be read back. The registration is declared second and is
  // therefore destroyed first, before the screen it refers to.
  Recording_Screen screen;
  Main_Screen_Registration registered(screen);
  GenbaOpen = -1;
  GenbaName = QStringLiteral("T");
  for (Byte silent : {Byte(0), Byte(1)}) {
    SCOPED_TRACE(int(silent));
    screen.routine_calls.clear();
    screen.calls.clear();
    Save_Genba_Notify(silent);
    // The space at the end belongs to the record: an empty text follows the code 0.
    EXPECT_EQ(screen.routine_calls, QStringList{"Send_Lan_Message 0 "});
    EXPECT_EQ(screen.Call_Names().filter(QStringLiteral("Focus_Observation_Field")).size(), 1);
  }
  // A save that fails still tells the peer (the local failure is reported
  // by the save itself).
  GenbaFolder = site_.path() + QStringLiteral("/missing/");
  screen.routine_calls.clear();
  Forget();
  EXPECT_FALSE(Save_Genba_Notify(0));
  EXPECT_EQ(screen.routine_calls, QStringList{"Send_Lan_Message 0 "});
  GenbaOpen = 0;
}

}  // namespace
}  // namespace brolvex::obs_test
