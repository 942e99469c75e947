#include "core/ManagementFile.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/SiteFilesFormat.h"
#include "core/Sound.h"
#include "core/State.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {
namespace {

// How a line is written and read. Integer and Double lines read bad text as 0;
// Byte, Single and Long lines keep the value they had.
enum class Form {
  Whole,            // Integer
  Small,            // Byte
  Float,            // Single
  Wide,             // Long
  Real,             // Double
  FloatInDouble,    // a Double variable kept on the line as a Single
  Text,             // exactly as read
  TrimmedText,      // blanks off both ends when read
  Date,             // the writing date; not read
  Closing,          // the closing "0"; not read
  LiveCount         // LivePointCount written, read into PointCount
};

using Target = std::variant<std::monostate, Integer*, Byte*, Single*, Long*, Double*, QString*>;

struct Kanri_Row {
  Form form;
  Target target;
};

// Lines 1 to 90 in file order.
const std::vector<Kanri_Row>& Kanri_Lines() {
  static const std::vector<Kanri_Row> lines = [] {
    std::vector<Kanri_Row> t = {
        {Form::Whole, &CoordZone},                   // 1
        {Form::Small, &DatumIndex},                  // 2
        {Form::LiveCount, {}},                       // 3
        {Form::Real, &DataMaxX},                     // 4
        {Form::Real, &DataMaxY},                     // 5
        {Form::Real, &DataMinX},                     // 6
        {Form::Real, &DataMinY},                     // 7
        {Form::Real, &RecordedViewMinX},             // 8
        {Form::Real, &RecordedViewMinY},             // 9
        {Form::Real, &RecordedViewMaxX},             // 10
        {Form::Real, &RecordedViewMaxY},             // 11
        {Form::Small, &RecordedViewOn},              // 12
        {Form::Whole, &WorkMode},                    // 13
        {Form::Whole, &KeptStationIndex},            // 14
        {Form::Whole, &KeptBacksightIndex},          // 15
        {Form::FloatInDouble, &KeptIH},              // 16
        {Form::FloatInDouble, &KeptFH},              // 17
        {Form::Whole, &SiteSpareInt1},               // 18
        {Form::Whole, &SiteSpareInt2},               // 19
        {Form::Float, &SiteSpareSingle1},            // 20
        {Form::Float, &SiteSpareSingle2},            // 21
        {Form::Whole, &LineStakeFromIndex},          // 22
        {Form::Whole, &LineStakeToIndex},            // 23
        {Form::Real, &LineStakeFromChainage},        // 24
        {Form::Float, &LineStakeLeftWidth},          // 25
        {Form::Float, &LineStakeRightWidth},         // 26
        {Form::Whole, &CurveStakeFromIndex},         // 27
        {Form::Whole, &CurveStakeToIndex},           // 28
        {Form::Real, &CurveStakeRadius},             // 29
        {Form::Real, &CurveStakeFromChainage},       // 30
        {Form::Float, &CurveStakeLeftWidth},         // 31
        {Form::Float, &CurveStakeRightWidth},        // 32
        {Form::Whole, &ClothoidStakeFromIndex},      // 33
        {Form::Whole, &ClothoidStakeToIndex},        // 34
        {Form::Real, &ClothoidStakeParameter},       // 35
        {Form::Real, &ClothoidStakeFromChainage},    // 36
        {Form::Float, &ClothoidStakeLeftWidth},      // 37
        {Form::Float, &ClothoidStakeRightWidth},     // 38
        {Form::Real, &VertCurvePlanHeight},          // 39
        {Form::Float, &VertCurveGrade1},             // 40
        {Form::Float, &VertCurveGrade2},             // 41
        {Form::Float, &VertCurveLength},             // 42
        {Form::Real, &VertCurveChainage},            // 43
        {Form::Date, {}},                            // 44
        {Form::Wide, &SiteSpareLong},                // 45
        {Form::Real, &LocalX1},                      // 46
        {Form::Real, &LocalY1},                      // 47
        {Form::Real, &LocalX2},                      // 48
        {Form::Real, &LocalY2},                      // 49
        {Form::Real, &PublicX1},                     // 50
        {Form::Real, &PublicY1},                     // 51
        {Form::Real, &PublicX2},                     // 52
        {Form::Real, &PublicY2},                     // 53
        {Form::Real, &LocalRotation},                // 54
        {Form::Real, &RosenStartDistance},           // 55
        {Form::Real, &StationPitch},                 // 56
        {Form::Real, &PlusStakePitch},               // 57
        {Form::Text, &StationPrefix},                // 58
        {Form::Small, &TraverseDistCorrect},         // 59
        {Form::Small, &StakeDistCorrect},            // 60
        {Form::Small, &ReductionUseInput},           // 61
        {Form::Real, &ScaleFactor},                  // 62
        {Form::Real, &MeanElevation},                // 63
        {Form::Small, &CoordFullDigits},             // 64
        {Form::Small, &DistTruncate},                // 65
        {Form::TrimmedText, &PrefixFilter},          // 66
        {Form::Real, &GeoidHeight},                  // 67
        {Form::Float, &OffsetCurveChord},            // 68
        {Form::Float, &OffsetCurveOrdinate},         // 69
        {Form::Float, &OffsetCurveRadius},           // 70
        {Form::TrimmedText, &KirokuboFile},          // 71
        {Form::Whole, &FirstIpNo},                   // 72
        {Form::Small, &ResectionDistCorrect},        // 73
    };
    // Lines 74-85: the first elements of the four spare tables, then the
    // second elements, then the third.
    for (int element = 0; element < 3; ++element)
      for (int table = 0; table < 4; ++table) t.push_back({Form::Real, &SiteSpareTable[table][element]});
    t.push_back({Form::Small, &CoordTruncate});        // 86
    t.push_back({Form::Small, &ShowSphericalDist});    // 87
    t.push_back({Form::Small, &BoundaryDistCorrect});  // 88
    t.push_back({Form::Small, &RosenIsRiver});         // 89
    t.push_back({Form::Closing, {}});                  // 90
    return t;
  }();
  return lines;
}

template <typename T>
T& Var(const Kanri_Row& row) {
  return *std::get<T*>(row.target);
}

QString Write_Line(const Kanri_Row& row, const QString& date) {
  switch (row.form) {
    case Form::Whole: return Format_Value_Line_Whole(Var<Integer>(row));
    case Form::Small: return Format_Value_Line_Whole(Var<Byte>(row));
    case Form::Float: return Format_Value_Line_Single(Var<Single>(row));
    case Form::Wide: return Format_Value_Line_Whole(Var<Long>(row));
    case Form::Real: return Format_Value_Line(Var<Double>(row));
    case Form::FloatInDouble: return Format_Value_Line_Single(static_cast<Single>(Var<Double>(row)));
    case Form::Text:
    case Form::TrimmedText: return Clean_Line_Text(Var<QString>(row));
    case Form::Date: return date;
    case Form::Closing: return QStringLiteral("0");
    case Form::LiveCount: return Format_Value_Line_Whole(LivePointCount);
  }
  return QString();
}

void Read_Line(const Kanri_Row& row, const QString& text) {
  switch (row.form) {
    case Form::Whole: Var<Integer>(row) = Parse_Integer(text); break;
    case Form::Real: Var<Double>(row) = Parse_Double(text); break;
    case Form::Small:
      if (const auto v = Parse_Byte(text)) Var<Byte>(row) = *v;
      break;
    case Form::Float:
      if (const auto v = Parse_Single(text)) Var<Single>(row) = *v;
      break;
    case Form::Wide:
      if (const auto v = Parse_Long(text)) Var<Long>(row) = *v;
      break;
    case Form::FloatInDouble:
      if (const auto v = Parse_Single(text)) Var<Double>(row) = *v;
      break;
    case Form::Text: Var<QString>(row) = text; break;
    case Form::TrimmedText: Var<QString>(row) = Trim_Blanks(text); break;
    case Form::Date:
    case Form::Closing: break;
    case Form::LiveCount:
      // The point-file reader counts the points again; the count stays
      // within the arrays meanwhile.
      PointCount = std::clamp<Long>(Parse_Integer(text), 0, PointSlots - 2);
      break;
  }
}

// Whether a line's text is what the writer writes for its row: a number
// line a number (never empty), the closing line "0"; any text for a text.
bool Line_Reads(const Kanri_Row& row, const QString& text) {
  const bool empty = Trim_Blanks(text).isEmpty();
  switch (row.form) {
    case Form::Whole: {
      const auto v = Parse_Long(text);
      return !empty && v && *v >= -32768 && *v <= 32767;
    }
    case Form::LiveCount: {
      const auto v = Parse_Long(text);
      return !empty && v && *v >= 0;
    }
    case Form::Small: return !empty && Parse_Byte(text).has_value();
    case Form::Float:
    case Form::FloatInDouble: return !empty && Parse_Single(text).has_value();
    case Form::Wide: return !empty && Parse_Long(text).has_value();
    case Form::Real: return !empty && Parse_Double_Strict(text).has_value();
    case Form::Closing: return Trim_Blanks(text) == QLatin1String("0");
    case Form::Text:
    case Form::TrimmedText:
    case Form::Date: return true;
  }
  return true;
}

void Default_Route_Conditions() {
  if (StationPitch != 0) return;
  StationPitch = 20;
  PlusStakePitch = 20;
  StationPrefix = QStringLiteral("NO.");
  FirstIpNo = 1;
}

QString Kanri_Path() { return Resolve_Path_No_Case(GenbaFolder + QStringLiteral("Kanri.qvn")); }

}  // namespace

