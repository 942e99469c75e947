// CSV, SD and Kvt coordinate files, the export selection and the load and
// save by extension.
#include <gtest/gtest.h>

#include <QFile>
#include <random>

#include "Exchange_Test_Support.h"
#include "core/Main_Screen.h"
#include "exchange/Coordinate_Files.h"
#include "exchange/Sima_File.h"
#include "platform/Cp932.h"
#include "plan/PlanState.h"
#include "support/Recording_Screen.h"

namespace brolvex::test {
namespace {

class Coordinates : public Exchange_Test {};

const QDateTime Moment(QDate(2026, 2, 3), QTime(9, 5, 7));

TEST_F(Coordinates, CsvReadNamesOverwritesAndShortLines) {
  Add("P1", 0, 0, 0, KindTs, "kept");
  const auto r = Read_Csv_Lines({"P1,1,2,3,new memo", ",4,5,6,m1", " ,7,8,,", "P9,1", "", "Q,1,2,3,memo q"});
  EXPECT_EQ(r.points_read, 4);
  EXPECT_EQ(r.lines_skipped, 2);
  ASSERT_EQ(PointCount, 4);
  EXPECT_DOUBLE_EQ(PointX[1], 1);
  EXPECT_EQ(PointMemo[1], "kept");
  EXPECT_EQ(PointKind[1], KindTs);
  EXPECT_EQ(PointName[2], "*1");
  EXPECT_EQ(PointMemo[2], "m1");
  EXPECT_EQ(PointName[3], "*2");
  EXPECT_EQ(PointH[3], NoHeight);
  EXPECT_EQ(PointName[4], "Q");
}

// The CSV reader tells its count as the SIMA reader does, and names the
// lines it skipped: junk after the points of a file gives no points.
TEST_F(Coordinates, CsvReadTellsTheCountAndTheLinesSkipped) {
  QFile in(QStringLiteral(BROLVEX_FIXTURES "/exchange/points.csv"));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray fixture = in.readAll();
  std::mt19937 random(85);
  QByteArray junk;
  for (int i = 0; i < 4096; ++i) junk += char(random() & 0xFF);
  struct Case {
    const char* what;
    QByteArray bytes;
    Long points;
    const char* told;   // the message, or (with junk) its beginning
  };
  const Case cases[] = {
      {"empty", "", 0, "0 点読み込みました。"},
      {"one line", "A,1,2,3,m\r\n", 1, "1 点読み込みました。"},
      {"the fixture", fixture, 2, "2 点読み込みました。\r\n読み込めなかった行（点の形でない）： 3"},
      {"junk after it", fixture + junk, 2, "2 点読み込みました。\r\n読み込めなかった行（点の形でない）： 3, 4"},
      {"an empty X", "A,,2,3,m\r\nB,1,2,,\r\n", 1, "1 点読み込みました。\r\n読み込めなかった行（点の形でない）： 1"},
      {"in UTF-8", QString::fromUtf8("境界1,1,2,3,杭\r\n").toUtf8(), 1,
       "1 点読み込みました。\r\nファイルがシフトJIS（CP932）ではありません。文字は正しく読み込めません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear_Point_List();
    messages_.boxes.clear();
    QFile out(Path("in.csv"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(c.bytes);
    out.close();
    const Csv_Read_Result r = Read_Csv_File(Path("in.csv"));
    EXPECT_EQ(r.points_read, c.points);
    EXPECT_EQ(PointCount, c.points);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    const QString told = QString::fromUtf8(c.told), text = messages_.boxes[0].text;
    if (c.bytes.endsWith(junk)) EXPECT_TRUE(text.startsWith(told)) << text.toStdString();
    else EXPECT_EQ(text, told);
  }
}

// A small file of each coordinate reader: its lines before the points, a
// point record (the name, then "X,Y,H"), and its closing line.
struct Reader_Format {
  const char* file;
  QStringList head;
  const char *record, *tail;
};
const Reader_Format Reader_Formats[] = {
    {"in.csv", {}, "%1,%2,", nullptr},
    {"in.sim", {"G00,01,x:,", "A00,"}, "A01,1,%1,%2,", "A99,"},
    {"in.crd", {QString(QChar(2)), "A00NM,1,SET,2026/01/01,1:00:00,11311,6"}, "E30KI,%1,%2,", nullptr},
    {"in.kvt", {"A,01,Z,"}, "G,%1,%2,X,", "Z,&,"},
};

// No coordinate reader takes a coordinate or height that is empty, not
// finite or lies absurdly far (beyond 10,000 km), nor a record damaged by a
// control character: the record is skipped and named with why.
TEST_F(Coordinates, EveryCoordinateReaderRefusesNonFiniteOrAbsurdCoordinates) {
  const char* const bad[] = {"1e308,2,3", "nan,2,3", "1,-1e8,3", "1,2,inf", "1,1.8e308,3", ",2,3", "1\t,2,3"};
  const bool far[] = {true, false, true, false, false, false, false};
  for (const Reader_Format& f : Reader_Formats) {
    SCOPED_TRACE(f.file);
    Clear_Point_List();
    messages_.boxes.clear();
    QStringList lines = f.head;
    lines << QString::fromLatin1(f.record).arg("G1", "1,2,3");
    for (const char* b : bad) lines << QString::fromLatin1(f.record).arg("B", QString::fromLatin1(b));
    if (f.tail) lines << QString::fromLatin1(f.tail);
    ASSERT_TRUE(Save_Cp932_Lines(Path(f.file), lines));
    ASSERT_TRUE(Load_Coordinate_File(nullptr, Path(f.file)));
    ASSERT_EQ(PointCount, 1);
    EXPECT_EQ(PointName[1], "G1");
    // No file gives a stake height or a chainage: a new point has neither.
    EXPECT_EQ(PointStakeHeight[1], 0);
    EXPECT_EQ(PointChainage[1], 0);
    const Long first = f.head.size() + 2;
    QStringList not_points, too_far;
    for (std::size_t k = 0; k < std::size(bad); ++k) (far[k] ? too_far : not_points) << QString::number(first + Long(k));
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].text, "1 点読み込みました。\r\n" + Not_Points_Text + not_points.join(", ") + "\r\n" +
                                           Too_Far_Text + too_far.join(", "));
  }
}

// A file with more points than the list holds keeps those that fit and says
// the list is full, whichever reader takes it.
TEST_F(Coordinates, EveryCoordinateReaderTellsAFullList) {
  MaxPoints = 3;
  for (const Reader_Format& f : Reader_Formats) {
    SCOPED_TRACE(f.file);
    Clear_Point_List();
    messages_.boxes.clear();
    QStringList lines = f.head;
    for (int k = 1; k <= 5; ++k) lines << QString::fromLatin1(f.record).arg(QStringLiteral("F%1").arg(k), QStringLiteral("%1,2,3").arg(k));
    if (f.tail) lines << QString::fromLatin1(f.tail);
    ASSERT_TRUE(Save_Cp932_Lines(Path(f.file), lines));
    Load_Coordinate_File(nullptr, Path(f.file));
    ASSERT_GE(PointCount, 1);
    EXPECT_LT(PointCount, 5);
    EXPECT_EQ(PointName[1], "F1");
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("読み込み可能点数；3点を超えました。")});
  }
}

// Every coordinate reader on the same damaged copies of its file: junk
// after it, a NUL at the start of each field, written in UTF-8. No point
// is made up: each point read is one the whole file gives, with its
// coordinates, and nothing is read twice. (A record cut after its Y, or
// with a comma lost, reads as the formats read a short record: padded.)
TEST_F(Coordinates, EveryCoordinateReaderMakesUpNoPointFromADamagedFile) {
  const auto fixture = [](const char* name) {
    QFile f(QStringLiteral(BROLVEX_FIXTURES "/exchange/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const auto points = [] {
    QStringList out;
    for (Long i = 1; i <= PointCount; ++i)
      out << QStringLiteral("%1|%2|%3|%4").arg(PointName[i]).arg(PointX[i], 0, 'g', 17).arg(PointY[i], 0, 'g', 17).arg(PointH[i], 0, 'g', 17);
    return out;
  };
  std::mt19937 random(90);
  QByteArray junk;
  for (int i = 0; i < 4096; ++i) junk += char(random() & 0xFF);
  for (const char* file : {"points.csv", "site.sim", "points.crd"}) {
    SCOPED_TRACE(file);
    const QByteArray whole_bytes = fixture(file);
    ASSERT_FALSE(whole_bytes.isEmpty());
    const auto read = [&](const QByteArray& bytes) {
      Clear_Point_List();
      QFile out(Path(QString::fromLatin1(file)));
      EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(bytes);
      out.close();
      Load_Coordinate_File(nullptr, Path(QString::fromLatin1(file)));
      return points();
    };
    const QStringList whole = read(whole_bytes);
    ASSERT_FALSE(whole.isEmpty());
    std::vector<std::pair<std::string, QByteArray>> damaged;
    damaged.push_back({"junk after it", whole_bytes + junk});
    for (qsizetype i = 0; i < whole_bytes.size(); ++i) {
      if (i == 0 || whole_bytes[i - 1] == ',' || whole_bytes[i - 1] == '\n') {
        QByteArray b = whole_bytes;
        b.insert(i, '\0');
        damaged.push_back({"a NUL at " + std::to_string(i), b});
      }
    }
    damaged.push_back({"in UTF-8", From_Cp932(whole_bytes).toUtf8()});
    for (const auto& [what, bytes] : damaged) {
      SCOPED_TRACE(what);
      messages_.boxes.clear();
      QStringList left = whole;
      for (const QString& p : read(bytes)) {
        EXPECT_TRUE(left.removeOne(p)) << p.toStdString();
      }
      EXPECT_FALSE(messages_.boxes.empty()) << "the count read is always told";
    }
  }
}

TEST_F(Coordinates, CsvWrittenAndReadBack) {
  Add("A", 0.1 + 0.2, 2, NoHeight, KindSima, " memo ");
  EXPECT_EQ(Build_Csv_Lines(std::vector<Long>{1}), QStringList{"A,0.3,2,-9999,memo"});
  ASSERT_TRUE(Save_Csv_File(Path("a.csv"), std::vector<Long>{1}));
  Clear_Point_List();
  Read_Csv_File(Path("a.csv"));
  ASSERT_EQ(PointCount, 1);
  EXPECT_EQ(PointH[1], NoHeight);
  EXPECT_EQ(PointMemo[1], "memo");
}

TEST_F(Coordinates, SdFileCountsTheRecordsItHolds) {
  for (int i = 1; i <= 10; ++i) Add(QStringLiteral("P%1").arg(i), i + 0.12345, 1.0005, NoHeight, i <= 3 ? KindGps : KindSima);
  PointKind[9] = PointKind[10] = KindDeleted;
  TsName = QStringLiteral("SET");
  JobName = QStringLiteral("JOB1");
  Export_Options no_gps = AllExportOptions;
  no_gps[3] = 0;
  const QStringList lines = Build_Crd_Lines(no_gps, Moment);
  ASSERT_EQ(lines.size(), 3 + 5 + 1);
  EXPECT_EQ(lines[0], QString(QChar(2)));
  EXPECT_EQ(lines[1], "A00NM,1,SET,2026/02/03,9:05:07,11311,5");
  EXPECT_EQ(lines[2], "B00NM,JOB1,3,2111,0.000");
  EXPECT_EQ(lines[3], "E30KI,P4,4.123,1.001,-9999,");
  EXPECT_EQ(lines.last(), QString(QChar(3)) + "00000");
  JobName.clear();
  EXPECT_EQ(Build_Crd_Selected_Lines(std::vector<Long>{4, 4}, Moment).mid(1, 2),
            (QStringList{"A00NM,1,SET,2026/02/03,9:05:07,11311,2", "E30KI,P4,4.123,1.001,-9999,"}));
}

TEST_F(Coordinates, KvtLinesCarryTheCheckOnlyForSingleByteNames) {
  Add("P1", 1.5, 2.5, 3.5);
  Add("カタカナ", 1, 2, NoHeight);
  const QStringList lines = Build_Kvt_Coordinate_Lines(std::vector<Long>{1, 2});
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "A,01,Z,");
  EXPECT_TRUE(lines[1].startsWith("G,P1,1.5,2.5,3.5,"));
  EXPECT_EQ(lines[1].size(), QStringLiteral("G,P1,1.5,2.5,3.5,").size() + 2);
  EXPECT_EQ(lines[2], "G,カタカナ,1,2,-9999,,");
  EXPECT_EQ(lines[3], "Z,&,");
}

TEST_F(Coordinates, FileKindsFromTheLastExtension) {
  const std::pair<const char*, int> cases[] = {{"/a/data.SIM", 1}, {"/a/b.kvt", 7}, {"/a/c.Csv", 99},
                                               {"/a/d.crd", 6},    {"/a/e.txt", 6}, {"/a/data.sim.csv", 99},
                                               {"/a.sim/f", 6}};
  for (const auto& [path, code] : cases) EXPECT_EQ(Coordinate_File_Code(QString::fromUtf8(path)), code) << path;
}

class Selection : public Coordinates {
 protected:
  void SetUp() override {
    Coordinates::SetUp();
    for (int i = 1; i <= 5; ++i) Add(QStringLiteral("P%1").arg(i), i * 10, i * 10, 0);
  }
  // Outside when beyond the bounding box of the polygon (enough for these boxes).
  static bool Outside_Box(Double x, Double y, std::span<const Double> px, std::span<const Double> py) {
    const auto [x0, x1] = std::minmax_element(px.begin(), px.end());
    const auto [y0, y1] = std::minmax_element(py.begin(), py.end());
    return x < *x0 || x > *x1 || y < *y0 || y > *y1;
  }
  Recording_Screen screen;
};

// Every way of choosing puts the pointer back once it has chosen.
TEST_F(Selection, AllRangeOrPicked) {
  const auto chosen = [this] {
    const std::vector<Long> out = Get_Selected_Points(screen, Outside_Box);
    EXPECT_FALSE(messages_.hourglass);
    return out;
  };
  PointKind[3] = KindDeleted;
  screen.C(u"cmdTouroku").Set_Text(QStringLiteral("全点(F5)"));
  EXPECT_EQ(chosen(), (std::vector<Long>{1, 2, 4, 5}));
  screen.C(u"cmdTouroku").Set_Text(QStringLiteral("範囲(F5)"));
  EXPECT_TRUE(chosen().empty());
  PolygonX = {0, 35, 35, 55};
  PolygonY = {0, 35, 55, 55};
  SelectedCount = 3;
  EXPECT_EQ(chosen(), (std::vector<Long>{4, 5}));
  screen.C(u"cmdTouroku").Set_Text(QStringLiteral("登録(F5)"));
  SelectedPoint[1] = 5;
  SelectedPoint[2] = 2;
  SelectedCount = 2;
  EXPECT_EQ(chosen(), (std::vector<Long>{5, 2}));
  EXPECT_FALSE(messages_.pointer_calls.empty());
}

TEST_F(Selection, RangeMarksAndLines) {
  screen.C(u"cmdTouroku").Set_Text(QStringLiteral("範囲(F5)"));
  PolygonX = {0, 1, 2, 3};
  PolygonY = {0, 4, 5, 6};
  SelectedCount = 3;
  Draw_Point_Selection(screen);
  const auto circles = screen.Calls_Named("Draw_Point_Circle");
  const auto lines = screen.Calls_Named("Draw_Line_Clipped");
  ASSERT_EQ(circles.size(), 3u);
  ASSERT_EQ(lines.size(), 2u);
  // A mark on each corner, a side from each corner to the next.
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(circles[k].values[0], PolygonX[k + 1]);
    EXPECT_EQ(circles[k].values[1], PolygonY[k + 1]);
  }
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(std::vector<Double>(lines[k].values.begin(), lines[k].values.begin() + 4),
              (std::vector<Double>{PolygonX[k + 1], PolygonY[k + 1], PolygonX[k + 2], PolygonY[k + 2]}));
  }
}

