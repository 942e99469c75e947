/*
 * Reads observation files into plain data in one pass and writes record lines back. Read_Kvt_File
 * chains the line reader to the parser, which has Short_Kvt_Record test each line before its
 * fields are used; a failing line is set aside with its place and the reading goes on. Sights join
 * the last group in the list, so the order of the lines decides which station they belong to.
 * Rewrite_Group_Counts works on the raw lines instead of the parsed data, so lines it does not
 * rebuild keep their text.
 */
#include "obsfiles/Kvt_File.h"

#include <QFileInfo>

#include "core/Numbers.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"

namespace brolvex {

std::optional<QStringList> Read_Kvt_Lines(const QString& path) {
  return Read_Outside_Lines(Resolve_Path_No_Case(path), Read_Kind::Observation_Log);
}

// The latest C fields and E value are held outside the groups, so that a station opened later
// starts with them. Every use of groups.back() is guarded by an empty() test, because these
// records may stand before the first D.
Kvt_File Parse_Kvt_Lines(const QStringList& lines) {
  Kvt_File file;
  QStringList latest_c;
  int e_value = 0;
  // Short records before the first station, placed at the head of its group.
  std::vector<std::pair<size_t, Kvt_Short_Record>> before_first;
  // The stored place is the number of sights read so far in the open group: a short F after two
  // good ones is kept with 2. The file-wide list receives each record as well.
  const auto note_short = [&](const Kvt_Short_Record& short_record) {
    file.short_records.push_back(short_record);
    if (file.groups.empty()) before_first.emplace_back(0, short_record);
    else file.groups.back().short_records.emplace_back(file.groups.back().sights.size(), short_record);
  };
  for (int n = 0; n < lines.size(); ++n) {
    const QString& line = lines.at(n);
    const QChar kind = Kvt_Record_Kind(line);
    const QStringList parts = Split_Kvt_Line(line);
    // This test comes before the kind is acted on. A damaged A or Z line therefore does not set
    // its flag, and the at() calls for G further down rely on incomplete records having been
    // turned away here.
    if (const auto short_record = Short_Kvt_Record(parts, n + 1)) {
      note_short(*short_record);
      continue;
    }
    if (kind == QLatin1Char('A')) {
      file.has_a = true;
      continue;
    }
    if (kind == QLatin1Char('Z')) {
      file.has_z = true;
      continue;
    }
    if (kind == QLatin1Char('C')) {
      latest_c = parts;
      if (!file.groups.empty()) file.groups.back().conditions = latest_c;
      continue;
    }
    if (kind == QLatin1Char('E')) {
      // E lines get no completeness check, so value(1) is used: a missing field gives an empty
      // text where at(1) would be out of range.
      e_value = Parse_Integer(parts.value(1));  // out of range: 0
      if (!file.groups.empty()) file.groups.back().e_value = e_value;
      continue;
    }
    if (kind != QLatin1Char('B') && kind != QLatin1Char('D') && kind != QLatin1Char('F') && kind != QLatin1Char('G'))
      continue;
    switch (kind.unicode()) {
      case 'B':
        file.headers.push_back(Parse_Kvt_B(parts));
        if (!file.groups.empty()) file.groups.back().header = file.headers.back();
        break;
      case 'D': {
        Kvt_Group g;
        g.station = Parse_Kvt_D(parts);
        if (!file.headers.empty()) g.header = file.headers.back();
        g.conditions = latest_c;
        g.e_value = e_value;
        // The first station takes over the records held back for it. From then on groups is not
        // empty, so note_short adds nothing more to before_first.
        if (file.groups.empty()) g.short_records = std::move(before_first);
        file.groups.push_back(std::move(g));
        break;
      }
      case 'F':
        (file.groups.empty() ? file.loose_sights : file.groups.back().sights).push_back(Parse_Kvt_F(parts));
        break;
      default:
        file.points.push_back(Kvt_Point{parts.at(1).trimmed(), Parse_Double(parts.at(2)), Parse_Double(parts.at(3)),
                                        Parse_Double(parts.at(4))});
    }
  }
  return file;
}

std::optional<Kvt_File> Read_Kvt_File(const QString& path) {
  const auto lines = Read_Kvt_Lines(path);
  if (!lines) return std::nullopt;
  return Parse_Kvt_Lines(*lines);
}

bool Save_Kvt_Lines(const QString& path, const QStringList& lines) {
  return Site_Save_Lines(GenbaFolder, path, lines);
}

// The order of the tests decides the result. A record with missing fields is returned before its
// intactness is tested, so it is reported as short and not as damaged. Empty `parts` give a null
// kind and an empty line, and so nothing.
std::optional<Kvt_Short_Record> Short_Kvt_Record(const QStringList& parts, int line_no) {
  const QChar kind = parts.isEmpty() ? QChar() : Kvt_Record_Kind(parts.at(0));
  const QString point = Kvt_Field(parts, 1).trimmed();
  // A control character marks a damaged line of any kind, its letter too.
  const QString line = parts.join(QLatin1Char(','));
  // A kind below 0x20 is itself a control character and is shown as '?', and the point is stripped
  // too, so that neither carries one into a message.
  if (Has_Control_Character(line))
    return Kvt_Short_Record{line_no, kind.unicode() < 0x20 ? QLatin1Char('?') : kind,
                            Without_Control_Characters(point), true};
  if (kind != QLatin1Char('B') && kind != QLatin1Char('D') && kind != QLatin1Char('F') && kind != QLatin1Char('G'))
    return std::nullopt;
  if (!Is_Kvt_Record_Complete(parts)) return Kvt_Short_Record{line_no, kind, point};
  if (!Is_Kvt_Line_Intact(line)) return Kvt_Short_Record{line_no, kind, point, true};
  return std::nullopt;
}

std::vector<Kvt_Short_Record> Find_Short_Kvt_Records(const QStringList& lines) {
  std::vector<Kvt_Short_Record> found;
  for (int n = 0; n < lines.size(); ++n)
    if (const auto r = Short_Kvt_Record(Split_Kvt_Line(lines.at(n)), n + 1)) found.push_back(*r);
  return found;
}

QString Short_Record_Text(const Kvt_Short_Record& record) {
  QString text = QString::number(record.line) + QStringLiteral("行目 ") + record.kind;
  if (!record.point.isEmpty()) text += QLatin1Char(' ') + record.point;
  if (record.damaged) text += QStringLiteral("（破損）");
  return text;
}

void Warn_Short_Records(const QString& path, const std::vector<Kvt_Short_Record>& records, const QString& headline,
                        const QString& tail) {
  if (records.empty()) return;
  const QString crlf = QStringLiteral("\r\n");
  QString text = headline + QStringLiteral("（") + QString::number(records.size()) + QStringLiteral("行）") + crlf +
                 QFileInfo(path).fileName();
  for (const Kvt_Short_Record& r : records) text += crlf + QStringLiteral("  ") + Short_Record_Text(r);
  if (!tail.isEmpty()) text += crlf + crlf + tail;
  Show_Message(text);
}

void Warn_Field_Book_Short_Records(const QString& path, const std::vector<Kvt_Short_Record>& records) {
  Warn_Short_Records(path, records, QStringLiteral("項目の足りない行を読み飛ばしました。"),
                     QStringLiteral("観測手簿には、読み飛ばした位置に注記を入れます。"));
}

// A count is known only when its group ends, so each D line is copied first and rewritten later in
// `out`. For D, F, F, F, D, F the second D closes the first with 3, and the call after the loop
// closes the second with 1.
QStringList Rewrite_Group_Counts(const QStringList& lines, const std::optional<QString>& end_time, bool single_only) {
  QStringList out;
  out.reserve(lines.size() + 1);
  int d_at = -1, count = 0;
  const auto close_group = [&] {
    // No D has been met yet, so there is nothing to rewrite. F lines before the first D are
    // counted, but the D resets the count.
    if (d_at < 0) return;
    const QStringList parts = Split_Kvt_Line(out.at(d_at));
    if (!single_only || (parts.size() > 5 && parts.at(5).startsWith(QLatin1Char('9'))))
      out[d_at] = Rewrite_Kvt_D_Count(out.at(d_at), count, end_time);
  };
  for (const QString& line : lines) {
    const QChar kind = Kvt_Record_Kind(line);
    if (kind == QLatin1Char('Z') && line.startsWith(QLatin1String("Z,"))) continue;
    if (line.startsWith(QLatin1String("D,"))) {
      close_group();
      // The D line is appended further down, so the present size is the index it will get. An
      // index into `lines` would be wrong once a Z line has been dropped.
      d_at = int(out.size());
      count = 0;
    } else if (line.startsWith(QLatin1String("F,"))) {
      ++count;
    }
    out << line;
  }
  close_group();
  out << Kvt_Z_Line();
  return out;
}

}  // namespace brolvex
