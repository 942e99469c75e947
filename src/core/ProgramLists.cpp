#include "core/ProgramLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cmath>

#include "core/Numbers.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"

namespace brolvex {
namespace {

// GRS80, the datum whenever the list gives none.
constexpr Double Grs80A = 6378137.0;
constexpr Double Grs80InvF = 298.257222101;

struct Folder_Choice {
  QString app_folder;  // the AppFolder the choice was made for
  QString folder;
  bool made = false;
};
Folder_Choice choice;

QString With_Slash(QString folder) {
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

// Copies `name` from one folder to the other unless the target already holds
// a file of that name (in any case). The copy is saved whole or not at all,
// so that a full disk leaves no cut file for the next start to keep; false
// when it could not be made, with the words why in `why` when the copy
// could not be read (a FIFO, a device or a file too large in its place).
bool Seed_File(const QString& from_folder, const QString& to_folder, const QString& name, QString* why) {
  const QString source = Find_File_No_Case(from_folder, name);
  // Anything else in the file's place, a folder too, is read and so refused in words.
  if (source.isEmpty()) return true;
  if (!Find_File_No_Case(to_folder, name).isEmpty()) return true;
  const std::optional<QByteArray> bytes = Read_Outside_File(source, Read_Kind::Settings, why);
  return bytes && Save_File_Atomic(to_folder + QFileInfo(source).fileName(), *bytes);
}

// Fills the user folder; the files that could not be copied are named to the
// user, below the folder they were to go into.
void Seed_User_Folder(const QString& app_folder, const QString& user_folder) {
  QStringList failed;
  const auto seed = [&](const QString& from, const QString& to, const QString& name, const QString& shown) {
    QString why;
    if (!Seed_File(from, to, name, &why)) failed << (why.isEmpty() ? shown : shown + QStringLiteral("：") + why);
  };
  for (const QString& name : Settings_Folder_Files) seed(app_folder, user_folder, name, name);
  for (const QString& folder : Settings_Folder_Folders) {
    const QString source = Find_File_No_Case(app_folder, folder);
    if (source.isEmpty() || !QFileInfo(source).isDir()) continue;
    const QString target = With_Slash(Resolve_Path_No_Case(user_folder + folder));
    QDir().mkpath(target);
    for (const QString& f : QDir(source).entryList(QDir::Files | QDir::System))
      seed(With_Slash(source), target, f, folder + QLatin1Char('/') + f);
  }
  if (!failed.isEmpty())
    Show_Message(User_Folder_Copy_Failed_Message + user_folder + QLatin1Char('\n') + failed.join(QLatin1Char('\n')));
}

bool Same_Folder(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// The lines of a settings-folder file; nothing when it does not exist.
std::optional<QStringList> Read_Settings_Lines(const QString& name) {
  const QString path = Settings_File(name);
  if (!File_Exists(path)) return std::nullopt;
  return Read_Cp932_Lines(path);
}

// The lines that hold a comma, split at every comma.
std::vector<QStringList> Comma_Records(const QStringList& lines) {
  std::vector<QStringList> records;
  for (const QString& l : lines)
    if (l.contains(QLatin1Char(','))) records.push_back(l.split(QLatin1Char(',')));
  return records;
}

}  // namespace

// ---- Where the settings live -------------------------------------------------

bool Is_Folder_Writable(const QString& folder) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
  QTemporaryFile probe(With_Slash(folder) + QStringLiteral("write-test-XXXXXX"));
  return probe.open();
}

QString Choose_Settings_Folder(const QString& app_folder, bool app_writable, const QString& user_folder) {
  if (app_writable || user_folder.isEmpty()) return app_folder;
  if (!QDir().mkpath(user_folder) || !Is_Folder_Writable(user_folder)) return app_folder;
  Seed_User_Folder(app_folder, user_folder);
  return user_folder;
}

QString Settings_Folder() {
  // No program folder yet: names stay relative, as AppFolder + name would.
  if (AppFolder.isEmpty()) return {};
  if (!choice.made || choice.app_folder != AppFolder) {
    const QString user =
        With_Slash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    choice.folder = Choose_Settings_Folder(AppFolder, Is_Folder_Writable(AppFolder), user);
    choice.app_folder = AppFolder;
    choice.made = true;
  }
  return choice.folder;
}

void Reset_Settings_Folder() { choice = {}; }

QString Default_Data_Folder() {
  // The settings went to the user's folder: the program folder is not writable.
  if (AppFolder.isEmpty() || Settings_Folder() == AppFolder) return AppFolder;
  const QString home = With_Slash(QDir::homePath()) + QStringLiteral("BrolvexPC/");
  if (!QDir().mkpath(home) || !Is_Folder_Writable(home)) return AppFolder;
  return home;
}

QString Data_Folder_Or_Default(const QString& stored) {
  if (stored.isEmpty()) return Default_Data_Folder();
  if (!AppFolder.isEmpty() && Settings_Folder() != AppFolder && Same_Folder(stored, AppFolder))
    return Default_Data_Folder();
  return stored;
}

void Sweep_Program_Folders() {
  Sweep_Temporary_Files(AppFolder);
  const QString settings = Settings_Folder();
  if (settings != AppFolder) Sweep_Temporary_Files(settings);
}

QString Settings_File(const QString& name) { return Resolve_Path_No_Case(Settings_Folder() + name); }

// ---- Datum list ----------------------------------------------------------------

std::optional<QStringList> Read_Datum_Names() {
  const auto lines = Read_Settings_Lines(QStringLiteral("Datum.qvn"));
  if (!lines) return std::nullopt;
  QStringList names;
  for (const QStringList& r : Comma_Records(*lines)) names.append(r.at(0));
  return names;
}

void Load_Datum(Integer n) {
  DatumA = Grs80A;
  DatumInvF = Grs80InvF;
  DatumExtra1 = DatumExtra2 = DatumExtra3 = 0;
  const auto lines = Read_Settings_Lines(QStringLiteral("Datum.qvn"));
  if (!lines || n < 1) return;
  const std::vector<QStringList> records = Comma_Records(*lines);
  if (static_cast<size_t>(n) > records.size()) return;

  const QStringList& f = records[n - 1];
  // A missing field leaves the value set so far.
  Double a = DatumA, inv_f = DatumInvF;
  Double extra[3] = {0, 0, 0};
  if (f.size() > 2) a = Parse_Double(f.at(2));
  if (f.size() > 3) inv_f = Parse_Double(f.at(3));
  for (int i = 0; i < 3; ++i)
    if (f.size() > 4 + i) extra[i] = Parse_Double(f.at(4 + i));

  // Every conversion needs a > 0 and a flattening below 1.
  if (!(std::isfinite(a) && a > 0 && std::isfinite(inv_f) && inv_f > 1)) {
    Show_Message(QStringLiteral("データム「%1」の楕円体の値が正しくありません。\r\nGRS80 を使用します。")
                     .arg(f.at(0)));
    return;
  }
  DatumName = f.at(0);
  DatumA = a;
  DatumInvF = inv_f;
  DatumExtra1 = extra[0];
  DatumExtra2 = extra[1];
  DatumExtra3 = extra[2];
}

// ---- Instrument request timing -------------------------------------------------

void Load_Ts_Timing(Integer& interval, Integer& repeats) {
  interval = 300;
  repeats = 10;
  const auto lines = Read_Settings_Lines(QStringLiteral("TsPara.qvn"));
  if (!lines) return;
  if (lines->size() > 0) interval = Parse_Integer(lines->at(0));
  if (lines->size() > 1) repeats = Parse_Integer(lines->at(1));
  if (interval <= 0) interval = 300;
  if (repeats < 1) repeats = 1;
}

// ---- User paper sizes ------------------------------------------------------------

std::optional<QStringList> Read_Paper_Names() {
  const auto lines = Read_Settings_Lines(QStringLiteral("Youshi.txt"));
  if (!lines) return std::nullopt;
  QStringList names;
  const std::vector<QStringList> records = Comma_Records(*lines);
  for (size_t i = 0; i < records.size(); i += 2) names.append(records[i].at(0));
  return names;
}

bool Load_Paper_Sizes(Integer n, Single& paper_height, Single& paper_width) {
  const auto lines = Read_Settings_Lines(QStringLiteral("Youshi.txt"));
  if (!lines || n < 1) return false;
  const std::vector<QStringList> records = Comma_Records(*lines);
  if (static_cast<size_t>(n) > records.size()) return false;
  const QStringList& f = records[n - 1];
  if (f.size() > 1)
    if (const auto h = Parse_Single(f.at(1))) paper_height = *h;
  if (f.size() > 2)
    if (const auto w = Parse_Single(f.at(2))) paper_width = *w;
  return true;
}

// ---- Phrase lists ----------------------------------------------------------------

std::optional<QStringList> Read_List_File(const QString& file_name) { return Read_Settings_Lines(file_name); }

QStringList Read_Level_Memo(bool& found) {
  QStringList items{QString()};
  const auto lines = Read_Settings_Lines(QStringLiteral("LevelMemo.txt"));
  found = lines.has_value();
  if (lines)
    for (const QString& l : *lines)
      if (!l.isEmpty()) items.append(l);
  return items;
}

}  // namespace brolvex
