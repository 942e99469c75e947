#include "core/SiteFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "core/Genba.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Settings.h"
#include "core/SiteFilesFormat.h"
#include "core/Services.h"
#include "core/SiteRecords.h"
#include "core/Sound.h"
#include "core/Text.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {
namespace {

constexpr int MaxMemoMarks = 30000;     // a mark is added while MemoCount + 1 stays below it
constexpr int MaxCadLineEntries = 31999;

QString Site_Path(const QString& name) { return Resolve_Path_No_Case(GenbaFolder + name); }

// A removal that is part of the site's save: it lands with the other files.
bool Remove_If_Present(const QString& name) { return Site_Remove(GenbaFolder, name); }

// ---- The other files are small: lines of text, fields by QString.
QStringList Read_Lines(const QString& name, bool& found) {
  const auto lines = Read_Cp932_Lines(Site_Path(name));
  found = lines.has_value();
  return lines ? *lines : QStringList();
}

QString Field(const QStringList& fields, int n) { return n <= fields.size() ? fields.at(n - 1) : QString(); }

QString Record(std::initializer_list<QString> fields) {
  QString line;
  for (const QString& f : fields) {
    line += f;
    line += u',';
  }
  return line;
}

}  // namespace

// ---- Point file.

namespace {

// The first character of a text, 0 for an empty one.
char16_t First_Char(const QString& text) {
  return text.isEmpty() ? 0 : static_cast<char16_t>(text.front().unicode());
}

// Each name and memo is a text of its own somewhere in memory, and after
// other work a save finds few of them in the cache. They are read a block
// of records at a time in a short loop of loads that do not wait for each
// other, so that the waits for memory overlap instead of coming one per
// record; the block's records are then written from the cache (256 records
// take some 32 KB of texts).
void Write_Plot_Records(Record_Writer& out, Long n) {
  constexpr Long Block = 256;
  Long live = 0;
  for (Long first = 1; first <= n; first += Block) {
    const Long last = std::min(n, first + Block - 1);
    char16_t seen = 0;
    for (Long i = first; i <= last; ++i) seen |= First_Char(PointName[i]) | First_Char(PointMemo[i]);
    asm volatile("" : : "r"(seen));   // the loads are kept
    for (Long i = first; i <= last; ++i) {
      if (PointKind[i] != KindDeleted) ++live;
      out.Whole(PointKind[i]);
      out.Text(PointName[i]);
      out.Number(PointX[i]);
      out.Number(PointY[i]);
      out.Number(PointH[i]);
      out.Text(PointMemo[i]);
      out.Number(PointStakeHeight[i]);
      out.Number(PointChainage[i]);
      out.Line_End();
    }
  }
  LivePointCount = live;
}

Long Plot_Record_Count() { return std::clamp<Long>(PointCount, 0, PointSlots - 1); }

}  // namespace

QByteArray Build_Plot_Bytes() {
  const Long n = Plot_Record_Count();
  // Room for full-precision coordinates and short names; pages never
  // written are never touched.
  Record_Writer out(static_cast<qsizetype>(n) * 128 + 256);
  Write_Plot_Records(out, n);
  out.Finish();
  return out.Take();
}

void Digest_Plot_File(Site_Digest& d) {
  const Long n = Plot_Record_Count();
  const auto size = static_cast<std::size_t>(n);
  d.Add(std::int64_t{n});
  if (n == 0) return;
  d.Add_Bytes(PointKind.data() + 1, size * sizeof(Integer));
  for (const auto* column : {&PointX, &PointY, &PointH, &PointStakeHeight, &PointChainage})
    d.Add_Bytes(column->data() + 1, size * sizeof(Double));
  for (Long i = 1; i <= n; ++i) {
    d.Add(PointName[i]);
    d.Add(PointMemo[i]);
  }
}

