/*
 * Answers questions about a model's measurement modes from one constant table whose row number is
 * the model code. Ts_Mode_Set_Of picks the row, and the other functions all go through it, so a
 * code outside the table is handled in one place. The rows hold spans over the constant arrays
 * above them, so nothing is copied until Ts_Mode_Entries builds a list. Indices of modes that
 * measure without a prism count the three angle entries in front, so the order of the arrays and
 * those index lists must be changed together.
 */
#include "core/Ts_Mode_Lists.h"

#include <algorithm>

#include "core/Work_Modes.h"

namespace brolvex {
namespace {

using Texts = const char* const[];

// These three take indices 0 to 2 of CobTSSet, which is why a model's own modes start at 3.
constexpr Texts Angle_Entries = {"H", "HV", "H90"};

constexpr Texts Plain = {"HVS"};
constexpr Texts Sokkia = {"精密", "高速", "連続"};
constexpr Texts Topcon = {"ﾌｧｲﾝ", "ｺｰｽ"};
constexpr Texts Leica = {"HVS", "ﾉﾝﾌﾟﾘ", "ｼｰﾄ", "FAST"};
constexpr Texts Leica_Motor = {"HVS", "ﾉﾝﾌﾟﾘ", "ｼｰﾄ", "FAST", "ｻｰﾁ", "ﾉﾝﾌﾟﾘ+"};
constexpr Texts Gpt800 = {"SET", "ｺｰｽ 1mm", "ｺｰｽ10mm", "ﾌｧｲﾝ1mm"};
constexpr Texts Topcon_Motor = {"ﾌｧｲﾝ", "ｺｰｽ", "N ﾌｧｲﾝ", "N ｺｰｽ", "NLﾌｧｲﾝ", "NL ｺｰｽ", "N ｺｰｽ+"};
// Differs from Topcon_Motor only in the last text, which has no space after the N. The order must
// stay the same, since entry i here stands for entry i + 3 there.
constexpr Texts Topcon_Motor_Popup = {"ﾌｧｲﾝ", "ｺｰｽ", "N ﾌｧｲﾝ", "N ｺｰｽ", "NLﾌｧｲﾝ", "NL ｺｰｽ", "Nｺｰｽ+"};
// The first seven entries match Topcon_Motor, so both can share Np_Topcon_Motor; the two tracking
// entries follow at indices 10 and 11.
constexpr Texts Topcon_Tracking = {"ﾌｧｲﾝ", "ｺｰｽ", "N ﾌｧｲﾝ", "N ｺｰｽ", "NLﾌｧｲﾝ", "NL ｺｰｽ", "N ｺｰｽ+", "追尾開始", "追尾停止"};
constexpr Texts Topcon_Tracking_Popup = {"ﾌｧｲﾝ", "ｺｰｽ",   "N ﾌｧｲﾝ", "N ｺｰｽ", "NLﾌｧｲﾝ",
                                         "NL ｺｰｽ", "Nｺｰｽ+", "追尾開始", "追尾停止"};
constexpr Texts Lts300 = {"精密", "高速"};
constexpr Texts Teore = {"ﾌﾟﾘｽﾞﾑ", "ﾉﾝﾌﾟﾘ", "ｼｰﾄ"};
constexpr Texts Srx = {"精密",        "高速",        "連続",        "ﾉﾝﾌﾟﾘ",     "ｼｰﾄ",       "ﾉﾝﾌﾟﾘ+",    "追尾開始",
                       "追尾測距",    "追尾停止",    "ﾌﾟﾘｽﾞﾑ   0", "ﾌﾟﾘｽﾞﾑ -30", "ﾌﾟﾘｽﾞﾑ -40", "360°   -7", "ｼｰﾄ    S20",
                       "ﾉﾝﾌﾟﾘ",       "ﾌﾟﾘｽﾞﾑ -17", "ﾌﾟﾘｽﾞﾑ +4",  "360°A7P-2", "360°   0"};
// Only the spacing of the last entry differs from Srx; the positions must keep matching.
constexpr Texts Srx_Popup = {"精密",        "高速",        "連続",        "ﾉﾝﾌﾟﾘ",     "ｼｰﾄ",       "ﾉﾝﾌﾟﾘ+",    "追尾開始",
                             "追尾測距",    "追尾停止",    "ﾌﾟﾘｽﾞﾑ   0", "ﾌﾟﾘｽﾞﾑ -30", "ﾌﾟﾘｽﾞﾑ -40", "360°   -7", "ｼｰﾄ    S20",
                             "ﾉﾝﾌﾟﾘ",       "ﾌﾟﾘｽﾞﾑ -17", "ﾌﾟﾘｽﾞﾑ +4",  "360°A7P-2", "360°    0"};
constexpr Texts Nikon_Nonprism = {"ﾌﾟﾘｽﾞﾑ", "ﾉﾝﾌﾟﾘ", "ﾚﾌｼｰﾄ"};

// Indices of CobTSSet that measure without a prism.
constexpr int Np_Leica[] = {4, 5};
// Index 8 is position 5 of Leica_Motor, "ﾉﾝﾌﾟﾘ+", after the three angle entries; 4 and 5 are
// "ﾉﾝﾌﾟﾘ" and "ｼｰﾄ".
constexpr int Np_Leica_Motor[] = {4, 5, 8};
constexpr int Np_Topcon_Motor[] = {5, 6, 7, 8, 9};
// Shared by Teore and Nikon_Nonprism, which both have "ﾉﾝﾌﾟﾘ" as their second mode: 1 + 3 = 4.
constexpr int Np_Fourth[] = {4};
constexpr int Np_Srx[] = {6, 8};
// Used with the same entries as Np_Leica_Motor, but here "ｼｰﾄ" at index 5 does not count as
// prism-free.
constexpr int Np_Tps1200[] = {4, 8};

constexpr std::span<const int> No_Nonprism{};

using L = Ts_Target_List;

// entries, pop-up, angle entries first, targets, F6 pop-up, non-prism, one-man
const Ts_Mode_Set Sets[] = {
    {Sokkia, Sokkia, true, L::None, true, No_Nonprism, false},                           // 0
    {Topcon, Topcon, true, L::None, true, No_Nonprism, false},                           // 1
    {Plain, Plain, true, L::None, false, No_Nonprism, false},                            // 2
    {Leica, Leica, true, L::Leica, true, Np_Leica, false},                               // 3
    {Plain, Plain, true, L::None, false, No_Nonprism, false},                            // 4
    {Plain, Plain, true, L::None, false, No_Nonprism, false},                            // 5
    {Leica_Motor, Leica_Motor, true, L::Leica, true, Np_Leica_Motor, false},             // 6
    {Plain, Plain, true, L::None, false, No_Nonprism, false},                            // 7
    {Plain, Plain, true, L::None, false, No_Nonprism, false},                            // 8
    {Plain, Plain, true, L::None, false, No_Nonprism, false},                            // 9
    {Plain, Plain, true, L::None, false, No_Nonprism, false},                            // 10
    {Plain, Plain, true, L::None, false, No_Nonprism, false},                            // 11
    {Plain, Plain, true, L::None, false, No_Nonprism, false},                            // 12
    {Plain, Plain, true, L::None, false, No_Nonprism, false},                            // 13
    {Sokkia, Sokkia, true, L::None, true, No_Nonprism, false},                           // 14
    {Gpt800, {}, false, L::None, false, No_Nonprism, true},                              // 15
    {Topcon_Motor, Topcon_Motor_Popup, true, L::None, true, Np_Topcon_Motor, false},     // 16
    {Topcon_Tracking, Topcon_Tracking_Popup, true, L::None, true, Np_Topcon_Motor, false},  // 17
    {Plain, Plain, true, L::None, false, No_Nonprism, false},                            // 18
    {Lts300, Lts300, true, L::None, true, No_Nonprism, false},                           // 19
    {Plain, Plain, true, L::None, false, No_Nonprism, false},                            // 20
    {Plain, Plain, true, L::None, false, No_Nonprism, false},                            // 21
    {Teore, Teore, true, L::None, true, Np_Fourth, false},                               // 22
    {Plain, Plain, true, L::None, false, No_Nonprism, false},                            // 23
    {Sokkia, Sokkia, true, L::None, true, No_Nonprism, false},                           // 24
    {Srx, Srx_Popup, true, L::None, true, Np_Srx, false},                                // 25
    {Nikon_Nonprism, Nikon_Nonprism, true, L::None, true, Np_Fourth, false},             // 26
    {Leica_Motor, Leica_Motor, true, L::Tps1200, true, Np_Tps1200, false},               // 27
};
// Checks the number of rows, not their order: a row put in the middle would shift the code of each
// later model.
static_assert(std::size(Sets) == 28);
// A code outside the list (a damaged settings file) offers the plain list.
const Ts_Mode_Set Outside{Plain, Plain, true, L::None, false, No_Nonprism, false};

void Append(QStringList& out, std::span<const char* const> texts) {
  for (const char* t : texts) out << QString::fromUtf8(t);
}

// Prism and target names come from files: no CR, LF or comma may reach an
// instrument command through them.
QStringList Clean_Targets(const QStringList& targets) {
  QStringList out;
  // Taken by value because the removals edit the string; the caller's list stays as it was. A name
  // "A,1" comes out as "A1".
  for (QString t : targets) {
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    t.remove(QLatin1Char(','));
    out << t;
  }
  return out;
}

}  // namespace

// The reference points to a constant with static lifetime, so callers may keep it. Negative codes
// and codes from 28 up get the plain row.
const Ts_Mode_Set& Ts_Mode_Set_Of(int model) {
  return model >= 0 && model < int(std::size(Sets)) ? Sets[model] : Outside;
}

// For model 3 the full list is "H", "HV", "H90", four modes at 3 to 6, then the targets from 7.
// Its pop-up has the modes at 0 to 3 and the targets from 4, so the offset of 3 holds for targets
// too. Targets passed for a model without a target list are ignored.
QStringList Ts_Mode_Entries(int model, bool popup, const QStringList& targets) {
  const Ts_Mode_Set& set = Ts_Mode_Set_Of(model);
  QStringList e;
  // Leaves before the targets are added, so an empty pop-up stays entirely empty.
  if (popup && set.popup.empty()) return e;
  if (!popup && set.angle_entries) Append(e, Angle_Entries);
  Append(e, popup ? set.popup : set.entries);
  if (set.targets != Ts_Target_List::None) e += Clean_Targets(targets);
  return e;
}

// In the one-man list, which has no angle entries, index 3 is its fourth mode, "ﾌｧｲﾝ1mm".
// Elsewhere 3 is the model's first own mode and 1 is "HV", chosen for work modes with the
// stake-out trait.
int Ts_Mode_Default_Index(int model, Integer work_mode) {
  if (Ts_Mode_Set_Of(model).one_man) return 3;
  return Work_Mode_Traits(work_mode).Has(Mode_Trait::Stakeout) ? 1 : 3;
}

// The index counts as in CobTSSet; a pop-up index needs 3 added first. For model 6, index 8 gives
// true and 7 gives false, and -1 for no choice gives false.
bool Is_Nonprism_Entry(int model, int index) {
  const std::span<const int> np = Ts_Mode_Set_Of(model).nonprism;
  return std::find(np.begin(), np.end(), index) != np.end();
}

}  // namespace brolvex
