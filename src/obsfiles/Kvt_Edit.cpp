#include "obsfiles/Kvt_Edit.h"

#include <QFile>

#include "core/Kvt_Records.h"
#include "core/Numbers.h"
#include "core/ProgramLists.h"
#include "core/Services.h"
#include "core/State.h"
#include "obsfiles/Kvt_File.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"

namespace brolvex {
namespace {

const QLatin1Char Comma(',');


bool Is_Kind(const QString& line, char kind) { return Kvt_Record_Kind(line) == QLatin1Char(kind); }

// A height as the records keep it: three decimals, or empty when none was given.
QString Height_Text(const QString& text) {
  return text.trimmed().isEmpty() ? QString() : Format_Decimals(Parse_Double(text), 3);
}

// The fields 0 to `last` of the split record, each followed by ",", closed
// by the check character.
QString Rebuild(const QStringList& parts, int last) {
  QString text;
  for (int i = 0; i <= last; ++i) text += parts.at(i) + Comma;
  return Close_Kvt_Line(text);
}

// The words of the read refused, or: nothing at the path, or something there
// that is no file to read, with why.
void No_File(const QString& path) {
  const QString why = Take_Read_Refusal();
  Show_Message(!why.isEmpty() ? why
                              : Missing_File_Text(path, Read_Kind::Observation_Log, QStringLiteral("ファイルがありません。")));
}

QString Write_Error(const QString& path) {
  return QStringLiteral("ファイルに書き込めません。") + QStringLiteral("\r\n") + path;
}

// Copies one observation file over another within the size an observation
// file can have; false when it did not, told: `from` that does not read (a
// link, no plain file, too large) by No_File, a copy not written by its path.
bool Copy_File(const QString& from, const QString& to) {
  const auto bytes = Read_Outside_File(Resolve_Path_No_Case(from), Read_Kind::Observation_Log);
  if (!bytes) {
    No_File(from);
    return false;
  }
  if (Site_Save(GenbaFolder, to, *bytes)) return true;
  Show_Message(Write_Error(to));
  return false;
}

}  // namespace

Kvt_Edit_List List_Kvt_Stations(const QStringList& lines) {
  Kvt_Edit_List list;
  QString date;
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines.at(i);
    if (!Is_Kind(line, 'B') && !Is_Kind(line, 'D')) continue;
    // A record that does not read (short, cut, its check character not its
    // text's) gives neither a date nor a set-up: the opening names it.
    const QStringList f = Split_Kvt_Line(line);
    if (Short_Kvt_Record(f, i + 1)) continue;
    if (Is_Kind(line, 'B')) {
      date = Kvt_Field(f, 5);
    } else {
      list.stations.push_back({Kvt_Field(f, 1), date, i + 1});
      list.last_kind = Kvt_Field(f, 5).startsWith(QLatin1Char('9')) ? QStringLiteral("単回観測") : QStringLiteral("対回観測");
    }
  }
  return list;
}

QStringList Station_Extract(const QStringList& lines, int line_no) {
  QStringList out;
  QString last_b, last_c;
  for (int i = 0; i < lines.size(); ++i) {
    const int n = i + 1;
    const QString& line = lines.at(i);
    if (Is_Kind(line, 'B')) last_b = line;
    if (Is_Kind(line, 'C')) last_c = line;
    if (n < line_no) continue;
    if (n == line_no) {
      out << last_b << last_c << line;
      continue;
    }
    if (Is_Kind(line, 'B') || Is_Kind(line, 'C') || Is_Kind(line, 'D')) break;
    out << line;
  }
  return out;
}

Point_Heights Find_Point_Heights(const QStringList& extract, const QString& name) {
  for (const QString& line : extract) {
    if (!Is_Kind(line, 'D') && !Is_Kind(line, 'F')) continue;
    const QStringList f = Split_Kvt_Line(line);
    if (Kvt_Field(f, 1) != name) continue;
    if (Is_Kind(line, 'D')) {
      const QString ih = Kvt_Field(f, 3);
      return {ih.isEmpty() ? QStringLiteral(" ") : ih, QString()};
    }
    return {QString(), Kvt_Field(f, 3)};
  }
  return {};
}

