/*
 * Turns the observation file into the printed field book and the .kek data records, gathered as
 * lines in memory and saved at the end. Make_Kansoku_Syubo reads the file and hands it to
 * Compose_Field_Book, which walks the groups in order and gives those with sights to
 * Make_Tankai_Syubo for single observation or to Make_Tuikai_Syubo for sets. A block carries its
 * book text and its data records side by side. Records too short to read travel along with their
 * place, so that their remarks appear in both outputs.
 */
#include "books/Field_Book.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "books/Kek_File.h"
#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/State.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"

#include <QFile>
#include <QFileInfo>

namespace brolvex {
namespace {

// Gives exactly n characters: L("AB", 4) is AB and two blanks. Text that is too long loses its end
// here and its start in R, which some distance columns rely on.
QString L(const QString& x, int n) { return (x + QString(n, QLatin1Char(' '))).left(n); }
QString R(const QString& x, int n) { return (QString(n, QLatin1Char(' ')) + x).right(n); }
QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }
QString Dash(const QString& x) { return Format_Dms_Dashed(x); }
QString Fmt(Double x, int n) { return Format_Decimals(x, n); }

using Placed_Short_Records = std::vector<std::pair<size_t, Kvt_Short_Record>>;

// The remark line and record put into both books where a record of the
// observation file was too short to read, so that the book shows the gap.
void Add_Short_Record_Remark(const Kvt_Short_Record& r, Field_Book_Block& out) {
  out.text << QStringLiteral("※ ") + Short_Record_Text(r) + QStringLiteral("：項目が足りないため読み飛ばしました。");
  out.kek << Kek_Remark_Record(r.line, r.kind, r.point);
}

// The remarks of the records that stood before sight `place` (all that are
// left when `place` is past the last sight).
void Add_Remarks_At(const Placed_Short_Records& records, size_t place, bool last, Field_Book_Block& out) {
  for (const auto& [at, r] : records)
    if (at == place || (last && at > place)) Add_Short_Record_Remark(r, out);
}

}  // namespace

void Get_Weather_Wind_Text(const QString& weather_code, const QString& wind_code, QString& weather, QString& wind) {
  static const QStringList Weathers{QStringLiteral("晴れ"), QStringLiteral("曇り"), QStringLiteral("雨・小雨"),
                                    QStringLiteral("雪")};
  static const QStringList Winds{QStringLiteral("無風"), QStringLiteral("軟風"), QStringLiteral("和風"),
                                 QStringLiteral("疾風"), QStringLiteral("強風")};
  // Codes count from 1, so 2 gives 曇り; a code that is no number or lies outside the list gives an
  // empty text, and the header shows nothing there.
  auto pick = [](const QStringList& names, const QString& code) {
    bool ok = false;
    const int i = code.trimmed().toInt(&ok);
    return ok && i >= 1 && i <= names.size() ? names[i - 1] : QString();
  };
  weather = pick(Weathers, weather_code);
  wind = pick(Winds, wind_code);
}

QStringList Write_Syubo_Header(bool is_set, const Kvt_Group& g) {
  const Kvt_Header& b = g.header;
  const Kvt_Station& d = g.station;
  auto c = [&](int i) { return g.conditions.value(i); };
  QString weather, wind;
  Get_Weather_Wind_Text(c(1), c(2), weather, wind);
  QStringList t;
  t << QString();
  // The two full-width characters take four columns, so 29 blanks after them put the title where
  // the 33 blanks put it otherwise.
  t << (g.e_value == 1 ? QStringLiteral("再測") + Blanks(29) : Blanks(33)) + QStringLiteral("観　測　手　簿");
  t << QStringLiteral(" ");
  t << QStringLiteral("測点：") + L(d.name, 16) + QStringLiteral("　（　　　 　　　　）") + Blanks(23) +
           QStringLiteral("観測年月日　") + b.date;
  t << Blanks(66) + QStringLiteral("天候　") + weather.trimmed() + QStringLiteral("　風　") + wind;
  t << QStringLiteral("偏　　心 　B=P=C") + Blanks(50) + QStringLiteral("観測者　") + b.observer;
  t << QStringLiteral("測 器 名 　") + L(b.instrument, 16) + QStringLiteral("      器械番号　 ") + L(b.number, 10);
  t << QStringLiteral("器 械 高 　") + L(d.instrument_height + QStringLiteral(" m"), 16) +
           QStringLiteral("      器械定数　");
  t << QStringLiteral("気 　 温 　") + L(c(3) + QStringLiteral(" ℃"), 10) + QStringLiteral("           気 　 圧   ") +
           L(c(4) + QStringLiteral(" hPa"), 10) + QStringLiteral("            気象補正　") + c(5) +
           QStringLiteral(" ppm");
  t << QStringLiteral("開始時刻 　") + L(d.start, 16) + QStringLiteral("      終了時刻　 ") + d.end;
  t << QStringLiteral(" ");
  if (!is_set) {
    t << QStringLiteral("番号　視　準　点　　　水　平　角 　　結　果　鉛　直　角　斜距離平均　(1)　(2)  (3)  (4)  "
                        "較差  水平距離　 目標高　　メモ");
  } else {
    t << QStringLiteral("目　 望　番　　視　準　点　　　　水　　平　　角         倍　  較 　倍   観")
      << QStringLiteral("　　 遠　　　　　　　　　　　　　　　　　　　　 　　　　           角   測")
      << QStringLiteral("盛　 鏡　号　　名称・番号　　　 観測角　　　　結　果　　角    差   差   差  　平均値")
      << QStringLiteral("　　　　　　　　　　　　　　(°　′　″)　(°　′　″)　　　          　 　(°　′　″)　");
  }
  t << QStringLiteral(" ");
  return t;
}

