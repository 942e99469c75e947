/*
 * Runs Make_Tin on points put straight into the global arrays and checks what reaches the site's
 * TIN folder: the vertex list, the triangle list and the LandXML surface. Files are compared as
 * raw bytes, so line ends and decimals count, or read through an XML reader. The fixture empties
 * the point and exclusion lists and sets the clock before each test, which keeps the expected
 * texts exact. The last tests make writing fail or link the folders elsewhere, and then look at
 * files_written.
 */
#include <QDir>
#include <QXmlStreamReader>

#include "core/Genba.h"
#include "support/Linked_Site.h"
#include "support/Test_Doubles.h"
#include "terrain/Terrain_Test.h"
#include "terrain/tin/Tin_Build.h"
#include "terrain/tin/Tin_Files.h"

namespace brolvex {
namespace {

using tin_test::Terrain_Test;

class Tin_Files : public Terrain_Test {};

TEST_F(Tin_Files, OneTriangleModel) {
  Add(0, 0, 1);
  Add(10, 0, 2);
  Add(0, 10, 3);
  // Comes out in the surface as horizontalCoordinateSystemName "6(X,Y)".
  CoordZone = 6;
  const Tin_Build_Result r = Make_Tin();
  EXPECT_EQ(r.triangles, 1);
  EXPECT_EQ(r.left_out, 0);
  EXPECT_TRUE(r.files_written);
  EXPECT_EQ(TinShown, 1);
  // P lines give Y before X: point 2, at X = 10 and Y = 0, is written as 0,10.
  EXPECT_EQ(Site_File(QStringLiteral("TIN/TIN3D.txt")),
            QByteArray("3,1,\r\n3,5,5,\r\nP,1,0,0,1,\r\nP,2,0,10,2,\r\nP,3,10,0,3,\r\n"));
  EXPECT_EQ(Site_File(QStringLiteral("TIN/基準面_TIN.txt")), QByteArray("1,2,3,\r\n"));
  // Here X comes first, with six decimals. The date and time are those of the fixture's clock.
  const QByteArray expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation= "
      "\"http://www.landxml.org/schema/LandXML-1.2 http://www.landxml.org/schema/LandXML-1.2/LandXML-1.2.xsd\" "
      "date=\"2026-12-15\" time=\"09:05:07\" version=\"1.2\" language=\"Japanese\" readOnly=\"false\">\r\n"
      "<Units>\r\n"
      "<Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\" "
      "temperatureUnit=\"celsius\" pressureUnit=\"HPA\"></Metric>\r\n"
      "</Units>\r\n"
      "<CoordinateSystem\r\n"
      "name = \"CRS1\"\r\n"
      "horizontalDatum = \"JGD2000\"\r\n"
      "verticalDatum = \"T.P\"\r\n"
      "horizontalCoordinateSystemName = \"6(X,Y)\">\r\n"
      "</CoordinateSystem >\r\n"
      "<Project name=\"2026-12-15 created\"></Project>\r\n"
      "<Application name=\"BrolvexPC\" manufacturer=\"BrolvexPC\" version=\"Ver 2.64.8\" "
      "manufacturerURL=\"brolvexpc.local\"></Application>\r\n"
      "<Surfaces>\r\n"
      "    <Surface name=\"Surfaces\">\r\n"
      "      <Definition surfType=\"TIN\">\r\n"
      "        <Pnts>\r\n"
      "          <P id=\"1\">0.000000 0.000000 1.000000</P>\r\n"
      "          <P id=\"2\">10.000000 0.000000 2.000000</P>\r\n"
      "          <P id=\"3\">0.000000 10.000000 3.000000</P>\r\n"
      "        </Pnts>\r\n"
      "        <Faces>\r\n"
      "          <F>1 2 3</F>\r\n"
      "        </Faces>\r\n"
      "      </Definition>\r\n"
      "    </Surface>\r\n"
      "  </Surfaces>\r\n"
      "</LandXML>\r\n";
  EXPECT_EQ(Site_File(QStringLiteral("TIN/基準面_LandXML.xml")).toStdString(), expected.toStdString());
  // The three edges are drawn in green.
  const auto lines = screen_.Calls_Named(QStringLiteral("Draw_Line_Clipped"));
  ASSERT_EQ(lines.size(), 3u);
  for (const Plan_Call& c : lines) EXPECT_EQ(c.colour, 0x00FF00);
}

TEST_F(Tin_Files, LeftOutPointsAndNumbering) {
  Add(0, 0, 1);
  Add(5, 5, 0, 99);           // deleted
  Add(10, 0, -9999);          // no height: left out and counted
  Add(12345.678, -2345.5, 10.25);
  Add(0, 10, 3);
  Add(20, 20, 4);             // excluded by the user
  // Entries count from index 1, so the first 0 is only a filler; 6 is the number of the last point
  // added.
  TinDeletedNo = {0, 6, 0};
  TinDeletedCount = 1;
  const Tin_Build_Result r = Make_Tin();
  // Only the point without a height is counted, not the deleted or the excluded one.
  EXPECT_EQ(r.left_out, 1);
  const QList<QByteArray> vertex_lines = Site_File(QStringLiteral("TIN/TIN3D.txt")).split('\n');
  // Two header lines and P,1 come first, so points 4 and 5 are at indices 3 and 4. This list keeps
  // the site's point numbers; splitting at \n leaves the \r on each line.
  ASSERT_GE(vertex_lines.size(), 5);
  EXPECT_EQ(vertex_lines[3], QByteArray("P,4,-2345.5,12345.678,10.25,\r"));
  EXPECT_EQ(vertex_lines[4], QByteArray("P,5,10,0,3,\r"));
  // In the surface the points are numbered as vertices: point 5 is vertex 3.
  EXPECT_TRUE(Site_File(QStringLiteral("TIN/基準面_LandXML.xml")).contains("<P id=\"3\">0.000000 10.000000 3.000000</P>"));
}

// The surface read back by a general XML reader: well formed, n points, one
// face per live triangle, every face naming points that exist.
TEST_F(Tin_Files, SurfaceReadsBackAsXml) {
  // The first point has height 0, which is a real height, so all 60 must become vertices.
  for (int i = 0; i < 60; ++i) Add(std::sin(i * 1.7) * 50, std::cos(i * 2.3) * 40, i * 0.1);
  const Tin_Build_Result r = Make_Tin();
  QXmlStreamReader xml(Site_File(QStringLiteral("TIN/基準面_LandXML.xml")));
  int points = 0, faces = 0, highest = 0;
  // The loop also ends at a syntax error, so hasError has to be checked after it.
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"P") ++points;
    if (xml.name() == u"F") {
      ++faces;
      for (const QString& v : xml.readElementText().split(QLatin1Char(' '))) highest = std::max(highest, v.toInt());
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(points, 60);
  EXPECT_EQ(faces, r.triangles);
  EXPECT_LE(highest, 60);
  // Keeps a nearly empty model from passing: a full triangulation of 60 points has 118 triangles
  // less the number of points on its outline.
  EXPECT_GT(faces, 60);
}

TEST_F(Tin_Files, NoVertices) {
  const Tin_Build_Result r = Make_Tin();
  EXPECT_EQ(r.triangles, 0);
  EXPECT_EQ(Site_File(QStringLiteral("TIN/TIN3D.txt")), QByteArray("0,0,\r\n0,0,0,\r\n"));
  EXPECT_EQ(Site_File(QStringLiteral("TIN/基準面_TIN.txt")), QByteArray());
}

TEST_F(Tin_Files, FailedWriteIsReported) {
  Add(0, 0, 1);
  Add(10, 0, 2);
  Add(0, 10, 3);
  Inject_Save_Failure_After(0);
  const Tin_Build_Result r = Make_Tin();
  // TearDown does not undo the injected failure, so it is switched off here before anything is
  // checked.
  Inject_Save_Failure_After(-1);
  EXPECT_FALSE(r.files_written);
  // A failed write does not lose the model: its triangle is still counted.
  EXPECT_EQ(r.triangles, 1);
}

// TIN and 体積 links to a folder outside the site: the model's files
// replace nothing there; the build says its files were not written and the
// user is told which.
TEST_F(Tin_Files, LinkedTinFoldersAreNeverWrittenThrough) {
  Scripted_Messages msgs;
  // This folder lies beside the temporary site, not inside it, so it is not removed with the site
  // and is deleted at the end of the test.
  const Outside_Folder outside(site_.path() + QStringLiteral("_outside/"));
  for (const char* name : {"TIN3D.txt", "基準面_TIN.txt", "基準面_LandXML.xml"}) {
    // These are the names the build itself writes. Each file is closed when f goes out of scope,
    // so its text is on disk before the snapshot.
    QFile f(outside.path + QStringLiteral("deep/") + QString::fromUtf8(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("outside");
  }
  ASSERT_TRUE(outside.Link_Folder(GenbaFolder + QStringLiteral("TIN")));
  ASSERT_TRUE(outside.Link_Folder(GenbaFolder + QStringLiteral("体積")));
  const auto before = outside.Snapshot();
  Add(0, 0, 1);
  Add(10, 0, 2);
  Add(0, 10, 3);
  EXPECT_FALSE(Make_Tin().files_written);
  EXPECT_EQ(outside.Snapshot(), before);
  ASSERT_FALSE(msgs.boxes.empty());
  EXPECT_TRUE(msgs.boxes[0].text.startsWith(Refused_Site_Files_Message + QStringLiteral("TIN")));
  QDir(outside.path).removeRecursively();
}

}  // namespace
}  // namespace brolvex
