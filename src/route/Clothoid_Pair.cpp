/*
 * Builds the transition curve at one IP from its neighbouring points, a radius and two parameters.
 * The angle at the IP comes first, then each clothoid is worked out as if the curve were
 * symmetric, and last the pair step replaces the widths and tangent lengths that unequal shifts
 * change. CurveTurn, CurveAngle and ArcLength are shared results, and CurveAngle changes meaning
 * on the way, from intersection angle to the arc's central angle.
 */
#include "route/Clothoid_Pair.h"

#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "route/Clothoid.h"
#include "route/Curve_Formulas.h"

namespace brolvex {
namespace {

constexpr Double NoParameter = 1e-8;

}  // namespace

bool Calc_Clothoid_Elements(ClothoidRec& c) {
  c.Tau = c.L / (2 * c.R);
  // The negated test also turns away a NaN, as from L and R both 0.
  if (!(c.Tau > 0) || c.Tau > Pi) return false;
  Calc_Clothoid_XY(c.L, c.R, c.X, c.Y);
  c.TK = c.Y / std::sin(c.Tau);
  c.TL = c.X - c.Y / std::tan(c.Tau);
  c.XM = c.X - std::sin(c.Tau) * c.R;
  c.DeltaR = std::cos(c.Tau) * c.R + c.Y - c.R;
  c.ArcAngle = c.I - 2 * c.Tau;
  c.W = (c.DeltaR + c.R) * std::tan(c.I * 0.5);
  c.TangentLength = c.W + c.XM;
  c.ArcLength = c.ArcAngle * c.R;
  c.CurveLength = 2 * c.L + c.ArcLength;
  c.ExternalSecant = c.W / std::sin(c.ArcAngle * 0.5 + c.Tau) - c.R;
  c.Sigma = std::atan(c.Y / c.X);
  c.So = c.Y / std::sin(c.Sigma);
  c.Sigma2 = c.Sigma;
  return true;
}

void Calc_Ip_Angle(int i, ClothoidRec& e1, ClothoidRec& e2) {
  const IpPointRec& a = IpPoint[std::size_t(i - 1)];
  const IpPointRec& o = IpPoint[std::size_t(i)];
  const IpPointRec& b = IpPoint[std::size_t(i + 1)];
  Double c = Calc_Included_Angle(a.X, a.Y, o.X, o.Y, b.X, b.Y);
  if (c <= Pi) {
    CurveTurn = -1;
  } else {
    CurveTurn = 1;
    c = TwoPi - c;
  }
  e1.Turn = CurveTurn;
  const Double angle = Normalize_Angle(Pi - c);
  CurveAngle = angle;
  e1.I = angle;
  e2.I = angle;
}

bool Calc_Clothoid_Pair(int k, Double r, ClothoidRec& e1, ClothoidRec& e2) {
  Calc_Ip_Angle(k, e1, e2);
  const IpPointRec& prev = IpPoint[std::size_t(k - 1)];
  const IpPointRec& ip = IpPoint[std::size_t(k)];
  const IpPointRec& next = IpPoint[std::size_t(k + 1)];
  const Double a1 = std::fabs(ip.A1), a2 = std::fabs(ip.A2);
  // A true 0 would give L = 0 and tau = 0, which Calc_Clothoid_Elements refuses.
  e1.A = a1 == 0 ? NoParameter : a1;
  e1.R = r;
  e1.L = e1.A * e1.A / r;
  e1.StartDirection = Calc_Direction_Angle(prev.X, prev.Y, ip.X, ip.Y);
  e2.A = a2 == 0 ? NoParameter : a2;
  e2.R = r;
  e2.L = e2.A * e2.A / r;
  e2.StartDirection = Calc_Direction_Angle(next.X, next.Y, ip.X, ip.Y);
  e2.Turn = -e1.Turn;
  if (!Calc_Clothoid_Elements(e1) || !Calc_Clothoid_Elements(e2)) return false;
  const Double i = e1.I;
  e1.W = (e2.DeltaR + e1.R) * std::tan(i * 0.5);
  e1.TangentLength = e1.XM + e1.W - (e1.DeltaR - e2.DeltaR) / std::tan(i);
  e2.TangentLength = e2.XM + e1.W + (e1.DeltaR - e2.DeltaR) / std::sin(i);
  // Taus of 0.3 each against I = 0.5 leave -0.1, which wraps to about 6.18; being above pi, it
  // gives arc length 0.
  e1.CentralAngle = Normalize_Angle(i - (e2.Tau + e1.Tau));
  CurveAngle = e1.CentralAngle;
  ArcLength = e1.CentralAngle < Pi ? Calc_Curve_Length(e1.CentralAngle, e1.R) : 0;
  e1.ArcLength = ArcLength;
  e1.TotalLength = e1.L + e1.ArcLength + e2.L;
  return true;
}

}  // namespace brolvex
