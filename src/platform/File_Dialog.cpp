/*
 * Turns the program's filter strings into Qt's name filters and keeps the service that runs
 * dialogs. The pointer to it is never null: setting null brings back the default, which cancels
 * every dialog. The service set is not owned, so it must live as long as it is in use.
 */
#include "platform/File_Dialog.h"

namespace brolvex {
namespace {

class Cancelled_Dialogs final : public File_Dialog_Service {
 public:
  std::optional<QString> Run(const File_Dialog_Request&) override { return std::nullopt; }
};

Cancelled_Dialogs cancelled;
File_Dialog_Service* current = &cancelled;

}  // namespace

void Set_File_Dialog_Service(File_Dialog_Service* service) { current = service ? service : &cancelled; }
File_Dialog_Service& File_Dialogs() { return *current; }

QStringList Qt_Name_Filters(const QString& filter) {
  const QStringList items = filter.split(QLatin1Char('|'));
  QStringList out;
  // Two items make one filter, so in "A|*.a|B" only i = 0 runs and B is dropped.
  for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : items[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString t = p.trimmed();
      if (!t.isEmpty()) patterns << (t == QLatin1String("*.*") ? QStringLiteral("*") : t);
    }
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    const QString group = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    const QString desc = items[i].trimmed();
    if (desc.endsWith(group)) out << desc;
    else if (desc.isEmpty()) out << group;
    else out << desc + QLatin1Char(' ') + group;
  }
  return out;
}

}  // namespace brolvex
