/*
 * Works out the staff height from benchmark, backsight and foresight, and the gap from there to a
 * planned height. Readings from a digital level enter the same boxes through Set_Level_Reading,
 * which then acts as if Enter had been pressed in them. LvNextReading is shared state that says
 * which box the next reading belongs to.
 */
#include "sections/Level_Stake.h"

#include <cmath>

#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "instruments/Link_State.h"
#include "observation/Observation_State.h"
#include "platform/Cp932.h"
#include "sections/Level_Replies.h"

namespace brolvex {

Level_Stake_Result Level_Stake_Values(Double bm, Double bs, Double fs, const QString& planned_height) {
  Level_Stake_Result r;
  // BM 10.000, BS 1.500 and FS 1.200 give 10.300; a planned 10.500 then leaves a difference of
  // +0.200, shown as "上へ".
  r.height = bm + bs - fs;
  if (!Trim_Blanks(planned_height).isEmpty()) r.difference = Parse_Double(planned_height) - r.height;
  return r;
}

void Calc_Level_Stake(Main_Screen& s) {
  const Double bm = Parse_Double(s.Control(u"txtLvBM").Text());
  const Double bs = Parse_Double(s.Control(u"txtLvBs").Text());
  const Double fs = Parse_Double(s.Control(u"TxtLVFs").Text());
  // The values were parsed before this, so the result uses the digits as typed; a later run reads
  // the rounded text.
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

void Set_Level_Reading(Main_Screen& s, const QByteArray& text) {
  TsRequestState = 0;
  Host_Level_Port port(s);
  Double distance = 0, reading = 0;
  // A result of 0 leaves the boxes, the buttons and LvNextReading alone, though TsRequestState is
  // already cleared.
  if (Parse_Level_Reply(port, text, distance, reading) == 0) return;
  s.CmdLvBs().Set_Enabled(true);
  s.CmdLvFs().Set_Enabled(true);
  const auto enter = [&s](const char16_t* box, int field, const QString& value) {
    s.Control(box).Set_Text(value);
    s.Process_Field_Enter(field);
    s.Focus_Next_Field(field);
  };
  if (LvNextReading == 1) {
    enter(u"txtLvBs", 13, Format_Decimals(reading, 3));
    // Set after the Enter handling, which therefore still runs with the value 1.
    LvNextReading = 2;
  } else if (LvNextReading == 2) {
    enter(u"TxtLVFs", 14, Format_Decimals(reading, 3));
  }
  s.LblMax().Set_Visible(false);
}

}  // namespace brolvex
