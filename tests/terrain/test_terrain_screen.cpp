// The terrain model from the observation screen: F11 in the radial mode
// builds it from the site's points, shows the triangle count, draws it in
// green on the plan, writes its files and opens the 3-D view; the plan's
// readout then gives the model's height under the mouse.
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "observation/test_support.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanView.h"
#include "terrain/Terrain_Install_gui.h"
#include "terrain/Terrain_State.h"
#include "terrain/view3d/FormWireframe_gui.h"

namespace brolvex::obs_test {
namespace {

class Terrain_Screen : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    ASSERT_TRUE(site_.isValid());
    GenbaFolder = site_.path() + QLatin1Char('/');
    Clear_Point_List();
    PlanBackColor = 0xFFFFFF;
    ShowGrid = 0;
    RecordedViewOn = 0;
    Install_Terrain_Services();
    Set_Modal_Driver([this](Form_Dialog& form) {
      if (auto* view = dynamic_cast<FormWireframe*>(&form)) views_ << view->Model().EdgeCount();
    });
  }
  void TearDown() override {
    Set_Modal_Driver(nullptr);
    Uninstall_All_Services();
    Clear_Point_List();
    TinShown = 0;
    GenbaFolder.clear();
    Screen_Test::TearDown();
  }
  static QPoint Pixel_Of(Double x, Double y) {
    Double row, column;
    World_To_Pixel(PlanView, x, y, row, column);
    return QPoint(int(std::lround(column)), int(std::lround(row)));
  }
  QTemporaryDir site_;
  QList<Long> views_;
};

TEST_F(Terrain_Screen, F11BuildsShowsAndReadsTheModel) {
  Add_Point(QStringLiteral("P1"), 0, 0, 10);
  Add_Point(QStringLiteral("P2"), 100, 0, 20);
  Add_Point(QStringLiteral("P3"), 0, 100, 30);
  Add_Point(QStringLiteral("P4"), 100, 100, 40);
  Add_Point(QStringLiteral("M1"), 50, 50);   // no height: left out
  Calc_Data_Extents(0);
  frmMain& s = Open(ModeRadial);
  s.Plan().Redraw_Plan();
  s.CmdF11_Click();
  ASSERT_FALSE(messages_.boxes.empty());
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("三角形数： 2\r\n標高のない点 1 点は除きました。"));
  EXPECT_EQ(views_, QList<Long>{6});   // two triangles, three edges each
  EXPECT_EQ(TinShown, 1);
  EXPECT_TRUE(QFile::exists(GenbaFolder + QStringLiteral("TIN/基準面_LandXML.xml")));
  // Drawn in green on the plan after a redraw.
  s.Plan().Draw_Plan(0);
  QWidget* pic = s.Ctl<QWidget>("PicMain");
  ASSERT_TRUE(pic);
  const QImage shown = pic->grab().toImage();
  bool green = false;
  const QPoint edge = Pixel_Of(50, 0);
  for (int d = -2; d <= 2; ++d)
    for (int e = -2; e <= 2; ++e)
      if (shown.rect().contains(edge + QPoint(d, e)) && (shown.pixel(edge + QPoint(d, e)) & 0xFFFFFF) == 0x00FF00)
        green = true;
  EXPECT_TRUE(green);
  // The readout under the mouse at (25, 25) of the plane through P1, P2, P3.
  const QPoint at = Pixel_Of(25, 25);
  QMouseEvent move(QEvent::MouseMove, QPointF(at), pic->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(pic, &move);
  EXPECT_TRUE(Text(s, "LblXY").contains(QStringLiteral(" H= "))) << Text(s, "LblXY").toStdString();
}

// F9 in the area mode: the volume inside the picked boundary (the L-shaped
// parcel, its notch left out), the report and the surface in the site's
// volume folder, and the 3-D view on those files when 結線 is off.
TEST_F(Terrain_Screen, F9GivesTheVolumeInsideTheBoundary) {
  const Double corners[6][3] = {{0, 0, 1}, {1, 21, 2}, {9, 22, 3}, {10, 9, 4}, {22, 8, 5}, {23, 1, 6}};
  for (int k = 0; k < 6; ++k) Add_Point(QStringLiteral("B%1").arg(k + 1), corners[k][0], corners[k][1], corners[k][2]);
  Add_Point(QStringLiteral("C1"), 5, 5, 3);
  Calc_Data_Extents(0);
  frmMain& s = Open(ModeCoordArea);
  SelectedCount = 6;
  SelectedPoint.assign(8, 0);
  for (int k = 1; k <= 6; ++k) SelectedPoint[k] = k;
  widget::Set_Text(s.Ctl<QWidget>("txtBs"), QStringLiteral("L1"));
  widget::Set_Value(s.Ctl<QWidget>("CheckTrv"), 0);
  s.cmdLine_Click();
  ASSERT_FALSE(messages_.boxes.empty());
  const QString shown = messages_.boxes.back().text;
  EXPECT_TRUE(shown.contains(QStringLiteral("293.0000000"))) << shown.toStdString();
  EXPECT_TRUE(QFile::exists(GenbaFolder + QStringLiteral("体積/L1.csv")));
  EXPECT_TRUE(QFile::exists(GenbaFolder + QStringLiteral("体積/LandXML_L1.xml")));
  // The view opened on the volume folder's model: the boundary and C1.
  ASSERT_EQ(views_.size(), 1);
  EXPECT_GT(views_[0], 12);
}

}  // namespace
}  // namespace brolvex::obs_test
