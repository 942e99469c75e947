/*
 * Snaps taps on the plan to points, line ends or line middles and builds CAD lines from them:
 * parallels, lines from an end, extensions, squares, parallelograms and inserted parts. Line ends
 * are codes, positive for a point of the point list and negative for a CAD point, so a new corner
 * is stored as the negated number Add_Cad_Point returns. Calc_Foot_Point leaves the foot in the
 * shared CurPointX and CurPointY, which later steps read, so the order of these calls matters. A
 * tap near several points stops with SnapPending, and Continue_Point_Snap repeats it once a point
 * is chosen.
 */
#include "plan/CadConstruct.h"

#include <QPoint>
#include <QStringList>
#include <cmath>

#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/PointList.h"
#include "core/SiteFiles.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Plan_Tools.h"
#include "plan/CadPalette.h"
#include "plan/CadStore.h"
#include "plan/PlanDraw.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "plan/PlanTap.h"
#include "plan/PlanView.h"

namespace brolvex {
namespace {

constexpr Double QuarterPi = 0.7853981633974475;

// The tap that waits for a choice from the point list. Tool and position are kept so that the same
// tap can be repeated; chosen carries the picked point into the repeated tap and is 0 otherwise.
struct Waiting_Snap {
  bool waiting = false;
  Integer tool = 0;
  Double x = 0, y = 0;
  Long chosen = 0;
};
Waiting_Snap snap;

// Kind 1 is a straight line and 2 an arc; 0 is what Make_Cad_Square gives a line it removes.
bool Straight(Integer line) { return line >= 1 && line <= CadLineCount && CadLineKind[line] == 1; }

// False for an arc, a bad line number or an end without a position. The coordinates may then be
// partly filled and must not be used.
bool Ends(Integer line, Double& x1, Double& y1, Double& x2, Double& y2) {
  return Straight(line) && Cad_End_Position(CadLineFrom[line], x1, y1) &&
         Cad_End_Position(CadLineTo[line], x2, y2);
}

void Draw_New_Line(Integer line) {
  if (line < 1) return;
  PicMain_Picture().Paint(
      [line](Plan_Canvas& c) { Draw_Cad_Line(c, line, CadLineColor[line], CadLineStyle[line]); });
}

// Takes end codes, not point numbers, and draws the line at once without redrawing the plan.
Integer Add_Straight(Integer from, Integer to, Long colour, Byte style) {
  const Integer line = Add_Cad_Line(1, from, to, colour, style, 0, 0, 0);
  Draw_New_Line(line);
  return line;
}

}  // namespace

// The list's target is checked too: once the list serves another purpose, the stored tap no longer
// counts as waiting.
bool Point_Snap_Waiting() { return snap.waiting && PickListTarget == 6; }

// Moves x and y to the snapped position and returns 0 for no snap or SnapPending while the user
// chooses. Options 1 and 2 return an end code, which is negative for a CAD point; options 3 and 4
// return a plain 1, which is no code, so the caller has to use the coordinates.
Long Snap_Cad_Position(Double& x, Double& y) {
  switch (Cad_Snap_Option()) {
    case 1: {
      if (snap.chosen > 0) {
        const Long p = snap.chosen;
        // The choice is used up here, so it serves one snap only.
        snap.chosen = 0;
        x = PointX[p];
        y = PointY[p];
        return p;
      }
      const Long found = Find_Nearest_Point(x, y);
      if (found <= 0) return 0;
      // With several candidates the user picks by name. The tap is stored before returning, since
      // the caller gives up on SnapPending.
      if (PickCount >= 2) {
        Main_Screen* s = Current_Main_Screen();
        if (!s) return 0;
        QStringList names;
        for (int k = 1; k <= PickCount; ++k) names << PointName[PickPoint[k]];
        s->Show_List1(names, QPoint(38, 152));
        PickListTarget = 6;
        PickedPointIndex = 0;
        snap = {true, PlanTool, x, y, 0};
        return SnapPending;
      }
      x = PointX[found];
      y = PointY[found];
      return found;
    }
    case 2:
      return Snap_To_Line_End_Code(x, y);
    case 3:
      return 1;
    case 4:
      return Snap_To_Line_Middle(x, y) ? 1 : 0;
    default:
      return 0;
  }
}

// Repeats the stored tap with the chosen point. The tap is dropped when the tool has changed
// meanwhile or the index lies outside the point list. waiting is cleared before Plan_Tap, so the
// repeated tap may itself start a new wait.
void Continue_Point_Snap(Long point_index) {
  if (!snap.waiting) return;
  snap.waiting = false;
  if (PickListTarget == 6) PickListTarget = 0;
  if (PlanTool != snap.tool || point_index < 1 || point_index > PointCount || point_index >= PointSlots) return;
  snap.chosen = point_index;
  Double x = snap.x, y = snap.y;
  Plan_Tap(x, y, 0, 0);
  // Clears a choice the tap did not use, so that it cannot steer a later one.
  snap.chosen = 0;
}

// Looks at both ends of each straight line and returns the code of the nearest, moving x and y
// there; without one they stay as they were. The comparison is strict, so of several ends at the
// same place the first in the table wins.
Integer Nearest_Cad_Line_End(Double& x, Double& y) {
  Double best = 999999, bx = 0, by = 0;
  Integer code = 0;
  for (Integer i = 1; i <= CadLineCount; ++i) {
    if (CadLineKind[i] != 1) continue;
    for (const Integer end : {CadLineFrom[i], CadLineTo[i]}) {
      Double ex, ey;
      if (!Cad_End_Position(end, ex, ey)) continue;
      const Double d = Calc_Distance(x, y, ex, ey);
      if (d < best) {
        best = d;
        bx = ex;
        by = ey;
        code = end;
      }
    }
  }
  if (code != 0) {
    x = bx;
    y = by;
  }
  return code;
}

Integer Snap_To_Line_End_Code(Double& x, Double& y) {
  const Integer code = Nearest_Cad_Line_End(x, y);
  PlayBeep(1);
  if (code == 0) x = y = 0;
  return code;
}

// The nearest line is chosen by its distance from the tap, not by how near its middle is. For a
// line from (0, 0) to (10, 0) a tap at (2, 1) is 1 away and snaps to (5, 0). A line on which the
// tap has no foot is passed over.
bool Snap_To_Line_Middle(Double& x, Double& y) {
  Double best = 999999;
  Integer found = 0;
  Double mx = 0, my = 0;
  for (Integer i = 1; i <= CadLineCount; ++i) {
    Double x1, y1, x2, y2;
    if (!Ends(i, x1, y1, x2, y2)) continue;
    const Double d = Calc_Foot_Point(x, y, x1, y1, x2, y2);
    if (d >= NoFootDistance) continue;
    if (d < best) {
      best = d;
      found = i;
      mx = (x1 + x2) / 2;
      my = (y1 + y2) / 2;
    }
  }
  PlayBeep(1);
  if (found == 0) return false;
  x = mx;
  y = my;
  return true;
}

// An empty text means there is nothing to tell; while a choice is pending the user is already
// being asked.
QString No_Snap_Words(Long snapped) {
  if (snapped == SnapPending) return {};
  switch (Cad_Snap_Option()) {
    case 1: return {};
    case 2: return QStringLiteral("線がありません。");
    case 4: return QStringLiteral("近くに線がありません。");
    default: return QStringLiteral("スナップの方法を選択してください。");
  }
}

bool Get_Parallel_Distance(Integer line, Double x, Double y, Double& distance, QString* why) {
  distance = 0;
  const auto refuse = [&](QString words) {
    if (why) *why = std::move(words);
    return false;
  };
  // For parallels, option 4 means a typed distance and not a line's middle, so the snap below is
  // reached only with the other options.
  if (Cad_Snap_Option() == 4) {
    distance = Cad_Typed_Distance();
    return distance != 0 || refuse(QStringLiteral("距離を入力してください。"));
  }
  Double x1, y1, x2, y2;
  if (!Ends(line, x1, y1, x2, y2)) return refuse(QStringLiteral("線がありません。"));
  // The snap works on copies; x and y stay the tapped position.
  Double sx = x, sy = y;
  const Long r = Snap_Cad_Position(sx, sy);
  if (r == 0 || r == SnapPending) return refuse(No_Snap_Words(r));
  distance = Calc_Foot_Point(sx, sy, x1, y1, x2, y2);
  // A value this large marks a missing foot on the line. The distance is then measured to the
  // position left in CurPointX and CurPointY.
  if (distance > 99999) distance = Calc_Distance(sx, sy, CurPointX, CurPointY);
  return distance != 0 || refuse(QStringLiteral("線の上では平行線の距離が０です。線から離れた所を指示してください。"));
}

// The position only chooses the side; how far the line moves comes from distance alone.
Integer Add_Offset_Cad_Line(Integer line, Double x, Double y, Double distance, Long colour, Byte style) {
  Double x1, y1, x2, y2;
  if (!Ends(line, x1, y1, x2, y2)) return 0;
  const Double theta = Calc_Direction_Angle(x1, y1, x2, y2);
  // Seen from the tap, the angle from the first end to the second is below half a turn on one side
  // of the line and above it on the other. For a line from (0, 0) to (10, 0), theta is 0; an angle
  // below pi with distance 2 gives the ends (0, 2) and (10, 2).
  const Double alpha = Calc_Included_Angle(x1, y1, x, y, x2, y2);
  const Double dir = Normalize_Angle(alpha >= Pi ? theta - HalfPi : theta + HalfPi);
  const Integer q1 = Add_Cad_Point(x1 + distance * std::cos(dir), y1 + distance * std::sin(dir));
  const Integer q2 = Add_Cad_Point(x2 + distance * std::cos(dir), y2 + distance * std::sin(dir));
  if (q1 == 0 || q2 == 0) return 0;
  return Add_Straight(Integer(-q1), Integer(-q2), colour, style);
}

// Adds a line at the end of the given line nearest to (ax, ay), in one of four directions: onward,
// back or square to either side. (sx, sy) selects the direction and, when length is 0, the length
// as well.
Integer Add_Cad_Line_From_End(Integer line, Double ax, Double ay, Double sx, Double sy, Double length,
                              Long colour, Byte style) {
  Double x1, y1, x2, y2;
  if (!Ends(line, x1, y1, x2, y2)) return 0;
  // v is the chosen end and f the far one, so dir points out of the line through v.
  const bool v_first = Calc_Distance(ax, ay, x1, y1) < Calc_Distance(ax, ay, x2, y2);
  const Double vx = v_first ? x1 : x2, vy = v_first ? y1 : y2;
  const Double fx = v_first ? x2 : x1, fy = v_first ? y2 : y1;
  const Integer v_code = v_first ? CadLineFrom[line] : CadLineTo[line];
  const Double dir = Calc_Direction_Angle(fx, fy, vx, vy);
  Double perpendicular = 0, along = 0;
  if (length == 0) {
    perpendicular = Calc_Foot_Point(sx, sy, vx, vy, fx, fy);
    if (perpendicular > 99999) perpendicular = Calc_Distance(sx, sy, CurPointX, CurPointY);
    // Has to follow Calc_Foot_Point, which sets CurPointX and CurPointY: this is the distance from
    // v to the foot.
    along = Calc_Distance(vx, vy, CurPointX, CurPointY);
  }
  // The angle at v from f to s is sorted into quarters centred on the four directions. With f (0,
  // 0), v (10, 0) and s (10.5, 4) it is about 263 degrees, so the line turns by dir + HalfPi with
  // the perpendicular length 4 and, starting from v, ends at (10, 4).
  const Double theta = Calc_Included_Angle(fx, fy, vx, vy, sx, sy);
  Double new_dir, len;
  if (theta > QuarterPi && theta <= 3 * QuarterPi) {
    new_dir = dir - HalfPi;
    len = perpendicular;
  } else if (theta > 3 * QuarterPi && theta <= 5 * QuarterPi) {
    new_dir = dir;
    len = along;
  } else if (theta > 5 * QuarterPi && theta < 7 * QuarterPi) {
    new_dir = dir + HalfPi;
    len = perpendicular;
  } else {
    new_dir = dir + Pi;
    len = along;
  }
  // A given length replaces the measured one but leaves the direction to s.
  if (length != 0) len = length;
  new_dir = Normalize_Angle(new_dir);
  const Double nx = ax + len * std::cos(new_dir), ny = ay + len * std::sin(new_dir);
  CurPointX = nx;
  CurPointY = ny;
  const Integer n = Add_Cad_Point(nx, ny);
  if (n == 0) return 0;
  // The new line shares v's code, so both lines hang on the same point, and v keeps the role of
  // first or second end it has in the old line.
  return v_first ? Add_Straight(v_code, Integer(-n), colour, style) : Add_Straight(Integer(-n), v_code, colour, style);
}

// Moves one end of line a to where it meets line b; b is left alone. Each refusal comes before the
// move, so false means that nothing was changed.
bool Extend_Cad_Line_To_Line(bool use_tap, Integer a, Integer b, Double x, Double y) {
  if (a == 0 || b == 0) return false;
  Double ax1, ay1, ax2, ay2, bx1, by1, bx2, by2;
  if (!Ends(a, ax1, ay1, ax2, ay2) || !Ends(b, bx1, by1, bx2, by2)) return false;
  const Double da = Calc_Direction_Angle(ax1, ay1, ax2, ay2), db = Calc_Direction_Angle(bx1, by1, bx2, by2);
  // Lines count as parallel when their directions agree to 7 decimals, also when they run opposite
  // ways, hence the second comparison with half a turn added.
  const Double ra = Round_Decimals(da, 7), rb = Round_Decimals(db, 7);
  if (ra == rb || Round_Decimals(Normalize_Angle(da + Pi), 7) == rb) return false;
  Double ix = 0, iy = 0;
  if (Calc_Ray_Intersection(ax1, ay1, da, bx1, by1, db, ix, iy) != 0) return false;
  if (ix < -9999999 || ix > 9999999 || iy < -9999999 || iy > 9999999) return false;
  const Plan_View& v = PlanView;
  // An intersection outside the visible part of the plan is refused, so an end does not vanish
  // from the screen.
  if (!(v.ViewXMin < ix && ix < v.ViewXMax && v.ViewYMin < iy && iy < v.ViewYMax)) return false;
  // The end nearer to the tap moves, or without a tap the one nearer to the intersection.
  const Double rx = use_tap ? x : ix, ry = use_tap ? y : iy;
  const bool first = Calc_Distance(rx, ry, ax1, ay1) < Calc_Distance(rx, ry, ax2, ay2);
  Move_Cad_Line_End(first ? 1 : 2, a, ix, iy);
  CurPointX = ix;
  CurPointY = iy;
  return true;
}

// Moves one end without disturbing anything else that uses the same point. A point of the point
// list is never moved; the end gets a CAD point of its own. A CAD point used by this line alone is
// moved, and a shared one is left to the other lines.
void Move_Cad_Line_End(int which, Integer line, Double x, Double y) {
  if (line < 1 || line > CadLineCount) return;
  Integer& end = which == 1 ? CadLineFrom[line] : CadLineTo[line];
  if (end > 0) {
    const Integer p = Add_Cad_Point(x, y);
    if (p != 0) end = Integer(-p);
    return;
  }
  const Integer c = Integer(-end);
  Double px = x, py = y;
  if (Find_Line_Using_End(end, line) == 0) {
    // When another CAD point already lies at the target, the end joins it and its own point is
    // freed with kind 0, so no two points share one place.
    const Integer other = Find_Cad_Point_At(c, px, py);
    if (other != 0) {
      CadPointKind[c] = 0;
      end = Integer(-other);
    } else {
      CadPointX[c] = x;
      CadPointY[c] = y;
    }
    return;
  }
  // The other lines keep the old point. This end takes a point already at the target or a new one,
  // and with neither it stays where it was.
  Integer taken = Find_Cad_Point_At(0, px, py);
  if (taken == 0) taken = Add_Cad_Point(x, y);
  if (taken != 0) end = Integer(-taken);
}

// Takes a and b as opposite corners and adds the other two. Each side is the diagonal divided by
// the root of 2, turned 45 degrees either way from a: (0, 0) and (2, 2) give side 2 and the
// corners (0, 2) and (2, 0).
void Make_Cad_Square(Integer a, Integer b, Integer diagonal) {
  if (a == b) return;
  Double ax, ay, bx, by;
  if (!Cad_End_Position(a, ax, ay) || !Cad_End_Position(b, bx, by)) return;
  // The diagonal gives way only to a whole square: with no room in the CAD
  // tables for its two corners and four sides nothing is added and the
  // diagonal stays.
  if (CadPointCount > MaxCadItems - 2 || CadLineCount > MaxCadItems - 4) return;
  const Double d = Calc_Distance(ax, ay, bx, by);
  const Double theta = Calc_Direction_Angle(ax, ay, bx, by);
  const Double side = std::sqrt(d * d * 0.5);
  const Double t3 = Normalize_Angle(theta + QuarterPi), t4 = Normalize_Angle(theta - QuarterPi);
  const Integer p3 = Add_Cad_Point(ax + side * std::cos(t3), ay + side * std::sin(t3));
  const Integer p4 = Add_Cad_Point(ax + side * std::cos(t4), ay + side * std::sin(t4));
  Long colour = 0;
  Byte style = 1;
  Get_Cad_Line_Attr(colour, style);
  // The four sides run round from a over p4, b and p3 back to a, sharing the corner codes.
  Add_Straight(a, Integer(-p4), colour, style);
  Add_Straight(Integer(-p4), b, colour, style);
  Add_Straight(b, Integer(-p3), colour, style);
  Add_Straight(Integer(-p3), a, colour, style);
  // Kind 0 takes the diagonal out without shifting the numbers of the lines behind it. A diagonal
  // of 0 means there is none to remove.
  if (diagonal >= 1 && diagonal <= CadLineCount) CadLineKind[diagonal] = 0;
  Draw_Plan(-1);
}

// b is the corner between a and c, and the fourth corner is a + c - b: a (4, 0), b (0, 0), c (1,
// 3) give (5, 3). Only the two sides that meet there are added.
void Make_Cad_Parallelogram(Integer a, Integer b, Integer c) {
  if (a == b || b == c || a == c) return;
  Double ax, ay, bx, by, cx, cy;
  if (!Cad_End_Position(a, ax, ay) || !Cad_End_Position(b, bx, by) || !Cad_End_Position(c, cx, cy)) return;
  // Parallel guide lines (three corners on one line) give no fourth corner.
  const Double cross = (ax - bx) * (cy - by) - (ay - by) * (cx - bx);
  // The cross product divided by this is the sine of the angle at b, so the limit holds for small
  // and large figures alike.
  const Double scale = Calc_Distance(ax, ay, bx, by) * Calc_Distance(cx, cy, bx, by);
  if (scale == 0 || std::fabs(cross) <= 1e-12 * scale) return;
  const Integer d = Add_Cad_Point(ax + cx - bx, ay + cy - by);
  if (d == 0) return;
  Long colour = 0;
  Byte style = 1;
  Get_Cad_Line_Attr(colour, style);
  Add_Straight(a, Integer(-d), colour, style);
  Add_Straight(c, Integer(-d), colour, style);
  Draw_Plan(-1);
}

void Add_TsCad_Line(Double x, Double y, Long colour, Byte style) {
  if (StationIndex < 1 || StationIndex >= PointSlots) return;
  const Double sx = PointX[StationIndex], sy = PointY[StationIndex];
  // The direction is taken first, because the next call overwrites CurPointX and CurPointY with
  // the foot.
  const Double theta = Calc_Direction_Angle(sx, sy, CurPointX, CurPointY);
  Calc_Foot_Point(x, y, sx, sy, CurPointX, CurPointY);
  const Double fx = CurPointX, fy = CurPointY;
  const Integer p1 = Add_Cad_Point(fx + 2.5 * std::cos(theta), fy + 2.5 * std::sin(theta));
  const Integer p2 = Add_Cad_Point(fx + 2.5 * std::cos(theta - Pi), fy + 2.5 * std::sin(theta - Pi));
  if (p1 != 0 && p2 != 0) Add_Straight(Integer(-p1), Integer(-p2), colour, style);
  GenbaChanged = true;
}

// ---- Drawing parts ---------------------------------------------------------------------

void Insert_Part() {
  Long colour = 0;
  Byte style = 1;
  Get_Cad_Line_Attr(colour, style);
  // The shift that brings the part's base point PlotX3, PlotY3 to PlotX1, PlotY1.
  // Transform_Part_Item is then applied to the shifted item with PlotX2, PlotY2.
  const Double dx = PlotX1 - PlotX3, dy = PlotY1 - PlotY3;
  for (Long i = 1; i <= PlotLineCount && i < Long(PlotLine.size()); ++i) {
    const PlotLineRec& r = PlotLine[i];
    if (r.Shape == 1) {
      Double x1 = r.X1 + dx, y1 = r.Y1 + dy, x2 = r.X2 + dx, y2 = r.Y2 + dy;
      Transform_Part_Item(1, PlotX2, PlotY2, x1, y1, x2, y2);
      const Integer a = Add_Cad_Point(x1, y1);
      const Integer b = Add_Cad_Point(x2, y2);
      if (a != 0 && b != 0) Add_Cad_Line(1, Integer(-a), Integer(-b), colour, 1, 0, 0, 0);
    } else if (r.Shape == 2) {
      // For an arc X1, Y1 is the centre and Size the radius, while X2 and Y2 hold the start and
      // end angles, so the shift is not added to them.
      Double cx = r.X1 + dx, cy = r.Y1 + dy, s = r.X2, e = r.Y2;
      Transform_Part_Item(2, PlotX2, PlotY2, cx, cy, s, e);
      const Integer c = Add_Cad_Point(cx, cy);
      if (c != 0) Add_Cad_Line(2, Integer(-c), 0, colour, 1, r.Size, s, e);
    }
  }
  GenbaChanged = true;
}

// Draws the part as an overlay for the mouse position, leaving the CAD tables untouched.
void Draw_Part_Preview(Plan_Picture& picture, Double mouse_x, Double mouse_y) {
  if (PlanTool != ToolPartBase && PlanTool != ToolPartDirection) return;
  const Integer tool = PlanTool;
  picture.Paint_Overlay(Overlay_Slot::PartPreview, [=](Plan_Canvas& c) {
    // White on a black background and black on any other, so the preview stands out.
    const Long colour = PlanBackColor == 0 ? 0xFFFFFF : 0;
    const Plan_View& v = c.view;
    for (Long i = 1; i <= PlotLineCount && i < Long(PlotLine.size()); ++i) {
      const PlotLineRec& r = PlotLine[i];
      if (r.Shape != 1 && r.Shape != 2) continue;
      Double x1, y1, x2 = r.X2, y2 = r.Y2;
      // Here the base point follows the mouse and the part is only shifted. In the other branch
      // the base stays at PlotX1, PlotY1 and the mouse takes the place of PlotX2, PlotY2, by the
      // same steps as in Insert_Part.
      if (tool == 44) {
        x1 = r.X1 - PlotX3 + mouse_x;
        y1 = r.Y1 - PlotY3 + mouse_y;
        if (r.Shape == 1) {
          x2 = r.X2 - PlotX3 + mouse_x;
          y2 = r.Y2 - PlotY3 + mouse_y;
        }
      } else {
        x1 = r.X1 + PlotX1 - PlotX3;
        y1 = r.Y1 + PlotY1 - PlotY3;
        if (r.Shape == 1) {
          x2 = r.X2 + PlotX1 - PlotX3;
          y2 = r.Y2 + PlotY1 - PlotY3;
        }
        Transform_Part_Item(r.Shape, mouse_x, mouse_y, x1, y1, x2, y2);
      }
      if (r.Shape == 1) {
        Draw_Line_Clipped(c, x1, y1, x2, y2, colour, 1, 1);
      } else if (Is_Inside_View(v, x1, y1)) {
        // An arc is shown only while its centre is in view, and its angles are brought back into
        // range after the transformation.
        Draw_Arc(c, x1, y1, r.Size, colour, Normalize_Angle(x2), Normalize_Angle(y2));
      }
    }
  });
  PartPreviewCleared = 0;
  PlanMouse.PartPreviewX = mouse_x;
  PlanMouse.PartPreviewY = mouse_y;
}

}  // namespace brolvex
