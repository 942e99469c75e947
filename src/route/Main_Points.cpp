/*
 * Builds the main-point table in one walk along the IP list, carrying the running chainage and the
 * last placed point from BP to EP. A curve is first computed into the shared working variables
 * (CurveBcX, ArcLength and the like), which Add_Arc_Points then reads, so nothing may overwrite
 * them in between. A curve that fails leaves the table, the chainage and the last point as they
 * were. The overlap test and the tangent directions come after the walk, since both need the
 * complete table.
 */
#include "route/Main_Points.h"

#include <QStringList>
#include <cmath>
#include <vector>

#include "core/Geometry.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "platform/Messages.h"
#include "route/Chainage_Text.h"
#include "route/Clothoid.h"
#include "route/Clothoid_Pair.h"
#include "route/Curve_Formulas.h"
#include "route/Route_Normal.h"
#include "route/Route_State.h"

namespace brolvex {
namespace {

// Legs shorter than this, or an intersection angle this close to 0 or pi,
// leave the curve undefined.
constexpr Double LeastLeg = 1e-9;
constexpr Double LeastAngle = 1e-9;

const IpPointRec& Ip(int i) { return IpPoint[std::size_t(i)]; }

// The reference returned points into the vector, and the next call may move its storage, so a
// caller has to fill in the remaining fields before it adds another point. Slot 0 is a filler,
// which makes the new record's index equal to MainPointCount.
MainPointRec& Add_Main_Point(const QString& name, Double x, Double y, Double chainage, Byte kind, int ip) {
  MainPoint.push_back(MainPointRec{});
  ++MainPointCount;
  MainPointRec& m = MainPoint.back();
  m.Name = name.left(16);
  m.X = x;
  m.Y = y;
  m.Chainage = chainage;
  m.ChainageText = Format_Break_Chainage(chainage).left(16);
  m.Kind = kind;
  m.IpIndex = Integer(ip);
  return m;
}

// With CurIpNumber 3, "KA" and "-1" give KA3-1, and "BC" alone gives BC3.
QString Numbered(const char* letters, const char* suffix = "") {
  return QLatin1String(letters) + QString::number(CurIpNumber) + QLatin1String(suffix);
}

// The legs at IP i are usable for a curve: both have a length and they are
// neither in line nor reversed.
bool Legs_Allow_Curve(int i) {
  const IpPointRec &a = Ip(i - 1), &o = Ip(i), &b = Ip(i + 1);
  if (Calc_Distance(a.X, a.Y, o.X, o.Y) < LeastLeg || Calc_Distance(o.X, o.Y, b.X, b.Y) < LeastLeg) return false;
  ClothoidRec e1, e2;
  // Calc_Ip_Angle writes the shared turn and angle. They are put back afterwards, so that this
  // test can be made in the middle of a calculation without disturbing it.
  const Integer turn = CurveTurn;
  const Double angle = CurveAngle;
  Calc_Ip_Angle(i, e1, e2);
  const Double deflection = e1.I;
  CurveTurn = turn;
  CurveAngle = angle;
  // A deflection that is not a number fails both comparisons, so it too counts as unusable.
  return deflection > LeastAngle && deflection < Pi - LeastAngle;
}

// Tests the points of one curve together, from its first to the end of the table. One infinite or
// undefined value condemns them all, and the caller then takes them out with Drop_From.
bool Finite_From(Integer first) {
  for (Integer k = first; k <= MainPointCount; ++k) {
    const MainPointRec& m = MainPoint[std::size_t(k)];
    for (Double v : {m.X, m.Y, m.Chainage, m.Direction, m.Radius, m.Parameter, m.Length, m.NextDirection})
      if (!std::isfinite(v)) return false;
  }
  return true;
}

void Drop_From(Integer first) {
  // One more record than the count stays, for slot 0: with first = 5 the count becomes 4 and the
  // vector keeps 5 records.
  MainPointCount = first - 1;
  MainPoint.resize(std::size_t(MainPointCount) + 1);
}

// BC, SP and EC of the arc in the working variables, reached by the straight
// from the previous point (none after a KE-n-1).
void Add_Arc_Points(int i, Double& c, Double& px, Double& py) {
  c += Calc_Distance(px, py, CurveBcX, CurveBcY);
  // For BC and SP, Direction holds the bearing from BC to the centre, not the direction of travel.
  const Double q = Calc_Direction_Angle(CurveBcX, CurveBcY, CurveCenterX, CurveCenterY);
  MainPointRec& bc = Add_Main_Point(Numbered("BC"), CurveBcX, CurveBcY, c, MpBc, i);
  bc.Direction = q;
  bc.Radius = CurveRadius;
  bc.Turn = CurveTurn;
  bc.Length = ArcLength;
  // SP takes its chainage without advancing c. With BC at 100 and an arc of 30, SP gets 115 and EC
  // 130.
  MainPointRec& sp = Add_Main_Point(Numbered("SP"), CurveSpX, CurveSpY, c + ArcLength / 2, MpSp, i);
  sp.Direction = q;
  sp.Radius = CurveRadius;
  sp.Turn = CurveTurn;
  sp.Length = ArcLength;
  c += ArcLength;
  MainPointRec& ec = Add_Main_Point(Numbered("EC"), CurveEcX, CurveEcY, c, MpEc, i);
  // EC carries the direction of the outgoing leg, because a straight may begin here;
  // Overlapping_Ips measures that straight along it.
  ec.Direction = Calc_Direction_Angle(Ip(i).X, Ip(i).Y, Ip(i + 1).X, Ip(i + 1).Y);
  px = CurveEcX;
  py = CurveEcY;
}

// A straight between two main points may run a little backwards by rounding;
// more than this and the curves on either side overlap.
constexpr Double LeastStraight = 1e-6;

// The IP names whose curves reach past the straight before them: a straight
// of negative length between two main points (its end lies behind its start
// along the leg it runs on). EP's straight names the last curve's IP.
QStringList Overlapping_Ips() {
  QStringList names;
  for (Integer k = 1; k < MainPointCount; ++k) {
    const MainPointRec &a = MainPoint[std::size_t(k)], &b = MainPoint[std::size_t(k + 1)];
    // Only pairs joined by a straight are tested. An EC followed by KE-n-2 leads into a clothoid,
    // and a BC after KE-n-1 is the same point, so neither pair counts.
    const bool starts = a.Kind == MpBp || a.Kind == MpBend || a.Kind == MpKa2 || (a.Kind == MpEc && b.Kind != MpKe2);
    const bool ends = b.Kind == MpKa1 || b.Kind == MpBc || b.Kind == MpBend || b.Kind == MpEp;
    if (!starts || !ends) continue;
    // The Direction of KA-n-2 is that of its clothoid, so the outgoing leg is taken from
    // NextDirection.
    const Double dir = a.Kind == MpKa2 ? a.NextDirection : a.Direction;
    // The step from a to b projected on the leg. On a leg running along X, a at X = 120 and b at X
    // = 115 give -5, which is an overlap.
    const Double along = (b.X - a.X) * std::cos(dir) + (b.Y - a.Y) * std::sin(dir);
    if (along >= -LeastStraight) continue;
    const QString name = Ip(b.Kind == MpEp ? a.IpIndex : b.IpIndex).Name.trimmed();
    if (!names.contains(name)) names << name;
  }
  return names;
}

// The IP list of the last route refused, so that the screens' repeated
// calculations of the same list tell it once.
struct Ip_Geometry {
  QString name;
  Double x, y, r, a1, a2;
  // Compares every member, the name included, so renaming an IP of a refused route brings the
  // message up again.
  bool operator==(const Ip_Geometry&) const = default;
};
std::vector<Ip_Geometry> Ip_List_Geometry() {
  std::vector<Ip_Geometry> out;
  for (int i = 1; i <= IpCount; ++i) out.push_back({Ip(i).Name, Ip(i).X, Ip(i).Y, Ip(i).R, Ip(i).A1, Ip(i).A2});
  return out;
}
std::vector<Ip_Geometry> RefusedRoute;

}  // namespace

bool Calc_Simple_Curve(int i) {
  const IpPointRec &prev = Ip(i - 1), &ip = Ip(i), &next = Ip(i + 1);
  const Double r = std::fabs(ip.R);
  CurveIpX = ip.X;
  CurveIpY = ip.Y;
  ClothoidRec e1, e2;
  // Sets CurveTurn and CurveAngle before any test, so both are renewed even when the function
  // returns false.
  Calc_Ip_Angle(i, e1, e2);
  const Double angle = CurveAngle;
  if (r == 0 || !Legs_Allow_Curve(i)) return false;
  ArcLength = Calc_Curve_Length(angle, r);
  CurveTangentLength = Calc_Curve_TL(angle, r);
  const Double b = Calc_Direction_Angle(ip.X, ip.Y, prev.X, prev.Y);
  const Double f = Calc_Direction_Angle(ip.X, ip.Y, next.X, next.Y);
  CurveBcX = ip.X + CurveTangentLength * std::cos(b);
  CurveBcY = ip.Y + CurveTangentLength * std::sin(b);
  CurveEcX = ip.X + CurveTangentLength * std::cos(f);
  CurveEcY = ip.Y + CurveTangentLength * std::sin(f);
  // t is the direction of travel on the incoming leg and m a quarter turn further; the sign of
  // CurveTurn picks the side. Travelling at angle 0 with r = 100, the centre lies at BC's Y + 100
  // for turn 1 and Y - 100 for turn -1.
  const Double t = Normalize_Angle(b + Pi);
  const Double m = Normalize_Angle(t + HalfPi);
  CurveRadius = r;
  CurveCenterX = CurveBcX + CurveTurn * r * std::cos(m);
  CurveCenterY = CurveBcY + CurveTurn * r * std::sin(m);
  const Double s = Calc_Direction_Angle(CurveCenterX, CurveCenterY, CurveBcX, CurveBcY);
  if (ArcLength != 0) {
    // Seen from the centre, the curve runs with growing angles for turn 1 and falling ones for
    // turn -1, so half the arc is added or taken away from the bearing of BC.
    const Double u = CurveTurn == 1 ? s + angle / 2 : s - angle / 2;
    CurveSpX = CurveCenterX + r * std::cos(u);
    CurveSpY = CurveCenterY + r * std::sin(u);
  } else {
    CurveSpX = CurveBcX;
    CurveSpY = CurveBcY;
  }
  ArcStartAngle = Calc_Draw_Angle(CurveCenterX, CurveCenterY, CurveBcX, CurveBcY);
  ArcEndAngle = Calc_Draw_Angle(CurveCenterX, CurveCenterY, CurveEcX, CurveEcY);
  // r is above 0 here, so the swap depends on the turn alone.
  if (CurveTurn * r < 0) std::swap(ArcStartAngle, ArcEndAngle);
  for (Double v : {CurveBcX, CurveBcY, CurveEcX, CurveEcY, CurveSpX, CurveSpY, CurveCenterX, CurveCenterY, ArcLength})
    if (!std::isfinite(v)) return false;
  return true;
}

bool Calc_Clothoid_Main_Points(int i, Double r, Double& c, Double& px, Double& py) {
  const IpPointRec &prev = Ip(i - 1), &ip = Ip(i), &next = Ip(i + 1);
  CurveIpX = ip.X;
  CurveIpY = ip.Y;
  // Written as a negation so that a radius that is not a number is refused as well.
  if (!(r > 0) || !Legs_Allow_Curve(i)) return false;
  ClothoidRec e1, e2;
  if (!Calc_Clothoid_Pair(i, r, e1, e2)) return false;
  const Double a1 = std::fabs(ip.A1), a2 = std::fabs(ip.A2);
  const Double b = Calc_Direction_Angle(ip.X, ip.Y, prev.X, prev.Y);
  const Double f = Calc_Direction_Angle(ip.X, ip.Y, next.X, next.Y);
  const Integer first = MainPointCount + 1;
  // Chainage and last point are advanced in copies; the caller's values change only after every
  // new point has proved finite.
  Double cc = c, x = px, y = py;

  e1.StartX = ip.X + e1.TangentLength * std::cos(b);
  e1.StartY = ip.Y + e1.TangentLength * std::sin(b);
  // The end point is needed even when A1 is 0 and no KA or KE is added, since BC is taken from it.
  Calc_Clothoid_End_Point(e1.L, e1.KeX, e1.KeY, e1);
  if (a1 > 0) {
    cc += Calc_Distance(x, y, e1.StartX, e1.StartY);
    MainPointRec& ka = Add_Main_Point(Numbered("KA", "-1"), e1.StartX, e1.StartY, cc, MpKa1, i);
    ka.Direction = e1.StartDirection;
    ka.Radius = e1.R;
    ka.Turn = CurveTurn;
    ka.Parameter = e1.A;
    ka.Length = e1.L;
    // The chainage grows by the clothoid's length, not by the chord. From 100, with a straight of
    // 40 and L = 25, KA-n-1 gets 140 and KE-n-1 165; BC follows at 165 too, being the same point.
    cc += e1.L;
    MainPointRec& ke = Add_Main_Point(Numbered("KE", "-1"), e1.KeX, e1.KeY, cc, MpKe1, i);
    ke.Direction = f;
    x = e1.KeX;
    y = e1.KeY;
  }
  CurveBcX = e1.KeX;
  CurveBcY = e1.KeY;
  e2.StartX = ip.X + e2.TangentLength * std::cos(f);
  e2.StartY = ip.Y + e2.TangentLength * std::sin(f);
  Calc_Clothoid_End_Point(e2.L, e2.KeX, e2.KeY, e2);
  CurveEcX = e2.KeX;
  CurveEcY = e2.KeY;

  // The centre from the chord BC-EC; a half chord longer than R puts it on the chord.
  const Double h = Calc_Distance(CurveBcX, CurveBcY, CurveEcX, CurveEcY) / 2;
  // The angle at BC between the chord and the radius. With r = 100 and a half chord of 60 its
  // cosine is 0.6, about 53 degrees, and the centre stands 80 off the chord.
  const Double a = Arc_Cos(h / r);
  const Double chord = Calc_Direction_Angle(CurveBcX, CurveBcY, CurveEcX, CurveEcY);
  const Double d = CurveTurn == 1 ? chord + a : chord - a;
  CurveCenterX = CurveBcX + r * std::cos(d);
  CurveCenterY = CurveBcY + r * std::sin(d);
  ArcStartAngle = Calc_Draw_Angle(CurveCenterX, CurveCenterY, CurveBcX, CurveBcY);
  ArcEndAngle = Calc_Draw_Angle(CurveCenterX, CurveCenterY, CurveEcX, CurveEcY);
  if (CurveTurn == -1) std::swap(ArcStartAngle, ArcEndAngle);
  const Double s = Calc_Direction_Angle(CurveCenterX, CurveCenterY, CurveBcX, CurveBcY);
  const Double u = CurveTurn == 1 ? s + CurveAngle / 2 : s - CurveAngle / 2;
  if (ArcLength != 0) {
    CurveSpX = CurveCenterX + r * std::cos(u);
    CurveSpY = CurveCenterY + r * std::sin(u);
  } else {
    CurveSpX = CurveBcX;
    CurveSpY = CurveBcY;
  }
  CurveRadius = r;

  Add_Arc_Points(i, cc, x, y);
  if (a2 > 0) {
    // KE-n-2 is the same point as EC and shares its chainage.
    Add_Main_Point(Numbered("KE", "-2"), e2.KeX, e2.KeY, cc, MpKe2, i);
    cc += e2.L;
    MainPointRec& ka = Add_Main_Point(Numbered("KA", "-2"), e2.StartX, e2.StartY, cc, MpKa2, i);
    ka.Direction = e2.StartDirection;
    ka.Radius = e2.R;
    // The second clothoid is described from KA-n-2 back towards the arc, against the chainage, so
    // its turn is the opposite of the curve's.
    ka.Turn = Integer(-CurveTurn);
    ka.Parameter = e2.A;
    ka.Length = e2.L;
    ka.NextDirection = f;
    x = e2.StartX;
    y = e2.StartY;
  }
  CurClothoid = e1;
  // The points are already in the table at this stage, so a failure has to remove them as well as
  // leave c, px and py alone.
  if (!Finite_From(first)) {
    Drop_From(first);
    return false;
  }
  c = cc;
  px = x;
  py = y;
  return true;
}

void Calc_Main_Points() {
  if (IpCount < 2 || MainPointCount != 0) return;
  RosenName = StationPrefix.left(32);
  RosenStartChainage = RosenStartDistance;
  RosenStationPitch = Single(StationPitch);
  RosenPlusPitch = Single(PlusStakePitch);
  // A pitch of 0 is replaced by 20 in the route's copy only; StationPitch keeps its value.
  if (RosenStationPitch == 0) RosenStationPitch = 20;
  RosenFirstIpNo = FirstIpNo;

  MainPoint.assign(1, MainPointRec{});
  MainPointCount = 0;
  const IpPointRec &bp = Ip(1), &second = Ip(2);
  MainPointRec& b = Add_Main_Point(bp.Name.trimmed(), bp.X, bp.Y, RosenStartChainage, MpBp, 1);
  b.Direction = Calc_Direction_Angle(bp.X, bp.Y, second.X, second.Y);
  Double c = RosenStartChainage, px = bp.X, py = bp.Y;
  // Starts one below because the loop counts up first: with a first number of 1, IP 2 of the list
  // is numbered 1. Bend points and failed curves use up a number too, so numbers stay tied to the
  // list.
  CurIpNumber = Integer(RosenFirstIpNo - 1);
  QStringList no_curve;

  for (int i = 2; i <= IpCount - 1; ++i) {
    ++CurIpNumber;
    const IpPointRec& ip = Ip(i);
    const Double r = std::fabs(ip.R), a1 = std::fabs(ip.A1), a2 = std::fabs(ip.A2);
    const Integer first = MainPointCount + 1;
    bool placed = true;
    if (r == 0 && a1 == 0 && a2 == 0) {
      c += Calc_Distance(px, py, ip.X, ip.Y);
      MainPointRec& m = Add_Main_Point(ip.Name.trimmed(), ip.X, ip.Y, c, MpBend, i);
      m.Direction = Calc_Direction_Angle(ip.X, ip.Y, Ip(i + 1).X, Ip(i + 1).Y);
      px = ip.X;
      py = ip.Y;
    } else if (r == 0) {
      // Convex clothoid: the radius at which the two clothoids meet.
      placed = Legs_Allow_Curve(i);
      if (placed) {
        ClothoidRec e1, e2;
        Calc_Ip_Angle(i, e1, e2);
        const Double derived = std::sqrt((a1 * a1 + a2 * a2) / (2 * e1.I));
        placed = Calc_Clothoid_Main_Points(i, derived, c, px, py);
      }
    } else if (a1 == 0 && a2 == 0) {
      placed = Calc_Simple_Curve(i);
      if (placed) {
        // Add_Arc_Points advances its arguments at once, so it is given copies, which are taken
        // over only if the points are finite.
        Double cc = c, x = px, y = py;
        Add_Arc_Points(i, cc, x, y);
        placed = Finite_From(first);
        if (placed) {
          c = cc;
          px = x;
          py = y;
        } else {
          Drop_From(first);
        }
      }
    } else {
      placed = Calc_Clothoid_Main_Points(i, r, c, px, py);
    }
    if (!placed) no_curve << ip.Name.trimmed();
  }

  // With just two IPs the loop does not run, `before` is BP, and the table is BP and EP.
  const IpPointRec &last = Ip(IpCount), &before = Ip(IpCount - 1);
  c += Calc_Distance(px, py, last.X, last.Y);
  MainPointRec& e = Add_Main_Point(last.Name.trimmed(), last.X, last.Y, c, MpEp, IpCount);
  e.Direction = Calc_Direction_Angle(before.X, before.Y, last.X, last.Y);

  // Curves that overlap their neighbours (or reach past BP or EP) would run
  // the route backwards: such a route has no main points.
  if (const QStringList overlapping = Overlapping_Ips(); !overlapping.isEmpty()) {
    MainPoint.assign(1, MainPointRec{});
    MainPointCount = 0;
    auto geometry = Ip_List_Geometry();
    if (geometry != RefusedRoute) {
      RefusedRoute = std::move(geometry);
      Show_Message(OverlappingCurvesMessage + overlapping.join(QStringLiteral("、")));
    }
    return;
  }
  // An accepted route forgets the refused one, so returning to that same list tells the message
  // again.
  RefusedRoute.clear();
  // Calc_Tangent_Direction is given nothing but a chainage, so it is called only once the whole
  // table stands.
  for (Integer k = 1; k <= MainPointCount; ++k)
    MainPoint[std::size_t(k)].TangentDirection = Calc_Tangent_Direction(MainPoint[std::size_t(k)].Chainage);
  if (!no_curve.isEmpty()) Show_Message(NoCurveMessage + no_curve.join(QStringLiteral("、")));
}

void Recalc_Main_Points() {
  MainPointCount = 0;
  Calc_Main_Points();
}

}  // namespace brolvex
