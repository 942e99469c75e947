// The input panel on the real screen: a picked point in each mode, the
// grids' rows, the keypad's Enter and drag, the boxes' keys and the
// floating buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QLineEdit>
#include <QMouseEvent>

#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "geodesy/GpsState.h"
#include "instruments/Link_State.h"
#include "observation/Keypads_gui.h"
#include "observation/Result_Grids.h"
#include "observation/Result_Grids_gui.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

class Panel_Test : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Add_Point(QStringLiteral("P1"), 100, 200, 10);
    Add_Point(QStringLiteral("P2"), 150, 250);
    PointChainage[2] = 20.5;
  }
};

TEST_F(Panel_Test, PickedPointGoesWhereTheModeSends) {
  struct Case {
    Integer mode;
    Byte target;
    const char* box;
    const char* text;
  } cases[] = {
      {ModeRadial, 8, "txtTen", "P2"},
      {ModeCoordArea, 8, "txtTen", "P2"},
      {ModeIntersection, 1, "txtKikai", "P2"},
      {ModeIntersection, 2, "txtBs", "P2"},
      {ModeIntersection, 3, "txtSuihei", "P2"},
      {ModeIntersection, 4, "txtVerti", "P2"},
      {ModeRosenBrake, 0, "txtKikai", "20.5000"},   // the chainage, whatever box has the focus
      {ModeBatter, 74, "txtKyori", "P2"},
      {ModeXyToBl, 100, "TextBL1", "150.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " target " + std::to_string(c.target));
    frmMain& s = Open(c.mode);
    widget::Set_Text(s.Ctl<QWidget>(c.box), QStringLiteral("old"));
    PickTargetField = c.target;
    PickedPointIndex = 2;
    s.Put_Picked_Point();
    EXPECT_EQ(Text(s, c.box), QString::fromLatin1(c.text));
    EXPECT_EQ(PickedPointIndex, 0);   // the Enter used the pick
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
  }
}

TEST_F(Panel_Test, PickWithoutTargetChangesNothingAndGpsTargetPick) {
  frmMain& s = Open(ModePerpendicular);
  widget::Set_Text(s.Ctl<QWidget>("txtVerti"), QStringLiteral("keep"));
  PickTargetField = 0;
  PickedPointIndex = 1;
  s.Put_Picked_Point();
  EXPECT_EQ(Text(s, "txtVerti"), QStringLiteral("keep"));
  PickTargetField = 80;
  GpsTargetSet = 0;
  s.Put_Picked_Point();
  EXPECT_EQ(GpsTargetSet, 1);
  EXPECT_EQ(GpsTargetX, 100);
  EXPECT_EQ(PickTargetField, 0);
  EXPECT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("解除(F7)"));
  GpsTargetSet = 0;
}

TEST_F(Panel_Test, RadialPickMovesTheFocusToTheDistance) {
  frmMain& s = Open(ModeRadial);
  s.activateWindow();
  QApplication::setActiveWindow(&s);
  PickTargetField = 8;
  PickedPointIndex = 1;
  s.Put_Picked_Point();
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("P1"));
  EXPECT_EQ(s.focusWidget(), s.Ctl<QWidget>("txtKyori"));
}

TEST_F(Panel_Test, KeysOfTheBoxesThroughTheScreen) {
  frmMain& s = Open(ModeRenameDelete);
  // Mode 26: txtBs takes every key unfiltered and Enter does nothing.
  Type_Enter(s, "txtBs", QStringLiteral("A-1ｱ"));
  EXPECT_EQ(Text(s, "txtBs"), QStringLiteral("A-1ｱ"));
  MainFormBusy = 1;
  delete &s;
  MainFormBusy = 0;
  frmMain& t = Open(ModeCornerCut);
  Type_Enter(t, "txtVerti", QStringLiteral("-1.5a"));   // class 4: no minus sign
  EXPECT_EQ(Text(t, "txtVerti"), QStringLiteral("1.5"));
  EXPECT_EQ(t.ObsValueSource, 2);
}

