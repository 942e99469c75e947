/*
 * Reads coordinate records into the open site's shared lists of points, lots and CAD lines, and
 * turns those lists back into SIMA text. Reading goes line by line through a small state machine:
 * A01 records store points, D00 to D99 gathers the vertex names of a lot, and B01 records after
 * F00 draw CAD lines. A point must therefore be in the list before the lot that uses it closes or
 * the line that uses it is drawn. Writing checks the coordinate limit first, then builds the
 * complete text, then saves it. Lots pass through SelectedPoint and SelectedCount in both
 * directions, which overwrites any selection held there.
 */
#include "exchange/Sima_File.h"

#include <QDir>
#include <functional>
#include <unordered_map>

#include "area/Kakuti_File.h"
#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/State.h"
#include "core/Text.h"
#include "geodesy/CogoState.h"
#include "plan/CadStore.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Progress.h"

namespace brolvex {
namespace {

const QString Comma = QStringLiteral(",");

// Guarantees that f[0] to f[fields - 1] exist, so callers index without checking the size.
// "D00,1,A" split for 4 fields gets an empty f[3]; a longer line keeps its extra fields.
QStringList Split_Padded(const QString& line, int fields) {
  QStringList f = line.split(QLatin1Char(','));
  while (f.size() < fields) f << QString();
  return f;
}

// Numbers in SIMA records: the whole-number value of a name in point-number
// mode, else the index.
Long Point_Number(Long index) { return PointNumberMode == 1 ? Parse_Integer(PointName[index]) : index; }

// The name of a CAD point written as a point: "_" and its number, at least
// four digits, so that numbers above 9999 stay apart.
QString Cad_Point_Name(Long number) { return QStringLiteral("_") + QString::number(number).rightJustified(4, u'0'); }

// CAD points are numbered on from the points written before them: from the
// greatest number written in point-number mode, else from the list's count.
Long Cad_Point_Base(std::span<const Long> written) {
  // The whole count is used, even when some points are deleted or not chosen, so a CAD number
  // never equals a point's index.
  if (PointNumberMode != 1) return PointCount;
  Long greatest = 0;
  // With 3, 120 and 45 written the base is 120, and CAD point 1 becomes number 121, named "_0121".
  for (const Long i : written) greatest = std::max(greatest, Point_Number(i));
  return greatest;
}

// Reading state of one file.
class Sima_Reader {
 public:
  // The count is frozen here and limits the name lookup in Store_Point. Two records of one name in
  // the same file therefore both append when the site had no such point, instead of the second
  // replacing the first.
  explicit Sima_Reader(Coordinate_File_Kind kind) : kind_(kind), entry_count_(PointCount) {}

  // False when the point list is full and reading stops.
  bool Line(const QString& line) {
    // Counted before any return, so ignored lines count too and the numbers reported to the user
    // match the file.
    ++line_number_;
    if (kind_ == Coordinate_File_Kind::Sima) return Sima_Line(line);
    // SD and Kvt files hold only points for this reader; a line of any other kind is passed over
    // without being reported.
    const bool point = kind_ == Coordinate_File_Kind::Sd ? line.startsWith(u"E30") : line.startsWith(u'G');
    if (!point || !line.contains(u',')) return true;
    if (Damaged(line)) return true;
    const QStringList f = Split_Padded(line, 5);
    QString name = Trim_Blanks(f[1]);
    // A nameless point takes the next list position as its name: with 12 points in the list it
    // becomes "13".
    if (name.isEmpty()) name = QString::number(PointCount + 1);
    return Store_Point(name, f[2], f[3], f[4], nullptr);
  }
  Sima_Read_Result result;