// Each sight gives one text line, and a data record with its direction reduced to the first sight.
// A continuation leaves out the kind and station records and the first sight's record, since it
// adds to the records of the set before it; the printed text stays complete.
Field_Book_Block Make_Tankai_Syubo(const Kvt_Group& g, bool continuation) {
  Field_Book_Block out;
  out.text = Write_Syubo_Header(false, g);
  if (!continuation) {
    out.kek << Kek_Kind_Record(false) << Kek_Station_Record(g.station.name, g.station.instrument_height);
  }
  const Double first = g.sights.empty() ? 0 : Convert_Dms_To_Rad(Parse_Double(g.sights.front().horizontal));
  for (size_t k = 0; k < g.sights.size(); ++k) {
    Add_Remarks_At(g.short_records, k, false, out);
    const Kvt_Sight& f = g.sights[k];
    // The blanks added first keep the column three wide when the sequence ends early: ab7 gives 7
    // and two blanks.
    const QString number = (f.sequence + QStringLiteral("   ")).mid(2, 3);
    QString direction, h;
    if (k == 0) {
      direction = QStringLiteral("  ") + Dash(f.horizontal) + QStringLiteral("     0-00-00   ");
      h = QStringLiteral("0.0000");
    } else {
      // With the first sight at 350° and this one at 10° the difference is -340°, which
      // Normalize_Angle brings to 20°. Rounding is done on the angle itself, because rounding a
      // figure in degrees, minutes and seconds could yield 60 seconds.
      const Double reduced = Convert_To_Dms(
          0, Round_Angle_Unit(Normalize_Angle(Convert_Dms_To_Rad(Parse_Double(f.horizontal)) - first), 1));
      h = Fmt(reduced, 4);
      direction = QStringLiteral("  ") + Dash(f.horizontal) + QStringLiteral("   ") + Dash(h) + QStringLiteral("   ");
    }
    // 47 is the full width of the distance columns, 10 + 24 + 4 + 1 + 8, so target height and memo
    // stay aligned for a sight without distances. The first reading decides: when it is zero, the
    // others are not looked at.
    QString distance_part = Blanks(47), distance;
    if (Parse_Double(f.distances[0]) != 0) {
      QString columns;
      int n = 0;
      Double sum = 0, largest = 0, smallest = 0;
      for (const QString& text : f.distances) {
        const Double reading = Parse_Double(text);
        // Zero means no reading: its column stays blank and it does not enter the mean. As the
        // first reading is not zero here, n is at least 1 at the division.
        if (reading == 0) {
          columns += Blanks(6);
          continue;
        }
        // Four characters hold just the decimals of a longer reading: 123.456 prints as .456, the
        // whole metres being shown in the mean.
        columns += QStringLiteral("  ") + R(Fmt(reading, 3), 4);
        largest = n == 0 ? reading : std::max(largest, reading);
        smallest = n == 0 ? reading : std::min(smallest, reading);
        sum += reading;
        ++n;
      }
      const Double mean = sum / n;
      // The vertical angle is counted from the zenith, so its sine gives the horizontal part:
      // 10.000 at 60° gives 8.660. The mean is rounded first so that the result follows from the
      // printed figure, and fabs covers angles beyond 180°, where the sine is negative.
      const Double horizontal =
          std::fabs(std::sin(Convert_Dms_To_Rad(Parse_Double(f.vertical))) * Round_Decimals(mean, 3));
      // The spread needs two readings and is in millimetres: 12.345 and 12.347 print 2.
      distance_part = QStringLiteral("  ") + R(Fmt(mean, 3), 8) + columns +
                      (n >= 2 ? R(Fmt((largest - smallest) * 1000, 0), 3) + QLatin1Char(' ') : Blanks(4)) +
                      QLatin1Char(' ') + R(Fmt(horizontal, 3), 8);
      distance = Fmt(Round_Decimals(mean, 3), 3);
    }
    out.text << number + QLatin1Char(' ') + L(f.target, 16) + direction + Dash(f.vertical) + distance_part +
                    QStringLiteral("     ") + Fmt(Parse_Double(f.target_height), 3) + QStringLiteral("  ") + f.memo;
    if (k > 0 || !continuation)
      out.kek << Kek_Sight_Record(f.target, f.memo, f.target_height, h, f.vertical, distance);
  }
  Add_Remarks_At(g.short_records, g.sights.size(), true, out);
  out.text << QString() << QString() << QString();
  return out;
}