TEST_F(Panel_Test, RadialDistanceTypedWithHorizontalDistanceShownIsRefused) {
  frmMain& s = Open(ModeRadial);
  RadialDisplay = 0;
  RadialHorizDist = 1;
  ObsSlopeDist = 5;
  Type_Enter(s, "txtKyori", QStringLiteral("12.5"));
  // The typed distance is dropped; the mode's Enter then shows the empty box
  // with its decimals.
  EXPECT_EQ(Text(s, "txtKyori"), QStringLiteral("0.000"));
  EXPECT_EQ(ObsSlopeDist, 0);
  ASSERT_FALSE(messages_.boxes.empty());
  EXPECT_TRUE(messages_.boxes.back().text.contains(QStringLiteral("水平距離を表示のチェックを外してください。")));
  RadialHorizDist = 0;
  Type_Enter(s, "txtKyori", QStringLiteral("12.5"));
  EXPECT_EQ(ObsSlopeDist, 12.5);
}

TEST_F(Panel_Test, CoordinateListSkipsDeletedPointsAndShowsNoHeight) {
  Add_Point(QStringLiteral("P3"), 1, 2, 3);
  PointKind[2] = KindDeleted;
  frmMain& s = Open(ModeCoordInput);
  Init_Zahyo_Grid(&s);
  Flex_Grid& g = *s.Grid1_Widget();
  ASSERT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.Text_Matrix(0, 1), QStringLiteral("点名"));
  EXPECT_EQ(g.Text_Matrix(1, 2), QStringLiteral("100.000"));
  EXPECT_EQ(g.Text_Matrix(2, 1), QStringLiteral("P3"));
  EXPECT_EQ(g.Text_Matrix(2, 5), QStringLiteral("3"));
  EXPECT_TRUE(g.Text_Matrix(3, 1).isEmpty());
  PointKind[2] = KindTs;
  PointCount = 2;
  Init_Zahyo_Grid(&s);
  EXPECT_EQ(g.Text_Matrix(2, 4), QStringLiteral("-9999.000"));
  // A click on a row left empty names no point and changes no field.
  widget::Set_Text(s.Ctl<QWidget>("txtKikai"), QStringLiteral("keep"));
  g.Set_Rows(4);
  g.Set_Row(3);
  s.Grid1_MouseUp();
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("keep"));
  g.Set_Row(2);
  s.Grid1_MouseUp();
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("P2"));
  EXPECT_EQ(Text(s, "txtSuihei"), QStringLiteral("150.000000"));
  EXPECT_EQ(CurrentPointIndex, 2);
}

// A field-book grid of 14 columns with a header row and one open row.
void Field_Book(frmMain& s) {
  Flex_Grid& g = *s.Grid1_Widget();
  g.Set_Cols(14);
  g.Set_Rows(2);
  g.Set_Text_Matrix(0, 1, QStringLiteral("器械"));
  g.Set_Row(1);
}

// The field book's open first row has the observation row's format from the
// start, as every row added after it: names and tag left, figures right.
TEST_F(Panel_Test, FieldBookFirstRowIsFormattedAsAnObservationRow) {
  frmMain& s = Open(ModeFieldBook);
  Flex_Grid& g = *s.Grid1_Widget();
  ASSERT_EQ(g.Rows(), 2);
  for (int col = 1; col <= 8; ++col) {
    g.Set_Row(1);
    g.Set_Col(col);
    EXPECT_EQ(g.Cell_Alignment(), col <= 2 || col == 8 ? 1 : 7) << col;
  }
}