 private:
  bool Sima_Line(const QString& line) {
    if (line.startsWith(u"A01")) {
      if (!line.contains(u',') || Damaged(line)) return true;
      // Fields used below: 1 number, 2 name, 3 to 5 X, Y and H, 6 and 7 the two parts of the memo.
      // The padding lets short records without memo fields through.
      const QStringList f = Split_Padded(line + QStringLiteral(",,,,,"), 8);
      QString name = Trim_Blanks(f[2]);
      if (name.isEmpty() || PointNumberMode == 1) name = Trim_Blanks(f[1]);
      QString memo = Trim_Blanks(f[7]);
      const QString second = Trim_Blanks(f[6]);
      // Rebuilds the memo that Memo_Fields took apart: field 7 is the part before the first "_"
      // and field 6 the part after. "cd,ab," gives "ab_cd", and ",ab," gives "ab_".
      if (second.isEmpty()) {
        if (!memo.isEmpty()) memo += u'_';
      } else {
        memo += u'_' + second;
      }
      // In point-number mode the number has become the name, so the name field is kept as the memo
      // and replaces the one built above.
      if (PointNumberMode == 1) memo = f[2];
      const Long number = Parse_Integer(f[1]);
      // Runs inside Store_Point once the point has its final index, so a refused record leaves
      // neither a memo nor a number behind.
      return Store_Point(name, f[3], f[4], f[5], [&](Long index) {
        PointMemo[index] = memo;
        number_of_[index] = number;
        // An overwritten point can have a lower index than one appended earlier. If number 5 went
        // first to index 8 and then to index 3, index 3 is kept.
        if (!first_with_.contains(number) || first_with_[number] > index) first_with_[number] = index;
      });
    }
    if (line.startsWith(u"D00")) {
      // A lot that had no D99 is closed here. This must come before lot_name_ and lot_type_
      // change, because Close_Lot still reads the old lot's values from them.
      if (!names_.isEmpty()) Close_Lot();
      // A D00 without a comma leaves the state at 0, so the B01 records after it are ignored until
      // a proper D00 or an F00.
      state_ = 0;
      if (line.contains(u',')) {
        const QStringList f = Split_Padded(line, 4);
        lot_name_ = f[2];
        lot_type_ = Parse_Byte(f[3]).value_or(0);
        names_.clear();
        state_ = 1;
        if (Progress_Due()) Show_Progress(Progress_Prefix + QStringLiteral("地番： ") + lot_name_, true);
      }
      return true;
    }
    if (line.startsWith(u"B01")) {
      if (!line.contains(u',') || state_ == 0) return true;
      const QString name = Vertex_Name(Split_Padded(line, 3));
      // Lot vertices are only collected as names; Close_Lot looks them up together, so that it can
      // tell whether one is missing.
      if (state_ == 1) {
        names_ << name;
        return true;
      }
      const Long index = Find_Point_By_Name(name, 0);
      // An unknown vertex leaves previous_ as it was, so the next known one is joined to the last
      // known one.
      if (index == 0) return true;
      // The first known vertex after F00 only sets previous_. Vertices A, B and C thus give two
      // lines, A-B and B-C, and a line counts only when Add_Cad_Line returns a positive value.
      if (state_ == 3 && Add_Cad_Line(1, Integer(previous_), Integer(index), 0, 1, 0, 0, 0) > 0) ++result.lines_added;
      previous_ = index;
      state_ = 3;
      return true;
    }
    if (line.startsWith(u"D99")) {
      if (state_ == 1) Close_Lot();
      names_.clear();
      return true;
    }
    if (line.startsWith(u"F00")) {
      if (Progress_Due()) Show_Progress(Progress_Prefix + QStringLiteral("連続線"), true);
      state_ = 2;
      // Clears the last vertex so that the new chain is not joined to the one before it.
      previous_ = 0;
    }
    return true;
  }

  // A point record with a control character is damaged: no point, named.
  bool Damaged(const QString& line) {
    if (!Has_Control_Character(line)) return false;
    // The callers return true after this, so a damaged line is skipped and reading goes on.
    result.named_skips.push_back(line_number_);
    return true;
  }

