// The point-record, traverse and transfer modes on the real screen: their
// layouts, and names and values typed into their fields with Enter.
#include <gtest/gtest.h>

#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Work_Mode_Constants.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

class Record_Modes : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Clear_Point_List();
    KvtFilePath.clear();
  }
  void TearDown() override {
    Uninstall_All_Services();
    Clear_Point_List();
    KvtFilePath.clear();
    Screen_Test::TearDown();
  }
  static bool Enabled(frmMain& s, const char* name) { return s.Ctl<QWidget>(name)->isEnabled(); }
};

TEST_F(Record_Modes, StationAndBacksightTakenWithEnterJoinTheRecentNames) {
  for (Integer mode : {ModeRadial, ModeStake}) {
    SCOPED_TRACE(mode);
    Clear_Point_List();
    PointCount = 0;
    KikaiNameCount = 0;
    Add_Point(QStringLiteral("S1"), 0, 0, 10);
    Add_Point(QStringLiteral("B1"), 100, 0, 10);
    frmMain& s = Open_With_Station(mode);
    EXPECT_EQ(KikaiNameCount, 2);
    EXPECT_EQ(KikaiNames[1], QStringLiteral("S1"));
    EXPECT_EQ(KikaiNames[2], QStringLiteral("B1"));
    Type_Enter(s, "txtKikai", "S1");   // already listed: not added twice
    EXPECT_EQ(KikaiNameCount, 2);
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
  }
  KikaiNameCount = 0;
}

TEST_F(Record_Modes, CoordinateInputShowsAKnownPointAndKeepsWhatWasTypedForANewName) {
  Add_Point(QStringLiteral("P1"), 12.5, -3.25, 7.125);
  Add_Point(QStringLiteral("P2"), 1, 2);   // no height
  PointMemo[2] = QStringLiteral("杭");
  frmMain& s = Open(ModeCoordInput);
  EXPECT_EQ(Text(s, "Label7"), QStringLiteral("点名"));
  EXPECT_EQ(Text(s, "Label1"), QStringLiteral("Ｘ座"));
  EXPECT_EQ(Text(s, "Label5"), QStringLiteral("標高"));
  EXPECT_EQ(widget::Back_Color(s.Ctl<QWidget>("Label7")), 0x80FFFF);
  EXPECT_FALSE(Shown(s, "Label8"));
  EXPECT_FALSE(Shown(s, "txtIH"));
  EXPECT_FALSE(Shown(s, "txtBs"));
  EXPECT_TRUE(Shown(s, "txtVerti"));
  EXPECT_EQ(Text(s, "ChkKakuti"), QStringLiteral("一覧"));
  EXPECT_EQ(Text(s, "CheckTrv"), QStringLiteral("端点"));
  EXPECT_EQ(widget::Left(s.Ctl<QWidget>("CheckTrv")), widget::Left(s.Ctl<QWidget>("ChkKakuti")));
  EXPECT_EQ(widget::Width(s.Ctl<QWidget>("txtKikai")), 170 * 15);
  EXPECT_EQ(widget::Width(s.Ctl<QWidget>("txtSuihei")), widget::Width(s.Ctl<QWidget>("txtBs")) + 450);
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("P3")) << "the next free name";

  Type_Enter(s, "txtKikai", QStringLiteral("P2"));
  EXPECT_EQ(Text(s, "txtSuihei"), QStringLiteral("1.000000"));
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("-9999.000000")) << "no height shows as it is kept";
  EXPECT_EQ(Text(s, "txtVerti"), QStringLiteral("杭"));
  EXPECT_EQ(CurrentPointIndex, 2);

  // A new name keeps the values typed before it.
  Type_Enter(s, "txtSuihei", QStringLiteral("12.5"));
  EXPECT_EQ(Text(s, "txtSuihei"), QStringLiteral("12.500000"));
  Type_Enter(s, "txtKyori", QStringLiteral("abc"));
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("0.000000"));
  Type_Enter(s, "txtKikai", QStringLiteral("NEW"));
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("NEW"));
  EXPECT_EQ(Text(s, "txtSuihei"), QStringLiteral("12.500000"));
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("0.000000"));
}

TEST_F(Record_Modes, CoordinateInputOnAnEmptySiteProposesNoName) {
  frmMain& s = Open(ModeCoordInput);
  EXPECT_EQ(Text(s, "txtKikai"), QString());
}

