#include "sections/Level_Stake.h"

#include <cmath>

#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "platform/Cp932.h"

namespace brolvex {

Level_Stake_Result Level_Stake_Values(Double bm, Double bs, Double fs, const QString& planned_height) {
  Level_Stake_Result r;
  r.height = bm + bs - fs;
  if (!Trim_Blanks(planned_height).isEmpty()) r.difference = Parse_Double(planned_height) - r.height;
  return r;
}

void Calc_Level_Stake(Main_Screen& s) {
  const Double bm = Parse_Double(s.Control(u"txtLvBM").Text());
  const Double bs = Parse_Double(s.Control(u"txtLvBs").Text());
  const Double fs = Parse_Double(s.Control(u"TxtLVFs").Text());
  s.Control(u"txtLvBs").Set_Text(Format_Decimals(bs, 3));
  s.Control(u"TxtLVFs").Set_Text(Format_Decimals(fs, 3));
  const Level_Stake_Result r = Level_Stake_Values(bm, bs, fs, s.Control(u"TxtLVH1").Text());
  s.Control(u"TxtLVH2").Set_Text(Format_Decimals(r.height, 3));
  if (r.difference) {
    s.Control(u"TxtLvDh").Set_Text(Format_Decimals(std::abs(*r.difference), 3));
    s.Control(u"LblLv").Set_Text(*r.difference >= 0 ? QStringLiteral("上へ") : QStringLiteral("下へ"));
  } else {
    s.Control(u"TxtLvDh").Set_Text(QString());
    s.Control(u"LblLv").Set_Text(QString());
  }
}

}  // namespace brolvex
