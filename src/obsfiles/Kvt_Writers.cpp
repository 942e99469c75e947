/*
 * Builds whole observation files, either from field-book rows or from the point list, and saves
 * them. The line builders only return text; the saving functions check the input first and then
 * write all lines in one save. Rows are grouped by station as they come, so their order decides
 * the groups and the numbering of the sights.
 */
#include "obsfiles/Kvt_Writers.h"

#include "core/Kvt_Records.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/SiteFilesFormat.h"
#include "core/State.h"
#include "core/Text.h"
#include "obsfiles/Kvt_File.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Progress.h"

namespace brolvex {
namespace {

// A row opens a station group when its tag begins with "*" or its station
// differs from the row above; the first row always does.
bool Starts_Group(const std::vector<Field_Book_Row>& rows, size_t i) {
  if (i == 0) return true;
  // The "*" separates two set-ups in a row on the same station, which the names alone would merge.
  return rows[i].col[8].trimmed().startsWith(QLatin1Char('*')) ||
         rows[i].col[1].trimmed() != rows[i - 1].col[1].trimmed();
}

struct Tag_Times {
  QString date, start, end;
};

// Date and times of a group's tag (its "*" dropped): "date start_end", or
// today and the current time when the tag is empty or holds no blank.
Tag_Times Read_Tag(QString tag, const QDateTime& now) {
  // "*24/05/01 9:00:00_9:30:00" gives the date 24/05/01, the start 9:00:00 and the end 9:30:00.
  // Without "_" the one time serves as both start and end.
  if (tag.startsWith(QLatin1Char('*'))) tag.remove(0, 1);
  Tag_Times t;
  const int blank = int(tag.indexOf(QLatin1Char(' ')));
  if (tag.isEmpty() || blank < 0) {
    t.date = now.toString(QStringLiteral("yy/MM/dd"));
    t.start = t.end = now.toString(QStringLiteral("H:mm:ss"));
  } else {
    t.date = tag.left(blank);
    const QString times = tag.mid(blank + 1);
    const int cut = int(times.indexOf(QLatin1Char('_')));
    t.start = cut < 0 ? times : times.left(cut);
    t.end = cut < 0 ? times : times.mid(cut + 1);
  }
  t.start = Kvt_D_Time(t.start);
  t.end = Kvt_D_Time(t.end);
  return t;
}

}  // namespace

std::optional<int> First_Unsafe_Row(const std::vector<Field_Book_Row>& rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    for (const QString& cell : rows[i].col)
      if (!Is_Record_Text_Safe(cell)) return int(i);
  return std::nullopt;
}

QStringList Field_Book_Kvt_Lines(const QString& route, const std::vector<Field_Book_Row>& rows, const QDateTime& now) {
  QStringList out{Kvt_A_Line()};
  const QString readings = QString::number(DistReadingCount).trimmed();
  int sight = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& c = rows[i].col;
    if (Starts_Group(rows, i)) {
      const Tag_Times t = Read_Tag(c[8].trimmed(), now);
      // The file has one B record, so its date is that of the first group; the dates in later tags
      // are not written. Without rows only the A and Z records remain.
      if (i == 0) out << Kvt_B_Line(Kvt_Header_From_Settings(route.trimmed(), t.date));
      // The D record stands before its sights but holds their number, so the group is counted
      // ahead: stations P1, P1, P2 give counts of 2 and 1.
      int count = 1;
      while (i + count < rows.size() && !Starts_Group(rows, i + count)) ++count;
      out << Kvt_C_Line(Kvt_Conditions_From_Settings());
      // With 2 readings per sighting the pattern begins "9912", followed by the group's count. Its
      // leading 9 is what Kvt_Grid_Rows requires to load the station in work mode 42.
      out << Kvt_D_Line(Kvt_Station{c[1].trimmed(), c[6], QStringLiteral("991") + readings + Kvt_Count_Text(count),
                                    t.start, t.end});
      out << Kvt_E_Line();
      // Sights are numbered from 1 again in each group.
      sight = 0;
    }
    Kvt_Sight f{c[2].trimmed(), c[13].trimmed(), c[7].trimmed(), Kvt_Sequence_Code(++sight),
                c[3].trimmed(), c[4].trimmed(), {}};
    // Columns 9 to 12 become the four distances. The mean in column 5 is not written;
    // Kvt_Grid_Rows works it out again from the readings.
    for (int k = 0; k < 4; ++k) f.distances[size_t(k)] = c[size_t(9 + k)].trimmed();
    out << Kvt_F_Line(f);
  }
  out << Kvt_Z_Line();
  return out;
}

bool Save_Kvt_From_Rows(const QString& route_name, const std::vector<Field_Book_Row>& rows) {
  const QString route = route_name.trimmed();
  if (route.isEmpty()) {
    Show_Message(QStringLiteral("路線名を入力してください。"));
    return false;
  }
  if (!Is_Record_Text_Safe(route) || First_Unsafe_Row(rows)) {
    Show_Message(Unsafe_Record_Text_Message);
    return false;
  }
  // Only the file name is sanitized; the title in the B record keeps the route name as typed.
  QString name = route;
  Sanitize_File_Name(name);
  // Resolved before the test for an existing file, so that the question and the save concern the
  // same path.
  const QString path = Resolve_Path_No_Case(GenbaFolder + name + QStringLiteral(".kvt"));
  if (File_Exists(path) && Ask_Message(QStringLiteral("上書きしますか。"), MsgYesNo) != AnsYes) return false;
  if (!Save_Kvt_Lines(path, Field_Book_Kvt_Lines(route, rows, Clock().Now()))) {
    Show_Message(QStringLiteral("保存できませんでした。") + QStringLiteral("\r\n") + path);
    return false;
  }
  return true;
}

QStringList Points_Kvt_Lines(const QString& job_name, std::span<const Integer> kinds, const QDate& today) {
  QStringList out{Kvt_A_Line()};
  if (!job_name.trimmed().isEmpty())
    out << Kvt_B_Line(Kvt_Header_From_Settings(job_name, today.toString(QStringLiteral("yy/MM/dd"))));
  Reset_Progress();
  for (Long i = 1; i <= PointCount; ++i) {
    // The point arrays count from 1. Points of kind 99 are left out before the filter is asked,
    // whatever kinds it selects.
    if (PointKind[size_t(i)] == 99) continue;
    Show_Progress_Count(i);
    if (Is_Point_Kind_Selected(i, kinds) != 1) continue;
    out << Kvt_G_Line(Kvt_Point{Trim_At_Nul(PointName[size_t(i)]), PointX[size_t(i)], PointY[size_t(i)],
                                PointH[size_t(i)]});
  }
  out << Kvt_Z_Line();
  return out;
}

// The limit is checked before anything is written, so a refusal leaves a file already at the path
// as it was.
bool Save_Points_As_Kvt(const QString& path, const QString& job_name, std::span<const Integer> kinds) {
  // A point beyond the coordinate limit the KVT reader keeps would not read back.
  if (!Points_Within_Limit_Or_Told(Points_Chosen_By_Kind(kinds))) return false;
  return Save_Kvt_Lines(path, Points_Kvt_Lines(job_name, kinds, Clock().Now().date()));
}

}  // namespace brolvex
