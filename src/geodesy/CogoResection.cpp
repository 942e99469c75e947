// Resection (modes 9 and 10): a new station from the distances to two known
// points A and B, by the crossing of the two distance circles (mode 9) or by
// the distance to A and the angle between the sights (mode 10).
#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/State.h"
#include "geodesy/CogoFrame.h"
#include "geodesy/CogoModes.h"
#include "geodesy/CogoState.h"
#include "platform/Messages.h"

namespace brolvex {

using namespace cogo;

bool Calc_Resection(Main_Screen& form, int no_redraw, int show_given) {
  Xy a, b;
  if (!Begin_Given_Line(form, no_redraw, show_given, a, b)) return false;

  const Double d_a = Field_Value(form, u"txtSuihei");
  const Double d_b = std::fabs(Field_Value(form, u"txtVerti"));
  const Double w_dms = Field_Value(form, u"txtKyori");
  if (Is_Dms_Invalid(w_dms)) return false;
  const Double w = Convert_Dms_To_Rad(w_dms);
  if (std::fabs(d_a) == 0 || d_b == 0) return false;

  // The check: side A-B of the measured triangle against the coordinates.
  Double side = 0;
  if (w > 0) {
    side = Resection_Side(d_a, d_b, w);
    const Double g = Distance_Between(a, b);
    form.Control(u"txtdh").Set_Text(Format_Decimals(Round_Decimals(g, 3) - Round_Decimals(side, 3), 3));
  }

  CurPointX = 0;
  CurPointY = 0;
  CurPointH = NoHeight;
  Xy station;
  if (WorkMode == ModeResectionRadial) {
    // The radial method needs the angle; a negative one gives no triangle.
    if (w <= 0) return false;
    station = Resection_Radial_Station(a, b, d_a, d_b, side, w);
    CurPointH = HeightFromPointA;
  } else {
    // A positive distance to A puts the station right of A->B.
    Double x = 0, y = 0;
    const int found = Calc_Circle_Intersection(a.x, a.y, -d_a, b.x, b.y, d_b, x, y);
    CurPointH = HeightFromPointA == NoHeight || HeightFromPointB == NoHeight
                    ? NoHeight
                    : Round_Decimals((HeightFromPointA + HeightFromPointB) * 0.5, 3);
    if (found != 0) return false;
    station = {x, y};
  }
  CurPointX = station.x;
  CurPointY = station.y;
  Draw_Segment(form, a, station, ColorBlue);
  Draw_Segment(form, b, station, ColorBlue);
  return Name_Result(form, true);
}

void Show_Resection_Heights() {
  if (HeightFromPointA == NoHeight || HeightFromPointB == NoHeight) return;
  const QString crlf = QStringLiteral("\r\n");
  const QString text =
      QStringLiteral("Ａ点から＝ ") + Format_Decimals(HeightFromPointA, 3) + crlf +
      QStringLiteral("Ｂ点から＝ ") + Format_Decimals(HeightFromPointB, 3) + crlf +
      QStringLiteral("較差\u3000 \u3000＝ ") +
      Format_Decimals(std::fabs(HeightFromPointA - HeightFromPointB), 3) + crlf +
      QStringLiteral("採用標高＝ ") + Format_Decimals(CurPointH, 3) +
      (WorkMode == ModeResectionCircles ? QStringLiteral("  平均") : QStringLiteral("  Ａ点")) + crlf;
  Show_Message(text);
}

}  // namespace brolvex
