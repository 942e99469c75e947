/*
 * Holds two sets of tables: the line symbols read from pattern files, and the symbol lines placed
 * on the site, which are kept in a binary file of fixed-size records. A placed line refers to its
 * symbol by name and by index. The index is valid only for the symbol tables now loaded, so the
 * symbols have to be read before Link_Symbol_Lines looks the names up again. CurLineSymbol is
 * shared by the search, the linking and the adding of new lines. Entries count from 1 in each
 * table.
 */
#include <QDir>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/ProgramLists.h"
#include "core/State.h"
#include "core/Text.h"
#include "plan/CadStore.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "plot/SymbolLines.h"

namespace brolvex {
namespace {

Integer Clamp_Integer(Double v) {
  return Integer(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

// The header is the symbol's first element. The pointer goes into LineSymbolElement and must not
// be kept while symbols are being loaded, since a resize can move the table.
const LineSymbolElementRec* Header_Of(Integer symbol) {
  if (symbol < 1 || symbol > LineSymbolCount) return nullptr;
  const LineSymbolRec& s = LineSymbol[symbol];
  if (s.ElementCount < 1 || s.FirstElement < 1 || s.FirstElement > LineSymbolElementCount) return nullptr;
  return &LineSymbolElement[s.FirstElement];
}

// The bits are copied with memcpy because record offsets such as 23 are not aligned for a Double.
void Put_Double(QByteArray& b, int at, Double v) {
  quint64 bits;
  std::memcpy(&bits, &v, 8);
  qToLittleEndian(bits, b.data() + at);
}
Double Get_Double(const char* p) {
  const quint64 bits = qFromLittleEndian<quint64>(p);
  Double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

QString Site_Symbol_File() { return GenbaFolder + QStringLiteral("kigou_kanri.qvn"); }

// The site's file could not be read: it is kept on disk until the site has
// symbol lines of its own to write.
bool SiteFileDamaged = false;

}  // namespace

// ---- Line-symbol files ------------------------------------------------------------

bool Parse_Line_Symbol(const QString& name, const QStringList& lines, QString& message) {
  if (lines.isEmpty() || lines.first() != QStringLiteral("'")) {
    message = QStringLiteral("線記号のデータではありません。");
    return false;
  }
  std::vector<LineSymbolElementRec> elements;
  Integer kind = 0;
  for (int i = 1; i < lines.size(); ++i) {
    const QString& line = lines.at(i);
    if (line.startsWith(QLatin1Char('\'')) || line.trimmed().isEmpty()) continue;
    // The added commas let a line leave out its last fields: three fields, as in 5,1,2, become
    // six, with the blanks at the end. Fewer than three are refused.
    const QStringList f = (line + QStringLiteral(",,,")).split(QLatin1Char(','));
    if (f.size() < 6) {
      message = line + QStringLiteral(" はデータ不足です。");
      return false;
    }
    const Double type = std::nearbyint(Leading_Number(f.at(0)));
    if (type < 1) continue;
    LineSymbolElementRec e;
    e.ElementType = type > 255 ? 0 : Byte(type);
    e.X1 = Leading_Number(f.at(1));
    e.Y1 = Leading_Number(f.at(2));
    e.X2 = Leading_Number(f.at(3));
    e.Y2 = Leading_Number(f.at(4));
    e.Param = Leading_Number(f.at(5));
    e.Count = f.size() > 6 ? Clamp_Integer(Leading_Number(f.at(6))) : 0;
    if (type == 1) kind = Clamp_Integer(e.Param);
    elements.push_back(e);
  }
  // The element table is numbered by 16-bit indices: a symbol that would
  // pass them is not taken.
  if (LineSymbolElementCount + Long(elements.size()) > 32767 || LineSymbolCount >= 32767) return true;
  // The tables are touched only from here on, so a refused file leaves nothing behind. A file
  // without usable lines still gets an entry with ElementCount 0, which Header_Of turns down.
  LineSymbolRec s;
  s.Name = name;
  s.ElementCount = Integer(elements.size());
  s.FirstElement = Integer(LineSymbolElementCount + 1);
  s.PlacementKind = kind;
  for (const auto& e : elements) {
    ++LineSymbolElementCount;
    if (Integer(LineSymbolElement.size()) <= LineSymbolElementCount) LineSymbolElement.resize(LineSymbolElementCount + 1);
    LineSymbolElement[LineSymbolElementCount] = e;
  }
  ++LineSymbolCount;
  if (Integer(LineSymbol.size()) <= LineSymbolCount) LineSymbol.resize(LineSymbolCount + 1);
  LineSymbol[LineSymbolCount] = s;
  return true;
}

QString Symbol_File_Path(const QString& name) {
  return Settings_File(QStringLiteral("Pat/") + name.trimmed() + QStringLiteral(".pat"));
}

void Read_Line_Symbol_File(const QString& name) {
  const QString path = Symbol_File_Path(name);
  if (!File_Exists(path)) return;
  const auto lines = Read_Cp932_Lines(path);
  if (!lines) return;
  QString message;
  if (!Parse_Line_Symbol(name, *lines, message)) Show_Message(message);
}

void Load_Line_Symbols(const QString& folder, const QString& ext) {
  const QString dir = Settings_File(folder + QLatin1Char('/'));
  QStringList names;
  for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files, QDir::Name)) {
    if (!f.fileName().endsWith(QLatin1Char('.') + ext, Qt::CaseInsensitive)) continue;
    // The name ends at the first dot, so a.b.pat is listed as a.
    names << f.fileName().section(QLatin1Char('.'), 0, 0);
  }
  // Element 0 stays unused, so index 0 can mean no symbol. SymbolIndex values taken from the old
  // tables no longer hold after this.
  LineSymbolElement.assign(1, {});
  LineSymbol.assign(1, {});
  LineSymbolElementCount = LineSymbolCount = 0;
  for (const QString& n : names) Read_Line_Symbol_File(n);
}

void Find_Line_Symbol(const QString& name) {
  // Stays 0 when no name matches; the comparison is exact and the first match wins.
  CurLineSymbol = 0;
  for (Integer i = 1; i <= LineSymbolCount; ++i)
    if (LineSymbol[i].Name == name) {
      CurLineSymbol = i;
      return;
    }
}

QStringList Line_Symbol_Names(bool symbols) {
  QStringList names;
  for (Integer i = 1; i <= LineSymbolCount; ++i) {
    const LineSymbolElementRec* h = Header_Of(i);
    const bool point = h && h->Param == 4;
    if (point == symbols) names << LineSymbol[i].Name;
  }
  return names;
}

QString Symbol_File_Name(const QString& name) {
  QString n = name;
  Sanitize_File_Name(n);
  return Cut_To_Cp932_Bytes(n, SymbolNameBytes).trimmed();
}

// ---- The site file ---------------------------------------------------------------

QByteArray Symbol_Line_Record_Bytes(const SymbolLineRec& r) {
  QByteArray b(SymbolLineRecordBytes, '\0');
  if (r.VertexCount == 0 && r.SymbolName.isEmpty()) return b;
  b.replace(0, SymbolNameBytes, To_Cp932_Field(r.SymbolName, SymbolNameBytes));
  b[16] = char(r.Used);
  qToLittleEndian<qint16>(r.SymbolIndex, b.data() + 17);
  qToLittleEndian<qint32>(r.Color, b.data() + 19);
  Put_Double(b, 23, r.Scale);
  b[31] = char(r.VertexCount);
  Put_Double(b, 32, r.Offset);
  // Twelve values of 8 bytes each: X fills bytes 40 to 135 and Y bytes 136 to 231, which is why
  // the next field is at 232.
  for (int k = 0; k < 12; ++k) {
    Put_Double(b, 40 + 8 * k, r.VertexX[k]);
    Put_Double(b, 136 + 8 * k, r.VertexY[k]);
  }
  b[232] = char(r.SymbolKind);
  b[233] = char(r.Category);
  return b;
}

QByteArray Build_Symbol_Line_File(const std::vector<SymbolLineRec>& records, Integer count) {
  std::vector<const SymbolLineRec*> used;
  // Deleted lines are left out here, so the lines after them have lower numbers when the file is
  // loaded again. An empty result tells Save_Symbol_Lines that there is nothing to keep.
  for (Integer i = 1; i <= count && i < Integer(records.size()); ++i)
    if (records[i].Used == 1) used.push_back(&records[i]);
  if (used.empty()) return {};
  QByteArray out(2, '\0');
  qToLittleEndian<qint16>(qint16(used.size()), out.data());
  out += QByteArray(SymbolLineRecordBytes, '\0');
  for (const SymbolLineRec* r : used) out += Symbol_Line_Record_Bytes(*r);
  out += QByteArray(SymbolLineRecordBytes, '\0');
  return out;
}

bool Parse_Symbol_Line_File(const QByteArray& bytes) {
  Clear_Symbol_Lines();
  if (bytes.size() < 2) return false;
  const qint16 n = qFromLittleEndian<qint16>(bytes.constData());
  if (n <= 0) return bytes.size() >= 2;
  // The size must fit exactly: n records plus the blank one before and after them, so 3 lines need
  // 5 records.
  if (n > MaxSymbolLines || bytes.size() != 2 + qsizetype(SymbolLineRecordBytes) * (n + 2)) return false;
  std::vector<SymbolLineRec> list(std::size_t(n) + 2);
  for (int i = 1; i <= n; ++i) {
    const char* p = bytes.constData() + 2 + SymbolLineRecordBytes * i;
    SymbolLineRec& r = list[i];
    r.SymbolName = From_Cp932(QByteArray(p, SymbolNameBytes));
    r.Used = Byte(p[16]);
    r.SymbolIndex = qFromLittleEndian<qint16>(p + 17);
    r.Color = qFromLittleEndian<qint32>(p + 19);
    r.Scale = Get_Double(p + 23);
    r.VertexCount = Byte(p[31]);
    // Drawing uses this count to index the vertex arrays, so a value out of range refuses the
    // file. The records are still in the local list, and the global one stays empty.
    if (r.VertexCount < 1 || r.VertexCount > MaxSymbolVertices) return false;
    r.Offset = Get_Double(p + 32);
    for (int k = 0; k < 12; ++k) {
      r.VertexX[k] = Get_Double(p + 40 + 8 * k);
      r.VertexY[k] = Get_Double(p + 136 + 8 * k);
    }
    r.SymbolKind = Byte(p[232]);
    r.Category = Byte(p[233]);
  }
  SymbolLine = std::move(list);
  SymbolLineCount = n;
  return true;
}

void Link_Symbol_Lines() {
  for (Integer i = 1; i <= SymbolLineCount; ++i) {
    // A name that is not found gives index 0, and such a line is not drawn. CurLineSymbol is left
    // at the last line's symbol.
    Find_Line_Symbol(Trim_At_Nul(SymbolLine[i].SymbolName));
    SymbolLine[i].SymbolIndex = CurLineSymbol;
  }
}

void Clear_Symbol_Lines() {
  SymbolLine.assign(2, {});
  SymbolLineCount = 0;
}

bool Load_Symbol_Lines() {
  Clear_Symbol_Lines();
  SiteFileDamaged = false;
  const QString path = Site_Symbol_File();
  if (!File_Exists(path)) return true;
  const auto bytes = Read_File_Bytes(Resolve_Path_No_Case(path));
  if (!bytes || !Parse_Symbol_Line_File(*bytes)) {
    Clear_Symbol_Lines();
    SiteFileDamaged = true;
    return false;
  }
  Link_Symbol_Lines();
  return true;
}

bool Save_Symbol_Lines() {
  const QString path = Resolve_Path_No_Case(Site_Symbol_File());
  const QByteArray bytes = Build_Symbol_Line_File(SymbolLine, SymbolLineCount);
  // With no lines left the file is removed, unless it could not be read at loading; then it stays
  // and the save still counts as done.
  if (bytes.isEmpty()) return SiteFileDamaged || Site_Remove(GenbaFolder, path);
  if (!Site_Save(GenbaFolder, path, bytes)) return false;
  SiteFileDamaged = false;
  return true;
}

// ---- Editing on the plan ------------------------------------------------------------

Integer Symbol_Placement_Kind() {
  const LineSymbolElementRec* h = Header_Of(CurLineSymbol);
  return h ? Integer(std::clamp(std::nearbyint(h->Param), 0.0, 255.0)) : Integer(0);
}

namespace {
// Uses CurLineSymbol as the symbol of the new line, so it must be selected beforehand. The resize
// can move the list, so references into it from before the call are no longer valid.
Long Start_Symbol_Line(const QString& name, Byte kind, Double x, Double y, Long colour, Double scale, Double offset) {
  if (SymbolLineCount >= MaxSymbolLines) return 0;
  ++SymbolLineCount;
  SymbolLine.resize(std::size_t(SymbolLineCount) + 2);
  SymbolLineRec& r = SymbolLine[SymbolLineCount];
  r = SymbolLineRec{};
  r.Used = 1;
  r.SymbolName = Cut_To_Cp932_Bytes(name, SymbolNameBytes);
  r.SymbolIndex = CurLineSymbol;
  r.VertexX[1] = x;
  r.VertexY[1] = y;
  r.Color = colour;
  r.VertexCount = 1;
  r.Offset = offset;
  r.Scale = scale == 0 ? 1.0 : scale;
  r.SymbolKind = kind;
  r.Category = CadCategory;
  SymbolLine[SymbolLineCount + 1] = SymbolLineRec{};
  return SymbolLineCount;
}
}  // namespace

Long Add_Symbol_Line_Vertex(Integer flag, const QString& name, Double x, Double y, Long colour, Double size1,
                            Double size2) {
  const Byte kind = Byte(Symbol_Placement_Kind());
  Double scale = size1, offset = size2;
  // Kind 2 uses size1 as scale and has no offset, kind 3 uses both sizes, and the other kinds use
  // size2 as offset with scale 1.
  if (kind == 2) offset = 0;
  else if (kind != 3) scale = 1.0;
  if (flag == 0) return Start_Symbol_Line(name, kind, x, y, colour, scale, offset);
  if (SymbolLineCount < 1) return 0;
  if (SymbolLine[SymbolLineCount].VertexCount >= MaxSymbolVertices) {
    const SymbolLineRec& full = SymbolLine[SymbolLineCount];
    // A full line goes on in a new record that begins at vertex 10 of the old one, so there is no
    // gap, and the new point becomes its vertex 2. The coordinates are passed by value, because
    // the list may move during the call.
    if (Start_Symbol_Line(name, kind, full.VertexX[10], full.VertexY[10], colour, scale, offset) == 0) return 0;
  }
  SymbolLineRec& r = SymbolLine[SymbolLineCount];
  ++r.VertexCount;
  r.VertexX[r.VertexCount] = x;
  r.VertexY[r.VertexCount] = y;
  return SymbolLineCount;
}

Long Find_Symbol_Line_At(Double x, Double y, Double tolerance) {
  Double best = 999999;
  Long found = 0;
  for (Integer i = 1; i <= SymbolLineCount; ++i) {
    const SymbolLineRec& r = SymbolLine[i];
    if (r.Used != 1) continue;
    // Kinds 3 and 4 are picked by their first vertex alone.
    if (r.SymbolKind == 3 || r.SymbolKind == 4) {
      const Double d = Calc_Distance(x, y, r.VertexX[1], r.VertexY[1]);
      if (d < best) best = d, found = i;
      continue;
    }
    for (int k = 1; k < r.VertexCount && k < MaxSymbolVertices; ++k) {
      Double x1 = r.VertexX[k], y1 = r.VertexY[k], x2 = r.VertexX[k + 1], y2 = r.VertexY[k + 1];
      // The same shift as in drawing, so the line is hit where it is seen.
      if (r.Offset != 0) {
        const Double a = Calc_Direction_Angle(x1, y1, x2, y2) + HalfPi;
        x1 += r.Offset * std::cos(a), y1 += r.Offset * std::sin(a);
        x2 += r.Offset * std::cos(a), y2 += r.Offset * std::sin(a);
      }
      const Double d = Calc_Foot_Point(x, y, x1, y1, x2, y2);
      if (d >= 99999999) continue;
      if (d < best) best = d, found = i;
    }
  }
  return best < tolerance ? found : 0;
}

bool Delete_Symbol_Line(Long index, Byte category) {
  if (index < 1 || index > SymbolLineCount || SymbolLine[index].Category != category) return false;
  // The record stays in place, so the numbers of the other lines hold until the site is loaded
  // again.
  SymbolLine[index].Used = 0;
  return true;
}

void Recolor_Symbol_Lines(Long color, bool symbols) {
  for (Integer i = 1; i <= SymbolLineCount; ++i) {
    SymbolLineRec& r = SymbolLine[i];
    const LineSymbolElementRec* h = Header_Of(r.SymbolIndex);
    if (r.Used != 1 || !h) continue;
    // With symbols true only lines of kind 4 change colour, with false all other kinds.
    if ((h->Param == 4) == symbols) r.Color = color;
  }
}

}  // namespace brolvex