std::optional<Point_Edit> Parse_Point_Edit(const QString& edit_text) {
  if (edit_text.isEmpty()) return std::nullopt;
  const QStringList f = edit_text.split(Comma);
  return Point_Edit{Parse_Integer(Kvt_Field(f, 0)), Kvt_Field(f, 1), Kvt_Field(f, 2), Height_Text(Kvt_Field(f, 3)),
                    Height_Text(Kvt_Field(f, 4))};
}

Point_Edit_Result Apply_Point_Edit_Lines(const QStringList& extract, const Point_Edit& e, bool is_station) {
  Point_Edit_Result result;
  QStringList lines = extract;
  int k = 0, last_d = -1;
  bool set = false;
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines.at(i);
    if (Is_Kind(line, 'D')) {
      last_d = i;
      QStringList f = Split_Kvt_Line(line);
      if (Kvt_Field(f, 1) == e.old_name && is_station) {
        if (f.size() < 8) {
          ++result.short_records;
        } else {
          f[1] = e.new_name;
          f[3] = e.instrument_height;
          lines[i] = Rebuild(f, 7);
        }
      }
      ++k;
      set = !Kvt_Field(f, 5).startsWith(QLatin1Char('9'));
    } else if (Is_Kind(line, 'F')) {
      ++k;
      QStringList f = Split_Kvt_Line(line);
      if (Kvt_Field(f, 1) == e.old_name && !is_station && (set || k == e.index)) {
        if (f.size() < 12) {
          ++result.short_records;
        } else {
          f[1] = e.new_name;
          f[3] = e.target_height;
          lines[i] = Rebuild(f, 11);
        }
      }
    }
  }
  result.lines = lines.mid(qMax(last_d, 0));
  return result;
}

QStringList Merge_Station_Back(const QStringList& work, int line_no, const QStringList& extract) {
  QStringList out;
  bool skipping = false;
  for (int i = 0; i < work.size(); ++i) {
    const int n = i + 1;
    const QString& line = work.at(i);
    if (n < line_no) {
      out << line;
    } else if (n == line_no) {
      out << extract;
      skipping = true;
    } else {
      if (Is_Kind(line, 'B') || Is_Kind(line, 'C') || Is_Kind(line, 'D')) skipping = false;
      if (!skipping) out << line;
    }
  }
  return out;
}

// ---- Files -------------------------------------------------------------------------------

QString Kvt_Edit_Work_Path() { return Settings_Folder() + QStringLiteral("Dummy.aaa"); }
QString Kvt_Edit_Scratch_Path() { return Settings_Folder() + QStringLiteral("Dummy.bbb"); }
QString Kvt_Edit_Extract_Base() { return Settings_Folder() + QStringLiteral("Dummy"); }
QString Kvt_Edit_Extract_Path() { return Kvt_Edit_Extract_Base() + ObsFileExt; }
QString Kvt_Edit_Book_Base() { return Settings_Folder() + QStringLiteral("Dummy1"); }

std::optional<Kvt_Edit_List> Load_Kvt_Stations() {
  if (!File_Exists(KvtFilePath)) {
    No_File(KvtFilePath);
    return std::nullopt;
  }
  const auto lines = Read_Kvt_Lines(KvtFilePath);
  if (!lines) {
    No_File(KvtFilePath);
    return std::nullopt;
  }
  if (!Copy_File(KvtFilePath, Kvt_Edit_Work_Path())) return std::nullopt;
  // The copy keeps short records as they are; the sketch and the field book
  // leave them out and an edit does not touch them.
  Warn_Short_Records(KvtFilePath, Find_Short_Kvt_Records(*lines), QStringLiteral("項目の足りない行があります。"),
                     QStringLiteral("これらの行は略図に入らず、変更できません。"));
  return List_Kvt_Stations(*lines);
}

