// Modes 15 to 18 on the observation screen: the fields read, the element and
// its stake drawn on the plan, the inputs kept with the site.
#include <cmath>

#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/Sound.h"
#include "core/State.h"
#include "route/Curve_Formulas.h"
#include "route/Element_Stakes.h"

namespace brolvex {
namespace {

constexpr Long ColorMagentaArc = 0xFF00FF;

Double Field(Main_Screen& s, QStringView name) { return Parse_Double(s.Control(name).Text()); }

// Point numbers start at 1, so the 0 of an unset index fails here before it can reach the point
// arrays.
bool Valid_Point(Long i) { return i >= 1 && i <= PointCount; }

// The stake named by txtTen: marked when named and its chainage positive;
// an empty name asks for one (sound 17).
bool Name_And_Mark(Main_Screen& s, bool positive) {
  // The name is stored even when the stake is then turned down. The callers have by now set the
  // stake's coordinates and kept their inputs, and a false result undoes neither.
  CurPointName = s.txtTen().Text().trimmed();
  if (!positive) return false;
  if (CurPointName.isEmpty()) {
    PlayBeep(17);
    return false;
  }
  s.Plan().Draw_Current_Point(ColorRed);
  return true;
}

void Show_Width(Main_Screen& s, const Element_Stake& e, bool with_width) {
  CurPointX = e.stake_x;
  CurPointY = e.stake_y;
  // The stake is a plan position only, so a height left by an earlier point must not stay with it.
  CurPointH = NoHeight;
  if (!with_width) return;
  s.Plan().Draw_Point_Circle(e.x, e.y, 4, ColorBlue);
  s.Plan().Draw_Line_Clipped(e.x, e.y, e.stake_x, e.stake_y, ColorBlue, 2, StyleSolid);
}

}  // namespace

void Set_Stake_Name(Main_Screen& s, Double chainage) {
  s.txtTen().Set_Text(Stake_Name(chainage, Field(s, u"txtIH"), Field(s, u"txtFH")));
}

bool Calc_Line_Stake(Main_Screen& s, int no_redraw) {
  const Long i1 = StationIndex, i2 = BacksightIndex;
  if (!Valid_Point(i1) || !Valid_Point(i2)) return false;
  if (no_redraw == 0) s.Plan().Draw_Plan(0);
  const Double x1 = PointX[i1], y1 = PointY[i1], x2 = PointX[i2], y2 = PointY[i2];
  s.Plan().Draw_Line_Clipped(x1, y1, x2, y2, ColorRed, 2, StyleSolid);
  const Double ih = Field(s, u"txtIH"), fh = Field(s, u"txtFH"), s0 = Field(s, u"txtSuihei"), st = Field(s, u"txtKyori");
  const Element_Stake e = Line_Stake(x1, y1, x2, y2, s0, st, ih, fh);
  // Repeats the choice made in Line_Stake, so that the width line is drawn exactly when the stake
  // lies off the centre line.
  const Double w = ih > 0 ? ih : fh;
  CurPointX = e.stake_x;
  CurPointY = e.stake_y;
  CurPointH = NoHeight;
  if (std::fabs(w) > 0) s.Plan().Draw_Line_Clipped(e.x, e.y, e.stake_x, e.stake_y, ColorBlue, 2, StyleSolid);
  LineStakeFromIndex = Integer(i1);
  LineStakeToIndex = Integer(i2);
  LineStakeFromChainage = s0;
  LineStakeLeftWidth = Single(ih);
  LineStakeRightWidth = Single(fh);
  return Name_And_Mark(s, st > 0);
}

bool Calc_Curve_Stake(Main_Screen& s, int no_redraw) {
  // Decides what the second point is: the EC, or else the IP. With the IP the line between the two
  // points is the tangent itself and is drawn at once; with the EC the IP has to be constructed
  // first.
  const bool through_ec = WorkMode == ModeRosenCurveEc;
  const Long i1 = StationIndex, i2 = BacksightIndex;
  if (i1 == i2 || !Valid_Point(i1) || !Valid_Point(i2)) return false;
  if (no_redraw == 0) s.Plan().Draw_Plan(0);
  const Double x1 = PointX[i1], y1 = PointY[i1], x2 = PointX[i2], y2 = PointY[i2];
  if (!through_ec) s.Plan().Draw_Line_Clipped(x1, y1, x2, y2, ColorRed, 2, StyleSolid);
  const Double r = Field(s, u"txtSuihei"), rr = std::fabs(r);
  if (rr == 0) return false;
  if (through_ec) {
    const Double c = Calc_Distance(x1, y1, x2, y2);
    // A chord longer than the diameter has no arc of that radius.
    if (c > 2 * rr) {
      if (no_redraw == 0) Tell_Refusal(RadiusBelowHalfChordMessage);
      return false;
    }
    // A negative entry is a length to add to the whole arc. On radius 50 a chord of 50 has an arc
    // of 52.36, so -5 becomes 57.36. The sum is written back as a positive number, so a later
    // redraw does not add the arc again, and the stake name is renewed to match.
    if (Field(s, u"txtKyori") < 0) {
      const Double target = std::fabs(Field(s, u"txtKyori")) + Curve_Length_Of_Chord(x1, y1, x2, y2, r);
      s.txtKyori().Set_Text(Format_Decimals(target, 3));
      Set_Stake_Name(s, target);
    }
    // Alpha is half the central angle and also the angle between chord and tangent. A chord of 100
    // on radius 100 gives 30° and a tangent length of 50 / cos 30° = 57.74.
    const Double alpha = HalfPi - Arc_Cos(c / (2 * rr));
    const Double chord_dir = Calc_Direction_Angle(x1, y1, x2, y2);
    // Angles grow to the right, so on a right curve the tangent at BC lies to the left of the
    // chord.
    const Double t = r >= 0 ? chord_dir - alpha : chord_dir + alpha;
    const Double tl = 0.5 * c / std::cos(alpha);
    const Double ipx = x1 + tl * std::cos(t), ipy = y1 + tl * std::sin(t);
    s.Plan().Draw_Line_Clipped(x1, y1, ipx, ipy, ColorRed, 2, StyleSolid);
    s.Plan().Draw_Line_Clipped(x2, y2, ipx, ipy, ColorRed, 2, StyleSolid);
  }
  // Read after the rewrite above, so that a converted target is the one staked.
  const Double s0 = Field(s, u"txtVerti"), st = Field(s, u"txtKyori");
  if (st < 0) return false;
  const Double ih = Field(s, u"txtIH"), fh = Field(s, u"txtFH");
  const auto e = Curve_Stake(through_ec, x1, y1, x2, y2, r, s0, st, ih, fh);
  if (!e) return false;
  Show_Width(s, *e, std::fabs(ih) > 0 || std::fabs(fh) > 0);
  // The arc run through from BC to the centre-line point.
  if (r >= 0) s.Plan().Draw_Arc_Between_Points(x1, y1, e->centre_x, e->centre_y, e->x, e->y, ColorMagentaArc, rr);
  else s.Plan().Draw_Arc_Between_Points(e->x, e->y, e->centre_x, e->centre_y, x1, y1, ColorMagentaArc, rr);
  CurveStakeFromIndex = Integer(i1);
  CurveStakeToIndex = Integer(i2);
  CurveStakeRadius = r;
  CurveStakeFromChainage = s0;
  CurveStakeLeftWidth = Single(ih);
  CurveStakeRightWidth = Single(fh);
  return Name_And_Mark(s, st > 0);
}

void Draw_Clothoid_Chords(Main_Screen& s, Long colour, Integer turn, Double l, Double theta, Double x0, Double y0,
                          Double a) {
  // At 3 pixels per metre a length of 100 m covers 300 pixels and is drawn in 15 chords.
  long n = std::lround(std::nearbyint(s.Plan().Pix_Per_Meter_X() * l) / 20.0);
  n = std::clamp(n, 1L, 30L);
  Double px = x0, py = y0, arc = 0;
  for (long k = 0; k <= n; ++k) {
    // The first pass already steps to l / n, so the radius a² / arc never divides by 0. The extra
    // pass at the end makes up for rounding in the sum; if l was already reached it repeats the
    // last point, which the comparison below skips.
    arc = std::min(arc + l / Double(n), l);
    const auto p = Calc_Clothoid_Chord_Point(turn, a * a / arc, arc, theta, 0, x0, y0);
    // The tangent angle grows with the arc length, so after one refusal the later points would
    // fail too.
    if (!p) break;
    if (p->x != px || p->y != py) {
      s.Plan().Draw_Line_Clipped(px, py, p->x, p->y, colour, 2, StyleSolid);
      px = p->x;
      py = p->y;
    }
  }
}

bool Calc_Clothoid_Stake(Main_Screen& s, int no_redraw) {
  const Long i1 = StationIndex, i2 = BacksightIndex;
  if (!Valid_Point(i1) || !Valid_Point(i2)) return false;
  if (no_redraw == 0) s.Plan().Draw_Plan(0);
  const Double x1 = PointX[i1], y1 = PointY[i1], x2 = PointX[i2], y2 = PointY[i2];
  s.Plan().Draw_Line_Clipped(x1, y1, x2, y2, ColorRed, 2, StyleSolid);
  Double a = Field(s, u"txtSuihei");
  const Double s0 = Field(s, u"txtVerti"), st = Field(s, u"txtKyori");
  if (a == 0 || st == 0) return false;
  // For a target below s0 the curve is still run forwards from the first point, over the distance
  // between the chainages. Left and right then swap: from 100 to 60 with IH = 3, l is 40 and w
  // turns from -3 to 3.
  const int dir = st < s0 ? -1 : 1;
  const Double l = std::fabs(st - s0);
  const Double ih = Field(s, u"txtIH"), fh = Field(s, u"txtFH");
  Double w = std::fabs(ih) > 0 ? -std::fabs(ih) : std::fabs(fh);
  if (dir == -1) w = -w;
  const Integer turn = a >= 0 ? 1 : -1;
  a = std::fabs(a);
  // Equal chainages leave no length, and the radius a² / l below would divide by 0.
  if (!(l > 0)) return false;
  const Double theta = Calc_Direction_Angle(x1, y1, x2, y2);
  // The radius at the stake follows from R L = A²: a = 100 and l = 50 give 200 and a tangent angle
  // of 0.125.
  const auto e = Calc_Clothoid_Chord_Point(turn, a * a / l, l, theta, w, x1, y1);
  // Beyond a tangent angle of pi the clothoid has no point to stake.
  if (!e) {
    if (no_redraw == 0) Tell_Refusal(ClothoidPastHalfTurnMessage);
    return false;
  }
  CurPoint2X = e->stake_x;
  CurPoint2Y = e->stake_y;
  Show_Width(s, *e, w != 0);
  Draw_Clothoid_Chords(s, ColorMagentaArc, turn, l, theta, x1, y1, a);
  ClothoidStakeFromIndex = Integer(i1);
  ClothoidStakeToIndex = Integer(i2);
  // The sign removed from a above is put back, so the kept parameter still tells the side of the
  // turn.
  ClothoidStakeParameter = turn * a;
  ClothoidStakeFromChainage = s0;
  ClothoidStakeLeftWidth = Single(ih);
  ClothoidStakeRightWidth = Single(fh);
  // A chainage of 0 was refused earlier, and a negative one is accepted here, unlike for line and
  // curve stakes.
  return Name_And_Mark(s, true);
}

}  // namespace brolvex
