// The traits of the work-mode table that the link, the measuring flow and the
// screen ask instead of spelling out sets of modes, and the handler records.
#include <gtest/gtest.h>

#include <QList>
#include <cstring>

#include "core/State.h"
#include "core/Work_Mode_Handler.h"
#include "core/Work_Modes.h"

namespace brolvex {
namespace {

QList<int> Modes_With(unsigned trait) {
  QList<int> modes;
  for (const Work_Mode_Row& row : Work_Mode_Table())
    if (row.Has(trait)) modes << row.mode;
  return modes;
}

TEST(Work_Mode_Traits, EachTraitHoldsItsModes) {
  namespace T = Mode_Trait;
  const std::pair<unsigned, QList<int>> cases[] = {
      {T::Field, {1, 2, 61}},
      {T::Stakeout, {2, 61}},
      {T::Tracking, {1, 2, 9, 10, 42, 61, 62}},
      {T::Measuring, {1, 2, 42, 61, 62}},
      {T::Measure_Key, {1, 2, 42, 61}},
      {T::Traverse, {43, 44, 45, 46, 47, 65}},
      {T::Bulk, {43, 44, 45, 46, 47, 65, 66}},
      {T::Memo, {1, 2, 12, 25, 31, 32, 43, 44, 45, 46, 47, 61, 65}},
      {T::Book_Shots, {1, 42}},
      {T::Point_Display, {1}},
  };
  for (const auto& [trait, modes] : cases) EXPECT_EQ(Modes_With(trait), modes) << trait;
}

QList<int> Modes_Where(bool Work_Mode_Row::*flag) {
  QList<int> modes;
  for (const Work_Mode_Row& row : Work_Mode_Table())
    if (row.*flag) modes << row.mode;
  return modes;
}

// The list's "―" rows are the separators the entry refuses (64 is kept for
// the set-observation key, which opens its form with it); a separator has no
// keys and no traits.
TEST(Work_Mode_Traits, EachFlagHoldsItsModes) {
  const std::pair<bool Work_Mode_Row::*, QList<int>> cases[] = {
      {&Work_Mode_Row::separator, {4, 11, 14, 19, 24, 27, 30, 33, 36, 38, 41, 48, 51, 55, 57}},
      {&Work_Mode_Row::clears_grid_on_leave, {13, 20, 21, 22, 23, 42, 43, 44, 45, 46, 47, 56, 58, 65}},
      {&Work_Mode_Row::instrument_mode, {1, 2, 3, 9, 10, 61, 62}},
      {&Work_Mode_Row::continue_offer, {1, 2, 61}},
  };
  for (const auto& [flag, modes] : cases) EXPECT_EQ(Modes_Where(flag), modes);
  for (const Work_Mode_Row& row : Work_Mode_Table()) {
    SCOPED_TRACE(row.mode);
    EXPECT_EQ(row.separator, std::strcmp(row.list_text, "―") == 0 && row.mode != 64);
    if (!row.separator) continue;
    EXPECT_EQ(row.f5, nullptr);
    EXPECT_EQ(row.traits, 0u);
  }
}

TEST(Work_Mode_Traits, ReadingsGoToTheInstrumentOfTheMode) {
  const std::pair<int, Mode_Receive> cases[] = {
      {1, Mode_Receive::Ts},   {2, Mode_Receive::Ts},     {9, Mode_Receive::Ts},   {37, Mode_Receive::Ts},
      {42, Mode_Receive::Ts},  {62, Mode_Receive::Ts},    {3, Mode_Receive::Level}, {21, Mode_Receive::None},
      {22, Mode_Receive::None}, {31, Mode_Receive::Gps},  {25, Mode_Receive::Gps}, {0, Mode_Receive::Gps},
      {67, Mode_Receive::Gps},
  };
  for (auto [mode, route] : cases) EXPECT_EQ(Work_Mode_Traits(mode).receive, route) << mode;
  WorkMode = ModeBatter;
  EXPECT_TRUE(Current_Work_Mode().Has(Mode_Trait::Field | Mode_Trait::Stakeout));
  WorkMode = ModeRadial;
  EXPECT_FALSE(Current_Work_Mode().Has(Mode_Trait::Field | Mode_Trait::Stakeout));
}

TEST(Work_Mode_Handlers, MissingOnlyForModesOfTheBuiltOwners) {
  Uninstall_All_Work_Mode_Handlers();
  const QStringList geodesy = Missing_Work_Mode_Handlers({Subsystem::geodesy});
  EXPECT_TRUE(geodesy.contains(QStringLiteral("5 (geodesy)")));
  EXPECT_FALSE(geodesy.contains(QStringLiteral("1 (measurement)")));
  EXPECT_TRUE(Missing_Work_Mode_Handlers({Subsystem::core}).isEmpty());   // separators need none

  constexpr Work_Mode_Handler record = {};
  Install_Work_Mode_Handler(ModeExtensionOffset, &record);
  EXPECT_FALSE(Missing_Work_Mode_Handlers({Subsystem::geodesy}).contains(QStringLiteral("5 (geodesy)")));
  WorkMode = ModeExtensionOffset;
  EXPECT_EQ(&Current_Mode_Handler(), &record);
  WorkMode = ModeIntersection;   // none installed: a record of null routines
  EXPECT_EQ(Current_Mode_Handler().plan_overlay, nullptr);
  Install_Work_Mode_Handler(0, &record);   // outside the table: ignored
  EXPECT_EQ(Work_Mode_Handler_Of(0), nullptr);
  Uninstall_All_Work_Mode_Handlers();
  WorkMode = ModeRadial;
}

// A higher subsystem's routines join the family's record: its own slots win,
// the family's others stay, a reinstalled record keeps them, and an addition
// alone does not stand in for the family's missing record.
TEST(Work_Mode_Handlers, AddedSlotsJoinTheFamilyRecord) {
  Uninstall_All_Work_Mode_Handlers();
  constexpr Work_Mode_Handler family = {.plan_overlay = [](Main_Screen&) {}, .f6 = [](Main_Screen&, Integer) {}};
  constexpr Work_Mode_Handler reinstalled = {.plan_overlay = [](Main_Screen&) {}};
  constexpr Work_Mode_Handler added = {.f5 = [](Main_Screen&) { return false; },
                                       .f6 = [](Main_Screen&, Integer) {}};
  Add_Work_Mode_Slots(ModeHelmert, &added);
  EXPECT_TRUE(Missing_Work_Mode_Handlers({Subsystem::geodesy}).contains(QStringLiteral("56 (geodesy)")));
  Install_Work_Mode_Handler(ModeHelmert, &family);
  const Work_Mode_Handler* h = Work_Mode_Handler_Of(ModeHelmert);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->f5, added.f5);
  EXPECT_EQ(h->f7, nullptr);
  EXPECT_EQ(h->plan_overlay, family.plan_overlay);
  EXPECT_EQ(h->f6, added.f6);
  Install_Work_Mode_Handler(ModeHelmert, &reinstalled);
  EXPECT_EQ(Work_Mode_Handler_Of(ModeHelmert)->plan_overlay, reinstalled.plan_overlay);
  EXPECT_EQ(Work_Mode_Handler_Of(ModeHelmert)->f6, added.f6);
  Add_Work_Mode_Slots(ModeHelmert, nullptr);
  EXPECT_EQ(Work_Mode_Handler_Of(ModeHelmert), &reinstalled);
  Uninstall_All_Work_Mode_Handlers();
  EXPECT_EQ(Work_Mode_Handler_Of(ModeHelmert), nullptr);
}

// Every slot of an addition reaches the joined record: a slot the join
// forgets stays null there. The addition's bytes are a pattern, so a slot
// added later is covered without naming it.
TEST(Work_Mode_Handlers, EverySlotOfAnAdditionIsJoined) {
  Uninstall_All_Work_Mode_Handlers();
  static Work_Mode_Handler every;
  std::memset(static_cast<void*>(&every), 0x5A, sizeof every);
  constexpr Work_Mode_Handler family = {};
  Install_Work_Mode_Handler(ModeHelmert, &family);
  Add_Work_Mode_Slots(ModeHelmert, &every);
  const Work_Mode_Handler* joined = Work_Mode_Handler_Of(ModeHelmert);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(std::memcmp(static_cast<const void*>(joined), static_cast<const void*>(&every), sizeof every), 0);
  Uninstall_All_Work_Mode_Handlers();
}

}  // namespace
}  // namespace brolvex
