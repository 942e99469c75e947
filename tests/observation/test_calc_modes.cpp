// The calculation modes on the real screen: names and values typed into its
// fields with Enter, results read back from the fields and the current
// point; the Enter frame's failure report; the quick SIMA save.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>

#include "core/Genba.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

// Fixture for tests that drive the real screen by menu command or typed Enter, then read back both
// the field texts and the globals behind them (StationIndex, CurPointX, PointCount). Those globals
// outlive the screen, so each test starts from an empty point list. Indices count from 1 in the
// order of Add_Point, which is what the expected index values rely on.
class Calc_On_Screen : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Clear_Point_List();
    ShowGivenDistance = 0;
  }
  void TearDown() override {
    // Handlers installed by a test may capture its locals by reference, as the SIMA writer does,
    // so they must not stay installed once the test has ended.
    Uninstall_All_Services();
    Clear_Point_List();
    // The conversion tests switch to zone 9; the zone is a global and would carry over into the
    // next test.
    CoordZone = 6;
    Screen_Test::TearDown();
  }
};

TEST_F(Calc_On_Screen, FourPointIntersectionTypedIntoTheFields) {
  // P1-P2 and P3-P4 are the diagonals of a 100 m square, so the crossing must be (50, 50). The
  // names are entered below in that order, two for each line.
  Add_Point(QStringLiteral("P1"), 0, 0);
  Add_Point(QStringLiteral("P2"), 100, 100);
  Add_Point(QStringLiteral("P3"), 0, 100);
  Add_Point(QStringLiteral("P4"), 100, 0);
  frmMain& s = Open(25);
  s.activateWindow();
  s.Run_Menu_Command(17);   // "４点交点計算"
  ASSERT_EQ(WorkMode, 6);
  EXPECT_EQ(Text(s, "CobTSSet"), QStringLiteral("４点"));
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("P5")) << "the first free name after the greatest";
  Type_Enter(s, "txtKikai", QStringLiteral("P1"));
  EXPECT_EQ(StationIndex, 1);
  Type_Enter(s, "txtBs", QStringLiteral("P2"));
  Type_Enter(s, "txtSuihei", QStringLiteral("P3"));
  Type_Enter(s, "txtVerti", QStringLiteral("P4"));
  // P4 was added fourth, hence index 4. With this last name all four points are known and the
  // Enter computes the crossing.
  EXPECT_EQ(Target2Index, 4);
  EXPECT_NEAR(CurPointX, 50, 1e-9);
  EXPECT_NEAR(CurPointY, 50, 1e-9);
  EXPECT_EQ(CurPointName, QStringLiteral("P5"));
  EXPECT_EQ(CurPointH, NoHeight);
  // Offsets are rewritten with 3 decimals and computed again.
  Type_Enter(s, "txtIH", QStringLiteral("1"));
  EXPECT_EQ(Text(s, "txtIH"), QStringLiteral("1.000"));
  // A name no point bears empties its field and forgets the point.
  Type_Enter(s, "txtSuihei", QStringLiteral("Z"));
  // Text and index have to go together: an index left behind an empty field would still feed the
  // next calculation.
  EXPECT_EQ(Text(s, "txtSuihei"), QString());
  EXPECT_EQ(TargetIndex, 0);
}

TEST_F(Calc_On_Screen, TheKindOfIntersectionRelabelsAndForgetsTheInputs) {
  Add_Point(QStringLiteral("A"), 0, 0);
  frmMain& s = Open(6);
  Type_Enter(s, "txtKikai", QStringLiteral("A"));
  ASSERT_EQ(StationIndex, 1);
  // The list index counts from 0 but the kind from 1, so entry 3 is kind 4 below.
  s.Control(u"CobTSSet").Set_ListIndex(3);   // "直線と円"
  EXPECT_EQ(Text(s, "Label2"), QStringLiteral("半径"));
  EXPECT_EQ(Text(s, "txtKikai"), QString());
  // The fields change meaning with the kind, so a station resolved for the old kind must not
  // survive into the new one.
  EXPECT_EQ(StationIndex, 0);
  EXPECT_FALSE(Shown(s, "txtIH"));
  EXPECT_EQ(s.Get_Intersection_Kind(), 4);
}

