// The site's local ("任意") plane grid, tied to the public plane coordinates
// by two points known in both: the first point fixes the shift, the direction
// from the first to the second the rotation; there is no scale. The
// conversions themselves are Convert_Public_To_Local / Convert_Local_To_Public.
//
// A rotation of 0 means "no local grid"; a computed rotation of exactly 0 is
// kept as 1e-16 so that an unrotated grid still counts as in use.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

// The two point pairs, in the order the dialog lists them.
struct Local_Grid_Pairs {
  Double local_x1 = 0, local_y1 = 0, public_x1 = 0, public_y1 = 0;
  Double local_x2 = 0, local_y2 = 0, public_x2 = 0, public_y2 = 0;
  bool operator==(const Local_Grid_Pairs&) const = default;
};

// Smallest rotation that still marks the local grid as in use.
inline constexpr Double LocalRotationInUse = 1e-16;

// The pairs the site holds now (LocalX1 ... PublicY2).
Local_Grid_Pairs Site_Local_Grid_Pairs();
// True when all eight values are exactly 0: the local grid is switched off.
bool Is_Local_Grid_Cleared(const Local_Grid_Pairs& p);
// |local distance - public distance| between the two points.
Double Local_Grid_Distance_Gap(const Local_Grid_Pairs& p);
// Public direction 1->2 less local direction 1->2, in [0, 2pi); exactly 0 becomes 1e-16.
Double Calc_Local_Rotation(const Local_Grid_Pairs& p);
// The question shown before the grid is taken:
// "誤差が 0.050m あります。" CR LF CR LF "よろしいですか。"
QString Local_Grid_Question(const Local_Grid_Pairs& p);
// Title of that question: full-width spaces around 確 and 認, then one blank.
inline const QString LocalGridQuestionTitle = QStringLiteral("\u3000確\u3000認\u3000 ");

enum class Local_Grid_Answer {
  Switched_Off,   // eight zeros: LocalRotation = 0, saved
  Taken,          // confirmed: pairs and rotation taken, saved
  Declined,       // the question was answered No: nothing changed
};
// The dialog's OK: asks through the message service when the pairs are not
// all zero, then takes the pairs and the rotation into the site together and
// writes the site management file. A No leaves the site's pairs and rotation
// as they were, so the two always agree.
Local_Grid_Answer Apply_Local_Grid(const Local_Grid_Pairs& p);

}  // namespace brolvex
