/*
 * Rewrites observation files line by line, one station at a time. A D record opens a station, its
 * F records are gathered, and a local close step regroups and writes them when the next station or
 * the end of the file comes. A station that cannot be regrouped is announced to the user and
 * written with its records as they were, so the rest of the file is still converted. Old Z records
 * are dropped and one new Z ends the result. The file-level functions read the source, convert it
 * and save under a new name, leaving the source unchanged.
 */
#include "setobs/Tuikai_Convert.h"

#include <QFileInfo>
#include <optional>

#include "core/Genba.h"
#include "core/CheckChar.h"
#include "core/Kvt_Records.h"
#include "core/Numbers.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {
namespace {

const QChar Comma = QLatin1Char(',');
constexpr int F_Last = 11;  // the "000" field
constexpr int D_Last = 7;   // the end time

QStringList Fields(const QString& record, int last) {
  QStringList f = record.split(Comma);
  while (f.size() <= last) f << QString();
  // Short records are padded and long ones cut after the last field, so callers may index up to
  // it, and the old check character is dropped.
  return f.mid(0, last + 1);
}

bool Is_Record(const QString& line, char kind) { return line.startsWith(QLatin1Char(kind)); }

// Distance fields of an F record (7 to 10).
constexpr int First_Distance = 7, Last_Distance = 10;

}  // namespace

QString Rebuild_Record(const QStringList& fields, int last_field) {
  QString text;
  // A comma follows every field, the last one too, and the check character is calculated over the
  // text with those commas.
  for (int i = 0; i <= last_field; ++i) text += fields.value(i) + Comma;
  return text + Calc_Check_Char_Ascii(text) + Comma;
}

bool Regroup_Seihan_Set(QString& d_record, QStringList& f_records) {
  std::vector<QStringList> f;
  for (const QString& r : f_records) f.push_back(Fields(r, F_Last));
  std::vector<int> faces_r, faces_l;
  for (int k = 0; k < int(f.size()); ++k) {
    if (f[k][4].startsWith(QLatin1Char('r'))) faces_r.push_back(k);
    if (f[k][4].startsWith(QLatin1Char('l'))) faces_l.push_back(k);
  }
  const int n = int(faces_r.size());
  // Both tests are needed: the first also catches records whose sequence field begins with neither
  // r nor l, the second an uneven split between the faces.
  if (2 * n != int(f.size()) || int(faces_l.size()) != n) {
    Show_Message(QStringLiteral("対回データ数が合いません。"));
    return false;
  }
  QStringList d = Fields(d_record, D_Last);
  // The first four characters of the pattern stay; the count becomes the number of directions,
  // half the number of F records.
  d[5] = d[5].left(4) + Kvt_Count_Text(n);
  d_record = Rebuild_Record(d, D_Last);

  std::vector<QStringList> out;
  for (int i = 0; i < n; ++i) {
    QStringList r = f[faces_r[i]];
    r[4] = QStringLiteral("r1") + Kvt_Count_Text(i + 1);
    out.push_back(r);
  }
  // Face l from the last record back: the last one closes direction n.
  for (int i = 0; i < n; ++i) {
    // With n = 2 and records r, l, l, r the r indices are 0 and 3 and the l indices 1 and 2. The
    // result takes 0, 3, 2, 1: face r for directions 1 and 2, then face l for 2 and 1.
    QStringList l = f[faces_l[n - 1 - i]];
    l[4] = QStringLiteral("l1") + Kvt_Count_Text(n - i);
    out.push_back(l);
  }
  // The l readings of direction k go onto its r record, into the first free
  // distance fields, so no reading is lost.
  for (int k = 0; k < n; ++k) {
    QStringList& r = out[k];
    // Face l lies in reverse, so direction k is mirrored from the end: for n = 2, out[0] pairs
    // with out[3] and out[1] with out[2].
    QStringList& l = out[2 * n - 1 - k];
    for (int a = First_Distance; a <= Last_Distance; ++a) {
      if (Parse_Double(l[a]) == 0) continue;
      // If r has distances in fields 7 and 8, the first one of l goes to 9 and the next to 10.
      // When no field of r is free, the value stays in l.
      for (int b = First_Distance; b <= Last_Distance; ++b)
        if (Parse_Double(r[b]) == 0) {
          r[b] = l[a];
          l[a].clear();
          break;
        }
    }
    // Fields that hold a written zero, such as "0.000", become empty.
    if (Parse_Double(l[First_Distance]) == 0 && Parse_Double(l[First_Distance + 1]) == 0)
      l[First_Distance].clear(), l[First_Distance + 1].clear();
  }
  f_records.clear();
  for (const QStringList& r : out) f_records << Rebuild_Record(r, F_Last);
  return true;
}

