/*
 * Keeps length labels as pairs of point numbers in five parallel vectors indexed from 1, and sets
 * up the texts drawn beside lines and angles. Draw_Length_Labels measures the distance afresh, has
 * Place_Text_Along_Line fill PlanText[0], draws that slot, and stores the anchor that
 * Find_Nearest_Length_Label later searches. The slot and EditTextIndex are shared with the other
 * plan texts, so a placement must be drawn before the next one overwrites it. Loading restores
 * only the state and the pair; an anchor is 0,0 until its label is drawn.
 */
#include "plan/LengthLabels.h"

#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Reductions.h"
#include "core/Settings.h"
#include "core/SiteRecords.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Paths.h"
#include "plan/PlanState.h"
#include "plan/PlanTexts.h"
#include "plan/PlanView.h"

namespace brolvex {
namespace {

QString Site_File() { return Resolve_Path_No_Case(GenbaFolder + QStringLiteral("MojiDat.qvn")); }

// Sizes the five vectors for the present count, so the count is raised first. Five labels need
// indexes 1 to 5 and get 7 slots. Vectors never shrink here.
void Grow_Labels() {
  const std::size_t n = std::size_t(LengthLabelCount) + 2;
  for (auto* v : {&LengthLabelFrom, &LengthLabelTo, &LengthLabelState})
    if (v->size() < n) v->resize(n);
  for (auto* v : {&LengthLabelX, &LengthLabelY})
    if (v->size() < n) v->resize(n);
}

// The range tests come first because PointKind may only be read at a valid index.
bool Live_Point(Integer p) { return p >= 1 && p <= PointCount && p < PointSlots && PointKind[p] != KindDeleted; }

// The working copy of a text along a line or an angle. Its Angle is the
// direction of the text's lower side (`down`): the drawing sets a text's top
// 1.2 sizes from its anchor against that direction, so the text stands on
// its anchor beside the line rather than across it.
void Set_Working(Integer e, Double x, Double y, const QString& text, Single& size, Long color, Double down) {
  Begin_Text_Placement(0, e, x, y, text, 0, size);
  PlanText[0].Color = color;
  PlanText[0].Used = 1;
  PlanText[0].Angle = Normalize_Angle(down);
}

}  // namespace

// Slot 0 is unused; two slots match the vectors' size at start.
void Clear_Length_Labels() {
  LengthLabelCount = 0;
  LengthLabelFrom.assign(2, 0);
  LengthLabelTo.assign(2, 0);
  LengthLabelState.assign(2, 0);
  LengthLabelX.assign(2, 0);
  LengthLabelY.assign(2, 0);
}

// Whether the points exist is not asked here: a pair with a missing or deleted point is stored,
// and drawing passes over it.
void Add_Length_Label(Integer from, Integer to) {
  if (from <= 0 || to <= 0) return;
  if (LengthLabelCount >= 32767) return;   // the count is 16-bit
  ++LengthLabelCount;
  Grow_Labels();
  // State 1 marks a label in use; drawing, searching and saving skip state 99, a deleted one whose
  // slot remains.
  LengthLabelState[LengthLabelCount] = 1;
  LengthLabelFrom[LengthLabelCount] = from;
  LengthLabelTo[LengthLabelCount] = to;
  LengthLabelX[LengthLabelCount] = 0;
  LengthLabelY[LengthLabelCount] = 0;
}

void Draw_Working_Text(Plan_Canvas& c) {
  // EditTextIndex belongs to the text being edited; 9999 is lent to it for this one drawing call
  // and the former value put back.
  const Integer kept = EditTextIndex;
  EditTextIndex = 9999;
  Draw_Plan_Texts(c, -1, 0);
  EditTextIndex = kept;
}

void Draw_Length_Labels(Plan_Canvas& c) {
  if (ShowDistanceText == 0) return;
  const Integer kept = EditTextIndex;
  for (Integer i = 1; i <= LengthLabelCount; ++i) {
    if (LengthLabelState[i] == 99) continue;
    const Integer a = LengthLabelFrom[i], b = LengthLabelTo[i];
    if (!Live_Point(a) || !Live_Point(b)) continue;
    Double d = Calc_Distance(PointX[a], PointY[a], PointX[b], PointY[b]);
    if (ShowSphericalDist != 0) {
      const Double k = Calc_Scale_Factor(PointX[a], PointY[a], PointX[b], PointY[b]);
      // The distance is rounded to millimetre digits before the scale factor is applied: 100.0004
      // becomes 100.000, and divided by 0.9999 it shows as 100.010. A factor of 0 leaves the plane
      // distance.
      if (k != 0) d = Round_Decimals(d, 3) / k;
    }
    // For 12.3456 rounding shows 12.346, truncating 12.345.
    const QString text = DistTruncate == 0 ? Format_Decimals(d, 3) : Format_Decimals_Trunc(d, 3);
    Single size = 0;
    Place_Text_Along_Line(0, 255, a, b, text, size, 0, 0);
    EditTextIndex = 9999;
    Draw_Plan_Texts(c, -1, 0);
    // The anchor is read back from the working slot, because only the placement knows where the
    // text went.
    LengthLabelX[i] = PlanText[0].X;
    LengthLabelY[i] = PlanText[0].Y;
  }
  EditTextIndex = kept;
}

Integer Find_Nearest_Length_Label(Double x, Double y) {
  Double best = 999999;
  Integer found = 0;
  for (Integer i = 1; i <= LengthLabelCount; ++i) {
    if (LengthLabelState[i] == 99) continue;
    const Double d = Calc_Distance(x, y, LengthLabelX[i], LengthLabelY[i]);
    if (d < best) {
      best = d;
      found = i;
    }
  }
  // The scale is checked before it divides. At scale 0.2 a label 8 units away measures 40 and is
  // found; one 12 units away measures 60 and gives 0.
  if (found == 0 || PlanView.ViewScale <= 0) return 0;
  return best / PlanView.ViewScale < 50 ? found : 0;
}

// Deleted labels are left out, so after a reload the remaining ones are numbered without gaps. A
// label from point 3 to point 7 begins "1,3,7,,,".
QByteArray Build_Length_Label_Bytes() {
  QByteArray out;
  for (Integer i = 1; i <= LengthLabelCount; ++i) {
    if (LengthLabelState[i] == 99) continue;
    Append_Whole(out, LengthLabelState[i]);
    Append_Whole(out, LengthLabelFrom[i]);
    Append_Whole(out, LengthLabelTo[i]);
    out += ",,";
    Append_Number(out, LengthLabelX[i]);
    Append_Number(out, LengthLabelY[i]);
    out += "-65536,50,\r\n";
  }
  return out;
}

void Parse_Length_Label_Bytes(const QByteArray& bytes) {
  Clear_Length_Labels();
  For_Each_Line(bytes, [](Span line) {
    Span f[3];
    // Lines with fewer than three fields are skipped. The stored anchor is not read, since the
    // next drawing computes it again.
    if (!Split_Fields(line, f, 3)) return;
    if (LengthLabelCount >= 32767) return;
    auto whole = [](Span s) {
      const QString t = From_Cp932(QByteArray(s.p, s.n));
      return Parse_Integer(t);
    };
    ++LengthLabelCount;
    Grow_Labels();
    LengthLabelState[LengthLabelCount] = whole(f[0]);
    // Point numbers are taken as they stand; Live_Point sorts out unusable ones at drawing time.
    LengthLabelFrom[LengthLabelCount] = whole(f[1]);
    LengthLabelTo[LengthLabelCount] = whole(f[2]);
    LengthLabelX[LengthLabelCount] = 0;
    LengthLabelY[LengthLabelCount] = 0;
  });
}

void Load_Length_Labels() {
  // Cleared before the file is looked for, so a site without one does not keep the labels of the
  // site before it.
  Clear_Length_Labels();
  if (!File_Exists(Site_File())) return;
  if (const auto bytes = Read_File_Bytes(Site_File())) Parse_Length_Label_Bytes(*bytes);
}

bool Save_Length_Labels() {
  // The count includes deleted labels. When all of them are deleted it is still above 0, and the
  // file is rewritten empty rather than left with the old labels.
  if (LengthLabelCount == 0) return true;
  return Site_Save(GenbaFolder, QStringLiteral("MojiDat.qvn"), Build_Length_Label_Bytes());
}

void Place_Text_Along_Line(Integer kind, Long color, Integer from, Integer to, const QString& text,
                           Single& size, Double x2, Double y2) {
  // Set before the checks, so the caller gets a height even when a bad point number leaves
  // PlanText[0] unchanged.
  size = Single(1.5 * PlanView.TenPixelLength);
  if (from < 1 || from >= PointSlots) return;
  const Double ax = PointX[from], ay = PointY[from];
  Double bx = x2, by = y2;
  if (kind != 2) {
    if (to < 1 || to >= PointSlots) return;
    bx = PointX[to];
    by = PointY[to];
  }
  const Double theta = Calc_Direction_Angle(ax, ay, bx, by);
  const Integer e = Upright_Escapement(ax, ay, bx, by);
  const Double mx = (ax + bx) / 2, my = (ay + by) / 2;
  const Double n = text.size(), s = size;
  const Double ux = std::cos(theta), uy = std::sin(theta);
  // The unit vector a quarter turn back from the line's direction; g moves the text along it, off
  // the line.
  const Double wx = std::cos(theta - HalfPi), wy = std::sin(theta - HalfPi);
  const Double g = (kind == 0 || kind == 2) ? 0.2 * s : 2.4 * s;
  Double x, y;
  // Half the text's length is taken as 0.25 of its size per character: 6 characters of size 2
  // start 3 units before the middle. Past Pi both signs turn, so up to 3/2 Pi a line drawn the
  // other way puts its text in the same place. The last quarter uses 0.2, here 2.4 units.
  if (theta <= Pi) {
    x = mx - 0.25 * n * s * ux + g * wx;
    y = my - 0.25 * n * s * uy + g * wy;
  } else if (theta <= 3 * HalfPi) {
    x = mx + 0.25 * n * s * ux - g * wx;
    y = my + 0.25 * n * s * uy - g * wy;
  } else {
    x = mx + 0.2 * n * s * ux - g * wx;
    y = my + 0.2 * n * s * uy - g * wy;
  }
  Set_Working(e, x, y, text, size, color, theta <= Pi ? theta + HalfPi : theta - HalfPi);
}

void Place_Angle_Text(Long color, Integer vertex, Integer other, const QString& text, Single& size,
                      Double angle) {
  size = Single(2 * PlanView.TenPixelLength);
  if (vertex < 1 || vertex >= PointSlots || other < 1 || other >= PointSlots) return;
  const Double vx = PointX[vertex], vy = PointY[vertex];
  // The bisector of the angle: with the other point at 90 degrees and an angle of 60, the text
  // goes out at 60 degrees.
  const Double beta =
      Normalize_Angle(Calc_Direction_Angle(vx, vy, PointX[other], PointY[other]) - angle / 2);
  const Double l = 5 * PlanView.TenPixelLength;
  const Double px = vx + l * std::cos(beta), py = vy + l * std::sin(beta);
  // The escapement is in tenths of a degree. Past Pi it is turned by half a circle so the text is
  // not upside down, then brought back above 0: 2700 becomes 900, and 300 becomes -1500, then
  // 2100.
  Integer e = Integer(std::nearbyint(Calc_Draw_Angle(vx, vy, px, py) / Pi * 1800));
  if (beta > Pi) {
    e -= 1800;
    if (e < 0) e += 3600;
  }
  const Double mx = (vx + px) / 2, my = (vy + py) / 2;
  const Double w = Double(size) * text.size();
  const Double bx = std::cos(beta), by = std::sin(beta);
  const Double wx = std::cos(beta - HalfPi), wy = std::sin(beta - HalfPi);
  const Double s = size;
  Double x, y;
  // mx, my lie half of l from the vertex. Up to Pi the anchor is moved on by a share of l, ending
  // 1.3 l or 0.7 l out. Beyond Pi the turned text runs back towards the vertex, so the shift
  // depends on its width w instead.
  if (beta <= HalfPi) {
    x = mx + 0.8 * l * bx + 1.5 * s * wx;
    y = my + 0.8 * l * by + 1.5 * s * wy;
  } else if (beta <= Pi) {
    x = mx + 0.2 * l * bx + 1.5 * s * wx;
    y = my + 0.2 * l * by + 1.5 * s * wy;
  } else if (beta <= 3 * HalfPi) {
    x = mx + 0.8 * w * bx - s * wx;
    y = my + 0.8 * w * by - s * wy;
  } else {
    x = mx + 0.9 * w * bx - s * wx;
    y = my + 0.9 * w * by - s * wy;
  }
  Set_Working(e, x, y, text, size, color, beta <= Pi ? beta + HalfPi : beta - HalfPi);
}

}  // namespace brolvex
