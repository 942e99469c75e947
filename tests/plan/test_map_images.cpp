// Background map images: world files, mapinfo.dat written and read back,
// provisional placement, the two-point geo-reference, refusal of names read
// from site files, and a failed picture load that keeps the old background.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cmath>
#include <QTemporaryDir>

#include "core/Genba.h"
#include "core/ManagementFile.h"
#include "core/Settings.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "plan/MapGeoref.h"
#include "plan/MapImages.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "plan/PlanView.h"
#include "support/Linked_Site.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// Exercises the path of a background picture from placement to file and back. A placement sets the
// BackImage edges or the TwoPointFit row, mapinfo.dat carries name, edges and size in the site
// folder, and Load_Background_Image rebuilds the global state from it. These globals outlive a
// test, so SetUp resets the image state, the buffers and the view before each one. X runs north
// and Y east, so top and bottom are X values, left and right Y values.
class MapImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The site is a subfolder of the temporary folder, which leaves room beside it for files that
    // lie outside the site.
    GenbaFolder = dir.path() + "/site/";
    QDir().mkpath(GenbaFolder);
    CoordZone = 9;
    DirectHandwriting = 0;
    BackImageState = 0;
    Back_Image_Buffer() = QImage();
    Map_Slot_Image() = QImage();
    PlanView.PlanPicWidth = 800;
    PlanView.PlanPicHeight = 600;
    Compute_View_Window(PlanView, 0, false, -10000, -10000, -9900, -9800);
  }
  QString Picture(const QString& path, int w, int h, const char* format) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    EXPECT_TRUE(image.save(path, format));
    return path;
  }
  QTemporaryDir dir;
  Scripted_Messages msgs;
};

TEST_F(MapImageTest, WorldFileNumbersInAnyLayoutPlaceThePicture) {
  for (const char* text : {"0.5\r\n0\r\n0\r\n-0.5\r\n1000\r\n2000\r\n", "0.5\n0\n0\n-0.5\n1000\n2000",
                           "  0.5 0 0\t-0.5 1000 2000  "}) {
    const auto w = Parse_World_File(text);
    ASSERT_TRUE(w) << text;
    // The fifth number becomes the left edge and the sixth the top edge. The others follow from
    // 0.5 m pixels: bottom 2000 - 300 * 0.5 = 1850, right 1000 + 400 * 0.5 = 1200.
    Apply_World_File(*w, 400, 300);
    EXPECT_EQ(BackImageTopX, 2000);
    EXPECT_EQ(BackImageLeftY, 1000);
    EXPECT_EQ(BackImageBottomX, 1850);
    EXPECT_EQ(BackImageRightY, 1200);
    EXPECT_EQ(BackImageUnitX, 0.5);
    EXPECT_EQ(BackImageUnitY, 0.5);
    // Row 1 of TwoPointFit holds left Y, top X, right Y and bottom X in that order, so slot 3
    // repeats the bottom edge.
    EXPECT_EQ(TwoPointFit[1][3], 1850);
  }
  EXPECT_FALSE(Parse_World_File("0.5 0 0 -0.5 1000"));        // five numbers
  EXPECT_FALSE(Parse_World_File("0 0 0 -0.5 1000 2000"));      // no pixel size
  EXPECT_FALSE(Parse_World_File("0.5 0 0 x 1000 2000"));
  EXPECT_FALSE(Parse_World_File("0.5 0 0 -0.5 1000 2000 7"));   // more than six
  EXPECT_FALSE(Parse_World_File("0.5 0 0 -0.5 1E+300 2000"));   // beyond any site
}

