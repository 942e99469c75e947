// Judging a reduced station against the limits of its class: one row per
// direction marked ○ or ×, the 高度定数差 verdict, and the spoken prompts of
// each kind of failure. A limit of 0 is never exceeded; a class without a
// tolerance table judges nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/Types.h"
#include "setobs/Set_Note.h"
#include "setobs/Tuikai_State.h"

namespace brolvex {

// The distance limit, the grid heading and the first-set text of a class.
// The cadastral classes compare with LimitDistDiff; the others compare
// with LimitDistBetweenSets, in the full judgement and after the first set
// alike (LimitDistInSet is shown with the class, never judged).
struct Distance_Limit {
  Byte limit = 0;
  QString heading, check_text;
  int prompt = 0;  // voice prompt on failure
};
Distance_Limit Distance_Limit_Of(const Tuikai_State& s);

struct Judged_Row {
  QString mark;    // "○", "×", or empty when nothing is judged
  QString name;
  QString kousa, baikaku, kyori;
};

struct Station_Judgement {
  bool kousa_layout = false;          // LimitHDiff > 0
  QStringList headings;               // columns 0 to 5
  std::vector<Judged_Row> rows;       // one per direction
  QString koudo_text;                 // Label23: "10秒"
  QString koudo_verdict;              // Label10: "(30) ＯＫ" or "(30) ×"
  Long koudo_colour = 0;              // blue or red
  std::vector<int> prompts;           // waiting prompts in order, then `last_prompt`
  int last_prompt = 0;                // played without waiting (70), 0 none
};

// The judgement of a reduced station (the full one).
Station_Judgement Judge_Station(const Tuikai_State& s, const Set_Note& note);

// The check after the first set: the 高度定数差 text and the distance text
// of the continue prompt, and the prompts.
struct First_Set_Check {
  QString koudo_text, dist_text;
  std::vector<int> prompts;
  int last_prompt = 0;
};
First_Set_Check Judge_First_Set(const Tuikai_State& s, const Set_Note& note);

// Plays waiting prompts, then the last one without waiting.
void Play_Judgement_Prompts(const std::vector<int>& prompts, int last_prompt);

}  // namespace brolvex
