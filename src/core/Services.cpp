/*
 * Keeps the program's one service table and walks its rows. Each row enters itself in the table's
 * list as it is constructed, and both the missing-row report and the mass uninstall run over that
 * list.
 */
#include "core/Services.h"

#include <algorithm>

namespace brolvex {

const char* Subsystem_Folder(Subsystem s) {
  // The order must match Subsystem, which starts at 1: plan is 6 and reads folders[5].
  static const char* const folders[] = {"core", "geodesy", "instruments", "observation", "measurement",
                                        "plan", "obsfiles", "books", "traverse", "setobs", "route",
                                        "sections", "area", "exchange", "plot", "cadio", "terrain"};
  const int i = static_cast<int>(s) - 1;
  return i >= 0 && i < static_cast<int>(std::size(folders)) ? folders[i] : "";
}

Service_Row_Base::Service_Row_Base(Service_Table* table, const char* name, Subsystem supplier)
    : name_(name), supplier_(supplier) {
  // Goes through the passed pointer because Services() would re-enter its own static while that is
  // still being constructed.
  table->rows_.push_back(this);
}

Service_Table& Services() {
  static Service_Table table;
  return table;
}

QStringList Missing_Services(const std::vector<Subsystem>& built) {
  QStringList missing;
  for (const Service_Row_Base* row : Services().Rows()) {
    if (row->Installed()) continue;
    if (!built.empty() && std::find(built.begin(), built.end(), row->Supplier()) == built.end()) continue;
    missing << QStringLiteral("%1 (%2)").arg(QLatin1String(row->Name()),
                                             QLatin1String(Subsystem_Folder(row->Supplier())));
  }
  return missing;
}

void Uninstall_All_Services() {
  for (Service_Row_Base* row : Services().Rows()) row->Uninstall();
}

}  // namespace brolvex
