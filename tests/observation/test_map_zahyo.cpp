// The menu command "地図画像を背景に配置(R)..." on the real observation screen
// and the geo-reference dialog it opens: the picture laid over the view, the
// two picture points tapped on the plan (tools 51, 52), registered points
// taken into the boxes (tools 53, 54), ＯＫ placing and saving the picture,
// the tilt question, ｷｬﾝｾﾙ, a JPEG with a world file placed at once and a
// picture that cannot be read.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "plan/MapGeoref.h"
#include "plan/MapImages.h"
#include "plan/PlanInstall.h"
#include "plan/PlanState.h"
#include "plan/PlanTap.h"
#include "plan/PlanView.h"
#include "plan/Plan_Install_gui.h"
#include "plan/frmMapZahyo.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

class Map_Zahyo_On_Screen : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Install_Plan_Services();
    Install_Plan_Form_Services();
    ASSERT_TRUE(site_.isValid());
    GenbaFolder = site_.path() + QLatin1Char('/');
    Clear_Point_List();
    BackImageState = 0;
    BackImagePlacing = 0;
    ShowMap = 0;
    PlanTool = 0;
    PickRadius = 10;
    picture_ = site_.path() + QStringLiteral("/in/map.bmp");
    QDir().mkpath(site_.path() + QStringLiteral("/in"));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(picture_, "BMP"));
  }
  void TearDown() override {
    Unload_frmMapZahyo();
    Uninstall_All_Services();
    Clear_Point_List();
    BackImageState = 0;
    BackImagePlacing = 0;
    GenbaFolder.clear();
    Screen_Test::TearDown();
  }
  // The screen over a 200 m square, then the menu command with the picture chosen.
  frmMapZahyo* Open_Dialog(frmMain*& screen) {
    Add_Point(QStringLiteral("P1"), 0, 0);
    Add_Point(QStringLiteral("P2"), 200, 200);
    Add_Point(QStringLiteral("E1"), -50, -50);   // the corners of the view
    Add_Point(QStringLiteral("E2"), 250, 250);
    Calc_Data_Extents(0);
    screen = &Open(1);
    screen->Plan().Redraw_Plan();
    dialogs_.answers = {picture_};
    screen->findChild<QAction*>(QStringLiteral("mnuHaikei"))->trigger();
    return Loaded_frmMapZahyo();
  }
  static void Tap(Double x, Double y) { Plan_Tap(x, y, 0, 0); }
  static void Set(frmMapZahyo* d, const char* box, const QString& text) {
    d->findChild<QLineEdit*>(QString::fromLatin1(box))->setText(text);
  }
  static QString Box(frmMapZahyo* d, const char* box) {
    return d->findChild<QLineEdit*>(QString::fromLatin1(box))->text();
  }

  QTemporaryDir site_;
  QString picture_;
};

