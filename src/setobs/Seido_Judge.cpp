/*
 * Turns a reduced station into verdicts by comparing its differences with the limits held in
 * Tuikai_State. Judge_Station covers the whole station and Judge_First_Set the shorter check; both
 * take the distance limit from Distance_Limit_Of and test with Over. They only build texts and
 * prompt numbers, and Play_Judgement_Prompts sounds them afterwards. SeidoLoaded must be up to
 * date before either is called, because it decides whether marks and prompts are produced.
 */
#include "setobs/Seido_Judge.h"

#include <cstdlib>

#include "core/Main_Screen.h"
#include "setobs/Seido_Table.h"
#include "setobs/Tuikai_Voice.h"

namespace brolvex {
namespace {

// Must pick the same classes as the function of this name in Seido_Table.cpp, which decides which
// distance limit is filled. A class sent to the unfilled one would meet a limit of 0 and never
// fail.
bool Is_Cadastral_Class(Byte c) { return (c >= 1 && c <= 6) || c == ClassSankaku; }
// The limit itself still passes: with a limit of 20, a value of 20 is within and 21 is over.
bool Over(int value, Byte limit) { return limit > 0 && value > limit; }

}  // namespace

Distance_Limit Distance_Limit_Of(const Tuikai_State& s) {
  if (Is_Cadastral_Class(s.SetClass))
    return {s.LimitDistDiff, QStringLiteral("距離較差"), QStringLiteral("距離較差　 ："), 74};
  return {s.LimitDistBetweenSets, QStringLiteral("ｾｯﾄ間較差"), QStringLiteral("ｾｯﾄ間較差 ："), 76};
}

Station_Judgement Judge_Station(const Tuikai_State& s, const Set_Note& note) {
  Station_Judgement j;
  j.kousa_layout = s.LimitHDiff > 0;
  const Distance_Limit dist = Distance_Limit_Of(s);
  j.headings = {QString(), QStringLiteral("結果"), QStringLiteral("点　名"),
                j.kousa_layout ? QStringLiteral("較差") : QStringLiteral("観測差"),
                j.kousa_layout ? QStringLiteral(" ") : QStringLiteral("倍角差"), dist.heading};
  // Each flag gathers one kind of failure over all directions, so its prompts are queued once
  // however many rows fail.
  bool fail_kousa = false, fail_obs = false, fail_double = false, fail_dist = false;
  for (int i = 1; i <= note.DirCount; ++i) {
    Judged_Row row;
    row.name = note.DirName[i].trimmed();
    row.kousa = QString::number(note.DirKousa[i]);
    bool fails = false;
    // The 較差 of one set is signed; its size is what the limit bounds.
    const int kousa = std::abs(note.DirKousa[i]);
    if (j.kousa_layout) {
      if (Over(kousa, s.LimitHDiff)) fails = fail_kousa = true;
    } else {
      row.baikaku = QString::number(note.DirBaikakuSa[i]);
      if (Over(kousa, s.LimitObsDiff)) fails = fail_obs = true;
      if (Over(note.DirBaikakuSa[i], s.LimitDoubleAngle)) fails = fail_double = true;
    }
    if (Over(note.DirKyoriSa[i], dist.limit)) fails = fail_dist = true;
    row.kyori = QString::number(note.DirKyoriSa[i]);
    if (s.SeidoLoaded) row.mark = fails ? QStringLiteral("×") : QStringLiteral("○");
    j.rows.push_back(row);
  }
  const bool fail_koudo = Over(note.KoudoSa, s.LimitIndexDiff);
  j.koudo_text = QString::number(note.KoudoSa) + QStringLiteral("秒");
  // Without a table the rows, headings and seconds are still returned for display, while the
  // verdict, colour and prompts keep their defaults.
  if (!s.SeidoLoaded) return j;
  j.koudo_verdict = QStringLiteral("(%1) ").arg(s.LimitIndexDiff) + (fail_koudo ? QStringLiteral("×") : QStringLiteral("ＯＫ"));
  j.koudo_colour = fail_koudo ? ColorRed : ColorBlue;
  if (fail_kousa) j.prompts.insert(j.prompts.end(), {71, 72});
  if (fail_obs) j.prompts.insert(j.prompts.end(), {80, 72});
  if (fail_double) j.prompts.insert(j.prompts.end(), {79, 72});
  if (fail_dist) j.prompts.insert(j.prompts.end(), {dist.prompt, 72});
  if (fail_koudo) j.prompts.insert(j.prompts.end(), {69, 72});
  if (j.prompts.empty()) {
    j.prompts = {81};
    j.last_prompt = 70;
  }
  return j;
}

First_Set_Check Judge_First_Set(const Tuikai_State& s, const Set_Note& note) {
  First_Set_Check c;
  const Distance_Limit dist = Distance_Limit_Of(s);
  const QString limit = QStringLiteral("(%1)").arg(dist.limit);
  c.dist_text = dist.check_text + limit + QStringLiteral(" 　○  ");
  bool fail_dist = false;
  // The search stops at the first direction over the limit, so the text shows that direction's
  // difference, which need not be the largest.
  for (int i = 1; i <= note.DirCount; ++i)
    if (Over(note.DirKyoriSa[i], dist.limit)) {
      c.dist_text = dist.check_text + limit + QStringLiteral(" 　×  ") + QString::number(note.DirKyoriSa[i]);
      fail_dist = true;
      break;
    }
  const bool fail_koudo = Over(note.KoudoSa, s.LimitIndexDiff);
  const QString index_limit = QStringLiteral("(%1)").arg(s.LimitIndexDiff);
  c.koudo_text = index_limit + (fail_koudo ? QStringLiteral("　 ×  ") : QStringLiteral(" 　○  ")) +
                 QString::number(note.KoudoSa) + QStringLiteral("秒");
  // Both texts built above are replaced here, and the return comes before any prompt is queued.
  if (!s.SeidoLoaded) {
    c.dist_text = c.koudo_text = NoSeidoTableMessage;
    return c;
  }
  if (fail_dist) c.prompts.insert(c.prompts.end(), {dist.prompt, 72});
  if (fail_koudo) c.prompts.insert(c.prompts.end(), {69, 72});
  if (c.prompts.empty()) c.last_prompt = 70;
  return c;
}

void Play_Judgement_Prompts(const std::vector<int>& prompts, int last_prompt) {
  for (int p : prompts) PlayBeep_Note(p, 1);
  if (last_prompt) PlayBeep_Note(last_prompt, 0);
}

}  // namespace brolvex