TEST_F(Record_Modes, RenameShowsTheChosenPointAndForgetsItForAnUnknownName) {
  Add_Point(QStringLiteral("A"), 100, 200, 30);
  PointMemo[1] = QStringLiteral("境界");
  frmMain& s = Open(ModeRenameDelete);
  EXPECT_TRUE(Shown(s, "txtBs"));
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("範囲(F6)"));
  EXPECT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("削除(F7)"));
  EXPECT_EQ(widget::Back_Color(s.Ctl<QWidget>("txtSuihei")), 0xE0E0E0);
  EXPECT_FALSE(Shown(s, "CheckTrv"));
  Type_Enter(s, "txtKikai", QStringLiteral("A"));
  EXPECT_EQ(Text(s, "txtSuihei"), QStringLiteral("100.000000"));
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("200.000000"));
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("30.000000"));
  EXPECT_EQ(Text(s, "txtVerti"), QStringLiteral("境界"));
  EXPECT_EQ(CurrentPointIndex, 1);
  Type_Enter(s, "txtKikai", QStringLiteral("Z"));
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("Z")) << "the typed name stays for a rename";
  for (const char* f : {"txtSuihei", "txtKyori", "txtTen", "txtVerti"}) EXPECT_EQ(Text(s, f), QString()) << f;
  EXPECT_EQ(CurrentPointIndex, 0);
}

// The six traverse modes: which known-point boxes they show, and what Enter
// in each box does to the computed traverse (Grid1 and F7) and to the name.
TEST_F(Record_Modes, TraverseModesShowTheirKnownPointsAndEnterVoidsTheResult) {
  Add_Point(QStringLiteral("K1"), 0, 0);
  struct Row {
    Integer mode;
    const char* label7;
    bool bs, suihei, verti, radial_box;
    // Enter with an unknown name: -1 the box is not shown, 0 nothing
    // happens, 1 void and emptied, 2 void and the name kept.
    int bs_enter, suihei_enter, verti_enter;
  };
  const Row rows[] = {
      {ModeTraverseRadial, "器械", true, false, false, false, 1, -1, -1},
      {ModeTraverseOpen, "器械", true, false, false, true, 1, -1, -1},
      {ModeTraverseLink, "始点", true, true, true, true, 1, 1, 1},
      {ModeTraverseTwoPoint, "始点", false, true, false, true, -1, 1, -1},
      {ModeTraverseClosed, "始点", true, true, false, true, 1, 2, -1},
      {ModeTraverseThreePoint, "始点", true, true, false, true, 0, 1, -1},
  };
  frmMain& s = Open(ModeCoordInput);
  Flex_Grid& g = *s.Grid1_Widget();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    s.Combo_Set(r.mode);
    EXPECT_EQ(Text(s, "Label7"), QString::fromUtf8(r.label7));
    EXPECT_EQ(Text(s, "Label5"), QStringLiteral("路名"));
    EXPECT_EQ(Shown(s, "txtBs"), r.bs);
    EXPECT_EQ(Shown(s, "txtSuihei"), r.suihei);
    EXPECT_EQ(Shown(s, "txtVerti"), r.verti);
    EXPECT_EQ(Shown(s, "ChkKakuti"), r.radial_box);
    if (r.radial_box) { EXPECT_EQ(Text(s, "ChkKakuti"), QStringLiteral("放射点")); }
    EXPECT_FALSE(Enabled(s, "cmdTouroku")) << "no observation file chosen yet";
    EXPECT_FALSE(Enabled(s, "CmdTourokuTs"));
    EXPECT_FALSE(Enabled(s, "txtTen"));
    const std::pair<const char*, int> boxes[] = {
        {"txtKikai", 1}, {"txtBs", r.bs_enter}, {"txtSuihei", r.suihei_enter}, {"txtVerti", r.verti_enter}};
    for (auto [box, effect] : boxes) {
      if (effect < 0) continue;
      SCOPED_TRACE(box);
      g.Set_Rows(3);   // a computed traverse
      s.Ctl<QWidget>("CmdTourokuTs")->setEnabled(true);
      Type_Enter(s, box, QStringLiteral("NOPE"));
      EXPECT_EQ(g.Rows(), effect == 0 ? 3 : 1);
      EXPECT_EQ(Enabled(s, "CmdTourokuTs"), effect == 0);
      EXPECT_EQ(Text(s, box), effect == 1 ? QString() : QStringLiteral("NOPE"));
    }
    // A known name voids the result too and is looked up.
    g.Set_Rows(3);
    Type_Enter(s, "txtKikai", QStringLiteral("K1"));
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(StationIndex, 1);
  }
  // With a file chosen before, F5 computes at once and the file shows in txtTen.
  KvtFilePath = QStringLiteral("/site/T1");
  s.Combo_Set(ModeTraverseLink);
  EXPECT_TRUE(Enabled(s, "cmdTouroku"));
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("/site/T1"));
  EXPECT_FALSE(Enabled(s, "CmdTourokuTs"));
}

