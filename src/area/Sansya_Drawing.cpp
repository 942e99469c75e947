/*
 * Draws the triangles held in the shared triangle state, with parcel sides solid and inner sides
 * dotted, and puts a circled number in each. The outline lists decide which style a side gets, so
 * they must belong to the same division as the triangles. The incentre routine draws nothing; the
 * terrain table uses it to order its triangles.
 */
#include "area/Area_State.h"
#include "area/Sansya.h"
#include "core/Geometry.h"
#include "core/PointList.h"
#include "core/State.h"

namespace brolvex {

namespace {

// The lowest byte holds red and the third byte blue, the reverse of the usual hex notation.
constexpr Long ParcelSideColor = 0x0000FF;   // RGB(255, 0, 0)
constexpr Long InnerSideColor = 0x808000;    // RGB(0, 128, 128)
constexpr int StyleDotted = 3;
constexpr int NumberFontPoints = 10;

}  // namespace

int Is_Parcel_Side(Long p, Long q) {
  const Long count = std::min<Long>(SansyaOutlineCount, Long(SansyaOutlinePoint.size()) - 1);
  for (Long k = 1; k <= count && k < Long(SansyaOutlineNext.size()); ++k)
    if ((SansyaOutlinePoint[k] == p && SansyaOutlineNext[k] == q) ||
        (SansyaOutlineNext[k] == p && SansyaOutlinePoint[k] == q))
      return -1;
  return 0;
}

void Calc_Triangle_Centroid(Long p, Long q, Long r, Double& x, Double& y) {
  const Double m1x = (PointX[q] + PointX[r]) * 0.5, m1y = (PointY[q] + PointY[r]) * 0.5;
  const Double m2x = (PointX[p] + PointX[q]) * 0.5, m2y = (PointY[p] + PointY[q]) * 0.5;
  // The centroid is where the medians from p and r meet. When the routine reports no intersection,
  // the midpoint of q-r stands in.
  if (Calc_Line_Intersection(0, PointX[p], PointY[p], m1x, m1y, PointX[r], PointY[r], m2x, m2y, x, y)) {
    x = m1x;
    y = m1y;
  }
}

void Calc_Triangle_Incentre(Long p, Long q, Long r, Double& x, Double& y) {
  const Double a = Calc_Distance(PointX[q], PointY[q], PointX[r], PointY[r]);
  const Double b = Calc_Distance(PointX[p], PointY[p], PointX[r], PointY[r]);
  const Double c = Calc_Distance(PointX[p], PointY[p], PointX[q], PointY[q]);
  const Double s = a + b + c;
  if (s == 0) {
    x = PointX[p];
    y = PointY[p];
    return;
  }
  // Each vertex is weighted by the length of the side opposite it. For p (0, 0), q (3, 0), r (0,
  // 4) the sides are a = 5, b = 4, c = 3, and the centre is (1, 1).
  x = (a * PointX[p] + b * PointX[q] + c * PointX[r]) / s;
  y = (a * PointY[p] + b * PointY[q] + c * PointY[r]) / s;
}

void Draw_Triangle_Number(Main_Screen& form, Double x, Double y, const QString& text) {
  if (!(ViewXMin < x && x < ViewXMax && ViewYMin < y && y < ViewYMax)) return;
  const Double s = NumberFontPoints;
  const int n = int(text.size());
  form.Plan().Draw_Text_Beside_Point(x, y, n < 2 ? s * 0.4 : s * 0.6, s * 0.6, text, ParcelSideColor,
                                     NumberFontPoints);
  form.Plan().Draw_Point_Circle(x, y, n < 2 ? s * n * 0.7 : s * n * 0.4, ParcelSideColor);
}

void Draw_Sansya_Division(Main_Screen& form) {
  Screen_Plan& plan = form.Plan();
  plan.Set_Plan_Fore_Color(ParcelSideColor);
  const Long count = std::min<Long>(SansyaCount, Long(SansyaPointA.size()) - 1);
  for (Long t = 1; t <= count; ++t) {
    const Long a = SansyaPointA[t], b = SansyaPointB[t], c = SansyaPointC[t];
    if (a == 0 || b == 0 || c == 0) continue;
    for (auto [p, q] : {std::pair{a, b}, std::pair{a, c}, std::pair{b, c}}) {
      if (Is_Parcel_Side(p, q) == -1)
        plan.Draw_Line_Clipped(PointX[p], PointY[p], PointX[q], PointY[q], ParcelSideColor, 1, StyleSolid);
      else
        plan.Draw_Line_Clipped(PointX[p], PointY[p], PointX[q], PointY[q], InnerSideColor, 1, StyleDotted);
    }
    Double x = 0, y = 0;
    Calc_Triangle_Centroid(a, b, c, x, y);
    // The number is the slot in the triangle state, which is also the row in Grid1, so drawing
    // must follow the table's renumbering.
    Draw_Triangle_Number(form, x, y, QString::number(t));
  }
}

}  // namespace brolvex
