/*
 * Shows the GPS fix on the plan and leads the user to a stake-out target. Marks are drawn and
 * erased by the same not-XOR calls, so GpsMarkX, GpsMarkY, the track arrays and the plan's
 * Xor_Shown flag have to describe what is on the screen. Picking a point sets the target, which
 * adds the zoom, the guide line and the printed values. In guidance mode a picture replaces the
 * plan, fed with offsets from a line that starts where the label was clicked. The batter-board
 * display shares the mark state but adds nothing to the track.
 */
#include "geodesy/GpsStake.h"

#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/State.h"
#include "core/Main_Screen.h"
#include "geodesy/GeodesyState.h"
#include "geodesy/GpsDisplay.h"
#include "geodesy/GpsPanel.h"
#include "geodesy/GpsState.h"
#include "geodesy/Nmea.h"

namespace brolvex {

namespace {

// Radii in pixels of the mark: two rings at the position, and the small
// circle that the newest track entry cancels.
constexpr Double RingInner = 5, RingOuter = 10, TrackRadius = 2;

// Re-zoom when the distance to the target has changed by more than this (metres).
constexpr Double ZoomStep = 10;

// A position exactly on the window's edge counts as out of view.
bool Is_Strictly_In_View(Double x, Double y) {
  return ViewXMin < x && x < ViewXMax && ViewYMin < y && y < ViewYMax;
}

void Draw_Guide_Line(Main_Screen& screen, Double x, Double y) {
  screen.Plan().Draw_Line_Clipped(x, y, GpsTargetX, GpsTargetY, ColorRed, 2, StyleSolid);
}

void Draw_Rings(Main_Screen& screen, Double x, Double y) {
  screen.Plan().Draw_Point_Circle(x, y, RingInner, ColorRed);
  screen.Plan().Draw_Point_Circle(x, y, RingOuter, ColorRed);
}

// Moves the view onto the position when it has left the inner 80 % of the
// window (the margin is a tenth of the window's X extent on both axes).
void Centre_On_Position(Main_Screen& screen, Double x, Double y) {
  // With a view of X 0 to 100 and Y 0 to 60 the margin is 10, so the position may move within X 10
  // to 90 and Y 10 to 50 before the plan follows.
  const Double m = (ViewXMax - ViewXMin) * 0.1;
  if (ViewXMin + m <= x && x <= ViewXMax - m && ViewYMin + m <= y && y <= ViewYMax - m) return;
  // The new window keeps the size of the requested one and changes only its centre; fabs makes the
  // order of the corners irrelevant.
  const Plan_Window w = screen.Plan().Requested_Window();
  const Double half_x = std::fabs(w.x2 - w.x1) * 0.5;
  const Double half_y = std::fabs(w.y2 - w.y1) * 0.5;
  screen.Plan().Set_View_Window(0, x - half_x, y - half_y, x + half_x, y + half_y);
  screen.Plan().Draw_Plan(-1);
}

// Entries are 1-based and oldest first. The eleventh position sets the count back to 10, moves
// entries 2 to 10 down to 1 to 9, which drops the oldest, and goes into entry 10.
void Add_Track_Entry(Double x, Double y) {
  GpsTrackCount += 1;
  if (GpsTrackCount > GpsTrackLength) {
    GpsTrackCount = GpsTrackLength;
    for (int k = 1; k < GpsTrackLength; ++k) {
      GpsTrackX[k] = GpsTrackX[k + 1];
      GpsTrackY[k] = GpsTrackY[k + 1];
    }
  }
  GpsTrackX[GpsTrackCount] = x;
  GpsTrackY[GpsTrackCount] = y;
}

QString Height_Difference_Text() {
  if (GpsFixHeight != Gps_Fix_Height::Elevation) return GpsNoGeoidValueText;
  return Format_Decimals(GpsTargetH - GpsH, 3);
}

}  // namespace

// Leaves the pen in not-XOR mode. A second call erases the first only while the track arrays are
// unchanged in between.
void Draw_Gps_Track(Main_Screen& screen) {
  screen.Plan().Set_Draw_Mode(DrawModeNotXor);
  for (int k = 1; k <= GpsTrackCount; ++k) screen.Plan().Draw_Point_Circle(GpsTrackX[k], GpsTrackY[k], TrackRadius, ColorRed);
}

// Zoom and centring come first because a full redraw wipes the marks and resets Xor_Shown, which
// decides below whether there is an old mark to erase.
void Show_Gps_Marks(Main_Screen& screen, Gps_Panel& panel, bool guidance) {
  const Double x = GpsX, y = GpsY;
  const bool target = GpsTargetSet == 1;
  Double d = 0;
  if (target) {
    d = Calc_Distance(x, y, GpsTargetX, GpsTargetY);
    // After a zoom at 50 m, a distance of 38 m differs by 12 and zooms again, to 38 m on each side
    // of the target; 45 m would leave the window alone.
    if (!guidance && std::fabs(GpsZoomDistance - d) > ZoomStep) {
      screen.Plan().Set_View_Window(0, GpsTargetX - d, GpsTargetY - d, GpsTargetX + d, GpsTargetY + d);
      screen.Plan().Draw_Plan(-1);
      GpsZoomDistance = d;
    }
  }
  if (!(target && guidance)) {
    if (panel.Control(u"GpsCheck").Value() == 1) Centre_On_Position(screen, x, y);
    screen.Plan().Set_Draw_Mode(DrawModeNotXor);
    // Erases by repeating the last drawing from the stored mark and track. This has to run before
    // Add_Track_Entry, or the circles drawn here would no longer match those on the screen.
    if (screen.Plan().Xor_Shown() == 1) {
      Draw_Rings(screen, GpsMarkX, GpsMarkY);
      screen.Plan().Draw_Point_Circle(GpsMarkX, GpsMarkY, TrackRadius, ColorRed);
      if (target) Draw_Guide_Line(screen, GpsMarkX, GpsMarkY);
      if (GpsTrackCount > 0) Draw_Gps_Track(screen);
    }
    if (Is_Strictly_In_View(x, y)) {
      Draw_Rings(screen, x, y);
      screen.Plan().Set_Xor_Shown(1);
      GpsMarkX = x;
      GpsMarkY = y;
      screen.Plan().Draw_Point_Circle(x, y, TrackRadius, ColorRed);
      Add_Track_Entry(x, y);
      Draw_Gps_Track(screen);
    } else {
      // Nothing was drawn for this fix, so the flag tells the next one that there is no mark to
      // erase. The track gets no entry either.
      screen.Plan().Set_Xor_Shown(0);
    }
  }
  if (target) {
    screen.Plan().Set_Draw_Mode(DrawModeNotXor);
    Draw_Guide_Line(screen, x, y);
    const Double azimuth = Calc_Direction_Angle(x, y, GpsTargetX, GpsTargetY) / Pi * 180;
    panel.Print_Status(u"PictureStatus2", QStringLiteral("AZ= ") + Format_Decimals(azimuth, 0) +
                                              QStringLiteral("°  D= ") + Format_Decimals(d, 3) +
                                              QStringLiteral("  DH= ") + Height_Difference_Text());
    if (guidance) Show_Gps_Stake_Guide(screen);
  }
}

// The foot of P on the line splits the offset into a part across the line and a part along it.
// Calc_Foot_Point leaves the foot in CurPointX and CurPointY, so the caller's current point is
// lost.
Gps_Guide_Offsets Calc_Gps_Guide_Offsets(Double px, Double py, Double ox, Double oy, Double tx, Double ty) {
  Calc_Foot_Point(px, py, ox, oy, tx, ty);
  const Double fx = CurPointX, fy = CurPointY;
  const Double lateral = Calc_Distance(px, py, fx, fy);
  const Double a = Calc_Included_Angle(ox, oy, tx, ty, px, py);
  Gps_Guide_Offsets g;
  g.side = -(a < Pi ? lateral : -lateral);
  g.along = Calc_Distance(tx, ty, fx, fy);
  // With O at (0,0) and T at (10,0), a foot at (7,0) is 7 from O, not beyond T, and gives along =
  // -3. Feet at (12,0) and (-12,0) are both 12 from O, so there the angle decides.
  const bool ahead = Calc_Distance(ox, oy, fx, fy) <= Calc_Distance(ox, oy, tx, ty) || a <= HalfPi || a >= ThreeHalfPi;
  if (ahead) g.along = -g.along;
  return g;
}

// A distance of 0.37 rounds to 4 tenths and gives 0.5. For 0.07 the formula gives 0.2, which the
// first limit replaces by 0.1; the 0.05 limit must stay last, as its distances pass the first one
// too.
Double Gps_Guide_Plot_Size(Double r) {
  Double size = (std::nearbyint(r / 0.1) + 1) * 0.1;
  if (r < 0.1) size = 0.1;
  if (r < 0.05) size = 0.05;
  return size;
}

void Show_Gps_Stake_Guide(Main_Screen& screen) {
  const Double px = GpsX, py = GpsY;
  const Gps_Guide_Offsets g = Calc_Gps_Guide_Offsets(px, py, GpsGuideOriginX, GpsGuideOriginY, GpsTargetX, GpsTargetY);
  // The plan's window is kept only while the picture is still hidden, so this test must stay ahead
  // of the line that shows it.
  if (!screen.Control(u"picGtr").Visible()) screen.Plan().Set_Previous_Window(screen.Plan().Requested_Window());
  screen.Set_Keypad_Shown(0);
  screen.Control(u"GridKeyNum").Set_Visible(false);
  screen.Control(u"GridKeyStr").Set_Visible(false);
  screen.Control(u"PicMain").Set_Visible(false);
  screen.Control(u"picGtr").Set_Visible(true);
  PlotSize = Gps_Guide_Plot_Size(std::sqrt(g.along * g.along + g.side * g.side));
  // The offset calculation left the foot point here; the guidance is to start from the fix itself.
  CurPointX = px;
  CurPointY = py;
  CurPointH = GpsH;
  screen.Control(u"ChkMirror").Set_Value(1);
  screen.Measurement().Draw_Stake_Guide(g.along, g.side);
}

void Show_Gps_Batter_Position(Main_Screen& screen) {
  // A call that arrives while a fix is still being handled is dropped. An early return added below
  // would have to clear GpsBusy, or later fixes would be ignored.
  if (GpsBusy == 1) return;
  GpsBusy = 1;
  Convert_Gps_To_Site_Grid();
  QString status = GpsTimeText + QStringLiteral("    ") + Gps_Quality_Text(GpsQuality) + QStringLiteral("  N") +
                   GpsSatText + QStringLiteral("  D") + GpsDopText + QStringLiteral("  T") +
                   QString::number(Parse_Integer(GpsDiffAge));
  if (GeoidState == 2) status += QStringLiteral(" \u3000(ジオ)");
  const bool has_height = GpsFixHeight == Gps_Fix_Height::Elevation;
  if (!has_height) status += QStringLiteral("  ") + GpsNoGeoidValueText;
  screen.Control(u"Label7").Set_Text(status);
  const Double x = GpsX, y = GpsY;
  // Centring does not depend on the GpsCheck box here, unlike in Show_Gps_Marks.
  Centre_On_Position(screen, x, y);
  screen.Plan().Set_Draw_Mode(DrawModeNotXor);
  if (screen.Plan().Xor_Shown() == 1) {
    Draw_Rings(screen, GpsMarkX, GpsMarkY);
    screen.Plan().Draw_Point_Circle(GpsMarkX, GpsMarkY, TrackRadius, ColorRed);
  }
  if (Is_Strictly_In_View(x, y)) {
    Draw_Rings(screen, x, y);
    screen.Plan().Draw_Point_Circle(x, y, TrackRadius, ColorRed);
    screen.Plan().Set_Xor_Shown(1);
    GpsMarkX = x;
    GpsMarkY = y;
  } else {
    screen.Plan().Set_Xor_Shown(0);
  }
  screen.Plan().Set_Draw_Mode(DrawModeCopyPen);
  // The batter-board guidance works on heights: a fix without one guides nothing.
  if (Check_Gps_Fix_Quality() == 0 && has_height) screen.Guide_Batter_Measure(Ts_Reading{});
  screen.Plan().Set_Draw_Mode(DrawModeCopyPen);
  screen.Plan().Set_Plan_Fore_Color(ColorBlack);
  GpsBusy = 0;
}

void Set_Gps_Target(Main_Screen& screen, Gps_Panel& panel, Long index) {
  if (index < 1 || index > PointCount) return;
  panel.Control(u"lblmess").Set_Text(PointName[index]);
  GpsTargetX = PointX[index];
  GpsTargetY = PointY[index];
  GpsTargetH = PointH[index];
  GpsTargetSet = 1;
  screen.Control(u"CmdTourokuTs").Set_Text(QStringLiteral("解除(F7)"));
  panel.Control(u"lblmess").Set_Visible(true);
  panel.Control(u"lblmess").Set_BackColor(GpsPlanShownColor);
  // Centring is switched on and its box hidden, so it cannot be unticked there while the target is
  // set.
  panel.Control(u"GpsCheck").Set_Value(1);
  panel.Control(u"GpsCheck").Set_Visible(false);
  panel.Control(u"chkGpsLine").Set_Visible(false);
  screen.Plan().Set_Draw_Mode(DrawModeNotXor);
  // Show_Gps_Marks erases the line from the old mark once a target is set. Drawing it now gives
  // that first erase a line to remove; otherwise it would leave one behind.
  Draw_Guide_Line(screen, GpsMarkX, GpsMarkY);
  screen.Plan().Set_Draw_Mode(DrawModeCopyPen);
}

void Show_Gps_Plan(Main_Screen& screen, Gps_Panel& panel) {
  panel.Control(u"lblmess").Set_Visible(false);
  panel.Control(u"lblmess").Set_BackColor(GpsPlanShownColor);
  screen.Control(u"picGtr").Set_Visible(false);
  screen.Control(u"PicMain").Set_Visible(true);
  panel.Control(u"GpsCheck").Set_Visible(true);
  panel.Control(u"chkGpsLine").Set_Visible(true);
}

void Clear_Gps_Target(Main_Screen& screen, Gps_Panel& panel) {
  panel.Control(u"lblmess").Set_Text(QString());
  screen.Control(u"CmdTourokuTs").Set_Text(QStringLiteral("目標(F7)"));
  // The target is dropped before the full redraw, which removes the guide line along with the
  // marks.
  GpsTargetSet = 0;
  screen.Plan().Draw_Plan(0);
  Show_Gps_Plan(screen, panel);
}

void Toggle_Gps_Guidance(Main_Screen& screen, Gps_Panel& panel) {
  GpsGuideOriginX = GpsX;
  GpsGuideOriginY = GpsY;
  // The label's back colour is itself the record of the mode, so code that changes the colour also
  // changes what the next click does.
  const bool to_guidance = panel.Control(u"lblmess").BackColor() == GpsPlanShownColor;
  panel.Control(u"lblmess").Set_BackColor(to_guidance ? GpsGuideShownColor : GpsPlanShownColor);
  screen.Control(u"PicMain").Set_Visible(!to_guidance);
  screen.Control(u"picGtr").Set_Visible(to_guidance);
}

}  // namespace brolvex
