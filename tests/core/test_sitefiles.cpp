#include "core/SiteFiles.h"
#include "core/Numbers.h"

#include <QDir>
#include <QFile>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>

#include "core/Genba.h"
#include "core/SiteFilesFormat.h"
#include "core/SiteRecords.h"
#include "platform/Cp932.h"
#include "support/Damaged_Bytes.h"
#include "test_site_support.h"

using namespace brolvex;
using namespace brolvex::site_test;

namespace {

class SiteFiles : public Site_Test {
 protected:
  Site_Folder site;
  QByteArray File(const QString& name) const { return Read_Bytes(site.Path(name)); }
  void Put(const QString& name, const QByteArray& bytes) const { Write_Bytes(site.Path(name), bytes); }
};

}  // namespace

TEST(SiteFilesFormat, NumberForms) {
  const std::pair<Double, const char*> doubles[] = {
      {0, "0"},           {-0.0, "0"},          {-9999, "-9999"},     {12.345, "12.345"},
      {100.5, "100.5"},   {-0.25, "-0.25"},     {1e-16, "1E-16"},     {0.0001, "0.0001"},
      {0.00001, "1E-05"}, {-1.5e-7, "-1.5E-07"}, {1e15, "1E+15"},     {123456789012345.0, "123456789012345"},
      {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"}, {2.5e300, "2.5E+300"},
  };
  for (const auto& [x, text] : doubles) EXPECT_EQ(Format_Stored_Double(x), QLatin1String(text)) << text;
  const std::pair<Single, const char*> singles[] = {
      {1.55f, "1.55"}, {0.1f, "0.1"}, {12345678.0f, "1.234568E+07"}, {-2.5f, "-2.5"}, {1234567.0f, "1234567"}};
  for (const auto& [x, text] : singles) EXPECT_EQ(Format_Stored_Single(x), QLatin1String(text)) << text;
  EXPECT_EQ(Format_Value_Line(12.5), QStringLiteral(" 12.5 "));
  EXPECT_EQ(Format_Value_Line(-12.5), QStringLiteral("-12.5 "));
  EXPECT_EQ(Format_Value_Line(0), QStringLiteral(" 0 "));
  EXPECT_EQ(Format_Value_Line_Whole(-3), QStringLiteral("-3 "));
}

namespace {

// The stored form of a Double is C's "%.15G" with 0 for zero, NaN and
// infinity; printf rounds the exact binary value (ties to even), so it is
// an independent check of the writer's own digit arithmetic.
std::string Printf_Form(Double x) {
  if (x == 0 || !std::isfinite(x)) return "0";
  char b[64];
  return std::string(b, std::snprintf(b, sizeof b, "%.15G", x));
}

std::string Stored_Form(Double x) {
  char b[40];
  return std::string(b, Write_Stored_Double(b, x));
}

}  // namespace

TEST(SiteFilesFormat, StoredDoublesAreTheFifteenDigitGeneralForm) {
  std::vector<Double> xs = {
      0.0, -0.0, NAN, INFINITY, -INFINITY, DBL_MIN, -DBL_MIN, DBL_TRUE_MIN, 4.9406564584124654e-324,
      2.2250738585072009e-308,            // the largest denormal
      DBL_MAX, 1e15, 999999999999999.0, 999999999999999.4, 999999999999999.5, 999999999999999.6,
      1e16, 9999999999999998.0, 1e-4, 1e-5, 0.000099999999999999995, 0.00009999999999999999,
      0.0001000000000000005, 123456789012345.6, 0.30000000000000004, 1.0 / 3, 2.0 / 3,
      // 15-digit ties (exact halves of odd 16-digit integers): round to even
      617283945061727.5, 617283945061726.5, -617283945061727.5, 61728394506172.75, 0.5, 1.5, 2.5,
      // doubles whose shortest form needs 16 and 17 digits
      5.0000000000000009, 0.10000000000000002, 9007199254740993.0, 1.7976931348623157e308,
      -12345.678901234567, 43210.987654321098, 1e300, 1e-300, 1.5e-7};
  for (int e = -8; e <= 17; ++e) {     // the neighbours of every power of ten
    Double below = std::pow(10.0, e), above = below;
    for (int i = 0; i < 4; ++i) {
      xs.insert(xs.end(), {below, above, -below, -above});
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, INFINITY);
    }
  }
  std::mt19937_64 random(48);
  for (int i = 0; i < 250000; ++i) {
    const std::uint64_t r = random();
    Double x;
    switch (i % 5) {
      case 0:   // any bit pattern
        std::memcpy(&x, &r, sizeof x);
        break;
      case 1:   // site coordinates in metres, to the last bit
        x = std::uniform_real_distribution<Double>(-300000, 300000)(random);
        break;
      case 2:   // magnitudes from 1E-08 to 1E+17
        x = std::pow(10.0, std::uniform_real_distribution<Double>(-8, 17)(random)) * (r & 1 ? -1 : 1);
        break;
      case 3: {   // a decimal of 1 to 15 significant digits, the point anywhere in or before them
        const int digits = 1 + int(r % 15), point = int((r >> 4) % 19);
        const auto n = std::uint64_t(std::pow(10.0, digits - 1)) + (r >> 12) % std::uint64_t(9 * std::pow(10.0, digits - 1));
        x = Double(n) / std::pow(10.0, point) * (r >> 63 ? -1 : 1);
        break;
      }
      default: {   // a 15-digit tie: an odd number over 2^(k+1), k = 0..19
        const int k = int(r % 20);
        const Double low = 2e14 / std::pow(5.0, k);
        x = std::ldexp(Double(std::uint64_t(low + low * 9 * ((r >> 8) % 1000000) / 1e6) | 1), -(k + 1));
      }
    }
    xs.push_back(x);
  }
  int wrong = 0;
  for (const Double x : xs) {
    const std::string expected = Printf_Form(x);
    if (Stored_Form(x) == expected && Format_Stored_Double(x) == QLatin1String(expected.c_str())) continue;
    if (++wrong <= 10) ADD_FAILURE() << std::hexfloat << x << ": " << Stored_Form(x) << " instead of " << expected;
  }
  EXPECT_EQ(wrong, 0);
}

// Handed over in pieces of any size the records are the bytes written
// into one buffer: texts longer than a piece, CP932 and cleaned texts too.
TEST(SiteFilesFormat, RecordsInPiecesAreTheRecordsInOneBuffer) {
  const auto write = [](Record_Writer& out) {
    for (int i = 0; i < 40; ++i) {
      out.Whole(i % 3 == 0 ? -2147483647 - 1 : i);
      out.Text(i % 5 == 0 ? QString(700, QChar(u'杭')) : QStringLiteral("P%1").arg(i));
      out.Number(i * 1234.5678901234567);
      out.Number(-1e-7 * i);
      out.Text(i % 4 == 0 ? QStringLiteral("a,b\r\n") : QString());
      out.Line_End();
    }
  };
  QByteArray expected;
  for (int i = 0; i < 40; ++i) {
    Append_Whole(expected, i % 3 == 0 ? -2147483647 - 1 : i);
    Append_Text(expected, i % 5 == 0 ? QString(700, QChar(u'杭')) : QStringLiteral("P%1").arg(i));
    Append_Number(expected, i * 1234.5678901234567);
    Append_Number(expected, -1e-7 * i);
    Append_Text(expected, i % 4 == 0 ? QStringLiteral("a,b\r\n") : QString());
    expected += "\r\n";
  }
  Record_Writer whole(16);
  write(whole);
  EXPECT_TRUE(whole.Finish());
  EXPECT_EQ(whole.Take(), expected);
  const auto collect = [](void* to, const char* bytes, qsizetype size) {
    static_cast<QByteArray*>(to)->append(bytes, size);
    return true;
  };
  for (const qsizetype chunk : {1, 7, 100, 1000, 100000}) {
    QByteArray pieces;
    Record_Writer out(0, collect, &pieces, chunk);
    write(out);
    EXPECT_TRUE(out.Finish());
    EXPECT_EQ(pieces, expected) << chunk;
  }
  // A sink that fails is reported at the end, and no more is handed to it.
  int calls = 0;
  const auto failing = [](void* count, const char*, qsizetype) {
    ++*static_cast<int*>(count);
    return false;
  };
  Record_Writer out(0, failing, &calls, 100);
  write(out);
  EXPECT_FALSE(out.Finish());
  EXPECT_EQ(calls, 1);
}

