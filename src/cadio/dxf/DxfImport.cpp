#include "cadio/dxf/DxfImport.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "cadio/dxf/DxfBackground.h"
#include "cadio/dxf/DxfEntities.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Settings.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "plan/CadStore.h"
#include "plan/MapImages.h"
#include "plan/PlanView.h"
#include "platform/Cp932.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"

namespace brolvex {
namespace {

// The end of the segment added last, which the next segment may continue.
struct Import_State {
  bool has_end = false;
  Double end_x = 0, end_y = 0;
  Long lost = 0;
} State;

const Double* Fit() { return TwoPointFit[1]; }

void Fit_Point(Integer fit_mode, Double rotation, Double& x, Double& y) {
  if (fit_mode != 1) return;
  const Double* f = Fit();
  const Double dx = (x - f[0]) * f[5], dy = (y - f[1]) * f[5];
  x = f[16] + dx * std::cos(rotation) - dy * std::sin(rotation);
  y = f[17] + dx * std::sin(rotation) + dy * std::cos(rotation);
}

bool Room_For_Vertices(Long more) { return DxfVertexCount + DxfPointCount + more <= MaxDxfBackgroundVertices; }

// Each background list made at least two longer than `count` as
// Set_Dxf_Counts keeps them, but grown by an eighth at a time rather than
// by each element: the slots past a count stay as a new list's are.
// Import_Dxf_Bytes puts the lists back to their counts.
[[gnu::always_inline]] inline void Make_Room(auto& list, Long count) {
  const std::size_t need = std::size_t(count) + 2;
  if (list.size() < need) [[unlikely]]
    list.resize(std::max(need, list.size() + list.size() / 8 + 64));
}

// Segments added to the background, its counts and the end of the segment
// added last kept here and written back once the adder is done: room is
// made once, at the first segment added, for the most segments it is told
// it will add, each its own record, up to the limit.
class Background_Segments {
 public:
  // Never past the limit: no segment is added beyond it.
  explicit Background_Segments(std::size_t most)
      : most_(Long(std::min<std::size_t>(most, std::size_t(MaxDxfBackgroundVertices)))) {}
  Background_Segments(const Background_Segments&) = delete;
  Background_Segments& operator=(const Background_Segments&) = delete;
  ~Background_Segments() {
    DxfLineCount = lines_;
    DxfVertexCount = vertices_;
    State = state_;
  }
  // A segment, its ends already fitted: it continues the record before
  // when it starts where that one's last segment ended.
  [[gnu::always_inline]] void Add(Double x1, Double y1, Double x2, Double y2, Long colour) {
    if (state_.has_end && x1 == state_.end_x && y1 == state_.end_y && lines_ > 0) {
      if (!Room_For(1)) {
        ++state_.lost;
        state_.has_end = false;
        return;
      }
      Ready();
      ++vertices_;
      vertices_at_[vertices_] = {x2, y2};
      records_[lines_].LastVertex = vertices_;
    } else {
      if (!Room_For(2)) {
        ++state_.lost;
        state_.has_end = false;
        return;
      }
      Ready();
      ++lines_;
      vertices_ += 2;
      DxfLineRec& r = records_[lines_];
      r.Color = Dxf_Color_To_Rgb(colour);
      r.Style = 0;
      r.Width = width_;
      r.FirstVertex = vertices_ - 1;
      r.LastVertex = vertices_;
      r.Hidden = 0;
      vertices_at_[vertices_ - 1] = {x1, y1};
      vertices_at_[vertices_] = {x2, y2};
    }
    state_.has_end = true;
    state_.end_x = x2;
    state_.end_y = y2;
  }

