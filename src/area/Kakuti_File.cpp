/*
 * Writes parcels as text records and reads them back into point indices. Both savers turn their
 * vertices into indices and let Make_Kakuti_Content build the records, so label and area are
 * computed in one way. On reading, each vertex record is matched to a live point. The plan's
 * parcels go into shared flat lists, where a run of vertices carries its length at its first slot,
 * while a single opened parcel replaces the current selection. The lists and the selection count
 * from 1.
 */
#include "area/Kakuti_File.h"

#include <QDir>
#include <cmath>

#include "area/Area_State.h"
#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "geodesy/CogoMath.h"
#include "geodesy/CogoModes.h"
#include "geodesy/CogoState.h"
#include "plan/PlanState.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {

namespace {

const QString Comma = QStringLiteral(",");

QString Kakuti_Path(const QString& file_name) {
  return Resolve_Path_No_Case(GenbaFolder + file_name + QStringLiteral(".kak"));
}

// The point a stored vertex stands for: its stored index while that point is
// live and bears the stored name, else the first live point of the name; 0
// when there is none.
Long Match_Vertex(const QString& index_text, const QString& name) {
  const Long stored = Parse_Long(Trim_At_Nul(index_text)).value_or(0);
  // The range tests come first because the index is text from a file and must not reach the arrays
  // unchecked; unreadable text has become 0 and fails here. Trying the index before the name keeps
  // a vertex on its own point when several points share a name.
  if (stored >= 1 && stored <= PointCount && stored < PointSlots && PointKind[stored] != KindDeleted &&
      PointName[stored].trimmed() == name.trimmed())
    return stored;
  return Find_Point_By_Name(name, 0);
}

// A closure type field: 1 closed; anything else, unreadable text included, open.
Byte Read_Closure(const QString& field) { return Parse_Byte(field).value_or(2) == 1 ? 1 : 2; }

bool Ask_Overwrite(const QString& path, const QString& name) {
  if (!File_Exists(path)) return true;
  const QString text = QStringLiteral("同じ名前の画地があります。\r\n[ ") + name + QStringLiteral(" ]\r\n上書きしますか｡ ");
  return Ask_Message(text, MsgYesNo + MsgIconQuestion) == AnsYes;
}

// The lists grow but do not shrink here. After a run has been shortened the new vertex reuses an
// old slot, so its run length is cleared explicitly.
void Push_Vertex(Long point) {
  ++KakutiVertexTotal;
  KakutiVertex.resize(std::max<std::size_t>(KakutiVertex.size(), KakutiVertexTotal + 1));
  KakutiRunLength.resize(KakutiVertex.size());
  KakutiVertex[KakutiVertexTotal] = point;
  KakutiRunLength[KakutiVertexTotal] = 0;
}

}  // namespace

// A comma would split the name into two fields of its record, and a line break would split the
// record itself.
std::optional<QString> Kakuti_File_Name(const QString& name) {
  for (QChar c : name)
    if (c == QLatin1Char(',') || c.unicode() < 0x20 || c.unicode() == 0x7F) return std::nullopt;
  QString safe = name;
  Sanitize_File_Name(safe);
  if (safe.isEmpty()) return std::nullopt;
  return safe;
}

