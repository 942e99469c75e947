/*
 * Keeps, for each work mode, the record its family installed, the records added on top and the
 * merged copy of both, in one table reached through Entries(). Installing or adding rebuilds the
 * merged copy; a lookup hands out the bare record while nothing has been added and the merged copy
 * otherwise. Modes count from 1, so the array has one slot more than there are modes and slot 0 is
 * never filled.
 */
#include "core/Work_Mode_Handler.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/State.h"
#include "core/Work_Modes.h"

namespace brolvex {
namespace {

// A mode's record as its family installed it, the routines higher
// subsystems added, and the two joined, which the screen calls.
struct Mode_Entry {
  const Work_Mode_Handler* record = nullptr;
  std::vector<const Work_Mode_Handler*> added;   // in the order added
  Work_Mode_Handler joined;
};

std::array<Mode_Entry, WorkModeCount + 1>& Entries() {
  static std::array<Mode_Entry, WorkModeCount + 1> entries{};
  return entries;
}

template <class Slot>
void Take(Slot& into, Slot from) {
  if (from) into = from;
}

void Join(Mode_Entry& e) {
  // Starts again from the bare record, so a routine whose addition was removed does not linger. A
  // slot newly added to Work_Mode_Handler needs its own Take below, or additions would lose it
  // without a word.
  e.joined = e.record ? *e.record : Work_Mode_Handler{};
  for (const Work_Mode_Handler* a : e.added) {
    Take(e.joined.calc, a->calc);
    Take(e.joined.plan_overlay, a->plan_overlay);
    Take(e.joined.layout, a->layout);
    Take(e.joined.enter, a->enter);
    Take(e.joined.f5, a->f5);
    Take(e.joined.f7, a->f7);
    Take(e.joined.f6, a->f6);
    Take(e.joined.text_print, a->text_print);
    Take(e.joined.f9, a->f9);
    Take(e.joined.f11, a->f11);
    Take(e.joined.check_trv, a->check_trv);
    Take(e.joined.chk_kakuti, a->chk_kakuti);
    Take(e.joined.grid_mouse_up, a->grid_mouse_up);
    Take(e.joined.grid_leave_cell, a->grid_leave_cell);
    Take(e.joined.tracking_reading, a->tracking_reading);
    Take(e.joined.distance_reading, a->distance_reading);
    Take(e.joined.asked_reading, a->asked_reading);
    Take(e.joined.reading_fields, a->reading_fields);
    Take(e.joined.forget_reading, a->forget_reading);
    Take(e.joined.tracking_fields, a->tracking_fields);
    Take(e.joined.fix_fields, a->fix_fields);
    Take(e.joined.setup_missing, a->setup_missing);
  }
}

constexpr Work_Mode_Handler No_Handler{};

}  // namespace

const char16_t* const* Reading_Fields_Of(const Work_Mode_Handler& mode, Asked_Request request) {
  for (const Request_Fields* row = mode.reading_fields; row && row->fields; ++row)
    if (row->request == request) return row->fields;
  return nullptr;
}

void Install_Work_Mode_Handler(Integer mode, const Work_Mode_Handler* handler) {
  if (mode < 1 || mode > WorkModeCount) return;
  // Only the pointer is kept, so the record must outlive its entry; the examples use constants for
  // that reason.
  Entries()[mode].record = handler;
  Join(Entries()[mode]);
}

void Add_Work_Mode_Slots(Integer mode, const Work_Mode_Handler* extra) {
  if (mode < 1 || mode > WorkModeCount) return;
  Mode_Entry& e = Entries()[mode];
  if (!extra) e.added.clear();
  else if (std::find(e.added.begin(), e.added.end(), extra) == e.added.end()) e.added.push_back(extra);
  Join(e);
}

const Work_Mode_Handler* Work_Mode_Handler_Of(Integer mode) {
  if (mode < 1 || mode > WorkModeCount) return nullptr;
  const Mode_Entry& e = Entries()[mode];
  // The address of the merged copy stays the same through later additions, but its contents change
  // with them.
  return e.added.empty() ? e.record : &e.joined;
}

const Work_Mode_Handler& Current_Mode_Handler() {
  const Work_Mode_Handler* h = Work_Mode_Handler_Of(WorkMode);
  return h ? *h : No_Handler;
}

QStringList Missing_Work_Mode_Handlers(const std::vector<Subsystem>& built) {
  QStringList missing;
  for (const Work_Mode_Row& row : Work_Mode_Table()) {
    // Looks at the record itself, not at Work_Mode_Handler_Of: a mode that has additions but no
    // record of its own still counts as missing.
    if (row.owner == Subsystem::core || Entries()[row.mode].record) continue;
    if (std::find(built.begin(), built.end(), row.owner) == built.end()) continue;
    missing << QStringLiteral("%1 (%2)").arg(row.mode).arg(QLatin1String(Subsystem_Folder(row.owner)));
  }
  return missing;
}

void Uninstall_All_Work_Mode_Handlers() { Entries().fill(Mode_Entry{}); }

}  // namespace brolvex
