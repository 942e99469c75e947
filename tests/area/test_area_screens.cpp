// The areas on the real observation screen: mode 12 stores the picked
// outline as a parcel with F7, modes 49 and 50 divide that parcel from their
// panel and register the result with F7, and a tapped parcel label reloads
// the parcel.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "area/Area_Install.h"
#include "area/Area_State.h"
#include "core/Genba.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "geodesy/CogoState.h"
#include "observation/Keypads_gui.h"
#include "observation/Result_Grids_gui.h"
#include "observation/test_support.h"
#include "platform/Cp932.h"
#include "platform/Twips.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanView.h"

namespace brolvex::obs_test {
namespace {

class Area_Screen : public Screen_Test {
 protected:
  QTemporaryDir site;

  void SetUp() override {
    Screen_Test::SetUp();
    Clear_Point_List();
    GenbaFolder = site.path() + QLatin1Char('/');
    CoordFullDigits = 1;
    ShowLots = 1;
    SaveKirokubo = 0;
    Install_Area_Services();
    Install_Sansya_Grid_Service();
    Add_Point(QStringLiteral("A"), 0, 0, 1);
    Add_Point(QStringLiteral("B"), 0, 20, 1);
    Add_Point(QStringLiteral("C"), 10, 20, 1);
    Add_Point(QStringLiteral("D"), 10, 0, 1);
    Rebuild_Point_Name_Index();
  }
  void TearDown() override {
    Uninstall_All_Services();
    Clear_Point_List();
    GenbaFolder.clear();
    ShowLots = 0;
    Screen_Test::TearDown();
  }
  static void Enter_Mode(frmMain& s, Integer mode) {
    s.Combo1()->setCurrentIndex(mode - 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(WorkMode, mode);
  }
  static void Press_F7(frmMain& s) { s.Ctl<QPushButton>("CmdTourokuTs")->click(); }
  QString File_Text(const QString& name) const {
    QFile f(GenbaFolder + name);
    return f.open(QIODevice::ReadOnly) ? From_Cp932(f.readAll()) : QString();
  }
  // A tap (press and release) on the plan at the world position.
  static void Tap_Plan(frmMain& s, Double x, Double y) {
    Double row, column;
    World_To_Pixel(PlanView, x, y, row, column);
    QWidget* plan = s.PicMain();
    const QPointF at(std::round(column), std::round(row));
    ASSERT_TRUE(plan->rect().contains(at.toPoint()));
    for (auto [type, button, held] : {std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton},
                                      std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton}}) {
      QMouseEvent e(type, at, plan->mapToGlobal(at), button, held, Qt::NoModifier);
      QApplication::sendEvent(plan, &e);
    }
  }
  static QWidget* Focused() { return QApplication::focusWidget(); }
  // Stores the rectangle A B C D as the parcel R in mode 12.
  void Store_Parcel(frmMain& s) {
    Enter_Mode(s, ModeCoordArea);
    s.Ctl<QCheckBox>("chkKakuti")->setChecked(true);
    for (const char* p : {"A", "B", "C", "D"}) Type_Enter(s, "txtTen", QString::fromLatin1(p));
    ASSERT_EQ(SelectedCount, 4);
    s.Ctl<QLineEdit>("txtBs")->setText(QStringLiteral("R"));
    Press_F7(s);
  }
};

TEST_F(Area_Screen, AreaByCoordinatesStoresTheParcelAndTheDivisionDividesIt) {
  frmMain& s = Open(ModeCoordInput);
  Store_Parcel(s);
  EXPECT_EQ(File_Text(QStringLiteral("R.kak")),
            QStringLiteral("D00,0,R,1,\r\nD01,0,5,10,\r\nD02,0,200.0000000,1.000,\r\nB01,1,A,\r\nB01,2,B,\r\n"
                           "B01,3,C,\r\nB01,4,D,\r\n"));
  EXPECT_EQ(SelectedCount, 0);
  ASSERT_EQ(KakutiCount, 1);   // the parcels are shown, so the lists were loaded again
  EXPECT_EQ(KakutiName[1], QStringLiteral("R"));

  Enter_Mode(s, ModeDivideDirection);
  EXPECT_TRUE(s.Ctl<QRadioButton>("Option1")->isChecked());
  Type_Enter(s, "txtBKakuti", QStringLiteral("R"));
  EXPECT_EQ(SelectedCount, 4);
  EXPECT_EQ(Text(s, "txtBMenseki"), QStringLiteral("200.0000000"));
  Type_Enter(s, "txtBTen1", QStringLiteral("A"));
  Type_Enter(s, "txtBTen2", QStringLiteral("B"));
  s.Ctl<QLineEdit>("txtBMenseki")->setText(QStringLiteral("50"));
  Type_Enter(s, "txtBKyoukai", QStringLiteral("A"));
  EXPECT_EQ(Text(s, "txtBMenseki"), QStringLiteral("50.00"));
  EXPECT_NEAR(DivisionKyuten1X, 2.5, 1e-9);
  EXPECT_NEAR(DivisionKyuten2X, 2.5, 1e-9);
  EXPECT_TRUE(messages_.boxes.empty()) << messages_.Texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(PointCount, 4);
  // 直角 and back to 平行: each click divides again.
  s.Ctl<QRadioButton>("Option2")->click();
  EXPECT_NEAR(DivisionAngle, 3.14159265358979, 1e-9);
  EXPECT_NEAR(DivisionKyuten1Y, 5, 1e-9);
  s.Ctl<QRadioButton>("Option1")->click();
  EXPECT_NEAR(DivisionAngle, 1.570796326794895, 1e-9);
  EXPECT_NEAR(DivisionKyuten1X, 2.5, 1e-9);

  s.Ctl<QLineEdit>("txtBKyuten1")->setText(QStringLiteral("K1"));
  s.Ctl<QLineEdit>("txtBKyuten2")->setText(QStringLiteral("K2"));
  s.Ctl<QLineEdit>("txtBYouti")->setText(QStringLiteral("Y"));
  s.Ctl<QLineEdit>("txtBZanti")->setText(QStringLiteral("Z"));
  Press_F7(s);
  ASSERT_EQ(PointCount, 6);
  EXPECT_EQ(PointName[5], QStringLiteral("K1"));
  EXPECT_NEAR(PointY[5], 20, 1e-9);
  EXPECT_TRUE(File_Text(QStringLiteral("Y.kak")).contains(QStringLiteral("D02,0,50.0000000,\r\n")));
  EXPECT_TRUE(File_Text(QStringLiteral("Z.kak")).contains(QStringLiteral("D02,0,150.0000000,\r\n")));
  EXPECT_EQ(KakutiCount, 3);
  EXPECT_TRUE(messages_.boxes.empty()) << messages_.Texts().join(QLatin1Char('|')).toStdString();
}

// The panel's boxes are placed as the division panel lays them out (1360 x
// 285 twips): the area of a 2000 m² parcel with its 7 decimals reads whole in
// the 面積 box, not only its tail.
TEST_F(Area_Screen, TheAreaBoxShowsTheWholeArea) {
  Add_Point(QStringLiteral("E"), 0, 100, 1);
  Add_Point(QStringLiteral("F"), 20, 100, 1);
  Add_Point(QStringLiteral("G"), 20, 0, 1);
  Rebuild_Point_Name_Index();
  frmMain& s = Open(ModeCoordInput);
  Enter_Mode(s, ModeCoordArea);
  s.Ctl<QCheckBox>("chkKakuti")->setChecked(true);
  for (const char* p : {"A", "E", "F", "G"}) Type_Enter(s, "txtTen", QString::fromLatin1(p));
  s.Ctl<QLineEdit>("txtBs")->setText(QStringLiteral("L1"));
  Press_F7(s);
  Enter_Mode(s, ModeDivideDirection);
  Type_Enter(s, "txtBKakuti", QStringLiteral("L1"));
  auto* box = s.Ctl<QLineEdit>("txtBMenseki");
  EXPECT_EQ(box->text(), QStringLiteral("2000.0000000"));
  EXPECT_EQ(box->width(), Twips_To_Pixels(1360));
  // What QLineEdit leaves for its text: the frame and 2 pixels each side.
  const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
  const int room = box->width() - 2 * frame - 4;
  EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), room) << "the box shows only part of its area";
}

