// The route file IpData.qvn with the breaks, through the site's open, save
// and clear; IP kinds from R, A1 and A2.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Route_Test.h"
#include "core/Genba.h"
#include "core/Services.h"
#include "platform/Cp932.h"
#include "route/Route_Install.h"

namespace brolvex::test {
namespace {

// Runs the route's IP list through its file in both directions, plus the rule that derives an IP's
// kind from R, A1 and A2. The fixture points the global GenbaFolder at a temporary directory, so
// the save and load functions under test work on files there, and the tests then compare raw bytes
// or the globals IpPoint, IpCount and BreakCount. Those globals outlive a test, so TearDown
// restores the folder and closes the site before the base class cleans up.
class Ip_File_Test : public Route_Test {
 protected:
  void SetUp() override {
    Route_Test::SetUp();
    ASSERT_TRUE(dir_.isValid());
    saved_folder_ = GenbaFolder;
    // File names are appended directly to this string, so it has to end in a slash.
    GenbaFolder = dir_.path() + QLatin1Char('/');
  }
  void TearDown() override {
    GenbaFolder = saved_folder_;
    GenbaOpen = 0;
    Route_Test::TearDown();
  }
  QByteArray Site_Bytes(const QString& name) const {
    QFile f(GenbaFolder + name);
    // The marker keeps a file that was never written distinct from one written empty, which
    // EdgesOfTheReader relies on.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  }
  static QByteArray Fixture(const char* name) {
    QFile f(QStringLiteral(BROLVEX_FIXTURES "/route/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void Copy_Fixture(const char* name) {
    QFile f(GenbaFolder + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Fixture(name));
  }

  QTemporaryDir dir_;
  QString saved_folder_;
};

TEST(Ip_Kinds, FromRadiusAndParameters) {
  struct Row { Double r, a1, a2; Integer kind; };
  // A1 and A2 are compared by magnitude: 80 and -80 still give the symmetric kind 3, while 80 and
  // 60, or a single parameter, give 4. With R zero, any parameter gives 5 and none gives 6.
  const Row rows[] = {{150, 0, 0, 2}, {-150, 0, 0, 2}, {150, 80, 80, 3}, {150, 80, -80, 3}, {150, 80, 60, 4},
                      {150, 0, 60, 4}, {0, 60, 0, 5},   {0, 0, 0, 6}};
  for (const Row& r : rows) EXPECT_EQ(Classify_Ip_Kind(r.r, r.a1, r.a2), r.kind) << r.r << " " << r.a1 << " " << r.a2;
  // Position outranks the radius: the first and last of three are BP and EP even with R = 150.
  EXPECT_EQ(Ip_Kind_At(1, 3, 150, 0, 0), IpBp);
  EXPECT_EQ(Ip_Kind_At(3, 3, 150, 0, 0), IpEp);
  EXPECT_EQ(Ip_Kind_At(2, 3, 150, 0, 0), IpSimpleCurve);
}

TEST_F(Ip_File_Test, WritesTheLineOfTheExample) {
  Build({Bp(), {"IP1", -12345.678, 5432.1, 150}, {"EP", 0, 9000}});
  ASSERT_TRUE(Save_IpData());
  const QByteArray bytes = Site_Bytes(QStringLiteral("IpData.qvn"));
  EXPECT_EQ(bytes,
            QByteArray("BP              ,0,0,0,0,0,1,\r\n"
                       "IP1             ,-12345.678,5432.1,150,0,0,2,\r\n"
                       "EP              ,0,9000,0,0,0,7,\r\n"));
}

TEST_F(Ip_File_Test, ReadsTheFixtureAndWritesItBackWhole) {
  Copy_Fixture("IpData.qvn");
  Copy_Fixture("Brake.qvn");
  Install_Route_Services();
  Load_Site_Data(Site_Data::Route);
  // The short line is left out with one message; reading goes on past it.
  ASSERT_EQ(IpCount, 4);
  EXPECT_EQ(messages_.Texts(), QStringList{IpDataSkippedMessage + QStringLiteral("1")});
  // Names are padded to 16 characters, not bytes: two kanji take 14 spaces.
  EXPECT_EQ(IpPoint[1].Name, QStringLiteral("起点") + QString(14, u' '));
  // The kind-0 IP keeps its radius and becomes a simple curve.
  EXPECT_EQ(IpPoint[2].R, 150);
  EXPECT_EQ(IpPoint[2].Kind, IpSimpleCurve);
  EXPECT_EQ(IpPoint[3].Kind, IpConvexClothoid);
  EXPECT_EQ(IpPoint[4].Name.trimmed(), QStringLiteral("EP"));
  EXPECT_EQ(BreakCount, 2);
  EXPECT_GT(MainPointCount, 0);   // built at once

  GenbaOpen = -1;
  ASSERT_TRUE(Save_Genba_Data(1));
  // Compared with a separate fixture, since the skipped line and the recomputed kind make the
  // saved file differ from the one read.
  EXPECT_EQ(Site_Bytes(QStringLiteral("IpData.qvn")), Fixture("IpData_saved.qvn"));
  EXPECT_EQ(Site_Bytes(QStringLiteral("Brake.qvn")), Fixture("Brake.qvn"));

  // Clearing the site data leaves no route and no breaks behind.
  Clear_Site_Data(Site_Data::Route);
  EXPECT_EQ(IpCount, 0);
  EXPECT_EQ(MainPointCount, 0);
  EXPECT_EQ(BreakCount, 0);
  Uninstall_All_Services();
}

TEST_F(Ip_File_Test, EdgesOfTheReader) {
  struct Case {
    const char* what;
    QStringList lines;
    int count, skipped;
  };
  const Case cases[] = {
      {"empty", {}, 0, 0},
      {"no comma", {QStringLiteral("nothing here"), QString()}, 0, 0},
      {"long name cut", {QStringLiteral("ABCDEFGHIJKLMNOPQRS,1,2,0,0,0,1,")}, 1, 0},
      {"name and X only", {QStringLiteral("IP,5,"), QStringLiteral("EP,1,2,0,0,0,7,")}, 1, 1},
      {"unreadable kind", {QStringLiteral("IP,1,2,3,4,5,x,")}, 1, 0},
  };
  for (const Case& c : cases) {
    // Starts at -1 so that a parser which never sets the count fails the cases expecting 0.
    int skipped = -1;
    // Each call replaces the list: three cases in a row yield one IP, and the count stays 1.
    Parse_IpData_Lines(c.lines, skipped);
    EXPECT_EQ(IpCount, c.count) << c.what;
    EXPECT_EQ(skipped, c.skipped) << c.what;
  }
  int skipped = 0;
  Parse_IpData_Lines({QStringLiteral("ABCDEFGHIJKLMNOPQRS,1,2,0,0,0,1,")}, skipped);
  EXPECT_EQ(IpPoint[1].Name, QStringLiteral("ABCDEFGHIJKLMNOP"));
  // An empty list writes an empty file, which reads as an empty list.
  Clear_Rosen_Data();
  ASSERT_TRUE(Save_IpData());
  EXPECT_EQ(Site_Bytes(QStringLiteral("IpData.qvn")), QByteArray());
  Load_IpData();
  EXPECT_EQ(IpCount, 0);
  EXPECT_TRUE(messages_.boxes.empty());
}

}  // namespace
}  // namespace brolvex::test
