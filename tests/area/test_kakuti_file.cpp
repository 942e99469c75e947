// The parcel file: its writers byte for byte, the name and overwrite rules,
// and the readers matching stored vertices back to the point list.
#include "area/Kakuti_File.h"

#include "Area_Test_Support.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "exchange/Sima_File.h"
#include "platform/FileSave.h"
#include "area/Area_Install.h"

namespace brolvex {
namespace {

class Kakuti_File_Test : public Area_Site {
 protected:
  void SetUp() override {
    Area_Site::SetUp();
    Put_Points({{12, "P1", 0, 0, 10.1}, {13, "P2", 0, 10, 10.2}, {15, "P3", 10, 10, 10.3}});
  }
};

TEST_F(Kakuti_File_Test, WritesTheExampleParcelByteForByte) {
  Select({12, 13, 15});
  KakutiType = 1;
  EXPECT_TRUE(Save_Kakuti_File(QStringLiteral("A-1"), 0));
  EXPECT_EQ(Bytes(QStringLiteral("A-1.kak")), Fixture(QStringLiteral("A-1.kak")));
  // Saving makes the parcel's centroid the current result point.
  EXPECT_NEAR(CurPointX, 10.0 / 3, 1e-9);
  EXPECT_NEAR(CurPointY, 20.0 / 3, 1e-9);
}

TEST_F(Kakuti_File_Test, SmallSelectionsAndMissingHeights) {
  struct Case {
    std::vector<Long> points;
    Double h13;
    bool written;
    QByteArray d02;
  } cases[] = {
      {{12, 13}, 10.2, true, "D02,0,0.0000000,10.150,"},
      {{12}, 10.2, false, ""},
      // A point without a height does not pull the mean down.
      {{12, 13, 15}, NoHeight, true, "D02,0,50.0000000,10.200,"},
  };
  for (const Case& c : cases) {
    PointH[13] = c.h13;
    SelectedCount = 0;
    for (Long p : c.points) SelectedPoint[++SelectedCount] = p;
    QFile::remove(Site_File(QStringLiteral("B.kak")));
    EXPECT_EQ(Save_Kakuti_File(QStringLiteral("B"), 0), c.written);
    const QList<QByteArray> lines = Bytes(QStringLiteral("B.kak")).split('\n');
    if (!c.written) {
      EXPECT_FALSE(QFile::exists(Site_File(QStringLiteral("B.kak"))));
      continue;
    }
    EXPECT_EQ(lines[2], c.d02 + "\r");
    EXPECT_EQ(lines.size() - 4, Long(c.points.size()));  // the B01 records and the empty end
  }
  // No point with a height: the field stays empty.
  for (Long p : {12, 13, 15}) PointH[p] = NoHeight;
  Select({12, 13, 15});
  ASSERT_TRUE(Save_Kakuti_File(QStringLiteral("C"), 0));
  EXPECT_EQ(Bytes(QStringLiteral("C.kak")).split('\n')[2], QByteArray("D02,0,50.0000000,,\r"));
}

TEST_F(Kakuti_File_Test, NamesAreMadeSafeOrRefused) {
  Select({12, 13, 15});
  struct Case {
    QString name;
    std::optional<QString> file;
  } cases[] = {
      {QStringLiteral("A,1"), std::nullopt},
      {QStringLiteral("A\t1"), std::nullopt},
      {QStringLiteral("A\r\nD00"), std::nullopt},
      {QStringLiteral("  "), std::nullopt},
      {QStringLiteral("../../etc/x"), QStringLiteral("______etc_x")},
      {QStringLiteral("用地1"), QStringLiteral("用地1")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kakuti_File_Name(c.name), c.file) << c.name.toStdString();
    EXPECT_EQ(Save_Kakuti_File(c.name, 0), c.file.has_value());
  }
  EXPECT_EQ(QDir(GenbaFolder).entryList(QDir::Files).size(), 2);
  EXPECT_TRUE(QFile::exists(Site_File(QStringLiteral("______etc_x.kak"))));
}

TEST_F(Kakuti_File_Test, AsksBeforeOverwritingAndKeepsTheOldFileOnFailure) {
  Select({12, 13, 15});
  ASSERT_TRUE(Save_Kakuti_File(QStringLiteral("A-1"), 0));
  const QByteArray first = Bytes(QStringLiteral("A-1.kak"));
  Select({12, 13});
  messages.answers = {AnsNo};
  EXPECT_FALSE(Save_Kakuti_File(QStringLiteral("a-1"), 1));   // file names match without case
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_TRUE(messages.boxes[0].text.contains(QStringLiteral("上書きしますか")));
  EXPECT_EQ(Bytes(QStringLiteral("A-1.kak")), first);

  Inject_Save_Failure_After(10);
  messages.answers = {AnsYes};
  EXPECT_FALSE(Save_Kakuti_File(QStringLiteral("A-1"), 1));
  Inject_Save_Failure_After(-1);
  EXPECT_EQ(Bytes(QStringLiteral("A-1.kak")), first);
  EXPECT_FALSE(messages.hourglass);

  // The reader of SIMA files (busy flag 0) overwrites unasked.
  EXPECT_TRUE(Save_Kakuti_File(QStringLiteral("A-1"), 0));
  EXPECT_EQ(messages.boxes.size(), 2u);
  EXPECT_NE(Bytes(QStringLiteral("A-1.kak")), first);
}

TEST_F(Kakuti_File_Test, TheUsersSaveReloadsTheParcelListsWhenTheyAreShown) {
  Select({12, 13, 15});
  for (Byte show : {0, 1}) {
    ShowLots = show;
    KakutiCount = 0;
    ASSERT_TRUE(Save_Kakuti_File(QStringLiteral("A-1"), 1));
    EXPECT_EQ(KakutiCount, show) << int(show);
  }
}

TEST_F(Kakuti_File_Test, LoadsParcelListsMatchingVerticesBackToThePoints) {
  Copy_Fixture(QStringLiteral("A-1.kak"), QStringLiteral("A-1.kak"));
  Copy_Fixture(QStringLiteral("stale.kak"), QStringLiteral("stale.kak"));
  Copy_Fixture(QStringLiteral("bad_closure.kak"), QStringLiteral("bad_closure.kak"));
  Put_Points({{3, "Q", 5, 5, 0}});   // index 3 no longer bears the name P1
  Load_All_Kakuti();
  // Directory order: A-1, bad_closure, stale. A-1 is closed (its first vertex
  // repeated), bad_closure reads as open, stale keeps P1 (found by name), P2
  // and P3 (the stored index 15 of GONE belongs to P3, so GONE is dropped).
  EXPECT_EQ(std::vector<Long>(KakutiVertex.begin() + 1, KakutiVertex.begin() + 1 + KakutiVertexTotal),
            (std::vector<Long>{12, 13, 15, 12, 12, 13, 15, 12, 13, 15}));
  EXPECT_EQ(std::vector<Long>(KakutiRunLength.begin() + 1, KakutiRunLength.begin() + 1 + KakutiVertexTotal),
            (std::vector<Long>{4, 0, 0, 0, 3, 0, 0, 3, 0, 0}));
  ASSERT_EQ(KakutiCount, 3);
  EXPECT_EQ(KakutiName[1], QStringLiteral("A-1"));
  EXPECT_EQ(KakutiName[3], QStringLiteral("stale"));
  EXPECT_EQ(KakutiLabelX[1], 3.33333333333333);

  // A second load starts afresh; a file with two parcels gives two.
  QFile two(Site_File(QStringLiteral("A-1.kak")));
  ASSERT_TRUE(two.open(QIODevice::Append));
  two.write("D00,0,A-2,2,\r\nD01,0,1,1,\r\nB01,13,P2,\r\nB01,15,P3,\r\n");
  two.close();
  Load_All_Kakuti();
  EXPECT_EQ(KakutiCount, 4);
  EXPECT_EQ(KakutiName[2], QStringLiteral("A-2"));
  EXPECT_EQ(KakutiRunLength[5], 2);
}

// A lot whose boundary gives a point twice in a row (or, closed, ends on
// its first point) loses the repeat, told with the lot's name, wherever the
// outline comes from: the lot file opened as the selection, the site's lots
// read for the plan, a SIMA file's lot. No edge of no length is left.
TEST_F(Kakuti_File_Test, AnImmediateRepeatInALotIsDroppedAndTold) {
  Install_Area_Services();
  const struct {
    Byte closure;
    std::vector<Long> listed, kept;
  } cases[] = {
      {1, {12, 12, 13, 15}, {12, 13, 15}}, {1, {12, 13, 13, 15}, {12, 13, 15}},
      {1, {12, 13, 15, 15}, {12, 13, 15}}, {1, {12, 13, 15, 12}, {12, 13, 15}},
      {1, {12, 13, 15, 12, 12}, {12, 13, 15}}, {2, {12, 13, 15, 12}, {12, 13, 15, 12}},
      {2, {12, 13, 13, 15}, {12, 13, 15}}, {1, {12, 13, 15}, {12, 13, 15}},
  };
  const auto names = [](const std::vector<Long>& v) {
    QStringList out;
    for (const Long p : v) out << PointName[p];
    return out;
  };
  for (const auto& c : cases) {
    const bool repeated = c.kept.size() < c.listed.size();
    SCOPED_TRACE(names(c.listed).join(u' ').toStdString() + " closure " + std::to_string(c.closure));
    QStringList lot{QStringLiteral("D00,0,L,%1,").arg(c.closure), QStringLiteral("D01,0,5,5,")};
    for (const Long p : c.listed) lot << QStringLiteral("B01,%1,%2,").arg(p).arg(PointName[p]);
    const QString file = Site_File(QStringLiteral("L.kak"));
    ASSERT_TRUE(Save_Cp932_Lines(file, lot));

    messages.boxes.clear();
    QString name;
    Byte closure = 0;
    ASSERT_TRUE(Load_Kakuti_Boundary(file, name, closure));
    EXPECT_EQ(std::vector<Long>(SelectedPoint.begin() + 1, SelectedPoint.begin() + 1 + SelectedCount), c.kept);
    EXPECT_EQ(messages.Texts(), repeated ? QStringList{Repeated_Points_Text(QStringLiteral("L"), file)} : QStringList{});

    messages.boxes.clear();
    Load_All_Kakuti();
    ASSERT_EQ(KakutiCount, 1);
    std::vector<Long> run(KakutiVertex.begin() + 1, KakutiVertex.begin() + 1 + KakutiRunLength[1]);
    if (c.closure == 1) {
      // The closing edge's return to the first point.
      ASSERT_FALSE(run.empty());
      EXPECT_EQ(run.back(), c.kept.front());
      run.pop_back();
    }
    EXPECT_EQ(run, c.kept);
    EXPECT_EQ(messages.boxes.size(), repeated ? 1u : 0u);

    QFile::remove(file);
    QStringList sima{QStringLiteral("D00,1,L,%1,").arg(c.closure)};
    for (const Long p : c.listed) sima << QStringLiteral("B01,%1,%2,").arg(p).arg(PointName[p]);
    sima << QStringLiteral("D99,");
    const Sima_Read_Result r = Read_Sima_Lines(sima, Coordinate_File_Kind::Sima);
    EXPECT_EQ(r.repeated_lots, repeated ? QStringList{QStringLiteral("L")} : QStringList{});
    EXPECT_EQ(Bytes(QStringLiteral("L.kak")).count("\r\nB01,"), qsizetype(c.kept.size())) << "written without the repeat";
    ASSERT_TRUE(Load_Kakuti_Boundary(file, name, closure)) << "the lot is written";
    EXPECT_EQ(std::vector<Long>(SelectedPoint.begin() + 1, SelectedPoint.begin() + 1 + SelectedCount), c.kept);
    QFile::remove(file);
  }
  Uninstall_All_Services();
}

TEST_F(Kakuti_File_Test, LoadsOneParcelAsTheSelectionAndReadsItsArea) {
  Copy_Fixture(QStringLiteral("stale.kak"), QStringLiteral("Stale.KAK"));
  QString name;
  Byte closure = 0;
  ASSERT_TRUE(Load_Kakuti_Boundary(Site_File(QStringLiteral("stale.kak")), name, closure));
  EXPECT_EQ(name, QStringLiteral("stale"));
  EXPECT_EQ(closure, 2);
  EXPECT_EQ(std::vector<Long>(SelectedPoint.begin() + 1, SelectedPoint.begin() + 1 + SelectedCount),
            (std::vector<Long>{12, 13, 15}));

  QString area, height;
  EXPECT_TRUE(Read_Kakuti_Area(QStringLiteral("stale.kak"), area, height));
  EXPECT_EQ(area, QStringLiteral("50.0000000"));
  EXPECT_EQ(height, QStringLiteral("10.200"));
  EXPECT_FALSE(Read_Kakuti_Area(QStringLiteral("none.kak"), area, height));
  EXPECT_TRUE(area.isEmpty() && height.isEmpty());
  EXPECT_FALSE(Load_Kakuti_Boundary(Site_File(QStringLiteral("none.kak")), name, closure));
  EXPECT_EQ(SelectedCount, 0);
}

TEST_F(Kakuti_File_Test, OpensAParcelOnTheScreenAsTheAreaByCoordinates) {
  Copy_Fixture(QStringLiteral("stale.kak"), QStringLiteral("stale.kak"));
  Recording_Screen screen;
  screen.C(u"CheckTrv").value = 1;
  screen.C(u"chkKakuti").value = 1;
  SansyaDone = 1;
  KakutiType = 1;
  Open_Kakuti(screen, Site_File(QStringLiteral("stale.kak")));
  EXPECT_EQ(screen.C(u"txtBs").text, QStringLiteral("stale"));
  EXPECT_EQ(SelectedCount, 3);
  EXPECT_EQ(KakutiType, 2);
  EXPECT_EQ(screen.C(u"chkKakuti").value, 0);
  EXPECT_EQ(SansyaDone, 0);
  EXPECT_EQ(screen.C(u"txtVerti").text, QStringLiteral("50.0000000"));
  EXPECT_EQ(screen.C(u"txtTen").text, QStringLiteral("P3"));   // the last picked name
  EXPECT_EQ(screen.Calls_Named(QStringLiteral("Init_Sansya_Grid")).size(), 1u);   // the table brought up
}

TEST_F(Kakuti_File_Test, TheDivisionWriterStoresNamedPointsWithoutHeight) {
  Put_Points({{16, "N1", 10, 0, NoHeight}});
  Double area = 0;
  ASSERT_TRUE(Save_Division_Kakuti({QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"),
                                    QStringLiteral("N1")},
                                   QStringLiteral("用地"), area));
  EXPECT_EQ(area, 100);
  EXPECT_EQ(From_Cp932(Bytes(QStringLiteral("用地.kak"))),
            QStringLiteral("D00,0,用地,1,\r\nD01,0,5,5,\r\nD02,0,100.0000000,\r\nB01,12,P1,\r\nB01,13,P2,\r\n"
                           "B01,15,P3,\r\nB01,16,N1,\r\n"));
  QString a, h;
  ASSERT_TRUE(Read_Kakuti_Area(QStringLiteral("用地.kak"), a, h));
  EXPECT_TRUE(h.isEmpty());
  // Too few names, an empty parcel name or a name not in the list: nothing.
  EXPECT_FALSE(Save_Division_Kakuti({QStringLiteral("P1"), QStringLiteral("P2")}, QStringLiteral("X"), area));
  EXPECT_FALSE(Save_Division_Kakuti({QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")},
                                    QStringLiteral(" "), area));
  EXPECT_FALSE(Save_Division_Kakuti({QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("ZZ")},
                                    QStringLiteral("X"), area));
  EXPECT_FALSE(QFile::exists(Site_File(QStringLiteral("X.kak"))));
}

TEST_F(Kakuti_File_Test, TheLabelHitTestTakesTheNearestVisibleLabelWithin20Pixels) {
  KakutiCount = 3;
  KakutiName = {QString(), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
  KakutiLabelX = {0, 10, 10, 200};
  KakutiLabelY = {0, 10, 14, 10};
  ViewXMin = 0, ViewXMax = 100, ViewYMin = 0, ViewYMax = 100;
  ViewScale = 0.5;   // 20 pixels are 10 m
  struct Case {
    Double x, y;
    Integer lot;
  } cases[] = {
      {10, 11, 1}, {10, 13.5, 2}, {10, 12, 1},   // equal distances: the lower number
      {10, 30, 0},                               // 16 m is more than 20 pixels
      {100, 10, 0},                              // the label at X 200 lies outside the window
  };
  for (const Case& c : cases) EXPECT_EQ(Find_Kakuti_Label(c.x, c.y), c.lot) << c.x << "," << c.y;
  KakutiCount = 0;
}

}  // namespace
}  // namespace brolvex
