// Area by coordinates (mode 12) with its centroid: the shoelace double area
// of the picked polygon, always closed back to its first vertex, and the
// centroid by the fan of triangles from vertex 1, left as the current result
// point and in the scratch slot 0 of the point list.
#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "geodesy/CogoFrame.h"
#include "geodesy/CogoModes.h"
#include "geodesy/CogoState.h"

namespace brolvex {

using namespace cogo;


Double Calc_Polygon_Centroid(int n, const std::vector<Double>& x, const std::vector<Double>& y,
                             Main_Screen* screen) {
  const auto g = Polygon_Centroid(n, x, y);
  if (!g) return 0;
  if (!screen) screen = Current_Main_Screen();
  CurPointName = (screen ? screen->Control(u"txtBs").Text() : QString()) + QStringLiteral("_図心");
  CurPointX = g->x;
  CurPointY = g->y;
  CurPointH = 0;
  PointX[0] = g->x;
  PointY[0] = g->y;
  PointH[0] = 0;
  PointKind[0] = KindScratchCentroid;
  PointName[0] = CurPointName;
  if (screen) {
    screen->Plan().Draw_Point_Label(0, ColorBlue);
    screen->Plan().Draw_Point_Circle(g->x, g->y, 2, ColorBlue);
    screen->Plan().Draw_Point_Circle(g->x, g->y, 4, ColorBlue);
  }
  return 0;
}

Double Calc_Polygon_Double_Area(int centroid_flag, int n, const std::vector<Double>& x,
                                const std::vector<Double>& y, Main_Screen* screen) {
  if (n < 3) return 0;
  const Double area2 = Polygon_Double_Area(n, x, y);
  if (centroid_flag == 1) Calc_Polygon_Centroid(n, x, y, screen);
  return area2;
}

Double Calc_Zahyo_Menseki(Main_Screen& form, int no_redraw, int no_follow_up) {
  form.Control(u"txtVerti").Set_Text(QString());
  KakutiType = form.Control(u"chkKakuti").Value() == 1 ? 1 : 2;
  const int n = SelectedCount;
  if (n < 2) return 0;

  std::vector<Double> px(n + 3), py(n + 3);
  for (int i = 1; i <= n; ++i) {
    const Long p = SelectedPoint[i];
    px[i] = Policy_Coordinate(PointX[p]);
    py[i] = Policy_Coordinate(PointY[p]);
  }
  px[n + 1] = px[1];
  py[n + 1] = py[1];
  Redraw_Unless(form, no_redraw);
  // A closed polygon gets its closing edge, an open one not.
  for (int i = 1; i <= n + 1 - KakutiType; ++i)
    form.Plan().Draw_Line_Clipped(px[i], py[i], px[i + 1], py[i + 1], ColorRed, 2, StyleSolid);

  const Double d = std::fabs(Calc_Polygon_Double_Area(1, n, px, py, &form));
  const Double area = Round_Decimals(d, 6) * 0.5;
  form.Control(u"txtVerti").Set_Text(Format_Decimals(area, 7));

  if (no_follow_up == 0 && Services().Tin_Hidden() == 1) {
    if (Services().Tin_Shown() == 1) Services().Draw_Sansya_Division(0, 1);
    else Services().Calc_Sansya_Table(0);
  }
  return area;
}

}  // namespace brolvex
