// A site folder from elsewhere whose sub-folders and files may be links: the
// input lays out the site (each entry absent, plain, a link to a folder
// outside, a link to a file outside, or a link that leads nowhere), then
// names the accesses the program makes there (save, append, remove, make or
// remove a folder, list, read) and runs the site copy, the day log and the
// site delete on it. Everything outside the site folder must stay as it
// was, and nothing may appear beside it.
#include <QDir>
#include <cstdlib>

#include "Fuzz_Support.h"
#include "books/Day_Log.h"
#include "core/Genba.h"
#include "platform/FileSave.h"
#include "support/Linked_Site.h"

using namespace brolvex;

namespace {

// Beside the scratch site folder, taken once: the run points GenbaFolder
// at the site it lays out.
const QString& Root() {
  static const QString root = QDir::cleanPath(GenbaFolder + QStringLiteral("../links")) + QLatin1Char('/');
  return root;
}
QString Site() { return Root() + QStringLiteral("site/"); }

// The entries a layout byte decides, parents before their children; the
// folders first.
const char* const Folders[] = {"memo", "対回", "対回/R1", "横断", "TIN", "体積", "MAPJPEG", "Memo2"};
const char* const Files[] = {"Kanri.qvn", "site.txt",           "Plot.qvn",        "対回/TSKanri.qvn",
                             "対回/R1/ST1.kvt", "memo/a.wav",    "横断/x.odn",      "TIN/TIN3Del.txt",
                             "Memo2/0.bmp", "ST.kvt",             "ST.kvb",          "MAPJPEG/mapinfo.dat"};
// Further names the accesses may take.
const char* const Others[] = {"対回/R1/new.kvt", "memo/sub/x.bmp", "体積/a.csv", "new/deeper/f", "Kanri.QVN",
                              "MEMO/A.WAV", "../outside/victim.txt", "横断"};

QStringList Names() {
  QStringList names;
  for (const auto* list : {&Folders, &Others})
    for (const char* n : *list) names << QString::fromUtf8(n);
  for (const char* n : Files) names << QString::fromUtf8(n);
  return names;
}

// True when no folder on the way to `name` is a link or missing.
bool Plain_Way(const QString& name) {
  QString way = Site();
  const QStringList parts = name.split(QLatin1Char('/'));
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
    way += parts[i];
    const QFileInfo info(way);   // without a closing "/", which would follow a link
    if (info.isSymLink() || !info.isDir()) return false;
    way += QLatin1Char('/');
  }
  return true;
}

// Lays out the site from the first bytes of the input; gives how many it took.
size_t Lay_Out(const Outside_Folder& outside, const uint8_t* data, size_t size) {
  size_t used = 0;
  auto next = [&] { return used < size ? data[used++] % 5 : 0; };
  for (const char* f : Folders) {
    const QString name = QString::fromUtf8(f);
    const int kind = next();
    if (!Plain_Way(name)) continue;
    const QString path = Site() + name;
    if (kind == 1) QDir(Site()).mkdir(name);
    if (kind == 2) outside.Link_Folder(path);
    if (kind == 3) outside.Link_File(path);
    if (kind == 4) outside.Link_Nowhere(path);
  }
  for (const char* f : Files) {
    const QString name = QString::fromUtf8(f);
    const int kind = next();
    if (!Plain_Way(name)) continue;
    const QString path = Site() + name;
    if (kind == 1) fuzz::Write_File(path, "site\r\n");
    if (kind == 2) outside.Link_Folder(path);
    if (kind == 3) outside.Link_File(path);
    if (kind == 4) outside.Link_Nowhere(path);
  }
  return used;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  Root();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const fuzz::Quiet_Seams seams;
  QDir(Root()).removeRecursively();
  QDir().mkpath(Site());
  const Outside_Folder outside(Root() + QStringLiteral("outside/"));
  const QMap<QString, QByteArray> before = outside.Snapshot();
  const size_t used = Lay_Out(outside, data, size);
  if (outside.Snapshot() != before) std::abort();

  const QStringList names = Names();
  const QString kept_site = GenbaFolder, kept_data = DataFolder, kept_name = GenbaName;
  GenbaFolder = Site();
  for (size_t i = used; i + 1 < size; i += 2) {
    const QString name = names[data[i + 1] % names.size()];
    const QString path = data[i] & 0x80 ? Site() + name : name;   // as a full path or below the site
    switch (data[i] % 8) {
      case 0: Site_Save(Site(), path, "saved\r\n"); break;
      case 1: Site_Save_Lines(Site(), path, {QStringLiteral("line")}); break;
      case 2: Site_Append(Site(), path, "appended\r\n"); break;
      case 3: Site_Remove(Site(), path); break;
      case 4: Site_Make_Folder(Site(), path); break;
      case 5: Site_Remove_Folder(Site(), path); break;
      case 6: Site_List(Site(), path); break;
      default: Site_Read(Site(), path, 1 << 16); break;
    }
  }
  // The routines that write, append and remove a whole site's files.
  Write_Day_Log(QStringLiteral("P1"), 1);
  Copy_Folder_Files(Site(), Root() + QStringLiteral("copy"), QString());
  for (const QString& sub : Sub_Folder_Names(Site()))
    Copy_Folder_Files(Site(), Root() + QStringLiteral("copy"), sub);
  DataFolder = Root();
  GenbaName.clear();
  Remove_Genba_Folder(QStringLiteral("site"));
  Take_Refused_Site_Files();
  GenbaFolder = kept_site;
  DataFolder = kept_data;
  GenbaName = kept_name;

  if (outside.Snapshot() != before) std::abort();
  const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
  for (const QString& entry : QDir(Root()).entryList(all))
    if (entry != u"outside" && entry != u"site" && entry != u"copy") std::abort();
  return 0;
}
