/*
 * Draws the route on a plan from the IP list, without reading the main-point table: first the
 * legs, then a curve or a bare mark at each intermediate IP, and last the two end IPs.
 * Draw_Rosen_Plan chooses the form from R, A1 and A2. The curve functions work in the same shared
 * variables as the main-point calculation and overwrite them. Draw_Clothoid takes its curve from
 * CurClothoid, and the labels take their number from CurIpNumber, so both must be set before the
 * drawing calls.
 */
#include "route/Route_Drawing.h"

#include <cmath>

#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/ManagementFile.h"
#include "core/Settings.h"
#include "route/Clothoid.h"
#include "route/Clothoid_Pair.h"
#include "route/Ip_Kinds.h"
#include "route/Main_Points.h"
#include "route/Route_State.h"

namespace brolvex {
namespace {

constexpr Double MarkRadius = 5;   // pixels

// Pair has a clothoid on both sides, In only before the arc and Out only after it. The side
// without one is marked EC or BC in place of KA and KE.
enum class Clothoid_Form { Pair, In, Out };

IpPointRec& Ip(int i) { return IpPoint[std::size_t(i)]; }

QString Numbered(const char* letters, const char* suffix = "") {
  return QLatin1String(letters) + QString::number(CurIpNumber) + QLatin1String(suffix);
}

void Mark(Screen_Plan& p, Double x, Double y, const QString& label, Long colour, Double east_pixels = 0) {
  p.Draw_Point_Circle(x, y, MarkRadius, colour);
  // Y is the axis along which labels move, so the pixel shift is turned into metres: 10 pixels at
  // 4 pixels per metre are 2.5. Without a positive scale there is no shift.
  const Double ppm = p.Pix_Per_Meter_X();
  p.Draw_Text_At_Point(x, y + (ppm > 0 ? east_pixels / ppm : 0), label, colour);
}

void Mark_Ip(Screen_Plan& p, const IpPointRec& ip) {
  p.Draw_Text_At_Point(ip.X, ip.Y, ip.Name.trimmed(), RosenColors[3]);
  p.Draw_Point_Circle(ip.X, ip.Y, MarkRadius, RosenColors[3]);
}

// A KE label stands 10 pixels further east than its point.
constexpr Double KeShift = 10;

void Draw_Clothoid_Form(Screen_Plan& p, int i, Double r, Clothoid_Form form) {
  if (p.Pix_Per_Meter_X() == 0) return;
  const IpPointRec &ip = Ip(i), &prev = Ip(i - 1), &next = Ip(i + 1);
  CurveIpX = ip.X;
  CurveIpY = ip.Y;
  ClothoidRec e1, e2;
  if (!Calc_Clothoid_Pair(i, r, e1, e2)) return;
  if (!std::isfinite(e1.TangentLength) || !std::isfinite(e2.TangentLength)) return;
  const Long main = PlotColors[5];

  // Each clothoid from its KA on the leg towards `from`, drawn, its KE the
  // arc's end on that side; KA and KE marked unless that side has none.
  auto leg = [&](ClothoidRec& e, const IpPointRec& from, Double& ke_x, Double& ke_y, bool marked, const char* n) {
    const Double b = Calc_Direction_Angle(ip.X, ip.Y, from.X, from.Y);
    e.StartX = ip.X + e.TangentLength * std::cos(b);
    e.StartY = ip.Y + e.TangentLength * std::sin(b);
    // Draw_Clothoid sees only CurClothoid, so the copy has to follow the start point and precede
    // the call.
    CurClothoid = e;
    Draw_Clothoid(p, RosenColors[2]);
    Calc_Clothoid_End_Point(e.L, e.KeX, e.KeY, e);
    ke_x = e.KeX;
    ke_y = e.KeY;
    if (marked) {
      Mark(p, e.StartX, e.StartY, Numbered("KA", n), main);
      Mark(p, e.KeX, e.KeY, Numbered("KE", n), main, KeShift);
    }
  };
  // Both sides are run whatever the form, because the arc needs BC and EC from them; the form
  // decides only which marks are set.
  leg(e1, prev, CurveBcX, CurveBcY, form != Clothoid_Form::Out, "-1");
  leg(e2, next, CurveEcX, CurveEcY, form != Clothoid_Form::In, "-2");

  if (ArcLength == 0) {
    // The clothoids use up the whole angle (a convex clothoid): SP at their
    // junction, no arc (the one-sided forms do as the pair does).
    CurveSpX = CurveBcX;
    CurveSpY = CurveBcY;
  } else {
    // The arc's centre from the chord BC-EC.
    const Double c = Calc_Distance(CurveBcX, CurveBcY, CurveEcX, CurveEcY);
    // With BC and EC on one point the chord has no direction, so the function ends here, before SP
    // and the IP are marked.
    if (c == 0) return;
    const Double beta = Arc_Cos(c / 2 / r);
    const Double chord = Calc_Direction_Angle(CurveBcX, CurveBcY, CurveEcX, CurveEcY);
    const Double a = CurveTurn == 1 ? chord + beta : chord - beta;
    CurveCenterX = CurveBcX + r * std::cos(a);
    CurveCenterY = CurveBcY + r * std::sin(a);
    CurveRadius = r;
    ArcStartAngle = Calc_Draw_Angle(CurveCenterX, CurveCenterY, CurveBcX, CurveBcY);
    ArcEndAngle = Calc_Draw_Angle(CurveCenterX, CurveCenterY, CurveEcX, CurveEcY);
    if (CurveTurn == -1) std::swap(ArcStartAngle, ArcEndAngle);
    // SP halfway along the arc.
    const Double d = Calc_Direction_Angle(CurveCenterX, CurveCenterY, CurveBcX, CurveBcY);
    const Double u = CurveTurn == 1 ? d + CurveAngle / 2 : d - CurveAngle / 2;
    CurveSpX = CurveCenterX + r * std::cos(u);
    CurveSpY = CurveCenterY + r * std::sin(u);
    p.Draw_Arc_By_Chords(CurveCenterX, CurveCenterY, r, CurveAngle, RosenColors[1], ArcEndAngle, ArcStartAngle, 2);
  }
  if (form == Clothoid_Form::In) Mark(p, CurveEcX, CurveEcY, Numbered("EC"), main);
  if (form == Clothoid_Form::Out) Mark(p, CurveBcX, CurveBcY, Numbered("BC"), main);
  Mark(p, CurveSpX, CurveSpY, Numbered("SP"), main);
  Mark_Ip(p, ip);
}

}  // namespace

void Draw_Clothoid(Main_Screen& s, Long colour) { Draw_Clothoid(s.Plan(), colour); }

void Draw_Clothoid(Screen_Plan& p, Long colour) {
  const ClothoidRec& k = CurClothoid;
  if (!(k.L > 0) || !std::isfinite(k.L)) return;
  // About one piece for each 20 pixels, held between 1 and 30. A clothoid of 50 m at 4 pixels per
  // metre is 200 pixels long and gets 10 pieces of 5 m.
  long n = std::lround(std::nearbyint(std::nearbyint(k.L * p.Pix_Per_Meter_X()) / 20));
  if (n <= 0) n = 1;
  if (n > 30) n = 30;
  const Double step = k.L / Double(n);
  Double px = k.StartX, py = k.StartY, at = 0;
  for (long j = 0; j <= n; ++j) {
    // The length is advanced before its first use, so the division below never meets 0. The loop
    // makes one pass more than there are pieces, which reaches L even if the steps add up a little
    // short; a repeated point is not drawn.
    at = std::min(at + step, k.L);
    const Double r = k.A * k.A / at;
    // The clothoid's angle at this length, L/2R: for A = 50 and a length of 25, r is 100 and the
    // angle 0.125. Drawing stops beyond half a turn, and also for A = 0, where r is 0.
    if (at / 2 / r > Pi) break;
    Double x = 0, y = 0;
    if (!Calc_Clothoid_Point(at, k.StartX, k.StartY, x, y, k.StartDirection, k.A, k.Turn)) break;
    if (x != px || y != py) {
      p.Draw_Line_Clipped(px, py, x, y, colour, 2, StyleSolid);
      px = x;
      py = y;
    }
  }
}

void Draw_Rosen_Curve(Main_Screen& s, int i) { Draw_Rosen_Curve(s.Plan(), i); }

void Draw_Rosen_Curve(Screen_Plan& p, int i) {
  // When the curve cannot be placed, only the IP's own mark and name are drawn.
  if (Calc_Simple_Curve(i)) {
    p.Draw_Arc_By_Chords(CurveCenterX, CurveCenterY, CurveRadius, CurveAngle, RosenColors[1], ArcEndAngle,
                         ArcStartAngle, 2);
    const Long main = PlotColors[5];
    p.Draw_Point_Circle(CurveBcX, CurveBcY, MarkRadius, main);
    p.Draw_Point_Circle(CurveEcX, CurveEcY, MarkRadius, main);
    p.Draw_Point_Circle(CurveSpX, CurveSpY, MarkRadius, main);
    p.Draw_Text_At_Point(CurveBcX, CurveBcY, Numbered("BC"), main);
    p.Draw_Text_At_Point(CurveEcX, CurveEcY, Numbered("EC"), main);
    p.Draw_Text_At_Point(CurveSpX, CurveSpY, Numbered("SP"), main);
  }
  Mark_Ip(p, Ip(i));
}

void Draw_Rosen_Clothoid_Pair(Main_Screen& s, int i, Double r) {
  Draw_Clothoid_Form(s.Plan(), i, r, Clothoid_Form::Pair);
}
void Draw_Rosen_Clothoid_In(Main_Screen& s, int i, Double r) {
  Draw_Clothoid_Form(s.Plan(), i, r, Clothoid_Form::In);
}
void Draw_Rosen_Clothoid_Out(Main_Screen& s, int i, Double r) {
  Draw_Clothoid_Form(s.Plan(), i, r, Clothoid_Form::Out);
}

void Draw_Rosen_Plan(Main_Screen& s, int no_redraw) { Draw_Rosen_Plan(s.Plan(), no_redraw); }

void Draw_Rosen_Plan(Screen_Plan& p, int no_redraw) {
  if (no_redraw == 0) p.Draw_Plan(0);
  for (int c = 1; c <= IpCount - 1; ++c)
    p.Draw_Line_Clipped(Ip(c).X, Ip(c).Y, Ip(c + 1).X, Ip(c + 1).Y, RosenColors[0], 2, StyleSolid);
  if (IpCount < 3) return;
  RosenFirstIpNo = FirstIpNo;
  // Numbered as in Calc_Main_Points, so that a label on the plan matches the table. The count goes
  // up before the bend-point branch, which leaves the loop early.
  CurIpNumber = Integer(FirstIpNo - 1);
  Ip(1).Kind = IpBp;
  Ip(IpCount).Kind = IpEp;
  for (int i = 2; i <= IpCount - 1; ++i) {
    IpPointRec& ip = Ip(i);
    ip.Kind = Classify_Ip_Kind(ip.R, ip.A1, ip.A2);
    ++CurIpNumber;
    const Double a1 = std::fabs(ip.A1), a2 = std::fabs(ip.A2);
    Double r = std::fabs(ip.R);
    if (r == 0 && a1 == 0 && a2 == 0) {
      Mark_Ip(p, ip);
      continue;
    }
    if (r == 0) {
      // Convex clothoid: drawn with the radius where its clothoids meet, which
      // stays out of the IP list.
      ClothoidRec e1, e2;
      Calc_Ip_Angle(i, e1, e2);
      CurClothoid = e1;
      // The leg angle is not tested beforehand here; an angle of 0 makes the radius infinite, and
      // the next line passes the IP over.
      r = std::sqrt((a1 * a1 + a2 * a2) / (2 * e1.I));
      if (!std::isfinite(r) || !(r > 0)) continue;   // legs in line: no radius
    }
    // With R = 0 at least one A is above 0 by now, so the last branch is reached only with the
    // IP's own radius.
    if (a1 > 0 && a2 > 0) Draw_Clothoid_Form(p, i, r, Clothoid_Form::Pair);
    else if (a1 > 0) Draw_Clothoid_Form(p, i, r, Clothoid_Form::In);
    else if (a2 > 0) Draw_Clothoid_Form(p, i, r, Clothoid_Form::Out);
    else Draw_Rosen_Curve(p, i);
  }
  Mark_Ip(p, Ip(1));
  Mark_Ip(p, Ip(IpCount));
}

}  // namespace brolvex