TEST_F(Panel_Test, ObservationRowsTheirTagAndInsertKeepsMemos) {
  frmMain& s = Open(ModeFieldBook);
  Field_Book(s);
  Flex_Grid& g = *s.Grid1_Widget();
  for (const char* b : {"txtSuihei", "txtVerti", "txtKyori", "txtIH", "txtFH"}) widget::Set_Text(s.Ctl<QWidget>(b), "");
  widget::Set_Text(s.Ctl<QWidget>("txtKikai"), QStringLiteral("T1"));
  widget::Set_Text(s.Ctl<QWidget>("txtTen"), QStringLiteral("1"));
  DistReadings[1] = 0;
  CurrentMemo = QStringLiteral("memo1");
  Write_Obs_Row(&s);
  EXPECT_EQ(g.Text_Matrix(1, 3), QStringLiteral("0.0000"));
  EXPECT_EQ(g.Text_Matrix(1, 4), QStringLiteral("90.0000"));
  EXPECT_EQ(g.Text_Matrix(1, 5), QStringLiteral("0.000"));
  EXPECT_EQ(g.Text_Matrix(1, 9), QStringLiteral("0.000"));
  EXPECT_TRUE(g.Text_Matrix(1, 8).startsWith(QLatin1Char('*')));
  EXPECT_EQ(g.Rows(), 3);
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("2"));
  // Five readings taken: only S1 to S4 are written, the memo stays.
  DistReadings[1] = 12.345, DistReadings[2] = 12.346, DistReadings[3] = 12.344, DistReadings[4] = 12.3;
  DistReadings[5] = 99;
  DistReadingsTaken = 5;
  CurrentMemo = QStringLiteral("memo2");
  Write_Obs_Row(&s);
  EXPECT_EQ(g.Text_Matrix(2, 9), QStringLiteral("12.345"));
  EXPECT_EQ(g.Text_Matrix(2, 12), QStringLiteral("12.300"));
  EXPECT_EQ(g.Text_Matrix(2, 13), QStringLiteral("memo2"));
  EXPECT_EQ(g.Text_Matrix(2, 8), QStringLiteral("2"));   // same station: no tag
  // Insert above row 2: the memo moves with its sight.
  g.Set_Row(2);
  Insert_Grid_Row(&s);
  EXPECT_EQ(g.Rows(), 5);
  EXPECT_TRUE(g.Text_Matrix(2, 13).isEmpty());
  EXPECT_TRUE(g.Text_Matrix(2, 2).isEmpty());
  EXPECT_EQ(g.Text_Matrix(3, 13), QStringLiteral("memo2"));
  EXPECT_EQ(g.Text_Matrix(3, 2), QStringLiteral("2"));
  EXPECT_EQ(g.Text_Matrix(1, 13), QStringLiteral("memo1"));
  g.Set_Row(0);
  Insert_Grid_Row(&s);
  EXPECT_EQ(g.Rows(), 5);
  // A middle row chosen: the station goes into the fields, the row waits for F7.
  g.Set_Row(1);
  s.Grid1_MouseUp();
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("T1"));
  EXPECT_EQ(s.ObsRowState, 2);
  g.Set_Row(3);
  s.Grid1_MouseUp();
  EXPECT_EQ(DistReadingsTaken, 4);
}

TEST_F(Panel_Test, InverseRadialTable) {
  frmMain& s = Open(ModeInverseRadial);
  Add_Point(QStringLiteral("A"), 100, 300);
  StationIndex = 1;
  BacksightIndex = 2;   // north-east of the station
  SelectedCount = 1;
  SelectedPoint[1] = 3;
  Fill_Inverse_Radial_Grid(&s);
  Flex_Grid& g = *s.Grid1_Widget();
  ASSERT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.Text_Matrix(0, 2), QStringLiteral("夾　角"));
  EXPECT_EQ(g.Text_Matrix(1, 2), QStringLiteral("45-00-00"));
  EXPECT_EQ(g.Text_Matrix(1, 3), QStringLiteral("100.000"));
  SelectedCount = 0;
}

