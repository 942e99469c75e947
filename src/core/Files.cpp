#include "core/Files.h"

#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Clock.h"
#include "platform/File_Dialog.h"
#include "platform/Messages.h"

namespace brolvex {

bool Show_File_Dialog(int action, const QString& filter, QString& file_name,
                      const QString& initial_name) {
  if (action != DialogOpen && action != DialogSave) return false;
  File_Dialog_Request r;
  r.action = action;
  r.filter = filter;
  r.name_filters = Qt_Name_Filters(filter);
  r.folder = GenbaFolder;
  r.initial_name = initial_name;
  const auto chosen = File_Dialogs().Run(r);
  if (!chosen || chosen->isEmpty()) return false;
  file_name = *chosen;
  return true;
}

bool Choose_Kvt_File(QString& name, QString& folder) {
  QString path;
  if (!Show_File_Dialog(DialogOpen, QStringLiteral("*.kvt|*.KVT|*.o1k|*.O1K"), path, KvtFileName)) {
    Set_Hourglass(0);
    return false;
  }
  KvtFilePath = path;
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  folder = path.left(slash + 1);
  name = path.mid(slash + 1);
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) {
    ObsFileExt = name.mid(dot);
    name.truncate(dot);
  }
  Pump_Events();
  Set_Hourglass(0);
  return true;
}

QString Ask_Save_File_Name(const QString& what, const QString& extension) {
  if (Ask_Message(what + QStringLiteral("を保存しますか？。"), MsgYesNo) != AnsYes) return {};
  const auto answer = Ask_Input(what + QStringLiteral("のファイル名を入力。"),
                                what + QStringLiteral("ファイル名の入力"), QStringLiteral("1"));
  // Cancel is the user's own choice, as No is: nothing is saved, nothing told.
  if (!answer) return {};
  QString name = *answer;
  // A name of blanks only is as empty as no name: it would leave a file
  // called just by its extension.
  Sanitize_File_Name(name);
  if (name.isEmpty()) {
    Tell_Refusal(QStringLiteral("ファイル名を入力してください。"));
    return {};
  }
  if (name == GenbaName) {
    Tell_Refusal(QStringLiteral("現場名と同じファイル名は使えません。別の名前を入力してください。"));
    return {};
  }
  // An existing file whose name differs only in case is the same file: it is
  // the one overwritten, not joined by a second name.
  const QString path = Resolve_Path_No_Case(GenbaFolder + name + extension);
  if (!File_Exists(path)) return path;
  return Ask_Message(QStringLiteral("上書きしますか？。"), MsgYesNo) == AnsYes ? path : QString();
}

}  // namespace brolvex