TEST(SiteFilesFormat, TextsThatWouldBreakARecord) {
  EXPECT_EQ(Clean_Field_Text(QStringLiteral("A,1\r\nx")), QStringLiteral("A_1__x"));
  EXPECT_EQ(Clean_Line_Text(QStringLiteral("A,1\nx")), QStringLiteral("A,1_x"));
  EXPECT_TRUE(Is_Record_Text_Safe(QStringLiteral("境界 1")));
  for (const char* bad : {"a,b", "a\rb", "a\nb"}) EXPECT_FALSE(Is_Record_Text_Safe(QLatin1String(bad))) << bad;
  // One rule for both: a cleaned field holds nothing the check refuses, and
  // a text the check takes is written as it is.
  for (char16_t u = 0; u < 0x3100; ++u) {
    const QString text = QStringLiteral("a") + QChar(u) + QStringLiteral("b");
    const QString clean = Clean_Field_Text(text);
    EXPECT_TRUE(Is_Record_Text_Safe(clean)) << int(u);
    if (Is_Record_Text_Safe(text)) { EXPECT_EQ(clean, text) << int(u); }
    else EXPECT_EQ(clean, QStringLiteral("a_b")) << int(u);
  }
  for (const char* ok : {"写真1", "a.b", " x "}) EXPECT_TRUE(Is_Plain_File_Name(QString::fromUtf8(ok))) << ok;
  for (const char* bad : {"../x", "..", "a/b", "a\\b", "/etc/passwd", "", " ", "."})
    EXPECT_FALSE(Is_Plain_File_Name(QLatin1String(bad))) << bad;
}

TEST_F(SiteFiles, PointFileRoundTripsTheFixture) {
  Put(QStringLiteral("plot.QVN"), Fixture(QStringLiteral("Plot.qvn")));   // names match in any case
  PointCount = 7;
  EXPECT_EQ(Load_Plot_File(), 0);
  ASSERT_EQ(PointCount, 3);
  EXPECT_EQ(LivePointCount, 2);
  EXPECT_EQ(PointKind[1], 1);
  EXPECT_EQ(PointName[1], QStringLiteral("A"));
  EXPECT_EQ(PointX[1], 100.5);
  EXPECT_EQ(PointY[1], -20);
  EXPECT_EQ(PointH[1], NoHeight);
  EXPECT_EQ(PointKind[2], KindDeleted);
  EXPECT_EQ(PointName[3], QStringLiteral("境界1"));
  EXPECT_EQ(PointY[3], 1e-5);
  EXPECT_EQ(PointMemo[3], QStringLiteral("杭上"));
  EXPECT_EQ(PointStakeHeight[3], 1.5);
  EXPECT_EQ(PointChainage[3], 20);
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("境界1"), 0), 3);
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("B"), 0), 0);

  LivePointCount = 0;
  ASSERT_TRUE(Save_Plot_File());
  EXPECT_EQ(LivePointCount, 2);
  EXPECT_EQ(File(QStringLiteral("plot.QVN")), Fixture(QStringLiteral("Plot.qvn")));
  EXPECT_EQ(QDir(site.dir.path()).entryList(QDir::Files).size(), 1);
}

// A record without its eight fields, or with a number field that is no
// number, is no point: its slot is held as a deleted one (the records after
// it keep their indices), nothing is made up for it, and the line is named.
TEST_F(SiteFiles, PointFileLinesShortOrWithoutComma) {
  Put(QStringLiteral("Plot.qvn"),
      QByteArray("3,B,1,2\r\nno comma\r\n\r\n7,E,1.5,x,4,,0,0,\r\n 7 , C , 1.5 ,3,4 ,,0,0,\r\n1,D"));
  Load_Plot_File();
  ASSERT_EQ(PointCount, 3);   // the cut last record holds no slot
  for (const Long i : {1, 2}) {
    EXPECT_EQ(PointKind[i], KindDeleted);
    EXPECT_EQ(PointName[i], QString());
    EXPECT_EQ(PointX[i], 0);
  }
  EXPECT_EQ(PointKind[3], 7);
  EXPECT_EQ(PointName[3], QStringLiteral(" C "));   // as read
  EXPECT_EQ(PointX[3], 1.5);
  EXPECT_EQ(PointY[3], 3);
  EXPECT_EQ(PointH[3], 4);
  EXPECT_EQ(LivePointCount, 1);
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("B"), 0), 0);
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("D"), 0), 0);
  EXPECT_EQ(Unread_Lines_Of(QStringLiteral("Plot.qvn")), (std::vector<Long>{1, 2, 4, 6}));
}

// Every lead and trail byte of the code page's double-byte characters
// reads, the last ones too: "◯" is 0x81 0xFC, "ﾟ" the last half-width one.
TEST_F(SiteFiles, PointNamesOfTheCodePagesEdgeBytesRead) {
  Put(QStringLiteral("Plot.qvn"), QByteArray("1,\x81\xFC\xDF\xA1,1,2,3,\x81\x40,0,0,\r\n"));
  Load_Plot_File();
  ASSERT_EQ(PointCount, 1);
  EXPECT_EQ(PointName[1], QStringLiteral("◯ﾟ｡"));
  EXPECT_TRUE(Unread_Lines_Of(QStringLiteral("Plot.qvn")).empty());
}

TEST_F(SiteFiles, PointFileKeepsTheLargestDoubles) {
  // Written with 15 digits the largest Double is a hair beyond it; read back
  // it stays the largest Double instead of overflowing to 0. (Coordinates
  // have their limit; a stake height and a chainage do not.)
  PointCount = 1;
  PointKind[1] = 1;
  PointName[1] = QStringLiteral("MAX");
  PointX[1] = MaxCoordinate;
  PointY[1] = -MaxCoordinate;
  PointStakeHeight[1] = DBL_MAX;
  PointChainage[1] = 1.79769313486231e308;
  const QByteArray bytes = Build_Plot_Bytes();
  EXPECT_TRUE(bytes.startsWith("1,MAX,10000000,-10000000,0,,1.79769313486232E+308,1.79769313486231E+308,"));
  PointX[1] = PointY[1] = PointStakeHeight[1] = PointChainage[1] = 0;
  ASSERT_EQ(Parse_Plot_Bytes(bytes), 0);
  ASSERT_EQ(PointCount, 1);
  EXPECT_EQ(PointX[1], MaxCoordinate);
  EXPECT_EQ(PointY[1], -MaxCoordinate);
  EXPECT_EQ(PointStakeHeight[1], DBL_MAX);
  EXPECT_EQ(PointChainage[1], 1.79769313486231e308);
}

