/*
 * Exercises the record-book writer from outside: a test fills a Kirokubo_Data by hand, or a
 * recording screen, has entries appended in a temporary site folder, then decodes the CP932 bytes
 * and compares the lines. The site folder, the save switch, the per-day switch and the call
 * counter are process-wide globals, so the fixture sets them before a test body runs. Expected
 * lines are largely found by position, so a line added to or dropped from a layout shifts the
 * indices given to at() and mid(). The last tests turn from layouts to file handling: per-day
 * names, messages for a book that cannot be written, and a book that is a link.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "books/Record_Book.h"
#include "core/Genba.h"
#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "observation/Observation_State.h"
#include "platform/Cp932.h"
#include "support/Linked_Site.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"

// GoogleTest finds this overload by argument-dependent lookup, so it has to live in the namespace
// of QString; the two macros cover a Qt built inside a namespace of its own. A failed comparison
// then prints the text itself.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace brolvex::test {
namespace {

// Both constants must agree with the clock set in SetUp: 10:34:20 plus 1000 s (16 min 40 s) is
// 10:51:00. Data() copies them straight into an entry, while a title written through the screen
// calls is compared with the same two values.
const QString Date = QStringLiteral("2022/02/03");
const QString Time = QStringLiteral("10:51:00");
// Ends an entry in the book. Whole lines are compared, so the count of 60 is part of the format
// under test.
const QString Closing(60, QLatin1Char('-'));
QString Sp(int n) { return QString(n, QLatin1Char(' ')); }

// GoogleTest builds a new fixture object for each test, so folder, clock and message list start
// fresh. The globals do not, which is why SetUp assigns the ones the writer depends on in all
// tests; a test that changes further globals has to set them itself.
class Record_Book_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The test clock's wall time runs 1000 s ahead of the wall it is given.
    clock_.Set_Wall(QDateTime(QDate(2022, 2, 3), QTime(10, 34, 20)));
    Set_Clock_Service(&clock_);
    // The trailing slash matters: file names are appended to the folder by plain concatenation,
    // here in Book() and in the expected messages.
    GenbaFolder = dir_.path() + QLatin1Char('/');
    GenbaName = QStringLiteral("site");
    SaveKirokubo = 1;
    KirokuboByDate = 0;
    // Some layouts decide by this count whether to write a title block, or anything at all, so a
    // value left by an earlier test would change the lines.
    KirokuboCallCount = 0;
    // A marker no entry would produce: it shows whether a call has set the file name or left it
    // alone.
    KirokuboFile = QStringLiteral("before");
  }
  void TearDown() override {
    // clock_ dies with the fixture, so the global service has to let go of it here, before the
    // object is destroyed.
    Set_Clock_Service(nullptr);
    SaveKirokubo = 0;
  }
  // Starts an entry for one work mode with the fixed date and time; the remaining fields keep
  // their defaults until the test assigns them. Reassigning d = Data(...) is how a test drops the
  // texts and values of the previous layout.
  Kirokubo_Data Data(Integer mode) {
    Kirokubo_Data d;
    d.work_mode = mode;
    d.date = Date;
    d.time = Time;
    return d;
  }
  // Adds to the form or overwrites single texts and leaves the others standing, so successive
  // calls build on each other. The texts are decoded as UTF-8 because the literals hold Japanese.
  static void Set(Kirokubo_Data& d, std::initializer_list<std::pair<const char*, const char*>> texts) {
    for (const auto& [name, text] : texts) d.form.texts[QString::fromLatin1(name)] = QString::fromUtf8(text);
  }
  // The book's lines, read back from its bytes.
  QStringList Book(const QString& name = QStringLiteral("site.txt")) {
    QFile f(GenbaFolder + name);
    // A missing file comes back as one recognisable line, so a comparison fails with a readable
    // cause rather than with an empty list.
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
    const QByteArray bytes = f.readAll();
    // The last line must be terminated too. Splitting at CR LF then leaves an empty piece behind
    // the final terminator, and removeLast() takes that piece off, not a line of the book.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QStringList lines = From_Cp932(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
  }
  // Returns the lines of a single entry. The old file is removed first, since the writer appends;
  // KirokuboCallCount is left as it is, so tests of counted commands call Write_Kirokubo_Entry
  // directly where the sequence matters.
  QStringList Entry(const Kirokubo_Data& d, const Kirokubo_Call& c) {
    QFile::remove(GenbaFolder + QStringLiteral("site.txt"));
    Write_Kirokubo_Entry(d, c);
    QStringList lines = Book();
    if (!lines.isEmpty()) lines.removeLast();  // the closing line, checked once below
    return lines;
  }

  QTemporaryDir dir_;
  Manual_Clock clock_;
  Scripted_Messages messages_;
};

// The title line most layouts share: text, four blanks, date, two blanks, time. The field book and
// the station entry have title lines of their own and are spelled out in their tests.
QString Title(const char* t) { return QString::fromUtf8(t) + Sp(4) + Date + Sp(2) + Time; }

TEST_F(Record_Book_Test, RadialTraverseEntryByteForByte) {
  Kirokubo_Data d = Data(ModeRadial);
  // The blanks around K1, and below around P1, the memo and the horizontal angle, are there to be
  // trimmed. The height texts are copied as typed, not reformatted.
  Set(d, {{"txtKikai", " K1 "}, {"txtBs", "K2"}, {"txtIH", "1.450"}, {"txtFH", "1.500"}});
  d.memo = QStringLiteral(" 杭 ");
  d.obs_horizontal = QStringLiteral("45.3010 ");
  d.obs_vertical = QStringLiteral("89.5950");
  // The two distances approach 25 from both sides: 25.0004 rounds down and 24.9995 rounds up, and
  // both must read 25.000.
  d.obs_slope = 25.0004;
  d.horiz_distance = 24.9995;
  // The height difference is point height minus station height: 12.25 - 10.5 = 1.750.
  d.station_h = 10.5;
  Write_Kirokubo_Entry(d, {QStringLiteral(" P1 "), 100.1234, -200.5, 12.25});
  const QStringList expected{Title("放射トラバース"), QStringLiteral("器械点：K1    後視点：K2"), QStringLiteral("器械高：1.450"),
                             QStringLiteral("視準点：P1    視準高：1.500"), QStringLiteral("メ　モ： 杭"),
                             QStringLiteral("水平角：45.3010    鉛直角：89.5950"),
                             QStringLiteral("斜距離　：25.000  水平距離：25.000"), QStringLiteral("Ｘ＝ 100.123  Ｙ＝ -200.500"),
                             QStringLiteral("標高：12.250　　高低差：1.750"), Closing};
  EXPECT_EQ(Book(), expected);
  EXPECT_EQ(KirokuboFile, QStringLiteral("site.txt"));
  // The backsight reading with zero values: height difference minus the
  // station height; a station without height leaves it blank.
  EXPECT_EQ(Entry(d, {QStringLiteral("K2"), 0, 0, 0}).mid(7),
            (QStringList{QStringLiteral("Ｘ＝ 0.000  Ｙ＝ 0.000"), QStringLiteral("標高：0.000　　高低差：-10.500")}));
  // NoHeight on either side blanks the difference, but the point's own height is still printed, as
  // the raw marker value -9999.000.
  d.station_h = NoHeight;
  EXPECT_EQ(Entry(d, {QStringLiteral("P1"), 1, 2, 3}).last(), QStringLiteral("標高：3.000　　高低差："));
  d.station_h = 1;
  EXPECT_EQ(Entry(d, {QStringLiteral("P1"), 1, 2, NoHeight}).last(), QStringLiteral("標高：-9999.000　　高低差："));
}

TEST_F(Record_Book_Test, RepeatedDistanceReadingsAndReduction) {
  Kirokubo_Data d = Data(ModeRadial);
  // Readings are numbered from 1, and slot 0 stays unused here. The values differ in the third
  // decimal, so a swapped slot would show.
  d.dist_readings[1] = 10.0001, d.dist_readings[2] = 10.002, d.dist_readings[3] = 10.003, d.dist_readings[4] = 10.004;
  d.horiz_distance = 9.9;
  // Readings go two to a line, so a third stands alone, and the horizontal distance moves to a
  // line of its own behind them. The block starts at index 6, after title, points, two height
  // lines, memo and angles.
  const struct { int taken; QStringList lines; } cases[] = {
      {2, {QStringLiteral("斜距離１：10.000  斜距離２：10.002"), QStringLiteral("水平距離：9.900")}},
      {3, {QStringLiteral("斜距離１：10.000  斜距離２：10.002"), QStringLiteral("斜距離３：10.003"), QStringLiteral("水平距離：9.900")}},
      {4, {QStringLiteral("斜距離１：10.000  斜距離２：10.002"), QStringLiteral("斜距離３：10.003  斜距離４：10.004"),
           QStringLiteral("水平距離：9.900")}},
  };
  for (const auto& c : cases) {
    d.dist_taken = c.taken;
    EXPECT_EQ(Entry(d, {}).mid(6, c.lines.size()), c.lines) << c.taken;
  }
  // With one reading the slope and horizontal distance share the line at index 6 again, which puts
  // the correction block at index 7. The scale factor is written with six decimals, the lengths
  // and heights with three.
  d.dist_taken = 1;
  d.traverse_dist_correct = 1;
  d.sea_level_distance = 9.8, d.plane_distance = 9.81, d.scale_factor = 0.99995, d.mean_elevation = 12, d.geoid_height = 36.5;
  EXPECT_EQ(Entry(d, {}).mid(7, 4),
            (QStringList{QStringLiteral("----- 距離の補正計算 -----"), QStringLiteral("球面距離：9.800  平面距離：9.810"),
                         QStringLiteral("縮尺係数：0.999950  平均標高：12.000"), QStringLiteral("ジオイド高：36.500")}));
}

TEST_F(Record_Book_Test, StakeOutEntry) {
  Kirokubo_Data d = Data(ModeStake);
  Set(d, {{"txtKikai", "K1"}, {"txtBs", "K2"}, {"txtIH", "1.4"}, {"txtFH", "1.5"}});
  // The stake-out layout takes angles and slope distance as texts from the ts_ fields and prints
  // them unchanged; the horizontal distance is a number and gets three decimals.
  d.ts_horizontal = QStringLiteral("10.2030"), d.ts_vertical = QStringLiteral("90.0000"), d.ts_slope = QStringLiteral("12.345");
  d.horiz_distance = 12.3;
  d.ts_measure_phase = 3;
  const QStringList whole{Title("杭打ち（ＴＳ）"), QStringLiteral("器械点：K1    後視点：K2"), QStringLiteral("器械高：1.4    視準高：1.5"),
                          QStringLiteral("視準点：S1    "), QStringLiteral("メ　モ： "),
                          QStringLiteral("水平角：10.2030    鉛直角：90.0000"), QStringLiteral("斜距離：12.345  水平距離：12.300"),
                          QStringLiteral("Ｘ＝ 1.000  Ｙ＝ 2.000"), QStringLiteral("標高：3.000")};
  EXPECT_EQ(Entry(d, {QStringLiteral("S1"), 1, 2, 3}), whole);
  // At the backsight reading: no point and no height line; the route block
  // needs more than two IPs and a chainage text.
  d.ts_measure_phase = 1;
  d.stake_direction_label = true;
  d.inverse_width = Kirokubo_Inverse_Width{QStringLiteral(" NO.3+5 "), -2.5, 65.25, 10, 20};
  d.ip_count = 2;
  QStringList e = Entry(d, {QStringLiteral("S1"), 1, 2, 3});
  // Two lines fewer than the nine of the full entry. The angle line keeps index 5, now opening
  // with 方向角 instead of 水平角 because stake_direction_label is set.
  EXPECT_EQ(e.size(), 7);
  EXPECT_TRUE(e[5].startsWith(QStringLiteral("方向角：")));
  d.ip_count = 3;
  // With this box ticked, the text in txtIH is written under the caption from Label4, and the
  // instrument height comes from kept_ih instead: 1.45 becomes 1.450. One line turns into two at
  // index 2.
  d.form.values[QStringLiteral("ChkSenkei")] = 1;
  d.form.texts[QStringLiteral("Label4")] = QStringLiteral("左");
  d.kept_ih = 1.45;
  e = Entry(d, {QStringLiteral("S1"), 1, 2, 3});
  EXPECT_EQ(e.mid(2, 2), (QStringList{QStringLiteral("左　　：1.4"), QStringLiteral("器械高：1.450    視準高：1.5")}));
  // The route block closes the entry, hence the count from the end. Its two lengths have two
  // decimals and are right-aligned in ten columns: -2.50 gets five blanks before it.
  EXPECT_EQ(e.mid(e.size() - 5),
            (QStringList{QStringLiteral("----- 路線逆幅 情報 -----"), QStringLiteral("ＮＯ　　： NO.3+5"),
                         QStringLiteral("垂線長　：     -2.50 m"), QStringLiteral("追加距離：     65.25 m"),
                         QStringLiteral("Ｘ＝ 10.000  Ｙ＝ 20.000")}));
  // A number wider than its column is written whole.
  d.inverse_width->foot_chainage = 1234567890.5;
  // e still holds the previous entry, which has the same number of lines, so size() - 2 again
  // points at the chainage. 1234567890.50 takes 13 characters where the column has ten.
  EXPECT_EQ(Entry(d, {}).at(e.size() - 2), QStringLiteral("追加距離：1234567890.50 m"));
}

TEST_F(Record_Book_Test, InverseRadialResectionAndGpsEntries) {
  Kirokubo_Data d = Data(ModeInverseRadial);
  // The blanks around -0.1 must survive: this layout copies that text untrimmed.
  Set(d, {{"txtKikai", "K1"}, {"txtBs", "K2"}, {"txtLvBM", "BM1"}, {"txtLvBs", "1.2"}, {"TxtLVTen", "P"},
          {"TxtLVH1", "10"}, {"TxtLVFs", "1.3"}, {"TxtLVH2", "9.9"}, {"TxtLvDh", " -0.1 "}, {"txtVerti", "30.0000"},
          {"txtdh", "5.000"}});
  EXPECT_EQ(Entry(d, {}), (QStringList{Title("逆トラ（放射）"), QStringLiteral("器械点：K1    後視点：K2"),
                                       QStringLiteral("ＢＭ：BM1    ＢＳ：1.2"), QStringLiteral("視準点：P    標高：10"),
                                       QStringLiteral("ＦＨ：1.3    標高：9.9"), QStringLiteral("比高： -0.1 "),
                                       QStringLiteral("夾角：30.0000    距離：5.000")}));
  d = Data(ModeResectionRadial);
  Set(d, {{"txtKikai", "A"}, {"txtBs", "B"}, {"txtSuihei", "10"}, {"txtVerti", "20"}, {"txtKyori", "30.0000"},
          {"txtdh", "0.002"}, {"txtIH", "1.45 "}});
  const QStringList head{Title("後方交会(放射法)"), QStringLiteral("点Ａ：A    点Ｂ：B"), QStringLiteral("水平P-A：10    水平P-B：20"),
                         QStringLiteral("夾角：30.0000    誤差：0.002"), QStringLiteral("求点：P"),
                         QStringLiteral("Ｘ＝ 1.000  Ｙ＝ 2.000"), QStringLiteral("標高：3.000")};
  EXPECT_EQ(Entry(d, {QStringLiteral("P"), 1, 2, 3}), head);
  // A comma-separated observation record. Counting from 0, the output takes field 3 as target
  // height (1.6), 5 and 6 as the angles and 7 as slope distance. The instrument height comes from
  // txtIH, whose trailing blank is kept and makes five blanks before the next label.
  d.kvt_record2 = QStringLiteral("F,B,,1.6,r9002,90.0000,91.0000,20.000,,,,,");
  EXPECT_EQ(Entry(d, {QStringLiteral("P"), 1, 2, 3}).mid(7),
            (QStringList{QStringLiteral("点Ｂ "), QStringLiteral("水平角：90.0000    鉛直角：91.0000"),
                         QStringLiteral("斜距離：20.000"), QStringLiteral("器械高：1.45     視準高：1.6")}));
  // The heading over the measured values comes with the first record; with the second record
  // alone, above, the block began directly at point B.
  d.kvt_record = QStringLiteral("F,A,,1.5,r9001,0.0000,90.0000,10.000,,,,,");
  EXPECT_EQ(Entry(d, {QStringLiteral("P"), 1, 2, 3}).mid(7, 2),
            (QStringList{QStringLiteral("**************** 測定値 **************** "), QStringLiteral("点Ａ ")}));

  d = Data(ModeGpsMeasure);
  d.memo = QStringLiteral("m");
  d.antenna_height = 2;
  d.gps_quality = 4;
  d.gps_average_times = 10;
  d.gps_dx = 0.0123, d.gps_dy = 0.004, d.gps_dh = 0.0201;
  // The ellipsoidal height is point height plus geoid height: 3 + 36.25 = 39.250.
  d.geoid_at_point = 36.25;
  EXPECT_EQ(Entry(d, {QStringLiteral("G1"), 1, 2, 3}),
            (QStringList{Title("ＧＰＳ座標測定"), QStringLiteral("点名：G1"), QStringLiteral("Ｘ＝ 1.000  Ｙ＝ 2.000"),
                         QStringLiteral("標高：3.000"), QStringLiteral("アンテナ高：2.000"), QStringLiteral("メモ： m"),
                         QStringLiteral("楕円体高：39.250"), QStringLiteral("ジオイド高：36.250"), QStringLiteral("【　RTK FIX　】"),
                         QStringLiteral("観測エポック数：10"), QStringLiteral("較差 dx = 0.012 m"),
                         QStringLiteral("較差 dy = 0.004 m"), QStringLiteral("較差 dh = 0.020 m")}));
  // Without a geoid height both the ellipsoidal and the geoid line disappear, so the quality line
  // moves from index 8 to 6. Quality 4 reads RTK FIX, quality 3 reads 無効.
  d.gps_quality = 3;
  d.geoid_at_point.reset();
  EXPECT_EQ(Entry(d, {}).at(6), QStringLiteral("【　無効　】"));
}

TEST_F(Record_Book_Test, FieldBookEntriesShareOneTitlePerCommand) {
  Kirokubo_Data d = Data(ModeFieldBook);
  Set(d, {{"txtKikai", "K1"}, {"txtIH", "1.4"}, {"txtFH", "1.5"}});
  // No angle or distance texts are set yet, and the entry shows 0.0000, 90.0000 and 0.000. The
  // blank before BS is kept, unlike in the radial layout.
  Write_Kirokubo_Entry(d, {QStringLiteral(" BS"), 0, 0, 0});
  Set(d, {{"txtSuihei", "12.3040"}, {"txtVerti", "88.0000"}, {"txtKyori", "15.000"}});
  Write_Kirokubo_Entry(d, {QStringLiteral("P1"), 0, 0, 0});
  // The title carries the date, and the time stands on the instrument line of each sight, so a
  // later sight needs no title to show when it was taken.
  EXPECT_EQ(Book(), (QStringList{QStringLiteral("野帳観測・入力    ") + Date, QStringLiteral("器械点：K1  ") + Time,
                                 QStringLiteral("器械高：1.4"), QStringLiteral("視準点： BS    視準高：1.5"), QStringLiteral("メ　モ： "),
                                 QStringLiteral("水平角：0.0000    鉛直角：90.0000"), QStringLiteral("斜距離：0.000"), Closing,
                                 QStringLiteral("器械点：K1  ") + Time, QStringLiteral("器械高：1.4"),
                                 QStringLiteral("視準点：P1    視準高：1.5"), QStringLiteral("メ　モ： "),
                                 QStringLiteral("水平角：12.3040    鉛直角：88.0000"), QStringLiteral("斜距離：15.000"), Closing}));
  // The counter stops at 255: a run of 300 sights never writes a second title.
  for (int i = 0; i < 300; ++i) Write_Kirokubo_Entry(d, {QStringLiteral("P"), 0, 0, 0});
  // The two sights above and these 300 make 302 calls, so a counter that wrapped round to zero
  // would have started a new title on the way.
  EXPECT_EQ(KirokuboCallCount, 255);
  EXPECT_EQ(Book().filter(QStringLiteral("野帳観測・入力")).size(), 1);
}

TEST_F(Record_Book_Test, BatterAndBoundaryEntries) {
  Kirokubo_Data d = Data(ModeBatter);
  // Many captions in this entry are read from the form's labels, so the test supplies them
  // together with the values.
  Set(d, {{"txtKikai", "K1"}, {"txtBs", "K2"}, {"txtIH", "1.4"}, {"txtFH", "1.5"}, {"txtSuihei", "A"}, {"txtVerti", "B"},
          {"lblGH", "左右"}, {"TxtGRL", "0.10"}, {"lblGmae", "前後"}, {"TxtGBF", "0.20"}, {"lblGsita", "上下"},
          {"TxtGUD", "0.30"}, {"Label5", "計画"}, {"txtTen", "5.0"}, {"Label9", "法長"}, {"TxtLVTen", "1.1"},
          {"txtdh", "2.2"}, {"lblGhh", "比高"}, {"TxtGH", "0.5"}});
  d.ts_horizontal = QStringLiteral("1.0000"), d.ts_vertical = QStringLiteral("90.0000"), d.ts_slope = QStringLiteral("3.000");
  EXPECT_EQ(Entry(d, {QStringLiteral("T"), 1, 2, 3}),
            (QStringList{Title("丁張設置"), QStringLiteral("器械点：K1    後視点：K2"), QStringLiteral("器械高：1.4"),
                         QStringLiteral("点Ａ：A    点Ｂ：B"), QStringLiteral("視準点：T    視準高：1.5"),
                         QStringLiteral("水平角：1.0000    鉛直角：90.0000"), QStringLiteral("斜距離：3.000"),
                         QStringLiteral("Ｘ＝ 1.000  Ｙ＝ 2.000"), QStringLiteral("標高　：3.000"), QStringLiteral("メ　モ： "),
                         QStringLiteral("左右　：0.10  前後　：0.20"), QStringLiteral("上下　：0.30"), QStringLiteral("計画　 ：5.0"),
                         QStringLiteral("水AP　：1.1　　法長　：2.2"), QStringLiteral("比高　：0.5")}));
  // With RTK one antenna line replaces the point and instrument height lines, and two more lines
  // are gone before the 水AP line, which therefore moves from index 13 to 10.
  d.batter_use_rtk = 1;
  // Label9 captions the value in txtdh. While it read 法長, txtdh (2.2) was the slope length; now
  // that it reads 水AP, the same 2.2 is printed under 水AP and 1.1 becomes the slope length.
  d.form.texts[QStringLiteral("Label9")] = QStringLiteral("水AP");
  const QStringList rtk = Entry(d, {QStringLiteral("T"), 1, 2, 3});
  EXPECT_EQ(rtk[1], QStringLiteral("アンテナ高：1.4"));
  EXPECT_EQ(rtk[3], QStringLiteral("視準点：T"));
  EXPECT_EQ(rtk[10], QStringLiteral("水AP　：2.2　　法長　：1.1"));

  d = Data(ModeBoundary);
  // Flat ground divides the distance by 2000, mountain ground by 1000, and the result is cut to
  // millimetres, not rounded: 31.2 / 2000 = 0.0156 gives 0.015. At 20 the fixed tolerances of 10
  // mm and 20 mm apply.
  const struct { const char* s; Byte terrain; const char* tolerance; } cases[] = {
      {"20", 0, "0.010,平地  10mm"}, {"20", 1, "0.020,山地  20mm"}, {"30.0", 0, "0.015,平地  S/2000"},
      {"31.2", 0, "0.015,平地  S/2000"}, {"31.2", 1, "0.031,山地  S/1000"}};
  for (const auto& c : cases) {
    Set(d, {{"txtKikai", "A"}, {"txtBs", "B"}, {"txtSuihei", c.s}, {"txtKyori", "0.002"}, {"txtTen", "OK"}});
    d.boundary_terrain = c.terrain;
    EXPECT_EQ(Entry(d, {}), (QStringList{Title("境界点間測量"), QStringLiteral("測点： A ～ B"),
                                         QString::fromUtf8(c.s) + QStringLiteral(",0.002,OK,") + QString::fromUtf8(c.tolerance) + QStringLiteral(","),
                                         QStringLiteral("メ　モ： ")}))
        << c.s;
  }
  // The correction block goes between the title and the point line, six lines at index 1 to 6. Its
  // figures are zero because the test sets none; what counts is the layout.
  d.boundary_dist_correct = 1;
  d.obs_slope = 10, d.obs2_slope = 12;
  d.obs_horizontal = QStringLiteral("0.0000"), d.obs_vertical = QStringLiteral("90.0000");
  d.obs2_horizontal = QStringLiteral("30.0000"), d.obs2_vertical = QStringLiteral("91.0000");
  d.cur_h = 5, d.height_from_a = -0.25;
  // In this entry both boxes act as target heights: txtIH goes with the first sight and txtFH with
  // the second.
  Set(d, {{"txtIH", "1.5"}, {"txtFH", "1.6"}});
  const QStringList e = Entry(d, {});
  EXPECT_EQ(e.mid(1, 6), (QStringList{QStringLiteral("----- 距離の補正計算 -----"), QStringLiteral("  水平距離：0.000"),
                                      QStringLiteral("  球面距離：0.000  平面距離：0.000"), QStringLiteral("縮尺係数：0.000000  平均標高：0.000"),
                                      QStringLiteral("ジオイド高：0.000"), QString(26, QLatin1Char('-'))}));
  EXPECT_EQ(e.mid(9), (QStringList{QStringLiteral("水平角：0.0000　鉛直角：90.0000"), QStringLiteral("斜距離：10.000　視準高：1.5"),
                                   QString(), QStringLiteral("水平角：30.0000　鉛直角：91.0000"), QStringLiteral("斜距離：12.000　視準高：1.6"),
                                   QString(), QStringLiteral("距離：0.002　標高：5.000　比高：-0.250"), QStringLiteral("メ　モ： ")}));
}

TEST_F(Record_Book_Test, CalculationEntries) {
  // Extension offset: the left offset wins; with none the "距離" kind adds the height line.
  Kirokubo_Data d = Data(ModeExtensionOffset);
  Set(d, {{"CobTSSet", "距離"}, {"txtKikai", "A"}, {"txtBs", "B"}, {"txtSuihei", "5"}, {"txtIH", "1.2"}, {"txtFH", "0.8"},
          {"txtKyori", " 0.5"}});
  // Turns up in the title as the base point, A基点.
  d.form.values[QStringLiteral("CheckTrv")] = 1;
  EXPECT_EQ(Entry(d, {QStringLiteral("P"), 1, 2, 3}),
            (QStringList{Title("延長点オフセット計算（ 距離 A基点 ）"), QStringLiteral("点Ａ：A    点Ｂ：B"),
                         QStringLiteral("距離：5     左：1.2"), QStringLiteral("求点：P"), QStringLiteral("Ｘ＝ 1.000  Ｙ＝ 2.000")}));
  // Zero as text counts as no left offset, and an empty right box as no right one. The height line
  // then ends the entry, with the leading blank of txtKyori kept.
  Set(d, {{"txtIH", "0"}, {"txtFH", ""}});
  EXPECT_EQ(Entry(d, {QStringLiteral("P"), 1, 2, 3}).last(), QStringLiteral("比高　： 0.5　　標高　：3.000"));
  // Intersection: a kind none of the rows names writes the closing line alone.
  d = Data(ModeIntersection);
  Set(d, {{"CobTSSet", "?"}});
  EXPECT_EQ(Entry(d, {}), QStringList());
  Set(d, {{"CobTSSet", "４点"}, {"txtKikai", "A"}, {"txtBs", "B"}, {"txtSuihei", "C"}, {"txtVerti", "D"}, {"txtIH", "0"}, {"txtFH", "1"}});
  EXPECT_EQ(Entry(d, {QStringLiteral("P"), 1, 2, 3}),
            (QStringList{Title("４点交点計算"), QStringLiteral("点Ａ：A    点Ｂ：B"), QStringLiteral("シフト：0"),
                         QStringLiteral("点Ｃ：C    点Ｄ：D"), QStringLiteral("シフト：1"), QStringLiteral("求点：P"),
                         QStringLiteral("Ｘ＝ 1.000  Ｙ＝ 2.000    ")}));
  // Point records carry 6 decimals; without a geoid no ellipsoidal height.
  d = Data(ModeRenameDelete);
  d.memo = QStringLiteral("m");
  EXPECT_EQ(Entry(d, {QStringLiteral(" P "), 1.5, 2, 3}),
            (QStringList{Title("座標点名変更・削除"), QStringLiteral("点名：P    メ　モ： m"),
                         QStringLiteral("Ｘ＝ 1.500000    Ｙ＝ 2.000000"), QStringLiteral("標高：3.000000")}));
  // Grid columns: right-aligned in 9 / 8 / 9 after 4 blanks; a short value
  // keeps only its 4 blanks; a value too long is written whole.
  d = Data(ModeJyudanCurve);
  // Row 0 and column 0 are left out of the book. The last row has an empty first value, so it
  // gives no line although its second column holds 9.
  d.form.grid = {{}, {QString(), QStringLiteral("0.000"), QStringLiteral("1.5"), QStringLiteral("12.34567")},
                 {QString(), QStringLiteral("123"), QStringLiteral("1234567890"), QStringLiteral("100.000")},
                 {QString(), QString(), QStringLiteral("9")}};
  EXPECT_EQ(Entry(d, {}).mid(5), (QStringList{QStringLiteral("    0.000     1.5  12.34567"),
                                              QStringLiteral("    123 1234567890   100.000")}));
  // Helmert: title block once; a name longer than 20 characters is cut there.
  std::vector<QString> names{QString(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), QStringLiteral("T1")};
  d = Data(ModeHelmert);
  // The entry holds a pointer, so names has to outlive the writes below. Grid columns 3 and 4 hold
  // indices into it: 1 is the long name, 2 is T1.
  d.point_names = &names;
  d.helmert_pair_count = 2;
  d.helmert_scale = 1.0000123;
  // The rotation is held in radians and printed as degrees with minutes and seconds behind the
  // point: 0.5 degrees is 30 minutes, so 0.3000.
  d.helmert_rotation = 0.5 * 3.14159265358979 / 180;  // 0.5 degrees
  // Index 99999 lies outside names; the source name becomes 20 blanks, and T1 still lands in its
  // column. The row with an empty source index gives no line.
  d.form.grid = {{}, {QString(), QString(), QString(), QStringLiteral("1"), QStringLiteral("2")},
                 {QString(), QString(), QString(), QStringLiteral("99999"), QStringLiteral("2")},
                 {QString(), QString(), QString(), QString(), QStringLiteral("2")}};
  // The transformed point is read from cur_x and cur_y; the zeros passed in the calls do not
  // appear in the book.
  d.cur_x = 1, d.cur_y = 2;
  QFile::remove(GenbaFolder + QStringLiteral("site.txt"));
  Write_Kirokubo_Entry(d, {QStringLiteral("N1"), 0, 0, 0});
  Write_Kirokubo_Entry(d, {QStringLiteral("N2"), 0, 0, 0});
  EXPECT_EQ(Book().mid(0, 8), (QStringList{Title("座標変換 ２点"), QStringLiteral("距離比率        = 1.000012"),
                                           QStringLiteral("回転角          = 0.3000"), Closing,
                                           QStringLiteral("変換元　　　　　　  変換先"),
                                           QStringLiteral("ABCDEFGHIJKLMNOPQRSTT1"), Sp(20) + QStringLiteral("T1"), Closing}));
  EXPECT_EQ(Book().mid(8), (QStringList{QStringLiteral("座標点：N1"), QStringLiteral("Ｘ＝ 1.000  Ｙ＝ 2.000    "), Closing,
                                        QStringLiteral("座標点：N2"), QStringLiteral("Ｘ＝ 1.000  Ｙ＝ 2.000    "), Closing}));
}

TEST_F(Record_Book_Test, CountedCommands) {
  // Parallel shift: of each pair only the first call writes, holding both ends.
  Kirokubo_Data d = Data(ModeParallelLine);
  Set(d, {{"txtKikai", "A"}, {"txtBs", "B"}, {"txtKyori", "A'"}, {"txtTen", "B'"}});
  d.cur_x = 1, d.cur_y = 2, d.cur2_x = 3, d.cur2_y = 4;
  // Calls one and three write, call two is silent, so three calls leave two complete entries, each
  // with its title.
  for (int i = 0; i < 3; ++i) Write_Kirokubo_Entry(d, {});
  const QStringList shift{Title("直線の平行移動計算"), QStringLiteral("点Ａ：A    点Ｂ：B"), QStringLiteral("求点：A'"),
                          QStringLiteral("Ｘ＝ 1.000  Ｙ＝ 2.000    "), QStringLiteral("求点：B'"),
                          QStringLiteral("Ｘ＝ 3.000  Ｙ＝ 4.000    "), Closing};
  EXPECT_EQ(Book(), shift + shift);
  // Corner cut: A with the title block, B in an entry of its own.
  QFile::remove(GenbaFolder + QStringLiteral("site.txt"));
  d = Data(ModeCornerCut);
  // The three calls above have moved the counter on; without this reset the first corner point
  // would not be taken as the start of the command.
  KirokuboCallCount = 0;
  Write_Kirokubo_Entry(d, {QStringLiteral("CA"), 1, 2, 0});
  Write_Kirokubo_Entry(d, {QStringLiteral("CB"), 3, 4, 0});
  KirokuboCallCount = 0;
  const QStringList book = Book();
  // Seven lines for the entry with the title block and three for the second point. Stopping here
  // keeps the indexing below within the list.
  ASSERT_EQ(book.size(), 10);
  EXPECT_EQ(book[4], QStringLiteral("求点Ａ：CA"));
  EXPECT_EQ(book.mid(7), (QStringList{QStringLiteral("求点Ｂ：CB"), QStringLiteral("Ｘ＝ 3.000  Ｙ＝ 4.000"), Closing}));
}

TEST_F(Record_Book_Test, ScreenEntryReadsTheFormAndCopiesTheLatestReading) {
  Recording_Screen screen;
  screen.C(u"txtKikai").text = QStringLiteral("K1");
  screen.C(u"txtBs").text = QStringLiteral("K2");
  LatestHorizontalText = QStringLiteral("12.3456");
  LatestVerticalText = QStringLiteral("90.1234");
  // Emptied so that the check after the call proves the reading was copied from
  // LatestHorizontalText and is not left over from an earlier test.
  ObsHorizontalText.clear();
  DistReadingsTaken = 0;
  ObsSlopeDist = 5;
  KeptStationIndex = 0;
  PointH[0] = 1;
  WorkMode = ModeRadial;
  Write_Kirokubo(screen, QStringLiteral("P1"), 1, 2, 3);
  EXPECT_EQ(ObsHorizontalText, QStringLiteral("12.3456"));
  const QStringList book = Book();
  ASSERT_GE(book.size(), 7);
  EXPECT_EQ(book[1], QStringLiteral("器械点：K1    後視点：K2"));
  EXPECT_EQ(book[5], QStringLiteral("水平角：12.3456    鉛直角：90.1234"));
  // The station entry and an instrument note restore the work mode.
  StationIndex = 0;
  PointName[0] = QStringLiteral("K1");
  // Both calls work under a mode of their own, so WorkMode has to be put back for the command
  // still running on the screen.
  Write_Kirokubo_Station(screen);
  Write_Kirokubo_Note(screen, ModeNoteSrx, QStringLiteral("反射シート"));
  EXPECT_EQ(WorkMode, ModeRadial);
  const QStringList all = Book();
  EXPECT_EQ(all.mid(all.size() - 7),
            (QStringList{QStringLiteral("器械点　標高逆算"), QStringLiteral("器械点：K1"), QStringLiteral("標高：1.000000"), Closing,
                         Title("ＳＲＸターゲット"), QStringLiteral("反射シート"), Closing}));
}

TEST_F(Record_Book_Test, TrackingAndOneManModelsTakeTheLatestDistance) {
  Recording_Screen screen;
  WorkMode = ModeRadial;
  // Given as text, and converted to a number when it replaces ObsSlopeDist. The 5 in the table
  // means that the earlier value stayed.
  LatestSlopeDistText = QStringLiteral("12.345");
  struct {
    Byte model, track_mode, readings;
    Double slope;
  } cases[] = {
      {17, 2, 3, 12.345},  // the motorised non-prism model while it tracks
      {17, 1, 3, 5},       // ... not tracking
      {16, 2, 3, 5},       // the same family without the tracking choice
      {15, 0, 1, 12.345},  // the one-man instrument, one reading a sight
      {15, 0, 2, 5},
  };
  for (const auto& c : cases) {
    TsModel = c.model;
    TsTrackMode = c.track_mode;
    DistReadingCount = c.readings;
    // Set again in each round, because a round that takes the latest distance overwrites it with
    // 12.345.
    ObsSlopeDist = 5;
    Write_Kirokubo(screen, QStringLiteral("P1"), 1, 2, 3);
    EXPECT_DOUBLE_EQ(ObsSlopeDist, c.slope) << int(c.model) << " " << int(c.track_mode);
  }
  // The fixture does not reset these globals, so they are cleared here for the tests that follow.
  TsModel = 0;
  TsTrackMode = 0;
  DistReadingCount = 0;
}

TEST_F(Record_Book_Test, FileSwitchesAndKinds) {
  // Off: no file, the name kept.
  SaveKirokubo = 0;
  // Nothing may be touched while saving is off: no file appears, and the marker from SetUp is
  // still in KirokuboFile.
  Write_Kirokubo_Entry(Data(ModeRadial), {});
  EXPECT_FALSE(QFile::exists(GenbaFolder + QStringLiteral("site.txt")));
  EXPECT_EQ(KirokuboFile, QStringLiteral("before"));
  SaveKirokubo = 1;
  // A mode without a layout: the closing line alone.
  Write_Kirokubo_Entry(Data(ModeLineEdit), {});
  EXPECT_EQ(Book(), QStringList{Closing});
  // The kind-996 text ends with CR LF: an empty line before the closing line.
  Write_Kirokubo_Entry(Data(ModeNoteGpt800), {QStringLiteral("プリズム\r\n"), 0, 0, 0});
  Write_Kirokubo_Entry(Data(ModeNoteStation), {QStringLiteral(" K1 "), 1, 2, 12.3456789});
  EXPECT_EQ(Book().mid(1), (QStringList{Title("Lica ターゲット"), QStringLiteral("プリズム"), QString(), Closing,
                                        QStringLiteral("器械点　標高逆算"), QStringLiteral("器械点：K1"),
                                        QStringLiteral("標高：12.345679"), Closing}));
  // Per day: the date word, on another day another file.
  KirokuboByDate = 1;
  Write_Kirokubo_Entry(Data(ModeLineEdit), {});
  // The file name follows the clock, not the date inside the entry: Data() keeps 2022/02/03, yet
  // the write after the clock change below goes to 22_02_04_.txt.
  EXPECT_EQ(KirokuboFile, QStringLiteral("22_02_03_.txt"));
  clock_.Set_Wall(QDateTime(QDate(2022, 2, 4), QTime(8, 0, 0)));  // 08:16:40
  Write_Kirokubo_Entry(Data(ModeLineEdit), {});
  EXPECT_EQ(Book(QStringLiteral("22_02_03_.txt")), QStringList{Closing});
  EXPECT_EQ(Book(QStringLiteral("22_02_04_.txt")), QStringList{Closing});
}

TEST_F(Record_Book_Test, WriteFailureIsReportedOnceAndNothingIsWritten) {
  // The writer does not create a missing folder, which makes this a simple way to have the open
  // fail.
  GenbaFolder = dir_.path() + QStringLiteral("/missing/");
  Write_Kirokubo_Entry(Data(ModeLineEdit), {});
  Write_Kirokubo_Entry(Data(ModeLineEdit), {});
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("記録簿を書き込めません。") + GenbaFolder + QStringLiteral("site.txt")});
}

// Each book's failure is told once: another site's book, the next day's
// book and a book that failed again after it could be written are each told.
TEST_F(Record_Book_Test, EachBookThatCannotBeWrittenIsToldOnce) {
  const QString a = dir_.path() + QStringLiteral("/a/"), b = dir_.path() + QStringLiteral("/b/");
  const QString cannot = QStringLiteral("記録簿を書き込めません。");
  // Uses a mode without a layout, so an entry is just the closing line and the test is about the
  // file alone.
  const auto write_in = [&](const QString& folder) {
    GenbaFolder = folder;
    Write_Kirokubo_Entry(Data(ModeLineEdit), {});
  };
  write_in(a);
  write_in(a);
  write_in(b);
  // With the folder in place the write succeeds, and that clears the earlier report: once the
  // folder is removed again, the same path is told a second time.
  ASSERT_TRUE(QDir().mkpath(a));
  write_in(a);
  ASSERT_TRUE(QDir(a).removeRecursively());
  write_in(a);
  KirokuboByDate = 1;
  write_in(b);
  clock_.Set_Wall(QDateTime(QDate(2022, 2, 4), QTime(8, 0, 0)));
  write_in(b);
  write_in(b);
  // Eight writes: one succeeds, two repeat a failure already told (the second to a, the last to
  // b), and the other five give these messages in order.
  EXPECT_EQ(messages_.Texts(), (QStringList{cannot + a + "site.txt", cannot + b + "site.txt", cannot + a + "site.txt",
                                            cannot + b + "22_02_03_.txt", cannot + b + "22_02_04_.txt"}));
}

// "<site>.txt" a link to a file outside the site (or to one not there): the
// record book appends nothing to it, creates nothing, and says which file.
TEST_F(Record_Book_Test, ARecordBookThatIsALinkIsNotAppendedTo) {
  const Outside_Folder outside(dir_.path() + QStringLiteral("/outside/"));
  const QString book = GenbaFolder + QStringLiteral("site.txt");
  Kirokubo_Data d = Data(ModeFieldBook);
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling);
    // Takes away the link of the previous round, not its target, so that the next one can be made
    // under the same name.
    QFile::remove(book);
    ASSERT_TRUE(dangling ? outside.Link_Nowhere(book) : outside.Link_File(book));
    // Taken after the link is made, so a difference can come from the write alone. In the dangling
    // round it also shows that no target file was created.
    const auto before = outside.Snapshot();
    messages_.boxes.clear();
    Write_Kirokubo_Entry(d, {QStringLiteral("P1"), 0, 0, 0});
    EXPECT_EQ(outside.Snapshot(), before);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    // The refusal gives the bare file name, whereas the message for a failed write gives the full
    // path.
    EXPECT_EQ(messages_.boxes[0].text, Refused_Site_Files_Message + QStringLiteral("site.txt"));
  }
}

}  // namespace
}  // namespace brolvex::test