TEST_F(MapImageTest, PlacedByWorldFileTheSiteGetsThePictureAndTwelveLines) {
  const QString jpg = Picture(dir.filePath("map.jpg"), 400, 300, "JPEG");
  ASSERT_TRUE(Save_File_Atomic(dir.filePath("map.jgw"), "0.5\r\n0\r\n0\r\n-0.5\r\n-9950\r\n-9900\r\n"));
  MapImagePath = jpg;
  ASSERT_TRUE(Load_World_File_Image(jpg, dir.filePath("map.jgw")));
  // mapinfo.dat names the picture without a folder, so the picture has to be copied into the site
  // for a later load to find it.
  EXPECT_TRUE(QFile::exists(GenbaFolder + "map.jpg"));
  const auto lines = Read_Cp932_Lines(GenbaFolder + "mapinfo.dat");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 12);
  EXPECT_EQ(lines->mid(0, 5), (QStringList{"map.jpg", "101", "jpg", "1", "1"}));
  for (int i = 5; i < 9; ++i) EXPECT_EQ(lines->at(i).section('.', 1).size(), 12) << lines->at(i).toStdString();
  EXPECT_EQ(lines->mid(9), (QStringList{"400", "300", "8"}));
  QFile f(GenbaFolder + "mapinfo.dat");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Checked on the raw bytes, because a list of lines does not show whether the last one is closed
  // by CRLF.
  EXPECT_TRUE(f.readAll().endsWith("300\r\n8\r\n"));
  // reading gives the edges back
  Load_Background_Image();
  EXPECT_EQ(BackImageState, 1);
  EXPECT_NEAR(BackImageTopX, -9900, 1e-4);
  EXPECT_NEAR(BackImageLeftY, -9950, 1e-4);
  // Height 300 at 0.5 m puts the bottom 150 m below -9900, and width 400 puts the right edge 200 m
  // east of -9950.
  EXPECT_NEAR(BackImageBottomX, -10050, 1e-4);
  EXPECT_NEAR(BackImageRightY, -9750, 1e-4);
  EXPECT_NEAR(BackImageUnitX, 0.5, 1e-6);
  EXPECT_EQ(Back_Image_Buffer().width(), 400);
}

TEST_F(MapImageTest, NamesFromSiteFilesMustBeBare) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"map.jpg", true}, {"0.bmp", true}, {"地図.jpg", true}, {"", false}, {"..", false},
               {"../x.jpg", false}, {"a/b.jpg", false}, {"a\\b.jpg", false}, {"C:x.jpg", false},
               {"a\tb", false}};
  // Either slash, a drive prefix or a control character is enough to refuse a name, while Japanese
  // characters are accepted.
  for (const Case& c : cases) EXPECT_EQ(Is_Bare_File_Name(QString::fromUtf8(c.name)), c.ok) << c.name;
  // a picture outside the site folder named by mapinfo.dat is not opened
  Picture(dir.filePath("outside.jpg"), 10, 10, "JPEG");
  // The picture really exists at this relative path, so the null buffer below shows that the name
  // was refused, not that a file was absent.
  ASSERT_TRUE(Save_Cp932_Lines(GenbaFolder + "mapinfo.dat",
                               Map_Info_Lines("../outside.jpg", "jpg", 36, 139, 35.9, 139.1, 10, 10)));
  Load_Background_Image();
  EXPECT_EQ(BackImageState, -1);
  EXPECT_TRUE(Back_Image_Buffer().isNull());
  // and the handheld copy refuses it too
  msgs.answers = {AnsYes};
  Copy_Map_For_Handheld();
  EXPECT_EQ(msgs.Texts().back(), "画像管理ファイルの画像名が正しくありません。中止します。");
  EXPECT_FALSE(QFile::exists(GenbaFolder + "MAPJPEG/outside.jpg"));
}

TEST_F(MapImageTest, TheTagMeansZeroBmpAndZeroSizesTakeThePicturesOwn) {
  Picture(GenbaFolder + "0.bmp", 40, 20, "BMP");
  ASSERT_TRUE(Save_Cp932_Lines(GenbaFolder + "mapinfo.dat",
                               Map_Info_Lines("Pelnor CE", "bmp", 36, 139, 35.9, 139.1, 0, 0)));
  Load_Background_Image();
  EXPECT_EQ(BackImageState, 1);
  EXPECT_EQ(Back_Image_Buffer().width(), 40);
  // With a stored size of 0 the scale divides by the picture's own 40 columns; dividing by the
  // stored value would give no finite unit.
  EXPECT_NEAR(BackImageUnitY, std::fabs(BackImageRightY - BackImageLeftY) / 40, 1e-9);
  EXPECT_GT(BackImageUnitX, 0);
}