TEST_F(Record_Modes, FieldBookListingShowsTheGridInPlaceOfThePlan) {
  frmMain& s = Open(ModeCoordInput);
  KvtFilePath = QStringLiteral("/site/T1");
  s.Combo_Set(ModeSyuboPrint);
  EXPECT_TRUE(Shown(s, "Grid1"));
  EXPECT_FALSE(Shown(s, "PicMain"));
  EXPECT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("手簿(F7)"));
  EXPECT_EQ(Text(s, "cmDout"), QStringLiteral("ﾘｽﾄ(F4)"));
  for (const char* k : {"cmdTouroku", "cmdSetuzoku", "CmdMemo", "cmdZoom", "cmdIn"}) EXPECT_FALSE(Shown(s, k)) << k;
  EXPECT_FALSE(Enabled(s, "cmdF10"));
  const Flex_Grid& g = *s.Grid1_Widget();
  EXPECT_EQ(g.Cols(), 14);
  EXPECT_EQ(g.Text_Matrix(0, 8), QStringLiteral("日付/点名"));
  EXPECT_EQ(g.Text_Matrix(0, 13), QString());
  EXPECT_EQ(Text(s, "Label8"), QStringLiteral("路名"));
  // Leaving the listing forgets its file: a traverse mode opens with F5 off.
  s.Combo_Set(ModeTraverseOpen);
  EXPECT_EQ(KvtFilePath, QString());
  EXPECT_FALSE(Enabled(s, "cmdTouroku"));
}

TEST_F(Record_Modes, TransferModesAlwaysStartWithKvtAndAnEmptySelection) {
  frmMain& s = Open(ModeCoordInput);
  for (Integer mode : {ModeCoordSend, ModeCoordReceive}) {
    SCOPED_TRACE(mode);
    s.Combo_Set(mode);
    QWidget* format = s.Ctl<QWidget>("CobTSSet");
    EXPECT_TRUE(Shown(s, "CobTSSet"));
    EXPECT_EQ(widget::List_Count(format), 3);
    EXPECT_EQ(Text(s, "CobTSSet"), QStringLiteral("KVT"));
    widget::Set_List_Index(format, 2);
    SelectedCount = 4;
    s.Combo_Set(mode);
    EXPECT_EQ(Text(s, "CobTSSet"), QStringLiteral("KVT"));
    EXPECT_EQ(SelectedCount, 0);
    EXPECT_TRUE(Shown(s, "Grid1"));
    EXPECT_EQ(s.Grid1_Widget()->Text_Matrix(0, 1), QStringLiteral("測点"));
    EXPECT_FALSE(Shown(s, "txtTen"));
    EXPECT_FALSE(Shown(s, "Label5"));
  }
  s.Combo_Set(ModeCoordSend);
  EXPECT_EQ(Text(s, "cmdTouroku"), QStringLiteral("範囲(F5)"));
  EXPECT_EQ(widget::Back_Color(s.Ctl<QWidget>("cmdTouroku")), 0x80FFFF);
  EXPECT_EQ(Text(s, "CmdF11"), QStringLiteral("印刷(F11)"));
  EXPECT_TRUE(Enabled(s, "CmdF11"));
  s.Combo_Set(ModeCoordReceive);
  EXPECT_FALSE(Shown(s, "cmdTouroku"));
  EXPECT_EQ(Text(s, "CmdF11"), QStringLiteral("(F11)"));
  EXPECT_FALSE(Enabled(s, "CmdF11"));
}

TEST_F(Record_Modes, CentreLineModeOnAnEmptySiteProposesNoName) {
  frmMain& s = Open(ModeCenterIntersection);
  EXPECT_EQ(Text(s, "txtTen"), QString());
  EXPECT_EQ(s.Grid1_Widget()->Text_Matrix(0, 1), QStringLiteral("左"));
  EXPECT_EQ(Text(s, "Label5"), QStringLiteral("求点"));
  // Enter in any box of the centre-line mode changes nothing.
  Add_Point(QStringLiteral("A"), 0, 0);
  Type_Enter(s, "txtTen", QStringLiteral("A"));
  EXPECT_EQ(SelectedCount, 0);
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("A"));
}

TEST_F(Record_Modes, InverseRadialTypedIntoTheScreenGivesAngleAndDistance) {
  Add_Point(QStringLiteral("S"), 0, 0);
  Add_Point(QStringLiteral("B"), 100, 0);
  Add_Point(QStringLiteral("T"), 0, 100);
  SaveKirokubo = 0;
  frmMain& s = Open(ModeInverseRadial);
  Type_Enter(s, "txtKikai", QStringLiteral("S"));
  Type_Enter(s, "txtBs", QStringLiteral("B"));
  Type_Enter(s, "txtTen", QStringLiteral("T"));
  ASSERT_EQ(SelectedCount, 1) << StationIndex << BacksightIndex << Text(s, "txtTen").toStdString() << Shown(s, "txtTen");
  s.cmdSetuzoku_Click();   // to the table
  const Flex_Grid& g = *s.Grid1_Widget();
  ASSERT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.Text_Matrix(1, 2), QStringLiteral("90-00-00"));
  EXPECT_EQ(g.Text_Matrix(1, 3), QStringLiteral("100.000"));
  SelectedCount = 0;
}

}  // namespace
}  // namespace brolvex::obs_test