QStringList Convert_Seihan_Lines(const QStringList& lines) {
  QStringList out;
  QString d, d_original;
  QStringList f, f_original;
  auto close = [&] {
    // Also covers the first D record, before which there is nothing to write. A D record without F
    // records is not written.
    if (f.isEmpty()) return;
    QString new_d = d;
    QStringList new_f = f;
    if (Regroup_Seihan_Set(new_d, new_f)) {
      out << new_d << Kvt_E_Line() << new_f;
    } else {
      // The untouched input lines are used here, not the ones with the changed pattern and face.
      out << d_original << Kvt_E_Line() << f_original;
    }
    f.clear();
    f_original.clear();
  };
  for (const QString& line : lines) {
    if (Is_Record(line, 'D')) {
      close();
      QStringList fields = Fields(line, D_Last);
      fields[5] = QStringLiteral("1112") + fields[5].mid(4);
      d = Rebuild_Record(fields, D_Last);
      d_original = line;
    } else if (Is_Record(line, 'F')) {
      QStringList fields = Fields(line, F_Last);
      // The face comes from field 6 and not from the old sequence text: 269.5950 gives "l1",
      // 90.0010 gives "r1", and exactly 180 counts as r.
      fields[4] = (Parse_Double(fields[6]) > 180 ? QStringLiteral("l1") : QStringLiteral("r1")) + fields[4].mid(2);
      f << Rebuild_Record(fields, F_Last);
      f_original << line;
    } else if (Is_Record(line, 'E') || Is_Record(line, 'Z')) {
      continue;
    } else if (!line.trimmed().isEmpty()) {
      out << line;
    }
  }
  close();
  out << Kvt_Z_Line();
  return out;
}

QString Convert_Seihan_Kvt(const QString& source) {
  const QFileInfo info(source);
  const QString result = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_a.kvt");
  const std::optional<QStringList> lines = Read_Cp932_Lines(Resolve_Path_No_Case(source));
  if (!lines || !Tell_If_Refused(Site_Save_Lines(GenbaFolder, result, Convert_Seihan_Lines(*lines)))) return {};
  return result;
}

bool Regroup_Tss_Set(const QString& d_record, QStringList& f_records) {
  const QString pattern = Fields(d_record, D_Last)[5];
  const int h = Parse_Integer(pattern.mid(0, 1));
  const int n = Parse_Integer(pattern.mid(4, 3));
  // A pattern beginning with 9 or 1 has no second set to take distances from, so the records stay
  // as they are and this counts as success.
  if (h == 9 || h == 1) return true;
  if (h * n * 2 != f_records.size() || n <= 0) {
    Show_Message(QStringLiteral("対回データエラー"));
    return false;
  }
  for (int i = 1; i <= n; ++i) {
    QStringList target = Fields(f_records[n + i - 1], F_Last);
    // Set 1 face l is the second block of n records and the source is the third block read
    // backwards. With n = 3, records 3, 4, 5 receive from 8, 7, 6 (counted from 0).
    QStringList from = Fields(f_records[3 * n - i], F_Last);
    // The two distances move only as a pair; if either is zero or empty, both records stay as they
    // are.
    if (Parse_Double(from[7]) == 0 || Parse_Double(from[8]) == 0) continue;
    target[7] = from[7], target[8] = from[8];
    from[7].clear(), from[8].clear();
    f_records[n + i - 1] = Rebuild_Record(target, F_Last);
    f_records[3 * n - i] = Rebuild_Record(from, F_Last);
  }
  return true;
}

QStringList Convert_Tss_Lines(const QStringList& lines) {
  QStringList out, header, f;
  auto close = [&] {
    if (!f.isEmpty()) {
      // The result is not needed: on an error the message has been shown and f is unchanged, so
      // the station is written as it came.
      Regroup_Tss_Set(header.value(0), f);
      out << header << f;
    }
    header.clear();
    f.clear();
  };
  for (const QString& line : lines) {
    if (Is_Record(line, 'D')) {
      close();
      header << line;
    } else if (Is_Record(line, 'F') && !header.isEmpty()) {
      f << line;
    } else if (Is_Record(line, 'E') && !header.isEmpty() && f.isEmpty()) {
      header << line;  // the station's E record stays after its D record
    } else if (Is_Record(line, 'Z')) {
      continue;
    } else {
      // The open station is written first, so that this line keeps its place after it.
      close();
      out << line;
    }
  }
  close();
  out << Kvt_Z_Line();
  return out;
}

bool Convert_Tss_To_Kvt(const QString& folder, const QString& name) {
  const QString source = Resolve_Path_No_Case(folder + name + QStringLiteral(".kvt"));
  const std::optional<QStringList> lines = File_Exists(source) ? Read_Cp932_Lines(source) : std::nullopt;
  if (!lines) return false;
  if (!Site_Save_Lines(GenbaFolder, folder + name + QStringLiteral("_Tss.kvt"), Convert_Tss_Lines(*lines))) {
    // The general message appears only when no refused file has been reported, so the user gets
    // one message and not two.
    if (!Tell_Refused_Site_Files()) Show_Message(QStringLiteral("ファイルを保存できません。"));
    return false;
  }
  return true;
}

}  // namespace brolvex