Kakuti_Content Make_Kakuti_Content(const QString& name, Byte closure, const std::vector<Long>& vertices,
                                   bool with_height) {
  const int n = int(vertices.size());
  Kakuti_Content out;
  // Slot 0 is unused and slot n+1 repeats the first vertex to close the ring.
  std::vector<Double> px(n + 2), py(n + 2);
  Double sx = 0, sy = 0, sh = 0;
  int heights = 0;
  for (int i = 1; i <= n; ++i) {
    const Long p = vertices[i - 1];
    px[i] = Policy_Coordinate(PointX[p]);
    py[i] = Policy_Coordinate(PointY[p]);
    sx += PointX[p];
    sy += PointY[p];
    // Points without a height count neither in the sum nor in the divisor: 10.1, 10.3 and one
    // without give 10.200.
    if (PointH[p] != NoHeight) {
      sh += PointH[p];
      ++heights;
    }
  }
  if (n > 0) {
    px[n + 1] = px[1];
    py[n + 1] = py[1];
  }
  const Double d = std::fabs(Polygon_Double_Area(n, px, py));
  out.raw_area = d * 0.5;
  // A double area of 30.1234567 rounds to 30.123457 and halves to 15.0617285, which the 7 decimals
  // of the record hold in full.
  out.area = Round_Decimals(d, 6) * 0.5;
  const QString height = heights > 0 ? Format_Decimals(Round_Decimals(sh / heights, 3), 3) : QString();
  out.lines << QStringLiteral("D00,0,") + name + Comma + QString::number(closure) + Comma;
  out.lines << QStringLiteral("D01,0,") + General_Number_Text(n > 0 ? sx / n : 0) + Comma +
                   General_Number_Text(n > 0 ? sy / n : 0) + Comma;
  out.lines << QStringLiteral("D02,0,") + Format_Decimals(out.area, 7) + Comma +
                   (with_height ? height + Comma : QString());
  for (Long p : vertices) out.lines << QStringLiteral("B01,") + QString::number(p) + Comma + PointName[p] + Comma;
  return out;
}

bool Save_Kakuti_File(const QString& name, int busy_flag) {
  const int n = int(SelectedCount);
  if (n < 2) return false;
  const auto file = Kakuti_File_Name(name);
  if (!file) return false;
  const QString path = Kakuti_Path(*file);
  // With another busy flag an existing file is replaced without a question.
  if (busy_flag == 1 && !Ask_Overwrite(path, *file)) return false;
  if (busy_flag == 1) Set_Hourglass(1);
  std::vector<Long> vertices(SelectedPoint.begin() + 1, SelectedPoint.begin() + 1 + n);
  const Kakuti_Content content = Make_Kakuti_Content(*file, KakutiType == 1 ? 1 : 2, vertices, true);
  // The parcel's centroid becomes the current result point, marked on the plan.
  std::vector<Double> px(n + 2), py(n + 2);
  for (int i = 1; i <= n; ++i) {
    px[i] = Policy_Coordinate(PointX[vertices[i - 1]]);
    py[i] = Policy_Coordinate(PointY[vertices[i - 1]]);
  }
  px[n + 1] = px[1];
  py[n + 1] = py[1];
  // Called for its effect on the result point, not its value. It runs before the write, so the
  // point changes even when the write is then refused.
  Calc_Polygon_Double_Area(1, n, px, py);
  const bool written = Tell_If_Refused(Site_Save_Lines(GenbaFolder, path, content.lines));
  if (busy_flag == 1) {
    // The lists are reloaded only after a successful write, but the hourglass is taken back either
    // way.
    if (written && ShowLots == 1) Load_All_Kakuti();
    Set_Hourglass(0);
  }
  return written;
}

bool Save_Division_Kakuti(const QStringList& names, const QString& parcel, Double& area) {
  if (names.size() < 3) return false;
  const auto file = Kakuti_File_Name(parcel.trimmed());
  if (!file) return false;
  std::vector<Long> vertices;
  // A name is resolved to the first live point bearing it, so the new points of a division must be
  // registered beforehand. One unknown name ends the save before anything is written.
  for (const QString& name : names) {
    const Long p = Find_Point_By_Name(name, 0);
    if (p == 0) return false;
    vertices.push_back(p);
  }
  Kakuti_Content content = Make_Kakuti_Content(*file, 1, vertices, false);
  // Set before the write, so the caller has the area even if the write fails; the earlier returns
  // leave it untouched.
  area = content.raw_area;
  // The division's records carry the names as listed (the new points trimmed).
  for (int i = 0; i < names.size(); ++i)
    content.lines[3 + i] = QStringLiteral("B01,") + QString::number(vertices[i]) + Comma + names[i] + Comma;
  return Tell_If_Refused(Site_Save_Lines(GenbaFolder, Kakuti_Path(*file), content.lines));
}

