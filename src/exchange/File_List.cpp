/*
 * Builds the rows of a folder browser from the folder shown and the name picked in it. List_Folder
 * first settles which folder the name leads to, then lists its subfolders and its files of one
 * extension, padding names so that the marks line up. It keeps no state: the caller passes the
 * view's folder back as `current`.
 */
#include "exchange/File_List.h"

#include <QDir>

#include "core/Text.h"
#include "platform/Cp932.h"

namespace brolvex {
namespace {

const QString FolderMark = QStringLiteral("<ﾌｫﾙﾀﾞ>");
const QString FileMark = QStringLiteral("ﾌｧｲﾙ");

// Width in CP932 bytes, where a full-width character counts two and a half-width kana one.
int Columns(const QString& text) { return int(To_Cp932(text).size()); }

// The name right-aligned in `columns`; a wider name (or an empty one) cut or
// padded to `columns` characters.
QString Column_Text(const QString& name, int columns) {
  // "ABC" in 22 columns gets 19 spaces before it.
  const int width = Columns(name);
  if (name.isEmpty() || width > columns - 1) return name.left(columns).leftJustified(columns, u' ');
  return QString(columns - width, u' ') + name;
}

QString Parent_Of(const QString& folder) {
  QString f = folder;
  if (f.endsWith(u'/') && f.size() > 1) f.chop(1);
  // "/data/site/" loses its closing slash, then is cut after the one before "site", giving
  // "/data/"; "/data/" itself gives "/".
  const qsizetype cut = f.lastIndexOf(u'/');
  return cut <= 0 ? QStringLiteral("/") : f.left(cut + 1);
}

}  // namespace

QString Format_File_List_Entry(const QString& name, bool folder) {
  return folder ? Column_Text(name, 22) + FolderMark : Column_Text(name, 23) + FileMark;
}

File_List_View List_Folder(const QString& current, const QString& name, const QString& ext,
                           const QString& data_folder) {
  const QString n = name.trimmed();
  QString base = current.isEmpty() ? data_folder : current;
  if (base.isEmpty()) base = QStringLiteral("/");
  if (!base.endsWith(u'/')) base += u'/';
  File_List_View view;
  // A single point jumps to the root, not to the current folder.
  if (n == u".") view.folder = QStringLiteral("/");
  else if (n == u"..") view.folder = Parent_Of(base);
  else if (n.isEmpty()) view.folder = base;
  else view.folder = base + n + u'/';
  // A name that leads nowhere keeps the folder shown.
  if (!QDir(view.folder).exists()) view.folder = base;

  // The root has nothing above it, so it gets no dot rows.
  if (view.folder != u"/")
    for (const QString& dots : {QStringLiteral("."), QStringLiteral("..")})
      view.entries.push_back({dots.leftJustified(22, u' ') + FolderMark, dots, true});
  const QDir dir(view.folder);
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    view.entries.push_back({Format_File_List_Entry(sub, true), sub, true});
  // The point in the suffix keeps "sim" from matching a file named "maxsim".
  const QString suffix = QStringLiteral(".") + ext;
  for (const QString& file : dir.entryList(QDir::Files, QDir::Name))
    if (file.endsWith(suffix, Qt::CaseInsensitive))
      view.entries.push_back({Format_File_List_Entry(file, false), file, false});
  return view;
}

}  // namespace brolvex