TEST_F(MapImageTest, AFailedLoadKeepsTheBackgroundAndProvisionalPlacementIsOnePixelEach) {
  Map_Slot_Image() = QImage(5, 5, QImage::Format_RGB32);
  // The extension promises a JPEG but the content cannot be decoded, so the load fails after the
  // file is found. The 5 pixel wide image must survive it, with one message shown.
  ASSERT_TRUE(Save_File_Atomic(dir.filePath("bad.jpg"), "not a picture"));
  EXPECT_FALSE(Load_Map_Image(dir.filePath("bad.jpg"), 0));
  EXPECT_EQ(msgs.boxes.size(), 1u);
  EXPECT_EQ(Map_Slot_Image().width(), 5);
  // 200 m across 800 pixels: a 1600 x 1200 picture covers 400 m and 300 m
  Compute_View_Window(PlanView, 0, false, 0, 0, 150, 200);
  // The width is read back from the view, so the expected sizes follow the window actually
  // computed. At 200 m over 800 pixels a pixel is 0.25 m: 1600 pixels give 400 m, twice the view.
  const Double wide = PlanView.ViewYMax - PlanView.ViewYMin;
  const QString big = Picture(dir.filePath("big.png"), 1600, 1200, "PNG");
  ASSERT_TRUE(Load_Map_Image(big, 0));
  EXPECT_NEAR(TwoPointFit[1][2] - TwoPointFit[1][0], 2 * wide, 1e-9);
  EXPECT_NEAR(TwoPointFit[1][1] - TwoPointFit[1][3], 1200 * wide / 800, 1e-9);
  EXPECT_EQ(TwoPointFit[1][1], PlanView.ViewXMax);
}

TEST_F(MapImageTest, TwoPointGeoReference) {
  Compute_View_Window(PlanView, 0, false, 0, 0, 600, 800);   // 1 m per pixel
  Map_Slot_Image() = QImage(400, 300, QImage::Format_RGB32);
  // The picture is provisionally laid at the view's top left corner, one metre per pixel, so
  // distances between taps equal distances in picture pixels.
  TwoPointFit[1][0] = PlanView.ViewYMin;
  TwoPointFit[1][1] = PlanView.ViewXMax;
  TwoPointFit[1][2] = PlanView.ViewYMin + 400;
  TwoPointFit[1][3] = PlanView.ViewXMax - 300;
  // taps 200 pixels down and 100 across; true points 100 m apart north and 50 m east
  MapPick1X = PlanView.ViewXMax - 50, MapPick1Y = PlanView.ViewYMin + 50;
  MapPick2X = MapPick1X - 200, MapPick2Y = MapPick1Y + 100;
  Double t, l, b, r;
  ASSERT_TRUE(Compute_Map_Placement(1000, 2000, 900, 2050, t, l, b, r));
  // North scale is 100 m / 200 pixels and east scale 50 m / 100 pixels, both 0.5. The first tap
  // lies 50 pixels in from the top and left, giving top 1025 and left 1975.
  EXPECT_NEAR(t, 1000 + 50 * 0.5, 1e-6);
  EXPECT_NEAR(l, 2000 - 50 * 0.5, 1e-6);
  EXPECT_NEAR(b, t - 300 * 0.5, 1e-6);
  EXPECT_NEAR(r, l + 400 * 0.5, 1e-6);
  // Two identical true points span no distance, so no scale can be derived and the placement is
  // refused.
  EXPECT_FALSE(Compute_Map_Placement(0, 0, 0, 0, t, l, b, r));
  // same X, taps on one row: one common scale
  MapPick2X = MapPick1X;
  // The X differences are zero on both sides, so only Y yields a scale, 50 m / 100 pixels, and it
  // must serve for both directions.
  ASSERT_TRUE(Compute_Map_Placement(1000, 2000, 1000, 2050, t, l, b, r));
  EXPECT_NEAR(r - l, 400 * 0.5, 1e-6);
  // the tilt and its question text
  MapPick1X = 0, MapPick1Y = 0;
  struct Tilt {
    double site, picture, tilt;
  } tilts[] = {{359, 2, -3}, {10, 355, 15}, {5, 0, 5}};
  // The tilt is the site direction minus the picture direction, brought to the short way round:
  // 359 - 2 = 357 becomes -3, and 10 - 355 = -345 becomes 15.
  for (const Tilt& k : tilts) {
    const double s = k.site * Pi / 180, p = k.picture * Pi / 180;
    MapPick2X = std::cos(p), MapPick2Y = std::sin(p);
    EXPECT_NEAR(Map_Tilt_Degrees(0, 0, std::cos(s), std::sin(s)), k.tilt, 1e-6);
  }
  // The text drops the fraction toward zero; rounding down would give -4 here.
  EXPECT_EQ(Map_Tilt_Text(-3.7), "-3");
  EXPECT_EQ(Map_Tilt_Text(15.2), "15");
}

