/*
 * Reads field-book lines into checked records and then strings stations into a route by following
 * sights from one station group to the next. Build_Route drives the loop: Find_Route_Station picks
 * the group of the current station and says whether the route ends there, the loop chooses a
 * successor among the sighted stations that still have an unused group, and Write_Route_Station
 * appends the group being left. That order matters, because the sight to the successor is laid
 * down last in its group. Branch questions go through a service pointer that has to be set
 * beforehand, otherwise a fork ends the route as failed.
 */
#include "traverse/Route_Builder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <initializer_list>
#include <span>

#include "core/Numbers.h"
#include "core/SiteFiles.h"
#include "core/Sound.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Read_Limits.h"
#include "traverse/Traverse_Common.h"

namespace brolvex {

namespace {
// Held but not owned: nothing here deletes it, so the object must outlive its registration. Null
// is a valid state and counts as a cancelled question in Build_Route.
Branch_Choice_Service* branch_service = nullptr;

const QString RouteFailed = QStringLiteral("路線が作成出来ませんでした。");

// The work files Dummy.txt and Dummy2.txt (the latter rewritten for every
// station of the route, see Group_Work_File): scratch files the run keeps in memory and never
// reads back, so they go down without the flush of a safe save; a write
// that fails is still reported.
bool Write_Scratch_Lines(const QString& path, const QStringList& lines) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = Join_Cp932_Lines(lines);
  // QFile::write gives -1 on failure, so comparing with the full size catches both an error and a
  // short write.
  return f.write(bytes) == bytes.size();
}

// The run's pause after the user picked a branch: `ms` milliseconds on the
// clock, with the queued window events handled meanwhile.
void Wait_Ms_Trv(int ms) { Wait_Ms(ms); }
}  // namespace

Group_Work_File::Group_Work_File() : file_(Traverse_Work_File(QStringLiteral("Dummy2.txt"))) {}