TEST_F(Area_Screen, TheFixedPointModeAndATappedParcelLabel) {
  frmMain& s = Open(ModeCoordInput);
  Store_Parcel(s);
  Enter_Mode(s, ModeDividePoint);
  EXPECT_EQ(Text(s, "txtBKyoukai"), QStringLiteral("0.000"));
  // A parcel label tapped: the name arrives in txtBKakuti, then field 70.
  s.Ctl<QLineEdit>("txtBKakuti")->setText(QStringLiteral("R"));
  s.Process_Field_Enter(70);
  EXPECT_EQ(SelectedCount, 4);
  EXPECT_EQ(Text(s, "txtBMenseki"), QStringLiteral("200.0000000"));

  Type_Enter(s, "txtBTen1", QStringLiteral("A"));
  Type_Enter(s, "txtBTen2", QStringLiteral("D"));
  s.Ctl<QLineEdit>("txtBMenseki")->setText(QStringLiteral("100"));
  Type_Enter(s, "txtBKyoukai", QStringLiteral("5"));
  EXPECT_EQ(Text(s, "txtBKyoukai"), QStringLiteral("5.000"));
  EXPECT_NEAR(DivisionKyuten2X, 5, 1e-9);
  EXPECT_NEAR(DivisionKyuten2Y, 20, 1e-9);
  EXPECT_NEAR(DivisionArea, 100, 1e-9);

  // A fixed point beyond 測２: no cut; F7 says so and stores nothing.
  s.Ctl<QLineEdit>("txtBKyoukai")->setText(QStringLiteral("15"));
  s.Ctl<QLineEdit>("txtBYouti")->setText(QStringLiteral("Y"));
  s.Ctl<QLineEdit>("txtBZanti")->setText(QStringLiteral("Z"));
  Press_F7(s);
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("計算できません。")});
  EXPECT_EQ(PointCount, 4);
  EXPECT_FALSE(QFile::exists(GenbaFolder + QStringLiteral("Y.kak")));
}