TEST_F(MapImageTest, HandheldViewCopyWritesJpegAndAsksBeforeTheSecond) {
  PicMain_Picture().Resize(80, 60);
  Save_Plan_Map_For_Handheld();
  EXPECT_TRUE(QFile::exists(GenbaFolder + "MAPJPEG/0.jpg"));
  QImageReader reader(GenbaFolder + "MAPJPEG/0.jpg");
  EXPECT_EQ(reader.format(), "jpeg");
  EXPECT_EQ(Read_Cp932_Lines(GenbaFolder + "MAPJPEG/mapinfo.dat")->first(), "0.jpg");
  // Answering No keeps the first copy, and the second gets its own number in both the picture and
  // the info file name.
  msgs.answers = {AnsNo};
  Save_Plan_Map_For_Handheld();
  EXPECT_EQ(Read_Cp932_Lines(GenbaFolder + "MAPJPEG/mapinfo1.dat")->first(), "1.jpg");
  EXPECT_EQ(msgs.Texts().back(), "背景画像を保存しました。");
}

// MAPJPEG and Memo2 links to a folder outside the site: the handheld copy and
// the handwritten background replace nothing there, and the user is told.
TEST_F(MapImageTest, LinkedPictureFoldersAreNeverWrittenThrough) {
  const Outside_Folder outside(dir.path() + "/outside/");
  // Files with the names the saves would use already stand in the outside folder, so an overwrite
  // through a link would change the snapshot.
  for (const char* name : {"0.jpg", "mapinfo.dat", "0.bmp"}) {
    QFile f(outside.path + "deep/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("outside");
  }
  ASSERT_TRUE(outside.Link_Folder(GenbaFolder + "MAPJPEG"));
  ASSERT_TRUE(outside.Link_Folder(GenbaFolder + "Memo2"));
  const auto before = outside.Snapshot();
  PicMain_Picture().Resize(80, 60);
  // Yes is queued so that a question about the existing picture cannot be what stops the save; the
  // refusal has to come from the link.
  msgs.answers = {AnsYes};
  Save_Plan_Map_For_Handheld();
  // Stops the test here if no message appeared, since back() on an empty list is undefined.
  ASSERT_FALSE(msgs.boxes.empty());
  EXPECT_TRUE(msgs.Texts().back().startsWith(Refused_Site_Files_Message)) << msgs.Texts().back().toStdString();
  EXPECT_TRUE(msgs.Texts().back().contains("MAPJPEG")) << msgs.Texts().back().toStdString();
  DirectHandwriting = 1;
  Back_Image_Buffer() = QImage(8, 8, QImage::Format_RGB32);
  EXPECT_FALSE(Save_Background_Image());
  // The exact list also shows that nothing from the MAPJPEG refusal is still pending after its
  // message.
  EXPECT_EQ(Take_Refused_Site_Files(), (QStringList{"Memo2", "Memo2/0.bmp"}));
  EXPECT_EQ(outside.Snapshot(), before);
}

}  // namespace
}  // namespace brolvex