TEST_F(Panel_Test, KeypadEnterAndFifteenPixelDrag) {
  for (const char* f : {"KeyNum.txt", "KeyStr.txt", "KeyStr1.txt"})
    QFile::copy(QStringLiteral(BROLVEX_BIN_DIR "/") + QString::fromLatin1(f), AppFolder + QString::fromLatin1(f));
  OwnSoftKeys = 1;
  KeyNumLeft = KeyNumTop = 0;
  frmMain& s = Open(ModeIntersection);
  auto* ih = s.Ctl<QLineEdit>("txtIH");
  ih->setText(QStringLiteral("1.5"));
  s.Field_DblClick(Obs_Box::IH);
  auto* pad = s.Ctl<Flex_Grid>("GridKeyNum");
  ASSERT_TRUE(pad->isVisible());
  EXPECT_EQ(KeypadShown, 2);
  EXPECT_EQ(KeypadField, 6);
  ih->setCursorPosition(3);
  Apply_Keypad_Key(&s, QStringLiteral("0"));
  EXPECT_EQ(ih->text(), QStringLiteral("1.50"));
  Apply_Keypad_Key(&s, QStringLiteral("ENT"));   // Enter in txtIH rewrites it with 3 decimals
  EXPECT_EQ(ih->text(), QStringLiteral("1.500"));
  // A drag of 10 pixels leaves the pad; one of 15 moves it.
  const QPoint at = pad->viewport()->rect().center();
  auto drag = [&](int dx) {
    auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
      QMouseEvent e(type, QPointF(p), pad->viewport()->mapToGlobal(QPointF(p)), b, held, Qt::NoModifier);
      QApplication::sendEvent(pad->viewport(), &e);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, at + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at + QPoint(dx, 0), Qt::LeftButton, Qt::NoButton);
  };
  const int x0 = pad->x();
  drag(10);
  EXPECT_EQ(pad->x(), x0);
  EXPECT_EQ(KeyNumLeft, 0);
  drag(15);
  EXPECT_EQ(pad->x(), x0 + 15);
  EXPECT_EQ(KeyNumLeft, x0 + 15);
  // The character pad on a box that uses it; the numeric pad is hidden.
  s.Field_DblClick(Obs_Box::Kikai);
  EXPECT_EQ(KeypadShown, 1);
  EXPECT_FALSE(pad->isVisible());
  Apply_Keypad_Key(&s, QStringLiteral("×"));
  EXPECT_EQ(KeypadShown, 0);
  OwnSoftKeys = 0;
}

TEST_F(Panel_Test, MissingKeyFileSwitchesTheKeypadsOff) {
  OwnSoftKeys = 1;
  frmMain& s = Open(ModeIntersection);
  s.Field_DblClick(Obs_Box::IH);
  EXPECT_EQ(OwnSoftKeys, 0);
  EXPECT_FALSE(s.Ctl<QWidget>("GridKeyNum")->isVisible());
  EXPECT_EQ(KeypadField, 6);   // the target is still recorded
}

// In the field book the big register button runs F7 at once, with the
// link closed and the key disabled; elsewhere it needs both.
TEST_F(Panel_Test, BigRegisterButtonRunsTheFieldBookKeyAtOnce) {
  const Byte model = TsModel;
  TsModel = 23;   // no online link: F7 goes straight to the field book row
  for (Integer mode : {ModeFieldBook, ModeRadial}) {
    SCOPED_TRACE(mode);
    frmMain& s = Open(mode);
    InstrumentOnline = 0;
    s.Ctl<QWidget>("CmdTourokuTs")->setEnabled(false);
    widget::Set_Text(s.Ctl<QWidget>("txtTen"), QString());
    messages_.boxes.clear();
    s.Floating_Click("LTouroku");
    EXPECT_EQ(messages_.Texts().contains(QStringLiteral("点名を入力してください。")), mode == ModeFieldBook);
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
  }
  TsModel = model;
}

TEST_F(Panel_Test, FloatingButtonsActOnlyThroughAnEnabledKey) {
  frmMain& s = Open(ModeFieldBook);
  LastNameCount = 2;
  LastNames[1] = QStringLiteral("A1");
  LastNames[2] = QStringLiteral("B1");
  s.Disp_Last_Name(7);
  auto* list = s.Ctl<QListWidget>("List1");
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(2)->text(), QStringLiteral("3"));
  list->setCurrentRow(2);
  s.List1_Click();
  EXPECT_EQ(Text(s, "txtTen"), QStringLiteral("3"));
  EXPECT_EQ(LastNames[1], QStringLiteral("A1"));
  EXPECT_EQ(PickListTarget, 0);
  // LLine in mode 1 toggles the line check box.
  MainFormBusy = 1;
  delete &s;
  MainFormBusy = 0;
  frmMain& t = Open(ModeRadial);
  auto* trv = t.Ctl<QCheckBox>("CheckTrv");
  const bool before = trv->isChecked();
  t.Floating_Click("LLine");
  EXPECT_NE(trv->isChecked(), before);
  LastNameCount = 0;
}

}  // namespace
}  // namespace brolvex::obs_test
