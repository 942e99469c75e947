// Job 4, the terrain: a new site; points with and without heights read from
// a SIMA file; the terrain model built (放射トラバース, F11) and shown in the
// 3-D view; the volume inside a boundary (座標法面積計算, its corners picked,
// F9); both LandXML surfaces checked by xmllint.
//
// Hand figures (X north, Y east, height, metres): the square B1 (0, 0),
// B2 (0, 20), B3 (20, 20), B4 (20, 0), all at 10, with M (10, 10) at 16 in
// its middle; N1 and N2 outside it have no height. The model leaves N1 and
// N2 out: 5 points, 4 triangles (the fan round M). Against the boundary's
// lowest height 10 the square's own surface holds nothing and the model a
// pyramid of 400 m² x 6 m / 3 = 800 m³.
#include <QFile>
#include <QImage>

#include "core/State.h"
#include "support/jobs/Job_Steps.h"
#include "terrain/view3d/FormWireframe_gui.h"

namespace brolvex::job {
namespace {

class Terrain_Job : public Job {
 protected:
  // The 3-D view as it opens: it must show the model on white.
  void Expect_3d_View_On_White() {
    When_Shown(QStringLiteral("FormWireframe"), [this](Form_Dialog& form) {
      const QImage& s = static_cast<FormWireframe&>(form).Surface();
      ASSERT_FALSE(s.isNull());
      EXPECT_EQ(s.pixelColor(20, 20), QColor(Qt::white)) << "the 3-D view's background";
      int drawn = 0;
      for (int y = 0; y < s.height(); y += 2)
        for (int x = 0; x < s.width(); x += 2) drawn += s.pixelColor(x, y) != QColor(Qt::white);
      EXPECT_GT(drawn, 100) << "the model's edges";
      ++views_;
    });
  }
  // xmllint on a LandXML file: well formed, and the count of an element.
  static QString Count(const QString& file, const char* element) {
    const Reader_Result r = Run_Reader(
        QStringLiteral("xmllint"),
        {QStringLiteral("--xpath"), QStringLiteral("count(//*[local-name()='%1'])").arg(QLatin1String(element)), file});
    return QString::fromUtf8(r.out).trimmed();
  }
  static void Expect_Surface(const QString& file, const char* points, const char* faces) {
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    const Reader_Result lint = Run_Reader(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    EXPECT_EQ(lint.exit_code, 0) << lint.err.toStdString();
    EXPECT_EQ(Count(file, "P"), QString::fromLatin1(points)) << file.toStdString();
    EXPECT_EQ(Count(file, "F"), QString::fromLatin1(faces)) << file.toStdString();
  }
  int views_ = 0;
};

TEST_F(Terrain_Job, ModelVolumeLandXmlAndThe3dView) {
  New_Site(QStringLiteral("地形"));
  ASSERT_FALSE(Site_Folder().isEmpty());
  const QString sima = Scratch(QStringLiteral("terrain.sim"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/jobs/terrain.sim"), sima));
  Load_Sima_From_Data_Panel(sima);
  ASSERT_EQ(PointCount, 7);
  Observation_Screen_From_Menu();

  // The model of the points that have a height, and the 3-D view of it.
  Menu(QStringLiteral("mnuCalcHousya"));
  Expect_3d_View_On_White();
  messages.boxes.clear();
  Press(Qt::Key_F11);
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("三角形数： 4\r\n標高のない点 2 点は除きました。")});
  EXPECT_EQ(views_, 1);
  Expect_Surface(Site_Folder() + QStringLiteral("TIN/基準面_LandXML.xml"), "5", "4");

  // The volume inside the square B1-B4.
  Menu(QStringLiteral("mnuCalcZahyou"));
  for (const char* p : {"B1", "B2", "B3", "B4"}) Type_Enter(QStringLiteral("txtTen"), QString::fromLatin1(p));
  Type(QStringLiteral("txtBs"), QStringLiteral("V1"));
  Expect_3d_View_On_White();
  messages.boxes.clear();
  Press(Qt::Key_F9);
  ASSERT_EQ(messages.boxes.size(), 1u) << messages.Texts().join(QLatin1Char('|')).toStdString();
  const QString report = messages.boxes[0].text;
  EXPECT_TRUE(report.contains(QStringLiteral("標高基準値＝ 10.000 m"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("外周体積＝ 0.0000 m3"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("全体体積＝ 800.0000 m3"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("　　体積＝ 800.0000 m3"))) << report.toStdString();
  EXPECT_EQ(views_, 2);
  Expect_Surface(Site_Folder() + QStringLiteral("体積/LandXML_V1.xml"), "5", "4");
}

}  // namespace
}  // namespace brolvex::job