// Adds nothing to the block when the count or the sequence of the sights does not fit the pattern,
// so just the caller's header and remarks remain. Otherwise it prints a horizontal table, a
// vertical one and the results from the values of Reduce_Sets, and the results alone go to the
// data records.
bool Calc_Tuikai_Syubo(const Kvt_Group& g, Set_Block& out) {
  const Set_Reduction r = Reduce_Sets(g.station.pattern, g.sights);
  if (!r.count_ok || !r.sequence_ok) return false;
  const int nH = r.pattern.horizontal, nT = r.pattern.targets, n = static_cast<int>(g.sights.size());
  auto name_of = [&](int k) { return g.sights[k].target; };
  auto number_of = [&](int k) { return (g.sights[k].sequence + QStringLiteral("   ")).mid(2, 3); };
  auto mean_of = [&](int target) { return r.targets[target - 1].mean_direction; };

  // Horizontal table.
  QString shown = g.sights[0].sequence.left(1);
  out.text << QStringLiteral("0°  ") + shown + QStringLiteral("  ") + number_of(0) + QStringLiteral("   ") +
                  L(name_of(0), 16) + Dash(g.sights[0].horizontal) + QStringLiteral("   　  0-00-00 ") +
                  QStringLiteral("       　                0-00-00 ");
  for (int k = 1; k < n; ++k) {
    QString label = Blanks(5);
    // A set is 2 * nT sights, nT on each face. With 3 targets the second set begins at k = 6 and
    // the third at k = 12. The labels follow from the number of sets, not from the circle
    // readings: 0° and 90° for two, 0°, 60° and 120° for three.
    if (k == 2 * nT && nH >= 2) label = nH == 2 ? QStringLiteral("90° ") : QStringLiteral("60° ");
    if (k == 4 * nT && nH >= 3) label = QStringLiteral("120°");
    if (label != Blanks(5)) {
      out.text << QStringLiteral(" ");
      shown.clear();
    }
    const QString face = g.sights[k].sequence.left(1);
    QString line = label + (face != shown ? face : QStringLiteral(" ")) + QStringLiteral("  ") + number_of(k) +
                   QStringLiteral("   ") + L(name_of(k), 16) + Dash(g.sights[k].horizontal) + QStringLiteral("  　 ") +
                   Dash(Fmt(Convert_To_Dms(0, Round_Angle_Unit(Normalize_Angle(Convert_Dms_To_Rad(r.sights[k].reduced)), 1)), 4)) +
                   QStringLiteral("   ");
    shown = face;
    const Set_Sight_Values& s = r.sights[k];
    if (s.has_set) {
      const QString difference = s.face_difference == 0 ? QStringLiteral("±  0")
                                 : s.face_difference < 0 ? QStringLiteral("－") + R(QString::number(-s.face_difference), 3)
                                                         : QStringLiteral("＋") + R(QString::number(s.face_difference), 3);
      line += R(QString::number(s.double_angle), 3) + difference + QStringLiteral("  ");
      // The spreads and the mean belong to a target, not to a sight, so they are printed once, in
      // the first nT rows. A spread compares sets and is left blank when there is one set.
      const bool first_half = k < nT;
      const Set_Target_Values& t = r.targets[s.target - 1];
      line += first_half && nH >= 2 ? R(QString::number(t.double_angle_spread), 3) + QStringLiteral("  ") +
                                          R(QString::number(t.difference_spread), 3)
                                    : Blanks(8);
      if (first_half) line += QStringLiteral("  ") + R(Dash(Fmt(mean_of(s.target), 4)), 10);
    }
    out.text << line;
  }
  for (const int k : r.stray_sights)
    out.text << QStringLiteral("    目標番号 ") + number_of(k).trimmed() + QStringLiteral(" の視準 ") + name_of(k) +
                    QStringLiteral(" は目標数 ") + QString::number(nT) + QStringLiteral(" の範囲外のため計算から除きました。");
  out.text << QStringLiteral(" ") << QStringLiteral(" ");

  // Vertical table.
  out.text << QStringLiteral("望　　視　準　点　鉛 直 角　 ｒ－ｌ＝２Ｚ　    距　 　離　    　   目標高　  反射鏡")
           << QStringLiteral("遠                           ９０±α＝Ｚ                     較　    　      定数")
           << QStringLiteral("鏡　 名称・番号　  観測角　   （　　　）α  測定値(1)　 (2) 　差")
           << QStringLiteral("　　　　　      (°　′　″) (°　′　″)　   　m        m    mm      m        mm");
  auto distance_block = [&](int k) {
    const Double r1 = Parse_Double(g.sights[k].distances[0]), r2 = Parse_Double(g.sights[k].distances[1]);
    if (r1 == 0) return Blanks(25);
    return QStringLiteral("  ") + R(Fmt(r1, 3), 10) + QStringLiteral("    ") + R(Fmt(r2, 3), 4) + QStringLiteral("  ") +
           R(Fmt(std::fabs(r.sights[k].reading_difference) * 1000, 0), 3);
  };
  for (int t = 0; t < nT; ++t) {
    const Set_Target_Values& tv = r.targets[t];
    if (!tv.has_vertical) break;
    // Finds the other face by target number, not by position: if 3 targets are sighted 1, 2, 3 and
    // back 3, 2, 1, target 1 pairs sight 0 with sight 5. The search stays within the first set.
    int p = t + 1;
    while (p < 2 * nT && r.sights[p].target != r.sights[t].target) ++p;
    out.text << QStringLiteral("r  ") + L(name_of(t), 14) + Dash(g.sights[t].vertical) + QStringLiteral("    ") +
                    Dash(Fmt(tv.two_z, 4)) + distance_block(t) + QStringLiteral("   ") + R(Fmt(tv.target_height, 3), 6);
    out.text << QStringLiteral("l  ") + Blanks(14) + Dash(g.sights[p].vertical) + QStringLiteral("    ") +
                    Dash(Fmt(tv.zenith_half, 4)) +
                    (Parse_Double(g.sights[p].distances[0]) != 0 && r.pattern.distance != 1 ? distance_block(p) : QString());
    Double sum = Convert_To_Dms(0, Round_Angle_Unit(tv.vertical_sum, 1));
    // A full circle can come out as 0, so the sum of 90-00-00 and 270-00-00 is printed as
    // 360-00-00.
    if (sum == 0) sum = 360;
    const Double r1 = Parse_Double(g.sights[t].distances[0]);
    QString third = Blanks(17) + Dash(Fmt(sum, 4)) + QStringLiteral("    ") + Dash(Fmt(tv.altitude, 4));
    if (r1 != 0) third += QStringLiteral("       平均") + R(Fmt(tv.mean_distance, 3), 9);
    if (r1 > 0 && r.pattern.distance >= 2) third += QStringLiteral("  ") + R(QString::number(tv.distance_difference), 3) + QStringLiteral("(ｾｯﾄ間)");
    out.text << third << QStringLiteral(" ");
  }
  out.text << Blanks(11) + QStringLiteral("高度定数差  ") + R(QString::number(r.altitude_constant_spread), 3)
           << QStringLiteral(" ") << QStringLiteral(" ");

  // Result table and the data records.
  out.text << QStringLiteral("[ 結 果 ]")
           << QStringLiteral("視　準　点　　    水 平 角　 高 度 角           　 斜 距 離　  目標高　 メ　モ");
  for (int t = 0; t < nT; ++t) {
    const Set_Target_Values& tv = r.targets[t];
    out.text << L(tv.name, 16) + R(Dash(Fmt(tv.mean_direction, 4)), 10) + R(Dash(Fmt(tv.altitude, 4)), 11) +
                    QLatin1Char('(') + R(Dash(Fmt(tv.zenith, 4)), 9) + QLatin1Char(')') + R(Fmt(tv.mean_distance, 3), 11) +
                    R(Fmt(tv.target_height, 3), 10) + QStringLiteral("   ") + tv.memo;
    // One record per target, with the same rounding as the result row above, so that book and data
    // file agree.
    out.kek << Kek_Sight_Record(tv.name, tv.memo, Fmt(tv.target_height, 3), Fmt(tv.mean_direction, 4),
                                Fmt(tv.zenith, 4), Fmt(tv.mean_distance, 3));
  }
  return true;
}

