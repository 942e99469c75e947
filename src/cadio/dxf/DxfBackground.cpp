/*
 * Keeps the polylines, vertices and points of a drawing in shared lists, turns them to and from
 * the bytes of three site files, and puts them on the plan and on paper. A load parses and checks
 * the bytes, then builds the index. Plan drawing and the extent go through that index, which is
 * rebuilt when the lists differ from what it was built from; plotting on paper reads the lists
 * directly. Code that writes a record in place must call Dxf_Background_Changed, or the index goes
 * on showing the old lists.
 */
#include "cadio/dxf/DxfBackground.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

#include "core/Genba.h"
#include "core/PlotList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "plan/PlanLineLayer.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "plot/Drawing.h"

namespace brolvex {
namespace {

// 4 + 2 + 2 + 4 + 4 + 1 bytes without padding, so records are written and read field by field, not
// as structs.
constexpr int LineRecSize = 17;
constexpr int XYRecSize = 16;

template <typename T>
void Put(QByteArray& out, T v) {
  const T le = qToLittleEndian(v);
  out.append(reinterpret_cast<const char*>(&le), sizeof(T));
}
void Put_Double(QByteArray& out, Double d) {
  quint64 bits;
  std::memcpy(&bits, &d, sizeof bits);
  Put<quint64>(out, bits);
}

template <typename T>
T Get(const char* p) {
  // Copied rather than cast, as the fields of 17-byte records fall on unaligned addresses.
  T v;
  std::memcpy(&v, p, sizeof(T));
  return qFromLittleEndian(v);
}
Double Get_Double(const char* p) {
  const quint64 bits = Get<quint64>(p);
  Double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// The count at the head of a file and whether the file holds its entries.
bool Read_Count(const QByteArray& bytes, int record_size, Long& count) {
  if (bytes.size() < 4) return false;
  count = Get<qint32>(bytes.constData());
  if (count < 0) return false;
  if (count == 0) return true;
  // The two extra entries are 0 and count + 1: three polylines need 4 + 17 * 5 = 89 bytes. The
  // 64-bit sums keep a huge count from overflowing.
  return qint64(bytes.size()) >= 4 + qint64(record_size) * (qint64(count) + 2);
}

bool Read_XY_List(const QByteArray& bytes, std::vector<DxfXYRec>& list, Long& count) {
  // The size check comes before the list is sized, so a false count cannot ask for more entries
  // than the file holds. A refusal may leave the bad number in count, which the caller must clear.
  if (!Read_Count(bytes, XYRecSize, count)) return false;
  list.assign(std::size_t(count) + 2, DxfXYRec{});
  if (count == 0) return true;
  const char* p = bytes.constData() + 4;
  for (Long k = 0; k <= count + 1; ++k, p += XYRecSize) {
    list[k].X = Get_Double(p);
    list[k].Y = Get_Double(p + 8);
  }
  return true;
}

const QString KanriFile = QStringLiteral("dxf_kanri.qvn");
const QString VertexFile = QStringLiteral("dxf_dat.qvn");
const QString PointFile = QStringLiteral("dxf_datP.qvn");

QString Site_Path(const QString& name) { return Resolve_Path_No_Case(GenbaFolder + name); }

// The pen style of the plan primitives for a stored style; -1 draws nothing.
int Plan_Style(Integer style) {
  switch (style) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 5: return -1;
    default: return 1;
  }
}

// The index of the lists, and what it was built from: the lists change
// through the routines here, which note it, and a list given a new buffer
// is seen by its place.
struct Built_From {
  std::uint64_t changes = ~0ull;
  const void* lines = nullptr;
  const void* vertices = nullptr;
  const void* points = nullptr;
  std::size_t line_slots = 0, vertex_slots = 0, point_slots = 0;
  Long line_count = 0, vertex_count = 0, point_count = 0;
  bool operator==(const Built_From&) const = default;
};

Built_From Lists_Now() {
  // Only the change count, buffers, sizes and counts are compared, not the contents, which is why
  // an in-place write has to be noted.
  return {Background_Layer_Changes(), DxfLines.data(), DxfVertices.data(), DxfPoints.data(),
          DxfLines.size(), DxfVertices.size(), DxfPoints.size(), DxfLineCount, DxfVertexCount, DxfPointCount};
}

struct Background_Index {
  Line_Layer layer;
  Built_From from;
};

Background_Index& Index() {
  static Background_Index index;
  return index;
}

static_assert(sizeof(DxfXYRec) == 2 * sizeof(Double), "vertices are read as pairs of Doubles");

// The index brought up to the lists: built anew after any change.
const Line_Layer& Current_Layer() {
  Background_Index& ix = Index();
  const Built_From now = Lists_Now();
  if (ix.from == now) return ix.layer;
  Line_Layer_Source source;
  source.xy = reinterpret_cast<const Double*>(DxfVertices.data());
  // Entry 0 is unused, so the last index a list holds caps the count: a count of 10 over 8 slots
  // gives 7.
  source.vertices = std::min<Long>(DxfVertexCount, Long(DxfVertices.size()) - 1);
  source.polylines = std::min<Long>(DxfLineCount, Long(DxfLines.size()) - 1);
  source.polylines_of = [](Long first, Long count, Line_Layer_Polyline* out) {
    const DxfLineRec* r = DxfLines.data() + first;
    for (Long k = 0; k < count; ++k, ++r)
      out[k] = {r->Color, r->Width, Plan_Style(r->Style), r->FirstVertex, r->LastVertex, r->Hidden != 0};
  };
  source.point_xy = reinterpret_cast<const Double*>(DxfPoints.data());
  source.points = std::min<Long>(DxfPointCount, Long(DxfPoints.size()) - 1);
  ix.layer.Build(source);
  // Noted only after Build returns, so a build that throws is tried again at the next use.
  ix.from = now;
  return ix.layer;
}

}  // namespace

void Dxf_Background_Changed() { Note_Background_Layer_Changed(); }

void Set_Dxf_Counts(Long lines, Long vertices, Long points) {
  Dxf_Background_Changed();
  DxfLineCount = std::max<Long>(lines, 0);
  DxfVertexCount = std::max<Long>(vertices, 0);
  DxfPointCount = std::max<Long>(points, 0);
  // Going from 3 to 5 polylines makes 7 slots, and the old spare entry 4 becomes a used one with
  // what it held. New line records get the struct's defaults, Width 1 among them.
  DxfLines.resize(std::size_t(DxfLineCount) + 2);
  DxfVertices.resize(std::size_t(DxfVertexCount) + 2);
  DxfPoints.resize(std::size_t(DxfPointCount) + 2);
}

void Clear_Dxf_Background() {
  Dxf_Background_Changed();
  DxfLines.assign(2, DxfLineRec{});
  DxfVertices.assign(2, DxfXYRec{});
  DxfPoints.assign(2, DxfXYRec{});
  DxfLineCount = DxfVertexCount = DxfPointCount = 0;
}

QByteArray Build_Dxf_Kanri_Bytes() {
  QByteArray out;
  out.reserve(4 + LineRecSize * (DxfLineCount + 2));
  Put<qint32>(out, DxfLineCount);
  for (Long k = 0; k <= DxfLineCount + 1; ++k) {
    // A slot the list lacks is written as zeros, Width too, so that the file has the length its
    // count asks for.
    const DxfLineRec r = std::size_t(k) < DxfLines.size() ? DxfLines[k] : DxfLineRec{0, 0, 0, 0, 0, 0};
    Put<qint32>(out, r.Color);
    Put<qint16>(out, r.Style);
    Put<qint16>(out, r.Width);
    Put<qint32>(out, r.FirstVertex);
    Put<qint32>(out, r.LastVertex);
    Put<quint8>(out, r.Hidden);
  }
  return out;
}

QByteArray Build_Dxf_Vertex_Bytes(const std::vector<DxfXYRec>& list, Long count) {
  QByteArray out;
  out.reserve(4 + XYRecSize * (count + 2));
  Put<qint32>(out, count);
  for (Long k = 0; k <= count + 1; ++k) {
    const DxfXYRec r = std::size_t(k) < list.size() ? list[k] : DxfXYRec{};
    Put_Double(out, r.X);
    Put_Double(out, r.Y);
  }
  return out;
}

// Builds the lists afresh, vertices before polylines because each run is checked against the
// vertex count. A polyline file without a vertex file is ignored, while a vertex file alone is
// read. With 10 vertices, a run 5 to 11 refuses everything; a run 5 to 4 is empty and passes.
// Entries 0 and count + 1 are read but not checked.
bool Parse_Dxf_Background(const QByteArray* kanri, const QByteArray* vertices, const QByteArray* points) {
  Clear_Dxf_Background();
  auto refuse = [] {
    Clear_Dxf_Background();
    return false;
  };
  Long lines = 0;
  if (kanri && vertices) {
    if (!Read_Count(*kanri, LineRecSize, lines)) return refuse();
    if (!Read_XY_List(*vertices, DxfVertices, DxfVertexCount)) return refuse();
    DxfLines.assign(std::size_t(lines) + 2, DxfLineRec{});
    const char* p = kanri->constData() + 4;
    // Without the test on lines, a file of four bytes with count 0 would be read past its end.
    for (Long k = 0; lines > 0 && k <= lines + 1; ++k, p += LineRecSize) {
      DxfLineRec& r = DxfLines[k];
      r.Color = Get<qint32>(p);
      r.Style = Get<qint16>(p + 4);
      r.Width = Get<qint16>(p + 6);
      r.FirstVertex = Get<qint32>(p + 8);
      r.LastVertex = Get<qint32>(p + 12);
      r.Hidden = Byte(p[16]);
      // A run that is drawn must lie within the vertices held.
      if (k >= 1 && k <= lines && r.FirstVertex <= r.LastVertex &&
          (r.FirstVertex < 1 || r.LastVertex > DxfVertexCount))
        return refuse();
    }
    DxfLineCount = lines;
  } else if (vertices) {
    if (!Read_XY_List(*vertices, DxfVertices, DxfVertexCount)) return refuse();
  }
  if (points && !Read_XY_List(*points, DxfPoints, DxfPointCount)) return refuse();
  return true;
}

bool Save_Dxf_Background() {
  bool ok = true;
  // The two files belong together: unless both counts are above 0, both are removed.
  const bool lines = DxfLineCount > 0 && DxfVertexCount > 0;
  if (lines) {
    ok = Site_Save(GenbaFolder, KanriFile, Build_Dxf_Kanri_Bytes()) &&
         Site_Save(GenbaFolder, VertexFile, Build_Dxf_Vertex_Bytes(DxfVertices, DxfVertexCount));
  } else {
    ok = Site_Remove(GenbaFolder, KanriFile) && Site_Remove(GenbaFolder, VertexFile);
  }
  // A failure ends the save here, before the point file is touched.
  if (!ok) return false;
  if (DxfPointCount > 0) return Site_Save(GenbaFolder, PointFile, Build_Dxf_Vertex_Bytes(DxfPoints, DxfPointCount));
  return Site_Remove(GenbaFolder, PointFile);
}

void Digest_Dxf_Background(Site_Digest& d) {
  // The conditions must match those of the save, or the digest would cover data that is not
  // written.
  if (DxfLineCount > 0 && DxfVertexCount > 0) {
    d.Add(Build_Dxf_Kanri_Bytes());
    d.Add(Build_Dxf_Vertex_Bytes(DxfVertices, DxfVertexCount));
  }
  if (DxfPointCount > 0) d.Add(Build_Dxf_Vertex_Bytes(DxfPoints, DxfPointCount));
}

void Load_Dxf_Background() {
  const auto kanri = Read_File_Bytes(Site_Path(KanriFile));
  const auto vertices = Read_File_Bytes(Site_Path(VertexFile));
  const auto points = Read_File_Bytes(Site_Path(PointFile));
  if (!Parse_Dxf_Background(kanri ? &*kanri : nullptr, vertices ? &*vertices : nullptr, points ? &*points : nullptr))
    Show_Message(QStringLiteral("DXF背景のファイルが壊れているため、読み込みませんでした。"));
  // Built at once so that the first redraw need not wait for it; after a refusal the lists are
  // empty.
  Current_Layer();
}

bool Dxf_Background_Extent(Double& min_x, Double& min_y, Double& max_x, Double& max_y) {
  return Current_Layer().Extent(min_x, min_y, max_x, max_y);
}

std::size_t Dxf_Background_Index_Bytes() { return Current_Layer().Memory_Bytes(); }

void Draw_Dxf_Background(Plan_Picture& picture) {
  if (ShowDxfBackground == 0) return;
  if (DxfLineCount == 0 && DxfPointCount == 0) return;
  const Line_Layer& layer = Current_Layer();
  Line_Layer_Look look;
  look.own_colours = DxfOriginalColors == 1;
  look.common_colour = DxfBackColor;
  look.point_colour = 0x8C8CF0;   // RGB(240, 140, 140)
  look.point_radius = 2;
  picture.Paint([&](Plan_Canvas& c) {
    layer.Draw(c, picture, look);
    c.fill_solid = false;
  });
}

void Plot_Dxf_Background() {
  PlotSize = 0;
  const Long last_vertex = std::min<Long>(DxfVertexCount, Long(DxfVertices.size()) - 1);
  for (Long c = 1; c <= DxfLineCount && std::size_t(c) < DxfLines.size(); ++c) {
    const DxfLineRec& rec = DxfLines[c];
    PlotPenColor = rec.Color == 0 ? 15 : rec.Color;
    PlotLineType = rec.Style;
    // Each run is held between 1 and the last vertex present: run 4 to 7 gives three segments, or
    // two when only 6 vertices exist, and a run of one vertex gives none.
    const Long first = std::max<Long>(rec.FirstVertex, 1), last = std::min(rec.LastVertex, last_vertex);
    // A segment with an end off the paper is left out whole.
    for (Long i = first + 1; i <= last; ++i) {
      const DxfXYRec &a = DxfVertices[i - 1], &b = DxfVertices[i];
      if (Is_Outside_Paper(a.X, a.Y) || Is_Outside_Paper(b.X, b.Y)) continue;
      Integer line_class = 0;
      Plot_World_Line(line_class, a.X, a.Y, b.X, b.Y, -1, 3, 1.0f, 0);
    }
  }
  // These are shared plot settings, set once for all the marks and left so on return.
  PlotTextHeight = 3;
  PlotTextAngle = 0;
  PlotTextAnchorMode = 0;
  PlotTextBold = PlotTextItalic = 0;
  // Each point a black 1 mm mark that stands for no site point.
  for (Long k = 1; k <= DxfPointCount && std::size_t(k) < DxfPoints.size(); ++k) {
    if (Is_Outside_Paper(DxfPoints[k].X, DxfPoints[k].Y)) continue;
    Plot_Point_Mark(0, DxfPoints[k].X, DxfPoints[k].Y, 0, 1.0f, QString(), 0, 2);
  }
}

}  // namespace brolvex