// One coordinate limit for the point file as for every way a coordinate
// comes in: a record beyond it reads as damaged (named, no point made of
// it), and a point beyond it is not saved (named, the old file whole), so
// the file never holds what it cannot read back.
TEST_F(SiteFiles, PointFileHoldsNoCoordinateBeyondTheLimit) {
  const struct {
    const char* record;
    bool reads;
  } records[] = {
      {"1,A,10000000,-10000000,-9999,,0,0,", true},   {"1,A,10000000.001,0,0,,0,0,", false},
      {"1,A,0,-1E+8,0,,0,0,", false},                 {"1,A,0,0,1E+300,,0,0,", false},
      {"99,A,1.79769313486232E+308,0,0,,0,0,", false},
  };
  for (const auto& r : records) {
    SCOPED_TRACE(r.record);
    Put(QStringLiteral("Plot.qvn"), QByteArray(r.record) + "\r\n1,B,1,2,3,,0,0,\r\n");
    Load_Plot_File();
    ASSERT_EQ(PointCount, 2);
    EXPECT_EQ(PointKind[1] != KindDeleted || PointName[1] == u"A", r.reads);
    EXPECT_EQ(Unread_Lines_Of(QStringLiteral("Plot.qvn")), r.reads ? std::vector<Long>{} : std::vector<Long>{1});
    EXPECT_EQ(PointName[2], QStringLiteral("B"));
  }
  const struct {
    Double x, y, h;
  } far[] = {{1e7 + 1, 0, 0}, {0, -2e7, 0}, {0, 0, 1e8}, {std::nan(""), 0, 0}};
  for (const auto& f : far) {
    SCOPED_TRACE(f.x + f.y + f.h);
    Put(QStringLiteral("Plot.qvn"), "old");
    Scripted_Messages msgs;
    PointCount = 0;
    Put_Points({{"K1", 1}, {"K9", 1}});
    PointX[2] = f.x, PointY[2] = f.y, PointH[2] = f.h;
    EXPECT_FALSE(Save_Plot_File());
    EXPECT_EQ(File(QStringLiteral("Plot.qvn")), "old");
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_TRUE(msgs.boxes[0].text.contains(QStringLiteral("座標が大きすぎる点があります"))) << msgs.boxes[0].text.toStdString();
    EXPECT_TRUE(msgs.boxes[0].text.endsWith(QStringLiteral("：K9"))) << msgs.boxes[0].text.toStdString();
  }
  // Many are named up to ten, then counted.
  QStringList names;
  for (int k = 1; k <= 12; ++k) names << QStringLiteral("P%1").arg(k);
  EXPECT_TRUE(Points_Beyond_Limit_Text(names).endsWith(QStringLiteral("：P1、P2、P3、P4、P5、P6、P7、P8、P9、P10 ほか 2 点")))
      << Points_Beyond_Limit_Text(names).toStdString();
}

TEST_F(SiteFiles, PointFileTextsCannotShiftFields) {
  Put_Points({{"A,1", 1}});
  PointMemo[1] = QStringLiteral("two\r\nlines\t\x1b") + QChar(0) + QChar(127);
  ASSERT_TRUE(Save_Plot_File());
  EXPECT_EQ(File(QStringLiteral("Plot.qvn")), QByteArray("1,A_1,1,0,-9999,two__lines____,0,0,\r\n"));
}

TEST_F(SiteFiles, PointFileBeyondCapacityIsReported) {
  Scripted_Messages msgs;
  QByteArray bytes;
  for (int i = 1; i <= 30001; ++i) bytes += "1,P" + QByteArray::number(i) + ",0,0,0,,0,0,\r\n";
  Put(QStringLiteral("Plot.qvn"), bytes);
  EXPECT_EQ(Load_Plot_File(), 2);
  EXPECT_EQ(PointCount, 29999);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("読み込み可能点数；30000点を超えました。")});

  msgs.boxes.clear();
  Put(QStringLiteral("Plot.qvn"), Fixture(QStringLiteral("Plot.qvn")));
  EXPECT_EQ(Load_Plot_File(), 0);
  EXPECT_TRUE(msgs.boxes.empty());
}

// Each way one point record can be damaged, between two whole ones: the
// damaged record is no point and its line is named; a record written in any
// of the forms the writers or an older program wrote reads.
// Site text is printable CP932: single-byte characters and whole
// double-byte ones. A lead byte that ends the text is a character cut short,
// whatever byte follows the text in memory.
TEST(Site_Text, OnlyPrintableCodePageTextWithWholeCharacters) {
  const struct {
    const char* bytes;   // the text, then one byte beyond it
    bool site_text;
  } cases[] = {
      {"K1,x", true},          {"\xB1\xDFx", true},      {"\x81\x40x", true},   {"\x9F\xFCx", true},
      {"K\x81\x40", false},   {"\x81\x7Fx", false},     {"\x81\x3Fx", false},  {"\xFD\x40x", false},
      {"K\x01x", false},       {"K\x7Fx", false},         {"x", true},
  };
  for (const auto& c : cases) {
    const qsizetype size = qsizetype(std::strlen(c.bytes)) - 1;
    EXPECT_EQ(Is_Site_Text(c.bytes, size), c.site_text) << QByteArray(c.bytes, size).toHex().toStdString();
  }
}