TEST_F(Selection, SaveByExtensionAndAnEmptySelection) {
  screen.C(u"cmdTouroku").Set_Text(QStringLiteral("登録(F5)"));
  KvtFilePath = Path("out.txt");
  GenbaChanged = false;
  EXPECT_FALSE(Save_Selected_Points(screen, Outside_Box));
  EXPECT_FALSE(QFile::exists(KvtFilePath));
  SelectedPoint[1] = 2;
  SelectedCount = 1;
  const struct {
    const char* file;
    int line;
    const char* starts;
    bool changed;   // the SD save marks the site changed
  } saves[] = {
      {"out.txt", 2, "E30KI,P2,", true},
      {"out.kvt", 1, "G,P2,20,20,0,", false},
      {"out.sim", 5, "A01,2,P2,20,20,0,", false},
      {"out.csv", 0, "P2,20,20,0,", false},
  };
  for (const auto& s : saves) {
    SCOPED_TRACE(s.file);
    KvtFilePath = Path(QString::fromLatin1(s.file));
    GenbaChanged = false;
    ASSERT_TRUE(Save_Selected_Points(screen, Outside_Box));
    EXPECT_EQ(GenbaChanged, s.changed);
    EXPECT_TRUE(Lines_Of(QString::fromLatin1(s.file)).value(s.line).startsWith(QString::fromUtf8(s.starts)))
        << Lines_Of(QString::fromLatin1(s.file)).join(u'|').toStdString();
  }
}

TEST_F(Selection, LoadByExtensionClearsThePickAndMarksTheSite) {
  ASSERT_TRUE(Save_File_Atomic(Path("in.sim.csv"), "N1,1,2,3,\r\n"));
  SelectedCount = 2;
  GenbaChanged = false;
  EXPECT_TRUE(Load_Coordinate_File(&screen, Path("in.sim.csv")));
  EXPECT_EQ(PointName[PointCount], "N1");
  EXPECT_TRUE(GenbaChanged);
  ASSERT_TRUE(Save_File_Atomic(Path("in.crd"), "E30KI,N2,1,2,3,\r\n"));
  EXPECT_TRUE(Load_Coordinate_File(&screen, Path("in.crd")));
  EXPECT_EQ(PointName[PointCount], "N2");
  EXPECT_EQ(SelectedCount, 0);
}

}  // namespace
}  // namespace brolvex::test