TEST_F(Map_Zahyo_On_Screen, TwoTappedPointsPlaceThePictureAndSaveItsMapInfo) {
  frmMain* s = nullptr;
  frmMapZahyo* d = Open_Dialog(s);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(BackImagePlacing, 1);
  EXPECT_EQ(PlanTool, 53);
  EXPECT_EQ(dialogs_.requests.back().filter, QStringLiteral("画像(*.Jpg;*.bmp;)|*.jpg;*.bmp;"));
  // ＯＫ without the picture's points: nothing happens.
  d->cmdOK_Click();
  EXPECT_EQ(Loaded_frmMapZahyo(), d);
  EXPECT_EQ(d->focusWidget(), d->findChild<QWidget*>(QStringLiteral("cmd1Ten")));

  const Double left = TwoPointFit[1][0], top = TwoPointFit[1][1], right = TwoPointFit[1][2],
               bottom = TwoPointFit[1][3];
  d->cmd1Ten_Click();
  Tap(20, 30);
  EXPECT_EQ(PlanTool, 0);
  d->cmd2Ten_Click();
  Tap(120, 80);
  EXPECT_EQ(MapPickDone[1], 1);
  // The true places lie 100 m north and 50 m east of the tapped ones: the
  // picture moves by as much, at the scale it has.
  Set(d, "ZahyoX1", QStringLiteral("120"));
  Set(d, "ZahyoY1", QStringLiteral("80"));
  Set(d, "ZahyoX2", QStringLiteral("220"));
  Set(d, "ZahyoY2", QStringLiteral("130"));
  d->cmdOK_Click();
  EXPECT_EQ(Loaded_frmMapZahyo(), nullptr);
  EXPECT_EQ(BackImagePlacing, 0);
  EXPECT_EQ(PlanTool, 0);
  EXPECT_NEAR(TwoPointFit[1][1], top + 100, 0.5);
  EXPECT_NEAR(TwoPointFit[1][0], left + 50, 0.5);
  EXPECT_NEAR(TwoPointFit[1][3], bottom + 100, 0.5);
  EXPECT_NEAR(TwoPointFit[1][2], right + 50, 0.5);
  EXPECT_EQ(MapRefPoints[1][3], 130);
  // The picture and its map information are in the site folder; the
  // background is loaded from them.
  EXPECT_TRUE(QFile::exists(GenbaFolder + QStringLiteral("0.bmp")));
  QFile info(GenbaFolder + QStringLiteral("mapinfo.dat"));
  ASSERT_TRUE(info.open(QIODevice::ReadOnly));
  EXPECT_EQ(info.readAll().count("\r\n"), 12);
  EXPECT_EQ(BackImageState, 1);
  EXPECT_NEAR(BackImageTopX, top + 100, 0.01);
}

// ＯＫ with a box that holds no coordinate (empty, text that is no number,
// or beyond the limit): told in words, that box takes the focus and the
// dialog stays, the picture not placed.
TEST_F(Map_Zahyo_On_Screen, ABoxThatHoldsNoCoordinateIsRefusedInWords) {
  frmMain* s = nullptr;
  frmMapZahyo* d = Open_Dialog(s);
  ASSERT_NE(d, nullptr);
  d->cmd1Ten_Click();
  Tap(20, 30);
  d->cmd2Ten_Click();
  Tap(120, 80);
  const struct {
    const char* option;
    const char* box;
    const char* text;
    const char* told;
  } cases[] = {
      {"Option1_0", "ZahyoX1", "", "Ｘ座標を数値で入力してください。"},
      {"Option1_0", "ZahyoY1", "abc", "Ｙ座標を数値で入力してください。"},
      {"Option1_0", "ZahyoX2", "1e8", "Ｘ座標が大きすぎます。±10000000 m までです。"},
      {"Option1_0", "ZahyoY2", "130abc", "Ｙ座標を数値で入力してください。"},
      {"Option1_1", "ZahyoX1", " ", "緯度を数値で入力してください。"},
      {"Option1_2", "ZahyoY2", "", "経度を数値で入力してください。"},
  };
  const Double top = TwoPointFit[1][1];
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " '" + c.text + "'");
    d->findChild<QRadioButton*>(QString::fromLatin1(c.option))->click();
    for (const char* b : {"ZahyoX1", "ZahyoY1", "ZahyoX2", "ZahyoY2"}) Set(d, b, QStringLiteral("100"));
    Set(d, c.box, QString::fromUtf8(c.text));
    messages_.boxes.clear();
    d->cmdOK_Click();
    EXPECT_EQ(messages_.Texts(), QStringList{QString::fromUtf8(c.told)});
    EXPECT_EQ(Loaded_frmMapZahyo(), d);
    EXPECT_EQ(d->focusWidget(), d->findChild<QWidget*>(QString::fromLatin1(c.box)));
    EXPECT_EQ(BackImagePlacing, 1);
    EXPECT_EQ(TwoPointFit[1][1], top);
  }
}

