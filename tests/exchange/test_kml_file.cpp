// The KML export, read back by GDAL's ogrinfo and checked by xmllint.
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "Exchange_Test_Support.h"
#include "exchange/Kml_File.h"
#include "support/Hang_Fuse.h"

namespace brolvex::test {
namespace {

class Kml : public Exchange_Test {
 protected:
  void SetUp() override {
    Exchange_Test::SetUp();
    saved_app_ = AppFolder;
    AppFolder = GenbaFolder;
    QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/../../resources/kml.txt"), AppFolder + "kml.txt");
    CoordZone = 9;
  }
  void TearDown() override {
    AppFolder = saved_app_;
    Exchange_Test::TearDown();
  }
  // Gives the program's standard output, or text beginning with "failed: " plus its error output.
  // A program that cannot start, outlasts the fuse or exits non-zero takes the same path, so
  // callers need only look at that prefix.
  static QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(Hang_Fuse_Ms) || p.exitCode() != 0) return QStringLiteral("failed: ") + p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  QString saved_app_;
};

TEST_F(Kml, PlacemarksReadByGdalAsLongitudeLatitudeHeight) {
  // Zone 9's origin: 36 N, 139 50 E.
  Add("A&B<'", 0, 0, 12.5, KindSima, "</script> & 'x'");
  Add("DEL", 1, 1, 1);
  // Point numbers start at 1, so this marks DEL, the second point added; the count of 2 below is
  // three points less this one.
  PointKind[2] = KindDeleted;
  // A point with NoHeight must come out as a plain POINT, without the Z and the third number.
  Add("N", 0, 0, NoHeight, KindGps);
  ASSERT_TRUE(Write_Kml_File(Path("out.kml"), AllExportOptions));
  EXPECT_TRUE(messages_.boxes.empty());
  EXPECT_FALSE(Run("xmllint", {"--noout", Path("out.kml")}).startsWith("failed"));
  const QString info = Run("ogrinfo", {"-ro", "-al", Path("out.kml")});
  EXPECT_TRUE(info.contains("Name (String) = A&B<'")) << info.toStdString();
  EXPECT_TRUE(info.contains("POINT Z (139.833333333333 36.0 12.5)")) << info.toStdString();
  EXPECT_TRUE(info.contains("POINT (139.833333333333 36.0)")) << info.toStdString();
  EXPECT_FALSE(info.contains("DEL"));
  EXPECT_TRUE(info.contains("Feature Count: 2")) << info.toStdString();
}

TEST_F(Kml, NoTemplateNoFileAndAForeignDatumIsToldFirst) {
  Add("P", 0, 0, 0);
  QFile::remove(AppFolder + "kml.txt");
  EXPECT_FALSE(Write_Kml_File(Path("none.kml"), AllExportOptions));
  EXPECT_FALSE(QFile::exists(Path("none.kml")));
  EXPECT_TRUE(messages_.boxes.empty());
  QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/../../resources/kml.txt"), AppFolder + "kml.txt");
  DatumName = QStringLiteral("Bessel");
  EXPECT_TRUE(Write_Kml_File(Path("bessel.kml"), AllExportOptions));
  EXPECT_EQ(messages_.boxes.size(), 1u);
  DatumName = QStringLiteral("GRS80");
  // The builder joins the template lines without separators, puts the escaped file name in place
  // of the template's own name element, and adds the closing Document and kml tags itself.
  const QString text = Build_Kml_Text({"<a>", "<name>qvn.kml</name>"}, "d&.kml", AllExportOptions);
  EXPECT_TRUE(text.startsWith("<a><name>d&amp;.kml</name><Placemark><name>P</name>"));
  EXPECT_TRUE(text.endsWith("</Placemark></Document></kml>"));
}

}  // namespace
}  // namespace brolvex::test
