/*
 * Keeps a bounded list of distinct station names and finds the memo closest to a place on the
 * plan.
 */
#include "observation/Recent_Names.h"

#include "core/Geometry.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/SiteFiles.h"
#include "core/Sound.h"
#include "core/Plan_Tools.h"

namespace brolvex {

void Add_Kikai_Name(const QString& name) {
  if (name.trimmed().isEmpty()) return;
  for (int i = 1; i <= KikaiNameCount; ++i)
    if (KikaiNames[i].trimmed() == name) return;
  if (KikaiNameCount < MaxKikaiNames) {
    ++KikaiNameCount;
    KikaiNames[KikaiNameCount] = name;
    return;
  }
  // When full, the names move down one slot: the oldest, in slot 1, drops out and the new one goes
  // last.
  for (int i = 1; i < MaxKikaiNames; ++i) KikaiNames[i] = KikaiNames[i + 1];
  KikaiNames[MaxKikaiNames] = name;
}

// kind can be written even when 0 is returned, so only the result tells a hit.
Long Find_Nearest_Memo(Double x, Double y, Byte& kind) {
  const Byte wanted = (PlanTool == ToolVoiceMemoPlay || PlanTool == ToolVoiceMemoDelete) ? 1 : 0;
  Double best = 99999;
  Long index = 0;
  for (Long i = 1; i <= MemoCount && i < Long(MemoName.size()); ++i) {
    if (MemoKind[i] != wanted || MemoName[i].trimmed().isEmpty()) continue;
    const Double d = Calc_Distance(MemoX[i], MemoY[i], x, y);
    if (d < best) {
      best = d;
      index = i;
      kind = MemoKind[i];
    }
  }
  // Before the first draw there is no scale to measure pixels by.
  if (index == 0 || !(ViewScale > 0)) return 0;
  // Dividing by ViewScale gives pixels: at 0.05, a distance of 0.4 is 8 pixels and counts, 0.6 is
  // 12 and does not.
  if (best / ViewScale >= 10) return 0;
  PlayBeep(1);
  return index;
}

}  // namespace brolvex