bool Make_Station_Extract(int line_no) {
  const auto work = Read_Kvt_Lines(Kvt_Edit_Work_Path());
  if (!work) {
    No_File(Kvt_Edit_Work_Path());
    return false;
  }
  if (!Save_Kvt_Lines(Kvt_Edit_Extract_Path(), Station_Extract(*work, line_no))) {
    Show_Message(Write_Error(Kvt_Edit_Extract_Path()));
    return false;
  }
  // The short records of the station were named when the file was opened.
  return Services().Make_Kansoku_Syubo(Kvt_Edit_Extract_Base(), false);
}

Point_Heights Find_Extract_Point_Heights(const QString& name) {
  const auto extract = Read_Kvt_Lines(Kvt_Edit_Extract_Path());
  return extract ? Find_Point_Heights(*extract, name) : Point_Heights{};
}

bool Apply_Point_Edit(const QString& edit_text, bool is_station, int line_no) {
  const auto edit = Parse_Point_Edit(edit_text);
  if (!edit) return false;
  const auto extract = Read_Kvt_Lines(Kvt_Edit_Extract_Path());
  const auto work = Read_Kvt_Lines(Kvt_Edit_Work_Path());
  if (!extract || !work) {
    No_File(extract ? Kvt_Edit_Work_Path() : Kvt_Edit_Extract_Path());
    return false;
  }
  const Point_Edit_Result result = Apply_Point_Edit_Lines(*extract, *edit, is_station);
  if (result.short_records > 0) {
    Show_Message(QStringLiteral("項目の足りない行があるため変更できません。"));
    return false;
  }
  // The extract and the working copy change together or not at all: the
  // merged copy is made first, then both are replaced.
  const QStringList merged = Merge_Station_Back(*work, line_no, result.lines);
  if (!Save_Kvt_Lines(Kvt_Edit_Scratch_Path(), merged)) {
    Show_Message(Write_Error(Kvt_Edit_Scratch_Path()));
    return false;
  }
  if (!Save_Kvt_Lines(Kvt_Edit_Extract_Path(), result.lines)) {
    Show_Message(Write_Error(Kvt_Edit_Extract_Path()));
    return false;
  }
  if (!Copy_File(Kvt_Edit_Scratch_Path(), Kvt_Edit_Work_Path())) {
    Save_Kvt_Lines(Kvt_Edit_Extract_Path(), *extract);
    return false;
  }
  return true;
}

bool Save_Kvt_Edit(bool announce) {
  if (!File_Exists(Kvt_Edit_Work_Path())) {
    No_File(Kvt_Edit_Work_Path());
    return false;
  }
  if (!Copy_File(Kvt_Edit_Work_Path(), KvtFilePath)) return false;
  if (announce) Show_Message(QStringLiteral("ＫＶＴファイルを更新しました。"));
  return true;
}

void Show_Kvt_Edit_Field_Book() {
  if (!File_Exists(Kvt_Edit_Work_Path())) return;
  const QString copy = Kvt_Edit_Book_Base() + ObsFileExt;
  if (!Copy_File(Kvt_Edit_Work_Path(), copy)) return;
  // The book is made from the copy, whose lines are those of the chosen
  // file: its short records are named under the chosen file's name.
  if (const auto lines = Read_Kvt_Lines(copy))
    Warn_Field_Book_Short_Records(KvtFilePath, Find_Short_Kvt_Records(*lines));
  const Integer kept_mode = WorkMode;
  const QString kept_path = KvtFilePath;
  WorkMode = ModeSyuboPrint;
  KvtFilePath = Kvt_Edit_Book_Base();
  if (Services().Make_Kansoku_Syubo(Kvt_Edit_Book_Base(), false)) Services().Show_frmText();
  WorkMode = kept_mode;
  KvtFilePath = kept_path;
}

void Remove_Kvt_Edit_Work() {
  const QString path = Resolve_Path_No_Case(Kvt_Edit_Work_Path());
  if (File_Exists(path)) QFile::remove(path);
}

}  // namespace brolvex