Long Parse_Plot_Bytes(const QByteArray& bytes, std::vector<Long>* unread) {
  PointCount = 0;
  LivePointCount = 0;
  Long dropped = 0, number = 0;
  const Long capacity = std::min<Long>(MaxPoints, PointSlots - 1);
  const char* const end = bytes.constData() + bytes.size();
  const bool ended = bytes.endsWith('\n') || bytes.endsWith('\r');
  For_Each_Line(bytes, [&](Span line) {
    ++number;
    Span f[8];
    if (!Split_Fields(line, f, 8)) {
      if (unread && Trim_Span(line).n > 0) unread->push_back(number);
      return;
    }
    const std::optional<Integer> kind = Read_Byte_Field(f[0]);
    const std::optional<Double> x = Read_Double_Field(f[2]), y = Read_Double_Field(f[3]),
                                h = Read_Double_Field(f[4]), stake = Read_Double_Field(f[6]),
                                chainage = Read_Double_Field(f[7]);
    if (unread) {
      // The writer ends every record with its line end after eight fields,
      // each with its comma.
      const bool cut = !ended && line.p + line.n == end &&
                       (std::count(line.p, line.p + line.n, ',') < 8 || line.p[line.n - 1] != ',');
      if (cut || !kind || !x || !y || !h || !stake || !chainage) unread->push_back(number);
    }
    if (PointCount + 1 >= capacity) {
      ++dropped;
      return;
    }
    const Long i = ++PointCount;
    PointKind[i] = kind.value_or(0);
    PointName[i] = Decode_Field(f[1].p, f[1].n);
    PointX[i] = x.value_or(0.0);
    PointY[i] = y.value_or(0.0);
    PointH[i] = h.value_or(0.0);
    PointMemo[i] = Decode_Field(f[5].p, f[5].n);
    PointStakeHeight[i] = stake.value_or(0.0);
    PointChainage[i] = chainage.value_or(0.0);
    if (PointKind[i] != KindDeleted) ++LivePointCount;
  });
  Rebuild_Point_Name_Index();
  return dropped;
}

// The records go to the disk in pieces while the next ones are written, so
// that the disk works during the build.
bool Save_Plot_File() {
  constexpr qsizetype Piece = 1024 * 1024;
  Streamed_Save save(Site_Path(QStringLiteral("Plot.qvn")));
  const auto to_save = [](void* s, const char* bytes, qsizetype size) {
    return static_cast<Streamed_Save*>(s)->Write(bytes, size);
  };
  Record_Writer out(0, to_save, &save, Piece);
  Write_Plot_Records(out, Plot_Record_Count());
  return out.Finish() && save.Commit();
}

namespace {

// The point file as Load_Plot_File last read it, for the opening's check.
struct Plot_File_Read {
  bool found = false;
  Long dropped = 0;
  std::vector<Long> unread;
};

Plot_File_Read& Last_Plot_Read() {
  static Plot_File_Read read;
  return read;
}

}  // namespace

Long Load_Plot_File() {
  PointCount = 0;
  LivePointCount = 0;
  Rebuild_Point_Name_Index();
  Plot_File_Read& read = Last_Plot_Read();
  read = {};
  const auto bytes = Read_File_Bytes(Site_Path(QStringLiteral("Plot.qvn")));
  if (!bytes) return 0;
  read.found = true;
  read.dropped = Parse_Plot_Bytes(*bytes, &read.unread);
  // The points left out would be lost by the next save: the user is told.
  if (read.dropped > 0) Show_Max_Points_Msg();
  return read.dropped;
}

bool Tell_Damaged_Point_File() {
  const Plot_File_Read& read = Last_Plot_Read();
  Integer zone = 0, kept = 0;
  Byte datum = 0;
  Read_Kanri_Header(Site_Path(QStringLiteral("Kanri.qvn")), zone, datum, kept);
  // A list too full to hold the file was told by the capacity message.
  const bool count_differs = read.dropped == 0 && Long(kept) != LivePointCount;
  if (!count_differs && read.unread.empty()) return false;
  QString text = read.found ? Damaged_Point_File_Message : Missing_Point_File_Message;
  text += QStringLiteral("\r\n") + Point_Count_Text.arg(kept).arg(LivePointCount);
  if (!read.unread.empty()) text += QStringLiteral("\r\n") + Unread_Lines_Text + Line_Numbers_Text(read.unread);
  text += QStringLiteral("\r\n") + Kept_As_They_Are_Text;
  PlayBeep(2);
  Show_Message(text);
  return true;
}

// ---- Recent point names and station names.