// The triangle division of a stored lot: its slope total goes under the
// lot's name, which the plan draws above the same point, so that labels of a
// large size leave the name readable: no row of the plan around that point
// holds both the name's magenta and the total's blue.
TEST_F(Area_Screen, TheTriangleTotalLeavesTheLotNameReadable) {
  frmMain& s = Open(ModeCoordInput);
  Store_Parcel(s);
  const Byte kept_size = LabelFontSize, kept_colours = ColorDisplay;
  LabelFontSize = 24;
  ColorDisplay = 1;
  Calc_Data_Extents(0);
  s.Plan().Redraw_Plan();
  for (const char* p : {"A", "B", "C", "D"}) Type_Enter(s, "txtTen", QString::fromLatin1(p));
  s.Ctl<QCheckBox>("CheckTrv")->setChecked(true);
  QCoreApplication::processEvents();
  const QImage plan = PicMain_Picture().Composed();
  LabelFontSize = kept_size;
  ColorDisplay = kept_colours;
  Double row, column;
  // The lot's label point, the corners' mean: both texts begin 5 pixels right of it.
  World_To_Pixel(PlanView, 5, 10, row, column);
  int name_low = -1, total_high = plan.height();
  int name_pixels = 0, total_pixels = 0;
  for (int y = std::max(0, int(row) - 100); y < std::min(plan.height(), int(row) + 100); ++y)
    for (int x = std::max(0, int(column) + 5); x < std::min(plan.width(), int(column) + 300); ++x) {
      const QColor c = plan.pixelColor(x, y);
      if (c.red() > 200 && c.blue() > 200 && c.green() < 100) {
        name_low = std::max(name_low, y);
        ++name_pixels;
      } else if (c.blue() > 200 && c.red() < 100 && c.green() < 100) {
        total_high = std::min(total_high, y);
        ++total_pixels;
      }
    }
  ASSERT_GT(name_pixels, 0);
  ASSERT_GT(total_pixels, 0);
  EXPECT_LT(name_low, total_high) << "the total's top row " << total_high << " is above the name's bottom row "
                                  << name_low;
}