Set_Block Make_Tuikai_Syubo(const Kvt_Group& g) {
  Set_Block out;
  out.text = Write_Syubo_Header(true, g);
  out.kek << Kek_Kind_Record(true) << Kek_Station_Record(g.station.name, g.station.instrument_height);
  // A set reduction has no place per sight: its remarks head the tables.
  for (const auto& placed : g.short_records) Add_Short_Record_Remark(placed.second, out);
  out.ok = Calc_Tuikai_Syubo(g, out);
  out.text << QString() << QString() << QString();
  return out;
}

Field_Book Compose_Field_Book(const Kvt_File& file) {
  Field_Book book;
  QString set_station, set_first_target;
  // Short records of a group that writes nothing (no sight was read) go to
  // the head of the next group that does, or to the end of the books.
  Placed_Short_Records carried;
  for (const Kvt_Group& read : file.groups) {
    if (read.sights.empty()) {
      for (const auto& placed : read.short_records) carried.emplace_back(0, placed.second);
      continue;
    }
    // The group is copied only when there are remarks to carry into it; g then refers to the copy,
    // which must outlive its use below.
    std::optional<Kvt_Group> with_carried;
    if (!carried.empty()) {
      with_carried = read;
      with_carried->short_records.insert(with_carried->short_records.begin(), carried.begin(), carried.end());
      carried.clear();
    }
    const Kvt_Group& g = with_carried ? *with_carried : read;
    // A set leaves its station and first target behind, and the next single group continues its
    // records if both match. After a set at A starting with B, a single group at A starting with B
    // is a continuation; a second such group is not, because set_station has been cleared.
    if (!g.station.Is_Single()) {
      set_station = g.station.name;
      set_first_target = g.sights.front().target;
      const Set_Block b = Make_Tuikai_Syubo(g);
      if (!b.ok) book.failed_stations << g.station.name;
      book.text << b.text;
      book.kek << b.kek;
    } else {
      const bool continuation = g.station.name == set_station && g.sights.front().target == set_first_target;
      set_station.clear();
      const Field_Book_Block b = Make_Tankai_Syubo(g, continuation);
      book.text << b.text;
      book.kek << b.kek;
    }
  }
  if (file.groups.empty())
    for (const Kvt_Short_Record& r : file.short_records) carried.emplace_back(0, r);
  Field_Book_Block rest;
  for (const auto& placed : carried) Add_Short_Record_Remark(placed.second, rest);
  book.text << rest.text;
  book.kek << rest.kek;
  return book;
}