QString Kanri_Date_Text(const QDate& date) {
  const QString text = date.toString(QStringLiteral("yyyy/MM/dd"));
  return text.size() > 8 ? text.mid(2) : text;
}

QStringList Build_Genba_Kanri_Lines(const QString& date) {
  QStringList out;
  const auto& table = Kanri_Lines();
  out.reserve(static_cast<qsizetype>(table.size()));
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (i + 1 == 55) Default_Route_Conditions();
    out.append(Write_Line(table[i], date));
  }
  return out;
}

namespace {

// Lines that keep the screen's state rather than the site's data, which
// change with every redraw, mode or set-up and mark nothing: the data
// extents (4-7, from the points), the recorded view (8-12), the work mode
// (13), the kept station set-up (14-17) and the date (44). The point count
// (3) follows the point file.
bool Is_Screen_State_Line(int line) { return (line >= 3 && line <= 17) || line == 44; }

}  // namespace

void Digest_Genba_Kanri(Site_Digest& d) {
  const auto& table = Kanri_Lines();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (!Is_Screen_State_Line(int(i) + 1)) d.Add(Write_Line(table[i], QString()));
}

void Apply_Genba_Kanri_Lines(const QStringList& lines) {
  LocalRotation = 0;
  const auto& table = Kanri_Lines();
  for (int i = 0; i < KanriLinesRead; ++i) {
    Read_Line(table[static_cast<std::size_t>(i)], i < lines.size() ? lines.at(i) : QString());
    if (i + 1 == 12 && RecordedViewOn != 1) RecordedViewOn = 0;
  }
  if (CoordTruncate > 1) CoordTruncate = 0;
  if (ShowSphericalDist > 1) ShowSphericalDist = 0;
  if (BoundaryDistCorrect > 1) BoundaryDistCorrect = 0;

  // The record book lives in the site folder: a name that reaches outside it
  // is not taken.
  if (KirokuboFile.isEmpty() || !Is_Plain_File_Name(KirokuboFile)) KirokuboFile = GenbaName;
  if (ScaleFactor == 0) ScaleFactor = 1;
  Default_Route_Conditions();
}