  // A boundary or vertex name; a blank one is the point that an A01 record
  // of this file gave that number.
  QString Vertex_Name(const QStringList& f) {
    // The field chosen is the one the A01 branch takes the point's name from in the same mode: the
    // number in point-number mode, else the name.
    QString name = PointNumberMode == 1 ? f[1] : f[2];
    if (!Trim_Blanks(name).isEmpty()) return name;
    const Long number = Parse_Integer(f[1]);
    auto it = first_with_.find(number);
    // The remembered index can be out of date, because a later A01 may have overwritten that point
    // with another number. If index 3 had number 5 and then got 9, the test fails and the loop
    // below looks for another point that still has number 5.
    if (it != first_with_.end() && number_of_[it->second] == number) return PointName[it->second];
    for (Long i = 1; i <= PointCount; ++i) {
      auto n = number_of_.find(i);
      if (n != number_of_.end() && n->second == number) return PointName[i];
    }
    return name;
  }

  // Shared by the three formats. It returns false only when the list is full; a refused record
  // returns true, so one bad line does not stop the file. The callback `more` may be null, as it
  // is for SD and Kvt records.
  bool Store_Point(const QString& name, const QString& x_text, const QString& y_text, const QString& h_text,
                   const std::function<void(Long)>& more) {
    if (Progress_Due())
      Show_Progress(Progress_Prefix + QLatin1Char(' ') + QString::number(PointCount) + QLatin1Char('/') +
                        QString::number(MaxPoints),
                    true);
    // One flag serves all three fields. A line with any coordinate too far goes into both skip
    // lists, and Tell_Points_Read separates them again.
    bool too_far = false;
    const auto x = Record_Coordinate(x_text, too_far), y = Record_Coordinate(y_text, too_far);
    // A point written without height reads as one without height.
    const auto h = Trim_Blanks(h_text).isEmpty() ? std::optional<Double>(NoHeight) : Record_Coordinate(h_text, too_far);
    if (!x || !y || !h) {
      result.named_skips.push_back(line_number_);
      if (too_far) result.far_skips.push_back(line_number_);
      return true;
    }
    // Index 0 means not found and leads to the append below.
    Long index = entry_count_ > 0 ? Find_Point_By_Name_Upto(name, entry_count_) : 0;
    if (index > 0) {
      // The record holds no stake height or chainage, so the point's own values are passed back to
      // keep them.
      Overwrite_Point(index, name, *x, *y, *h, PointStakeHeight[index], PointChainage[index]);
    } else {
      if (!Append_Point(KindSima, name, *x, *y, *h, 0, 0)) {
        result.full = true;
        return false;
      }
      index = PointCount;
      // SD and Kvt records bring no memo, so an appended point starts with an empty one; for SIMA
      // the callback fills it in.
      PointMemo[index].clear();
    }
    ++result.points_read;
    if (more) more(index);
    return true;
  }

  // Turns the collected names into list indices in SelectedPoint and hands the lot on through
  // globals: the boundary there and the type in KakutiType, with only the name as text in the
  // call.
  void Close_Lot() {
    SelectedCount = 0;
    bool whole = true;
    for (const QString& name : names_) {
      const Long index = Find_Point_By_Name(name, 0);
      if (index > 0) SelectedPoint[++SelectedCount] = index;
      else whole = false;
    }
    names_.clear();
    // Leaves before the counter moves: a lot with no known point takes no number and is not
    // reported.
    if (SelectedCount == 0) return;
    ++lot_counter_;
    KakutiType = lot_type_;
    QString name = Trim_Blanks(lot_name_);
    // Only lots with at least one known point are counted, so a nameless lot that is the third of
    // these is called "3".
    if (name.isEmpty()) name = QString::number(lot_counter_);
    // A lot without one of its boundary points (a record refused above, a
    // name no point bears) would be written as another shape: it is named
    // and left out.
    if (!whole) {
      result.short_lots << name;
      SelectedCount = 0;
      return;
    }
    if (Drop_Selected_Repeats(lot_type_ == 1 ? 1 : 2)) result.repeated_lots << name;
    // A lot name becomes a file name of the site folder: never a path.
    Sanitize_File_Name(name);
    // Without an installed service the lot is dropped and lots_written stays as it was.
    if (Services().Save_Kakuti_File.Installed() && Services().Save_Kakuti_File(name, 0)) ++result.lots_written;
  }