// Each list keeps its unused slot 0, and both counters go back to 0 with the lists so that the
// next parcel starts at 1.
void Clear_Kakuti_Lists() {
  KakutiVertex.assign(1, 0);
  KakutiRunLength.assign(1, 0);
  KakutiName.assign(1, QString());
  KakutiLabelX.assign(1, 0);
  KakutiLabelY.assign(1, 0);
  KakutiVertexTotal = 0;
  KakutiCount = 0;
}

// The lists are emptied before the folder is checked, so without a site no old parcels remain.
// Files are read in name order, which sets the parcel numbers.
void Load_All_Kakuti() {
  Clear_Kakuti_Lists();
  if (GenbaFolder.isEmpty()) return;
  const QDir folder(GenbaFolder);
  for (const QString& file : folder.entryList(QDir::Files, QDir::Name)) {
    if (!file.endsWith(QStringLiteral(".kak"), Qt::CaseInsensitive)) continue;
    Parse_Kakuti_File(GenbaFolder + file);
  }
}

QString Repeated_Points_Text(const QString& lot, const QString& file) {
  return QStringLiteral("画地 ") + lot + QStringLiteral(" に同じ点が続けて並んでいます。重なる点は除きました。\r\n") + file;
}

// A D00 record ends the parcel before it and starts a new one; the vertices that follow form its
// run.
void Parse_Kakuti_Lines(const QStringList& lines, QStringList* repeated) {
  Long n = 0, first = 0;
  Byte closure = 2;
  QString name;
  // Finishes the current run, and does nothing when no vertex was matched. Repeats must go before
  // the closing vertex is added: a closed run 4, 4, 7, 9 shrinks to 4, 7, 9, the total drops by
  // one, and 4 is then pushed again, giving a run length of 4.
  auto close = [&] {
    if (n <= 0 || first <= 0) return;
    const std::size_t kept =
        Drop_Immediate_Repeats(std::span<Long>(KakutiVertex).subspan(std::size_t(first), std::size_t(n)), closure);
    if (kept < std::size_t(n)) {
      if (repeated) *repeated << name;
      KakutiVertexTotal -= n - Long(kept);
      n = Long(kept);
    }
    if (closure == 1) {
      Push_Vertex(KakutiVertex[first]);
      ++n;
    }
    KakutiRunLength[first] = n;
  };
  for (const QString& line : lines) {
    if (!line.contains(QLatin1Char(','))) continue;
    // Fields are read with value(), which gives an empty string for a missing one, so a short D00
    // record yields an open parcel.
    const QStringList f = line.split(QLatin1Char(','));
    const QString code = f[0].trimmed();
    if (code == QStringLiteral("D00")) {
      close();
      name = f.value(2);
      closure = Read_Closure(f.value(3));
      n = 0;
      first = 0;
    } else if (code == QStringLiteral("D01")) {
      // Beyond this number no more labels are added, though the vertices of such parcels are still
      // read.
      if (KakutiCount >= 32767) continue;
      ++KakutiCount;
      KakutiName.resize(std::max<std::size_t>(KakutiName.size(), KakutiCount + 1));
      KakutiLabelX.resize(KakutiName.size());
      KakutiLabelY.resize(KakutiName.size());
      KakutiName[KakutiCount] = name;
      KakutiLabelX[KakutiCount] = Parse_Double(f.value(2));
      KakutiLabelY[KakutiCount] = Parse_Double(f.value(3));
    } else if (code == QStringLiteral("B01")) {
      const Long p = Match_Vertex(f.value(1), f.value(2));
      // Dropping a vertex brings its neighbours together: 4, a lost point, 4 becomes 4, 4 and is
      // then reported as a repeat.
      if (p == 0) continue;
      Push_Vertex(p);
      if (++n == 1) first = KakutiVertexTotal;
    }
  }
  // The last parcel has no D00 after it to close it.
  close();
}

