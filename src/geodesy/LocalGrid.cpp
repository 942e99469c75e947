// Local grid set-up from two point pairs.
#include "geodesy/LocalGrid.h"

#include <cmath>

#include "core/Geometry.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/State.h"
#include "platform/Messages.h"

namespace brolvex {

Local_Grid_Pairs Site_Local_Grid_Pairs() {
  return {LocalX1, LocalY1, PublicX1, PublicY1, LocalX2, LocalY2, PublicX2, PublicY2};
}

bool Is_Local_Grid_Cleared(const Local_Grid_Pairs& p) { return p == Local_Grid_Pairs{}; }

// Only the lengths are compared, so a shift or turn between the grids adds nothing. A local
// distance of 5.000 and a public one of 5.050 give 0.050, in whichever order they come.
Double Local_Grid_Distance_Gap(const Local_Grid_Pairs& p) {
  const Double dl = std::sqrt((p.local_x1 - p.local_x2) * (p.local_x1 - p.local_x2) +
                              (p.local_y1 - p.local_y2) * (p.local_y1 - p.local_y2));
  const Double dp = std::sqrt((p.public_x1 - p.public_x2) * (p.public_x1 - p.public_x2) +
                              (p.public_y1 - p.public_y2) * (p.public_y1 - p.public_y2));
  return std::fabs(dl - dp);
}

Double Calc_Local_Rotation(const Local_Grid_Pairs& p) {
  Double r = Calc_Direction_Angle(p.public_x1, p.public_y1, p.public_x2, p.public_y2) -
             Calc_Direction_Angle(p.local_x1, p.local_y1, p.local_x2, p.local_y2);
  // Two directions within one turn differ by less than a full turn, so one addition is enough:
  // public 10° less local 350° is -340°, which becomes 20°.
  if (r < 0) r += TwoPi;
  if (r == 0) r = LocalRotationInUse;
  return r;
}

QString Local_Grid_Question(const Local_Grid_Pairs& p) {
  return QStringLiteral("誤差が ") + Format_Decimals(Local_Grid_Distance_Gap(p), 3) +
         QStringLiteral("m あります。\r\n\r\nよろしいですか。");
}

namespace {

void Store_Local_Grid(const Local_Grid_Pairs& p, Double rotation) {
  LocalX1 = p.local_x1;
  LocalY1 = p.local_y1;
  PublicX1 = p.public_x1;
  PublicY1 = p.public_y1;
  LocalX2 = p.local_x2;
  LocalY2 = p.local_y2;
  PublicX2 = p.public_x2;
  PublicY2 = p.public_y2;
  LocalRotation = rotation;
}

}  // namespace

Local_Grid_Answer Apply_Local_Grid(const Local_Grid_Pairs& p) {
  if (Is_Local_Grid_Cleared(p)) {
    // The 0 is stored directly. Calc_Local_Rotation would turn the equal directions of an all-zero
    // set into LocalRotationInUse and leave the grid switched on.
    Store_Local_Grid(p, 0);
    Save_Genba_Kanri_Reported();
    return Local_Grid_Answer::Switched_Off;
  }
  // The question comes before the first write to the site's variables, so a No has nothing to
  // undo.
  if (Ask_Message(Local_Grid_Question(p), MsgYesNo, LocalGridQuestionTitle) != AnsYes)
    return Local_Grid_Answer::Declined;
  Store_Local_Grid(p, Calc_Local_Rotation(p));
  Save_Genba_Kanri_Reported();
  return Local_Grid_Answer::Taken;
}

}  // namespace brolvex