bool Save_Genba_Kanri() {
  return Site_Save_Lines(GenbaFolder, QStringLiteral("Kanri.qvn"),
                         Build_Genba_Kanri_Lines(Kanri_Date_Text(Clock().Now().date())));
}

bool Save_Genba_Kanri_Reported() {
  if (Save_Genba_Kanri()) return true;
  Tell_Refusal(QStringLiteral("現場管理ファイルを保存できませんでした。\n") + Kanri_Path());
  return false;
}

void Load_Genba_Kanri() {
  // A line that does not read as its row is noted and read as a missing
  // one (the row's empty value), never as something else; so is anything
  // after the closing line, and an empty file.
  const QString file = QStringLiteral("Kanri.qvn");
  Forget_Unread_Lines(file);
  const auto lines = Read_Site_Lines(file);
  QStringList texts;
  if (lines) {
    if (lines->empty()) Note_Unread_Line(file, 1);
    const auto& table = Kanri_Lines();
    for (std::size_t i = 0; i < lines->size(); ++i) {
      const Site_Line& line = (*lines)[i];
      const bool reads = line.reads && (i < table.size() ? Line_Reads(table[i], line.text) : line.text.isEmpty());
      if (!reads) Note_Unread_Line(file, Long(i + 1));
      texts << (reads ? line.text : QString());
    }
  }
  Apply_Genba_Kanri_Lines(texts);
  Load_Datum(static_cast<Integer>(DatumIndex + 1));
  Load_Sys_Kikai();
}

void Read_Kanri_Header(const QString& path, Integer& zone, Byte& datum_index, Integer& point_count) {
  // A look at the first lines, for the site list and the opening's count:
  // quiet, as a file there that does not read is told by the opening once.
  const auto bytes = Read_Plain_File(Resolve_Path_No_Case(path), FileReadLimit);
  const QStringList l = bytes ? Split_Lines(From_Cp932(*bytes)) : QStringList();
  const auto line = [&l](int n) { return n <= l.size() ? l.at(n - 1) : QString(); };
  zone = Parse_Integer(line(1));
  if (const auto v = Parse_Byte(line(2))) datum_index = *v;
  point_count = Parse_Integer(line(3));
}

}  // namespace brolvex