// Only the path is fixed here; the file is opened by the first Write, so a route refused before
// its first station leaves the old file alone.
bool Group_Work_File::Write(const QStringList& group) {
  if (!file_.isOpen() && !file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = Join_Cp932_Lines(group);
  // The file stays open between stations, so Truncate helps only once. resize(0) drops the
  // previous group but does not move the write position, hence the seek; without it a shorter
  // group would start at the old offset. The flush makes a failure of the buffered write show up
  // in this result.
  return file_.resize(0) && file_.seek(0) && file_.write(bytes) == bytes.size() && file_.flush();
}

void Set_Branch_Choice_Service(Branch_Choice_Service* service) { branch_service = service; }
Branch_Choice_Service* Branch_Choice() { return branch_service; }

namespace {

// A station record "D,station,,height," or a sight record
// "F,target,memo,height,,direction,zenith,distance,,,000,.," (without a
// distance "…,zenith,,,,,000,.,") as the field book writes them: a name,
// each number field empty or a number, no control character, and every
// field in its place (a record cut short, or with a separator lost or
// added, has its fields elsewhere).
bool Book_Record_Reads(const Book_Line& l) {
  if (l.name.isEmpty()) return false;
  for (const QChar c : l.text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  const QStringList& f = l.fields;
  // Indexes the fields unchecked, so the field count has to be tested before it is called.
  const auto empty = [&](std::initializer_list<int> at) {
    return std::all_of(at.begin(), at.end(), [&](int i) { return f[i].isEmpty(); });
  };
  const bool station = l.kind == u'D';
  if (station) {
    // "D,S1,,1.500," splits into five fields, the last one empty because of the closing comma.
    if (f.size() != 5 || f[0] != u"D" || !empty({2, 4})) return false;
  } else {
    // The two sight forms differ by one comma: 13 fields with a distance, 14 without. The fixed
    // tail is therefore tested from the back, where it stands in the same place for both.
    const bool with_distance = f.size() == 13;
    if ((!with_distance && f.size() != 14) || f[0] != u"F" || !empty({4}) || f[f.size() - 3] != u"000" ||
        f[f.size() - 2] != u"." || !f.back().isEmpty())
      return false;
    if (!with_distance && !empty({7, 8, 9, 10})) return false;
  }
  static constexpr int Station_Numbers[] = {3};
  // Fields 8 and 9 may hold further numbers when there is a distance; in the form without one they
  // were already required to be empty.
  static constexpr int Sight_Numbers[] = {3, 5, 6, 7, 8, 9};
  const auto numbers = station ? std::span<const int>(Station_Numbers) : std::span<const int>(Sight_Numbers);
  for (const int i : numbers) {
    // An empty number field is accepted, so a missing height or reading does not cost the record;
    // only text in its place does.
    const QString field = f[i].trimmed();
    if (!field.isEmpty() && !Parse_Double_Strict(field)) return false;
  }
  return true;
}

// Lines of the field book that are no record: its set-up kind ("0," single
// observations, "1," sets), the remarks ("*,…") and blank lines.
bool Book_Other_Line_Reads(const QString& text) {
  return text.isEmpty() || text == u"0," || text == u"1," || text.startsWith(u"*,");
}

}  // namespace

Traverse_Book Parse_Field_Book(const QStringList& lines) {
  Traverse_Book book;
  book.lines.reserve(lines.size());
  bool station_left_out = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& text = lines[i];
    Book_Line l;
    l.text = text;
    l.kind = text.isEmpty() ? QChar() : text[0];
    if (l.kind == u'D' || l.kind == u'F') {
      l.fields = text.split(QLatin1Char(','));
      l.name = Name_Of(l.fields, 1);
      if (!Book_Record_Reads(l)) {
        book.unread_lines.push_back(static_cast<Long>(i + 1));
        if (l.kind == u'D') station_left_out = true;
        continue;
      }
      if (l.kind == u'D') station_left_out = false;
      else if (station_left_out) continue;   // a sight of no station that reads
    } else if (!Book_Other_Line_Reads(text)) {
      // Perhaps a station record that lost its kind: its sights are no one's.
      book.unread_lines.push_back(static_cast<Long>(i + 1));
      station_left_out = true;
      continue;
    }
    // Taken before the push, so the size is the index the D line is about to get.
    if (l.kind == u'D') book.station_line.push_back(static_cast<int>(book.lines.size()));
    book.lines.push_back(std::move(l));
  }
  return book;
}

// Unread records do not stop the reading: the user is told of them and the rest of the book is
// still returned. Only a file that could not be read at all gives nothing.
std::optional<Traverse_Book> Read_Field_Book(const QString& path) {
  // A file in another code page is refused whole: its names would read as
  // other names.
  const auto lines = Read_Outside_Lines(path, Read_Kind::Text);
  if (!lines) {
    if (const QString why = Take_Read_Refusal(); !why.isEmpty()) Show_Message(why);
    return std::nullopt;
  }
  Traverse_Book book = Parse_Field_Book(*lines);
  if (!book.unread_lines.empty()) Show_Message(Unread_Lines_Of_File(QDir::toNativeSeparators(path), book.unread_lines));
  return book;
}

// Works in two passes: the first chooses a group, the second collects its F lines and looks for
// the end of the route. A first_step of 0 means a station that needs no backsight; at later steps
// a group that does not sight the previous station is refused. `used` needs one element per
// station entry.
Station_Found Find_Route_Station(const Traverse_Book& book, const std::vector<Byte>& used, int first_step,
                                 Byte kind, const QString& current, const QString& previous,
                                 const QString& end, const QString& foresight, const QString& start,
                                 Group_Work_File* dummy2) {
  Station_Found r;
  const int entries = static_cast<int>(book.station_line.size());
  // A group runs from its D line up to the next D line, or to the end of the book for the last
  // entry.
  const auto group_end = [&](int e) {
    return e + 1 < entries ? book.station_line[e + 1] : static_cast<int>(book.lines.size());
  };
  // The first group of the current station, not yet used, that sights the
  // previous station; else the last such group not yet used.
  int noted = -1;
  bool backsight = false;
  for (int e = 0; e < entries && !backsight; ++e) {
    if (used[e] != 0 || book.lines[book.station_line[e]].name != current) continue;
    noted = e;
    for (int j = book.station_line[e] + 1; j < group_end(e); ++j) {
      const Book_Line& l = book.lines[j];
      if (l.kind == u'F' && l.name == previous) {
        backsight = true;
        break;
      }
    }
  }
  // Returning here leaves ok false but dummy2_written at its true default, so the caller reports a
  // route failure and not a write failure.
  if (!backsight && !(first_step == 0 && noted >= 0)) return r;

  backsight = false;
  const Book_Line& d = book.lines[book.station_line[noted]];
  r.d_line = d.text;
  for (int j = book.station_line[noted] + 1; j < group_end(noted); ++j) {
    const Book_Line& l = book.lines[j];
    if (l.kind != u'F') continue;
    r.group << l.text;
    if (l.name == previous) {
      r.backsight_found = previous;
      backsight = true;
    }
    // Reaching the end station is not enough for this kind: the group must also sight the
    // foresight, since the closing direction is taken there.
    if (kind == KindConnecting && current == end && l.name == foresight) r.done = true;
    // The test against the start keeps the first station from ending the route when start and end
    // carry the same name.
    if ((kind == KindTwoPoint || kind == KindThreePoint) && current != start && d.name == end) r.done = true;
  }
  if (kind == KindClosed && current == end) r.done = true;
  r.dummy2_written = dummy2 ? dummy2->Write(r.group)
                            : Write_Scratch_Lines(Traverse_Work_File(QStringLiteral("Dummy2.txt")), r.group);
  r.ok = first_step == 0 || backsight;
  return r;
}

// Lays the group out as D line, backsight, side sights, then the sight to the next station,
// whatever their order in the book. Make_Traverse_Grid relies on this: it takes the first sight as
// the angle reference and the last row as the leg.
bool Write_Route_Station(Byte kind, const QString& station, const QString& next, const QString& third,
                         const QString& backsight, const QString& d_line, Byte radial,
                         const QStringList& group, QStringList& route) {
  (void)station;
  // An empty route is what marks the first station, so the caller must pass the same list through
  // the whole run.
  const bool first_of_two_point = kind == KindTwoPoint && route.isEmpty();
  QStringList out;
  out << d_line;
  int count = 0;
  if (first_of_two_point) {
    out << DummyBacksightLine;
    ++count;
  }
  // Only the first sight to the backsight is written; repeats are counted below but not laid out.
  for (const QString& line : group) {
    if (Name_Of(line.split(QLatin1Char(',')), 1) == backsight) {
      out << line;
      break;
    }
  }
  QString held;
  bool holding = false;
  for (const QString& line : group) {
    const QString target = Name_Of(line.split(QLatin1Char(',')), 1);
    // Tested before the backsight and side sights so that this sight is held back for the end. If
    // the target was sighted more than once, the last one is kept.
    if (target == next) {
      held = line;
      holding = true;
      ++count;
    } else if (target == backsight) {
      ++count;
    } else if (radial == 1) {
      if (!first_of_two_point) {
        out << line;
        ++count;
      }
    } else if (kind == KindClosed && target == third) {
      out << line;
      ++count;
    }
  }
  // With no next station named, anything passes. Otherwise some sight must have counted, and the
  // connecting kind insists on the sight to the next station itself.
  const bool accepted = (next.isEmpty() || count > 0) && (kind != KindConnecting || next.isEmpty() || holding);
  // Added before the refusal, so that the work file shows how far the route came.
  route << out;
  if (!accepted) {
    Show_Message(QStringLiteral("自動路線を作成できません。"));
    return false;
  }
  // When the group has no sight to the next station this adds an empty line, which
  // Make_Traverse_Grid passes over because it begins with neither D nor F.
  route << held;
  return true;
}

namespace {

// The names the last station is written with: next and third.
std::pair<QString, QString> Last_Station_Names(const Route_Request& q) {
  switch (q.kind) {
    case KindConnecting: return {q.foresight, QString()};
    case KindTwoPoint:
    case KindThreePoint: return {q.end, QString()};
    case KindClosed: return {q.start, q.end};
    default: return {};
  }
}

bool Has_Station(const Traverse_Book& book, const QString& name) {
  for (int line : book.station_line)
    if (book.lines[line].name == name) return true;
  return false;
}

}  // namespace

// Runs until the end is reached, no candidate is left, or something fails. Failures only set flags
// inside the loop, so that Dummy.txt is still written and a single closing message is chosen
// afterwards.
Route_Result Build_Route(const Traverse_Book& book, const Route_Request& q) {
  Route_Result result;
  const Byte kind = q.kind;
  const int entries = static_cast<int>(book.station_line.size());
  QHash<QString, std::vector<int>> entries_of;
  for (int e = 0; e < entries; ++e) entries_of[book.lines[book.station_line[e]].name].push_back(e);

  if (!entries_of.contains(q.start)) {
    Tell_Refusal(QStringLiteral("観測データに始点の器械点がありません。"));
    return result;
  }
  // Relies on the numbering of the kinds: those that close on an end station are KindConnecting
  // and above. The check after the loop leans on the same order.
  if (kind >= KindConnecting && !Has_Station(book, q.end)) {
    Tell_Refusal(QStringLiteral("観測データに終点の器械点がありません。"));
    return result;
  }
  std::vector<Byte> used(entries, 0);
  QString current = q.start;
  QString previous = kind == KindTwoPoint ? QString() : q.backsight;
  int current_entry = entries_of[q.start].front();
  // Starting at 0 lets the two-point kind leave its first station without a backsight; the others
  // start at 1 and need one from the beginning.
  int first_step = kind == KindTwoPoint ? 0 : 1;
  int steps = 0;
  bool done = false, failed = false, write_failed = false;

  Group_Work_File dummy2;
  for (;;) {
    const Station_Found f = Find_Route_Station(book, used, first_step, kind, current, previous, q.end,
                                               q.foresight, q.start, &dummy2);
    if (!f.dummy2_written) {
      write_failed = true;
      break;
    }
    if (!f.ok) {
      failed = true;
      break;
    }
    ++first_step;
    done = f.done;
    if (kind == KindRadiation || done) {
      const auto [next, third] = Last_Station_Names(q);
      if (!Write_Route_Station(kind, current, next, third, f.backsight_found, f.d_line, q.radial, f.group,
                               result.lines))
        failed = true;
      break;
    }
    ++steps;
    std::vector<int> candidates;
    for (const QString& line : f.group) {
      const QString target = Name_Of(line.split(QLatin1Char(',')), 1);
      // Never straight back along the leg just travelled, even if the previous station has another
      // unused group.
      if (target == previous) continue;
      // From the start of a closed traverse the end station is the backward neighbour. Going there
      // at once would finish the route after one leg.
      if (kind == KindClosed && steps == 1 && target == q.end) continue;
      const auto it = entries_of.constFind(target);
      if (it == entries_of.constEnd()) continue;
      for (int e : *it) {
        if (used[e] == 0) {
          candidates.push_back(e);
          break;
        }
      }
    }
    const auto name_of = [&](int e) { return book.lines[book.station_line[e]].name; };
    // A dead end is the normal finish of an open traverse, whose last group is written without a
    // next station. For the closing kinds it leaves `done` false and so fails below.
    if (candidates.empty()) {
      if (kind == KindOpen &&
          !Write_Route_Station(kind, current, QString(), QString(), f.backsight_found, f.d_line, q.radial,
                               f.group, result.lines))
        failed = true;
      break;
    }
    int pick = -1;
    bool asked = false;
    if (candidates.size() == 1) {
      pick = candidates.front();
    } else {
      // These two kinds go straight to the end station when it is among the candidates, without
      // asking.
      if (kind == KindConnecting || kind == KindTwoPoint)
        for (int e : candidates)
          if (name_of(e) == q.end) pick = e;
      if (pick < 0) {
        Set_Hourglass(0);
        QStringList names;
        for (int e : candidates) names << name_of(e);
        PlayBeep(1);
        const QString caption = QStringLiteral("『 ") + current + QStringLiteral(" 』 からの分岐");
        const int chosen = Branch_Choice() ? Branch_Choice()->Choose(caption, names) : 0;
        Pump_Events();
        // The answer is 1-based, so with three names 2 picks candidates[1], and 0 or anything
        // above 3 is taken as a cancel.
        if (chosen < 1 || chosen > static_cast<int>(candidates.size())) {
          failed = true;
          break;
        }
        PlayBeep(1);
        Pump_Events();
        pick = candidates[chosen - 1];
        asked = true;
      }
    }
    // The order counts: the old station becomes the previous one before its name is overwritten,
    // and its entry is marked used before current_entry moves on.
    previous = current;
    current = name_of(pick);
    used[current_entry] = 1;
    current_entry = pick;
    if (asked) {
      Wait_Ms_Trv(300);
      Set_Hourglass(11);
      Pump_Events();
    }
    // The names have already moved on, so `previous` is the station whose group `f` still holds
    // and `current` is the one it leads to.
    if (!Write_Route_Station(kind, previous, current, q.end, f.backsight_found, f.d_line, q.radial, f.group,
                             result.lines)) {
      failed = true;
      break;
    }
  }
  // Every closing kind must reach its end: a route that stops short has no
  // closure to compute.
  if (!done && kind >= KindConnecting) failed = true;
  if (!Write_Scratch_Lines(Traverse_Work_File(QStringLiteral("Dummy.txt")), result.lines)) write_failed = true;
  // A write failure is told in preference to a route failure, so the user gets one closing refusal
  // and not two.
  if (write_failed) {
    Set_Hourglass(0);
    Tell_Refusal(QStringLiteral("作業ファイルを書き込めません。") + Traverse_Work_File(QStringLiteral("Dummy.txt")));
    return result;
  }
  if (failed) {
    Set_Hourglass(0);
    Tell_Refusal(RouteFailed);
    return result;
  }
  result.built = true;
  return result;
}

}  // namespace brolvex
