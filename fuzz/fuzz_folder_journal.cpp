// The save journal of a folder from elsewhere: the input is the journal of
// a site folder that holds plain files, staged files, a sub-folder, a link
// to a folder outside it, a link to a file outside it and a staged file that
// is such a link. Finishing the save must leave everything outside the site
// folder as it was, whatever the journal names.
#include <cstdlib>

#include "Fuzz_Support.h"
#include "platform/FileSave.h"
#include "support/Linked_Site.h"

using namespace brolvex;

namespace {

QString Root() { return QDir::cleanPath(GenbaFolder + QStringLiteral("../journal")) + QLatin1Char('/'); }
QString Site() { return Root() + QStringLiteral("site/"); }
QString Outside() { return Root() + QStringLiteral("outside/"); }

// The two folders as each run starts.
void Lay_Out() {
  QDir(Root()).removeRecursively();
  QDir().mkpath(Site() + QStringLiteral("sub"));
  QDir().mkpath(Outside() + QStringLiteral("deep"));
  for (const char* name : {"victim", "report.txt", "report.txt.brolvex-new", "o.qvn", "left.brolvex-new",
                           "kept.brolvex-tmp1-1", "deep/d.txt", "deep/d.txt.brolvex-new"})
    fuzz::Write_File(Outside() + QString::fromLatin1(name), name);
  for (const char* name : {"a.qvn", "a.qvn.brolvex-new", "gone.qvn", "Kanri.qvn", "Kanri.qvn.brolvex-new",
                           "sub/b.txt", "sub/b.txt.brolvex-new"})
    fuzz::Write_File(Site() + QString::fromLatin1(name), name);
  QFile::link(Outside(), Site() + QStringLiteral("link"));
  QFile::link(Outside() + QStringLiteral("deep"), Site() + QStringLiteral("sub/deep"));
  QFile::link(Outside() + QStringLiteral("o.qvn"), Site() + QStringLiteral("alias.qvn"));
  QFile::link(Outside() + QStringLiteral("o.qvn"), Site() + QStringLiteral("a2.qvn.brolvex-new"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  Lay_Out();
  const QMap<QString, QByteArray> outside = Folder_Snapshot(Outside());
  fuzz::Write_File(Site() + QLatin1String(FolderSaveJournal), fuzz::Bytes(data, size));
  QStringList refused;
  Finish_Folder_Save(Site(), &refused);
  if (Folder_Snapshot(Outside()) != outside) std::abort();
  const QStringList root = QDir(Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  if (root != QStringList{QStringLiteral("outside"), QStringLiteral("site")}) std::abort();
  return 0;
}