bool Save_Last_Name_File() {
  QStringList lines{Clean_Line_Text(Trim_Blanks(CurPointName))};
  for (int i = 1; i <= LastNameCount && i <= MaxLastNames; ++i) {
    const QString name = Trim_Blanks(LastNames[i]);
    if (!name.isEmpty()) lines.append(Clean_Line_Text(name));
  }
  return Site_Save_Lines(GenbaFolder, QStringLiteral("LastName.qvn"), lines);
}

void Load_Last_Name_File() {
  LastNameCount = 0;
  CurPointName.clear();
  bool found;
  const QStringList lines = Read_Lines(QStringLiteral("LastName.qvn"), found);
  if (!found || lines.isEmpty()) return;
  CurPointName = lines.at(0);
  for (qsizetype i = 1; i < lines.size() && LastNameCount < MaxLastNames; ++i)
    LastNames[++LastNameCount] = Trim_Blanks(lines.at(i));
}

bool Save_Sys_Kikai() {
  QStringList lines;
  for (int i = 1; i <= KikaiNameCount && i <= MaxKikaiNames; ++i) {
    const QString name = Trim_Blanks(KikaiNames[i]);
    if (!name.isEmpty()) lines.append(Clean_Line_Text(name));
  }
  return Site_Save_Lines(GenbaFolder, QStringLiteral("SysKikai.qvn"), lines);
}

void Load_Sys_Kikai() {
  KikaiNameCount = 0;
  bool found;
  const QStringList lines = Read_Lines(QStringLiteral("SysKikai.qvn"), found);
  for (const QString& line : lines) {
    if (KikaiNameCount >= MaxKikaiNames) break;
    if (!line.isEmpty()) KikaiNames[++KikaiNameCount] = line;
  }
}

// ---- Plan memo marks.

QStringList Build_Memo_Lines() {
  QStringList lines;
  for (Long i = 1; i <= MemoCount && i < PointSlots; ++i) {
    const QString name = Trim_Blanks(MemoName[i]);
    if (name.isEmpty()) continue;
    lines.append(Record({Clean_Field_Text(name), Format_Stored_Double(MemoX[i]), Format_Stored_Double(MemoY[i]),
                         QString::number(MemoKind[i])}));
  }
  return lines;
}

bool Save_Memo_File() { return Site_Save_Lines(GenbaFolder, QStringLiteral("Memo.qvn"), Build_Memo_Lines()); }

void Load_Memo_File() {
  MemoCount = 0;
  bool found;
  const QStringList lines = Read_Lines(QStringLiteral("Memo.qvn"), found);
  for (const QString& line : lines) {
    if (!line.contains(u',')) continue;
    if (MemoCount + 1 >= MaxMemoMarks) continue;
    const QStringList f = line.split(u',');
    const QString name = Trim_Blanks(Field(f, 1));
    // The name names the mark's picture or voice file in the site folder.
    if (!Is_Plain_File_Name(name)) continue;
    const Long i = ++MemoCount;
    MemoName[i] = name;
    MemoX[i] = Parse_Double(Field(f, 2));
    MemoY[i] = Parse_Double(Field(f, 3));
    MemoKind[i] = Parse_Byte(Field(f, 4)).value_or(0);
  }
}

// ---- Old point connections: chains of code 1 (start) and code 2 (continue).

void Load_Cad_Line_File() {
  CadLineFileConverted = 0;
  bool found;
  const QStringList lines = Read_Lines(QStringLiteral("CadLine.qvn"), found);
  struct Entry {
    Integer code;
    Long point;
  };
  std::vector<Entry> entries;
  int read = 0;
  for (const QString& line : lines) {
    if (!line.contains(u',')) continue;
    if (read++ >= MaxCadLineEntries) break;
    const QStringList f = line.split(u',');
    const Long index = Parse_Integer(Field(f, 2));
    const QString name = Field(f, 3);
    Long point = 0;
    if (index >= 1 && index <= PointCount && index < PointSlots && PointKind[index] != KindDeleted &&
        Trim_Blanks(PointName[index]) == Trim_Blanks(name)) {
      point = index;
    } else {
      point = Find_Point_By_Name(name, 0);
    }
    if (point == 0) continue;
    entries.push_back({Parse_Integer(Field(f, 1)), point});
  }
  Long current = 0;
  for (const Entry& e : entries) {
    if (e.code == 1) {
      current = e.point;
    } else if (e.code == 2) {
      // A line needs both ends; a chain continued before it started makes none.
      if (current != 0 && Services().Add_Cad_Line(1, current, e.point, 0, 1, 0, 0, 0) != 0)
        CadLineFileConverted = 1;
      current = e.point;
    }
  }
}