TEST_F(SiteFiles, EachDamageOfAPointRecordIsToldAndEachWrittenFormReads) {
  const struct {
    const char* record;
    bool reads;
  } cases[] = {
      {"1,P,1,2,3,m,0,0,", true},
      {" 7 , P , 1.5 ,3,4 ,,0,0,", true},
      {"0,P,1e3,-2.5E-1,+3,,1.5,-20,", true},
      {"255,P,1,2,3,,0,0,", true},
      {"1,P,1,2,3,m,0,0", false},       // cut after its eighth field
      {"1,P,1,2,3,m,0,0,x", false},     // text after the last comma
      {"1,P,1,2,3,m,0,0,x,", false},    // a ninth field
      {"256,P,1,2,3,,0,0,", false},     // kinds are 0 to 255
      {"-1,P,1,2,3,,0,0,", false},
      {"x,P,1,2,3,,0,0,", false},
      {",P,1,2,3,,0,0,", false},
      {"1,P,,2,3,,0,0,", false},        // no number may be empty
      {"1,P,1, ,3,,0,0,", false},
      {"1,P,1,2,,,0,0,", false},
      {"1,P,1,2,3,,,0,", false},
      {"1,P,1,2,3,,0,,", false},
      {"1,P,x,2,3,,0,0,", false},       // nor anything but a number
      {"1,P,1,2e,3,,0,0,", false},
      {"1,P,1,2,1.5.2,,0,0,", false},
      {"1,P,1,2,3,,0x1,0,", false},
      {"1,P,1,2,3,,0,-,", false},
      {"1,P\x01,1,2,3,,0,0,", false},   // a control character
      {"1,P,1,2,3,m\x7F,0,0,", false},
      {"1,P\x81,1,2,3,,0,0,", false},   // a lead byte without its trail byte
      // A file in UTF-8: ア and 杭 would read as other characters of the code page.
      {"1,\xE3\x82\xA2,1,2,3,,0,0,", false},
      {"1,P,1,2,3,\xE6\x9D\xAD,0,0,", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    Put(QStringLiteral("Plot.qvn"), QByteArray("1,A,1,2,3,,0,0,\r\n") + c.record + "\r\n1,Z,4,5,6,,0,0,\r\n");
    Load_Plot_File();
    ASSERT_EQ(PointCount, 3);
    EXPECT_EQ(PointKind[2] != KindDeleted, c.reads);
    EXPECT_EQ(Unread_Lines_Of(QStringLiteral("Plot.qvn")), c.reads ? std::vector<Long>{} : std::vector<Long>{2});
    EXPECT_EQ(Find_Point_By_Name(QStringLiteral("Z"), 0), 3);
    EXPECT_EQ(PointX[3], 4);
  }
}

// The changed flag compares the point file's digest: a change of any one
// column of any one point changes it, as the file written would.
TEST_F(SiteFiles, PointFileDigestSeesEveryColumnOfEveryPoint) {
  const auto digest = [] {
    Site_Digest d;
    Digest_Plot_File(d);
    return d.Value();
  };
  const std::function<void(Long)> changes[] = {
      [](Long i) { PointKind[i] = KindDeleted; },          [](Long i) { PointName[i] += u'x'; },
      [](Long i) { PointX[i] += 0.001; },                  [](Long i) { PointY[i] -= 0.001; },
      [](Long i) { PointH[i] = 12.5; },                    [](Long i) { PointMemo[i] = QStringLiteral("杭"); },
      [](Long i) { PointStakeHeight[i] = 1.5; },           [](Long i) { PointChainage[i] = 20; },
  };
  Put_Points({{"A", 1}, {"B", 2}, {"C", 1}});
  for (const Long i : {1, 3}) {
    int column = 0;
    for (const auto& change : changes) {
      SCOPED_TRACE(testing::Message() << "point " << i << ", column " << column++);
      const auto before = digest();
      const QByteArray bytes = Build_Plot_Bytes();
      change(i);
      ASSERT_NE(Build_Plot_Bytes(), bytes);
      EXPECT_NE(digest(), before);
      Parse_Plot_Bytes(bytes);
      EXPECT_EQ(digest(), before);
    }
  }
}

// The opening's check of the point file against the point count of the
// management file (2 live points in the fixture): a file cut short, one with
// junk after it, one record fewer and none at all are told, naming the file,
// the counts and the lines that did not read; the whole file is not.
TEST_F(SiteFiles, PointFileThatDisagreesWithTheManagementFileIsTold) {
  const QByteArray plot = Fixture(QStringLiteral("Plot.qvn"));
  std::mt19937 random(85);
  QByteArray junk;
  for (int i = 0; i < 4096; ++i) junk += char(random() & 0xFF);
  struct Case {
    const char* what;
    std::optional<QByteArray> bytes;
    const char* counts;       // the counts line, or nullptr: nothing told
    const char* unread;       // the lines named, or nullptr: none
  };
  const Case cases[] = {
      {"whole", plot, nullptr, nullptr},
      {"cut to half", plot.left(plot.size() / 2), "Kanri.qvn の点数： 2 点　読み込んだ点： 1 点", nullptr},
      {"cut inside its last record", plot.left(plot.size() - 10), "Kanri.qvn の点数： 2 点　読み込んだ点： 1 点", "3"},
      {"a record fewer", plot.left(plot.indexOf("\r\n3,") + 2), "Kanri.qvn の点数： 2 点　読み込んだ点： 1 点", nullptr},
      {"4 kB of junk after it", plot + junk, "", ""},
      {"no point file", std::nullopt, "Kanri.qvn の点数： 2 点　読み込んだ点： 0 点", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scripted_Messages msgs;
    Put(QStringLiteral("Kanri.qvn"), Fixture(QStringLiteral("Kanri.qvn")));
    QFile::remove(site.Path(QStringLiteral("Plot.qvn")));
    if (c.bytes) Put(QStringLiteral("Plot.qvn"), *c.bytes);
    Load_Plot_File();
    const bool told = Tell_Damaged_Site_Files();
    EXPECT_EQ(told, c.counts != nullptr);
    if (!c.counts) {
      EXPECT_TRUE(msgs.boxes.empty());
      continue;
    }
    ASSERT_EQ(msgs.boxes.size(), 1u);
    const QStringList lines = msgs.boxes[0].text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Plot.qvn"))) << lines[0].toStdString();
    if (*c.counts) {
      EXPECT_EQ(lines[1], QString::fromUtf8(c.counts));
    }
    const QString unread = QStringLiteral("Plot.qvn の読めない行： ");
    if (!c.unread) {
      EXPECT_FALSE(lines[2].startsWith(unread)) << lines[2].toStdString();
    } else if (*c.unread) {
      EXPECT_EQ(lines[2], unread + QString::fromUtf8(c.unread));
    } else {
      EXPECT_TRUE(lines[2].startsWith(unread + QStringLiteral("4"))) << lines[2].toStdString();
    }
    EXPECT_EQ(lines.last(), QStringLiteral("ファイルは保存するまでそのままにします。"));
  }
}

namespace {

QString Number_Text(Double x) { return QString::number(x, 'g', 17); }

// What a reader of a site file put in memory, one text a record.
QStringList Points_Read() {
  QStringList out;
  for (Long i = 1; i <= PointCount; ++i)
    if (PointKind[i] != KindDeleted)
      out << QStringList{QString::number(PointKind[i]), PointName[i], Number_Text(PointX[i]), Number_Text(PointY[i]),
                         Number_Text(PointH[i]), PointMemo[i], Number_Text(PointStakeHeight[i]),
                         Number_Text(PointChainage[i])}
                 .join(u'|');
  return out;
}

QStringList Kanri_Read() {
  LivePointCount = PointCount;
  return Build_Genba_Kanri_Lines(QStringLiteral("26/12/19"));
}

QStringList Last_Names_Read() {
  QStringList out;
  if (!CurPointName.isEmpty()) out << CurPointName;
  for (int i = 1; i <= LastNameCount; ++i) out << LastNames[i];
  return out;
}

QStringList Station_Names_Read() {
  QStringList out;
  for (int i = 1; i <= KikaiNameCount; ++i) out << KikaiNames[i];
  return out;
}

QStringList Memos_Read() {
  QStringList out;
  for (Long i = 1; i <= MemoCount; ++i)
    out << QStringList{MemoName[i], Number_Text(MemoX[i]), Number_Text(MemoY[i]), QString::number(MemoKind[i])}.join(u'|');
  return out;
}

QStringList Markers_Read() {
  QStringList out;
  for (Long i = 1; i <= MarkerCount; ++i)
    out << QStringList{QString::number(MarkerKind[i]), QString::number(MarkerAux[i]), MarkerName[i],
                       Number_Text(MarkerX[i]), Number_Text(MarkerY[i])}
               .join(u'|');
  return out;
}

QStringList Breaks_Read() {
  QStringList out;
  for (int i = 1; i <= BreakCount; ++i)
    out << QStringList{BreakChainageText[i], Number_Text(BreakChainage[i]), Number_Text(BreakPosition[i]),
                       Number_Text(BreakShift[i])}
               .join(u'|');
  return out;
}

QStringList Triangles_Read() {
  QStringList out;
  for (Long i = 1; i <= TinDeletedCount; ++i) out << QString::number(TinDeletedNo[static_cast<std::size_t>(i)]);
  return out;
}

}  // namespace

// Every reader of a site file on the same damaged inputs: what does not read
// is neither kept nor made up (every record in memory is one the whole file
// gives), and when anything of the file was lost the opening's check tells
// it, naming the file. A cut that falls on a line end leaves nothing to see
// in files without a count; the point file has the management file's.
TEST_F(SiteFiles, EveryReaderKeepsNothingThatDoesNotReadAndTellsTheFile) {
  QStringList cad_lines;
  Services().Add_Cad_Line.Install([&](Integer, Long from, Long to, Long, Integer, Double, Double, Double) -> Integer {
    cad_lines << QStringLiteral("%1-%2").arg(from).arg(to);
    return Integer(cad_lines.size());
  });
  struct Reader {
    const char* file;       // as the site holds it
    QByteArray bytes;       // the whole file
    void (*load)();
    std::function<QStringList()> read;
    const char* number;     // a coordinate, distance or triangle of the file, or nullptr
    bool names = false;     // lines of free text
  };
  const auto fixture = [](const char* name) { return Fixture(QLatin1String(name)); };
  const Reader readers[] = {
      {"Plot.qvn", fixture("Plot.qvn"), [] { Load_Plot_File(); }, Points_Read, nullptr},
      {"Kanri.qvn", fixture("Kanri.qvn"), Load_Genba_Kanri, Kanri_Read, nullptr},
      {"LastName.qvn", fixture("LastName.qvn"), Load_Last_Name_File, Last_Names_Read, nullptr, true},
      {"SysKikai.qvn", fixture("SysKikai.qvn"), Load_Sys_Kikai, Station_Names_Read, nullptr, true},
      {"Memo.qvn", fixture("Memo.qvn"), Load_Memo_File, Memos_Read, "-20"},
      {"MarkerDat.qvn", fixture("MarkerDat.qvn").left(fixture("MarkerDat.qvn").indexOf("1,0,../")),
       Load_Marker_File, Markers_Read, "10.5"},
      {"Brake.qvn", fixture("Brake.qvn"), Load_Brake_File, Breaks_Read, "105.5"},
      {"TIN/TIN3Del.txt", fixture("TIN3Del.txt"), Load_Tin_Deleted, Triangles_Read, "12"},
      // Between the fixture's points A (1) and 境界1 (3); B (2) is deleted.
      {"CadLine.qvn", To_Cp932(QStringLiteral("1,1,A\r\n2,3,境界1\r\n1,3,境界1\r\n2,1,A\r\n")), Load_Cad_Line_File,
       [&] { return cad_lines; }, nullptr},
  };
  QDir(site.dir.path()).mkdir(QStringLiteral("TIN"));
  const auto put_site = [&] {
    for (const Reader& r : readers) Put(QLatin1String(r.file), r.bytes);
  };
  // Kanri first, as the opening reads it; then the point file; then the file.
  const auto open = [&](const Reader& r) {
    Forget_All_Unread_Lines();
    cad_lines.clear();
    Load_Genba_Kanri();
    Load_Plot_File();
    r.load();
    return r.read();
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.file);
    const bool kanri = r.file == std::string("Kanri.qvn");
    put_site();
    Scripted_Messages msgs;
    const QStringList whole = open(r);
    ASSERT_FALSE(whole.isEmpty());
    EXPECT_FALSE(Tell_Damaged_Site_Files()) << "the whole site is told damaged";
    // The management file read from an empty one: each value as if missing.
    Put(QLatin1String(r.file), QByteArray());
    const QStringList missing = open(r);
    for (const Damage& d : Damages_Of(r.bytes, {',', ';', r.number, true})) {
      SCOPED_TRACE(d.what);
      put_site();
      Put(QLatin1String(r.file), d.bytes);
      msgs.boxes.clear();
      const QStringList read = open(r);
      if (kanri) {
        // Each value the file's, or that of its line missing.
        ASSERT_EQ(read.size(), whole.size());
        for (qsizetype i = 0; i < read.size(); ++i)
          EXPECT_TRUE(read[i] == whole[i] || read[i] == missing[i] || read[i] == QLatin1String(" 0 ") ||
                      read[i].isEmpty() || i == 2)
              << "line " << i + 1 << ": " << read[i].toStdString();
      } else if (!(r.names && d.junk)) {
        // Junk that happens to be printable text is a name like any other.
        EXPECT_TRUE(Contains_All(whole, read)) << read.join(QStringLiteral(" / ")).toStdString();
      }
      const bool told = Tell_Damaged_Site_Files();
      if (read != whole && !d.cut_at_a_line_end) {
        ASSERT_TRUE(told) << read.join(QStringLiteral(" / ")).toStdString();
        ASSERT_EQ(msgs.boxes.size(), 1u);
        const QString name = QString::fromLatin1(r.file).section(u'/', -1);
        EXPECT_TRUE(msgs.boxes[0].text.contains(name)) << msgs.boxes[0].text.toStdString();
      }
    }
    // No plain file where the file stands: a FIFO (whose opening would wait
    // for a writer for good) and a folder. Nothing of it is read, and the
    // opening names it and why, not as a file that is missing.
    for (const bool fifo : {true, false}) {
      SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
      put_site();
      const QString path = site.Path(QLatin1String(r.file));
      ASSERT_TRUE(QFile::remove(path));
      if (fifo) {
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
      } else {
        ASSERT_TRUE(QDir().mkdir(path));
      }
      msgs.boxes.clear();
      const QStringList read = open(r);
      if (!kanri) {
        EXPECT_TRUE(Contains_All(whole, read)) << read.join(QStringLiteral(" / ")).toStdString();
      }
      EXPECT_TRUE(Tell_Damaged_Site_Files());
      ASSERT_EQ(msgs.boxes.size(), 1u);
      const QString& told = msgs.boxes[0].text;
      EXPECT_TRUE(told.contains(QDir::toNativeSeparators(path) + QStringLiteral(" はファイルではありません。")))
          << told.toStdString();
      EXPECT_FALSE(told.contains(QStringLiteral("がありません"))) << told.toStdString();
      ASSERT_TRUE(fifo ? QFile::remove(path) : QDir().rmdir(path));
    }
  }
}

// A management file's line that does not read is named: when it is the
// point count's (an empty file, junk where its first lines stand) the
// management file is the damaged one and the point file is not held against
// a count it does not have; so too a number line emptied inside a whole file,
// and a line after its closing one.
// A whole-number line of the management file reads over the whole range of
// its variable, and a number beyond it is a line that did not read.
TEST_F(SiteFiles, AManagementFileWholeNumberReadsOverItsWholeRange) {
  const QByteArray kanri = Fixture(QStringLiteral("Kanri.qvn"));
  const struct {
    const char* text;
    bool reads;
  } cases[] = {{"-32768", true}, {"32767", true}, {"32768", false}, {"-32769", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    QByteArray bytes = kanri;
    bytes.replace(0, bytes.indexOf('\r'), c.text);   // line 1, the zone
    Put(QStringLiteral("Kanri.qvn"), bytes);
    CoordZone = 5;
    Load_Genba_Kanri();
    EXPECT_EQ(Unread_Lines_Of(QStringLiteral("Kanri.qvn")), c.reads ? std::vector<Long>{} : std::vector<Long>{1});
    EXPECT_EQ(CoordZone, c.reads ? QByteArray(c.text).toInt() : 0);
  }
}

// Each number line of the management file holds a number of its own form, as
// the writer writes it: an empty line, text or a number its variable cannot
// hold is a line that did not read, named for the opening, and its variable
// is left at its missing value. Text lines take any text.
TEST_F(SiteFiles, AManagementFileLineOfEachFormReadsOnlyWhatItsWriterWrites) {
  const QStringList whole = Split_Lines(From_Cp932(Fixture(QStringLiteral("Kanri.qvn"))));
  const struct {
    int line;
    const char* form;
    const char* text;
    bool reads;
  } cases[] = {
      {1, "whole", "", false},           {1, "whole", "x", false},          {1, "whole", "7", true},
      {2, "small", "", false},           {2, "small", "x", false},          {2, "small", "256", false},
      {2, "small", "3", true},           {3, "count", "", false},           {3, "count", "x", false},
      {3, "count", "-1", false},         {3, "count", "2", true},           {4, "real", "", false},
      {4, "real", "x", false},           {4, "real", "-0.5", true},         {16, "single in a double", "", false},
      {16, "single in a double", "x", false}, {16, "single in a double", "1E+39", false},
      {16, "single in a double", "1.25", true}, {20, "single", "", false}, {20, "single", "x", false},
      {20, "single", "1E+39", false},    {20, "single", "0.5", true},       {45, "wide", "", false},
      {45, "wide", "x", false},          {45, "wide", "3000000000", false}, {45, "wide", "-7", true},
      {90, "closing", "1", false},       {90, "closing", "", false},        {90, "closing", " 0 ", true},
      {58, "text", "", true},            {58, "text", "x", true},           {44, "date", "x", true},
  };
  ASSERT_GE(whole.size(), 90);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + " (" + c.form + "): \"" + c.text + "\"");
    QStringList lines = whole;
    lines[c.line - 1] = QLatin1String(c.text);
    Put(QStringLiteral("Kanri.qvn"), To_Cp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    Load_Genba_Kanri();
    EXPECT_EQ(Unread_Lines_Of(QStringLiteral("Kanri.qvn")), c.reads ? std::vector<Long>{} : std::vector<Long>{c.line});
  }
}

// The opening's notes keep one entry a file, its name matched without regard
// to case: a file refused again is told once, with the later words, and a
// note of another file is neither changed by it nor forgotten with it.
TEST_F(SiteFiles, EachFileHasOneNoteOfWhatDidNotRead) {
  Forget_All_Unread_Lines();
  Note_Unread_Line(QStringLiteral("Plot.qvn"), 2);
  Note_Unread_File(QStringLiteral("Kanri.qvn"), QStringLiteral("first"));
  Note_Unread_File(QStringLiteral("KANRI.QVN"), QStringLiteral("again"));
  Note_Unread_File(QStringLiteral("Memo.qvn"), QStringLiteral("memo"));
  Note_Unread_Line(QStringLiteral("plot.QVN"), 5);
  EXPECT_EQ(Unread_Whole_Files(), (QStringList{QStringLiteral("again"), QStringLiteral("memo")}));
  EXPECT_EQ(Unread_Lines_Of(QStringLiteral("Plot.qvn")), (std::vector<Long>{2, 5}));
  Forget_Unread_Lines(QStringLiteral("kanri.qvn"));
  EXPECT_EQ(Unread_Whole_Files(), QStringList{QStringLiteral("memo")});
  EXPECT_EQ(Files_With_Unread_Lines(), QStringList{QStringLiteral("Plot.qvn")});
}

TEST_F(SiteFiles, AManagementFileLineThatDoesNotReadIsNamed) {
  const QByteArray kanri = Fixture(QStringLiteral("Kanri.qvn"));
  QByteArray junk = kanri;
  junk.replace(0, 5, "\x81\x7f?x,q\x01\r\n");   // line 1
  QByteArray emptied = kanri;
  qsizetype line5 = 0;
  for (int n = 1; n < 5; ++n) line5 = emptied.indexOf('\n', line5) + 1;
  emptied.remove(line5, emptied.indexOf('\r', line5) - line5);
  QByteArray count_junk = kanri;
  qsizetype line3 = 0;
  for (int n = 1; n < 3; ++n) line3 = count_junk.indexOf('\n', line3) + 1;
  count_junk.replace(line3, count_junk.indexOf('\r', line3) - line3, "x");
  const std::tuple<const char*, QByteArray, const char*> cases[] = {
      {"empty", QByteArray(), "1"},
      {"junk at its start", junk, "1"},
      {"a number line emptied", emptied, "5"},
      // The point count's line: the point file is not held against a count.
      {"the point count's line junk", count_junk, "3"},
      {"a line after the closing one", kanri + "x\r\n", "91"},
  };
  for (const auto& [what, bytes, line] : cases) {
    SCOPED_TRACE(what);
    Scripted_Messages msgs;
    Put(QStringLiteral("Kanri.qvn"), bytes);
    Put(QStringLiteral("Plot.qvn"), Fixture(QStringLiteral("Plot.qvn")));
    Forget_All_Unread_Lines();
    Load_Genba_Kanri();
    Load_Plot_File();
    ASSERT_TRUE(Tell_Damaged_Site_Files());
    EXPECT_EQ(msgs.Texts(), QStringList{Damaged_Site_Files_Message + QStringLiteral("\r\nKanri.qvn の読めない行： ") +
                                        QLatin1String(line) + QStringLiteral("\r\n") + Kept_As_They_Are_Text});
  }
}

// A name or memo the code page cannot hold is refused at its entry, naming
// the characters: the file would keep "?" for them, and two such names
// would become one. The code page's own extensions pass.
TEST_F(SiteFiles, ATextTheCodePageCannotHoldIsRefusedAtEntry) {
  const struct {
    const char* text;
    const char* outside;
  } rows[] = {
      {"K1", ""},           {"髙①㎡ｱ", ""},       {"K😀", "😀"},       {"한국1한", "한국"},
      {"?", ""},            {"杭😀😀x😁", "😀😁"}, {"", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    const QString text = QString::fromUtf8(r.text);
    EXPECT_EQ(Chars_Outside_Cp932(text), QString::fromUtf8(r.outside));
    Scripted_Messages msgs;
    EXPECT_EQ(Check_Record_Text(text), !*r.outside);
    EXPECT_EQ(msgs.Texts(), *r.outside ? QStringList{Outside_Cp932_Message + QString::fromUtf8(r.outside)} : QStringList{});
  }
  // Every registration of a measured or computed point.
  Scripted_Messages msgs;
  CurPointName = QString::fromUtf8("K😀");
  Long index = -1;
  Register_Point(1, index);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(PointCount, 0);
  EXPECT_EQ(msgs.Texts(), QStringList{Outside_Cp932_Message + QString::fromUtf8("😀")});
  CurPointName = QString::fromUtf8("髙1");
  Register_Point(1, index);
  EXPECT_EQ(index, 1);
}

TEST_F(SiteFiles, EveryWriterKeepsTheOldFileWhenTheSaveFails) {
  Put_Points({{"A", 1}, {"B", 1}});
  CurPointName = QStringLiteral("T2");
  LastNames[1] = QStringLiteral("T2");
  LastNameCount = 1;
  KikaiNames[1] = QStringLiteral("K1");
  KikaiNameCount = 1;
  MemoName[1] = QStringLiteral("M1");
  MemoCount = 1;
  BreakChainageText[1] = QStringLiteral("NO.1");
  BreakCount = 1;
  TinDeletedNo = {0, 4};
  TinDeletedCount = 1;
  const std::pair<const char*, std::function<bool()>> writers[] = {
      {"Plot.qvn", Save_Plot_File},         {"LastName.qvn", Save_Last_Name_File},
      {"SysKikai.qvn", Save_Sys_Kikai},     {"Memo.qvn", Save_Memo_File},
      {"Brake.qvn", Save_Brake_File},       {"TIN/TIN3Del.txt", Save_Tin_Deleted},
  };
  for (const auto& [name, save] : writers) {
    ASSERT_TRUE(save()) << name;
    const QByteArray before = File(QLatin1String(name));
    ASSERT_FALSE(before.isEmpty()) << name;
    PointName[1] = QStringLiteral("renamed");
    CurPointName = KikaiNames[1] = MemoName[1] = BreakChainageText[1] = QStringLiteral("renamed");
    TinDeletedNo[1] = 9;
    Inject_Save_Failure_After(3);
    EXPECT_FALSE(save()) << name;
    Inject_Save_Failure_After(-1);
    EXPECT_EQ(File(QLatin1String(name)), before) << name;
    PointName[1] = QStringLiteral("A");
    CurPointName = QStringLiteral("T2");
    KikaiNames[1] = QStringLiteral("K1");
    MemoName[1] = QStringLiteral("M1");
    BreakChainageText[1] = QStringLiteral("NO.1");
    TinDeletedNo[1] = 4;
  }
}

TEST_F(SiteFiles, RecentNamesRoundTrip) {
  Put(QStringLiteral("LastName.qvn"), Fixture(QStringLiteral("LastName.qvn")));
  Load_Last_Name_File();
  EXPECT_EQ(CurPointName, QStringLiteral("T15"));
  ASSERT_EQ(LastNameCount, 4);
  EXPECT_EQ(LastNames[4], QStringLiteral("境界3"));
  ASSERT_TRUE(Save_Last_Name_File());
  EXPECT_EQ(File(QStringLiteral("LastName.qvn")), Fixture(QStringLiteral("LastName.qvn")));

  // Blanks are cut, empty entries left out on writing; at most 50 are read.
  CurPointName = QStringLiteral(" T1 ");
  LastNames[1] = QStringLiteral(" A1 ");
  LastNames[2] = QStringLiteral("  ");
  LastNameCount = 2;
  ASSERT_TRUE(Save_Last_Name_File());
  EXPECT_EQ(File(QStringLiteral("LastName.qvn")), QByteArray("T1\r\nA1\r\n"));
  QByteArray many(" T1 \r\n");
  for (int i = 1; i <= 60; ++i) many += " N" + QByteArray::number(i) + " \r\n";
  Put(QStringLiteral("LastName.qvn"), many);
  Load_Last_Name_File();
  EXPECT_EQ(CurPointName, QStringLiteral(" T1 "));   // line 1 exactly as read
  EXPECT_EQ(LastNameCount, 50);
  EXPECT_EQ(LastNames[50], QStringLiteral("N50"));
}

TEST_F(SiteFiles, StationNamesRoundTrip) {
  Put(QStringLiteral("SysKikai.qvn"), Fixture(QStringLiteral("SysKikai.qvn")));
  Load_Sys_Kikai();
  ASSERT_EQ(KikaiNameCount, 2);
  EXPECT_EQ(KikaiNames[2], QStringLiteral("器械2"));
  ASSERT_TRUE(Save_Sys_Kikai());
  EXPECT_EQ(File(QStringLiteral("SysKikai.qvn")), Fixture(QStringLiteral("SysKikai.qvn")));

  Put(QStringLiteral("SysKikai.qvn"), QByteArray("K1\r\n\r\nK2\r\nK3\r\nK4\r\nK5\r\nK6\r\nK7\r\n"));
  Load_Sys_Kikai();
  EXPECT_EQ(KikaiNameCount, 5);
  EXPECT_EQ(KikaiNames[2], QStringLiteral("K2"));
  EXPECT_EQ(KikaiNames[5], QStringLiteral("K5"));

  QFile::remove(site.Path(QStringLiteral("SysKikai.qvn")));
  Load_Sys_Kikai();
  EXPECT_EQ(KikaiNameCount, 0);
}

TEST_F(SiteFiles, MemoMarksRoundTrip) {
  Put(QStringLiteral("Memo.qvn"), Fixture(QStringLiteral("Memo.qvn")));
  Load_Memo_File();
  ASSERT_EQ(MemoCount, 2);
  EXPECT_EQ(MemoName[1], QStringLiteral("メモ1"));
  EXPECT_EQ(MemoX[1], 100.5);
  EXPECT_EQ(MemoKind[1], 1);
  EXPECT_EQ(MemoY[2], 0.125);
  ASSERT_TRUE(Save_Memo_File());
  EXPECT_EQ(File(QStringLiteral("Memo.qvn")), Fixture(QStringLiteral("Memo.qvn")));

  // A blank name is not written; a name that reaches out of the folder is not read.
  MemoName[2] = QStringLiteral("   ");
  ASSERT_TRUE(Save_Memo_File());
  EXPECT_EQ(File(QStringLiteral("Memo.qvn")), To_Cp932(QStringLiteral("メモ1,100.5,-20,1,\r\n")));
  Put(QStringLiteral("Memo.qvn"), QByteArray(" ../../x ,1,2,0,\r\nsub\\y,1,2,0,\r\nz,3,4,1,\r\nnone\r\n"));
  Load_Memo_File();
  ASSERT_EQ(MemoCount, 1);
  EXPECT_EQ(MemoName[1], QStringLiteral("z"));
}

TEST_F(SiteFiles, OldConnectionsBecomeCadLines) {
  std::vector<std::pair<Long, Long>> lines;
  Services().Add_Cad_Line.Install([&](Integer kind, Long from, Long to, Long colour, Integer type, Double r,
                                      Double a1, Double a2) -> Integer {
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(colour, 0);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(r + a1 + a2, 0);
    if (from == 0 || to == 0) return 0;
    lines.emplace_back(from, to);
    return static_cast<Integer>(lines.size());
  });
  Put(QStringLiteral("CadLine.qvn"), Fixture(QStringLiteral("CadLine.qvn")));
  Put_Points({{"P1", 1}, {"P2", 1}, {"P3", 1}, {"P4", 1}, {"P5", 1}});
  Load_Cad_Line_File();
  EXPECT_EQ(lines, (std::vector<std::pair<Long, Long>>{{1, 2}, {2, 3}, {4, 5}}));
  EXPECT_EQ(CadLineFileConverted, 1);

  // P2 deleted: its entry is dropped and the chain runs P1-P3.
  lines.clear();
  PointKind[2] = KindDeleted;
  Load_Cad_Line_File();
  EXPECT_EQ(lines, (std::vector<std::pair<Long, Long>>{{1, 3}, {4, 5}}));

  // A stale index is found again by name; a chain continued before it starts makes no line.
  lines.clear();
  Put(QStringLiteral("CadLine.qvn"), QByteArray("2,1,P1\r\n2,9,P5\r\n0,0,P3\r\n2,-4,P3\r\n"));
  Load_Cad_Line_File();
  EXPECT_EQ(lines, (std::vector<std::pair<Long, Long>>{{1, 5}, {5, 3}}));

  lines.clear();
  QFile::remove(site.Path(QStringLiteral("CadLine.qvn")));
  Load_Cad_Line_File();
  EXPECT_EQ(CadLineFileConverted, 0);
}

TEST_F(SiteFiles, PhotoMarkers) {
  Put(QStringLiteral("MarkerDat.qvn"), Fixture(QStringLiteral("MarkerDat.qvn")));
  Load_Marker_File();
  ASSERT_EQ(MarkerCount, 2);   // the name "../etc" is refused
  EXPECT_EQ(MarkerKind[1], 0);
  EXPECT_EQ(MarkerAux[1], 1);
  EXPECT_EQ(MarkerName[1], QStringLiteral("写真1"));
  EXPECT_EQ(MarkerX[1], 10.5);
  EXPECT_EQ(MarkerY[1], -3);
  EXPECT_EQ(MarkerKind[2], 99);
}

TEST_F(SiteFiles, ChainageBreaks) {
  Put(QStringLiteral("Brake.qvn"), Fixture(QStringLiteral("Brake.qvn")));
  Load_Brake_File();
  ASSERT_EQ(BreakCount, 2);
  EXPECT_EQ(BreakChainageText[1], QStringLiteral("NO.5+10"));
  EXPECT_EQ(BreakChainage[1], 110);
  EXPECT_EQ(BreakPosition[1], 105.5);
  EXPECT_EQ(BreakShift[1], -4.5);
  ASSERT_TRUE(Save_Brake_File());
  EXPECT_EQ(File(QStringLiteral("Brake.qvn")), Fixture(QStringLiteral("Brake.qvn")));

  BreakCount = 0;
  ASSERT_TRUE(Save_Brake_File());
  EXPECT_FALSE(QFile::exists(site.Path(QStringLiteral("Brake.qvn"))));
  EXPECT_TRUE(Save_Brake_File());   // no file is no error
}

// A record file's blank line is nothing: it is neither a record nor told.
// A line of text without a comma is no record either, and is told once, by
// its number; the records round it read as in the whole file.
TEST_F(SiteFiles, ABlankLineOfARecordFileIsNothingAndALineWithoutACommaIsToldOnce) {
  QStringList cad_lines;
  Services().Add_Cad_Line.Install([&](Integer, Long from, Long to, Long, Integer, Double, Double, Double) -> Integer {
    cad_lines << QStringLiteral("%1-%2").arg(from).arg(to);
    return Integer(cad_lines.size());
  });
  Put(QStringLiteral("Kanri.qvn"), Fixture(QStringLiteral("Kanri.qvn")));
  Put(QStringLiteral("Plot.qvn"), Fixture(QStringLiteral("Plot.qvn")));
  const QByteArray markers = Fixture(QStringLiteral("MarkerDat.qvn"));
  const struct {
    const char* file;
    QByteArray whole;
    void (*load)();
    std::function<QStringList()> read;
    const char* inserted;    // after the first line
    std::vector<Long> told;
  } cases[] = {
      {"Memo.qvn", Fixture(QStringLiteral("Memo.qvn")), Load_Memo_File, Memos_Read, "\r\n   \r\n", {}},
      {"Memo.qvn", Fixture(QStringLiteral("Memo.qvn")), Load_Memo_File, Memos_Read, "\r\nno comma\r\n", {3}},
      {"MarkerDat.qvn", markers.left(markers.indexOf("1,0,../")), Load_Marker_File, Markers_Read, "\r\n   \r\n", {}},
      {"MarkerDat.qvn", markers.left(markers.indexOf("1,0,../")), Load_Marker_File, Markers_Read,
       "no comma\r\n\r\n", {2}},
      {"Brake.qvn", Fixture(QStringLiteral("Brake.qvn")), Load_Brake_File, Breaks_Read, "\r\n   \r\n", {}},
      {"Brake.qvn", Fixture(QStringLiteral("Brake.qvn")), Load_Brake_File, Breaks_Read, "  no comma \r\n", {2}},
      // Between the fixture's points A (1) and 境界1 (3): a blank line does not break the chain.
      {"CadLine.qvn", To_Cp932(QStringLiteral("1,1,A\r\n2,3,境界1\r\n1,3,境界1\r\n2,1,A\r\n")), Load_Cad_Line_File,
       [&] { return cad_lines; }, "\r\n   \r\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " with \"" + c.inserted + "\"");
    const auto read = [&](const QByteArray& bytes) {
      Put(QLatin1String(c.file), bytes);
      Forget_All_Unread_Lines();
      cad_lines.clear();
      Load_Genba_Kanri();
      Load_Plot_File();
      c.load();
      return c.read();
    };
    const QStringList whole = read(c.whole);
    ASSERT_FALSE(whole.isEmpty());
    QByteArray bytes = c.whole;
    bytes.insert(bytes.indexOf('\n') + 1, c.inserted);
    EXPECT_EQ(read(bytes), whole);
    EXPECT_EQ(Unread_Lines_Of(QLatin1String(c.file)), c.told);
  }
}

TEST_F(SiteFiles, DeletedTriangles) {
  QDir(site.dir.path()).mkdir(QStringLiteral("tin"));
  Put(QStringLiteral("tin/tin3del.TXT"), Fixture(QStringLiteral("TIN3Del.txt")));
  Load_Tin_Deleted();
  ASSERT_EQ(TinDeletedCount, 2);
  EXPECT_EQ(TinDeletedNo[1], 3);
  EXPECT_EQ(TinDeletedNo[2], 12);
  ASSERT_TRUE(Save_Tin_Deleted());
  EXPECT_EQ(File(QStringLiteral("tin/tin3del.TXT")), Fixture(QStringLiteral("TIN3Del.txt")));

  TinDeletedNo = {0, 0, 5, -2};
  TinDeletedCount = 3;
  ASSERT_TRUE(Save_Tin_Deleted());
  EXPECT_EQ(File(QStringLiteral("tin/tin3del.TXT")), QByteArray(" 5 \r\n"));

  // Triangle numbers start at 1; 0 and below name none.
  Put(QStringLiteral("tin/tin3del.TXT"), QByteArray(" 1 \r\n 0 \r\n-3\r\n"));
  Load_Tin_Deleted();
  ASSERT_EQ(TinDeletedCount, 1);
  EXPECT_EQ(TinDeletedNo[1], 1);
  EXPECT_EQ(Unread_Lines_Of(QStringLiteral("TIN/TIN3Del.txt")), (std::vector<Long>{2, 3}));

  // Nothing deleted any more: the file goes, so the triangles come back.
  TinDeletedCount = 0;
  ASSERT_TRUE(Save_Tin_Deleted());
  EXPECT_FALSE(QFile::exists(site.Path(QStringLiteral("tin/tin3del.TXT"))));
  Load_Tin_Deleted();
  EXPECT_EQ(TinDeletedCount, 0);
}

TEST_F(SiteFiles, DeletedTrianglesMakeTheirFolder) {
  TinDeletedNo = {0, 7};
  TinDeletedCount = 1;
  ASSERT_TRUE(Save_Tin_Deleted());
  EXPECT_EQ(File(QStringLiteral("TIN/TIN3Del.txt")), QByteArray(" 7 \r\n"));
}

TEST_F(SiteFiles, HandMemoPad) {
  std::vector<bool> shown;
  Services().Show_Memo_Pad.Install([&](bool first) { shown.push_back(first); });
  Put_Points({{"A", 1}, {"B", 1}});
  PointY[2] = 8;
  PlanTool = 12;
  MemoFormLoaded = 0;
  TraverseHandMemo = 0;
  Open_Hand_Memo(2);
  EXPECT_TRUE(shown.empty());
  TraverseHandMemo = 1;
  Open_Hand_Memo(-2);
  Open_Hand_Memo(1);
  TraverseHandMemo = 0;
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
  EXPECT_EQ(MemoTarget, 1);
  EXPECT_EQ(SavedPlanTool, 12);
  EXPECT_EQ(MemoFormLoaded, -1);
  Open_Hand_Memo(-2);
  EXPECT_EQ(MemoTarget, 1);
  TraverseHandMemo = 1;
  Open_Hand_Memo(-2);
  TraverseHandMemo = 0;
  EXPECT_EQ(MemoTarget, -2);
  EXPECT_EQ(MemoTargetX, 2);
  EXPECT_EQ(MemoTargetY, 8);
  // An index beyond the point slots names no point: no pad opens for it.
  TraverseHandMemo = 1;
  for (const Long beyond : {PointSlots, -PointSlots, PointSlots + 1}) Open_Hand_Memo(beyond);
  TraverseHandMemo = 0;
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(MemoTarget, -2);
}