// The path `base` has no extension; the source and both results are named from it. False means
// that the source was missing or unreadable or that the books were not saved. A station whose sets
// do not fit is reported but does not stop the writing.
bool Make_Kansoku_Syubo(const QString& base, bool report_short) {
  const QString note = Resolve_Path_No_Case(base + QStringLiteral("_Note.txt"));
  const QString kek = Resolve_Path_No_Case(base + QStringLiteral(".kek"));
  const QString source = base + ObsFileExt;
  if (!File_Exists(source)) {
    Show_Message(Missing_File_Text(source, Read_Kind::Observation_Log, QStringLiteral("ファイルがありません。")));
    return false;
  }
  Set_Hourglass(11);
  const std::optional<Kvt_File> file = Read_Kvt_File(source);
  if (!file) {
    Set_Hourglass(0);
    Show_Message(QStringLiteral("ファイルを読み込めません。") + source);
    return false;
  }
  // Said before the books are written: which sights they go without.
  if (report_short) Warn_Field_Book_Short_Records(source, file->short_records);
  const Field_Book book = Compose_Field_Book(*file);
  for (const QString& station : book.failed_stations)
    Show_Message(QStringLiteral("器械点: [ ") + station + QStringLiteral(" ] の対回データ数が正しくありません。"));
  // The data file is tidied before it is written, in one piece; the two books
  // replace the old ones together.
  Folder_Save save(QFileInfo(note).absolutePath());
  // The chain stops at the first refused file, so Commit is reached only after both books were
  // accepted.
  const bool written =
      Site_Save_Lines(GenbaFolder, note, book.text) &&
      Site_Save_Lines(GenbaFolder, kek, Tidy_Kek_Lines(book.kek)) && save.Commit();
  Set_Hourglass(0);
  if (!written) {
    if (!Tell_Refused_Site_Files()) Show_Message(QStringLiteral("観測手簿を書き込めません。") + note);
    return false;
  }
  return true;
}

}  // namespace brolvex