// ---- Photo markers.

void Load_Marker_File() {
  MarkerCount = 0;
  bool found;
  const QStringList lines = Read_Lines(QStringLiteral("MarkerDat.qvn"), found);
  const Long capacity = std::min<Long>(MaxPoints, PointSlots - 1);
  for (const QString& line : lines) {
    if (!line.contains(u',')) continue;
    if (MarkerCount + 1 >= capacity) continue;
    const QStringList f = (line + QStringLiteral(",,,")).split(u',');
    const QString name = Field(f, 3);
    // The name names a picture in the program's Marker folder.
    if (!Is_Plain_File_Name(name)) continue;
    const Long i = ++MarkerCount;
    MarkerKind[i] = Parse_Integer(Field(f, 1));
    MarkerAux[i] = Parse_Integer(Field(f, 2));
    MarkerName[i] = name;
    MarkerX[i] = Parse_Double(Field(f, 4));
    MarkerY[i] = Parse_Double(Field(f, 5));
  }
}

// ---- Chainage breaks.

QStringList Build_Brake_Lines() {
  QStringList lines;
  for (int i = 1; i <= BreakCount; ++i)
    lines.append(Record({Clean_Field_Text(BreakChainageText[i]), Format_Stored_Double(BreakChainage[i]),
                         Format_Stored_Double(BreakPosition[i]), Format_Stored_Double(BreakShift[i])}));
  return lines;
}

bool Save_Brake_File() {
  const QString name = QStringLiteral("Brake.qvn");
  if (BreakCount == 0) return Remove_If_Present(name);
  return Site_Save_Lines(GenbaFolder, name, Build_Brake_Lines());
}

void Load_Brake_File() {
  BreakCount = 0;
  bool found;
  const QStringList lines = Read_Lines(QStringLiteral("Brake.qvn"), found);
  for (const QString& line : lines) {
    if (!line.contains(u',')) continue;
    if (BreakCount >= MaxBreaks) break;
    const QStringList f = line.split(u',');
    const int i = ++BreakCount;
    BreakChainageText[i] = Field(f, 1);
    BreakChainage[i] = Parse_Double(Field(f, 2));
    BreakPosition[i] = Parse_Double(Field(f, 3));
    BreakShift[i] = Parse_Double(Field(f, 4));
  }
}

// ---- Deleted terrain triangles.

QStringList Build_Tin_Deleted_Lines() {
  QStringList lines;
  for (Long i = 1; i <= TinDeletedCount && i < static_cast<Long>(TinDeletedNo.size()); ++i)
    if (TinDeletedNo[i] >= 1) lines.append(Format_Value_Line_Whole(TinDeletedNo[i]));
  return lines;
}

bool Save_Tin_Deleted() {
  const QString name = QStringLiteral("TIN/TIN3Del.txt");
  const QStringList lines = Build_Tin_Deleted_Lines();
  // No triangle deleted any more: a file left behind would delete them again.
  if (lines.isEmpty()) return Remove_If_Present(name);
  if (!Site_Make_Folder(GenbaFolder, QStringLiteral("TIN"))) return false;
  return Site_Save_Lines(GenbaFolder, name, lines);
}

void Load_Tin_Deleted() {
  TinDeletedCount = 0;
  bool found;
  const QStringList lines = Read_Lines(QStringLiteral("TIN/TIN3Del.txt"), found);
  TinDeletedNo.assign(static_cast<std::size_t>(lines.size()) + 2, 0);
  for (const QString& line : lines) TinDeletedNo[static_cast<std::size_t>(++TinDeletedCount)] = Parse_Integer(line);
}

// ---- Handwritten memo pad.

void Open_Hand_Memo(Long index) {
  if (TraverseHandMemo != 1) return;
  const Long point = std::labs(index);
  if (point >= PointSlots) return;
  MemoTarget = index;
  MemoTargetX = PointX[point];
  MemoTargetY = PointY[point];
  SavedPlanTool = PlanTool;
  Services().Show_Memo_Pad(MemoFormLoaded != -1);
  MemoFormLoaded = -1;
}

}  // namespace brolvex