  Coordinate_File_Kind kind_;
  Long entry_count_;
  Long line_number_ = 0;   // of the line being read, from 1
  std::unordered_map<Long, Long> number_of_;   // point index -> number of its A01 record
  std::unordered_map<Long, Long> first_with_;  // number -> lowest index given it
  int state_ = 0;                              // 0 none, 1 lot, 2 after F00, 3 line with a vertex
  QString lot_name_;
  Byte lot_type_ = 0;
  QStringList names_;
  Integer lot_counter_ = 0;
  Long previous_ = 0;
};

// The height comes as text so that CAD points can pass a blank. The closing comma lets the memo
// fields be appended directly.
QString Point_Record(Long number, const QString& name, Double x, Double y, const QString& h) {
  return QStringLiteral("A01,") + QString::number(number) + Comma + name + Comma + General_Number_Text(x) + Comma +
         General_Number_Text(y) + Comma + h + Comma;
}

// The memo's two parts as written in positions 6 and 7: after and before its first "_".
QString Memo_Fields(const QString& memo) {
  const qsizetype at = memo.indexOf(u'_');
  if (at < 0) return QStringLiteral(" , ,");
  // Only the first "_" splits: "a_b_c" is written as "b_c,a," and the reader joins it back to
  // "a_b_c".
  return memo.mid(at + 1) + Comma + memo.left(at) + Comma;
}

}  // namespace

Sima_Read_Result Read_Sima_Lines(const QStringList& lines, Coordinate_File_Kind kind) {
  Sima_Reader reader(kind);
  reader.result.opened = true;
  // Line returns false only when the point list is full; points stored up to then stay, and
  // result.full tells the caller.
  for (const QString& line : lines)
    if (!reader.Line(line)) break;
  return reader.result;
}

Sima_Read_Result Read_Sima_File(const QString& path, Coordinate_File_Kind kind) {
  QString why;
  const auto bytes = Read_Outside_File(path, Read_Kind::Points, &why);
  if (!bytes) {
    // A missing file changes nothing and says nothing; anything else in its place is told.
    if (Path_Taken(path)) Show_Message(why);
    // The default result has opened false, and the site is untouched.
    return {};
  }
  const QStringList lines = Split_Lines(From_Cp932(*bytes));
  Set_Hourglass(1);
  Reset_Progress();
  Show_Progress(Progress_Prefix + QStringLiteral(" /") + QString::number(MaxPoints), true);
  Sima_Read_Result r = Read_Sima_Lines(lines, kind);
  // Tested on the raw bytes, since the conversion from CP932 has already replaced the text's
  // original form.
  r.other_code_page = Is_Utf8_Beyond_Ascii(*bytes);
  Set_Hourglass(0);
  // The messages come after the hourglass is taken away.
  Tell_Points_Read(r.points_read, {r.named_skips, r.far_skips, r.short_lots, r.other_code_page}, r.full);
  for (const QString& lot : r.repeated_lots) Show_Message(Repeated_Points_Text(lot, path));
  return r;
}

// Sets too_far but never clears it, so a caller can pass one flag through several fields and test
// it once at the end.
std::optional<Double> Record_Coordinate(const QString& text, bool& too_far) {
  if (Trim_Blanks(text).isEmpty()) return std::nullopt;
  const auto v = Parse_Double_Strict(text);
  if (!v) return std::nullopt;
  if (!Is_Usable_Coordinate(*v)) {
    too_far = true;
    return std::nullopt;
  }
  return v;
}

void Tell_Points_Read(Long points_read, const Skipped_Lines& skipped, bool full) {
  // A full list shows only the capacity message; the skipped lines are not listed then.
  if (full) {
    Show_Max_Points_Msg();
    return;
  }
  QString text = QString::number(points_read) + QStringLiteral(" 点読み込みました。");
  if (skipped.other_code_page) text += QStringLiteral("\r\n") + Other_Code_Page_Text;
  std::vector<Long> not_points;
  for (const Long line : skipped.all)
    if (std::find(skipped.too_far.begin(), skipped.too_far.end(), line) == skipped.too_far.end()) not_points.push_back(line);
  if (!not_points.empty()) text += QStringLiteral("\r\n") + Not_Points_Text + Line_Numbers_Text(not_points);
  if (!skipped.too_far.empty()) text += QStringLiteral("\r\n") + Too_Far_Text + Line_Numbers_Text(skipped.too_far);
  if (!skipped.short_lots.isEmpty()) text += QStringLiteral("\r\n") + Short_Lots_Text + skipped.short_lots.join(QStringLiteral(", "));
  Show_Message(text);
}

QStringList Sima_Header_Lines(bool whole_site) {
  return {QStringLiteral("G00,01,") + GenbaName + (whole_site ? QStringLiteral(":,") : Comma),
          QStringLiteral("Z00,") + ProductText + VersionText + Comma,
          QStringLiteral("Z00,データム： ") + DatumName + Comma,
          QStringLiteral("Z00,座標系  ： ") + QString::number(CoordZone) + Comma};
}

QStringList Build_Sima_Lines(bool open_lots, const Export_Options& options, bool extended) {
  QStringList out = Sima_Header_Lines(true);
  out << QStringLiteral("A00,");
  // Indexed by list position from 1, hence the extra slot. It lets the line section leave out ends
  // whose point was not written.
  std::vector<char> exported(size_t(PointCount) + 1, 0);
  Reset_Progress();
  for (Long i = 1; i <= PointCount; ++i) {
    if (PointKind[i] == KindDeleted) continue;
    Show_Progress_Count(i);
    if (!Is_Point_Kind_Selected(i, options)) continue;
    exported[size_t(i)] = 1;
    const Long number = Point_Number(i);
    const QString& name = options[0] == 1 ? PointMemo[i] : PointName[i];
    QString line = Point_Record(number, name, PointX[i], PointY[i], General_Number_Text(PointH[i]));
    if (extended) line += Memo_Fields(PointMemo[i]);
    out << line;
  }
  // Must be computed from the same options as in Save_Sima_File, or the names in its limit message
  // would differ from those written here.
  const Long base = Cad_Point_Base(Points_Chosen_By_Kind(options));
  // One option governs both CAD points and CAD lines, so a line never refers to a CAD point
  // section that was left out.
  const bool lines = options[8] == 1;
  if (lines) {
    for (Integer j = 1; j <= CadPointCount; ++j) {
      if (CadPointKind[size_t(j)] != 1) continue;
      // Numbers follow j even where a CAD point is skipped. That leaves gaps, but lets `vertex`
      // work out a number without a table.
      Show_Progress_Count(base + j);
      QString line = Point_Record(base + j, Cad_Point_Name(base + j), CadPointX[size_t(j)], CadPointY[size_t(j)],
                                  QStringLiteral(" "));
      if (extended) line += QStringLiteral(" , ,");
      out << line;
    }
  }
  if (Progress_Due()) Show_Progress(Progress_Prefix + QStringLiteral(" 画地"), true);
  out << QStringLiteral("A99,");
  Integer lot_count = 0;
  // B01 of a line end, empty when the end is not in the file.
  auto vertex = [&](Integer end) -> QString {
    // A positive end is a list index and a negative one a CAD point. With base 120 the end -3
    // gives 120 + 3 = 123, the number CAD point 3 received above.
    if (end > 0) {
      if (end > PointCount || !exported[size_t(end)]) return {};
      return QStringLiteral("B01,") + QString::number(Point_Number(end)) + Comma + PointName[end] + Comma;
    }
    const Long number = base - end;
    return QStringLiteral("B01,") + QString::number(number) + Comma + Cad_Point_Name(number) + Comma;
  };
  if (options[7] == 1) {
    out << QStringLiteral("Z00,／　画地　／,");
    const QDir folder(GenbaFolder);
    // Unsorted means that lot numbers follow whatever order the folder delivers, not the lot
    // names.
    for (const QString& file : folder.entryList(QDir::Files, QDir::Unsorted)) {
      if (!file.endsWith(u".kak", Qt::CaseInsensitive)) continue;
      QString lot_name;
      Byte closure = 1;
      // The boundary is then read from SelectedPoint and SelectedCount, so nothing may change them
      // before the loop below is done.
      Load_Kakuti_Boundary(folder.filePath(file), lot_name, closure);
      ++lot_count;   // every lot file read takes a number
      // A lot is written whole: its points are named whatever kinds the
      // point section takes, so that its outline reads back the same.
      QStringList boundary;
      for (Long k = 1; k <= SelectedCount; ++k) {
        const Long p = SelectedPoint[size_t(k)];
        if (p < 1 || p > PointCount) continue;
        boundary << QStringLiteral("B01,") + QString::number(Point_Number(p)) + Comma + PointName[p] + Comma;
      }
      // Such a lot writes nothing but has already taken its number, so the D00 numbers can have
      // gaps.
      if (boundary.isEmpty()) continue;
      out << QStringLiteral("D00,") + QString::number(lot_count) + Comma + lot_name + Comma +
                 QString::number(closure) + Comma;
      out << boundary << QStringLiteral("D99,");
    }
  }
  if (Progress_Due()) Show_Progress(Progress_Prefix + QStringLiteral(" 連続線"), true);
  if (lines && CadLineCount > 0) {
    out << (open_lots ? QStringLiteral("Z00,/開放画地 連続線 直線 /,") : QStringLiteral("Z00,/連続線　直線/,"));
    Integer line_count = 0;
    bool in_chain = false;
    for (Integer i = 1; i <= CadLineCount; ++i) {
      if (CadLineKind[size_t(i)] != 1) continue;
      if (!in_chain) {
        if (open_lots) {
          // Open lots continue the numbering of the real lots: after four lots the first chain is
          // "D00,5,5_,2,".
          const QString n = QString::number(++lot_count);
          out << QStringLiteral("D00,") + n + Comma + n + QStringLiteral("_,2,");
        } else {
          const QString n = QString::number(++line_count);
          out << QStringLiteral("F00,") + n + QStringLiteral(",    0,") + n + QStringLiteral(",6,");
        }
        in_chain = true;
      }
      // Only the start is written for each line, because its end is the next line's start; the
      // chain's last end follows below.
      if (const QString b = vertex(CadLineFrom[size_t(i)]); !b.isEmpty()) out << b;
      // The count is tested first so that entry i + 1 is read only when it exists. A line of
      // another kind also breaks the chain.
      const bool ends = i == CadLineCount || CadLineKind[size_t(i) + 1] != 1 ||
                        CadLineFrom[size_t(i) + 1] != CadLineTo[size_t(i)];
      if (ends) {
        if (const QString b = vertex(CadLineTo[size_t(i)]); !b.isEmpty()) out << b;
        out << (open_lots ? QStringLiteral("D99,") : QStringLiteral("F99,"));
        in_chain = false;
      }
    }
  }
  return out;
}

bool Save_Sima_File(const QString& path, bool open_lots, const Export_Options& options, bool extended) {
  // A point or CAD point beyond the coordinate limit would not read back,
  // nor the lots and lines that use it: nothing is written.
  const std::vector<Long> chosen = Points_Chosen_By_Kind(options);
  Coordinate_Limit limit;
  limit.Check_Points(chosen);
  if (options[8] == 1) {
    // The same base as in Build_Sima_Lines, so a refused CAD point is named as it would have been
    // written.
    const Long base = Cad_Point_Base(chosen);
    for (Integer j = 1; j <= CadPointCount; ++j)
      if (CadPointKind[size_t(j)] == 1)
        limit.Check(Cad_Point_Name(base + j), {CadPointX[size_t(j)], CadPointY[size_t(j)]});
  }
  if (!limit.Passed_Or_Told()) return false;
  return Save_Cp932_Lines(path, Build_Sima_Lines(open_lots, options, extended));
}

QStringList Build_Sima_Selected_Lines(std::span<const Long> indices) {
  QStringList out = Sima_Header_Lines(false);
  out << QStringLiteral("A00,");
  // Indices outside the list are dropped without a message.
  for (Long k : indices)
    if (k >= 1 && k <= PointCount)
      out << Point_Record(k, PointName[k], PointX[k], PointY[k], General_Number_Text(PointH[k]));
  out << QStringLiteral("A99,");
  return out;
}

bool Save_Sima_Selected(const QString& path, std::span<const Long> indices) {
  if (!Points_Within_Limit_Or_Told(indices)) return false;
  return Save_Cp932_Lines(path, Build_Sima_Selected_Lines(indices));
}

bool Save_Quick_Sima(const QString& path) { return Save_Sima_File(path, false, AllExportOptions, false); }

QStringList Build_Oudan_Lines(const std::vector<Oudan_Row>& rows, int kind) {
  QStringList out;
  if (kind == 1) out << Sima_Header_Lines(false) << QStringLiteral("Z00,横断データ,") << QStringLiteral("I00,");
  for (const Oudan_Row& r : rows) {
    // Rows marked "S" differ in both forms: SIMA uses I01 with one more empty field instead of
    // I02, and CSV puts the width where other rows have the chainage.
    const bool centre = r.centre_mark == u"S";
    if (kind == 1)
      out << (centre ? QStringLiteral("I01,") : QStringLiteral("I02,")) + r.name + Comma + r.chainage + Comma +
                 r.height + (centre ? QStringLiteral(",,") : Comma);
    else
      out << r.name + Comma + r.station + Comma + (centre ? r.width : r.chainage) + Comma + r.height + Comma;
  }
  if (kind == 1) out << QStringLiteral("I99,");
  return out;
}

bool Save_Oudan_File(const QString& path, const std::vector<Oudan_Row>& rows, int kind) {
  Coordinate_Limit limit;
  for (const Oudan_Row& r : rows)
    limit.Check(r.name, {Parse_Double(r.chainage), Parse_Double(r.height), Parse_Double(r.width)});
  if (!limit.Passed_Or_Told()) return false;
  return Save_Cp932_Lines(path, Build_Oudan_Lines(rows, kind));
}


// The inverse-width table of the screen, rows 1 to its row count - 2 (the
// header and the table's last row are not data).
static std::vector<Oudan_Row> Oudan_Rows(Main_Screen& screen) {
  Screen_Grid& g = screen.Grid1();
  std::vector<Oudan_Row> rows;
  // The texts fill Oudan_Row by position, so its field order must match grid columns 1 to 6. A
  // grid of two rows or fewer gives no data.
  for (int r = 1; r <= g.Rows() - 2; ++r)
    rows.push_back({g.Text(r, 1), g.Text(r, 2), g.Text(r, 3), g.Text(r, 4), g.Text(r, 5), g.Text(r, 6)});
  return rows;
}

void Save_Oudan_Data(Main_Screen& screen) {
  const QString upper = KvtFilePath.toUpper();
  const int kind = upper.endsWith(u".SIM") ? 1 : upper.endsWith(u".CSV") ? 2 : 0;
  if (kind == 0) return;
  // A file that cannot be written is said so; the old one stays whole.
  if (!Save_Oudan_File(KvtFilePath, Oudan_Rows(screen), kind))
    Show_Message(QStringLiteral("保存できませんでした。\r\n") + KvtFilePath);
}

}  // namespace brolvex