TEST_F(Calc_On_Screen, BlXyConversionTypedIntoThePanel) {
  CoordZone = 9;
  frmMain& s = Open(25);
  s.activateWindow();
  s.Run_Menu_Command(38);   // "座標変換BL-XY"
  ASSERT_EQ(WorkMode, 34);
  EXPECT_TRUE(Shown(s, "Frame11"));
  EXPECT_FALSE(Shown(s, "Frame8"));
  EXPECT_EQ(Text(s, "Label19"), QStringLiteral("緯度"));
  EXPECT_EQ(Text(s, "cmdTouroku"), QStringLiteral("登録(F5)"));
  // Angles are typed as degrees, then minutes and seconds as decimals: 35.3 is 35°30' and 140.3 is
  // 140°30', not 35.3 degrees. The r below reads the same way, 0.231373 being about 0°23'13.7".
  Type_Enter(s, "TextBL1", QStringLiteral("35.3"));
  Type_Enter(s, "TextBL2", QStringLiteral("140.3"));
  EXPECT_EQ(Text(s, "TextXY1"), QStringLiteral("-55267.30712"));
  EXPECT_EQ(Text(s, "TextXY2"), QStringLiteral("60480.66064"));
  EXPECT_EQ(Text(s, "lblm"), QStringLiteral("m=0.999945"));
  EXPECT_EQ(Text(s, "lblr"), QStringLiteral("r=0.231373"));
  EXPECT_EQ(QApplication::focusWidget(), s.Ctl<QWidget>("txtBLxy"));

  // The other way: the inputs stay and are read as X and Y.
  s.Run_Menu_Command(39);
  EXPECT_EQ(Text(s, "Label19"), QStringLiteral("Ｘ座"));
  // The result of the first conversion is fed back, so the round trip must return the angles typed
  // above.
  Type_Enter(s, "TextBL1", QStringLiteral("-55267.30712"));
  Type_Enter(s, "TextBL2", QStringLiteral("60480.66064"));
  EXPECT_EQ(Text(s, "TextXY1"), QStringLiteral("35.300000000"));
  EXPECT_EQ(Text(s, "TextXY2"), QStringLiteral("140.300000000"));

  // A point's name in mode 35 fills the inputs and converts.
  Add_Point(QStringLiteral("P1"), 0, 0);
  Type_Enter(s, "txtBLxy", QStringLiteral("P1"));
  // Point (0, 0) is the origin of zone 9, latitude 36°00' and longitude 139°50', the latter
  // written 139.5 in this notation.
  EXPECT_EQ(Text(s, "TextXY1"), QStringLiteral("36.000000000"));
  EXPECT_EQ(Text(s, "TextXY2"), QStringLiteral("139.500000000"));
}

