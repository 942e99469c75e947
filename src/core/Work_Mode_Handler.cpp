#include "core/Work_Mode_Handler.h"

#include <algorithm>
#include <array>

#include "core/State.h"
#include "core/Work_Modes.h"

namespace brolvex {
namespace {

std::array<const Work_Mode_Handler*, WorkModeCount + 1>& Handlers() {
  static std::array<const Work_Mode_Handler*, WorkModeCount + 1> handlers{};
  return handlers;
}

constexpr Work_Mode_Handler No_Handler{};

}  // namespace

void Install_Work_Mode_Handler(Integer mode, const Work_Mode_Handler* handler) {
  if (mode >= 1 && mode <= WorkModeCount) Handlers()[mode] = handler;
}

const Work_Mode_Handler* Work_Mode_Handler_Of(Integer mode) {
  return mode >= 1 && mode <= WorkModeCount ? Handlers()[mode] : nullptr;
}

const Work_Mode_Handler& Current_Mode_Handler() {
  const Work_Mode_Handler* h = Work_Mode_Handler_Of(WorkMode);
  return h ? *h : No_Handler;
}

QStringList Missing_Work_Mode_Handlers(const std::vector<Subsystem>& built) {
  QStringList missing;
  for (const Work_Mode_Row& row : Work_Mode_Table()) {
    if (row.owner == Subsystem::core || Work_Mode_Handler_Of(row.mode)) continue;
    if (std::find(built.begin(), built.end(), row.owner) == built.end()) continue;
    missing << QStringLiteral("%1 (%2)").arg(row.mode).arg(QLatin1String(Subsystem_Folder(row.owner)));
  }
  return missing;
}

void Uninstall_All_Work_Mode_Handlers() { Handlers().fill(nullptr); }

}  // namespace brolvex
