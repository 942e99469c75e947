#include "core/SiteFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <numeric>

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
#include "platform/Read_Limits.h"

namespace brolvex {
namespace {

constexpr int MaxMemoMarks = 30000;     // a mark is added while MemoCount + 1 stays below it
constexpr int MaxCadLineEntries = 31999;

QString Site_Path(const QString& name) { return Resolve_Path_No_Case(GenbaFolder + name); }

// A removal that is part of the site's save: it lands with the other files.
bool Remove_If_Present(const QString& name) { return Site_Remove(GenbaFolder, name); }

// The bytes of the site file `name` within `limit`. A file that is there and
// does not read (no plain file, a link, larger than its kind can be) is
// noted with the words why, for the opening's message, and reads as no
// file; `there` tells it apart from a file that is missing.
std::optional<QByteArray> Read_Site_Bytes(const QString& name, qsizetype limit, bool* there = nullptr) {
  int error = 0;
  const QString path = Site_Path(name);
  std::optional<QByteArray> bytes = Read_Plain_File(path, limit, &error);
  const bool refused = !bytes && error != ENOENT;
  if (refused) Note_Unread_File(name, Read_Refusal_Text(path, error, limit));
  if (there) *there = bytes || refused;
  return bytes;
}

// ---- The other files are small: lines of text, fields by QString, with
// their line numbers (from 1) for the notes of the caller. A line that does
// not read as text is noted against its file and comes without its text.
struct Numbered_Line {
  Long number;
  QString text;
  bool reads;   // false: noted already, and no text to take
};

std::vector<Numbered_Line> Read_Lines(const QString& name, bool& found) {
  Forget_Unread_Lines(name);
  const auto lines = Read_Site_Lines(name);
  found = lines.has_value();
  std::vector<Numbered_Line> out;
  if (!lines) return out;
  Long number = 0;
  for (const Site_Line& line : *lines) {
    ++number;
    if (!line.reads) Note_Unread_Line(name, number);
    out.push_back({number, line.reads ? line.text : QString(), line.reads});
  }
  return out;
}

// A number field as the writers write it: not empty, and a number.
std::optional<Double> Number_Field(const QString& text) {
  if (Trim_Blanks(text).isEmpty()) return std::nullopt;
  return Parse_Double_Strict(text);
}

// A coordinate field: a number no farther than MaxCoordinate from the origin.
std::optional<Double> Coordinate_Field(const QString& text) {
  const auto v = Number_Field(text);
  if (!v || !Is_Usable_Coordinate(*v)) return std::nullopt;
  return v;
}

// A whole-number field of an Integer.
std::optional<Integer> Whole_Field(const QString& text) {
  if (Trim_Blanks(text).isEmpty()) return std::nullopt;
  const auto v = Parse_Long(text);
  if (!v || *v < -32768 || *v > 32767) return std::nullopt;
  return static_cast<Integer>(*v);
}

// Whether a line of a comma-record file is a record to read: a line that
// does not read as text was noted already, and one without a comma is no
// record (a blank one is nothing, one with text is noted).
bool Is_Record_Line(const QString& file, const Numbered_Line& line) {
  if (!line.reads) return false;
  if (line.text.contains(u',')) return true;
  if (!Trim_Blanks(line.text).isEmpty()) Note_Unread_Line(file, line.number);
  return false;
}

// The fields of a comma record that the writer closes with a comma after
// its last field: exactly `count` of them and nothing after the last comma.
std::optional<QStringList> Record_Fields(const QString& line, int count) {
  QStringList f = line.split(u',');
  if (f.size() != count + 1 || !Trim_Blanks(f.last()).isEmpty()) return std::nullopt;
  f.removeLast();
  return f;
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

namespace {

// A point record as the writer writes it: eight fields each closed by a
// comma and nothing after the last one, the kind a whole number 0 to 255,
// the five numbers numbers, none of the six empty, the texts CP932 without
// control characters.
bool Plot_Record_Reads(Span line, const Span (&f)[8], const QString& name, const QString& memo, bool utf8) {
  if (std::count(line.p, line.p + line.n, ',') != 8 || line.p[line.n - 1] != ',') return false;
  if (!Is_Site_Text(line.p, line.n)) return false;
  if (utf8 && std::any_of(line.p, line.p + line.n, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return false;
  if (name.contains(QChar::ReplacementCharacter) || memo.contains(QChar::ReplacementCharacter)) return false;
  if (Trim_Span(f[0]).n == 0 || !Read_Byte_Field(f[0])) return false;
  for (const int k : {2, 3, 4, 6, 7})
    if (Trim_Span(f[k]).n == 0 || !Read_Double_Field(f[k])) return false;
  // X, Y and the height within the limit every way a coordinate comes in keeps.
  for (const int k : {2, 3, 4})
    if (!Is_Usable_Coordinate(*Read_Double_Field(f[k]))) return false;
  return true;
}

void Clear_Point_Slot(Long i) {
  PointKind[i] = KindDeleted;
  PointName[i].clear();
  PointX[i] = PointY[i] = PointH[i] = 0;
  PointMemo[i].clear();
  PointStakeHeight[i] = PointChainage[i] = 0;
}

}  // namespace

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
  Long dropped = 0, number = 0, last_read = 0;
  const Long capacity = std::min<Long>(MaxPoints, PointSlots - 1);
  // Names and memos of a file in UTF-8 would read as other characters.
  const bool utf8 = Is_Utf8_Beyond_Ascii(bytes);
  For_Each_Line(bytes, [&](Span line) {
    ++number;
    Span f[8];
    if (!Split_Fields(line, f, 8)) {
      if (unread && Trim_Span(line).n > 0) unread->push_back(number);
      return;
    }
    if (PointCount + 1 >= capacity) {
      ++dropped;
      return;
    }
    const Long i = ++PointCount;
    PointName[i] = Decode_Field(f[1].p, f[1].n);
    PointMemo[i] = Decode_Field(f[5].p, f[5].n);
    if (!Plot_Record_Reads(line, f, PointName[i], PointMemo[i], utf8)) {
      // No point is made of it; the slot keeps the indices after it.
      if (unread) unread->push_back(number);
      Clear_Point_Slot(i);
      return;
    }
    PointKind[i] = *Read_Byte_Field(f[0]);
    PointX[i] = *Read_Double_Field(f[2]);
    PointY[i] = *Read_Double_Field(f[3]);
    PointH[i] = *Read_Double_Field(f[4]);
    PointStakeHeight[i] = *Read_Double_Field(f[6]);
    PointChainage[i] = *Read_Double_Field(f[7]);
    if (PointKind[i] != KindDeleted) ++LivePointCount;
    last_read = i;
  });
  // Slots held for records that did not read, after the last one that did,
  // keep no index of anything: they are left out.
  while (PointCount > last_read) Clear_Point_Slot(PointCount--);
  Rebuild_Point_Name_Index();
  return dropped;
}

// The records go to the disk in pieces while the next ones are written, so
// that the disk works during the build.
bool Save_Plot_File() {
  // A point beyond the coordinate limit would read back as a damaged record
  // and be lost: the save is refused, naming it, and the old file stays.
  std::vector<Long> records(std::size_t(std::max<Long>(Plot_Record_Count(), 0)));
  std::iota(records.begin(), records.end(), Long(1));
  if (!Points_Within_Limit_Or_Told(records)) return false;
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
  const QString file = QStringLiteral("Plot.qvn");
  Forget_Unread_Lines(file);
  Plot_File_Read& read = Last_Plot_Read();
  read = {};
  const auto bytes = Read_Site_Bytes(file, Read_Limit(Read_Kind::Points), &read.found);
  if (!bytes) return 0;
  std::vector<Long> unread;
  read.dropped = Parse_Plot_Bytes(*bytes, &unread);
  for (const Long line : unread) Note_Unread_Line(file, line);
  // The points left out would be lost by the next save: the user is told.
  if (read.dropped > 0) Show_Max_Points_Msg();
  return read.dropped;
}

// ---- What the files held that did not read.

namespace {

struct Unread_Of_File {
  QString file;
  std::vector<Long> lines;
  QString whole;   // the words why the whole file did not read, or nothing
};

std::vector<Unread_Of_File>& Unread_Notes() {
  static std::vector<Unread_Of_File> notes;
  return notes;
}

}  // namespace

void Forget_Unread_Lines(const QString& file) {
  auto& notes = Unread_Notes();
  notes.erase(std::remove_if(notes.begin(), notes.end(),
                             [&](const Unread_Of_File& n) { return n.file.compare(file, Qt::CaseInsensitive) == 0; }),
              notes.end());
}

void Forget_All_Unread_Lines() { Unread_Notes().clear(); }

void Note_Unread_Line(const QString& file, Long line) {
  auto& notes = Unread_Notes();
  for (Unread_Of_File& n : notes) {
    if (n.file.compare(file, Qt::CaseInsensitive) != 0) continue;
    n.lines.push_back(line);
    return;
  }
  notes.push_back({file, {line}, QString()});
}

void Note_Unread_File(const QString& file, const QString& why) {
  auto& notes = Unread_Notes();
  for (Unread_Of_File& n : notes) {
    if (n.file.compare(file, Qt::CaseInsensitive) != 0) continue;
    n.whole = why;
    return;
  }
  notes.push_back({file, {}, why});
}

QStringList Unread_Whole_Files() {
  QStringList why;
  for (const Unread_Of_File& n : Unread_Notes())
    if (!n.whole.isEmpty()) why << n.whole;
  return why;
}

std::vector<Long> Unread_Lines_Of(const QString& file) {
  for (const Unread_Of_File& n : Unread_Notes())
    if (n.file.compare(file, Qt::CaseInsensitive) == 0) return n.lines;
  return {};
}

QStringList Files_With_Unread_Lines() {
  QStringList files;
  for (const Unread_Of_File& n : Unread_Notes())
    if (!n.lines.empty()) files << n.file;
  return files;
}

bool Is_Site_Text(const char* bytes, qsizetype size) {
  for (qsizetype i = 0; i < size; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x20 || c == 0x7F) return false;
    if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) continue;   // ASCII, half-width katakana
    if (!Is_Cp932_Lead_Byte(c) || i + 1 >= size) return false;
    const auto t = static_cast<unsigned char>(bytes[++i]);
    if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
  }
  return true;
}

std::optional<std::vector<Site_Line>> Read_Site_Lines(const QString& name) {
  const auto bytes = Read_Site_Bytes(name, Read_Limit(Read_Kind::Text));
  if (!bytes) return std::nullopt;
  // A file in UTF-8: its lines beyond ASCII would read as other characters.
  const bool utf8 = Is_Utf8_Beyond_Ascii(*bytes);
  std::vector<Site_Line> lines;
  const char* const end = bytes->constData() + bytes->size();
  const bool ended = bytes->endsWith('\n') || bytes->endsWith('\r');
  For_Each_Line(*bytes, [&](Span line) {
    const QByteArray raw(line.p, line.n);
    Site_Line l{From_Cp932(raw), true};
    // The writers end every line, the last one too: a last line without
    // its line end was cut short.
    const bool cut = !ended && line.p + line.n == end;
    const bool ascii = std::all_of(line.p, line.p + line.n, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    l.reads = !cut && (ascii || !utf8) && Is_Site_Text(line.p, line.n) &&
              !l.text.contains(QChar::ReplacementCharacter);
    lines.push_back(std::move(l));
  });
  return lines;
}

QString Unread_Lines_Of_File(const QString& file, const std::vector<Long>& lines) {
  return Unread_Lines_Of_Text.arg(file) + Line_Numbers_Text(lines);
}

bool Tell_Damaged_Site_Files() {
  const Plot_File_Read& read = Last_Plot_Read();
  const QString plot = QStringLiteral("Plot.qvn"), kanri = QStringLiteral("Kanri.qvn");
  Integer zone = 0, kept = 0;
  Byte datum = 0;
  Read_Kanri_Header(Site_Path(kanri), zone, datum, kept);
  // A management file whose first lines did not read has no count to hold
  // the point file against: that file is the damaged one.
  const std::vector<Long> kanri_unread = Unread_Lines_Of(kanri);
  const bool kanri_count_reads =
      std::none_of(kanri_unread.begin(), kanri_unread.end(), [](Long line) { return line <= 3; });
  // A list too full to hold the file was told by the capacity message.
  const bool count_differs = kanri_count_reads && read.dropped == 0 && Long(kept) != LivePointCount;
  const std::vector<Long> plot_unread = Unread_Lines_Of(plot);
  QStringList files = Files_With_Unread_Lines();
  files.removeAll(plot);
  const QStringList whole_files = Unread_Whole_Files();
  const bool plot_damaged = count_differs || !plot_unread.empty();
  if (!plot_damaged && files.isEmpty() && whole_files.isEmpty()) return false;
  QString text = plot_damaged      ? (read.found ? Damaged_Point_File_Message : Missing_Point_File_Message)
                 : files.isEmpty() ? Unread_Site_Files_Message
                                   : Damaged_Site_Files_Message;
  if (plot_damaged && kanri_count_reads) text += QStringLiteral("\r\n") + Point_Count_Text.arg(kept).arg(LivePointCount);
  if (!plot_unread.empty()) text += QStringLiteral("\r\n") + Unread_Lines_Text + Line_Numbers_Text(plot_unread);
  for (const QString& file : files)
    text += QStringLiteral("\r\n") + Unread_Lines_Of_File(file, Unread_Lines_Of(file));
  for (const QString& why : whole_files) text += QStringLiteral("\r\n") + why;
  text += QStringLiteral("\r\n") + Kept_As_They_Are_Text;
  Tell_Refusal(text);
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
  const auto lines = Read_Lines(QStringLiteral("LastName.qvn"), found);
  for (const Numbered_Line& line : lines) {
    if (!line.reads) continue;
    if (line.number == 1) {
      CurPointName = line.text;
    } else if (LastNameCount < MaxLastNames) {
      LastNames[++LastNameCount] = Trim_Blanks(line.text);
    }
  }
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
  const auto lines = Read_Lines(QStringLiteral("SysKikai.qvn"), found);
  for (const Numbered_Line& line : lines) {
    if (KikaiNameCount >= MaxKikaiNames) break;
    if (!line.reads) continue;
    if (!line.text.isEmpty()) KikaiNames[++KikaiNameCount] = line.text;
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
  const QString file = QStringLiteral("Memo.qvn");
  bool found;
  const auto lines = Read_Lines(file, found);
  for (const Numbered_Line& line : lines) {
    if (!Is_Record_Line(file, line)) continue;
    if (MemoCount + 1 >= MaxMemoMarks) continue;
    const auto f = Record_Fields(line.text, 4);
    const QString name = f ? Trim_Blanks(f->at(0)) : QString();
    const auto x = f ? Coordinate_Field(f->at(1)) : std::nullopt;
    const auto y = f ? Coordinate_Field(f->at(2)) : std::nullopt;
    const auto kind = f && !Trim_Blanks(f->at(3)).isEmpty() ? Parse_Byte(f->at(3)) : std::nullopt;
    // The name names the mark's picture or voice file in the site folder.
    if (!x || !y || !kind || !Is_Plain_File_Name(name)) {
      Note_Unread_Line(file, line.number);
      continue;
    }
    const Long i = ++MemoCount;
    MemoName[i] = name;
    MemoX[i] = *x;
    MemoY[i] = *y;
    MemoKind[i] = *kind;
  }
}

// ---- Old point connections: chains of code 1 (start) and code 2 (continue).

void Load_Cad_Line_File() {
  CadLineFileConverted = 0;
  const QString file = QStringLiteral("CadLine.qvn");
  bool found;
  const auto lines = Read_Lines(file, found);
  // A line that does not read breaks the chain it stood in: the next entry
  // that continues a chain has none to continue, so no line is made that
  // the file does not hold.
  struct Entry {
    Integer code;
    Long point;
    bool breaks = false;
  };
  const Entry chain_broken{0, 0, true};
  std::vector<Entry> entries;
  int read = 0;
  for (const Numbered_Line& line : lines) {
    if (!Is_Record_Line(file, line)) {
      if (!line.reads || !Trim_Blanks(line.text).isEmpty()) entries.push_back(chain_broken);
      continue;
    }
    if (read++ >= MaxCadLineEntries) break;
    const QStringList f = line.text.split(u',');
    const auto code = Whole_Field(Field(f, 1));
    const std::optional<Long> read_index =
        Trim_Blanks(Field(f, 2)).isEmpty() ? std::nullopt : Parse_Long(Field(f, 2));
    if (f.size() < 3 || !code || !read_index) {
      Note_Unread_Line(file, line.number);
      entries.push_back(chain_broken);
      continue;
    }
    const Long index = read_index.value_or(0);
    const QString name = Field(f, 3);
    Long point = 0;
    if (index >= 1 && index <= PointCount && index < PointSlots && PointKind[index] != KindDeleted &&
        Trim_Blanks(PointName[index]) == Trim_Blanks(name)) {
      point = index;
    } else {
      point = Find_Point_By_Name(name, 0);
    }
    if (point == 0) continue;
    entries.push_back({*code, point, false});
  }
  Long current = 0;
  for (const Entry& e : entries) {
    if (e.breaks) {
      current = 0;
    } else if (e.code == 1) {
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
  const QString file = QStringLiteral("MarkerDat.qvn");
  bool found;
  const auto lines = Read_Lines(file, found);
  const Long capacity = std::min<Long>(MaxPoints, PointSlots - 1);
  for (const Numbered_Line& line : lines) {
    if (!Is_Record_Line(file, line)) continue;
    if (MarkerCount + 1 >= capacity) continue;
    const QStringList f = line.text.split(u',');
    const auto kind = Whole_Field(Field(f, 1));
    const auto aux = Whole_Field(Field(f, 2));
    const QString name = Field(f, 3);
    const auto x = Coordinate_Field(Field(f, 4));
    const auto y = Coordinate_Field(Field(f, 5));
    // The name names a picture in the program's Marker folder.
    if (!kind || !aux || !x || !y || !Is_Plain_File_Name(name)) {
      Note_Unread_Line(file, line.number);
      continue;
    }
    const Long i = ++MarkerCount;
    MarkerKind[i] = *kind;
    MarkerAux[i] = *aux;
    MarkerName[i] = name;
    MarkerX[i] = *x;
    MarkerY[i] = *y;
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
  const QString file = QStringLiteral("Brake.qvn");
  bool found;
  const auto lines = Read_Lines(file, found);
  for (const Numbered_Line& line : lines) {
    if (!Is_Record_Line(file, line)) continue;
    if (BreakCount >= MaxBreaks) break;
    const auto f = Record_Fields(line.text, 4);
    const auto chainage = f ? Coordinate_Field(f->at(1)) : std::nullopt;
    const auto position = f ? Coordinate_Field(f->at(2)) : std::nullopt;
    const auto shift = f ? Coordinate_Field(f->at(3)) : std::nullopt;
    if (!chainage || !position || !shift) {
      Note_Unread_Line(file, line.number);
      continue;
    }
    const int i = ++BreakCount;
    BreakChainageText[i] = f->at(0);
    BreakChainage[i] = *chainage;
    BreakPosition[i] = *position;
    BreakShift[i] = *shift;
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
  const QString file = QStringLiteral("TIN/TIN3Del.txt");
  bool found;
  const auto lines = Read_Lines(file, found);
  TinDeletedNo.assign(lines.size() + 2, 0);
  for (const Numbered_Line& line : lines) {
    if (!line.reads) continue;
    // A triangle number: a whole number from 1.
    const auto n = Whole_Field(line.text);
    if (!n || *n < 1) {
      Note_Unread_Line(file, line.number);
      continue;
    }
    TinDeletedNo[static_cast<std::size_t>(++TinDeletedCount)] = *n;
  }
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