void Parse_Kakuti_File(const QString& path) {
  const auto lines = Read_Cp932_Lines(path);
  if (!lines) return;
  QStringList repeated;
  Parse_Kakuti_Lines(*lines, &repeated);
  for (const QString& lot : repeated) Show_Message(Repeated_Points_Text(lot, path));
}

// The selection is emptied first, so an unreadable file leaves it empty, with name and closure as
// the caller passed them. Unlike the plan's lists, a closed parcel gets no repeated first vertex
// here.
bool Load_Kakuti_Boundary(const QString& path, QString& name, Byte& closure) {
  SelectedCount = 0;
  const auto lines = Read_Cp932_Lines(Resolve_Path_No_Case(path));
  if (!lines) return false;
  for (const QString& line : *lines) {
    if (!line.contains(QLatin1Char(','))) continue;
    const QStringList f = line.split(QLatin1Char(','));
    const QString code = f[0].trimmed();
    if (code == QStringLiteral("D00")) {
      name = f.value(2);
      closure = Read_Closure(f.value(3));
    } else if (code == QStringLiteral("B01")) {
      const Long p = Match_Vertex(f.value(1), f.value(2));
      // The selection array is not enlarged; vertices beyond its last slot are left out.
      if (p == 0 || SelectedCount + 1 >= Long(SelectedPoint.size())) continue;
      SelectedPoint[++SelectedCount] = p;
    }
  }
  if (Drop_Selected_Repeats(closure)) Show_Message(Repeated_Points_Text(name, path));
  return true;
}

// The result of the load is not checked: an unreadable file opens as an unnamed, open parcel
// without points.
void Open_Kakuti(Main_Screen& form, const QString& path) {
  QString name;
  Byte closure = 2;
  Load_Kakuti_Boundary(path, name, closure);
  form.Control(u"txtBs").Set_Text(QString());
  form.Control(u"txtBs").Set_Text(name);
  Show_Picked_Point_Names(form, 0);
  KakutiType = closure;
  form.Control(u"chkKakuti").Set_Value(closure == 1 ? 1 : 0);
  // Set again after the checkbox, so the file's closure holds for the calculation below whatever
  // setting the checkbox may trigger.
  KakutiType = closure;
  SansyaDone = 0;
  Calc_Zahyo_Menseki(form, 0, 1);
  if (form.Control(u"CheckTrv").Value() == 1) Show_Area_Table_Grid(form, 0);
}

// The outputs are cleared first so that a failure leaves no earlier values. A division's record
// has no height field, so height stays empty while the result is true.
bool Read_Kakuti_Area(const QString& file, QString& area, QString& height) {
  area.clear();
  height.clear();
  const auto lines = Read_Cp932_Lines(Resolve_Path_No_Case(GenbaFolder + file));
  if (!lines) return false;
  for (const QString& line : *lines) {
    if (!line.contains(QLatin1Char(',')) || !line.startsWith(QStringLiteral("D02"))) continue;
    const QStringList f = line.split(QLatin1Char(','));
    area = f.value(2);
    height = f.value(3);
    return true;
  }
  return false;
}

Integer Find_Kakuti_Label(Double x, Double y) {
  // Also a limit: a label this far away or farther is not picked.
  Double best = 99999;
  Integer found = 0;
  const Long count = std::min<Long>(KakutiCount, Long(KakutiName.size()) - 1);
  for (Long k = 1; k <= count; ++k) {
    const Double lx = KakutiLabelX[k], ly = KakutiLabelY[k];
    if (!(ViewXMin < lx && lx < ViewXMax && ViewYMin < ly && ly < ViewYMax)) continue;
    const Double d = Calc_Distance(lx, ly, x, y);
    if (d < best) {
      best = d;
      found = Integer(k);
    }
  }
  // Dividing by ViewScale turns metres into pixels, so a scale of 0 or less is excluded first. At
  // 0.05 m per pixel a label 0.9 m away is 18 pixels off and is found, while one at 1 m is exactly
  // 20 and is not.
  if (found == 0 || ViewScale <= 0 || best / ViewScale >= 20) return 0;
  PlayBeep(1);
  return found;
}

}  // namespace brolvex
