/*
 * Turns the radial-traverse entries of a record book into observation records or into points of
 * the site's list. Both ways run the same two-state scan: a line with the title opens an entry,
 * label lines fill one Entry, and a closing line, the slope distance or the height, hands it over.
 * The Entry outlives the scan of each entry, so a label that is absent leaves the earlier value
 * standing. The file functions wrap the two line functions with reading, the hourglass and the
 * messages.
 */
#include "obsfiles/Kirokubo_Kvt.h"

#include <utility>
#include <vector>

#include "core/Kvt_Records.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/State.h"
#include "obsfiles/Kvt_File.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {
namespace {

// The full-width colon of the book's labels; the ASCII colon occurs only in the time on the title
// line, which Read_Title looks for.
const QString Colon = QStringLiteral("：");
const QString Title = QStringLiteral("放射トラバース");

// The value after `label` (searched from `from`): up to the next ASCII
// blank, blanks removed; with `skip_blank` one blank right after the label
// is passed over first. Nothing when the label is not on the line.
std::optional<QString> After(const QString& line, const QString& label, int from = 0, bool skip_blank = false) {
  const int at = int(line.indexOf(label, from));
  if (at < 0) return std::nullopt;
  QString rest = line.mid(at + label.size());
  if (skip_blank && rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
  // In "：T1 後視点：T2 " the first value ends at the blank, giving "T1"; a full-width blank does not
  // end a value.
  const int blank = int(rest.indexOf(QLatin1Char(' ')));
  return (blank < 0 ? rest : rest.left(blank)).remove(QLatin1Char(' '));
}

// `width` characters after the first "：" that follows `label`, trimmed.
QString Fixed_After(const QString& line, const QString& label, int width) {
  const int at = int(line.indexOf(label));
  // A label that is not on the line gives a search from the start, so the line's first colon is
  // used.
  const int colon = int(line.indexOf(Colon, at < 0 ? 0 : at));
  return colon < 0 ? QString() : line.mid(colon + 1, width).trimmed();
}

// The values of one radial-traverse entry; those an entry does not set keep
// the previous entry's.
struct Entry {
  // Title and observation texts serve the file, x, y and h the point list; target, backsight and
  // memo are filled on both ways.
  QString date, time, station, backsight, ih, target, th, memo, horizontal, vertical, slope;
  Double x = 0, y = 0, h = 0;
};

// Both values are found by their first separator, two characters back and eight long: in "24/05/01
// 09:15:30" the slash at 2 gives "24/05/01" and the colon at 11 gives "09:15:30". qMax keeps the
// start on the line when fewer than two characters precede the separator.
void Read_Title(const QString& line, Entry& e) {
  const int slash = int(line.indexOf(QLatin1Char('/')));
  const int colon = int(line.indexOf(QLatin1Char(':')));
  if (slash >= 0) e.date = line.mid(qMax(0, slash - 2), 8).trimmed();
  if (colon >= 0) e.time = line.mid(qMax(0, colon - 2), 8).trimmed();
}

// Reads the labels of one line into the entry; true at the "斜距離" line.
bool Read_Labels(const QString& line, Entry& e) {
  if (line.contains(QStringLiteral("器械点")) && line.contains(QStringLiteral("後視点"))) {
    e.station = After(line, Colon).value_or(e.station);
    // The search starts at the backsight label, since the line's first colon belongs to the
    // station.
    const int bs = int(line.indexOf(QStringLiteral("後視点")));
    e.backsight = After(line, Colon, bs).value_or(e.backsight);
  }
  if (line.contains(QStringLiteral("器械高"))) e.ih = Fixed_After(line, QString(), 6);
  if (line.contains(QStringLiteral("視準点"))) {
    e.target = After(line, Colon).value_or(e.target);
    // Target and target height share a line, so the height is sought from its own label and not
    // from the first colon.
    if (line.contains(QStringLiteral("視準高"))) e.th = Fixed_After(line, QStringLiteral("視準高"), 6);
  }
  if (line.contains(QStringLiteral("メ　モ"))) {
    const int colon = int(line.indexOf(Colon));
    // A memo may hold blanks, so the whole rest of the line is taken instead of using After.
    if (colon >= 0) e.memo = line.mid(colon + 1).trimmed();
  }
  if (line.contains(QStringLiteral("水平角"))) {
    e.horizontal = After(line, Colon).value_or(e.horizontal);
    const int first = int(line.indexOf(Colon));
    // The vertical angle has no label test of its own; it is the eight characters after the second
    // colon.
    const int next = int(line.indexOf(Colon, first + 1));
    if (next >= 0) e.vertical = line.mid(next + 1, 8).trimmed();
  }
  if (line.contains(QStringLiteral("斜距離"))) {
    e.slope = After(line, Colon).value_or(e.slope);
    return true;
  }
  return false;
}

// The point lines of an entry: X and Y, and the height that completes it.
bool Read_Point_Labels(const QString& line, Entry& e) {
  if (line.contains(QStringLiteral("視準点"))) e.target = After(line, Colon).value_or(e.target);
  if (line.contains(QStringLiteral("器械点")) && line.contains(QStringLiteral("後視点"))) {
    const int bs = int(line.indexOf(QStringLiteral("後視点")));
    e.backsight = After(line, Colon, bs).value_or(e.backsight);
  }
  if (line.contains(QStringLiteral("メ　モ："))) {
    // The label tested includes the colon, so the index cannot be negative here.
    const int colon = int(line.indexOf(Colon));
    e.memo = line.mid(colon + 1).trimmed();
  }
  if (line.contains(QStringLiteral("Ｘ＝"))) {
    // One blank may stand between the equals sign and the number; without passing it, After would
    // stop there and give an empty text.
    e.x = Parse_Double(After(line, QStringLiteral("Ｘ＝"), 0, true).value_or(QString()));
    e.y = Parse_Double(After(line, QStringLiteral("Ｙ＝"), 0, true).value_or(QString()));
  }
  if (line.contains(QStringLiteral("標高："))) {
    const int colon = int(line.indexOf(Colon));
    QString rest = line.mid(colon + 1);
    // The height ends at a full-width blank, so whatever follows it on the line stays out of the
    // number.
    const int wide = int(rest.indexOf(QStringLiteral("　")));
    if (wide >= 0) rest = rest.left(wide);
    e.h = Parse_Double(rest.trimmed());
    return true;
  }
  return false;
}

// One per D record, in the order they are written, because the count and end time are known only
// after the set-up's last entry.
struct Setup_Close {
  int count = 0;
  QString end;
};

}  // namespace

// Writes A first, B once before the first set-up, then C, D and E for each set-up followed by its
// F records, and Z last. A book without entries gives just A and Z.
Kirokubo_Kvt_Result Kirokubo_To_Kvt_Lines(const QStringList& book) {
  Kirokubo_Kvt_Result r;
  QStringList& out = r.lines;
  out << Kvt_A_Line();
  Entry e;
  bool inside = false, any = false;
  QString prev_station, prev_backsight;
  int sight = 0;
  std::vector<Setup_Close> setups;
  for (const QString& raw : book) {
    const QString line = raw + QLatin1Char(' ');
    if (!inside) {
      if (line.contains(Title)) {
        inside = true;
        Read_Title(line, e);
      }
      continue;
    }
    if (!Read_Labels(line, e)) continue;
    inside = false;
    // Only the previous entry is compared: backsights B1, B2, B1 at one station give three
    // set-ups, not two.
    if (!any || e.station != prev_station || e.backsight != prev_backsight) {
      if (!any) {
        // The header takes date and time from the first entry; later dates are not written.
        Kvt_Header b;
        b.title = e.time;
        b.instrument = QStringLiteral("SET");
        b.date = e.date;
        b.program = QStringLiteral("Brolvex");
        out << Kvt_B_Line(b);
      }
      any = true;
      prev_station = e.station;
      prev_backsight = e.backsight;
      // Sight numbering restarts, so the first F record of each set-up is coded from 1.
      sight = 0;
      setups.push_back({0, e.time});
      out << Kvt_C_Line(Kvt_Conditions{1, 1, QStringLiteral("0.0"), QString(), QString()});
      // The end time is provisionally the start time; the pass after the loop replaces it.
      out << Kvt_D_Line(Kvt_Station{e.station, e.ih, Kvt_Pattern(1, 1), Kvt_D_Time(e.time), Kvt_D_Time(e.time)});
      out << Kvt_E_Line();
    }
    // Overwritten by each entry, so the last one's time remains.
    setups.back().end = e.time;
    ++setups.back().count;
    Kvt_Sight f{e.target, e.memo, e.th, Kvt_Sequence_Code(++sight), e.horizontal, e.vertical, {e.slope}};
    out << Kvt_F_Line(f);
    ++r.sights;
  }
  out << Kvt_Z_Line();
  // Each set-up's D record gets its count and the time of its last entry.
  size_t n = 0;
  // The nth D line belongs to setups[n], so every D line written must have its push_back, in the
  // same order.
  for (QString& line : out) {
    if (!line.startsWith(QLatin1String("D,")) || n >= setups.size()) continue;
    line = Rewrite_Kvt_D_Count(line, setups[n].count, Kvt_D_Time(setups[n].end));
    ++n;
  }
  return r;
}

// A readable book without entries is still saved and gives 0, which differs from nothing.
std::optional<int> Convert_Kirokubo_To_Kvt(const QString& book_path, const QString& target_path) {
  if (!File_Exists(book_path)) return std::nullopt;
  const auto book = Read_Kvt_Lines(book_path);
  if (!book) return std::nullopt;
  // Set only after the early returns, and cleared before any message, so no path leaves the
  // hourglass on.
  Set_Hourglass(1);
  const Kirokubo_Kvt_Result r = Kirokubo_To_Kvt_Lines(*book);
  const bool saved = Save_Kvt_Lines(target_path, r.lines);
  Set_Hourglass(0);
  if (!saved) {
    Show_Message(QStringLiteral("保存できませんでした。") + QStringLiteral("\r\n") + target_path);
    return std::nullopt;
  }
  Show_Message(QStringLiteral("作成点数: ") + QString::number(r.sights));
  return r.sights;
}

int Register_Kirokubo_Lines(const QStringList& book) {
  // The registrations come from the record book: they are not journalled
  // into it again. They are the site's points like any other, so the site
  // counts as changed and the close asks to save them.
  auto journal = Services().Write_Kirokubo.Take();
  // The loop below must not return early: the journal service taken above is put back only after
  // it.
  int count = 0;
  Entry e;
  bool inside = false;
  for (const QString& raw : book) {
    const QString line = raw + QLatin1Char(' ');
    if (!inside) {
      if (line.contains(Title)) inside = true;
      continue;
    }
    if (!Read_Point_Labels(line, e)) continue;
    inside = false;
    // All three conditions must hold: a backsight with coordinates is registered, and so is
    // another point at 0, 0.
    if (e.target == e.backsight && e.x == 0 && e.y == 0) continue;
    Long i = Find_Point_By_Name(e.target, 0);
    if (i > 0) {
      Overwrite_Point(i, e.target, e.x, e.y, e.h, 0, 0);
    } else if (Append_Point(1, e.target, e.x, e.y, e.h, 0, 0)) {
      // The appended point is the last in the list, so both branches leave i at the point whose
      // kind and memo are set next.
      i = PointCount;
    } else {
      // A point that could not be appended is skipped and not counted, but the scan goes on, since
      // later names may already exist and be overwritten.
      continue;
    }
    PointKind[size_t(i)] = 1;
    PointMemo[size_t(i)] = e.memo;
    ++count;
  }
  Services().Write_Kirokubo.Install(std::move(journal));
  return count;
}

std::optional<int> Register_Kirokubo_Points(const QString& book_path) {
  if (!File_Exists(book_path)) return std::nullopt;
  const auto book = Read_Kvt_Lines(book_path);
  if (!book) return std::nullopt;
  Set_Hourglass(1);
  const int count = Register_Kirokubo_Lines(*book);
  Set_Hourglass(0);
  Show_Message(QStringLiteral("作成点数: ") + QString::number(count));
  return count;
}

}  // namespace brolvex