 private:
  // The room made at the first segment that finds room: an adder that
  // adds nothing leaves the lists as they were.
  [[gnu::always_inline]] void Ready() {
    if (records_) [[likely]]
      return;
    Make_Room(DxfLines, std::min(lines_ + most_, MaxDxfBackgroundVertices));
    Make_Room(DxfVertices, std::min(vertices_ + 2 * most_, MaxDxfBackgroundVertices));
    records_ = DxfLines.data();
    vertices_at_ = DxfVertices.data();
  }
  // Room_For_Vertices on the counts kept here.
  bool Room_For(Long more) const { return vertices_ + points_ + more <= MaxDxfBackgroundVertices; }
  const Long most_;
  Long lines_ = DxfLineCount, vertices_ = DxfVertexCount;
  const Long points_ = DxfPointCount;
  const Integer width_ = DxfLineWidth;
  Import_State state_ = State;
  DxfLineRec* records_ = nullptr;
  DxfXYRec* vertices_at_ = nullptr;
};

// A run of the drawing's LINEs, each as Add_Dxf_Segment adds it.
void Add_Dxf_Lines(Integer fit_mode, const Dxf_Line* lines, std::size_t count, Double rotation) {
  if (DxfImportToBackground != 1) {
    for (std::size_t i = 0; i < count; ++i) {
      const Dxf_Line& l = lines[i];
      Add_Dxf_Segment(fit_mode, l.x1, l.y1, l.x2, l.y2, l.colour, rotation);
    }
    return;
  }
  Background_Segments add(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Dxf_Line& l = lines[i];
    Double x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
    Fit_Point(fit_mode, rotation, x1, y1);
    Fit_Point(fit_mode, rotation, x2, y2);
    add.Add(x1, y1, x2, y2, l.colour);
  }
}

// The sweep of an arc from `start` to `end` (radians; both 0 for a circle),
// with the end a circle takes and whether it is a full circle.
struct Arc_Sweep {
  Double end = 0, sweep = 0;
  bool full = false;
};
Arc_Sweep Sweep_Of(Double start, Double end) {
  Arc_Sweep w;
  w.end = end;
  if (start < 1e-7 && end < 1e-7) {
    w.end = TwoPi;
    w.full = true;
  }
  w.sweep = Normalize_Angle(w.end - start);
  if (w.sweep == 0 || Round_Decimals(w.sweep, 5) == Round_Decimals(TwoPi, 5)) {
    w.sweep = TwoPi;
    w.full = true;
  }
  return w;
}

// What the background takes of a circle or arc: nothing of an arc of radius
// under 0.05, nor of a full circle of radius over 180.
bool Background_Takes_Arc(Double radius, bool full) {
  const Double r = std::fabs(radius);
  return !(r < 0.05 || (full && r > 180));
}

}  // namespace

Double Dxf_Fit_Rotation() {
  const Double* f = Fit();
  Double r = Calc_Direction_Angle(f[16], f[17], f[18], f[19]) - Calc_Direction_Angle(f[0], f[1], f[2], f[3]);
  if (r < 0) r += TwoPi;
  return r;
}

void Add_Dxf_Segment(Integer fit_mode, Double x1, Double y1, Double x2, Double y2, Long colour, Double rotation) {
  Fit_Point(fit_mode, rotation, x1, y1);
  Fit_Point(fit_mode, rotation, x2, y2);
  if (DxfImportToBackground == 1) {
    Background_Segments(1).Add(x1, y1, x2, y2, colour);
    return;
  }
  const Integer a = Add_Cad_Point(x1, y1);
  const Integer b = a ? Add_Cad_Point(x2, y2) : 0;
  if (!b || !Add_Cad_Line(1, -a, -b, Dxf_Color_To_Rgb(colour), 1, 0, 0, 0)) ++State.lost;
  State.has_end = true;
  State.end_x = x2;
  State.end_y = y2;
}

void Add_Dxf_Arc(Double cy, Double cx, Double radius, Long colour, Double start, Double end, Integer fit_mode,
                 Double rotation) {
  if (DxfImportToBackground != 1) {
    Add_Dxf_Cad_Arc(cy, cx, radius, colour, start, end, fit_mode, rotation);
    return;
  }
  const Double r = std::fabs(radius);
  const Arc_Sweep w = Sweep_Of(start, end);
  end = w.end;
  const Double sweep = w.sweep;
  if (!Background_Takes_Arc(r, w.full)) return;
  auto half_even = [](Double v) { return Double(std::nearbyint(v)); };
  Double n = half_even(r * sweep / 3);
  if (n < 4) n = 12;
  while (n > 50) n = half_even(n / 2);
  const Double span = end > start ? end - start : end + TwoPi - start;
  const Double step = span / n;
  Double px = 0, py = 0;
  for (int i = 0; i <= int(n); ++i) {
    const Double a = start + i * step;
    const Double alpha = Normalize_Angle(HalfPi - a);
    const Double x = cx + r * std::cos(alpha), y = cy + r * std::sin(alpha);
    if (i > 0) Add_Dxf_Segment(fit_mode, px, py, x, y, colour, rotation);
    px = x;
    py = y;
  }
}

void Add_Dxf_Cad_Arc(Double cy, Double cx, Double radius, Long colour, Double start, Double end, Integer fit_mode,
                     Double rotation) {
  Double r = radius;
  if (fit_mode == 1) {
    Fit_Point(fit_mode, rotation, cx, cy);
    r *= Fit()[5];
    if (!(start == 0 && end == 0)) {
      start = Normalize_Angle(start - rotation);
      end = Normalize_Angle(end - rotation);
    }
  }
  const Integer centre = Add_Cad_Point(cx, cy);
  if (!centre || !Add_Cad_Line(2, -centre, 0, Dxf_Color_To_Rgb(colour), 1, r, start, end)) ++State.lost;
}

void Add_Dxf_Point(Integer fit_mode, Double x, Double y, Double rotation) {
  Fit_Point(fit_mode, rotation, x, y);
  if (DxfImportToBackground == 1) {
    if (!Room_For_Vertices(1)) {
      ++State.lost;
      return;
    }
    Make_Room(DxfPoints, DxfPointCount + 1);
    DxfPoints[++DxfPointCount] = {x, y};
    return;
  }
  if (DxfPointsAsSurveyPoints != 1) return;
  if (Find_Point_By_Name(CurPointName, 0) > 0) CurPointName = Get_Next_Point_Name(CurPointName);
  // The point list stops taking points at its capacity.
  if (CurPointName.isEmpty() || !Append_Point(0, CurPointName, x, y, NoHeight, 0, 0)) {
    ++State.lost;
    return;
  }
  CurPointName = Get_Next_Point_Name(QStringLiteral("0"));
}

Dxf_Import_Result Import_Dxf_Bytes(const QByteArray& bytes, Integer fit_mode, const Integer switches[6],
                                   Integer line_width) {
  for (int i = 1; i <= 5; ++i) DxfEntitySwitches[i] = switches[i];
  DxfLineWidth = DxfEntitySwitches[5] == 1 ? line_width : 1;
  State = Import_State{};
  Double rotation = 0;
  if (fit_mode == 1) {
    rotation = Dxf_Fit_Rotation();
  } else {
    TwoPointFit[1][5] = 1;
  }
  Dxf_Import_Result result;
  Dxf_Read_Options o;
  o.unit = DxfUnitFactor;
  o.carry_colour = true;
  o.block_colour = 7;
  o.lwpolylines = true;
  o.arcs = DxfEntitySwitches[2] == 1;
  // The background's lists are given room once for what the file can hold
  // (a segment takes some 30 bytes at the least), not grown in steps; the
  // room is only reserved, not filled.
  if (DxfImportToBackground == 1) {
    const std::size_t most = std::size_t(MaxDxfBackgroundVertices) + 2, size = std::size_t(bytes.size());
    DxfVertices.reserve(std::min(most, DxfVertices.size() + size / 15));
    DxfLines.reserve(std::min(most, DxfLines.size() + size / 30));
  }
  const Long counts[3] = {DxfLineCount, DxfVertexCount, DxfPointCount};
  // Each element goes to its adder as it is read.
  const Dxf_Read_Result r = Read_Dxf_Entities(bytes, o, [&](const Dxf_Element& e) {
    if (e.Is_Segment()) {
      // The chords of a circle or arc that an uneven insert made an ellipse
      // are kept or left out whole by the rules of a circle of the
      // ellipse's larger half-axis.
      if (e.source == Dxf_Source::Ellipse && DxfImportToBackground == 1 &&
          !Background_Takes_Arc(e.radius, Sweep_Of(e.start, e.end).full))
        return;
      Add_Dxf_Segment(fit_mode, e.x1, e.y1, e.x2, e.y2, e.colour, rotation);
    } else if (e.Is_Arc()) {
      Add_Dxf_Arc(e.y1, e.x1, e.radius, e.colour, e.start, e.end, fit_mode, rotation);
    } else if (e.source == Dxf_Source::Point) {
      Add_Dxf_Point(fit_mode, e.x1, e.y1, rotation);
    }
  }, [&](const Dxf_Line* lines, std::size_t count) { Add_Dxf_Lines(fit_mode, lines, count, rotation); });
  if (DxfImportToBackground == 1 &&
      (DxfLineCount != counts[0] || DxfVertexCount != counts[1] || DxfPointCount != counts[2]))
    Set_Dxf_Counts(DxfLineCount, DxfVertexCount, DxfPointCount);
  if (r.binary) {
    result.status = Dxf_Import_Status::Binary;
    return result;
  }
  result.capped = r.capped;
  result.damaged = r.damaged;
  if (r.cut) result.status = Dxf_Import_Status::Cut;
  // Nothing read is no drawing imported, whether the file is empty or cut
  // before its first element.
  if (r.given == 0) result.status = Dxf_Import_Status::Empty;
  result.inserts_left_out = r.inserts_left_out;
  result.inserts_cut = r.inserts_cut;
  result.inserts_cut_elements = r.inserts_cut_elements;
  result.lost = State.lost;
  Calc_Data_Extents(1);
  return result;
}

Dxf_Import_Result Import_Dxf_File(const QString& path, Integer fit_mode, const Integer switches[6],
                                  Integer line_width) {
  const QString real = Resolve_Path_No_Case(path);
  if (!Path_Taken(real)) {
    for (int i = 1; i <= 5; ++i) DxfEntitySwitches[i] = switches[i];
    DxfLineWidth = DxfEntitySwitches[5] == 1 ? line_width : 1;
    if (fit_mode != 1) TwoPointFit[1][5] = 1;
    CancelFlag = -1;
    Dxf_Import_Result missing;
    missing.status = Dxf_Import_Status::Missing;
    return missing;
  }
  // A drawing past the DXF limit is refused before any of it is read.
  QString why;
  const auto bytes = Read_Outside_File(real, Read_Kind::Dxf, &why);
  if (!bytes) {
    Dxf_Import_Result unread;
    unread.status = Dxf_Import_Status::Unreadable;
    unread.refused = why;
    return unread;
  }
  Dxf_Import_Result result = Import_Dxf_Bytes(*bytes, fit_mode, switches, line_width);
  result.path = real;
  return result;
}

QString Dxf_Import_Message(const Dxf_Import_Result& r) {
  const QString file = r.path.isEmpty() ? QString() : QStringLiteral("\r\n") + QDir::toNativeSeparators(r.path);
  switch (r.status) {
    case Dxf_Import_Status::Binary: return QStringLiteral("バイナリ形式のDXFファイルは読み込めません。") + file;
    case Dxf_Import_Status::Unreadable:
      return QStringLiteral("DXFファイルを読み込めませんでした。") +
             (r.refused.isEmpty() ? QString() : QStringLiteral("\r\n") + r.refused);
    case Dxf_Import_Status::Empty: return Dxf_Empty_Message + file;
    default: break;
  }
  QStringList lines;
  // A file cut at the size the reader takes also ends inside a section: the size is said.
  if (r.capped) {
    lines << QStringLiteral("DXFファイルが大きすぎるため、途中までを読み込みました。");
  } else if (r.status == Dxf_Import_Status::Cut) {
    lines << Dxf_Cut_Message;
  }
  if (r.damaged) lines << Dxf_Damaged_Message;
  if (const QString inserts = Dxf_Inserts_Left_Out_Message(r.inserts_left_out, r.inserts_cut, r.inserts_cut_elements);
      !inserts.isEmpty())
    lines << inserts;
  if (r.lost > 0) lines << QStringLiteral("登録できなかった要素が %1 件あります。").arg(r.lost);
  return lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + file;
}

}  // namespace brolvex