TEST_F(Map_Zahyo_On_Screen, RegisteredPointsFillTheBoxesAndATiltAsks) {
  frmMain* s = nullptr;
  frmMapZahyo* d = Open_Dialog(s);
  ASSERT_NE(d, nullptr);
  // A latitude option is replaced by the plane one when a point is taken.
  d->findChild<QRadioButton*>(QStringLiteral("Option1_2"))->click();
  EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("緯 度"));
  PlanTool = 53;
  Tap(1, -1);   // near P1
  EXPECT_TRUE(d->findChild<QRadioButton*>(QStringLiteral("Option1_0"))->isChecked());
  EXPECT_EQ(Box(d, "ZahyoX1"), QStringLiteral("0.000"));
  EXPECT_EQ(Box(d, "ZahyoY1"), QStringLiteral("0.000"));
  EXPECT_EQ(PlanTool, 54);
  Tap(199, 201);   // near P2
  EXPECT_EQ(Box(d, "ZahyoX2"), QStringLiteral("200.000"));
  EXPECT_EQ(PlanTool, 0);

  // Taps that turn the direction by 45 degrees: the question, and No ends
  // the placement without saving.
  PlanTool = 51;
  Tap(0, 0);
  PlanTool = 52;
  Tap(0, 100);
  messages_.answers = {AnsNo};
  d->cmdOK_Click();
  ASSERT_FALSE(messages_.boxes.empty());
  EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("  画像が-45 度傾いています。\r\n  このまま使用しますか。"));
  EXPECT_EQ(messages_.boxes.back().title, QStringLiteral("　確　認　 "));
  EXPECT_EQ(Loaded_frmMapZahyo(), nullptr);
  EXPECT_FALSE(QFile::exists(GenbaFolder + QStringLiteral("mapinfo.dat")));
  EXPECT_EQ(BackImagePlacing, 0);
}

TEST_F(Map_Zahyo_On_Screen, CancelAWorldFileAndAnUnreadablePicture) {
  frmMain* s = nullptr;
  frmMapZahyo* d = Open_Dialog(s);
  ASSERT_NE(d, nullptr);
  d->Cmdcancel_Click();
  EXPECT_EQ(BackImageState, 0);
  EXPECT_EQ(Loaded_frmMapZahyo(), nullptr);

  // A JPEG with its world file: placed at once, no dialog.
  const QString jpeg = site_.path() + QStringLiteral("/in/photo.jpg");
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(jpeg, "JPEG"));
  QFile world(site_.path() + QStringLiteral("/in/photo.jgw"));
  ASSERT_TRUE(world.open(QIODevice::WriteOnly));
  world.write("0.5\r\n0\r\n0\r\n-0.5\r\n1000\r\n2000\r\n");
  world.close();
  dialogs_.answers = {jpeg};
  s->findChild<QAction*>(QStringLiteral("mnuHaikei"))->trigger();
  EXPECT_EQ(Loaded_frmMapZahyo(), nullptr);
  EXPECT_EQ(BackImagePlacing, 0);
  EXPECT_EQ(BackImageState, 1);
  EXPECT_NEAR(TwoPointFit[1][0], 1000, 1e-6);   // left Y
  EXPECT_NEAR(TwoPointFit[1][2], 1200, 1e-6);   // right Y
  EXPECT_NEAR(TwoPointFit[1][3], 1850, 1e-6);   // bottom X
  EXPECT_TRUE(QFile::exists(GenbaFolder + QStringLiteral("mapinfo.dat")));
  const Double placed_left = BackImageLeftY;

  // A picture that cannot be read: its message, the placed background stays.
  QFile bad(site_.path() + QStringLiteral("/in/bad.bmp"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture");
  bad.close();
  const QString kept = MapImagePath;
  dialogs_.answers = {bad.fileName()};
  s->findChild<QAction*>(QStringLiteral("mnuHaikei"))->trigger();
  EXPECT_EQ(Loaded_frmMapZahyo(), nullptr);
  EXPECT_EQ(BackImagePlacing, 0);
  EXPECT_EQ(BackImageState, 1);
  EXPECT_EQ(MapImagePath, kept);
  EXPECT_EQ(BackImageLeftY, placed_left);
  EXPECT_NEAR(TwoPointFit[1][0], 1000, 1e-6);
  // Nothing chosen: nothing happens.
  s->findChild<QAction*>(QStringLiteral("mnuHaikei"))->trigger();
  EXPECT_EQ(MapImagePath, kept);
}

}  // namespace
}  // namespace brolvex::obs_test
