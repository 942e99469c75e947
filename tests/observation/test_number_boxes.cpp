// The boxes of the conversion panel (modes 34 and 35) and of the level
// panel (mode 3) beside the input panel: what their focus does with a tap on
// the plan, the keypad a double click opens, the keys they take, and a point
// tapped while the point name of mode 35 has the focus.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/Work_Mode_Constants.h"
#include "observation/Keypads_gui.h"
#include "plan/PlanView.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

class Number_Boxes : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    for (const char* f : {"KeyNum.txt", "KeyStr.txt", "KeyStr1.txt"})
      QFile::copy(QStringLiteral(BROLVEX_BIN_DIR "/") + QString::fromLatin1(f), AppFolder + QString::fromLatin1(f));
    OwnSoftKeys = 1;
  }
  void TearDown() override {
    if (frmMain* s = Observation_Screen()) Hide_Keypads(s);
    OwnSoftKeys = 0;
    PickTargetField = 0;
    Screen_Test::TearDown();
  }
  static void Mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  static void Double_Click(QWidget* box) {
    const QPointF at = QRectF(box->rect()).center();
    Mouse(box, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    Mouse(box, QEvent::MouseButtonRelease, at, Qt::NoButton);
  }
  static void Type(QWidget* box, const QString& keys) {
    for (QChar c : keys) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(box, &press);
    }
  }
};

// Each box with the focus: the tap target it leaves (the input panel's
// txtTen left 101 before), the keypad of a double click (2 numeric, 1
// character) and its field code, and what typing "1a.5x" leaves.
TEST_F(Number_Boxes, FocusKeypadAndKeysOfEachBox) {
  struct Case {
    Integer mode;
    const char* box;
    const char* away;   // a box the focus comes from
    Byte pick;
    Byte keypad_shown;
    Byte keypad_field;
    const char* typed;
  } cases[] = {
      {ModeBlToXy, "TextBL1", "TextBL2", 0, 2, 1, "1.5"},
      {ModeBlToXy, "TextBL2", "TextBL1", 0, 2, 2, "1.5"},
      {ModeXyToBl, "TextBL1", "TextBL2", 0, 2, 1, "1.5"},
      {ModeXyToBl, "txtBLxy", "TextBL1", 100, 1, 26, "1a.5x"},
      {ModeBlToXy, "txtBLxy", "TextBL1", 101, 1, 26, "1a.5x"},
      {ModeInverseRadial, "txtLvBM", "txtLvBs", 0, 2, 12, "1.5"},
      {ModeInverseRadial, "txtLvBs", "txtLvBM", 0, 2, 13, "1.5"},
      {ModeInverseRadial, "TxtLVFs", "txtLvBM", 0, 2, 14, "1.5"},
  };
  frmMain& s = Open(ModeBlToXy);
  QApplication::setActiveWindow(&s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    s.Combo1()->setCurrentIndex(c.mode - 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(WorkMode, c.mode);
    // Mode 3 shows its level panel by F6.
    if (c.mode == ModeInverseRadial && !Shown(s, "Frame3")) s.Ctl<QPushButton>("cmdSetuzoku")->click();
    auto* box = s.Ctl<QLineEdit>(c.box);
    ASSERT_TRUE(box->isVisible());
    Hide_Keypads(&s);
    s.Ctl<QWidget>(c.away)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), s.Ctl<QWidget>(c.away));
    PickTargetField = 101;
    box->setFocus();
    EXPECT_EQ(PickTargetField, c.pick) << int(c.mode);
    EXPECT_EQ(KeypadShown, 0) << int(c.mode);   // no keypad shown: the focus opens none
    Double_Click(box);
    EXPECT_EQ(KeypadShown, c.keypad_shown) << int(c.mode);
    EXPECT_EQ(KeypadField, c.keypad_field) << int(c.mode);
    EXPECT_EQ(KeypadTarget.data(), box) << int(c.mode);
    box->clear();
    Type(box, QStringLiteral("1a.5x"));
    EXPECT_EQ(box->text(), QString::fromLatin1(c.typed)) << int(c.mode);
    box->clear();
  }
  // A keypad on screen follows the focus from box to box of the level panel.
  s.Ctl<QWidget>("txtLvBM")->setFocus();
  Double_Click(s.Ctl<QWidget>("txtLvBM"));
  EXPECT_EQ(KeypadField, 12);
  s.Ctl<QWidget>("TxtLVFs")->setFocus();
  EXPECT_EQ(KeypadShown, 2);
  EXPECT_EQ(KeypadField, 14);
  EXPECT_EQ(KeypadTarget.data(), s.Ctl<QWidget>("TxtLVFs"));
}

// Mode 35: with the focus in the point name, a tap on a point fills X and Y
// with 6 decimals and the name, and converts that point, not the tapped
// position.
TEST_F(Number_Boxes, APointTappedForThePointNameOfMode35FillsThePanel) {
  Add_Point(QStringLiteral("K7"), -12345.6789012, 2345.1234567);
  Add_Point(QStringLiteral("K8"), -12300, 2400);
  Calc_Data_Extents(0);
  PickRadius = 10;
  frmMain& s = Open(ModeXyToBl);
  QApplication::setActiveWindow(&s);
  s.Plan().Redraw_Plan();
  s.Ctl<QLineEdit>("txtBLxy")->setFocus();
  Double row = 0, column = 0;
  World_To_Pixel(PlanView, PointX[1], PointY[1], row, column);
  QWidget* plan = s.PicMain();
  const QPointF at(std::round(column) + 2, std::round(row) - 1);   // a little beside the point
  Mouse(plan, QEvent::MouseButtonPress, at, Qt::LeftButton);
  Mouse(plan, QEvent::MouseButtonRelease, at, Qt::NoButton);
  EXPECT_EQ(Text(s, "TextBL1"), QStringLiteral("-12345.678901"));
  EXPECT_EQ(Text(s, "TextBL2"), QStringLiteral("2345.123457"));
  EXPECT_EQ(Text(s, "txtBLxy"), QStringLiteral("K7"));
  EXPECT_DOUBLE_EQ(CurPointX, -12345.678901);
  EXPECT_DOUBLE_EQ(CurPointY, 2345.123457);
  EXPECT_FALSE(Text(s, "TextXY1").isEmpty());
}

}  // namespace
}  // namespace brolvex::obs_test
