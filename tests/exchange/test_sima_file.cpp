// SIMA files: reading into an empty site and into one holding the names,
// lots and lines, the whole-site and selected writers and the cross sections.
#include <gtest/gtest.h>

#include <functional>

#include <QFile>

#include "Exchange_Test_Support.h"
#include "core/Numbers.h"
#include "area/Kakuti_File.h"
#include "core/PointList.h"
#include "exchange/Coordinate_Files.h"
#include "exchange/Sima_File.h"
#include "obsfiles/Kvt_Writers.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Progress.h"

namespace brolvex::test {
namespace {

class Sima : public Exchange_Test {};

TEST_F(Sima, PointRecordsIntoAnEmptySite) {
  const auto r = Read_Sima_Lines({"G00,01,x:,", "A00,", "A01,1,P1,10.5,20.25,3,", "A01,5,,100.5,200.25,,",
                                  "A01,6,P1,1,2,3,", "A01 without comma", "X99,1,2,", "A99,"},
                                 Coordinate_File_Kind::Sima);
  EXPECT_EQ(r.points_read, 3);
  ASSERT_EQ(PointCount, 3);
  // An empty name takes the number; a blank height is no height; the same
  // name twice in one file gives two points (only earlier points are matched).
  EXPECT_EQ(PointName[2], "5");
  EXPECT_DOUBLE_EQ(PointX[2], 100.5);
  EXPECT_DOUBLE_EQ(PointY[2], 200.25);
  EXPECT_EQ(PointH[2], NoHeight);
  EXPECT_EQ(PointName[3], "P1");
  EXPECT_EQ(PointKind[3], KindSima);
}

TEST_F(Sima, PointRecordsOverwriteNamesPresentAndKeepTheirKind) {
  Add("P1", 0, 0, 0, KindTs);
  Add("P2", 0, 0, 0, KindGps);
  Read_Sima_Lines({"A01,1,P2,7,8,9,", "A01,2,P3,1,1,1,"}, Coordinate_File_Kind::Sima);
  ASSERT_EQ(PointCount, 3);
  EXPECT_DOUBLE_EQ(PointX[2], 7);
  EXPECT_EQ(PointKind[2], KindGps);
  EXPECT_EQ(PointName[3], "P3");
}

TEST_F(Sima, AFullListStillOverwritesNamesPresent) {
  Add("P1", 0, 0, 0);
  Add("P2", 0, 0, 0);
  MaxPoints = 3;   // two points fill it
  const auto r = Read_Sima_Lines({"A01,1,P2,5,5,5,", "A01,2,NEW,1,1,1,", "A01,3,P1,6,6,6,"}, Coordinate_File_Kind::Sima);
  EXPECT_TRUE(r.full);
  EXPECT_EQ(r.points_read, 1);
  EXPECT_EQ(PointCount, 2);
  EXPECT_DOUBLE_EQ(PointX[2], 5);
}

TEST_F(Sima, ExtendedMemosAndPointNumberMode) {
  struct Case {
    const char* record;
    const char* memo;
  } cases[] = {
      {"A01,1,A,0,0,0,def,abc,", "abc_def"},
      {"A01,1,A,0,0,0, ,abc,", "abc_"},
      {"A01,1,A,0,0,0,def, ,", "_def"},
      {"A01,1,A,0,0,0, , ,", ""},
  };
  for (const Case& c : cases) {
    Clear_Point_List();
    Read_Sima_Lines({QString::fromUtf8(c.record)}, Coordinate_File_Kind::Sima);
    EXPECT_EQ(PointMemo[1], QString::fromUtf8(c.memo)) << c.record;
  }
  Clear_Point_List();
  PointNumberMode = 1;
  Read_Sima_Lines({"A01,12,BM1,0,0,0,"}, Coordinate_File_Kind::Sima);
  EXPECT_EQ(PointName[1], "12");
  EXPECT_EQ(PointMemo[1], "BM1");
}

TEST_F(Sima, LotsResolveBlankNamesByNumberAndBecomeSafeFileNames) {
  const Sima_Read_Result r = Read_Sima_Lines({"A01,3,K3,0,0,0,", "A01,4,K4,0,10,0,", "A01,9,K9,10,10,0,",
                   "D00,1,,1,", "B01,3,,", "B01,4,,", "D99,",
                   "D00,2,../x,1,", "B01,9,K9,", "B01,3,K3,", "B01,7,GONE,", "D99,",
                   "D00,3,single,1,", "B01,9,K9,", "D99,",
                   "D00,4,open at the end,1,", "B01,3,K3,", "B01,4,K4,"},
                  Coordinate_File_Kind::Sima);
  // The store writes only lots of two or more points; the reader hands it
  // every lot whose points are all found, named after the counter when
  // unnamed. A lot with a point no record gave is named and left out, not
  // written as another shape.
  ASSERT_EQ(lots.size(), 2u);
  EXPECT_EQ(lots[0].name, "1");
  EXPECT_EQ(lots[0].points, (QStringList{"K3", "K4"}));
  EXPECT_EQ(lots[1].name, "single");
  EXPECT_EQ(r.short_lots, QStringList{"../x"});
}

// A SIMA file written in UTF-8 reads with its names garbled: it is told.
TEST_F(Sima, AFileInAnotherCodePageIsTold) {
  QFile f(Path("utf8.sim"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QStringLiteral("G00,01,x:,\r\nA00,\r\nA01,1,境界1,0,0,0,\r\nA99,\r\n").toUtf8());
  f.close();
  Read_Sima_File(Path("utf8.sim"), Coordinate_File_Kind::Sima);
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_EQ(messages_.boxes[0].text, QStringLiteral("1 点読み込みました。\r\n") + Other_Code_Page_Text);
}

// The lot of a refused point record (its coordinate too far) is named in
// the closing message with the lines skipped and why.
TEST_F(Sima, ALotThatLosesAVertexIsNamedAndNotWritten) {
  QFile f(Path("lots.sim"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(To_Cp932(QStringLiteral("G00,01,x:,\r\nA00,\r\nA01,1,K1,0,0,0,\r\nA01,2,K2,0,10,0,\r\n"
                                  "A01,3,K3,20000000,10,0,\r\nA99,\r\nD00,1,地番30～1,1,\r\nB01,1,K1,\r\n"
                                  "B01,2,K2,\r\nB01,3,K3,\r\nD99,\r\n")));
  f.close();
  Read_Sima_File(Path("lots.sim"), Coordinate_File_Kind::Sima);
  EXPECT_TRUE(lots.empty());
  EXPECT_EQ(SelectedCount, 0) << "no part of the lot is left selected";
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_EQ(messages_.boxes[0].text, QStringLiteral("2 点読み込みました。\r\n") + Too_Far_Text + QStringLiteral("5\r\n") +
                                         Short_Lots_Text + QStringLiteral("地番30～1"));
}

TEST_F(Sima, LinesChainFoundVerticesAndSkipUnknownOnes) {
  Add("P1", 0, 0, 0);
  Add("P2", 0, 1, 0);
  Add("P3", 1, 1, 0);
  const auto r = Read_Sima_Lines({"F00,1,    0,1,6,", "B01,1,P1,", "B01,2,P2,", "B01,9,NOPE,", "B01,3,P3,", "F99,"},
                                 Coordinate_File_Kind::Sima);
  EXPECT_EQ(r.lines_added, 2);
  ASSERT_EQ(CadLineCount, 2);
  EXPECT_EQ(CadLineFrom[1], 1);
  EXPECT_EQ(CadLineTo[1], 2);
  EXPECT_EQ(CadLineFrom[2], 2);
  EXPECT_EQ(CadLineTo[2], 3);
}

TEST_F(Sima, SdAndKvtPointRecords) {
  Read_Sima_Lines({"\x02", "A00NM,1,SET,2026/01/01,1:00:00,11311,2", "E30KI,S1,1.5,2.5,3.5,", "E30KI,,4,5,6,",
                   "\x03" "00000"},
                  Coordinate_File_Kind::Sd);
  Read_Sima_Lines({"A,01,Z,", "G,K1,7,8,9,X,", "Z,&,"}, Coordinate_File_Kind::Kvt);
  ASSERT_EQ(PointCount, 3);
  EXPECT_EQ(PointName[1], "S1");
  EXPECT_DOUBLE_EQ(PointH[1], 3.5);
  EXPECT_EQ(PointName[2], "2");
  EXPECT_EQ(PointName[3], "K1");
  EXPECT_DOUBLE_EQ(PointY[3], 8);
  // A point read from a file has no stake height and no chainage.
  for (Long i = 1; i <= PointCount; ++i) {
    EXPECT_EQ(PointStakeHeight[i], 0) << i;
    EXPECT_EQ(PointChainage[i], 0) << i;
  }
}

TEST_F(Sima, ReadingAFileShowsItsCountAndAMissingFileNothing) {
  EXPECT_FALSE(Read_Sima_File(Path("none.sim"), Coordinate_File_Kind::Sima).opened);
  EXPECT_TRUE(messages_.boxes.empty());
  ASSERT_TRUE(Save_File_Atomic(Path("a.sim"), "A01,1,P1,1,2,3,\r\nA01,2,P2,1,2,3,\r\n"));
  Read_Sima_File(Path("a.sim"), Coordinate_File_Kind::Sima);
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_EQ(messages_.boxes[0].text, "2 点読み込みました。");
}

// The reader and the writer count their work on the progress label: with a
// clock that moves 40 ms per look about every third text is shown, with
// 100 ms every one.
TEST_F(Sima, ReadingAndWritingShowTheirProgress) {
  class Stepping_Clock final : public Clock_Service {
   public:
    std::int64_t Tick_Ms() override { return now_ += step; }
    void Idle_Pass(std::int64_t) override {}
    QDateTime Now() override { return QDateTime(QDate(2026, 1, 1), QTime(9, 0)); }
    std::int64_t step = 40;
   private:
    std::int64_t now_ = 0;
  } clock;
  Set_Clock_Service(&clock);
  QStringList shown;
  Set_Progress_Sink([&](const QString& t) { shown << t; });
  const QString wait = QStringLiteral("しばらくお待ちください。");
  QByteArray file = "G00,01,x:,\r\nA00,\r\n";
  for (int i = 1; i <= 30; ++i) file += QStringLiteral("A01,%1,P%1,%1,0,0,\r\n").arg(i).toLatin1();
  ASSERT_TRUE(Save_File_Atomic(Path("a.sim"), file + "A99,\r\n"));
  Read_Sima_File(Path("a.sim"), Coordinate_File_Kind::Sima);
  ASSERT_GE(shown.size(), 3);
  EXPECT_EQ(shown[0], wait + QStringLiteral(" /30000"));
  // The count of points before each record.
  EXPECT_EQ(shown[1], wait + QStringLiteral(" 2/30000"));
  EXPECT_EQ(shown.back(), wait + QStringLiteral(" 29/30000"));

  shown.clear();
  Build_Sima_Lines(false, AllExportOptions, false);
  ASSERT_GE(shown.size(), 3);
  EXPECT_EQ(shown[0], wait + QStringLiteral(" 1"));
  EXPECT_EQ(shown[1], wait + QStringLiteral(" 4"));
  EXPECT_TRUE(shown.contains(wait + QStringLiteral(" 28")));

  // Every text of a lot and a line.
  clock.step = 100;
  Clear_Point_List();
  shown.clear();
  ASSERT_TRUE(Save_File_Atomic(Path("b.sim"), "A01,1,P1,1,0,0,\r\nA01,2,P2,2,0,0,\r\nA99,\r\nD00,1,L1,1,\r\n"
                                              "B01,1,P1,\r\nB01,2,P2,\r\nD99,\r\nF00,1,    0,1,6,\r\n"));
  Read_Sima_File(Path("b.sim"), Coordinate_File_Kind::Sima);
  EXPECT_EQ(shown, (QStringList{wait + QStringLiteral(" /30000"), wait + QStringLiteral(" 0/30000"),
                                wait + QStringLiteral(" 1/30000"), wait + QStringLiteral("地番： L1"),
                                wait + QStringLiteral("連続線")}));
  shown.clear();
  Build_Sima_Lines(false, AllExportOptions, false);
  EXPECT_EQ(shown, (QStringList{wait + QStringLiteral(" 1"), wait + QStringLiteral(" 2"), wait + QStringLiteral(" 画地"),
                                wait + QStringLiteral(" 連続線")}));
  Set_Progress_Sink(nullptr);
  Set_Clock_Service(nullptr);
}

TEST_F(Sima, WholeSiteHeaderPointsAndCadPoints) {
  for (int i = 1; i <= 250; ++i) Add(QStringLiteral("P%1").arg(i), i, 0.1 + 0.2, NoHeight);
  PointKind[2] = KindDeleted;
  for (int j = 1; j <= 7; ++j) Add_Cad_Point(j, j);
  const QStringList lines = Build_Sima_Lines(false, AllExportOptions, false);
  EXPECT_EQ(lines.mid(0, 5), (QStringList{"G00,01,現場A:,", "Z00,BrolvexPC  Ver 2.64.8,", "Z00,データム： GRS80,",
                                          "Z00,座標系  ： 9,", "A00,"}));
  EXPECT_EQ(lines[5], "A01,1,P1,1,0.3,-9999,");
  EXPECT_EQ(lines[6], "A01,3,P3,3,0.3,-9999,");   // the deleted point keeps its number free
  EXPECT_TRUE(lines.contains("A01,257,_0257,7,7, ,"));
  EXPECT_EQ(lines.mid(lines.indexOf("A99,")), (QStringList{"A99,", "Z00,／　画地　／,"}));
}

// In point-number mode the CAD points are numbered on from the greatest
// number written, from 0 when no name is a number.
TEST_F(Sima, CadPointNamesKeepEveryDigit) {
  const struct {
    const char *point, *cad_record;
  } cases[] = {{"10000", "A01,10001,_10001,5,5, ,"}, {"K1", "A01,1,_0001,5,5, ,"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    Clear_Point_List();
    CadPointCount = 0;
    PointNumberMode = 1;
    Add(c.point, 0, 0, 0);
    Add_Cad_Point(5, 5);
    const QStringList lines = Build_Sima_Lines(false, AllExportOptions, false);
    EXPECT_TRUE(lines.contains(QString::fromUtf8(c.cad_record))) << lines.join(u'|').toStdString();
  }
}

TEST_F(Sima, LinesAsF00BlocksOrOpenLots) {
  for (int i = 1; i <= 4; ++i) Add(QStringLiteral("P%1").arg(i), i, i, 0);
  Add_Cad_Line(1, 1, 2, 0, 1, 0, 0, 0);
  Add_Cad_Line(1, 2, 3, 0, 1, 0, 0, 0);
  Add_Cad_Line(1, 3, 4, 0, 1, 0, 0, 0);
  const QStringList chain = {"B01,1,P1,", "B01,2,P2,", "B01,3,P3,", "B01,4,P4,"};
  QStringList lines = Build_Sima_Lines(false, AllExportOptions, false);
  qsizetype at = lines.indexOf("Z00,/連続線　直線/,");
  ASSERT_GE(at, 0);
  EXPECT_EQ(lines.mid(at + 1), QStringList{"F00,1,    0,1,6,"} + chain + QStringList{"F99,"});
  lines = Build_Sima_Lines(true, AllExportOptions, false);
  at = lines.indexOf("Z00,/開放画地 連続線 直線 /,");
  ASSERT_GE(at, 0);
  EXPECT_EQ(lines.mid(at + 1), QStringList{"D00,1,1_,2,"} + chain + QStringList{"D99,"});
}

TEST_F(Sima, AnArcBreaksTheChainAndFilteredPointsLeaveTheirVertices) {
  for (int i = 1; i <= 4; ++i) Add(QStringLiteral("P%1").arg(i), i, i, 0, i == 4 ? KindGps : KindSima);
  Add_Cad_Line(1, 1, 2, 0, 1, 0, 0, 0);
  Add_Cad_Line(2, 2, 0, 0, 1, 5, 0, 0);
  Add_Cad_Line(1, 2, 3, 0, 1, 0, 0, 0);
  Add_Cad_Line(1, 3, 4, 0, 1, 0, 0, 0);
  Export_Options no_gps = AllExportOptions;
  no_gps[3] = 0;
  const QStringList lines = Build_Sima_Lines(false, no_gps, false);
  const qsizetype at = lines.indexOf("Z00,/連続線　直線/,");
  EXPECT_EQ(lines.mid(at + 1), (QStringList{"F00,1,    0,1,6,", "B01,1,P1,", "B01,2,P2,", "F99,", "F00,2,    0,2,6,",
                                            "B01,2,P2,", "B01,3,P3,", "F99,"}));
  EXPECT_FALSE(lines.contains("A01,4,P4,4,4,0,"));
}

TEST_F(Sima, WrittenAndReadBackGivesTheSamePointsAndLines) {
  Add("A", 1.25, 2.5, 3, KindSima, "abc_def");
  Add("B", -4, 5, NoHeight, KindSima, "x_");
  Add("C", 7, 8, 9.125);
  Add_Cad_Line(1, 1, 2, 0, 1, 0, 0, 0);
  Add_Cad_Line(1, 2, 3, 0, 1, 0, 0, 0);
  ASSERT_TRUE(Save_Sima_File(Path("all.sim"), false, AllExportOptions, true));
  const auto bytes = Read_File_Bytes(Path("all.sim"));
  ASSERT_TRUE(bytes && bytes->contains("A01,1,A,1.25,2.5,3,def,abc,\r\n"));
  Clear_Point_List();
  Clear_Cad_Lines();
  Read_Sima_File(Path("all.sim"), Coordinate_File_Kind::Sima);
  ASSERT_EQ(PointCount, 3);
  EXPECT_EQ(PointName[2], "B");
  EXPECT_EQ(PointH[2], NoHeight);
  EXPECT_EQ(PointMemo[1], "abc_def");
  EXPECT_EQ(PointMemo[2], "x_");
  EXPECT_DOUBLE_EQ(PointH[3], 9.125);
  ASSERT_EQ(CadLineCount, 2);
  EXPECT_EQ(CadLineTo[2], 3);
}

TEST_F(Sima, SelectedPointsAndAFailedSaveKeepsTheOldFile) {
  Add("A", 1, 2, 3);
  Add("B", 4, 5, 6);
  const std::vector<Long> chosen{2, 1};
  EXPECT_EQ(Build_Sima_Selected_Lines(chosen).mid(4),
            (QStringList{"A00,", "A01,2,B,4,5,6,", "A01,1,A,1,2,3,", "A99,"}));
  EXPECT_EQ(Build_Sima_Selected_Lines(chosen)[0], "G00,01,現場A,");
  ASSERT_TRUE(Save_File_Atomic(Path("old.sim"), "old"));
  Inject_Save_Failure_After(0);
  EXPECT_FALSE(Save_Sima_Selected(Path("old.sim"), chosen));
  Inject_Save_Failure_After(-1);
  EXPECT_EQ(Read_File_Bytes(Path("old.sim")).value_or(""), "old");
}

// A site's own coordinate exports read back: a point beyond the coordinate
// limit their readers keep is not written (whole site or chosen points), it
// is named and the old file stays; at the limit the file reads back whole.
TEST_F(Sima, APointBeyondTheCoordinateLimitIsNotExported) {
  const std::vector<Long> both{1, 2};
  const auto read_as = [](Coordinate_File_Kind kind) {
    return [kind](const QString& p) { Read_Sima_File(p, kind); };
  };
  const struct {
    const char* what;
    std::function<bool(const QString&)> save;
    std::function<void(const QString&)> read;
  } writers[] = {
      {"SIMA, whole site", [](const QString& p) { return Save_Sima_File(p, false, AllExportOptions, false); },
       read_as(Coordinate_File_Kind::Sima)},
      {"SIMA, chosen points", [&](const QString& p) { return Save_Sima_Selected(p, both); },
       read_as(Coordinate_File_Kind::Sima)},
      {"SIMA, quick", [](const QString& p) { return Save_Quick_Sima(p); }, read_as(Coordinate_File_Kind::Sima)},
      {"CSV", [&](const QString& p) { return Save_Csv_File(p, both); }, [](const QString& p) { Read_Csv_File(p); }},
      {"CRD, whole site", [](const QString& p) { return Save_Crd_File(p, AllExportOptions); },
       read_as(Coordinate_File_Kind::Sd)},
      {"CRD, chosen points", [&](const QString& p) { return Save_Crd_Selected(p, both); },
       read_as(Coordinate_File_Kind::Sd)},
      {"KVT, chosen points", [&](const QString& p) { return Save_Kvt_Coordinates(p, both); },
       read_as(Coordinate_File_Kind::Kvt)},
      {"KVT, whole site", [](const QString& p) { return Save_Points_As_Kvt(p, QString(), AllExportOptions); },
       read_as(Coordinate_File_Kind::Kvt)},
  };
  const struct {
    Double x, y, h;
    bool written;
  } cases[] = {{MaxCoordinate, -MaxCoordinate, 3, true}, {MaxCoordinate + 0.01, 0, 3, false},
               {0, -1e9, 3, false},                      {0, 0, 2e7, false}};
  for (const auto& w : writers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(w.what) + " " + std::to_string(c.x + c.y + c.h));
      Clear_Point_List();
      Add("K2", c.x, c.y, c.h);   // the first point of the list
      Add("K1", 1, 2, 3);
      const QString path = Path("far.txt");
      ASSERT_TRUE(Save_File_Atomic(path, "old"));
      messages_.boxes.clear();
      EXPECT_EQ(w.save(path), c.written);
      if (!c.written) {
        EXPECT_EQ(Read_File_Bytes(path).value_or(""), "old");
        EXPECT_TRUE(messages_.Texts().join(u'|').contains(QStringLiteral("座標が大きすぎる点があります（±10000000 m までです）：K2")))
            << messages_.Texts().join(u'|').toStdString();
        continue;
      }
      Clear_Point_List();
      w.read(path);
      ASSERT_EQ(PointCount, 2) << messages_.Texts().join(u'|').toStdString();
      EXPECT_EQ(PointX[1], c.x);
      EXPECT_EQ(PointY[1], c.y);
    }
  }
}

// Only the points an export writes count: a deleted point, or one of a kind
// the export leaves out, beyond the limit keeps nothing from being written.
TEST_F(Sima, APointBeyondTheLimitThatIsNotWrittenStopsNothing) {
  Export_Options without_kind_2 = AllExportOptions;
  without_kind_2[3] = 0;   // the filter's entry of kind 2
  const struct {
    const char* what;
    Integer kind;
    Export_Options options;
  } cases[] = {{"deleted", KindDeleted, AllExportOptions}, {"kind left out", 2, without_kind_2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clear_Point_List();
    Add("K1", 1, 2, 3);
    Add("K2", 2e7, 0, 3, c.kind);
    messages_.boxes.clear();
    EXPECT_TRUE(Save_Sima_File(Path("near.sim"), false, c.options, false));
    EXPECT_TRUE(Save_Crd_File(Path("near.crd"), c.options));
    EXPECT_TRUE(messages_.boxes.empty()) << messages_.Texts().join(u'|').toStdString();
  }
}

// The CAD points go into the whole-site SIMA file only when the lines are
// exported; then one beyond the limit, the last one too, stops the save.
TEST_F(Sima, ACadPointBeyondTheLimitStopsTheSaveOnlyWhenItIsWritten) {
  Export_Options without_lines = AllExportOptions;
  without_lines[8] = 0;
  const struct {
    const char* what;
    Export_Options options;
    bool written;
  } cases[] = {{"with the lines", AllExportOptions, false}, {"without them", without_lines, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clear_Point_List();
    CadPointCount = 0;
    Add("K1", 1, 2, 3);
    Add_Cad_Point(5, 5);
    Add_Cad_Point(2e7, 5);
    const QString path = Path("cad.sim");
    ASSERT_TRUE(Save_File_Atomic(path, "old"));
    messages_.boxes.clear();
    EXPECT_EQ(Save_Sima_File(path, false, c.options, false), c.written);
    if (c.written) {
      EXPECT_TRUE(messages_.boxes.empty()) << messages_.Texts().join(u'|').toStdString();
      EXPECT_NE(Read_File_Bytes(path).value_or("old"), "old");
    } else {
      EXPECT_EQ(Read_File_Bytes(path).value_or(""), "old");
      EXPECT_TRUE(messages_.Texts().join(u'|').contains(QStringLiteral("座標が大きすぎる点があります（±10000000 m までです）：_0003")))
          << messages_.Texts().join(u'|').toStdString();
    }
  }
  CadPointCount = 0;
}

// A SIMA lot that gives a point twice in a row is told when the file is read,
// with the lot and the file named.
TEST_F(Sima, ALotWithARepeatedPointIsToldWhenTheFileIsRead) {
  ASSERT_TRUE(Save_Cp932_Lines(Path("lot.sim"), {"A00,", "A01,1,K1,0,0,0,", "A01,2,K2,0,10,0,", "A01,3,K3,10,10,0,",
                                                 "A99,", "D00,1,L7,1,", "B01,1,K1,", "B01,2,K2,", "B01,2,K2,",
                                                 "B01,3,K3,", "D99,"}));
  Read_Sima_File(Path("lot.sim"), Coordinate_File_Kind::Sima);
  EXPECT_TRUE(messages_.Texts().contains(Repeated_Points_Text(QStringLiteral("L7"), Path("lot.sim"))))
      << messages_.Texts().join(u'|').toStdString();
}

TEST_F(Sima, CrossSectionFormsOfTheInverseWidthTable) {
  const std::vector<Oudan_Row> rows = {{"C1", "No.1", "20", "10.5", "S", "12"}, {"L1", "", "-3.5", "10.2", "", ""}};
  EXPECT_EQ(Build_Oudan_Lines(rows, 1).mid(4),
            (QStringList{"Z00,横断データ,", "I00,", "I01,C1,20,10.5,,", "I02,L1,-3.5,10.2,", "I99,"}));
  EXPECT_EQ(Build_Oudan_Lines(rows, 2), (QStringList{"C1,No.1,12,10.5,", "L1,,-3.5,10.2,"}));
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

TEST_F(Sima, LotFilesOfTheSiteFolderAsLotRecords) {
  Add("P1", 0, 0, 0);
  Add("P2", 0, 10, 0, KindGps);
  Add("P3", 10, 10, 0);
  ASSERT_TRUE(Save_File_Atomic(Path("L1.kak"), "D00,1,L1,1,\r\nB01,1,P1,\r\nB01,2,P2,\r\nB01,3,P3,\r\nD99,\r\n"));
  ASSERT_TRUE(Save_File_Atomic(Path("Gone.KAK"), "D00,1,Gone,1,\r\nB01,9,NONE,\r\nD99,\r\n"));
  Export_Options no_gps = AllExportOptions;
  no_gps[3] = 0;
  const QStringList lines = Build_Sima_Lines(false, no_gps, false);
  const qsizetype at = lines.indexOf("Z00,／　画地　／,");
  ASSERT_GE(at, 0);
  // Both files take a number; the unresolved one writes nothing, and the
  // lot keeps the point whose kind the point section leaves out.
  const QStringList lots = lines.mid(at + 1);
  ASSERT_EQ(lots.size(), 5);
  EXPECT_TRUE(lots[0] == "D00,1,L1,1," || lots[0] == "D00,2,L1,1,") << lots[0].toStdString();
  EXPECT_EQ(lots.mid(1), (QStringList{"B01,1,P1,", "B01,2,P2,", "B01,3,P3,", "D99,"}));
  EXPECT_FALSE(lines.contains("A01,2,P2,0,10,0,"));
}

TEST_F(Sima, ALotOfFilteredPointsOnlyKeepsItsBlock) {
  Add("G1", 0, 0, 0, KindGps);
  Add("G2", 0, 10, 0, KindGps);
  Add("G3", 10, 10, 0, KindGps);
  ASSERT_TRUE(Save_File_Atomic(Path("L2.kak"), "D00,1,L2,1,\r\nB01,1,G1,\r\nB01,2,G2,\r\nB01,3,G3,\r\nD99,\r\n"));
  Export_Options no_gps = AllExportOptions;
  no_gps[3] = 0;
  const QStringList lines = Build_Sima_Lines(false, no_gps, false);
  const qsizetype at = lines.indexOf("Z00,／　画地　／,");
  ASSERT_GE(at, 0);
  EXPECT_EQ(lines.mid(at + 1), (QStringList{"D00,1,L2,1,", "B01,1,G1,", "B01,2,G2,", "B01,3,G3,", "D99,"}));
}

}  // namespace
}  // namespace brolvex::test
