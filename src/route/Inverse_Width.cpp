/*
 * Places a registered point against the route and shows or records the result. Calc_Inverse_Width
 * refreshes the main points, has the foot found into InverseWidth[1] and writes it to the boxes of
 * the asking screen; for the cross-section list it then passes the point on, and that step reads
 * the boxes and the current point just filled. Register_Staked_Point uses the same foot search
 * when a stake is stored. The current point is shared by all these steps, so it is saved wherever
 * a calculation would disturb it.
 */
#include "route/Inverse_Width.h"

#include <cmath>

#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "platform/Messages.h"
#include "route/Main_Points.h"
#include "route/Route_Foot.h"
#include "route/Route_Normal.h"
#include "route/Route_State.h"

namespace brolvex {
namespace {

constexpr Long LightCyan = 0xFFFF00;   // colour 11 of the basic palette
constexpr Double CentreTolerance = 0.002;

// The observation of the examined point into the cross-section list; false
// (and the message) for a side point before any centre point.
bool List_Cross_Section(Main_Screen& s, Long index) {
  Screen_Grid& g = s.Grid1();
  if (index == Target2Index) return true;   // the point listed last is not listed twice
  const int decimals = ChainageDecimals + 2;
  // Reads the width box, so Calc_Inverse_Width must have filled it for this point. A width of
  // 0.001 makes a centre, one of 0.003 a side point.
  const bool centre = std::fabs(Parse_Double(s.txtIH().Text())) <= CentreTolerance;
  if (!centre && (CrossSectionCenterIndex < 1 || CrossSectionCenterIndex > PointCount)) {
    Tell_Refusal(NoCrossSectionCentreMessage);
    return false;
  }
  // The last row is the blank one waiting for an entry; another is added once this one is filled.
  const int row = g.Rows() - 1;
  g.Set_Text(row, 1, PointName[std::size_t(index)]);
  if (centre) {
    g.Set_Text(row, 3, s.txtKyori().Text());
    g.Set_Text(row, 2, s.txtTen().Text());
    g.Set_Cell_Colors(row, 1, LightCyan, ColorBlack);   // black on cyan, as the other cells
    g.Set_Text(row, 5, QStringLiteral("S"));
    g.Set_Text(row, 6, s.txtIH().Text());
    CrossSectionCenterIndex = Integer(index);
    // A chainage the point already has is kept. Side points listed later take the direction of
    // their section from it.
    if (PointChainage[std::size_t(index)] == 0) PointChainage[std::size_t(index)] = Parse_Double(s.txtKyori().Text());
  } else {
    const auto c = std::size_t(CrossSectionCenterIndex);
    // A side point is measured along the section through its centre point, not from its own foot
    // on the route, so all points of one section share one line.
    Calc_Route_Normal(PointChainage[c], 1000, -1);
    const Double n = RouteNormalDirection;
    const Double cx = PointX[c], cy = PointY[c];
    // Calc_Foot_Point leaves its result in the current point, which still holds the route foot
    // that the caller draws afterwards.
    const Double kept_x = CurPointX, kept_y = CurPointY;
    Calc_Foot_Point(PointX[std::size_t(index)], PointY[std::size_t(index)], cx + 10000 * std::cos(n),
                    cy + 10000 * std::sin(n), cx - 10000 * std::cos(n), cy - 10000 * std::sin(n));
    // A distance has no sign, so the side is taken from the offset to the route, negative on the
    // left.
    Double dist = Calc_Distance(cx, cy, CurPointX, CurPointY);
    CurPointX = kept_x;
    CurPointY = kept_y;
    if (InverseWidth[1].Offset < 0) dist = -dist;
    g.Set_Text(row, 3, Format_Decimals(dist, decimals));
    s.txtIH().Set_Text(Format_Decimals(dist, decimals));
    // The position now refers to the section's centre, so the side point's own chainage and its
    // text are taken off the screen.
    s.txtKyori().Set_Text(QString());
    s.txtTen().Set_Text(QString());
  }
  const Double h = PointH[std::size_t(index)];
  g.Set_Text(row, 4, Format_Decimals(h, 3));
  g.Set_Rows(g.Rows() + 1);
  Target2Index = index;
  for (int col = 1; col <= 4; ++col) {
    g.Set_Cell_Style(row, col, 4, true, 10);
    g.Set_Cell_Font_Name(row, col, QStringLiteral("ＭＳ　ゴシック"));
  }
  // The newest row stays in sight.
  const int visible = g.Visible_Rows();
  // With 12 rows and 10 visible the top row becomes 2.
  if (visible > 0 && g.Rows() > visible) g.Set_Top_Row(g.Rows() - visible);
  return true;
}

}  // namespace

bool Calc_Inverse_Width(Main_Screen& s, int no_redraw, int source) {
  if (no_redraw == 0) s.Plan().Draw_Plan(0);
  Services().Draw_Rosen_Plan(s.Plan(), 1);
  Calc_Main_Points();
  // Without a pitch or main points there is no route to measure against, and the boxes stay as
  // they are.
  if (RosenStationPitch == 0 || MainPointCount == 0) return false;
  const Long index = source == 1 ? TargetIndex : StationIndex;
  if (index < 1 || index > PointCount) {
    if (source != 1) {
      s.txtSuihei().Set_Text(QString());
      s.txtVerti().Set_Text(QString());
    }
    return false;
  }
  const auto i = std::size_t(index);
  if (!Calc_Route_Foot(PointName[i], PointX[i], PointY[i])) {
    // No foot on any element: no old numbers left standing as if they were this point's.
    for (auto box : {u"txtKyori", u"txtIH", u"txtTen", u"txtSuihei", u"txtVerti"})
      if (source != 1 || box == std::u16string_view(u"txtSuihei")) s.Control(box).Set_Text(QString());
    // Said when the user's entry asks for it; a redraw of the plan says nothing again.
    if (no_redraw == 0) Tell_Refusal(NoRouteFootMessage);
    return false;
  }
  InverseWidthRec& r = InverseWidth[1];
  const int decimals = ChainageDecimals + 2;
  if (source == 1) {
    s.txtSuihei().Set_Text(Format_Decimals(r.Chainage, decimals));
    // The stake-out screen shows the width without a sign and the side in words; an offset of
    // exactly 0 counts as right.
    s.txtIH().Set_Text(Format_Decimals(std::fabs(r.Offset), decimals));
    s.Control(u"Label4").Set_Text(r.Offset < 0 ? QStringLiteral("左") : QStringLiteral("右"));
    return true;
  }
  r.ChainageText = r.ChainageText.trimmed();
  s.txtKyori().Set_Text(Format_Decimals(r.Chainage, decimals));
  s.txtIH().Set_Text(Format_Decimals(r.Offset, decimals));
  s.txtTen().Set_Text(r.ChainageText);
  s.txtSuihei().Set_Text(Format_Decimals(r.FootX, 3));
  s.txtVerti().Set_Text(Format_Decimals(r.FootY, 3));
  // Must come before List_Cross_Section, which saves and restores these coordinates, and before
  // the drawing below, which ends its line at them.
  CurPointX = r.FootX;
  CurPointY = r.FootY;
  CurPointName = r.ChainageText;
  if (s.Control(u"CheckTrv").Value() == 1) {
    if (!List_Cross_Section(s, index)) return false;
    CurPointName.clear();
    s.Plan().Draw_Current_Point(ColorRed);
    // A negative index would turn into a huge one as an unsigned number.
    const auto c = std::size_t(std::max<Integer>(CrossSectionCenterIndex, 0));
    s.Plan().Draw_Line_Clipped(PointX[c], PointY[c], CurPointX, CurPointY, ColorRed, 1, StyleSolid);
  } else {
    s.Plan().Draw_Current_Point(ColorRed);
    s.Plan().Draw_Line_Clipped(PointX[i], PointY[i], CurPointX, CurPointY, ColorRed, 1, StyleSolid);
  }
  return true;
}

void Register_Staked_Point(const QString& name, Long& index) {
  // Stays 0 for the caller unless the point is registered below.
  index = 0;
  const Double x = CurPointX, y = CurPointY, h = CurPointH;
  // Refreshes InverseWidth[1] for the stake. The result is not tested, so a stake with no foot on
  // the route can still be registered.
  if (IpCount >= 2 && MainPointCount > 0) Calc_Route_Foot(name, x, y);
  // Register_Point is given no coordinates, so the current point must be the stake again, whatever
  // the foot search left there.
  CurPointX = x;
  CurPointY = y;
  CurPointH = h;
  if (StakeRegisterPoint == 1) {
    CurPointName = name;
    Register_Point(KindTs, index);
  }
}

}  // namespace brolvex