// The panel takes its points from the plan: with the focus in 測１, 測２ or
// (mode 49) 境界 a tap on a corner fills the box and its Enter follows; a
// double click opens the keypad, the numeric one on the boxes of numbers.
TEST_F(Area_Screen, TheDivisionPanelTakesTappedCornersAndOpensItsKeypads) {
  frmMain& s = Open(ModeCoordInput);
  Store_Parcel(s);
  Enter_Mode(s, ModeDivideDirection);
  QApplication::setActiveWindow(&s);
  PickRadius = 10;   // pixels, as the settings file gives it
  Calc_Data_Extents(0);
  s.Plan().Redraw_Plan();
  Type_Enter(s, "txtBKakuti", QStringLiteral("R"));
  EXPECT_EQ(Text(s, "txtBMenseki"), QStringLiteral("200.0000000"));
  ASSERT_EQ(Focused(), s.Ctl<QWidget>("txtBTen1"));
  Tap_Plan(s, 0, 0);
  EXPECT_EQ(Text(s, "txtBTen1"), QStringLiteral("A"));
  ASSERT_EQ(Focused(), s.Ctl<QWidget>("txtBTen2"));
  Tap_Plan(s, 0, 20);
  EXPECT_EQ(Text(s, "txtBTen2"), QStringLiteral("B"));
  ASSERT_EQ(Focused(), s.Ctl<QWidget>("txtBKyoukai"));
  Tap_Plan(s, 0, 0);
  EXPECT_EQ(Text(s, "txtBKyoukai"), QStringLiteral("A"));
  EXPECT_EQ(Focused(), s.Ctl<QWidget>("txtBMenseki"));
  s.Ctl<QLineEdit>("txtBMenseki")->setText(QStringLiteral("50"));
  Type_Enter(s, "txtBKyoukai", QStringLiteral("A"));
  EXPECT_NEAR(DivisionArea, 50, 1e-9);   // the tapped corners divide as typed ones do
  // Focus back in 画地: a tap on the parcel's label names the parcel and
  // reloads it.
  s.Ctl<QLineEdit>("txtBKakuti")->setFocus();
  EXPECT_EQ(PickTargetField, 70);
  ASSERT_GE(KakutiCount, 1);
  s.Ctl<QLineEdit>("txtBKakuti")->clear();
  Tap_Plan(s, KakutiLabelX[1], KakutiLabelY[1]);
  EXPECT_EQ(Text(s, "txtBKakuti"), QStringLiteral("R"));
  EXPECT_EQ(SelectedCount, 4);
  EXPECT_EQ(Text(s, "txtBMenseki"), QStringLiteral("200.00"));   // the whole parcel, as the required area
  EXPECT_EQ(Focused(), s.Ctl<QWidget>("txtBTen1"));

  // In mode 50 境界 is the distance: its focus leaves the tap target alone.
  Enter_Mode(s, ModeDividePoint);
  s.Ctl<QLineEdit>("txtBTen2")->setFocus();
  s.Ctl<QLineEdit>("txtBKyoukai")->setFocus();
  EXPECT_EQ(PickTargetField, 72);

  // The keypads, with the program folder's key files.
  for (const char* f : {"KeyNum.txt", "KeyStr.txt", "KeyStr1.txt"})
    QFile::copy(QStringLiteral(BROLVEX_BIN_DIR "/") + QString::fromLatin1(f), AppFolder + QString::fromLatin1(f));
  OwnSoftKeys = 1;
  struct Pad {
    Integer mode;
    const char* box;
    Byte field;
    Byte shown;   // 2 numeric, 1 character
  } pads[] = {
      {ModeDividePoint, "txtBKakuti", 29, 1},   {ModeDividePoint, "txtBTen1", 30, 1},
      {ModeDividePoint, "txtBTen2", 31, 1},     {ModeDividePoint, "txtBKyoukai", 32, 2},
      {ModeDivideDirection, "txtBKyoukai", 32, 1}, {ModeDividePoint, "txtBMenseki", 33, 2},
      {ModeDividePoint, "txtBKyuten1", 34, 1},  {ModeDividePoint, "txtBKyuten2", 35, 1},
      {ModeDividePoint, "txtBYouti", 36, 1},    {ModeDividePoint, "txtBZanti", 37, 1},
  };
  for (const Pad& p : pads) {
    SCOPED_TRACE(p.box);
    Enter_Mode(s, p.mode);
    Hide_Keypads(&s);
    QWidget* box = s.Ctl<QWidget>(p.box);
    const QPointF at = QRectF(box->rect()).center();
    // The second press of a double click, and its release.
    for (auto [type, held] : {std::pair{QEvent::MouseButtonDblClick, Qt::LeftButton},
                              std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
      QMouseEvent e(type, at, box->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
      QApplication::sendEvent(box, &e);
    }
    EXPECT_EQ(KeypadShown, p.shown);
    EXPECT_EQ(KeypadField, p.field);
    EXPECT_EQ(KeypadTarget.data(), box);
  }
  // A click on the area opens its numeric keypad; the keypad follows the
  // focus into 測１.
  Hide_Keypads(&s);
  QWidget* area = s.Ctl<QWidget>("txtBMenseki");
  const QPointF at = QRectF(area->rect()).center();
  for (auto [type, held] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                            std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
    QMouseEvent e(type, at, area->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(area, &e);
  }
  EXPECT_EQ(KeypadShown, 2);
  EXPECT_EQ(KeypadField, 33);
  s.Ctl<QLineEdit>("txtBTen1")->setFocus();
  EXPECT_EQ(KeypadShown, 1);
  EXPECT_EQ(KeypadField, 30);
  // 距離 of mode 50 takes digits, "-" and "." only.
  Type_Enter(s, "txtBKyoukai", QStringLiteral("a-3.5"));
  EXPECT_EQ(Text(s, "txtBKyoukai"), QStringLiteral("-3.5"));
  Hide_Keypads(&s);
  OwnSoftKeys = 0;
}

}  // namespace
}  // namespace brolvex::obs_test