// The conversion panel's inputs are typed coordinates: empty, unreadable or
// beyond the limit is refused in words at F5 (and at Enter once both boxes
// hold text), with nothing converted or registered.
TEST_F(Calc_On_Screen, BlXyRefusesAnInputThatIsNoCoordinate) {
  CoordZone = 9;
  frmMain& s = Open(25);
  const struct {
    int command;
    const char *in1, *in2, *told;
  } cases[] = {
      {38, "", "140.3", "緯度を数値で入力してください。"},
      {38, "35.3", " ", "経度を数値で入力してください。"},
      {38, "35.3.1", "140.3", "緯度を数値で入力してください。"},
      {39, "", "100", "Ｘ座標を数値で入力してください。"},
      {39, "100", "-", "Ｙ座標を数値で入力してください。"},
      {39, "2e7", "100", "Ｘ座標が大きすぎます。±10000000 m までです。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in1) + " | " + c.in2);
    s.Run_Menu_Command(c.command);
    s.Ctl<QLineEdit>("TextBL1")->setText(QString::fromUtf8(c.in1));
    s.Ctl<QLineEdit>("TextBL2")->setText(QString::fromUtf8(c.in2));
    // A name is given so that the bad coordinate is the only reason left for a refusal.
    s.Ctl<QLineEdit>("txtBLxy")->setText(QStringLiteral("N1"));
    const Long before = PointCount;
    messages_.boxes.clear();
    s.Ctl<QPushButton>("cmdTouroku")->click();
    EXPECT_EQ(messages_.Texts(), QStringList{QString::fromUtf8(c.told)});
    EXPECT_EQ(PointCount, before);
    EXPECT_EQ(Find_Point_By_Name(QStringLiteral("N1"), 0), 0);
    EXPECT_EQ(Text(s, "TextXY1"), QString());
    // Enter in the second box: told once both hold text.
    messages_.boxes.clear();
    const QString second = QString::fromUtf8(c.in2);
    auto* box = s.Ctl<QLineEdit>("TextBL2");
    box->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(box, &enter);
    // Blanks count as empty. Of the six rows, only "35.3.1", "-" and "2e7" have text in both boxes
    // and are told at Enter; the other three stay silent until F5.
    const bool both = !QString::fromUtf8(c.in1).trimmed().isEmpty() && !second.trimmed().isEmpty();
    EXPECT_EQ(messages_.Texts(), both ? QStringList{QString::fromUtf8(c.told)} : QStringList{});
  }
}

TEST_F(Calc_On_Screen, HelmertListsThePointsNamedInTheResultField) {
  Add_Point(QStringLiteral("A"), 0, 0);
  Add_Point(QStringLiteral("B"), 10, 0);
  frmMain& s = Open(56);
  EXPECT_TRUE(Shown(s, "Grid1"));
  EXPECT_EQ(s.Grid1_Widget()->Text_Matrix(0, 2), QStringLiteral("Ａ’"));
  EXPECT_EQ(Text(s, "ChkKakuti"), QStringLiteral("比1.0"));
  EXPECT_EQ(widget::Value(s.Ctl<QWidget>("ChkKakuti")), 1);
  Type_Enter(s, "txtTen", QStringLiteral("B"));
  // X names no point and is passed over, while B is taken twice: two entries remain, both index 2.
  // Unlike the area outline, this list accepts a repeat.
  Type_Enter(s, "txtTen", QStringLiteral("X"));
  Type_Enter(s, "txtTen", QStringLiteral("B"));
  ASSERT_EQ(SelectedCount, 2);
  EXPECT_EQ(SelectedPoint[1], 2);
  EXPECT_EQ(SelectedPoint[2], 2);
}

TEST_F(Calc_On_Screen, AFailureInsideEnterIsReportedAsLostCalc) {
  // The exception thrown here must be caught inside Process_Field_Enter, and its text ends the
  // message shown.
  Services().Calc_Level_Stake.Install([] { throw std::runtime_error("Overflow"); });
  frmMain& s = Open(25);
  // Set to a nonzero value so that the 0 expected afterwards proves the pick was dropped on
  // failure.
  PickedPointIndex = 5;
  s.Process_Field_Enter(12);
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("LOST CALC Overflow")});
  EXPECT_EQ(PickedPointIndex, 0);
}

TEST_F(Calc_On_Screen, RegisteringWithoutANameIsRefused) {
  frmMain& s = Open(25);
  // A name of blanks only counts as no name, and the point count stays 0.
  CurPointName = QStringLiteral("  ");
  Long index = -1;
  s.Register_Current_Point(2, index);
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("点名を入力してください。")});
  EXPECT_EQ(PointCount, 0);
  CurPointName = QStringLiteral("N1");
  CurPointX = 1;
  CurPointY = 2;
  s.Register_Current_Point(2, index);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(PointName[1], QStringLiteral("N1"));
  // After a successful registration the field already proposes the next name, N1 leading to N2.
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("N2"));
}

// The quick SIMA save says it saved only when the file was written; its
// folder is made when missing.
TEST_F(Calc_On_Screen, QuickSimaSaveReportsWhatHappened) {
  frmMain& s = Open(25);
  // The folder is removed first, so that finding it at the end shows the save made it.
  QDir(AppFolder + QStringLiteral("Quick_Sima")).removeRecursively();
  s.Quick_Sima_Save();
  EXPECT_EQ(messages_.Texts().value(0), QStringLiteral("SIMAﾌｧｲﾙを保存できませんでした。")) << "no writer";
  QString written;
  // This writer only notes the path and returns true; the success message follows from that return
  // value. It creates nothing on disk, so the folder checked below can only come from the save
  // itself.
  Services().Save_Quick_Sima.Install([&](const QString& path) {
    written = path;
    return true;
  });
  messages_.boxes.clear();
  s.Quick_Sima_Save();
  EXPECT_EQ(messages_.Texts().value(0), QStringLiteral("SIMAﾌｧｲﾙを保存しました。"));
  EXPECT_EQ(written, Quick_Sima_Path());
  EXPECT_TRUE(QFileInfo(QFileInfo(written).path()).isDir());
}

}  // namespace
}  // namespace brolvex::obs_test
